/*
 * Sets up the invoice windows of the single movement types on top of TfrmFaturaKayit. Each
 * constructor hands its type, form name, caption and list filter to the base, calls ArrangeVariant
 * and then shows its own fields and menu items. The purchase window asks the database for a
 * price-difference invoice before it saves or deletes; the sales window may go on to collection
 * and a new record after saving; the POS windows keep their buttons disabled and save on Ctrl+F3.
 * The promotion checks are free functions taking the form, and RegisterFaturaVariants makes the
 * windows known by name.
 */
#include "documents/invoices/FaturaVariants.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/DocumentGridTools.h"
#include "core/forms/FormBaseShared.h"
#include "core/session/CompanySettings.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/DocumentListValues.h"
#include "documents/common/LineMenu.h"
#include "documents/common/PurchasePriceCheck.h"
#include "documents/invoices/FaturaKayitHizliSatis.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
using F = TfrmFaturaKayit;

const QString kNoBrowseRight = QStringLiteral("Belgeyi Görme Yetkiniz Yok.!");
const QString kFiyatFarkKesilmis =
    QStringLiteral("Bu Belgeye Daha Önce Fiyat Fark Faturası Kesilmiş.!");
const QString kFiyatFarkForm = QStringLiteral("frmFiyatFarkFaturaKayit");
// The description column of the expense grids; the produce-tag grid's columns.
constexpr int kMasrafAciklama = 9;
// The hiding loop in ArrangeVariant runs up to this count, so it has to match the grid's columns.
constexpr int kKunyeColumns = 10;

TFilter TypeFilter(int AHareketTipID) {
    return {TFilterCondition{QStringLiteral("HAREKETTIPID"), QStringLiteral("="), AHareketTipID}};
}

// A type that is not in the table gets the first entry, the purchase invoice, so the result is
// always a valid reference.
const TFaturaVariant &VariantOf(int AHareketTipID) {
    for (const TFaturaVariant &v : FaturaVariants())
        if (v.HareketTipID == AHareketTipID)
            return v;
    return FaturaVariants().front();
}

// The caption label the field grid placed beside AControl.
QLabel *CaptionOf(QWidget *AControl) {
    if (!AControl || !AControl->parentWidget())
        return nullptr;
    // The link is the label's buddy, not its position, so it still holds after the fields have
    // been moved to other cells.
    for (QLabel *label : AControl->parentWidget()->findChildren<QLabel *>())
        if (label->buddy() == AControl)
            return label;
    return nullptr;
}

// The rows of a field grid (a caption, its control and the controls beside
// it) refilled top to bottom into AGroups groups of columns side by side.
void FoldIntoColumns(QWidget *APanel, int AGroups) {
    auto *grid = qobject_cast<QGridLayout *>(APanel->layout());
    // A panel without a grid layout, or a request for fewer than two groups, leaves everything as
    // it is.
    if (!grid || AGroups < 2)
        return;
    struct TItem {
        QLayoutItem *Item;
        int Row, Col, ColSpan;
    };
    std::vector<TItem> items;
    int rows = 0, cols = 0;
    // Items are taken from the end, because takeAt shifts the index of everything behind the taken
    // one. The position must be read before the item is taken.
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
        items.push_back({grid->takeAt(i), row, col, colSpan});
        // The totals count spans too, so that a wide item cannot run into the next group.
        rows = std::max(rows, row + rowSpan);
        cols = std::max(cols, col + colSpan);
    }
    // Stretches set for the old layout would otherwise widen columns that now hold other fields.
    for (int c = 0; c <= cols * AGroups; ++c)
        grid->setColumnStretch(c, 0);
    // Rounded up so that no row is left over: 10 rows in 3 groups give 4 per group. Row 9 then
    // lands in row 9 % 4 = 1 of group 9 / 4 = 2, which starts at column 2 * cols.
    const int perGroup = (rows + AGroups - 1) / AGroups;
    for (const TItem &item : items)
        grid->addItem(item.Item, item.Row % perGroup, (item.Row / perGroup) * cols + item.Col, 1,
                      item.ColSpan);
    // The empty column behind the last group takes the spare width, which keeps the fields
    // together on the left.
    grid->setColumnStretch(cols * AGroups, 1);
}

