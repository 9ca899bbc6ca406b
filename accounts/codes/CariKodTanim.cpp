/*
 * Builds the four account code cards on one pattern: a constructor declares the fields with their
 * bindings, then CreateCard derives procedure names and grid columns and starts the base form. The
 * special code card adds a slot number, whose spin box limits the arrows while Validate judges
 * what was typed. The group card replaces the save with its own, which clears the bookmark and
 * then picks the insert or update procedure by whether the card has an ID.
 */
#include "accounts/codes/CariKodTanim.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"

#include <QLineEdit>

TOzelKodNoEdit::TOzelKodNoEdit(QWidget *parent) : QSpinBox(parent) {
    // Wider than the ten slots on purpose: a range of 1 to 10 would stop the spin box from taking
    // a typed 0 or 42, and Validate would have nothing to refuse.
    setRange(0, 99);
    setValue(1);
}

void TOzelKodNoEdit::stepBy(int steps) {
    // The result is clamped to the slots, not to the range: a step up from 10 stays at 10, and a
    // typed 42 stepped down gives 41, which becomes 10.
    setValue(qBound(1, value() + steps, 10));
}

// The base class would go by the range 0 to 99, so the arrows are decided here. At 1 just up is
// enabled and at 10 just down; a typed 0 can go up and a typed 42 can go down, which leads both
// back to the slots.
QAbstractSpinBox::StepEnabled TOzelKodNoEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value() < 10)
        enabled |= StepUpEnabled;
    if (value() > 1)
        enabled |= StepDownEnabled;
    return enabled;
}

// ---------------------------------------------------------------------------

void TfrmCariKodTanim::CreateCard(const QString &AStem, const QString &AFailureMessage,
                                  QWidget *AFirstField) {
    fTableName = AStem;
    fInsertProcedure = QStringLiteral("SP_%1_INSERT;1").arg(AStem);
    fUpdateProcedure = QStringLiteral("SP_%1_UPDATE;1").arg(AStem);
    fFailureMessage = AFailureMessage;
    fFirstField = AFirstField;
    spBrowse->SetProcedureName(QStringLiteral("SP_%1_LIST;1").arg(AStem));
    // The columns come from the bindings the constructor has made so far; a field declared after
    // CreateCard would be missing from the grid.
    std::vector<TListColumn> columns = fBindings.GridColumns();
    for (const char *stamp : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        columns.push_back(TListColumn{QLatin1String(stamp), QString()});
    grdList->SetColumns(std::move(columns));
    // Stays last, so that the base's creation finds the procedure names, the first field, the
    // browse and the columns already set.
    FormCreate();
}

// ---------------------------------------------------------------------------

TfrmCariTipTanim::TfrmCariTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmCariKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariTipTanim"));
    setWindowTitle(QStringLiteral("Cari Tip Tanımları"));
    TFieldGrid grid(pnlFields);
    // The letter is checked before the description.
    edtTip = AddField<QLineEdit>(grid, QStringLiteral("edtTip"), QStringLiteral("TIP"),
                                 QStringLiteral("Cari Tipi"))
                 .Required(QStringLiteral("Cari Tip Bilgisi Boş Geçilemez.!"))
                 .ShowInGrid(0, QStringLiteral("Tip"));
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"))
                      .Required(QStringLiteral("Açıklama Bilgisi Boş Geçilemez.!"))
                      .ShowInGrid();
    CreateCard(QStringLiteral("CARI_TIP"), QStringLiteral("Cari Tipi Kaydedilemedi.!\r\nHata : "),
               edtTip);
}

// ---------------------------------------------------------------------------

TfrmOzelKodCariTanim::TfrmOzelKodCariTanim(QWidget *parent, TConnection *AConn)
    : TfrmCariKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmOzelKodCariTanim"));
    setWindowTitle(QStringLiteral("Cari Özel Kod Tanımları"));
    TFieldGrid grid(pnlFields);
    edtOzelKodNo =
        AddField<TOzelKodNoEdit>(grid, QStringLiteral("edtOzelKodNo"), QStringLiteral("OZELKODNO"),
                                 QStringLiteral("Özel Kod No"))
            .KeepOnClear()
            .ShowInGrid();
    edtOzelKod = AddField<QLineEdit>(grid, QStringLiteral("edtOzelKod"), QStringLiteral("OZELKOD"),
                                     QStringLiteral("Cari Özel Kodu"))
                     .Required(QStringLiteral("Özel Kod Bilgisi Boş Geçilemez.!"))
                     .ShowInGrid();
    CreateCard(QStringLiteral("OZEL_KOD_CARI"),
               QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : "), edtOzelKodNo);
}

// The bounds themselves pass: 1 and 10 give the empty string, while 0 and 11 give the message.
QString TfrmOzelKodCariTanim::Validate() const {
    if (edtOzelKodNo->value() < 1 || edtOzelKodNo->value() > 10)
        return QStringLiteral("Özel Kod No 1-10 Arasında Olabilir.!");
    return QString();
}

// ---------------------------------------------------------------------------

TfrmBolgeTanim::TfrmBolgeTanim(QWidget *parent, TConnection *AConn)
    : TfrmCariKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmBolgeTanim"));
    setWindowTitle(QStringLiteral("Bölge Tanımları"));
    TFieldGrid grid(pnlFields);
    edtBolge = AddField<QLineEdit>(grid, QStringLiteral("edtBolge"), QStringLiteral("BOLGE"),
                                   QStringLiteral("Bölge"))
                   .Required(QStringLiteral("Bölge Bilgisi Boş Geçilemez.!"))
                   .ShowInGrid();
    CreateCard(QStringLiteral("BOLGE"), QStringLiteral("Bölge Kaydedilemedi.!\r\nHata : "),
               edtBolge);
}

// ---------------------------------------------------------------------------

TfrmCariGrupTanim::TfrmCariGrupTanim(QWidget *parent, TConnection *AConn)
    : TfrmCariKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmCariGrupTanim"));
    setWindowTitle(QStringLiteral("Cari Grup Tanımları"));
    TFieldGrid grid(pnlFields);
    edtGrupAdi = AddField<QLineEdit>(grid, QStringLiteral("edtGrupAdi"), QStringLiteral("GRUPADI"),
                                     QStringLiteral("Cari Grup Adı"))
                     .Required(QStringLiteral("Grup Adı Bilgisi Boş Geçilemez.!"))
                     .ShowInGrid();
    CreateCard(QStringLiteral("CARI_GRUP"), QStringLiteral("Grup Kaydedilemedi.!\r\nHata : "),
               edtGrupAdi);
}

// The code-table save, but without the remembered row: the save ends on the
// last group whichever was edited.
bool TfrmCariGrupTanim::btnSaveClick() {
    // The qualified call goes straight to TfrmTanim's save, so the remaining steps of a code-table
    // save are written out below. If it returns false, nothing below runs.
    if (!TfrmTanim::btnSaveClick())
        return false;
    // Emptied before SaveRecord, so no row from an earlier save is left to return to.
    SavedBookmark = QVariant();
    // A refused field ends the save before the procedure is run; the user sees the message and the
    // caller gets false.
    if (const QString refusal = BoundRequiredError(); !refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    return SaveRecord(fFailureMessage, [this] {
        // An empty ID field means a new group and selects SP_CARI_GRUP_INSERT;1; with an ID such
        // as 7 it is SP_CARI_GRUP_UPDATE;1.
        spDo->SetProcedureName(edtID->text().isEmpty() ? fInsertProcedure : fUpdateProcedure);
        // spDo may have changed procedure just above, so its parameters are read again before
        // SetRecordParameters fills them.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ExecProc();
    });
}
