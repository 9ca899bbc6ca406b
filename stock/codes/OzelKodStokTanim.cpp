/*
 * Edits the stock special codes: the slot, the code itself, its profit percentage and two day
 * counts. The constructor describes the form to its base class TfrmKodTanim through procedure
 * names, field bindings and browse columns, then calls FormCreate. The methods add what is
 * particular to this card: the caption of the slot on a new record, a search across slots, the
 * percentage range and the way to the monthly turnover targets. Those targets are edited in a
 * dialog of their own and need a record that already has an ID.
 */
#include "stock/codes/OzelKodStokTanim.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/ValueAdapters.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/NumberEdit.h"
#include "stock/codes/OzelKodCaption.h"
#include "stock/codes/OzelKodLists.h"
#include "stock/codes/OzelKodStokDetay.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {
const QString kKarYuzdeRange = QStringLiteral("Kar Yüzdesi 0-999.99 Arası Olmalıdır.!");

// Makes an edit without decimals or negative values, for the two day counts. They therefore need
// no range check on leaving, unlike edtKarYuzde.
TNumberEdit *WholeNumberEdit(QWidget *AParent, const char *AName) {
    auto *edit = new TNumberEdit(AParent);
    edit->setObjectName(QString::fromLatin1(AName));
    edit->SetDecimalPlaces(0);
    edit->SetAllowNegative(false);
    return edit;
}
} // namespace

TfrmOzelKodStokTanim::TfrmOzelKodStokTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmOzelKodStokTanim"));
    setWindowTitle(QStringLiteral("Stok Özel Kod Tanımları"));
    fTableName = QStringLiteral("OZEL_KOD_STOK");
    fInsertProcedure = QStringLiteral("SP_OZEL_KOD_STOK_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_OZEL_KOD_STOK_UPDATE;1");
    fFailureMessage = QStringLiteral("Özel Kod Kaydedilemedi.!\r\nHata : ");

    auto *layout = new QGridLayout(pnlFields);
    int row = 0;
    // Places a label and its field in the next grid row; row is advanced after the field is
    // placed, so it ends on the free row that btnHedefCiro takes.
    auto add = [&](const QString &ALabel, QWidget *AField) {
        layout->addWidget(new QLabel(ALabel, pnlFields), row, 0);
        layout->addWidget(AField, row++, 1);
    };
    edtOzelKodNo = new QSpinBox(pnlFields);
    edtOzelKodNo->setObjectName(QStringLiteral("edtOzelKodNo"));
    // Matches the ten slots; Validate checks the same limits, so change both together.
    edtOzelKodNo->setRange(1, 10);
    edtOzelKodNo->setValue(1);
    add(QStringLiteral("Özel Kod No"), edtOzelKodNo);
    edtAciklama = new QLineEdit(pnlFields);
    edtAciklama->setObjectName(QStringLiteral("edtAciklama"));
    edtAciklama->setMaxLength(50);
    // The caption belongs to the slot, not to this record. It is filled by loading a record or by
    // btnNewClick, and its binding is load-only.
    edtAciklama->setEnabled(false);
    add(QStringLiteral("Açıklama"), edtAciklama);
    edtOzelKod = new QLineEdit(pnlFields);
    edtOzelKod->setObjectName(QStringLiteral("edtOzelKod"));
    edtOzelKod->setMaxLength(50);
    add(QStringLiteral("Stok Özel Kodu"), edtOzelKod);
    edtKarYuzde = new TNumberEdit(pnlFields);
    edtKarYuzde->setObjectName(QStringLiteral("edtKarYuzde"));
    edtKarYuzde->SetDecimalPlaces(2);
    edtKarYuzde->SetDisplayFormat(QStringLiteral("0,.#0"));
    add(QStringLiteral("Kar Yüzdesi"), edtKarYuzde);
    edtKacGSip = WholeNumberEdit(pnlFields, "edtKacGSip");
    add(QStringLiteral("Kaç Günlük Sipariş"), edtKacGSip);
    edtSDG = WholeNumberEdit(pnlFields, "edtSDG");
    add(QStringLiteral("Stok Devir Günü"), edtSDG);
    btnHedefCiro = new QPushButton(QStringLiteral("Hedef Ciro Detayları"), pnlFields);
    btnHedefCiro->setObjectName(QStringLiteral("btnHedefCiro"));
    layout->addWidget(btnHedefCiro, row, 1);
    layout->setColumnStretch(2, 1);
    fFirstField = edtOzelKodNo;
    // New keeps the slot and its caption, which is shown, not edited.
    Bind(edtOzelKodNo, QStringLiteral("OZELKODNO")).KeepOnClear();
    Bind(edtAciklama, QStringLiteral("ACIKLAMA")).LoadOnly().KeepOnClear();
    Bind(edtOzelKod, QStringLiteral("OZELKOD"))
        .Required(QStringLiteral("Özel Kod Bilgisi Boş Geçilemez.!"));
    // The three numbers start at 0 on a new record.
    Bind(edtKarYuzde, QStringLiteral("KARYUZDE")).Adapt(ZeroWhenEmpty()).Initial(0);
    Bind(edtKacGSip, QStringLiteral("KACGUNLUKSIPARIS")).Adapt(ZeroWhenEmpty(0)).Initial(0);
    Bind(edtSDG, QStringLiteral("STOKDEVIRGUNU")).Adapt(ZeroWhenEmpty(0)).Initial(0);

    connect(edtKarYuzde, &QLineEdit::editingFinished, this, [this] { edtKarYuzdeExit(); });
    connect(btnHedefCiro, &QPushButton::clicked, this, [this] { btnHedefCiroClick(); });

    spBrowse->SetProcedureName(QStringLiteral("SP_OZEL_KOD_STOK_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("OZELKODNO"), QStringLiteral("Özel Kod No")},
         TListColumn{QStringLiteral("OZELKOD"), QStringLiteral("Stok Özel Kodu")},
         TListColumn{QStringLiteral("KACGUNLUKSIPARIS"), QStringLiteral("Kaç G.Sip.")},
         TListColumn{QStringLiteral("STOKDEVIRGUNU"), QStringLiteral("SDG")},
         TListColumn{QStringLiteral("KARYUZDE"), QStringLiteral("Kar%")},
         TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), 0, false}});
    // Comes last so that the creation finds the procedures, bindings and columns already in place.
    FormCreate();
}