// A control of the header shown with its caption, which takes the name the
// menu and the tests know it by.
void ShowWithCaption(QWidget *AControl, bool AShown, const char *ACaptionName = nullptr) {
    AControl->setVisible(AShown);
    // A control without a caption label is simply shown or hidden on its own.
    if (QLabel *caption = CaptionOf(AControl)) {
        caption->setVisible(AShown);
        if (ACaptionName)
            caption->setObjectName(QLatin1String(ACaptionName));
    }
}

// "Belge Kodu" as a button that opens the document-code check report in the
// caption's place.
QPushButton *BelgeKoduButton(F &AForm) {
    auto *button = new QPushButton(QStringLiteral("Belge Kodu"), AForm.pnlTop);
    button->setObjectName(QStringLiteral("btnBelgeKodu"));
    button->setToolTip(QStringLiteral("Belge Kodu Kontrol Raporu"));
    if (QLabel *caption = CaptionOf(AForm.edtBelgeKodu)) {
        caption->setObjectName(QStringLiteral("sLabel1"));
        if (auto *grid = qobject_cast<QGridLayout *>(AForm.pnlTop->layout())) {
            // The button goes into the caption's own cell, found through the layout, so it stands
            // beside the edit wherever the fields were folded to.
            const int at = grid->indexOf(caption);
            if (at >= 0) {
                int row = 0, col = 0, rows = 0, cols = 0;
                grid->getItemPosition(at, &row, &col, &rows, &cols);
                grid->addWidget(button, row, col);
            }
        }
        caption->hide();
    }
    // The form is the context object, so the connection ends with it and the captured reference
    // cannot be used afterwards. The code is read at the click, not when the button is made.
    QObject::connect(button, &QPushButton::clicked, &AForm, [&AForm] {
        OpenRegisteredForm(QStringLiteral("frmSatisBelgeKoduRapor"),
                           {{"BelgeKodu", AForm.edtBelgeKodu->text().trimmed()}},
                           TFormWindow::Plain);
    });
    return button;
}

QAction *MenuItem(F &AForm, QMenu *AMenu, const char *AName, const QString &ACaption,
                  const QKeySequence &AKey, std::function<void()> AWork) {
    return DocumentMenuItem(AForm, AMenu, AName, ACaption, AKey, std::move(AWork));
}

// The ledger jump: the base's separator and item shown, the voucher of the
// invoice opened.
void ShowLedgerJump(F &AForm) {
    AForm.N4->setVisible(true);
    AForm.MuhasebeFiineGit1->setVisible(true);
}

// "Fatura Karlılık Raporu": the profit report of the saved invoice.
QAction *KarlilikRaporu(F &AForm) {
    return MenuItem(AForm, AForm.mnuRaporlar, "mnuFaturaKarlilikRaporu",
                    QStringLiteral("Fatura Karlılık Raporu"),
                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), [&AForm] {
                        // An invoice not yet saved has no ID to report on, so the item does
                        // nothing.
                        if (AForm.edtID->text().trimmed().isEmpty())
                            return;
                        OpenRegisteredForm(QStringLiteral("frmFaturaKarRaporu"),
                                           {{"Tip", QStringLiteral("F")},
                                            {"fBelgeID", AForm.edtID->text().trimmed()}},
                                           TFormWindow::Plain);
                    });
}

// "Fiyat Değişiklik Föyüne Aktar": the price-change sheet of the saved
// invoice, for its warehouse.
QAction *FiyatDegisiklikFoyu(F &AForm) {
    return MenuItem(AForm, AForm.popGrid, "mnuFiyatDegisiklikFoyu",
                    QStringLiteral("Fiyat Değişiklik Föyüne Aktar"),
                    QKeySequence(Qt::CTRL | Qt::Key_F), [&AForm] {
                        // The IDs are read when the item is chosen, so they are those of the
                        // invoice then in the form.
                        LineMenu::FiyatDegisiklikFoyu(
                            AForm.edtID->text(), AForm.edtDepoID->text(),
                            QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE;1"));
                    });
}

// Whether a price-difference invoice was issued on the saved invoice; the
// first one's ID into ABelgeID.
bool HasFiyatFark(F &AForm, qint64 *ABelgeID = nullptr) {
    TStoredProc sp(&AForm.Connection());
    sp.SetProcedureName(QStringLiteral("SP_SATINALMA_FIYAT_FARK_DETAY_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@FATURAID")) = FormBase::IdOfText(AForm.edtID->text());
    sp.Open();
    // One row is enough to answer the question. Without a row ABelgeID is left untouched, so a
    // caller has to set it beforehand, as mnuFiyatFarkFaturasiClick does with 0.
    const bool found = !sp.Eof();
    if (found && ABelgeID)
        *ABelgeID = sp.FieldByName(QStringLiteral("BELGEID")).AsLargeInt();
    sp.Close();
    return found;
}
} // namespace

