// The quick-sale invoice: the till's own header (the default customer and
// its balance, sale or return), toolbar and grid, and the guards around
// everything that would leave a sale on the screen unsaved.
#include "documents/invoices/FaturaKayitHizliSatis.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/FieldGrid.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/CompanySettings.h"
#include "core/session/Records.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/HeaderEntry.h"
#include "documents/invoices/CallerId.h"
#include "documents/invoices/FaturaVariants.h"
#include "documents/invoices/HizliSatisKisayol.h"
#include "documents/invoices/HizliSatisTuslar.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>

using H = TfrmFaturaKayitHizliSatis;

namespace {
// The texts Guard shows when the user has neither the right nor the password for a step.
const QString kGecisMesaj =
    QStringLiteral("Mevcut Belgeyi Kaydetmeden Başka Bir Belegeye Geçiş Yetkiniz Yok.!");
const QString kYeniMesaj =
    QStringLiteral("Mevcut Belgeyi Kaydetmeden Yeni Belgeye Başlama Yetkiniz Yok.!");
const QString kCikisMesaj = QStringLiteral("Mevcut Belgeyi Kaydetmeden Çıkış Yapamazsınız.!");
const QString kVazgecMesaj = QStringLiteral("Vazgeçme Yetkiniz Yok.!");
const QString kSatirSilMesaj = QStringLiteral("Satır Silme Yetkiniz Yok.!");

// The grid's line height on the till, and the smallest key of the pads.
constexpr int kRowHeight = 28;
constexpr QSize kPadKey(44, 26);

// Makes a named button that never takes the keyboard focus, so a click at the till leaves the
// cursor in the grid or field where the cashier was working.
QPushButton *Button(QWidget *AParent, const char *AName, const QString &ACaption) {
    auto *button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

// ---------------------------------------------------------------------------
// The base's hook

void TfrmFaturaKayit::TakeDefaultCari(const TDataSet &ARow) {
    TakeCari(ARow, false);
}

// ---------------------------------------------------------------------------
// Creation

H::TfrmFaturaKayitHizliSatis(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayit(HareketTip::SatisFaturasi, kFormName, QStringLiteral("Hızlı Satış Faturası"),
                      BrowseFilter(HareketTip::SatisFaturasi), parent, AConn) {
    // The order matters. BuildPads creates pnlTuslar, which is placed in the footer below, and the
    // footer's extra total row has to be there before its rows are counted.
    BuildQuickSale();
    BuildPads();
    LayOutGrid();
    ArrangeVariant();
    // Puts the pads in a new column to the right of the totals, across every row. In a footer of 2
    // columns and 6 rows they get column 2 and span 6 rows.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlBottom->layout()))
        grid->addWidget(pnlTuslar, 0, grid->columnCount(), grid->rowCount(), 1);
    IsShowSaveMessage = false;
    // The caller-ID line, when the settings name its port; a port that does
    // not open is said once and the till works without it.
    MSComm3 = new TCallerIdReader(Connection(), this);
    // Connected before the port is opened, so that a call arriving straight away finds its
    // handler.
    connect(MSComm3, &TCallerIdReader::CariBulundu, this,
            [this](const TCallerIdCari &ACari) { MSComm3Comm(ACari); });
    MSComm3->Open(Prompt());
}

// Builds the filter for browsing one kind of invoice. It is evaluated as an argument of the base
// constructor, before the object exists, so it must not use members of the form. With no current
// user the creator condition is added as well.
TFilter H::BrowseFilter(int AHareketTipID) {
    TFilter filter{
        TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
    // A cashier who is not an administrator browses only his own sales.
    if (!CurrentUser || !CurrentUser->IsAdmin())
        filter.push_back(TFilterCondition{QStringLiteral("CREATEUSERID"), QStringLiteral("="),
                                          FormBase::CurrentUserID()});
    return filter;
}

QColor H::PromotionColor() {
    return QColor(0xFD, 0xE1, 0xBB);
}

void H::BuildQuickSale() {
    // The header: the switch between a sale and a return, the customer's
    // balance and buttons.
    cbxIslemTipi = new QComboBox(pnlTop);
    cbxIslemTipi->setObjectName(QStringLiteral("cbxIslemTipi"));
    // The order of the items is relied on elsewhere: index 0 is the sale and index 1 the return,
    // in cbxIslemTipiChange, DocumentLoaded and the resets.
    cbxIslemTipi->addItems({QStringLiteral("SATIŞ FATURASI"), QStringLiteral("İADE FATURASI")});
    edtCariBakiye = new TNumberEdit(pnlTop);
    edtCariBakiye->setObjectName(QStringLiteral("edtCariBakiye"));
    edtCariBakiye->setReadOnly(true);
    edtCariBakiye->setFocusPolicy(Qt::NoFocus);
    btnCariInfo = Button(pnlTop, "btnCariInfo", QStringLiteral("Müşteri Bilgileri"));
    sBitBtn4 = Button(pnlTop, "sBitBtn4", QStringLiteral("Cari Listesi"));
    {
        TFieldGrid grid(pnlTop);
        grid.Row(QStringLiteral("İşlem Tipi"), cbxIslemTipi);
        grid.Row(QStringLiteral("Cari Bakiye"), edtCariBakiye, {btnCariInfo, sBitBtn4});
    }

    // The footer: the general total again, shown beside the shortcut panel.
    lblToplamTutar2 = new QLabel(QStringLiteral("Genel Toplam"), pnlBottom);
    lblToplamTutar2->setObjectName(QStringLiteral("lblToplamTutar2"));
    edtToplamTutar2 = new TNumberEdit(pnlBottom);
    edtToplamTutar2->setObjectName(QStringLiteral("edtToplamTutar2"));
    edtToplamTutar2->setReadOnly(true);
    lblToplamTutar2->setBuddy(edtToplamTutar2);
    if (auto *grid = qobject_cast<QGridLayout *>(pnlBottom->layout())) {
        // Taken once, because adding the label enlarges the layout and a second rowCount() would
        // put the edit one row lower.
        const int row = grid->rowCount();
        grid->addWidget(lblToplamTutar2, row, 0);
        grid->addWidget(edtToplamTutar2, row, 1);
    }
    // Both stay hidden until ShortcutShown reveals them along with the shortcut panel.
    lblToplamTutar2->hide();
    edtToplamTutar2->hide();

    // What a till does not ask for.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             edtCariAdres, edtCariYetkili, edtVergiD, edtVergiNo, edtVadeTarihi, edtVadeGunu,
             cbxKDVDahil, cbxOdemeTuru, cbxSatisTipi, edtEFaturaKodu, edtFatIsk2, edtFatIsk3,
             edtMasrafTutari, edtYuvarlamaTutari, edtArttirimTutari})
        ShowInvoiceField(hidden, false);

    // The toolbar, with each button's key under its name.
    const std::pair<QPushButton *, const char *> captions[] = {
        {btnNew, "YENİ\n[F2]"},           {btnSave, "KAYDET\n[F3]"},
        {btnDelete, "KAYIT SİL\n[F4]"},   {btnCancel, "VAZGEÇ\n[F5]"},
        {btnSearch, "BELGE ARA\n[F10]"},  {btnFirst, "İLK KAYIT\n[F6]"},
        {btnPrior, "ÖNCEKİ KAYIT\n[F7]"}, {btnNext, "SONRAKİ KAYIT\n[F8]"},
        {btnLast, "SON KAYIT\n[F9]"},     {btnPrint, "BELGE YAZ\n[F11]"}};
    // The captions are plain char literals with Turkish letters, so they have to be read as UTF-8
    // to come out right.
    for (const auto &[button, caption] : captions)
        button->setText(QString::fromUtf8(caption));
    for (QPushButton *hidden : {btnLog, btnMail, btnRecordInfo, btnFormClose})
        hidden->hide();
    btnExit = Button(pnlToolBar, "btnExit", QStringLiteral("ÇIKIŞ\n[CTRL+F4]"));
    if (auto *buttons = qobject_cast<QBoxLayout *>(pnlToolBar->layout()))
        buttons->addWidget(btnExit);
    pnlToolBar->setVisible(true);

    // The grid menu's own items. F12 is the form's key (FormKeyDown); the
    // item only shows it.
    CariListesi1 = InvoiceMenuItem(*this, popGrid, "CariListesi1", QStringLiteral("Cari Listesi"),
                                   {}, [this] { edtCariKoduButtonClick(); });
    CariListesi1->setShortcut(QKeySequence(Qt::Key_F12));
    // With this context the item does not answer F12 for the whole window, which would otherwise
    // compete with FormKeyDown for the key.
    CariListesi1->setShortcutContext(Qt::WidgetShortcut);
    PromosyonlarGncelle1 = InvoiceMenuItem(
        *this, popGrid, "PromosyonlarGncelle1", QStringLiteral("Promosyonları Güncelle"),
        QKeySequence(Qt::CTRL | Qt::Key_X), [this] { PromosyonlarGncelle1Click(); });
    FaturaTahsilat1 =
        InvoiceMenuItem(*this, popGrid, "FaturaTahsilat1", QStringLiteral("Fatura Tahsilatı"),
                        QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FaturaTahsilat1Click(); });

    // activated reports only the user's own choice. Code that sets the index on loading or
    // resetting must not run the handler, as that would abandon the sale.
    connect(cbxIslemTipi, &QComboBox::activated, this,
            [this] { Guarded([this] { cbxIslemTipiChange(); }); });
    // After the base's own handling of the account.
    connect(edtCariID, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edtCariIDChange(); }); });
    connect(btnCariInfo, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnCariInfoClick(); }); });
    connect(sBitBtn4, &QPushButton::clicked, this,
            [this] { Guarded([this] { edtCariKoduButtonClick(); }); });
    connect(btnExit, &QPushButton::clicked, this, [this] { FormBase::CloseFormWindow(this); });
    // The document-code button and "Satır Sil" go through their guards
    // instead of straight to the base's handlers.
    disconnect(edtBelgeKodu, &TLookupEdit::LookupRequested, nullptr, nullptr);
    connect(edtBelgeKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtBelgeKoduButtonClick(); }); });
    // The same replacement for deleting a line: the old connections go first, so that the right is
    // asked before a line is removed.
    disconnect(mnuSatirSil, &QAction::triggered, nullptr, nullptr);
    connect(mnuSatirSil, &QAction::triggered, this,
            [this] { Guarded([this] { SatrSil1Click(); }); });
}

