/*
 * Runs the warehouse card: the constructor lays out the controls, binds most of them to columns
 * and connects the folder buttons to a replaceable chooser. Saving passes through the base checks,
 * the required fields, the branch and the folders before a transaction calls the insert or update
 * procedure; then the list is read again and put back on the saved row. The fuel automation combo
 * is not bound to a column, so clearing, scrolling and saving each handle it by hand.
 */
#include "accounts/branches/DepoTanim.h"
#include "accounts/branches/SubeLists.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormBaseShared.h"
#include "core/forms/ListMain.h"
#include "core/forms/LookupField.h"
#include "core/hooks/Hooks.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace {
const QString kFailure = QStringLiteral("Depo Kaydedilemedi.!\r\nHata : ");
// The position in this list is the number stored for the warehouse, so a new kind belongs at the
// end; reordering would change what existing records mean.
const QStringList kOtomasyonTipleri{QStringLiteral("<SEÇİLMEMİŞ>"), QStringLiteral("TURPAK"),
                                    QStringLiteral("ASİS")};

// Whether a filled folder field names a folder on this workstation. What was
// typed is stored as it is; only the check reads a "\" as the separator.
bool FolderMissing(const QLineEdit *AEdit) {
    const QString path = AEdit->text();
    if (path.trimmed().isEmpty())
        return false;
    // The replacement works on a copy, so the edit keeps its text: "C:\Veri" is looked up as
    // "C:/Veri". isDir is false for a plain file too, which is therefore refused like a missing
    // folder.
    return !QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).isDir();
}
} // namespace

// The function object lives in a static and is handed out by reference, so assigning to the result
// replaces the dialog for every later folder button.
TDepoFolderChooser &DepoFolderChooser() {
    static TDepoFolderChooser chooser = [](QWidget *AParent, const QString &ATitle,
                                           const QString &AStartDir) {
        return QFileDialog::getExistingDirectory(AParent, ATitle, AStartDir);
    };
    return chooser;
}

// For example 2 gives 2 ("ASİS"), while 3, -1, null and a value WholeNumberOf rejects give 0, so
// the result can go straight to setCurrentIndex.
int AkaryakitOtomasyonTipiIndex(const QVariant &AValue) {
    qint64 index = 0;
    if (AValue.isNull() || !WholeNumberOf(AValue, index))
        return 0;
    return index >= 0 && index < kOtomasyonTipleri.size() ? int(index) : 0;
}