// Gives other files the local helper, without the renaming of the caption.
void ShowInvoiceField(QWidget *AControl, bool AShown) {
    ShowWithCaption(AControl, AShown);
}

// Lets other files add menu items in the same way as the windows here.
QAction *InvoiceMenuItem(TfrmFaturaKayit &AForm, QMenu *AMenu, const char *AName,
                         const QString &ACaption, const QKeySequence &AKey,
                         std::function<void()> AWork) {
    return MenuItem(AForm, AMenu, AName, ACaption, AKey, std::move(AWork));
}

QWidget *OpenRegisteredForm(const QString &AFormName,
                            std::initializer_list<std::pair<const char *, QVariant>> AValues,
                            TFormWindow AWindow) {
    // An unregistered form is not an error: the caller gets nullptr and nothing opens.
    if (!FormRegistry().HasFactory(AFormName))
        return nullptr;
    QWidget *form = FormRegistry().OpenForm(AFormName, AWindow);
    if (!form)
        return nullptr;
    // The values arrive as properties after the form has been opened, so its constructor cannot
    // see them.
    for (const auto &[name, value] : AValues)
        form->setProperty(name, value);
    return form;
}

const std::vector<TFaturaVariant> &FaturaVariants() {
    // Built once and shared, so references from VariantOf stay valid. The purchase invoice must
    // stay first, as VariantOf falls back to it.
    static const std::vector<TFaturaVariant> variants = {
        {HareketTip::AlisFaturasi, QStringLiteral("frmFaturaKayitAlis"),
         QStringLiteral("Alış Faturası")},
        {HareketTip::SatisFaturasi, QStringLiteral("frmFaturaKayitSatis"),
         QStringLiteral("Satış Faturası")},
        {HareketTip::AlisIadeFaturasi, QStringLiteral("frmFaturaKayitAlisIade"),
         QStringLiteral("Alış İade Faturası")},
        {HareketTip::SatisIadeFaturasi, QStringLiteral("frmFaturaKayitSatisIade"),
         QStringLiteral("Satış İade Faturası")},
        {HareketTip::PosSatisFaturasi, QStringLiteral("frmFaturaKayitPosSatis"),
         QStringLiteral("Pos Satış Faturası")},
        {HareketTip::PosIadeFaturasi, QStringLiteral("frmFaturaKayitPosIade"),
         QStringLiteral("Pos İade Faturası")},
    };
    return variants;
}

// ---------------------------------------------------------------------------
// The hooks of the base, as the base answers them

void TfrmFaturaKayit::LineFilled(int) {}

void TfrmFaturaKayit::FaturaTahsilat1Click() {
    // The flag is what separates the two: false for a collection, true for a payment.
    FaturaOdemeSecimi(false);
}

void TfrmFaturaKayit::Faturademe1Click() {
    FaturaOdemeSecimi(true);
}

// Called in the constructor of each window here, after the base has built the controls that are
// moved and resized.
void TfrmFaturaKayit::ArrangeVariant() {
    pgMain->setTabText(0, windowTitle());
    FoldIntoColumns(pnlTop, 3);
    FoldIntoColumns(pnlBottom, 4);
    for (TDocumentGrid *expenses : {grdMasraf, grdMasrafDetay})
        expenses->SetColWidth(kMasrafAciklama, 133);

    // The produce tags: the purchase invoice shows what the registry tells of
    // each; the other kinds a shorter list whose quantity and unit may be
    // typed.
    if (fHareketTipID == HareketTip::AlisFaturasi)
        return;
    // The sales invoice and the purchase return keep one column more than the other shortened
    // lists.
    const bool uretimYeri =
        fHareketTipID == HareketTip::SatisFaturasi || fHareketTipID == HareketTip::AlisIadeFaturasi;
    grdKunye->SetCells(5, 0, QStringLiteral("Bildirimci"));
    // A width of 0 hides a column: columns 7 to 9 go where column 6 is kept, otherwise 6 to 9.
    for (int c = uretimYeri ? 7 : 6; c < kKunyeColumns; ++c)
        grdKunye->SetColWidth(c, 0);
    for (int c : {3, 4})
        grdKunye->SetColumnReadOnly(c, false);
}

