/*
 * Runs a stock's movement, order and waybill reports inside the stock card and shows them in
 * grids, totals and month charts. TStokRaporPage supplies the filter row, the date check, the
 * common procedure parameters, export and preview; three pages build on it. A report click checks
 * the dates and the card's stock, calls a procedure, fills the grids and then sets fReported,
 * which opening a document requires. StockChanged empties the results and drops that flag, so
 * documents of the previous stock cannot be opened. Helper functions at the top give the movement
 * and waybill grids the same columns, balance rule and totals.
 */
#include "stock/card/StokKartRapor.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "core/forms/FormRouter.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/CompanySettings.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "stock/card/StokKartFiyat.h"
#include "stock/card/StokShared.h"

#include <QChartView>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace MovementReport;

namespace {
const QString kEmptyText = QStringLiteral("<Gösterilecek Veri Bulunamadı>");
const QString kQtyFormat = QStringLiteral("0,.###");
const QString kAmountFormat = QStringLiteral("0,.#0");
// The movement and balance reports may run long over a big movement table.
constexpr int kReportTimeoutSeconds = 60000;

// Fills just the index and the names. The table, row and save settings keep their defaults,
// because a report page stores no row and its click handler picks the procedure itself.
TStokKartPageDef ReportDef(int AIndex, const char *ASheet, const char *ACaption,
                           const char *ADataSet) {
    TStokKartPageDef d;
    d.Index = AIndex;
    d.SheetName = QString::fromUtf8(ASheet);
    d.Caption = QString::fromUtf8(ACaption);
    d.DataSetName = QString::fromUtf8(ADataSet);
    return d;
}

// AFooter serves both the grid footer and the group footers, so a summed column is also summed in
// each group. Captions are read as UTF-8 because they hold Turkish letters; field names are read
// as Latin-1 and should stay plain ASCII.
TReportColumn Col(const char *AField, const char *ACaption, const QString &AFormat = QString(),
                  TReportSummaryKind AFooter = TReportSummaryKind::None, bool AVisible = true) {
    TReportColumn c;
    c.FieldName = QString::fromLatin1(AField);
    c.Caption = QString::fromUtf8(ACaption);
    c.DisplayFormat = AFormat;
    c.Footer = AFooter;
    c.GroupFooter = AFooter;
    c.Visible = AVisible;
    return c;
}

// The field name doubles as the caption, since the column starts out invisible.
TReportColumn Hidden(const char *AField) {
    return Col(AField, AField, QString(), TReportSummaryKind::None, false);
}

// The movement rows, the same on the movement and the waybill grid.
std::vector<TReportColumn> MovementColumns() {
    using K = TReportSummaryKind;
    std::vector<TReportColumn> c{Col("BELGETARIHI", "Belge Tarihi"),
                                 Col("BELGEKODU", "Belge Kodu"),
                                 Col("HAREKETACIKLAMA", "Hareket Tipi"),
                                 Col("BIRIM", "Birim"),
                                 Col("GIREN", "Giren", QString(), K::Sum),
                                 Col("CIKAN", "Çıkan", QString(), K::Sum),
                                 Col("BAKIYE", "Bakiye", QString(), K::Sum),
                                 Col("BIRIMFIYAT", "Birim Fiyat"),
                                 Col("TUTAR", "Tutar", kAmountFormat, K::Sum),
                                 Col("DEPOKODU", "Depo Kodu"),
                                 Col("ACIKLAMA", "Açıklama"),
                                 Col("DOVIZADI", "Döviz Adı"),
                                 Col("DOVIZTUTARI", "Döviz Tutarı", QString(), K::Sum),
                                 Col("ILISKILISTOKADI", "İlişkili Stok Adı"),
                                 Col("KDVHARICBIRIMFIYAT", "KDV H.Fiyat", kAmountFormat)};
    // The columns are addressed by position from here on: 0 is BELGETARIHI, 4 is GIREN, 5 is
    // CIKAN, 6 is BAKIYE and 12 is DOVIZTUTARI. A column inserted further up shifts these numbers,
    // and the settings would land on the wrong fields.
    c[0].Kind = TReportValueKind::Date;
    c[6].SummaryFormat = kQtyFormat;
    c[4].SummaryFormat = kQtyFormat;
    c[5].SummaryFormat = kQtyFormat;
    c[12].SummaryFormat = kAmountFormat;
    // HAREKETTIPID and BELGEID are what ShowInvoiceCostItem and OpenRowDocument read from the
    // focused row, so they stay in the column list although the user does not see them at first.
    for (const char *f : {"ID", "ILKTARIH", "SONTARIH", "STOKKODU", "STOKADI", "HAREKETTIPID",
                          "BELGEID", "DETAYID"})
        c.push_back(Hidden(f));
    return c;
}

// Takes the absolute value of each row before adding. Rows of 5 and -3 give 8 here, while
// PlainSumOf gives 2.
TDecimal AbsSumOf(const TReportSummaryScope &AScope, const QString &AField) {
    const TDataSet &data = AScope.Model().Data();
    TDecimal sum;
    for (int row : AScope.Rows())
        sum += data.Value(row, AField).AsDecimal().Abs();
    return sum;
}

// Keeps the signs, so that a reversed row reduces the sum.
TDecimal PlainSumOf(const TReportSummaryScope &AScope, const QString &AField) {
    const TDataSet &data = AScope.Model().Data();
    TDecimal sum;
    for (int row : AScope.Rows())
        sum += data.Value(row, AField).AsDecimal();
    return sum;
}

// Shared by the movement page and the waybill page, so a change here shows on both. The name
// passed in becomes the grid's object name.
void SetupMovementGrid(TReportGrid *AGrid, const QString &AName) {
    AGrid->setObjectName(AName);
    AGrid->SetEmptyText(kEmptyText);
    TReportGridView *view = AGrid->View();
    view->SetColumns(MovementColumns());
    view->SetFooterVisible(true);
    TReportGridModel *model = view->Model();
    // In and out as absolute sums in the footer, the balance their difference
    // in the footer and in every group.
    MovementReport::AddBalanceFooterRule(model, QStringLiteral("GIREN"), QStringLiteral("CIKAN"),
                                         QStringLiteral("BAKIYE"), kQtyFormat,
                                         MovementReport::TSumKind::OfAbsolutes);
    // The hook is stored on the model whose pointer it captures, so that pointer does not outlive
    // its target. Just the BAKIYE cell of a row with a negative balance turns red; a zero balance
    // and the other cells get an invalid QColor, which names no colour.
    model->SetCellColorHook([model](int ARow, const QString &AField) {
        if (AField == QLatin1String("BAKIYE") &&
            TField(model->Value(ARow, QStringLiteral("BAKIYE"))).AsDecimal().IsNegative())
            return QColor(Qt::red);
        return QColor();
    });
}

// One layout serves two grids: by amount with money captions and the amount format, or by
// quantity. Both read the same field names, so it is the data set passed in later that decides
// which figures appear.
void SetupMonthGrid(TReportGrid *AGrid, const QString &AName, bool AByAmount) {
    using K = TReportSummaryKind;
    AGrid->setObjectName(AName);
    AGrid->SetEmptyText(kEmptyText);
    // Quantity cells get no display format of their own, while the balance text in the footer
    // below still uses the quantity format.
    const QString format = AByAmount ? kAmountFormat : QString();
    std::vector<TReportColumn> c{
        Col("AYACIKLAMA", "Ay - Yıl"),
        Col("GIREN", AByAmount ? "Giren Tutar" : "Giren", format, K::Sum),
        Col("CIKAN", AByAmount ? "Çıkan Tutar" : "Çıkan", format, K::Sum),
        Col("FARK", AByAmount ? "Fark Tutarı" : "Fark", format, K::Sum),
        Col("BAKIYE", AByAmount ? "Bakiye Tutar" : "Bakiye", format, K::Sum),
        Col("AY", "Ay"),
        Col("YIL", "Yıl")};
    AGrid->View()->SetColumns(c);
    AGrid->View()->SetFooterVisible(true);
    const QString footerFormat = AByAmount ? kAmountFormat : kQtyFormat;
    // Replaces the plain sum of the BAKIYE column by in minus out, since adding up running
    // balances says nothing. A level below 0 is the grid's footer and uses absolute values; groups
    // keep the signs. With GIREN 10 and -2 and CIKAN 3, the footer shows 12 - 3 = 9 and a group of
    // the same rows shows 8 - 3 = 5.
    AGrid->Model()->AddFooterRule([footerFormat](TReportSummaryScope &AScope) {
        const TDecimal in = AScope.Level() < 0 ? AbsSumOf(AScope, QStringLiteral("GIREN"))
                                               : PlainSumOf(AScope, QStringLiteral("GIREN"));
        const TDecimal out = AScope.Level() < 0 ? AbsSumOf(AScope, QStringLiteral("CIKAN"))
                                                : PlainSumOf(AScope, QStringLiteral("CIKAN"));
        AScope.SetText(QStringLiteral("BAKIYE"), FormatFloat(footerFormat, in - out));
    });
}

// The panel "Dönem İçi Toplam" below a movement grid.
QWidget *TotalsPanel(QWidget *AParent, QLineEdit *&AGiren, QLineEdit *&ACikan, QLineEdit *&ABakiye,
                     QLineEdit *&ATutar, const QString &APrefix) {
    auto *panel = new QWidget(AParent);
    auto *row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(QStringLiteral("Dönem İçi Toplam"), panel));
    // The references are members of the calling page, set here so that ShowTotalsIn can write to
    // the boxes later. An empty prefix gives the name edtGirenTop, and the prefix Irs gives
    // edtIrsGirenTop.
    AGiren = TotalEdit(panel, QStringLiteral("edt%1GirenTop").arg(APrefix));
    ACikan = TotalEdit(panel, QStringLiteral("edt%1CikanTop").arg(APrefix));
    ABakiye = TotalEdit(panel, QStringLiteral("edt%1BakiyeTop").arg(APrefix));
    ATutar = TotalEdit(panel, QStringLiteral("edt%1TutarTop").arg(APrefix));
    for (QLineEdit *e : {AGiren, ACikan, ABakiye, ATutar})
        row->addWidget(e);
    return panel;
}