TfrmDepoTanim::TfrmDepoTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmDepoTanim"));
    setWindowTitle(QStringLiteral("Depo Tanımları"));
    fTableName = QStringLiteral("DEPO_MAIN");

    TFieldGrid grid(pnlFields);
    // This helper and the next hold the local grid by reference, so they must not outlive the
    // constructor.
    auto lookup = [&grid](const QString &AName, const QString &ACaption) {
        auto *edit = grid.Make<TLookupEdit>(AName);
        grid.Row(ACaption, edit);
        return edit;
    };
    auto edit = [&grid](const QString &AName, const QString &ACaption) {
        auto *e = grid.Make<QLineEdit>(AName);
        grid.Row(ACaption, e);
        return e;
    };
    // The branch is checked after the code and the name (see btnSaveClick),
    // though it heads the card and the list.
    TLookupField &sube =
        AddLookup(grid, QStringLiteral("edtSubeAdi"), QStringLiteral("Şube Adı"),
                  QStringLiteral("SUBEADI"), QStringLiteral("edtSubeID"), QStringLiteral("SUBEID"))
            .List<TfrmlstSube>(QStringLiteral("SUBEADI"))
            .Default(TLookupDefault::FirstRow(QStringLiteral("SP_SUBE_MAIN_LIST;1"),
                                              {{QStringLiteral("@ISMERKEZ"), true}},
                                              QStringLiteral("SUBEADI")))
            .ShowInGrid();
    edtSubeAdi = sube.NameEdit();
    edtSubeID = sube.IDEdit();
    edtDepoKodu = edit(QStringLiteral("edtDepoKodu"), QStringLiteral("Depo Kodu"));
    edtDepoAdi = edit(QStringLiteral("edtDepoAdi"), QStringLiteral("Depo Adı"));
    edtAdres = edit(QStringLiteral("edtAdres"), QStringLiteral("Adres"));
    edtAciklama = edit(QStringLiteral("edtAciklama"), QStringLiteral("Açıklama"));
    edtMailAdresi = edit(QStringLiteral("edtMailAdresi"), QStringLiteral("Mail Adresi"));
    edtIPAdresi = edit(QStringLiteral("edtIPAdresi"), QStringLiteral("IP Adresi"));
    chkIsMerkez = grid.Make<QCheckBox>(QStringLiteral("chkIsMerkez"));
    chkIsMerkez->setText(QStringLiteral("Merkez"));
    chkIsRapor = grid.Make<QCheckBox>(QStringLiteral("chkIsRapor"));
    chkIsRapor->setText(QStringLiteral("Rapor"));
    grid.Row(QString(), chkIsMerkez, {chkIsRapor});
    edtPathData = lookup(QStringLiteral("edtPathData"), QStringLiteral("Path Data"));
    edtPathHareket = lookup(QStringLiteral("edtPathHareket"), QStringLiteral("Path Hareket"));
    edtPathMesaj = lookup(QStringLiteral("edtPathMesaj"), QStringLiteral("Path Mesaj"));
    cbxAkaryakitOtomasyonTipi = grid.Make<QComboBox>(QStringLiteral("cbxAkaryakitOtomasyonTipi"));
    cbxAkaryakitOtomasyonTipi->addItems(kOtomasyonTipleri);
    grid.Row(QStringLiteral("Akar.Otom.Tipi"), cbxAkaryakitOtomasyonTipi);
    edtAkaryakitOtomasyonCariKodu =
        edit(QStringLiteral("edtAkaryakitOtomasyonCariKodu"), QStringLiteral("Akar.Cari Kodu"));
    edtAkaryakitFarkCariKodu =
        edit(QStringLiteral("edtAkaryakitFarkCariKodu"), QStringLiteral("Fark Cari Kodu"));
    edtAkaryakitFarkCariKodu->setToolTip(
        QStringLiteral("Vardiyada oluşan farklar için ortak Cari Kodu"));
    edtAkaryakitTanimsizPersonelKodu = edit(QStringLiteral("edtAkaryakitTanimsizPersonelKodu"),
                                            QStringLiteral("Tanımsız Satış\nPersonel Kodu"));
    edtAkaryakitTanimsizPersonelKodu->setToolTip(
        QStringLiteral("Vardiyada Bulunamayan Personel Kodlarına Bu Kod Atanır."));
    // The purchasing activity list belongs to a higher folder; while the
    // program has none, the button opens nothing and Delete still empties it.
    TLookupField &aktivite =
        AddLookup(grid, QStringLiteral("edtAktiviteAdi"), QStringLiteral("Akar.İnd.Kodu"),
                  QStringLiteral("AKTIVITEADI"), QStringLiteral("edtAktiviteID"),
                  QStringLiteral("AKARYAKITAKTIVITETIPID"))
            .List(
                [](QWidget *AParent, TConnection *AConn) {
                    // The hook is looked up when the list is asked for, not while the card is
                    // built, so it may be installed later; the unique_ptr owns the list it
                    // returns.
                    const auto &make = Hooks().Documents.PurchaseActivityList;
                    return std::unique_ptr<TfrmlstMain>(make ? make(AParent, AConn) : nullptr);
                },
                QStringLiteral("AKTIVITEADI"))
            .ClearsOnDelete();
    edtAktiviteAdi = aktivite.NameEdit();
    edtAktiviteID = aktivite.IDEdit();
    edtAkaryakitAktiviteCariKodu =
        edit(QStringLiteral("edtAkaryakitAktiviteCariKodu"), QStringLiteral("Akar.İnd.Cari Kodu"));
    edtAkaryakitBelgeTips =
        edit(QStringLiteral("edtAkaryakitBelgeTips"), QStringLiteral("Nak.Belge Tipleri"));
    edtAkaryakitBelgeTips->setToolTip(
        QStringLiteral("Örn : TxnType 1,2,3 olanlar Nakittir gibi..."));

    auto bind = [this](QWidget *AControl, const char *AColumn) -> TFieldBinding & {
        return Bind(AControl, QLatin1String(AColumn));
    };
    bind(edtDepoKodu, "DEPOKODU")
        .SetCaption(QStringLiteral("Depo Kodu"))
        .Required(QStringLiteral("Depo Kodu Bilgisi Boş Geçilemez.!"))
        .ShowInGrid();
    bind(edtDepoAdi, "DEPOADI")
        .SetCaption(QStringLiteral("Depo Adı"))
        .Required(QStringLiteral("Depo Adı Bilgisi Boş Geçilemez.!"))
        .ShowInGrid();
    bind(chkIsMerkez, "ISMERKEZ").SetCaption(QStringLiteral("Merkez")).ShowInGrid();
    bind(chkIsRapor, "ISRAPOR").SetCaption(QStringLiteral("Rapor")).ShowInGrid();
    bind(edtAdres, "ADRES");
    bind(edtAciklama, "ACIKLAMA");
    bind(edtMailAdresi, "MAILADRESI");
    bind(edtIPAdresi, "IPADRESI");
    bind(edtPathData, "PATHDATA");
    bind(edtPathHareket, "PATHHAREKET");
    bind(edtPathMesaj, "PATHMESAJ");
    bind(edtAkaryakitOtomasyonCariKodu, "AKARYAKITOTOMASYONCARIKODU");
    bind(edtAkaryakitFarkCariKodu, "AKARYAKITFARKCARIKODU");
    bind(edtAkaryakitTanimsizPersonelKodu, "AKARYAKITTANIMSIZPERSONELKODU");
    bind(edtAkaryakitAktiviteCariKodu, "AKARYAKITAKTIVITECARIKODU");
    bind(edtAkaryakitBelgeTips, "AKARYAKITBELGETIPS");
    // The names cannot be typed, only filled in by code such as their lookups, which keeps each
    // name in step with its ID edit.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{edtSubeAdi, edtAktiviteAdi})
        e->setReadOnly(true);

    // The loop variable is captured by value, so each button keeps its own edit.
    for (TLookupEdit *folder : {edtPathData, edtPathHareket, edtPathMesaj})
        connect(folder, &TLookupEdit::LookupRequested, this,
                [this, folder] { ChooseDepoFolder(this, folder); });

    spBrowse->SetProcedureName(QStringLiteral("SP_DEPO_MAIN_LIST;1"));
    // Called once the fields are bound and the list procedure is named; the length limit and the
    // disabled buttons below follow it so that they have the last word.
    FormCreate();
    // The field is a memo in the table, of which the card takes 50 characters.
    edtAkaryakitBelgeTips->setMaxLength(50);
    btnSearch->setEnabled(false);
    btnPrint->setEnabled(false);
}

