/*
 * Runs the branch card: a paged form whose first page edits one branch record, with three further
 * pages added behind it. Scrolling the list reloads the card, and saving picks the insert or the
 * update procedure by whether the ID box is filled. The connection string travels beside the bound
 * fields: fConnStr holds the whole text, while edtConnStr shows it without the password. Loading,
 * clearing, the dialog and the delete keys all change it through SetConnStr, which keeps the two
 * in step, and MainSave sends fConnStr.
 */
#include "accounts/branches/SubeTanim.h"
#include "accounts/branches/SubeTanimPages.h"
#include "accounts/db/SubeDatabase.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/LookupField.h"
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

// FormCreate comes last, when the fields, the list columns and the pages all exist. The pages
// receive this form by reference, so they are made after BuildGenel has filled it.
TfrmSubeTanim::TfrmSubeTanim(QWidget *parent, TConnection *AConn) : TPagedTanim(parent, AConn) {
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
    Sheets().At(pgGenel).Sheet = tbsGenel;
    // The first page already has an entry, filled in place above; these are added behind it.
    // btnSearchClick compares the active index with pgStok, so this order and the page constants
    // have to agree.
    for (TTanimPage *page : std::initializer_list<TTanimPage *>{tbsStok, tbsCari, tbsDetay})
        Sheets().Add(page);
    Sheets().Guard(kSubeSeciniz, TTanimSheets::TGuardKind::Warning);
    FormCreate();
}

TfrmSubeTanim::~TfrmSubeTanim() = default;

// Rows appear in the order they are added. AddField ties an editor to its column in one step,
// while widgets from grid.Make need their own Bind. The texts given to Required are what MainSave
// gets back from BoundRequiredError.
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

    // The price type is shown by its name and saved by its ID; a new branch
    // starts with the first valid sales price type.
    AddLookup(grid, QStringLiteral("edtFiyatTipi"), QStringLiteral("Fiyat Tipi"),
              QStringLiteral("FIYATTIPI"), QStringLiteral("edtFiyatTipID"),
              QStringLiteral("FIYATTIPID"))
        .List<TfrmlstFiyatTip>(QStringLiteral("ACIKLAMA"))
        .Required(QStringLiteral("Fiyat Tipi Bilgisi Boş Geçilemez.!"))
        .Default(TLookupDefault::FirstRow(QStringLiteral("SP_FIYAT_TIP_LIST;1"),
                                          {{QStringLiteral("@ALISSATIS"), QStringLiteral("S")},
                                           {QStringLiteral("@GECERLIFIYAT"), QStringLiteral("E")}},
                                          QStringLiteral("ACIKLAMA")),
                 true);
    // AddLookup creates both editors under these object names and they are fetched back by name. A
    // name changed in one place only would leave a null pointer here.
    edtFiyatTipi = findChild<TLookupEdit *>(QStringLiteral("edtFiyatTipi"));
    edtFiyatTipID = findChild<QLineEdit *>(QStringLiteral("edtFiyatTipID"));

    // The item index is what the branch's registers are told.
    cbxPosUrunIsimTipi = grid.Make<QComboBox>(QStringLiteral("cbxPosUrunIsimTipi"));
    cbxPosUrunIsimTipi->addItem(QStringLiteral("ÜRÜN ADI"), 0);
    cbxPosUrunIsimTipi->addItem(QStringLiteral("GRUP KODU"), 1);
    // Item data equals the item index: 0 and 1 are taken above, so the special codes run from 2 to
    // 11, and "ÖZEL KOD 3" has i = 3 and value 4. Inserting or reordering items would change the
    // meaning of values already saved.
    for (int i = 1; i <= 10; ++i)
        cbxPosUrunIsimTipi->addItem(QStringLiteral("ÖZEL KOD %1").arg(i), i + 1);
    grid.Row(QStringLiteral("Posa Gönd. Ürün İsmi"), cbxPosUrunIsimTipi);
    Bind(cbxPosUrunIsimTipi, QStringLiteral("POSURUNISIMTIPI")).ItemIndex(0);

    // The connection string holds the branch database's password: the card
    // shows it without, and it is changed through the connection dialog,
    // whose password field is masked. Delete or Backspace empties it.
    edtConnStr = grid.Make<QPlainTextEdit>(QStringLiteral("edtConnStr"));
    // Read-only because text typed here would alter the view alone and never reach fConnStr.
    edtConnStr->setReadOnly(true);
    edtConnStr->setMaximumHeight(60);
    // Lets eventFilter catch the delete keys, which a read-only editor does not act on.
    edtConnStr->installEventFilter(this);
    btnConnStr = grid.Make<QToolButton>(QStringLiteral("btnConnStr"));
    btnConnStr->setText(QStringLiteral("..."));
    grid.Row(QStringLiteral("Veri Bağlantısı"), edtConnStr, {btnConnStr});
    connect(btnConnStr, &QToolButton::clicked, this, &TfrmSubeTanim::btnConnStrClick);
}

