#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "accounts/db/SubeDatabase.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ConnectionDialog.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/lookups/StokLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {
const QString kSubeSeciniz = QStringLiteral("Şube Seçimi Yapılmamış.!");
const QString kTelefonHint = QStringLiteral(
    "Telefon Numaraları (5XX XXX XX XX - 5XX XXX XX XX) şeklinde yazılmalıdır. Farklı "
    "telefon numaraları - işareti ile ayrılmalıdır.");
} // namespace

TfrmSubeTanim::TfrmSubeTanim(QWidget *parent, TConnection *AConn) : TfrmTanim(parent, AConn) {
    setObjectName(QStringLiteral("frmSubeTanim"));
    setWindowTitle(QStringLiteral("Şube Tanımları"));
    fTableName = QStringLiteral("SUBE_MAIN");
    pgMain->setTabText(pgGenel, QStringLiteral("Genel"));
    BuildGenel();
    spBrowse->SetProcedureName(QStringLiteral("SP_SUBE_MAIN_LIST;1"));
    grdList->SetColumns({TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1},
                         TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
                         TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı")},
                         TListColumn{QStringLiteral("FIYATTIPI"), QStringLiteral("Fiyat Tipi")},
                         TListColumn{QStringLiteral("ISMERKEZ"), QStringLiteral("Merkez")},
                         TListColumn{QStringLiteral("TELEFON"), QStringLiteral("Telefon")}});

    tbsStok = new TSubeStokPage(*this, pgMain);
    tbsCari = new TSubeCariPage(*this, pgMain);
    tbsDetay = new TSubeDetayPage(*this, pgMain);
    fSheets[pgGenel].Sheet = tbsGenel;
    for (TTanimPage *page : std::initializer_list<TTanimPage *>{tbsStok, tbsCari, tbsDetay}) {
        pgMain->insertTab(page->Def().Index, page, page->Def().Caption);
        fSheets[size_t(page->Def().Index)] = SheetOf(page);
    }
    connect(pgMain, &QTabWidget::currentChanged, this, &TfrmSubeTanim::PageChanging);
    FormCreate();
}

TfrmSubeTanim::~TfrmSubeTanim() = default;