// Puts the defaults of a new warehouse on the emptied card: "Merkez" unticked, "Rapor" ticked,
// document types "1" and no automation kind. The base call comes first so that it cannot wipe
// them.
void TfrmDepoTanim::Clear() {
    TfrmTanim::Clear();
    chkIsMerkez->setChecked(false);
    chkIsRapor->setChecked(true);
    edtAkaryakitBelgeTips->setText(QStringLiteral("1"));
    cbxAkaryakitOtomasyonTipi->setCurrentIndex(0);
}

void TfrmDepoTanim::btnNewClick() {
    TfrmTanim::btnNewClick();
    edtSubeAdi->setFocus();
}

void TfrmDepoTanim::spBrowseAfterScroll() {
    TfrmTanim::spBrowseAfterScroll();
    // Without a current row there is no value to read, so the combo is left as it is.
    if (!spBrowse->Active() || spBrowse->Eof())
        return;
    cbxAkaryakitOtomasyonTipi->setCurrentIndex(AkaryakitOtomasyonTipiIndex(
        spBrowse->FieldByName(QStringLiteral("AKARYAKITOTOMASYONTIPI")).Value()));
}

QString TfrmDepoTanim::FolderRefusal() const {
    // The texts hold Turkish letters as UTF-8 bytes, hence fromUtf8 below rather than a Latin-1
    // conversion.
    const std::pair<const QLineEdit *, const char *> folders[] = {
        {edtPathData, "Path Data Bulunamadı.!"},
        {edtPathMesaj, "Path Mesaj Bulunamadı.!"},
        {edtPathHareket, "Path Hareket Bulunamadı.!"},
    };
    for (const auto &[edit, refusal] : folders)
        if (FolderMissing(edit))
            return QString::fromUtf8(refusal);
    return QString();
}

