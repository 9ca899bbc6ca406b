/*
 * Builds two record forms on TfrmKodTanim: the cash-box types, and the cash boxes that refer to a
 * type. Each constructor names the table and its procedures, lays and binds the fields, describes
 * the browse list and ends with FormCreate. The box form also carries a movements panel, which is
 * pointed at a box whenever the browse moves to another record and is emptied by Clear. What the
 * field bindings cannot check, the folders on disk and the ledger code, is checked in Validate.
 */
#include "money/KasaTanim.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/branches/DepoTanim.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/MoneyLists.h"
#include "money/ParaHareketPanel.h"
#include "money/db/KasaDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A folder as typed, with the separators of either kind.
bool FolderExists(const QString &APath) {
    // The replacement works on a copy, so the text in the edit stays as typed: "D:\kasa\data" is
    // looked up as "D:/kasa/data". QDir::exists is true for a folder only, not for a file of that
    // name, and a relative path is taken from the program's working directory.
    return QDir(QString(APath).replace(QLatin1Char('\\'), QLatin1Char('/'))).exists();
}
} // namespace

TfrmKasaTipTanim::TfrmKasaTipTanim(QWidget *parent, TConnection *AConn)
    : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKasaTipTanim"));
    setWindowTitle(QStringLiteral("Kasa Tip Tanımları"));
    fTableName = QStringLiteral("KASA_TIP");
    fInsertProcedure = QStringLiteral("SP_KASA_TIP_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KASA_TIP_UPDATE;1");
    fFailureMessage = QStringLiteral("Kasa Tipi Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    edtTipAdi = AddField<QLineEdit>(grid, QStringLiteral("edtTipAdi"), QStringLiteral("TIPADI"),
                                    QStringLiteral("Kasa Tipi"))
                    .Required(QStringLiteral("Kasa Tipi Boş Geçilemez.!"));
    fFirstField = edtTipAdi;
    chkPos = AddField<QCheckBox>(grid, QStringLiteral("chkPos"), QStringLiteral("ISPOS"),
                                 QStringLiteral("POS"));
    cbxPosTipi = AddField<QComboBox>(grid, QStringLiteral("cbxPosTipi"), QStringLiteral("POSTIPI"),
                                     QStringLiteral("POS Tipi"));
    const QStringList &names = PosTipiNames();
    // Each name carries its position in PosTipiNames as item data, so the third name carries 2.
    // The order of that list therefore fixes the numbers, and a new kind belongs at its end.
    for (int i = 0; i < names.size(); ++i)
        cbxPosTipi->addItem(names[i], i);

    spBrowse->SetProcedureName(QStringLiteral("SP_KASA_TIP_LIST;1"));
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kasa Tipi")},
         TListColumn{QStringLiteral("ISPOS"), QStringLiteral("POS")},
         TListColumn{QStringLiteral("POSTIPIACIKLAMA"), QStringLiteral("POS Tipi")}});
    btnSearch->setEnabled(false);
    // Comes last, once the fields, procedures and columns are set; an addition to this form
    // belongs above it.
    FormCreate();
}

// A new type starts unticked and with the first register kind, index 0, rather than with no kind
// selected.
void TfrmKasaTipTanim::Clear() {
    TfrmKodTanim::Clear();
    chkPos->setChecked(false);
    cbxPosTipi->setCurrentIndex(0);
}