void H::BuildPads() {
    // "KISAYOL" and the two pads at the right of the totals, so that the
    // lines keep the height of the screen; the shortcut panel lies over the
    // grid while it is shown.
    pnlTuslar = new QWidget(pnlBottom);
    pnlTuslar->setObjectName(QStringLiteral("pnlTuslar"));
    btnShortCuts = Button(pnlTuslar, "btnShortCuts", QStringLiteral("KISAYOL"));
    btnShortCuts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    kbArrow = new THizliSatisOkTuslari(pnlTuslar);
    kbArrow->setObjectName(QStringLiteral("kbArrow"));
    kbNumeric = new THizliSatisSayiTuslari(pnlTuslar);
    kbNumeric->setObjectName(QStringLiteral("kbNumeric"));
    // The casts give both pads one common type, which the initializer list needs.
    for (THizliSatisTusTakimi *pad : {static_cast<THizliSatisTusTakimi *>(kbArrow),
                                      static_cast<THizliSatisTusTakimi *>(kbNumeric)})
        for (int i = 0; i < pad->KeyCount(); ++i)
            pad->Button(i)->setMinimumSize(kPadKey);
    auto *pads = new QHBoxLayout(pnlTuslar);
    pads->setContentsMargins(0, 0, 0, 0);
    pads->addWidget(btnShortCuts);
    pads->addWidget(kbArrow);
    pads->addWidget(kbNumeric);
    // Its parent is pnlClient and not pnlTuslar, since a child widget is clipped to its parent and
    // the panel has to cover the lines.
    pnlKisayol = new THizliSatisKisayol(Connection(), pnlClient);

    connect(btnShortCuts, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnShortCutsClick(); }); });
    connect(kbArrow, &THizliSatisOkTuslari::KisayolClicked, this,
            [this] { Guarded([this] { btnShortCutsClick(); }); });
    connect(kbArrow, &THizliSatisOkTuslari::SatirSilClicked, this,
            [this] { Guarded([this] { SatrSil1Click(); }); });
    connect(kbArrow, &THizliSatisOkTuslari::KlavyeClicked, this,
            [this] { Guarded([this] { KlavyeClick(); }); });
    // The panel reports its own state, so the totals, captions and focus follow however it was
    // shown or hidden, by either button or by the keyboard key.
    connect(pnlKisayol, &THizliSatisKisayol::Gosterildi, this,
            [this](bool AShown) { ShortcutShown(AShown); });
    connect(pnlKisayol, &THizliSatisKisayol::StokSecildi, this,
            [this](const QString &AStokID) { Guarded([&] { ShortcutStok(AStokID); }); });
}