// In, out and balance are quantities and the last box is money, hence the two formats.
// StockChanged also comes through here with a default TStokDonemToplam to reset the boxes.
void ShowTotalsIn(const TStokDonemToplam &AToplam, QLineEdit *AGiren, QLineEdit *ACikan,
                  QLineEdit *ABakiye, QLineEdit *ATutar) {
    AGiren->setText(FormatFloat(kQtyFormat, AToplam.Giren));
    ACikan->setText(FormatFloat(kQtyFormat, AToplam.Cikan));
    ABakiye->setText(FormatFloat(kQtyFormat, AToplam.Bakiye));
    ATutar->setText(FormatFloat(kAmountFormat, AToplam.Tutar));
}

// "Fatura Maliyet Detayı" is offered on an invoice row only.
void ShowInvoiceCostItem(QAction *AItem, TReportGridView *AView) {
    // The row test stands first in the condition, so the model is not asked for a value when no
    // row is focused; the item is then hidden.
    const int row = AView->FocusedRow();
    AItem->setVisible(row >= 0 &&
                      AView->Model()->Value(row, QStringLiteral("HAREKETTIPID")).toInt() ==
                          HareketTip::AlisFaturasi);
}

// A report row's document through the router.
void OpenRowDocument(TReportGridView *AView) {
    // Without a focused row nothing opens and no message appears. Otherwise the movement type goes
    // along with the document's ID, because the type tells the router which form to open.
    const int row = AView->FocusedRow();
    if (row < 0)
        return;
    const TReportGridModel *m = AView->Model();
    OpenDocumentForm(m->Value(row, QStringLiteral("HAREKETTIPID")).toString(),
                     m->Value(row, QStringLiteral("BELGEID")).toString());
}
} // namespace