void TfrmSubeTanim::BuildGenel() {
    TFieldGrid grid(pnlFields);
    edtSubeKodu = AddField<QLineEdit>(grid, QStringLiteral("edtSubeKodu"),
                                      QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu"))
                      .Required(QStringLiteral("Şube Kodu Bilgisi Boş Geçilemez.!"));
    edtSubeAdi = AddField<QLineEdit>(grid, QStringLiteral("edtSubeAdi"), QStringLiteral("SUBEADI"),
                                     QStringLiteral("Şube Adı"))
                     .Required(QStringLiteral("Şube Adı Bilgisi Boş Geçilemez.!"));
    edtAdres = AddField<QLineEdit>(grid, QStringLiteral("edtAdres"), QStringLiteral("ADRES"),
                                   QStringLiteral("Adres"));
    edtAciklama = AddField<QLineEdit>(grid, QStringLiteral("edtAciklama"),
                                      QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"));
    edtTelefon = AddField<QPlainTextEdit>(grid, QStringLiteral("edtTelefon"),
                                          QStringLiteral("TELEFON"), QStringLiteral("Telefon"));
    edtTelefon->setToolTip(kTelefonHint);
    edtTelefon->setMaximumHeight(60);
    chkMerkez = grid.Make<QCheckBox>(QStringLiteral("chkMerkez"));
    chkMerkez->setText(QStringLiteral("Merkez"));
    grid.Row(QString(), chkMerkez);
    Bind(chkMerkez, QStringLiteral("ISMERKEZ"));

    // The price type is shown by its name and saved by its ID.
    edtFiyatTipi = grid.Make<TLookupEdit>(QStringLiteral("edtFiyatTipi"));
    grid.Row(QStringLiteral("Fiyat Tipi"), edtFiyatTipi);
    Bind(edtFiyatTipi, QStringLiteral("FIYATTIPI")).LoadOnly();
    edtFiyatTipID = grid.Make<QLineEdit>(QStringLiteral("edtFiyatTipID"));
    edtFiyatTipID->hide();
    Bind(edtFiyatTipID, QStringLiteral("FIYATTIPID"))
        .Required(QStringLiteral("Fiyat Tipi Bilgisi Boş Geçilemez.!"));
    connect(edtFiyatTipi, &TLookupEdit::LookupRequested, this, [this] {
        TfrmlstFiyatTip list(this, &Connection());
        list.SetParameters(edtFiyatTipID, QStringLiteral("ID"), edtFiyatTipi,
                           QStringLiteral("ACIKLAMA"));
        RunModal(list);
    });

    // The item index is what the branch's registers are told.
    cbxPosUrunIsimTipi = grid.Make<QComboBox>(QStringLiteral("cbxPosUrunIsimTipi"));
    cbxPosUrunIsimTipi->addItem(QStringLiteral("ÜRÜN ADI"), 0);
    cbxPosUrunIsimTipi->addItem(QStringLiteral("GRUP KODU"), 1);
    for (int i = 1; i <= 10; ++i)
        cbxPosUrunIsimTipi->addItem(QStringLiteral("ÖZEL KOD %1").arg(i), i + 1);
    grid.Row(QStringLiteral("Posa Gönd. Ürün İsmi"), cbxPosUrunIsimTipi);

    // The connection string holds the branch database's password: the card
    // shows it without, and it is changed through the connection dialog,
    // whose password field is masked. Delete or Backspace empties it.
    edtConnStr = grid.Make<QPlainTextEdit>(QStringLiteral("edtConnStr"));
    edtConnStr->setReadOnly(true);
    edtConnStr->setMaximumHeight(60);
    edtConnStr->installEventFilter(this);
    btnConnStr = grid.Make<QToolButton>(QStringLiteral("btnConnStr"));
    btnConnStr->setText(QStringLiteral("..."));
    grid.Row(QStringLiteral("Veri Bağlantısı"), edtConnStr, {btnConnStr});
    connect(btnConnStr, &QToolButton::clicked, this, &TfrmSubeTanim::btnConnStrClick);
}

// ---------------------------------------------------------------------------
// The connection string

void TfrmSubeTanim::SetConnStr(const QString &AConnStr) {
    fConnStr = AConnStr;
    edtConnStr->setPlainText(AConnStr.isEmpty() ? QString()
                                                : ConnectionStringWithoutPassword(AConnStr));
}

void TfrmSubeTanim::btnConnStrClick() {
    TfrmConnection dialog(fConnStr, this);
    if (RunModal(dialog) == QDialog::Accepted)
        SetConnStr(dialog.ConnectionString());
}

bool TfrmSubeTanim::eventFilter(QObject *AWatched, QEvent *AEvent) {
    if (AWatched == edtConnStr && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            SetConnStr(QString());
            return true;
        }
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// Pages

QString TfrmSubeTanim::ParentID() const {
    return edtID->text().trimmed();
}

bool TfrmSubeTanim::IsActivePage(const QWidget *APage) const {
    const QWidget *current = pgMain->currentWidget();
    return APage && current && (current == APage || current->isAncestorOf(APage));
}

int TfrmSubeTanim::ActiveIndex() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < pgCount ? index : pgGenel;
}

TTanimSheet &TfrmSubeTanim::Active() {
    return fSheets[size_t(ActiveIndex())];
}

void TfrmSubeTanim::PageChanging(int AIndex) {
    if (fRevertingPage)
        return;
    if (AIndex != pgGenel && ParentID().isEmpty()) {
        fRevertingPage = true;
        pgMain->setCurrentIndex(pgGenel);
        fRevertingPage = false;
        fPageIndex = pgGenel;
        ShowMessageForm(kSubeSeciniz, mtWarning);
        return;
    }
    fPageIndex = AIndex;
}

bool TfrmSubeTanim::SaveProlog() {
    return TfrmTanim::btnSaveClick();
}

void TfrmSubeTanim::AfterPageSave() {
    if (GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1") &&
        btnNew->isEnabled())
        btnNewClick();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
}

// ---------------------------------------------------------------------------
// Loading, clearing, new

void TfrmSubeTanim::spBrowseAfterScroll() {
    const bool hasRow = spBrowse->Active() && !spBrowse->Eof();
    // The active page and the three sub-pages start empty for every branch.
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Clear)
            sheet.Clear();
    fBindings.Clear();
    SetConnStr(QString());
    cbxPosUrunIsimTipi->setCurrentIndex(0);
    TfrmTanim::spBrowseAfterScroll();
    if (!hasRow) {
        for (const TTanimSheet &sheet : fSheets)
            if (sheet.Load)
                sheet.Load();
        return;
    }
    const int kind = spBrowse->FieldByName(QStringLiteral("POSURUNISIMTIPI")).AsInteger();
    cbxPosUrunIsimTipi->setCurrentIndex(kind >= 0 && kind < cbxPosUrunIsimTipi->count() ? kind : 0);
    // The list gives the string without its password; the card saves it back
    // whole, so it reads the stored one.
    SetConnStr(BranchConnectionString(Connection(), ParentID().toLongLong()));
    for (const TTanimSheet &sheet : fSheets)
        if (sheet.Load)
            sheet.Load();
}

void TfrmSubeTanim::Clear() {
    if (ActiveIndex() != pgGenel) {
        if (Active().Clear)
            Active().Clear();
        return;
    }
    TfrmTanim::Clear();
    SetConnStr(QString());
    cbxPosUrunIsimTipi->setCurrentIndex(0);
    // Without a branch the sub-pages have no rows to show.
    for (TTanimPage *page : std::initializer_list<TTanimPage *>{tbsStok, tbsCari, tbsDetay})
        if (page)
            page->CloseList();
}

void TfrmSubeTanim::PresetFiyatTipi() {
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    sp.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
    sp.Open();
    if (sp.Eof())
        return;
    edtFiyatTipID->setText(sp.FieldByName(QStringLiteral("ID")).AsString());
    edtFiyatTipi->setText(sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
}

void TfrmSubeTanim::btnNewClick() {
    if (ActiveIndex() != pgGenel) {
        // The branch stays; the page starts a new row of it.
        if (Active().New)
            Active().New();
        return;
    }
    TfrmTanim::btnNewClick();
    PresetFiyatTipi();
    edtSubeKodu->setFocus();
}

// ---------------------------------------------------------------------------
// Saving, deleting, moving

bool TfrmSubeTanim::btnSaveClick() {
    if (ActiveIndex() != pgGenel) {
        // The pages run the prologue themselves.
        const TTanimSheet &sheet = Active();
        return sheet.Save ? sheet.Save() : false;
    }
    if (!SaveProlog())
        return false;
    return SaveGenel();
}

bool TfrmSubeTanim::SaveGenel() {
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    const bool update = !edtID->text().trimmed().isEmpty();
    const bool saved = SaveRecord(QStringLiteral("Şube Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_SUBE_MAIN_UPDATE;1")
                                      : QStringLiteral("SP_SUBE_MAIN_INSERT;1"));
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        spDo->ParamByName(QStringLiteral("@POSURUNISIMTIPI")) = cbxPosUrunIsimTipi->currentIndex();
        spDo->ParamByName(QStringLiteral("@CONNSTR")) = fConnStr;
        spDo->ExecProc();
    });
    return saved;
}

void TfrmSubeTanim::btnDeleteClick() {
    if (ActiveIndex() != pgGenel) {
        if (Active().Delete)
            Active().Delete();
        return;
    }
    TfrmTanim::btnDeleteClick();
}

void TfrmSubeTanim::btnCancelClick() {
    if (ActiveIndex() != pgGenel) {
        if (Active().Cancel)
            Active().Cancel();
        return;
    }
    TfrmTanim::btnCancelClick();
}

void TfrmSubeTanim::btnSearchClick() {
    if (ActiveIndex() == pgStok)
        tbsStok->Search();
}

void TfrmSubeTanim::Navigate(TNavigationType AType) {
    if (ActiveIndex() != pgGenel) {
        if (Active().Navigate)
            Active().Navigate(AType);
        return;
    }
    Navigation(AType);
}

void TfrmSubeTanim::btnFirstClick() {
    Navigate(ntFirst);
}

void TfrmSubeTanim::btnPriorClick() {
    Navigate(ntPrior);
}

void TfrmSubeTanim::btnNextClick() {
    Navigate(ntNext);
}

void TfrmSubeTanim::btnLastClick() {
    Navigate(ntLast);
}