void H::LayOutGrid() {
    grdMain->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A width of 0 takes these columns out of sight, but they keep their numbers and cells, so
    // code that reads or fills them works unchanged.
    for (int c :
         {colIsk2, colIsk3, colIsk4, colIsk5, colIsk6, colVade, colMaliyetFiyati,
          colSatinalmaFiyati, colDepoAdi, colKunyeNo, colSevkMiktari, colAgirlik, colKesafetOrani})
        grdMain->SetColWidth(c, 0);
    grdMain->SetCells(colIskTutar, 0, QStringLiteral("İskonto TL"));
    grdMain->SetColWidth(colIskTutar, 80);
    // The discount amount can be typed straight into the line here.
    grdMain->SetColumnReadOnly(colIskTutar, false);
    // The rate is the stock's: no list to choose another from.
    grdMain->SetColumnEditor(colKDV, TGridEditor::Number);
    grdMain->SetColumnReadOnly(colKDV, true);
    // These columns' widths stay out of the stored column layout.
    for (int c : {int(colNo), int(colID), int(colIsDelete)})
        grdMain->SetColumnTag(c, 1);
    // Both loops tag a run of neighbouring columns, ends included. They depend on the order of the
    // column constants, so a column added between the ends is tagged too.
    for (int c = colHariciIskYuzde; c <= colAltIskTutar; ++c)
        grdMain->SetColumnTag(c, 1);
    for (int c = colDovizKuru; c <= colMasrafTutari; ++c)
        grdMain->SetColumnTag(c, 1);
}