TfrmKasaTanim::TfrmKasaTanim(QWidget *parent, TConnection *AConn) : TfrmKodTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmKasaTanim"));
    setWindowTitle(QStringLiteral("Kasa Tanımları"));
    fTableName = QStringLiteral("KASA_MAIN");
    fInsertProcedure = QStringLiteral("SP_KASA_MAIN_INSERT;1");
    fUpdateProcedure = QStringLiteral("SP_KASA_MAIN_UPDATE;1");
    fFailureMessage = QStringLiteral("Kasa Kaydedilemedi.!\r\nHata : ");

    TFieldGrid grid(pnlFields);
    // Lays a captioned row but binds nothing, unlike AddField and AddLookup, which are given the
    // field name. An edit made through it needs its own Bind below, or it takes no part in loading
    // and saving.
    auto lookup = [&grid](const char *AName, const char *ACaption) {
        auto *edit = grid.Make<TLookupEdit>(QLatin1String(AName));
        grid.Row(QString::fromUtf8(ACaption), edit);
        return edit;
    };
    edtKasaKodu = AddField<QLineEdit>(grid, QStringLiteral("edtKasaKodu"),
                                      QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu"))
                      .Required(QStringLiteral("Kasa Kodu Boş Geçilemez.!"));
    fFirstField = edtKasaKodu;
    edtKasaAdi = AddField<QLineEdit>(grid, QStringLiteral("edtKasaAdi"), QStringLiteral("KASAADI"),
                                     QStringLiteral("Kasa Adı"))
                     .Required(QStringLiteral("Kasa Adı Boş Geçilemez.!"));
    // Bound in the order of the save's checks. The names beside the IDs are
    // only shown; a new box starts in the head office's warehouse and in TL,
    // and the type with its register kind stays for the next new box.
    TLookupField &depo =
        AddLookup(grid, QStringLiteral("edtDepoAdi"), QStringLiteral("Depo Adı"),
                  QStringLiteral("DEPOADI"), QStringLiteral("edtDepoID"), QStringLiteral("DEPOID"))
            .List<TfrmlstDepo>(QStringLiteral("DEPOADI"))
            .Required(QStringLiteral("Depo Bilgisi Boş Geçilemez.!"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_DEPO_MAIN_LIST;1"),
                                              {{QStringLiteral("@ISMERKEZ"), true}},
                                              QStringLiteral("DEPOADI")));
    // The lookup field is a pair, the name that is shown and the ID that is stored. Both edits are
    // kept as members so that other code can reach them without going through the bindings.
    edtDepoAdi = depo.NameEdit();
    edtDepoID = depo.IDEdit();
    TLookupField &doviz = AddLookup(grid, QStringLiteral("edtDovizAdi"),
                                    QStringLiteral("Döviz Tipi"), QStringLiteral("DOVIZADI"),
                                    QStringLiteral("edtDovizID"), QStringLiteral("DOVIZID"))
                              .List<TfrmlstDoviz>(QStringLiteral("DOVIZADI"))
                              .Required(QStringLiteral("Döviz Tipi Boş Geçilemez.!"))
                              .Default(TLookupDefault::FirstRow(
                                  QStringLiteral("SP_DOVIZ_MAIN_LIST;1"),
                                  {{QStringLiteral("@DOVIZKODU"), QStringLiteral("TL")}},
                                  QStringLiteral("DOVIZADI")));
    edtDovizAdi = doviz.NameEdit();
    edtDovizID = doviz.IDEdit();
    TLookupField &tip =
        AddLookup(grid, QStringLiteral("edtKasaTipi"), QStringLiteral("Kasa Tipi"),
                  QStringLiteral("TIPADI"), QStringLiteral("edtTipID"), QStringLiteral("TIPID"))
            .List<TfrmlstKasaTip>(QStringLiteral("TIPADI"))
            .Required(QStringLiteral("Kasa Tipi Boş Geçilemez.!"))
            .KeepOnClear();
    edtKasaTipi = tip.NameEdit();
    edtTipID = tip.IDEdit();
    edtPosTipi = grid.Make<QLineEdit>(QStringLiteral("edtPosTipi"));
    edtPosTipi->setReadOnly(true);
    grid.Row(QStringLiteral("Pos Tipi"), edtPosTipi);
    // The register kind is not entered here: it comes with the type, from the POSTIPIACIKLAMA
    // column of the row chosen in the type list. That is why the edit is read-only and its binding
    // below is LoadOnly.
    tip.Takes(QStringLiteral("POSTIPIACIKLAMA"), edtPosTipi);
    edtPathData = lookup("edtPathData", "Data Yolu");
    edtPathMesaj = lookup("edtPathMesaj", "Mesaj Yolu");
    edtPathHareket = lookup("edtPathHareket", "Hareket Yolu");
    edtMuhasebeKodu = lookup("edtMuhasebeKodu", "Muhasebe Kodu");
    edtBakiye = grid.Make<TNumberEdit>(QStringLiteral("edtBakiye"));
    edtBakiye->SetDisplayFormat(QStringLiteral("0,.#0"));
    edtBakiye->setReadOnly(true);
    grid.Row(QStringLiteral("Bakiye"), edtBakiye);

    // The folders stay for the next new box too.
    Bind(edtPosTipi, QStringLiteral("POSTIPIACIKLAMA")).LoadOnly().KeepOnClear();
    // The column name is derived from the object name: "edtPathMesaj" loses its first three
    // letters and becomes "PATHMESAJ". Renaming one of these edits would bind it to another
    // column.
    for (QLineEdit *folder : {edtPathData, edtPathMesaj, edtPathHareket})
        Bind(folder, folder->objectName().mid(3).toUpper()).KeepOnClear();
    Bind(edtMuhasebeKodu, QStringLiteral("MUHASEBEKODU")).UnsetWhenBlank();
    Bind(edtBakiye, QStringLiteral("BAKIYE")).LoadOnly();

    // A code no box has names the new box after it.
    JumpOnTypedCode(edtKasaKodu, QStringLiteral("KASAKODU"), {[this](const QString &ACode) {
                        // Typing the new code "05" gives the name "05 NOLU KASA", replacing
                        // whatever the name edit held.
                        edtKasaAdi->setText(ACode + QStringLiteral(" NOLU KASA"));
                    }});
    connect(edtMuhasebeKodu, &TLookupEdit::LookupRequested, this,
            [this] { edtMuhasebeKoduButtonClick(); });
    // The edit is captured by value, so each connection keeps its own folder edit after the loop
    // has moved on.
    for (TLookupEdit *folder : {edtPathData, edtPathMesaj, edtPathHareket})
        connect(folder, &TLookupEdit::LookupRequested, this,
                [this, folder] { ChooseDepoFolder(this, folder); });
    // Without this, the key presses of the ledger code never reach eventFilter below, and Delete
    // and Backspace would not empty it.
    edtMuhasebeKodu->installEventFilter(this);

    tbsHareket = new QWidget(pgMain);
    tbsHareket->setObjectName(QStringLiteral("tbsHareket"));
    // The panel is given the report procedure, the parameter for the box and the movement kinds
    // here, but no box yet. That follows through SetHolder, from spBrowseAfterScroll and Clear.
    pnlHareket = new TParaHareketPanel(
        Connection(),
        {QStringLiteral("SP_KASA_HAREKET_REPORT;1"),
         QStringLiteral("@KASAID"),
         {QStringLiteral("KASAID"), QStringLiteral("KASAKODU"), QStringLiteral("KASAADI")},
         KasaHareketTipleri()},
        tbsHareket);
    auto *page = new QVBoxLayout(tbsHareket);
    page->addWidget(pnlHareket);
    pgMain->addTab(tbsHareket, QStringLiteral("Kasa Hareketleri"));

    spBrowse->SetProcedureName(QStringLiteral("SP_KASA_MAIN_LIST;1"));
    TListColumn bakiye{QStringLiteral("BAKIYE"), QStringLiteral("Bakiye")};
    bakiye.DisplayFormat = QStringLiteral("0,.#0");
    grdList->SetColumns(
        {TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false},
         TListColumn{QStringLiteral("KASAKODU"), QStringLiteral("Kasa Kodu")},
         TListColumn{QStringLiteral("KASAADI"), QStringLiteral("Kasa Adı")},
         TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
         TListColumn{QStringLiteral("DOVIZADI"), QStringLiteral("Döviz Tipi")},
         TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Kasa Tipi")},
         TListColumn{QStringLiteral("ISPOS"), QStringLiteral("POS")},
         TListColumn{QStringLiteral("POSTIPIACIKLAMA"), QStringLiteral("Pos Tipi")}, bakiye,
         TListColumn{QStringLiteral("MUHASEBEKODU"), QStringLiteral("Muhasebe Kodu")}});
    btnSearch->setEnabled(false);
    FormCreate();
}