// ---------------------------------------------------------------------------
// Purchase

TfrmFaturaKayitAlis::TfrmFaturaKayitAlis(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayitTalepli(HareketTip::AlisFaturasi, VariantOf(HareketTip::AlisFaturasi).FormName,
                             VariantOf(HareketTip::AlisFaturasi).Caption,
                             TypeFilter(HareketTip::AlisFaturasi), parent, AConn) {
    // The common arrangement comes first; the fields and menu items below are what the purchase
    // invoice adds to it.
    ArrangeVariant();
    ShowWithCaption(edtAracPlakaNo, true, "lblAracPlakaNo");
    ShowWithCaption(edtKDVTevkifati, true, "sLabel61");
    btnTevkifat->show();
    grdMain->SetCells(colSonKullanmaTarihi, 0, QStringLiteral("Son.Kul.Tarihi"));
    ShowLedgerJump(*this);
    mnuFiyatDegisiklikFoyu = FiyatDegisiklikFoyu(*this);
    mnuFiyatFarkFaturasi =
        MenuItem(*this, popGrid, "mnuFiyatFarkFaturasi", QStringLiteral("Fiyat Fark Faturası"),
                 QKeySequence(Qt::CTRL | Qt::Key_R), [this] { mnuFiyatFarkFaturasiClick(); });
    Faturademe1 = MenuItem(*this, popGrid, "Faturademe1", QStringLiteral("Fatura Ödeme"),
                           QKeySequence(Qt::CTRL | Qt::Key_O), [this] { Faturademe1Click(); });
    popGrid->addSeparator();
    mnuHalKunyeListesi = MenuItem(
        *this, popGrid, "mnuHalKunyeListesi", QStringLiteral("Hal Künye Listesi"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H), [this] { mnuHalKunyeListesiClick(); });
    mnuFaturaKarlilikRaporu = KarlilikRaporu(*this);

    // The column panel and its button may be missing. Qt calls slots in the order of their
    // connection, so this one runs after those the base constructor connected to the same button.
    if (pnlColumns)
        if (auto *ok = pnlColumns->findChild<QPushButton *>(QStringLiteral("btnColumnOk")))
            connect(ok, &QPushButton::clicked, this, [this] { btnColumnOkClick(); });
}

void TfrmFaturaKayitAlis::FormActivate() {
    TfrmFaturaKayit::FormActivate();
    // The columns may already be visible when the window comes up, so the unlocking is repeated
    // here without waiting for the panel's button.
    btnColumnOkClick();
}

void TfrmFaturaKayitAlis::btnColumnOkClick() {
    // Only discount columns that are shown become editable. One hidden later keeps its setting, as
    // nothing here locks it again.
    for (int c : {colIsk4, colIsk5, colIsk6})
        if (grdMain->ColWidth(c) > 0)
            grdMain->SetColumnReadOnly(c, false);
}

bool TfrmFaturaKayitAlis::btnSaveClick() {
    // While a job runs the save is refused silently and reported as not done.
    if (JobRunning())
        return false;
    const bool isNew = edtID->text().trimmed().isEmpty();
    // A disabled New button stands for the missing right to add records. An invoice made from a
    // request, with fTalepID filled, is let through all the same.
    if (isNew && fTalepID.isEmpty() && !btnNew->isEnabled()) {
        ShowMessageForm(QStringLiteral("Yeni Kayıt Hakkınız Bulunmamaktadır.!"), mtWarning);
        return false;
    }
    // Only a stored invoice can have a price-difference invoice, so the database is not asked for
    // a new one.
    if (!isNew && HasFiyatFark(*this)) {
        if (!IsF3Save) {
            ShowMessageForm(kFiyatFarkKesilmis +
                                QStringLiteral("\r\nÜzerinde Değişiklik Yapılamaz.!"),
                            mtWarning);
            return false;
        }
        // Only the code of such an invoice may change: everything else is
        // read back as stored.
        const QString kod = edtBelgeKodu->text();
        // The order matters: the typed code is kept aside, the stored invoice is loaded over
        // whatever was edited, and the code is put back, so the save below changes nothing else.
        edtIDChange();
        edtBelgeKodu->setText(kod);
    }
    if (!TfrmFaturaKayit::btnSaveClick())
        return false;
    // The first payment type leads straight to the payment choice, which needs the invoice to be
    // saved. Other types end the save without it.
    if (cbxOdemeTuru->currentIndex() == 0) {
        Faturademe1Click();
        if (dmdPrj)
            dmdPrj->AlertOk()->Show();
    }
    return true;
}

void TfrmFaturaKayitAlis::btnDeleteClick() {
    // The lookup runs only for a saved invoice; with an empty ID the base handles the click.
    if (!edtID->text().trimmed().isEmpty() && HasFiyatFark(*this)) {
        ShowMessageForm(kFiyatFarkKesilmis + QStringLiteral("\r\nBelge Silinemez.!"), mtWarning);
        return;
    }
    TfrmFaturaKayit::btnDeleteClick();
}

void TfrmFaturaKayitAlis::mnuFiyatFarkFaturasiClick() {
    if (edtID->text().trimmed().isEmpty()) {
        ShowMessageForm(
            QStringLiteral(
                "Fiyat Fark Faturası Yanlızca Kayıtlı Faturalar Üzerinden Kesilebilir.!"),
            mtWarning);
        return;
    }
    // The right to see the other form is checked before the database is asked or a window is
    // opened.
    if (!CanBrowseForm(kFiyatFarkForm)) {
        ShowMessageForm(kNoBrowseRight, mtWarning);
        return;
    }
    qint64 belge = 0;
    // This only informs. The work goes on, and the invoice found is the one shown below.
    if (HasFiyatFark(*this, &belge))
        ShowMessageForm(kFiyatFarkKesilmis, mtOk);
    QWidget *form = OpenRegisteredForm(kFiyatFarkForm, {}, TFormWindow::Child);
    if (!form)
        return;
    // New is pressed first, so that the ID or the chosen invoice goes into an empty record and is
    // not cleared afterwards.
    if (auto *nieuw = form->findChild<QPushButton *>(QStringLiteral("btnNew")))
        nieuw->click();
    if (belge > 0) {
        // With an earlier price-difference invoice its ID is written into the form's ID edit;
        // otherwise the form's own invoice list is used to start a new one.
        if (auto *id = form->findChild<QLineEdit *>(QStringLiteral("edtID")))
            id->setText(QString::number(belge));
    } else if (auto *list = form->findChild<QPushButton *>(QStringLiteral("btnFaturaList"))) {
        // The tag carries this invoice's ID to the button's click handler, so it must be set
        // before the click.
        list->setProperty("Tag", FormBase::IdOfText(edtID->text()));
        list->click();
    }
    // Shown last, once the record has been prepared.
    form->show();
}

void TfrmFaturaKayitAlis::mnuHalKunyeListesiClick() {
    KunyeListesi();
}

// ---------------------------------------------------------------------------
// Sales

TfrmFaturaKayitSatis::TfrmFaturaKayitSatis(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayitTalepli(HareketTip::SatisFaturasi,
                             VariantOf(HareketTip::SatisFaturasi).FormName,
                             VariantOf(HareketTip::SatisFaturasi).Caption,
                             TypeFilter(HareketTip::SatisFaturasi), parent, AConn) {
    // As in the purchase window, the common arrangement goes before the additions of this kind.
    ArrangeVariant();
    ShowWithCaption(edtKDVTevkifati, true, "sLabel61");
    btnTevkifat->show();
    btnBelgeKodu = BelgeKoduButton(*this);
    ShowLedgerJump(*this);
    mnuFiyatDegisiklikFoyu = FiyatDegisiklikFoyu(*this);
    mnuPromosyonlariGuncelle = MenuItem(
        *this, popGrid, "mnuPromosyonlariGuncelle", QStringLiteral("Promosyonları Güncelle"),
        QKeySequence(Qt::CTRL | Qt::Key_P), [this] { UpdatePromotions(); });
    FaturaTahsilat1 =
        MenuItem(*this, popGrid, "FaturaTahsilat1", QStringLiteral("Fatura Tahsilatı"),
                 QKeySequence(Qt::CTRL | Qt::Key_O), [this] { FaturaTahsilat1Click(); });
    popGrid->addSeparator();
    mnuFaturaKarlilikRaporu = KarlilikRaporu(*this);
}

bool TfrmFaturaKayitSatis::btnSaveClick() {
    if (!TfrmFaturaKayit::btnSaveClick())
        return false;
    // Only the first payment type goes on to the collection; for the others the save is finished
    // here.
    if (cbxOdemeTuru->currentIndex() != 0)
        return true;
    FaturaTahsilat1Click();
    const bool yeniKayit =
        GetSetting(Connection(), QStringLiteral("KAYITSONRASIYENIKAYIT")) == QLatin1String("1");
    // With the setting at "1" and New allowed, the form moves on to an empty record and shows no
    // alert. In every other case the alert confirms the save.
    if (yeniKayit && btnNew->isEnabled())
        btnNew->click();
    else if (dmdPrj)
        dmdPrj->AlertOk()->Show();
    return true;
}

void TfrmFaturaKayitSatis::LineFilled(int ARow) {
    // Purchase-control mode leaves the line's discounts as they were filled. Otherwise the line is
    // checked at once and the total recalculated with it.
    if (!bSatinalmaKontrol)
        PromotionCheckRow(ARow, true);
}

QColor TfrmFaturaKayitSatis::PromotionColor() {
    return QColor(0xFC, 0xB9, 0x5F);
}

void CheckLinePromotion(TfrmFaturaKayit &AForm, int ARow, bool AutoCalcTotal,
                        const QColor &AColour) {
    const QString stokId = AForm.grdMain->Cells(F::colStokID, ARow).trimmed();
    // The check needs a stock, a customer and a warehouse. Without one of them the line keeps its
    // discounts and colour.
    if (stokId.isEmpty() || AForm.edtCariID->text().trimmed().isEmpty() ||
        AForm.edtDepoID->text().trimmed().isEmpty())
        return;
    TStoredProc sp(&AForm.Connection());
    sp.SetProcedureName(QStringLiteral("SP_POS_PROMOSYON_URUN_SATIS_KONTROL;1"));
    sp.Parameters.Refresh();
    // The day's start is sent, so the time of day plays no part in the check.
    sp.ParamByName(QStringLiteral("@BELGETARIHI")) = AForm.edtBelgeTarihi->Date().startOfDay();
    sp.ParamByName(QStringLiteral("@CARIID")) = FormBase::IdOfText(AForm.edtCariID->text());
    sp.ParamByName(QStringLiteral("@DEPOID")) = FormBase::IdOfText(AForm.edtDepoID->text());
    sp.ParamByName(QStringLiteral("@STOKID")) = FormBase::IdOfText(stokId);
    sp.Open();
    QColor colour;
    // No row means no promotion: both discount cells go to zero, which also removes what an
    // earlier check had written, and the row returns to its banding colour.
    if (sp.Eof()) {
        AForm.grdMain->SetCells(F::colIsk1, ARow, QStringLiteral("0"));
        AForm.grdMain->SetCells(F::colIskTutar, ARow, QStringLiteral("0"));
        colour = TPurchasePriceCheck::BandingColor(ARow);
    } else {
        // Percentage and amount are both written from the first row returned, replacing whatever
        // stood in the two cells.
        AForm.grdMain->SetCells(
            F::colIsk1, ARow,
            FloatToStr(sp.FieldByName(QStringLiteral("INDIRIMYUZDE")).AsDecimal()));
        AForm.grdMain->SetCells(
            F::colIskTutar, ARow,
            FloatToStr(sp.FieldByName(QStringLiteral("INDIRIMTUTAR")).AsDecimal()));
        colour = AColour;
    }
    sp.Close();
    // The cells that carry a line's sub-records keep them; every other cell
    // takes the colour, which moves with the row when the grid sorts.
    for (int c = 0; c < F::colCount; ++c)
        if (c != F::colNo && c != F::colMasrafTutari && c != F::colKunyeNo)
            AForm.grdMain->SetObjects(c, ARow, colour);
    // Must follow the writing of the discounts, as the row is worked out from its cells.
    // AutoCalcTotal decides whether the invoice total follows at once.
    AForm.CalculateRow(ARow, AutoCalcTotal);
}

void UpdateLinePromotions(TfrmFaturaKayit &AForm, const QColor &AColour) {
    AForm.pBar->setMaximum(AForm.grdMain->RowCount());
    // The destructor puts the bar back to 0 on each way out, including the early return and an
    // exception from a check.
    struct TReset {
        QProgressBar *Bar;
        ~TReset() { Bar->setValue(0); }
    } reset{AForm.pBar};
    if (AForm.edtCariID->text().trimmed().isEmpty() || AForm.edtDepoID->text().trimmed().isEmpty())
        return;
    for (int r = 1; r < AForm.grdMain->RowCount(); ++r) {
        AForm.pBar->setValue(r);
        // Lets the bar repaint during the loop. User input is held back, so no line can be edited
        // or deleted by hand halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Rows without a stock are skipped. The total is switched off for the single lines and
        // worked out once after the loop, which spares a recalculation for each row.
        if (!AForm.grdMain->Cells(F::colStokID, r).trimmed().isEmpty())
            CheckLinePromotion(AForm, r, false, AColour);
    }
    AForm.CalculateTotal();
}

void TfrmFaturaKayitSatis::PromotionCheckRow(int ARow, bool AutoCalcTotal) {
    CheckLinePromotion(*this, ARow, AutoCalcTotal, PromotionColor());
}

void TfrmFaturaKayitSatis::UpdatePromotions() {
    UpdateLinePromotions(*this, PromotionColor());
}

// ---------------------------------------------------------------------------
// Purchase return and sales return

TfrmFaturaKayitAlisIade::TfrmFaturaKayitAlisIade(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayitTalepli(HareketTip::AlisIadeFaturasi,
                             VariantOf(HareketTip::AlisIadeFaturasi).FormName,
                             VariantOf(HareketTip::AlisIadeFaturasi).Caption,
                             TypeFilter(HareketTip::AlisIadeFaturasi), parent, AConn) {
    // This kind adds only the document-code button and the ledger jump to the common arrangement.
    ArrangeVariant();
    btnBelgeKodu = BelgeKoduButton(*this);
    ShowLedgerJump(*this);
}

TfrmFaturaKayitSatisIade::TfrmFaturaKayitSatisIade(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayit(HareketTip::SatisIadeFaturasi,
                      VariantOf(HareketTip::SatisIadeFaturasi).FormName,
                      VariantOf(HareketTip::SatisIadeFaturasi).Caption,
                      TypeFilter(HareketTip::SatisIadeFaturasi), parent, AConn) {
    ArrangeVariant();
    ShowLedgerJump(*this);
    // Both items hand the saved return over to a warehouse document; only the name of the target
    // form differs.
    mnuDepoTransferFisineAktar = MenuItem(
        *this, popGrid, "mnuDepoTransferFisineAktar", QStringLiteral("Depo Transfer Fişine Aktar"),
        {}, [this] { KayitliBelgeAktar(QStringLiteral("frmDepoFisKayitTransfer")); });
    mnuDepoGirisFisineAktar = MenuItem(
        *this, popGrid, "mnuDepoGirisFisineAktar", QStringLiteral("Depo Giriş Fişine Aktar"), {},
        [this] { KayitliBelgeAktar(QStringLiteral("frmDepoFisKayitGiris")); });
}

// ---------------------------------------------------------------------------
// POS sale and POS return

TfrmFaturaKayitPos::TfrmFaturaKayitPos(int AHareketTipID, const QString &AFormName,
                                       const QString &ACaption, const QString &ARight,
                                       QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayit(AHareketTipID, AFormName, ACaption, TypeFilter(AHareketTipID), parent, AConn),
      fRight(ARight) {
    // The arrangement comes before the buttons are switched off; they stay visible but cannot be
    // clicked.
    ArrangeVariant();
    // Made by the day-end transfer, not by hand.
    for (QPushButton *button : {btnSave, btnDelete, btnNew, btnCancel})
        button->setEnabled(false);
}

bool TfrmFaturaKayitPos::FormKeyDown(QKeyEvent *AKey) {
    // The base handles the key first, and its answer stands for every key other than Ctrl+F3 and
    // for Ctrl+F3 while a job runs.
    const bool used = TfrmFaturaKayit::FormKeyDown(AKey);
    if (AKey->key() != Qt::Key_F3 || FormBase::KeyModifiers(AKey) != Qt::ControlModifier ||
        JobRunning())
        return used;
    // The right named by the derived window, or a password, opens the way. A refusal still reports
    // the key as used, so nothing else acts on it.
    if (!FormBase::SpecialRightOrPassword(Connection(), fRight)) {
        ShowMessageForm(QStringLiteral("Belge Düzenleme Yetkiniz Yok.!"), mtWarning);
        return true;
    }
    // The save button stays disabled; its work is run all the same.
    Guarded([this] { btnSaveClick(); });
    return true;
}

TfrmFaturaKayitPosSatis::TfrmFaturaKayitPosSatis(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayitPos(HareketTip::PosSatisFaturasi,
                         VariantOf(HareketTip::PosSatisFaturasi).FormName,
                         VariantOf(HareketTip::PosSatisFaturasi).Caption,
                         QStringLiteral("POSSATISYETKI"), parent, AConn) {
    connect(edtEFaturaKodu, &TLookupEdit::LookupRequested, this,
            [this] { Guarded([this] { edtEFaturaKoduButtonClick(); }); });
}

void TfrmFaturaKayitPosSatis::edtEFaturaKoduButtonClick() {
    // The list takes its movement type from this shared value, so it must be set before the form
    // opens. The guard sets it back to 0 even when opening throws, so that the next list is not
    // narrowed by it.
    ListHareketTipID = HareketTip::PosSatisFaturasi;
    struct TReset {
        ~TReset() { ListHareketTipID = 0; }
    } reset;
    OpenRegisteredForm(QStringLiteral("frmlstEFaturaGiden"), {}, TFormWindow::Plain);
}

TfrmFaturaKayitPosIade::TfrmFaturaKayitPosIade(QWidget *parent, TConnection *AConn)
    : TfrmFaturaKayitPos(HareketTip::PosIadeFaturasi,
                         VariantOf(HareketTip::PosIadeFaturasi).FormName,
                         VariantOf(HareketTip::PosIadeFaturasi).Caption,
                         QStringLiteral("POSIADEYETKI"), parent, AConn) {
    // The POS return has no use for the e-invoice code, so the edit and its caption are hidden
    // together.
    ShowWithCaption(edtEFaturaKodu, false, "lblEFaturaKodu");
}

// ---------------------------------------------------------------------------
// Registration

void RegisterFaturaVariants() {
    // The names come from the same table the constructors use, so a window's registered name and
    // its own form name cannot drift apart.
    RegisterForm<TfrmFaturaKayitAlis>(VariantOf(HareketTip::AlisFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitSatis>(VariantOf(HareketTip::SatisFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitAlisIade>(VariantOf(HareketTip::AlisIadeFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitSatisIade>(VariantOf(HareketTip::SatisIadeFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitPosSatis>(VariantOf(HareketTip::PosSatisFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitPosIade>(VariantOf(HareketTip::PosIadeFaturasi).FormName);
    RegisterForm<TfrmFaturaKayitHizliSatis>(TfrmFaturaKayitHizliSatis::kFormName);
    // The stock card's cost detail writes into the open purchase invoice or
    // purchase return.
    for (int tip : {int(HareketTip::AlisFaturasi), int(HareketTip::AlisIadeFaturasi)}) {
        // The name is copied into the lambda, because the lambda is called long after this loop
        // has ended.
        const QString name = VariantOf(tip).FormName;
        RegisterStokMaliyetHedef(tip, [name]() -> IStokMaliyetHedef * {
            // The window is looked up at each call and not at registration, so it is the one open
            // at that moment. The cast gives nullptr when there is no window or it does not offer
            // the interface.
            return dynamic_cast<IStokMaliyetHedef *>(FormRegistry().Instance(name));
        });
    }
}