// ---------------------------------------------------------------------------
// Showing, the empty sale and the totals

void H::showEvent(QShowEvent *AEvent) {
    TfrmFaturaKayit::showEvent(AEvent);
    // Only the first show starts an empty sale. A form that is hidden and shown again keeps what
    // is on it.
    if (!bIlkGosterim)
        return;
    bIlkGosterim = false;
    // Painting is held back while the new sale is set up, so the grid is drawn once in its final
    // state.
    grdMain->setUpdatesEnabled(false);
    btnNew->click();
    grdMain->setUpdatesEnabled(true);
}

// Prepares an empty sale. The salesman is carried over from the sale before, since the same person
// usually stays at the till; the texts are saved first because the base's Clear runs before they
// are written back.
void H::Clear() {
    const QString plasiyer = edtPlasiyer->text();
    const QString plasiyerID = edtPlasiyerID->text();
    TfrmFaturaKayit::Clear();
    // These three fields are hidden on the till, so the user cannot set them and each sale needs
    // its values from here.
    cbxOdemeTuru->setCurrentIndex(0); // "Peşin"
    cbxSatisTipi->setCurrentIndex(1); // "Perakende"
    cbxKDVDahil->setCurrentIndex(1);  // "Evet"
    edtPlasiyer->setText(plasiyer);
    // The salesman has to be back before the default customer is taken: TakeCari looks up the
    // assigned salesman only when this ID is empty.
    edtPlasiyerID->setText(plasiyerID);
    grdMain->SelectCell(1, 1);
    grdMain->setFocus();
    // Starts from zero, because edtCariIDChange ignores an empty ID and would leave the last
    // customer's balance standing when no default customer is set.
    edtCariBakiye->SetDecimal(TDecimal());
    // Without this setting, or with a code no account carries, the sale starts with no customer.
    const QString kod = GetSetting(Connection(), QStringLiteral("DEFAULTCARI")).trimmed();
    if (!kod.isEmpty())
        if (const std::optional<TDataSet> cari = CariOfTypedCode(Connection(), kod)) {
            TDataSet row = *cari;
            // The account's change reads its balance.
            edtCariID->setText(row.FieldByName(QStringLiteral("ID")).AsString());
            edtCariKodu->setText(row.FieldByName(QStringLiteral("CARIKODU")).AsString());
            // Must follow the ID, which TakeCari reads from the field and not from the row.
            TakeDefaultCari(row);
            mMoAciklama->setPlainText(row.FieldByName(QStringLiteral("ACIKLAMA")).AsString());
        }
    edtToplamTutar2->SetDecimal(edtToplamTutar->Decimal());
}