// Set just before the browse procedure opens, so that the call behind the list carries the flag.
void TfrmKasaTanim::spBrowseBeforeOpen(TStoredProc &ABrowseSp) {
    ABrowseSp.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

// The base class goes first, because the panel is handed whatever edtID holds afterwards; in the
// other order it could show the movements of the record just left.
void TfrmKasaTanim::spBrowseAfterScroll() {
    TfrmKodTanim::spBrowseAfterScroll();
    pnlHareket->SetHolder(edtID->text());
}

// The base class clears the bound fields, except those marked KeepOnClear. The balance is then put
// to zero and the panel gets an empty holder, so that nothing of the previous box stays beside a
// new one.
void TfrmKasaTanim::Clear() {
    TfrmKodTanim::Clear();
    edtBakiye->SetValue(0);
    if (pnlHareket)
        pnlHareket->SetHolder(QString());
}

// Returns the text of the first refusal, or an empty string when nothing stands against the save.
// The folders are tried in the order listed, then the ledger code. A blank folder passes: with the
// data folder blank and the message folder missing on disk, the answer is "Mesaj Yolu
// Bulunamadı.!".
QString TfrmKasaTanim::Validate() const {
    const std::pair<QLineEdit *, const char *> folders[] = {
        {edtPathData, "Data Yolu Bulunamadı.!"},
        {edtPathMesaj, "Mesaj Yolu Bulunamadı.!"},
        {edtPathHareket, "Hareket Yolu Bulunamadı.!"}};
    for (const auto &[edit, refusal] : folders)
        if (!edit->text().trimmed().isEmpty() && !FolderExists(edit->text()))
            return QString::fromUtf8(refusal);
    // The ledger code is compulsory only while the company setting MUHASEBE is exactly "1"; with
    // another value a box may be saved without one. Spaces alone count as blank.
    if (GetSetting(Connection(), QStringLiteral("MUHASEBE")) == QLatin1String("1") &&
        edtMuhasebeKodu->text().trimmed().isEmpty())
        return QStringLiteral("Muhasebe Kodu Boş Geçilemez.!");
    return QString();
}

// Goes through the bound lookup instead of opening a list of its own, so a choice made this way
// fills the type ID and register kind too. The result of FindLookup is used at once, which relies
// on the constructor having bound edtKasaTipi with AddLookup.
void TfrmKasaTanim::edtKasaTipiButtonClick() {
    Bindings().FindLookup(edtKasaTipi)->Open();
}

// The account list belongs to another part of the program and is reached through a hook. With no
// hook installed the button does nothing, and a pick that returns no code leaves the present one
// as it is.
void TfrmKasaTanim::edtMuhasebeKoduButtonClick() {
    const auto &pick = Hooks().Ledger.PickAccountCode;
    if (!pick)
        return;
    if (const std::optional<QString> code = pick(this))
        edtMuhasebeKodu->setText(*code);
}

bool TfrmKasaTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    // Delete and Backspace empty the ledger code: it is chosen, not typed.
    if (AWatched == edtMuhasebeKodu && AEvent->type() == QEvent::KeyPress) {
        // The cast rests on the event type tested above: a KeyPress event is a QKeyEvent.
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
            key->modifiers() == Qt::NoModifier) {
            // Returning true ends the handling here, so the edit itself does not see the key. With
            // a modifier held, as in Ctrl+Backspace, the key goes on to the base class like other
            // events.
            edtMuhasebeKodu->clear();
            return true;
        }
    }
    return TfrmKodTanim::eventFilter(AWatched, AEvent);
}