// Each test runs only while no earlier one has refused, so the user sees one message at a time and
// the transaction starts only when all pass.
bool TfrmDepoTanim::btnSaveClick() {
    if (!TfrmTanim::btnSaveClick())
        return false;
    // Covers the bound fields marked Required, the code and the name; the branch is a lookup and
    // is tested on its ID edit.
    QString refusal = BoundRequiredError();
    if (refusal.isEmpty() && edtSubeID->text().trimmed().isEmpty())
        refusal = QStringLiteral("Şube Adı Bilgisi Boş Geçilemez.!");
    if (refusal.isEmpty())
        refusal = FolderRefusal();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // The automatic code, the procedure call and the log are handed over as steps of one
    // transaction; a false result means the card was not saved.
    const bool saved = FormBase::RunSaveTransaction(
        Connection(), kFailure, [this] { return TakeAutomaticCode(); },
        [this] {
            // An empty ID marks a new record. The parameters are refreshed after the name is set,
            // because they belong to the procedure just chosen.
            spDo->SetProcedureName(edtID->text().isEmpty()
                                       ? QStringLiteral("SP_DEPO_MAIN_INSERT;1")
                                       : QStringLiteral("SP_DEPO_MAIN_UPDATE;1"));
            spDo->Parameters.Refresh();
            SetRecordParameters(*spDo);
            // currentIndex is -1 when nothing is selected, which is stored as 0.
            spDo->ParamByName(QStringLiteral("@AKARYAKITOTOMASYONTIPI")) =
                std::max(0, cbxAkaryakitOtomasyonTipi->currentIndex());
            spDo->ExecProc();
        },
        [this] { return LogDB(QString()); });
    if (!saved)
        return false;
    // The save has already succeeded here, so a database error while reading the list again is
    // shown but does not turn the result into false.
    try {
        AfterDepoSave();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
    return true;
}

void TfrmDepoTanim::AfterDepoSave() {
    // The bookmark is taken and cleared at once, so a later save cannot pick it up again; without
    // one, the list goes to its last row.
    const QVariant mark = SavedBookmark;
    SavedBookmark = QVariant();
    // The list is read again, so the row shows what was stored.
    spBrowse->Close();
    if (mark.isValid())
        FindID(mark.toString());
    else
        Navigation(ntLast);
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) != QLatin1String("1"))
        return;
    // With the setting on, a new card is started if the button allows it; otherwise the alert
    // confirms the save.
    if (btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// An empty function object makes the button do nothing. The chooser starts from the text now in
// the edit and gets no title.
void ChooseDepoFolder(QWidget *AParent, QLineEdit *AEdit) {
    const auto &choose = DepoFolderChooser();
    if (!choose)
        return;
    const QString folder = choose(AParent, QString(), AEdit->text());
    // On Windows "D:/Veri" is written into the edit as "D:\Veri".
    if (!folder.isEmpty())
        AEdit->setText(QDir::toNativeSeparators(folder));
}