// The base method runs first and leaves the slot as it was, so the caption read here belongs to
// the slot the new record starts with: with 4 in edtOzelKodNo, the stock ("S") caption of slot 4.
void TfrmOzelKodStokTanim::btnNewClick() {
    TfrmKodTanim::btnNewClick();
    edtAciklama->setText(OzelKodCaption(Connection(), QStringLiteral("S"), edtOzelKodNo->value()));
}

// Slot 0 makes the search cover all slots, whatever a lookup left behind. The list reports the
// chosen ID through the first target; the second target, unused here, is empty. The record is
// loaded only after OK with an ID, so cancelling leaves the form as it is.
void TfrmOzelKodStokTanim::btnSearchClick() {
    LookupOzelKodNo = 0;
    TfrmlstOzelKodStok list(this, &Connection());
    QString chosen;
    list.SetParameters(TListTarget([&chosen](const QString &AID) { chosen = AID; }),
                       QStringLiteral("ID"), TListTarget(), QString());
    if (RunModal(list) == QDialog::Accepted && !chosen.isEmpty())
        FindID(chosen);
}

// Runs when editing of the percentage ends. The upper limit is exclusive: 999.99 passes, while
// 1000 or -1 brings the warning and resets the field to 0.
void TfrmOzelKodStokTanim::edtKarYuzdeExit() {
    const double value = edtKarYuzde->Value();
    if (value < 0 || value >= 1000) {
        ShowMessageForm(kKarYuzdeRange, mtWarning);
        edtKarYuzde->SetValue(0);
    }
}

// Targets are stored under the ID of the special code, so a record not saved yet, with an empty
// edtID, has nothing to attach them to.
void TfrmOzelKodStokTanim::btnHedefCiroClick() {
    if (edtID->text().isEmpty()) {
        ShowMessageForm(QStringLiteral("Hedef Ciro Detayları İçin Özel Kodu Kaydetmelisiniz!"),
                        mtWarning);
        return;
    }
    // The dialog saves by itself over the same connection. Its result is not needed, because no
    // field of this form depends on the targets.
    TfrmOzelKodStokDetay detay(edtID->text().toLongLong(), edtOzelKod->text(), this, &Connection());
    RunModal(detay);
}

// Returns the message to show, or an empty string when there is no objection. The required code
// text is covered by its binding, not here.
QString TfrmOzelKodStokTanim::Validate() const {
    if (edtOzelKodNo->value() < 1 || edtOzelKodNo->value() > 10)
        return QStringLiteral("Özel Kod No 1-10 Arasında Olabilir.!");
    return QString();
}