void H::CalculateTotal() {
    TfrmFaturaKayit::CalculateTotal();
    // The second total is a copy, so it has to be refreshed wherever the first changes: here,
    // after Clear and after loading a document.
    edtToplamTutar2->SetDecimal(edtToplamTutar->Decimal());
}

void H::DocumentLoaded() {
    TfrmFaturaKayit::DocumentLoaded();
    // A loaded return switches the form to returns, and with it the filter for browsing. Any other
    // kind leaves the form's kind as it was.
    const int tip = Document().Text(QStringLiteral("HAREKETTIPID")).trimmed().toInt();
    if (tip == HareketTip::SatisFaturasi || tip == HareketTip::SatisIadeFaturasi)
        SetHareketTip(tip);
    // Taken from the form's kind and not from the combo, which is then made to match.
    // cbxIslemTipiChange goes back to this index when a change is refused.
    fIslemTipiIndex = fHareketTipID == HareketTip::SatisIadeFaturasi ? 1 : 0;
    const QSignalBlocker blocker(cbxIslemTipi);
    cbxIslemTipi->setCurrentIndex(fIslemTipiIndex);
    edtToplamTutar2->SetDecimal(edtToplamTutar->Decimal());
}

// Reads the balance of the account whose ID was just written. It runs for each changed ID, so the
// callers that set a customer need not ask for the balance themselves. An account that is not
// found shows zero.
void H::edtCariIDChange() {
    const QString id = edtCariID->text().trimmed();
    if (id.isEmpty())
        return;
    TStoredProc sp(&Connection());
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = FormBase::IdOfText(id);
    sp.Open();
    edtCariBakiye->SetDecimal(sp.Eof() ? TDecimal()
                                       : sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal());
}

void H::LineFilled(int ARow) {
    CheckLinePromotion(*this, ARow, true, PromotionColor());
}

void H::PromosyonlarGncelle1Click() {
    UpdateLinePromotions(*this, PromotionColor());
}

// ---------------------------------------------------------------------------
// The guards

bool H::HasUnsavedSale() const {
    // A stored document has an ID and does not count as unsaved here. For a new one a single line
    // with a stock is enough; a header filled in over empty lines is not a sale to protect.
    if (!edtID->text().trimmed().isEmpty())
        return false;
    for (int r = 1; r < grdMain->RowCount(); ++r)
        if (FormBase::IdOfText(grdMain->Cells(colStokID, r)) > 0)
            return true;
    return false;
}

// Passes when the user holds the right or the password is given, and otherwise shows the message.
// Since it may ask the user something, callers test first whether there is anything to guard.
bool H::Guard(const QString &ARight, const QString &AMessage) {
    if (FormBase::SpecialRightOrPassword(Connection(), ARight))
        return true;
    ShowMessageForm(AMessage, mtWarning);
    return false;
}

bool H::GecisGuard() {
    // With nothing unsaved the first half decides, and nobody is asked for a right or a password.
    return !HasUnsavedSale() || Guard(HizliSatisYetki::Gecis, kGecisMesaj);
}