namespace StokKartRapor {
// The two sides add up absolute values row by row, while the amount is summed with its signs and
// made positive at the end. GIREN values of 5 and -2 therefore count as 7, but TUTAR values of 30
// and -100 give 70.
TStokDonemToplam DonemToplam(const TDataSet &ARows) {
    using namespace MovementReport;
    const TPeriodTotals sides = PeriodTotals(ARows, QStringLiteral("GIREN"),
                                             QStringLiteral("CIKAN"), TSumKind::OfAbsolutes);
    TStokDonemToplam t;
    t.Giren = sides.Debit;
    t.Cikan = sides.Credit;
    t.Bakiye = sides.Balance;
    t.Tutar = PeriodTotal(ARows, QStringLiteral("TUTAR"), TSumKind::AbsoluteOfSum);
    return t;
}
} // namespace StokKartRapor

using namespace StokKartRapor;

// ---------------------------------------------------------------- shared steps

TStokRaporPage::TStokRaporPage(IStokKart &ACard, TStokKartPageDef ADef, QWidget *AParent)
    : TStokKartPage(ACard, std::move(ADef), AParent) {
    // A report page has no row list of its own.
    Grid()->hide();
    // The filter row lives in the entry panel, where other card pages have their fields. The
    // derived constructors append their own buttons and a stretch to this layout.
    fFilter = new QWidget(EntryPanel());
    fFilterLayout = new QHBoxLayout(fFilter);
    fFilterLayout->setContentsMargins(0, 0, 0, 0);
    static_cast<QFormLayout *>(EntryPanel()->layout())->addRow(fFilter);
}

void TStokRaporPage::BuildFilter(QLineEdit *&AIlk, QLineEdit *&ASon, TLookupEdit *&ADepoKodu,
                                 QLineEdit *&ADepoID, const QString &AIlkName,
                                 const QString &ASonName, const QString &ADepoKoduName,
                                 const QString &ADepoIDName) {
    // The date is read once, so both ends of the range agree even around midnight. On 15 May the
    // range starts as 1 January to 15 May of the same year.
    const QDate today = QDate::currentDate();
    AIlk = new QLineEdit(DateText(QDate(today.year(), 1, 1)), fFilter);
    AIlk->setObjectName(AIlkName);
    ASon = new QLineEdit(DateText(today), fFilter);
    ASon->setObjectName(ASonName);
    ADepoKodu = new TLookupEdit(fFilter);
    ADepoKodu->setObjectName(ADepoKoduName);
    // The code cannot be typed over, so it does not drift away from the hidden ID, and it is the
    // ID that SetReportParams sends.
    ADepoKodu->setReadOnly(true);
    ADepoID = new QLineEdit(fFilter);
    ADepoID->setObjectName(ADepoIDName);
    ADepoID->hide();
    fFilterLayout->addWidget(new QLabel(QStringLiteral("Tarih"), fFilter));
    fFilterLayout->addWidget(AIlk);
    fFilterLayout->addWidget(ASon);
    fFilterLayout->addWidget(new QLabel(QStringLiteral("Depo Kodu"), fFilter));
    fFilterLayout->addWidget(ADepoKodu);
    // A text that is no date becomes today; the range stays in order.
    ConnectDateRange(this, AIlk, ASon, TDateLeaveRule{QDate(), true});
    WarehouseCriterion(fCriteria, ADepoKodu, ADepoID, &Connection());
}

// An empty error text means that the range is usable. The report clicks call this before they
// touch the database.
bool TStokRaporPage::CheckDates(QLineEdit *AIlk, QLineEdit *ASon) {
    const QString error = DateRangeError(AIlk, ASon);
    return error.isEmpty() || Refuse(error);
}

// Sets the parameters that the reports have in common; the procedure's name must be set
// beforehand. AIlk and ASon may be null when ADates is false, as the warehouse report passes them.
void TStokRaporPage::SetReportParams(TStoredProc &AProc, QLineEdit *ADepoID, QLineEdit *AIlk,
                                     QLineEdit *ASon, bool ADates) {
    AProc.Parameters.Refresh();
    AProc.ParamByName(QStringLiteral("@STOKID")) = Card().StokID().toLongLong();
    // Without a warehouse @DEPOID is not assigned at all. Converting the empty text would give 0
    // and ask for a warehouse with that ID.
    if (!ADepoID->text().trimmed().isEmpty())
        AProc.ParamByName(QStringLiteral("@DEPOID")) = ADepoID->text().trimmed().toLongLong();
    if (ADates) {
        // Both ends go out as midnight of their day, so the end date carries no time of day.
        // ParseDate relies on the texts having passed CheckDates.
        AProc.ParamByName(QStringLiteral("@ILKTARIH")) =
            QDateTime(ParseDate(AIlk->text()), QTime(0, 0));
        AProc.ParamByName(QStringLiteral("@SONTARIH")) =
            QDateTime(ParseDate(ASon->text()), QTime(0, 0));
    }
}

void TStokRaporPage::ExportGrid(TReportGrid *AGrid) {
    // The qualifier is needed: inside this class the bare name would find this member first and
    // not the shared function. The same holds for Preview below.
    MovementReport::ExportGrid(AGrid, QStringLiteral(".xls"));
}

void TStokRaporPage::Preview(TReportGrid *AGrid, const QString &ATitle, QLineEdit *AIlk,
                             QLineEdit *ASon) {
    MovementReport::Preview(AGrid, ATitle, Card().StokAdi(), AIlk->text(), ASon->text());
}

// ---------------------------------------------------------------- movements