// ---------------------------------------------------------------------------
// The connection string

void TfrmSubeTanim::SetConnStr(const QString &AConnStr) {
    // The whole string is kept and the view derived from it. Never read the box back into
    // fConnStr, since the password would be lost.
    fConnStr = AConnStr;
    edtConnStr->setPlainText(AConnStr.isEmpty() ? QString()
                                                : ConnectionStringWithoutPassword(AConnStr));
}

// The dialog starts from the whole string, password included. Cancelling leaves both copies as
// they were, and an accepted change stays in memory until MainSave.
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
            // Consumes the key so the editor does not handle it as well; other events go on to the
            // base class.
            return true;
        }
    }
    return TfrmTanim::eventFilter(AWatched, AEvent);
}

// ---------------------------------------------------------------------------
// Pages

// ---------------------------------------------------------------------------
// Loading, clearing, new

void TfrmSubeTanim::spBrowseAfterScroll() {
    // The first page starts empty for every branch too.
    fBindings.Clear();
    // Drops the previous branch's string before loading. If no branch follows, or the read below
    // fails, the old string must not stay behind to be saved into another record.
    SetConnStr(QString());
    TPagedTanim::spBrowseAfterScroll();
    // The list gives the string without its password; the card saves it back
    // whole, so it reads the stored one.
    if (!ParentID().isEmpty())
        SetConnStr(BranchConnectionString(Connection(), ParentID().toLongLong()));
}

// The string is not among the bound fields, so it needs its own reset next to the base class's
// Clear.
void TfrmSubeTanim::MainClear() {
    TfrmTanim::Clear();
    SetConnStr(QString());
    // Without a branch the sub-pages have no rows to show.
    Sheets().CloseLists();
}

void TfrmSubeTanim::MainNew() {
    TfrmTanim::btnNewClick();
    // Focus moves after the base step, so the user starts at the branch code, the first required
    // field.
    edtSubeKodu->setFocus();
}

// ---------------------------------------------------------------------------
// Saving, searching

bool TfrmSubeTanim::MainSave() {
    if (!SaveProlog())
        return false;
    // An empty text means every required field is filled; otherwise it is the message to show, and
    // nothing is written.
    const QString refusal = BoundRequiredError();
    if (!refusal.isEmpty()) {
        Prompt().ErrorBox(refusal);
        return false;
    }
    // A blank ID marks a new branch: "12" leads to the update, while an empty box or one holding
    // only spaces leads to the insert.
    const bool update = !edtID->text().trimmed().isEmpty();
    return SaveRecord(QStringLiteral("Şube Kaydedilemedi.!\r\nHata : "), [&] {
        spDo->SetProcedureName(update ? QStringLiteral("SP_SUBE_MAIN_UPDATE;1")
                                      : QStringLiteral("SP_SUBE_MAIN_INSERT;1"));
        // Refreshed after the procedure is chosen, since the parameter list belongs to that
        // procedure, and before any value is set.
        spDo->Parameters.Refresh();
        SetRecordParameters(*spDo);
        // The stored string, whole: the card shows it without its password.
        spDo->ParamByName(QStringLiteral("@CONNSTR")) = fConnStr;
        spDo->ExecProc();
    });
}

void TfrmSubeTanim::btnSearchClick() {
    // Only the stock page has a search here; on the other pages the button does nothing.
    if (Sheets().ActiveIndex() == pgStok)
        tbsStok->Search();
}