// Asks for leave to drop an unsaved sale and answers whether the caller may go on. It does not
// empty the form: the caller does that afterwards, so CreateOnlineHi still runs with the lines on
// the screen.
bool H::AbandonSale() {
    if (!HasUnsavedSale())
        return true;
    if (!Guard(HizliSatisYetki::Yeni, kYeniMesaj))
        return false;
    CreateOnlineHi();
    return true;
}

// Kind and filter are changed together. With the kind alone, stepping through the invoices would
// still move among those of the old kind.
void H::SetHareketTip(int AHareketTipID) {
    fHareketTipID = AHareketTipID;
    fWhereCondition = BrowseFilter(AHareketTipID);
}

// Starts a new sale in two stages: first everything that may refuse, then the reset. Until the
// refusals are past nothing on the form has changed, so leaving early keeps the sale as it was.
void H::btnNewClick() {
    if (JobRunning())
        return;
    // A new sale after a save (Tag 1) follows a sale that is stored.
    if (btnNew->property("Tag").toInt() != 1) {
        if (IsModified && !Prompt().Question(QStringLiteral("Uyarı"), FormBase::DiscardQuestion()))
            return;
        // The first run has no earlier sale to abandon, so the right is not asked for while the
        // form opens.
        if (!fIsFirstRun && !AbandonSale())
            return;
    }
    IsModified = false;
    // A new document starts as a sale even when a return was on the screen. The kind is set before
    // Clear, because the default customer's price type depends on it.
    SetHareketTip(HareketTip::SatisFaturasi);
    fIslemTipiIndex = 0;
    {
        const QSignalBlocker blocker(cbxIslemTipi);
        cbxIslemTipi->setCurrentIndex(0);
    }
    Clear();
    fBindings.ApplyDefaults(true);
    IsF3Save = false;
    grdMain->setFocus();
    grdMain->SelectCell(1, iActiveRow);
}

void H::cbxIslemTipiChange() {
    const int index = cbxIslemTipi->currentIndex();
    const int tip = index == 1 ? HareketTip::SatisIadeFaturasi : HareketTip::SatisFaturasi;
    // Choosing the kind already in force must not cost the user the sale on the screen.
    if (tip == fHareketTipID)
        return;
    // The sale on the screen is abandoned as a new sale abandons it.
    if (!AbandonSale()) {
        // Puts the combo back on the last accepted kind. With a sale in force (index 0) and a
        // refused change to the return (index 1), it shows 0 again, and the blocker keeps that
        // step silent.
        const QSignalBlocker blocker(cbxIslemTipi);
        cbxIslemTipi->setCurrentIndex(fIslemTipiIndex);
        return;
    }
    fIslemTipiIndex = index;
    // Comes before Clear for the same reason as in btnNewClick: the default customer is taken with
    // the price type of the new kind.
    SetHareketTip(tip);
    IsModified = false;
    Clear();
}

void H::btnDeleteClick() {
    TfrmFaturaKayit::btnDeleteClick();
    SetHareketTip(HareketTip::SatisFaturasi);
    fIslemTipiIndex = 0;
    const QSignalBlocker blocker(cbxIslemTipi);
    cbxIslemTipi->setCurrentIndex(0);
}

// Unlike the browsing buttons, this asks for its right even when nothing is unsaved.
void H::btnCancelClick() {
    if (!JobRunning() && Guard(HizliSatisYetki::Vazgec, kVazgecMesaj))
        TfrmFaturaKayit::btnCancelClick();
}

// The four browsing buttons share one pattern. The running job is tested first, so no password is
// asked for a step that could not be taken anyway, and the base moves only when GecisGuard agrees.
void H::btnFirstClick() {
    if (!JobRunning() && GecisGuard())
        TfrmFaturaKayit::btnFirstClick();
}

void H::btnPriorClick() {
    if (!JobRunning() && GecisGuard())
        TfrmFaturaKayit::btnPriorClick();
}

void H::btnNextClick() {
    if (!JobRunning() && GecisGuard())
        TfrmFaturaKayit::btnNextClick();
}

void H::btnLastClick() {
    if (!JobRunning() && GecisGuard())
        TfrmFaturaKayit::btnLastClick();
}