TStokHareketPage::TStokHareketPage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokRaporPage(ACard, ReportDef(AIndex, "tbsHareket", "Hareketler", "spHareket"), AParent) {
    // BuildFilter comes before the buttons because the filter layout places its widgets in the
    // order in which they are added. It also sets the four edit members that the handlers of this
    // page read.
    BuildFilter(edtIlkTarih, edtSonTarih, edtDepoKodu, edtDepoID, QStringLiteral("edtIlkTarih"),
                QStringLiteral("edtSonTarih"), QStringLiteral("edtDepoKodu"),
                QStringLiteral("edtDepoID"));
    btnHareket = new QPushButton(QStringLiteral("Rapor Al"), fFilter);
    btnHareket->setObjectName(QStringLiteral("btnHareket"));
    btnExcel = new QPushButton(QStringLiteral("Excel'e Gönder"), fFilter);
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnYazdir = new QPushButton(QStringLiteral("Yazdır"), fFilter);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    for (QPushButton *b : {btnHareket, btnExcel, btnYazdir})
        fFilterLayout->addWidget(b);
    fFilterLayout->addStretch(1);

    pgRapor = new QTabWidget(this);
    pgRapor->setObjectName(QStringLiteral("pgRapor"));
    layout()->addWidget(pgRapor);

    tbsHareket = new QWidget(pgRapor);
    auto *hareketLayout = new QVBoxLayout(tbsHareket);
    grdHareket = new TReportGrid(tbsHareket);
    SetupMovementGrid(grdHareket, QStringLiteral("grdHareket"));
    hareketLayout->addWidget(grdHareket, 1);
    // ColumnChooser stores its list in lstColumns, which FillColumnList reads at the end of this
    // constructor. Its callback applies the user's choice and closes the panel again.
    pnlColumns = ColumnChooser(tbsHareket, lstColumns, QStringLiteral("lstColumns"),
                               [this] { ApplyColumnChoice(); });
    hareketLayout->addWidget(pnlColumns);
    hareketLayout->addWidget(
        TotalsPanel(tbsHareket, edtGirenTop, edtCikanTop, edtBakiyeTop, edtTutarTop, QString()));
    // This has to stay the first tab, because btnExcelClick recognises the movement grid by tab
    // index 0.
    pgRapor->addTab(tbsHareket, QStringLiteral("Hareket Raporu"));

    tbsDepo = new QWidget(pgRapor);
    auto *depoLayout = new QVBoxLayout(tbsDepo);
    depoLayout->addWidget(new QLabel(
        QStringLiteral("Depo Bakiyelerinin Hesaplanması İçin Lütfen [Rapor Al] Butonuna Basınız."),
        tbsDepo));
    grdDepo = new TReportGrid(tbsDepo);
    grdDepo->setObjectName(QStringLiteral("grdDepo"));
    grdDepo->SetEmptyText(kEmptyText);
    {
        using K = TReportSummaryKind;
        std::vector<TReportColumn> c{Col("DEPOADI", "Depo Adı"),
                                     Col("GIREN", "Giren Miktar", QString(), K::Sum),
                                     Col("CIKAN", "Çıkan Miktar", QString(), K::Sum),
                                     Col("BAKIYE", "Bakiye", QString(), K::Sum),
                                     Col("TOPLAMTUTAR", "Tutar", kAmountFormat, K::Sum),
                                     Col("ILKALISTARIHI", "İlk Alış Tarihi"),
                                     Col("SONSATISTARIHI", "Son Satış Tarihi"),
                                     Col("GUNFARK", "Fark(Gün)"),
                                     Col("ORTSATGUN", "Kaç.G.Bir Sat."),
                                     Col("SATISCOUNT", "Kaç Ayrı Tar.Sat."),
                                     Col("RBG", "RBG"),
                                     Col("SAPMAGUN", "Sapma (Gün)"),
                                     Hidden("DEPOID")};
        // Positions 5 and 6 are ILKALISTARIHI and SONSATISTARIHI. As on the movement grid, they
        // have to be moved along when a column is added before them.
        c[5].Kind = TReportValueKind::Date;
        c[6].Kind = TReportValueKind::Date;
        grdDepo->View()->SetColumns(c);
        grdDepo->View()->SetFooterVisible(true);
    }
    depoLayout->addWidget(grdDepo, 1);
    pgRapor->addTab(tbsDepo, QStringLiteral("Depo / Şube Bakiyeleri"));

    grdYear = new TReportGrid(pgRapor);
    SetupMonthGrid(grdYear, QStringLiteral("grdYear"), true);
    pgRapor->addTab(grdYear, QStringLiteral("Yıllık Hareket - Tutarsal"));
    chrYear = new QChartView(pgRapor);
    chrYear->setObjectName(QStringLiteral("chrYear"));
    pgRapor->addTab(chrYear, QStringLiteral("Yıllık Tutarsal Grafik"));
    grdYearMiktar = new TReportGrid(pgRapor);
    SetupMonthGrid(grdYearMiktar, QStringLiteral("grdYearMiktar"), false);
    pgRapor->addTab(grdYearMiktar, QStringLiteral("Yıllık Hareket - Miktarsal"));
    chrYearMiktar = new QChartView(pgRapor);
    chrYearMiktar->setObjectName(QStringLiteral("chrYearMiktar"));
    pgRapor->addTab(chrYearMiktar, QStringLiteral("Yıllık Miktarsal Grafik"));
    // An empty data set gives both charts the same state before the first report as StockChanged
    // gives them later.
    FillChart(chrYear, TDataSet());
    FillChart(chrYearMiktar, TDataSet());

    popHareket = new QMenu(this);
    popHareket->setObjectName(QStringLiteral("popHareket"));
    // The list is filled again each time the chooser opens, so it matches the grid's present
    // columns even after a layout has been restored or changed.
    AddGroupMenuItems(popHareket, grdHareket, [this] {
        FillColumnList(lstColumns, grdHareket);
        pnlColumns->show();
    });
    mnuFaturaMaliyetDetayi = MenuItem(popHareket, QStringLiteral("Fatura Maliyet Detayı"),
                                      QKeySequence(QStringLiteral("Ctrl+Y")), [] {});
    mnuFaturaMaliyetDetayi->setObjectName(QStringLiteral("mnuFaturaMaliyetDetayi"));
    mnuGenelMaliyetDetayi = MenuItem(popHareket, QStringLiteral("Genel Maliyet Detayı"),
                                     QKeySequence(QStringLiteral("Ctrl+Alt+H")), [] {});
    mnuGenelMaliyetDetayi->setObjectName(QStringLiteral("mnuGenelMaliyetDetayi"));
    mnuStokHareketVirmani =
        MenuItem(popHareket, QStringLiteral("Stok Hareket Virmanı"), QKeySequence(), [] {});
    mnuStokHareketVirmani->setObjectName(QStringLiteral("mnuStokHareketVirmani"));
    // Comes after the menu item has been created, since it sets that item's visibility. No row is
    // loaded yet, so this is the first decision and the signals below repeat it.
    UpdateMenuItems();
    connect(grdHareket->View(), &TReportGridView::FocusedRowChanged, this,
            [this](int) { UpdateMenuItems(); });
    connect(grdHareket->View(), &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) {
                // Decided again just before the menu opens, so the item fits the focused row even
                // if new data arrived without a change of focus.
                UpdateMenuItems();
                popHareket->popup(APos);
            });

    connect(btnHareket, &QPushButton::clicked, this, [this] { btnHareketClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    // The card's own print button: its print designs, then the movement grid's
    // preview (PrintPreview), which the card runs.
    connect(btnYazdir, &QPushButton::clicked, this, [this] { Card().CardForm().btnPrintClick(); });
    for (TReportGrid *g : {grdHareket, grdYear, grdYearMiktar})
        connect(g->View(), &TReportGridView::RowDoubleClicked, this,
                [this](int) { OpenCurrentDocument(); });
    FillColumnList(lstColumns, grdHareket);
}

TStokHareketPage::~TStokHareketPage() = default;

// False while fRelated is not set, and also when its data set is closed or has no rows. The report
// click uses the answer to choose between the plain procedures and the ALTURUN ones.
bool TStokHareketPage::HasRelatedStocks() const {
    return fRelated && fRelated->DataSet()->Active() && fRelated->DataSet()->RecordCount() > 0;
}

// Runs the report that fits the current tab. On the warehouse tab it fills just grdDepo; on the
// other tabs, charts included, one call fills the movement grid, both month grids, both charts and
// the totals. It returns false when the dates are refused, the card has no stock or the database
// reports an error.
bool TStokHareketPage::btnHareketClick() {
    if (!CheckDates(edtIlkTarih, edtSonTarih))
        return false;
    if (Card().StokID().isEmpty())
        return false;
    const bool related = HasRelatedStocks();
    // The connection's time-out is what the database layer knows; the
    // movement reports need the long one.
    TConnection &conn = Connection();
    const int savedTimeout = conn.CommandTimeout;
    conn.CommandTimeout = kReportTimeoutSeconds;
    // The destructor puts the old time-out back on each way out: the early return of the warehouse
    // tab, the refusal after a database error and an exception that is not caught here. The
    // connection is the page's shared one, so a time-out left behind would affect later commands.
    struct TRestore {
        TConnection &Conn;
        int Value;
        ~TRestore() { Conn.CommandTimeout = Value; }
    } restore{conn, savedTimeout};
    TStoredProc sp(&conn);
    try {
        // This branch returns before fReported is set, because the warehouse balances bring no
        // movement rows whose documents could be opened.
        if (pgRapor->currentWidget() == tbsDepo) {
            sp.SetProcedureName(related ? QStringLiteral("SP_STOK_HAREKET_ALTURUN_DEPO_REPORT;1")
                                        : QStringLiteral("SP_STOK_HAREKET_DEPO_REPORT;1"));
            // No dates are sent, so the balances do not follow the range in the filter; the chosen
            // warehouse does count.
            SetReportParams(sp, edtDepoID, nullptr, nullptr, false);
            sp.Open();
            grdDepo->View()->SetData(sp.Data());
            return true;
        }
        sp.SetProcedureName(related ? QStringLiteral("SP_STOK_HAREKET_ALTURUN_REPORT;1")
                                    : QStringLiteral("SP_STOK_HAREKET_REPORT;1"));
        SetReportParams(sp, edtDepoID, edtIlkTarih, edtSonTarih, true);
        sp.Open();
        // The procedure returns its result sets in a fixed order: movements, amounts by month,
        // quantities by month. Each is kept in a variable of its own before NextRecordset moves
        // on.
        const TDataSet movements = sp.Data();
        // When a later result set is missing, its variable stays empty, and the matching grid and
        // chart are then shown empty instead of keeping old figures.
        TDataSet amounts, quantities;
        if (sp.NextRecordset())
            amounts = sp.Data();
        if (sp.NextRecordset())
            quantities = sp.Data();
        // The grids are filled after all result sets have been read, so a database error on the
        // way leaves the previous report on the screen as it was.
        grdHareket->View()->SetData(movements);
        grdYear->View()->SetData(amounts);
        grdYearMiktar->View()->SetData(quantities);
        FillChart(chrYear, amounts);
        FillChart(chrYearMiktar, quantities);
        fToplam = DonemToplam(movements);
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    // Reached after a complete movement report. A failed run returns earlier and leaves the flag
    // alone, so an older report that is still shown keeps its documents open to the user.
    fReported = true;
    ShowTotals();
    return true;
}

void TStokHareketPage::ShowTotals() {
    ShowTotalsIn(fToplam, edtGirenTop, edtCikanTop, edtBakiyeTop, edtTutarTop);
}

// Each pair holds the caption of a series and the field it is drawn from. The caption has the
// Turkish letters, while the field name must match the result set.
void TStokHareketPage::FillChart(QChartView *AChart, const TDataSet &AMonths) {
    FillMonthChart(AChart, AMonths, QStringLiteral("Yıllık Hareket Grafiği"),
                   {{QStringLiteral("GİREN"), QStringLiteral("GIREN")},
                    {QStringLiteral("ÇIKAN"), QStringLiteral("CIKAN")}});
}

void TStokHareketPage::btnExcelClick() {
    ExportGrid(pgRapor->currentIndex() == 0 ? grdHareket : grdYear);
}

void TStokHareketPage::PrintPreview() {
    Preview(grdHareket, QStringLiteral("STOK EKSTRESİ"), edtIlkTarih, edtSonTarih);
}

// Without a report for the present stock the user gets a warning and nothing opens. The document
// is taken from the focused row of the movement grid.
void TStokHareketPage::OpenCurrentDocument() {
    if (!fReported) {
        ShowMessageForm(QStringLiteral("Lütfen Rapor Alınız.!"), mtWarning);
        return;
    }
    OpenRowDocument(grdHareket->View());
}

// Clears what belongs to the previous stock: grids, charts, totals and the report flag. The dates
// and the warehouse stay, so the same filter can be run for the next stock at once.
void TStokHareketPage::StockChanged() {
    for (TReportGrid *g : {grdHareket, grdDepo, grdYear, grdYearMiktar})
        g->View()->Clear();
    FillChart(chrYear, TDataSet());
    FillChart(chrYearMiktar, TDataSet());
    fToplam = TStokDonemToplam();
    fReported = false;
    ShowTotals();
}

// The key is the card form's object name with _Hareket added, and SaveLayouts must use the same
// one. The column list is filled afterwards because the restored layout may show other columns
// than before.
void TStokHareketPage::RestoreLayouts() {
    grdHareket->RestoreLayout(Card().CardForm().objectName() + QStringLiteral("_Hareket"));
    FillColumnList(lstColumns, grdHareket);
}

// Just the movement grid keeps its layout between sessions; the warehouse and month grids start
// with the columns set in the constructor.
void TStokHareketPage::SaveLayouts() const {
    grdHareket->SaveLayout(Card().CardForm().objectName() + QStringLiteral("_Hareket"));
}

void TStokHareketPage::UpdateMenuItems() {
    ShowInvoiceCostItem(mnuFaturaMaliyetDetayi, grdHareket->View());
}

// The choice is applied first and the panel hidden after it. Opening the chooser again fills the
// list from the grid, so the list need not be updated here.
void TStokHareketPage::ApplyColumnChoice() {
    ApplyColumnList(lstColumns, grdHareket);
    pnlColumns->hide();
}

// ---------------------------------------------------------------- orders

TStokSiparisPage::TStokSiparisPage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokRaporPage(ACard, ReportDef(AIndex, "tbsSiparis", "Sipariş", "spSiparis"), AParent) {
    // The order page has its own filter fields and shares none with the movement page, so each
    // page can stand on a different range and warehouse.
    BuildFilter(edtIlkTarihSiparis, edtSonTarihSiparis, edtDepoKoduSiparis, edtDepoIDSiparis,
                QStringLiteral("edtIlkTarihSiparis"), QStringLiteral("edtSonTarihSiparis"),
                QStringLiteral("edtDepoKoduSiparis"), QStringLiteral("edtDepoIDSiparis"));
    btnSiparisHareket = new QPushButton(QStringLiteral("Rapor Al"), fFilter);
    btnSiparisHareket->setObjectName(QStringLiteral("btnSiparisHareket"));
    btnSiparisExcel = new QPushButton(QStringLiteral("Excel'e Gönder"), fFilter);
    btnSiparisExcel->setObjectName(QStringLiteral("btnSiparisExcel"));
    btnSiparisPrint = new QPushButton(QStringLiteral("Yazdır"), fFilter);
    btnSiparisPrint->setObjectName(QStringLiteral("btnSiparisPrint"));
    for (QPushButton *b : {btnSiparisHareket, btnSiparisExcel, btnSiparisPrint})
        fFilterLayout->addWidget(b);
    fFilterLayout->addStretch(1);

    grdSiparis = new TReportGrid(this);
    grdSiparis->setObjectName(QStringLiteral("grdSiparis"));
    grdSiparis->SetEmptyText(kEmptyText);
    using K = TReportSummaryKind;
    // The document code column counts rows in the footer, while the three quantity columns are
    // summed. The hidden BELGEID and HAREKETTIPID are needed by OpenRowDocument.
    std::vector<TReportColumn> c{Col("BELGETARIHI", "Belge Tarihi"),
                                 Col("BELGEKODU", "Belge Kodu", QString(), K::Count),
                                 Col("HAREKETTIPI", "Hareket Tipi"),
                                 Col("SIPARISMIKTARI", "Sip.Miktarı", QString(), K::Sum),
                                 Col("TESLIMMIKTARI", "Tes.Miktarı", QString(), K::Sum),
                                 Col("KALANMIKTAR", "Kalan Miktar", QString(), K::Sum),
                                 Col("DEPOADI", "Depo Adı"),
                                 Col("CARIKODU", "Cari Kodu"),
                                 Col("CARIADI", "Cari Adı"),
                                 Hidden("BELGEID"),
                                 Hidden("HAREKETTIPID"),
                                 Hidden("DEPOID"),
                                 Hidden("CARIID")};
    c[0].Kind = TReportValueKind::Date;
    grdSiparis->View()->SetColumns(c);
    grdSiparis->View()->SetFooterVisible(true);
    layout()->addWidget(grdSiparis);

    popSiparis = new QMenu(this);
    popSiparis->setObjectName(QStringLiteral("popSiparis"));
    // The empty callback stands where the other two pages open their column chooser; this page has
    // none.
    AddGroupMenuItems(popSiparis, grdSiparis, {});
    MenuItem(popSiparis, QStringLiteral("Evrak Kaydı"), QKeySequence(QStringLiteral("Ctrl+E")),
             [this] { OpenCurrentDocument(); });
    connect(grdSiparis->View(), &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) { popSiparis->popup(APos); });
    connect(grdSiparis->View(), &TReportGridView::RowDoubleClicked, this,
            [this](int) { OpenCurrentDocument(); });
    connect(btnSiparisHareket, &QPushButton::clicked, this, [this] { btnSiparisHareketClick(); });
    connect(btnSiparisExcel, &QPushButton::clicked, this, [this] { btnSiparisExcelClick(); });
    connect(btnSiparisPrint, &QPushButton::clicked, this, [this] { btnSiparisPrintClick(); });
}

// Follows the movement report in small: dates and stock are checked first, then one result set
// fills the grid. The connection keeps its normal time-out here, and there are no totals boxes to
// update.
bool TStokSiparisPage::btnSiparisHareketClick() {
    if (!CheckDates(edtIlkTarihSiparis, edtSonTarihSiparis))
        return false;
    if (Card().StokID().isEmpty())
        return false;
    TStoredProc sp(&Connection());
    try {
        sp.SetProcedureName(QStringLiteral("SP_SIPARIS_DETAY_REPORT;1"));
        SetReportParams(sp, edtDepoIDSiparis, edtIlkTarihSiparis, edtSonTarihSiparis, true);
        sp.Open();
        grdSiparis->View()->SetData(sp.Data());
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    // Set after the grid has its rows. A refused or failed run leaves the earlier rows and the
    // flag as they were.
    fReported = true;
    return true;
}

void TStokSiparisPage::btnSiparisExcelClick() {
    ExportGrid(grdSiparis);
}

void TStokSiparisPage::btnSiparisPrintClick() {
    Preview(grdSiparis, QStringLiteral("SİPARİŞ HAREKETLERİ"), edtIlkTarihSiparis,
            edtSonTarihSiparis);
}

// Serves both the double click and the menu item Evrak Kaydı, so the test for a finished report
// covers the two ways in.
void TStokSiparisPage::OpenCurrentDocument() {
    if (!fReported) {
        ShowMessageForm(QStringLiteral("Lütfen Sipariş Raporu Alınız.!"), mtWarning);
        return;
    }
    OpenRowDocument(grdSiparis->View());
}

// Dropping the flag together with the rows keeps the two in step: it is true just while the grid
// shows a report of the present stock.
void TStokSiparisPage::StockChanged() {
    grdSiparis->View()->Clear();
    fReported = false;
}

// ---------------------------------------------------------------- waybills

TStokIrsaliyePage::TStokIrsaliyePage(IStokKart &ACard, int AIndex, QWidget *AParent)
    : TStokRaporPage(ACard, ReportDef(AIndex, "tbsIrsHareket", "İrs.li Hareket", "spIrsHareket"),
                     AParent) {
    // The field names carry Irs because the movement page has the same four fields under the plain
    // names, and both pages belong to one card.
    BuildFilter(edtIrsIlkTarih, edtIrsSonTarih, edtIrsDepoKodu, edtIrsDepoID,
                QStringLiteral("edtIrsIlkTarih"), QStringLiteral("edtIrsSonTarih"),
                QStringLiteral("edtIrsDepoKodu"), QStringLiteral("edtIrsDepoID"));
    btnIrsHareket = new QPushButton(QStringLiteral("Rapor Al"), fFilter);
    btnIrsHareket->setObjectName(QStringLiteral("btnIrsHareket"));
    btnIrsExcel = new QPushButton(QStringLiteral("Excel'e Gönder"), fFilter);
    btnIrsExcel->setObjectName(QStringLiteral("btnIrsExcel"));
    btnIrsPrint = new QPushButton(QStringLiteral("Yazdır"), fFilter);
    btnIrsPrint->setObjectName(QStringLiteral("btnIrsPrint"));
    for (QPushButton *b : {btnIrsHareket, btnIrsExcel, btnIrsPrint})
        fFilterLayout->addWidget(b);
    fFilterLayout->addStretch(1);

    auto *note = new QLabel(
        QStringLiteral("Bu bölümde irsaliyeden dönüşmüş fatura hareketleri görüntülenmez. "
                       "Özellikle, sayım öncesi irsaliyelerin, sayım sonrası\n"
                       "faturaya dönüşmesi sebebiyle etkilenen sayım tarihindeki bakiyenin net "
                       "bir şekilde görüntülenmesi amacıyla kullanılır."),
        this);
    note->setObjectName(QStringLiteral("lblIrsNot"));
    layout()->addWidget(note);
    grdIrsHareket = new TReportGrid(this);
    SetupMovementGrid(grdIrsHareket, QStringLiteral("grdIrsHareket"));
    layout()->addWidget(grdIrsHareket);
    // Must run before FillColumnList at the end of this constructor, as it creates lstColumnsIrs.
    pnlColumnsIrs = ColumnChooser(this, lstColumnsIrs, QStringLiteral("lstColumnsIrs"),
                                  [this] { ApplyColumnChoice(); });
    layout()->addWidget(pnlColumnsIrs);
    layout()->addWidget(TotalsPanel(this, edtIrsGirenTop, edtIrsCikanTop, edtIrsBakiyeTop,
                                    edtIrsTutarTop, QStringLiteral("Irs")));

    popIrsHareket = new QMenu(this);
    popIrsHareket->setObjectName(QStringLiteral("popIrsHareket"));
    AddGroupMenuItems(popIrsHareket, grdIrsHareket, [this] {
        FillColumnList(lstColumnsIrs, grdIrsHareket);
        pnlColumnsIrs->show();
    });
    mnuIrsFaturaMaliyetDetayi = MenuItem(popIrsHareket, QStringLiteral("Fatura Maliyet Detayı"),
                                         QKeySequence(QStringLiteral("Ctrl+Y")), [] {});
    mnuIrsFaturaMaliyetDetayi->setObjectName(QStringLiteral("mnuIrsFaturaMaliyetDetayi"));
    mnuIrsGenelMaliyetDetayi = MenuItem(popIrsHareket, QStringLiteral("Genel Maliyet Detayı"),
                                        QKeySequence(QStringLiteral("Ctrl+Alt+H")), [] {});
    mnuIrsGenelMaliyetDetayi->setObjectName(QStringLiteral("mnuIrsGenelMaliyetDetayi"));
    // The menu item has to exist by now. As on the movement page, its visibility is decided here,
    // on each change of the focused row and again when the menu opens.
    UpdateMenuItems();
    connect(grdIrsHareket->View(), &TReportGridView::FocusedRowChanged, this,
            [this](int) { UpdateMenuItems(); });
    connect(grdIrsHareket->View(), &TReportGridView::ContextMenuRequested, this,
            [this](const QPoint &APos) {
                UpdateMenuItems();
                popIrsHareket->popup(APos);
            });
    connect(grdIrsHareket->View(), &TReportGridView::RowDoubleClicked, this,
            [this](int) { OpenCurrentDocument(); });
    connect(btnIrsHareket, &QPushButton::clicked, this, [this] { btnIrsHareketClick(); });
    connect(btnIrsExcel, &QPushButton::clicked, this, [this] { btnIrsExcelClick(); });
    connect(btnIrsPrint, &QPushButton::clicked, this, [this] { btnIrsPrintClick(); });
    FillColumnList(lstColumnsIrs, grdIrsHareket);
}

// Answers from a company setting and not from the state of a page. The text 1, also with spaces
// around it, gives true; 0, 2, an empty text or a word gives false, the last two because toInt
// then leaves ok false.
bool TStokIrsaliyePage::IsVisibleFor(TConnection &AConn) {
    bool ok = false;
    const int value = GetSetting(AConn, QStringLiteral("STOKIRSALIYEHAREKET")).trimmed().toInt(&ok);
    return ok && value == 1;
}

// Works like the order report, with one result set and the connection's normal time-out, but also
// computes the period totals. It returns false for refused dates, a card without a stock or a
// database error.
bool TStokIrsaliyePage::btnIrsHareketClick() {
    if (!CheckDates(edtIrsIlkTarih, edtIrsSonTarih))
        return false;
    if (Card().StokID().isEmpty())
        return false;
    TStoredProc sp(&Connection());
    try {
        sp.SetProcedureName(QStringLiteral("SP_STOK_HAREKET_IRSALIYE_REPORT;1"));
        SetReportParams(sp, edtIrsDepoID, edtIrsIlkTarih, edtIrsSonTarih, true);
        sp.Open();
        grdIrsHareket->View()->SetData(sp.Data());
        // The totals come from the very rows given to the grid, through the same DonemToplam as on
        // the movement page, so the two pages count signs alike.
        fToplam = DonemToplam(sp.Data());
    } catch (const EDatabaseError &e) {
        return Refuse(e.Message);
    }
    fReported = true;
    ShowTotalsIn(fToplam, edtIrsGirenTop, edtIrsCikanTop, edtIrsBakiyeTop, edtIrsTutarTop);
    return true;
}

void TStokIrsaliyePage::btnIrsExcelClick() {
    ExportGrid(grdIrsHareket);
}

void TStokIrsaliyePage::btnIrsPrintClick() {
    // The waybill grid's header names the movement page's range.
    QLineEdit *ilk = edtIrsIlkTarih, *son = edtIrsSonTarih;
    // findChild searches below the common parent, so this works when both pages sit under the same
    // parent widget. Without a parent or a movement page the waybill page's own dates remain.
    if (auto *hareket =
            parentWidget() ? parentWidget()->findChild<TStokHareketPage *>() : nullptr) {
        ilk = hareket->edtIlkTarih;
        son = hareket->edtSonTarih;
    }
    Preview(grdIrsHareket, QStringLiteral("STOK EKSTRESİ"), ilk, son);
}

// Same rule as on the movement page, but tied to this page's own flag: a movement report does not
// unlock the waybill rows.
void TStokIrsaliyePage::OpenCurrentDocument() {
    if (!fReported) {
        ShowMessageForm(QStringLiteral("Lütfen Rapor Alınız.!"), mtWarning);
        return;
    }
    OpenRowDocument(grdIrsHareket->View());
}

// The totals are reset before they are shown again, otherwise the boxes would go on displaying the
// previous stock's figures above an empty grid.
void TStokIrsaliyePage::StockChanged() {
    grdIrsHareket->View()->Clear();
    fToplam = TStokDonemToplam();
    fReported = false;
    ShowTotalsIn(fToplam, edtIrsGirenTop, edtIrsCikanTop, edtIrsBakiyeTop, edtIrsTutarTop);
}

// The suffix _IrsHareket keeps this layout apart from the movement grid's, which is stored under
// the same form name. The column list is filled after the restore so that it reflects the restored
// columns.
void TStokIrsaliyePage::RestoreLayouts() {
    grdIrsHareket->RestoreLayout(Card().CardForm().objectName() + QStringLiteral("_IrsHareket"));
    FillColumnList(lstColumnsIrs, grdIrsHareket);
}

void TStokIrsaliyePage::SaveLayouts() const {
    grdIrsHareket->SaveLayout(Card().CardForm().objectName() + QStringLiteral("_IrsHareket"));
}

// Runs on each change of the focused row, so it should stay cheap; it reads one value from the
// model.
void TStokIrsaliyePage::UpdateMenuItems() {
    ShowInvoiceCostItem(mnuIrsFaturaMaliyetDetayi, grdIrsHareket->View());
}

// Called back by the column chooser built in the constructor; the panel stays hidden until the
// menu opens it again.
void TStokIrsaliyePage::ApplyColumnChoice() {
    ApplyColumnList(lstColumnsIrs, grdIrsHareket);
    pnlColumnsIrs->hide();
}