void H::btnSearchClick() {
    // "Belge Ara" opens the same document list as the code's button.
    if (!JobRunning() && GecisGuard())
        TfrmFaturaKayit::btnSearchClick();
}

void H::edtBelgeKoduButtonClick() {
    if (GecisGuard())
        TfrmFaturaKayit::edtBelgeKoduButtonClick();
}

// Both the grid menu and the arrow pad delete through here, so the right is asked for each time,
// whichever of them was used.
void H::SatrSil1Click() {
    if (Guard(HizliSatisYetki::SatirSil, kSatirSilMesaj))
        mnuSatirSilClick();
}

void H::closeEvent(QCloseEvent *AEvent) {
    bool stays = false;
    Guarded([&] { stays = HasUnsavedSale() && !Guard(HizliSatisYetki::Cikis, kCikisMesaj); });
    // Ignoring the event keeps the window open. The base's closeEvent is left out then, so none of
    // its closing work is done for a form that stays.
    if (stays) {
        AEvent->ignore();
        return;
    }
    TfrmFaturaKayit::closeEvent(AEvent);
}

// Handles the till's extra keys around the base's. Ctrl+F4 is taken before the base sees it and
// clicks the exit button; F12 goes to the base first and then opens the account list. Modifiers
// must match exactly, so Shift+F12 is left to the base.
bool H::FormKeyDown(QKeyEvent *AKey) {
    const Qt::KeyboardModifiers mods = FormBase::KeyModifiers(AKey);
    if (AKey->key() == Qt::Key_F4 && mods == Qt::ControlModifier) {
        btnExit->click();
        return true;
    }
    const bool used = TfrmFaturaKayit::FormKeyDown(AKey);
    if (AKey->key() == Qt::Key_F12 && mods == Qt::NoModifier) {
        Guarded([this] { edtCariKoduButtonClick(); });
        return true;
    }
    return used;
}

// ---------------------------------------------------------------------------
// The shortcut panel and the pads

void H::btnShortCutsClick() {
    // Only toggles the panel. Its signal leads to ShortcutShown, which adjusts the rest of the
    // form.
    pnlKisayol->Toggle();
}

void H::ShortcutShown(bool AShown) {
    lblToplamTutar2->setVisible(AShown);
    edtToplamTutar2->setVisible(AShown);
    btnShortCuts->setText(AShown ? QStringLiteral("KISAYOL GİZLE") : QStringLiteral("KISAYOL"));
    // The pad's own key shows the same state as btnShortCuts, so both captions change together.
    if (QPushButton *key = kbArrow->Button(THizliSatisOkTuslari::tKisayol))
        key->setText(AShown ? QStringLiteral("KISAYOL_GİZLE_") : QStringLiteral("KISAYOL"));
    if (AShown) {
        // geometry() is relative to the parent widget, so the copied rectangle covers the grid as
        // long as both have the same parent. It is taken at each showing because the grid may have
        // been resized since.
        pnlKisayol->setGeometry(grdMain->geometry());
        pnlKisayol->raise();
        return;
    }
    // When the panel closes, the cursor returns to the stock code of the active line, ready for
    // the next product.
    grdMain->SelectCell(colStokKodu, iActiveRow);
    grdMain->setFocus();
}

void H::KlavyeClick() {
    pnlKisayol->HidePanel();
    kbNumeric->show();
    kbNumeric->raise();
}

void H::ShortcutStok(const QString &AStokID) {
    // The product goes into the first empty line; the grid keeps a spare one.
    int row = 0;
    for (int r = 1; r < grdMain->RowCount() && row == 0; ++r)
        if (!grdMain->IsRowHidden(r) && grdMain->Cells(colStokID, r).trimmed().isEmpty())
            row = r;
    if (row == 0)
        row = grdMain->AddRow();
    grdMain->AddRow();
    // FillLine is given the stock but no row, so the active row and the selected cell are set
    // first.
    iActiveRow = row;
    grdMain->SelectCell(colStokKodu, row);
    FillLine(AStokID);
    IsModified = true;
    grdMain->setFocus();
    // Moves to the next line but not past the last one: with 5 rows, headings included, the
    // highest index is 4.
    iActiveRow = qMin(iActiveRow + 1, grdMain->RowCount() - 1);
    grdMain->SelectCell(colStokKodu, iActiveRow);
}

// ---------------------------------------------------------------------------
// The customer

H::TCariInfoResult H::ShowCariInfo(const QString &ACariID, const QString &ACariAdi,
                                   const QString &APhone, const TDecimal &ABakiye) {
    // The result starts as not accepted, and the early returns below hand it back like that, so
    // callers treat a form that is not there the same as a cancelled one.
    TCariInfoResult result;
    if (!FormRegistry().HasFactory(kCariInfoForm)) {
        ShowMessageForm(
            QStringLiteral("%1 Formu Bu Programda Bulunmamaktadır.!").arg(kCariInfoForm),
            mtWarning);
        return result;
    }
    // The registry shows what it makes; the dialog is run modally here and
    // read after it closed, so it is this routine's to free.
    std::unique_ptr<QDialog> dialog(
        qobject_cast<QDialog *>(FormRegistry().CreateForm(kCariInfoForm, TFormWindow::Plain)));
    if (!dialog)
        return result;
    // The form was already shown when it was made, so it is hidden before being run modally.
    dialog->hide();
    // With delete-on-close left on, Qt would destroy the dialog as it closes; the properties could
    // no longer be read, and the unique_ptr would free it a second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // Values pass in and out as properties, so this form needs no knowledge of the dialog's class.
    // The names must match on both sides.
    dialog->setProperty("ACariID", ACariID);
    dialog->setProperty("ACariAdi", ACariAdi);
    dialog->setProperty("APhone", APhone);
    dialog->setProperty("ABakiye", QVariant::fromValue(ABakiye));
    result.Accepted = Prompt().RunModal(*dialog) == QDialog::Accepted;
    // The address is read only after acceptance, so a cancelled dialog hands back empty texts.
    if (result.Accepted) {
        result.AdresID = dialog->property("AdresID").toString();
        result.Adres = dialog->property("Adres").toString();
    }
    return result;
}

void H::btnCariInfoClick() {
    if (edtCariID->text().trimmed().isEmpty()) {
        ShowMessageForm(QStringLiteral("Lütfen Cari Seçimi Yapınız.!"), mtWarning);
        return;
    }
    const TCariInfoResult info = ShowCariInfo(edtCariID->text().trimmed(), edtCariAdi->text(),
                                              QString(), edtCariBakiye->Decimal());
    // Accepting without choosing an address leaves the one on the invoice in place.
    if (info.Accepted && !info.AdresID.isEmpty()) {
        edtCariAdresID->setText(info.AdresID);
        edtCariAdres->setText(info.Adres);
    }
}

// Shows the caller's details first. The sale on the screen is touched only if the user accepts,
// and TakeCustomer may still refuse then.
void H::MSComm3Comm(const TCallerIdCari &ACari) {
    const QString id = QString::number(ACari.CariID);
    const TCariInfoResult info = ShowCariInfo(id, ACari.CariAdi, ACari.Telefon, ACari.Bakiye);
    if (info.Accepted)
        TakeCustomer(id, ACari.CariKodu, ACari.CariAdi, info.AdresID, info.Adres);
}

// Starts a new sale for the given customer. False means the user may not abandon the current sale,
// and the form is then unchanged.
bool H::TakeCustomer(const QString &ACariID, const QString &ACariKodu, const QString &ACariAdi,
                     const QString &AAdresID, const QString &AAdres) {
    // The sale on the screen is abandoned as a new sale abandons it.
    if (!AbandonSale())
        return false;
    IsModified = false;
    // Clear brings in the default customer, so the given one has to be written after it. Setting
    // the ID also fetches that customer's balance.
    Clear();
    edtCariID->setText(ACariID);
    edtCariKodu->setText(ACariKodu);
    edtCariAdi->setText(ACariAdi);
    if (!AAdresID.isEmpty()) {
        edtCariAdresID->setText(AAdresID);
        edtCariAdres->setText(AAdres);
    }
    return true;
}
