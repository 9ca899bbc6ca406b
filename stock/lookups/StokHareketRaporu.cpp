/*
 * Shows the movements of one stock between two dates in a dialog: a movement grid, warehouse
 * balances, and monthly grids with bar charts. btnRaporClick takes the dates, the warehouse and
 * the current tab, then either fills the warehouse grid or walks through the result sets of one
 * procedure. New rows in the movement grid lead back to UpdateFooter, while the boxes under that
 * grid come from DonemIciToplam; the two sets of figures differ by the opening row. The form has
 * no parent, deletes itself on closing and frees its two procedures by hand.
 */
#include "stock/lookups/StokHareketRaporu.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "stock/card/StokShared.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

TfrmStokHareketRaporu *frmStokHareketRaporu = nullptr;

// Quantities are made positive row by row, so a negative one adds to its column instead of
// reducing it, while amounts keep their sign. With GIREN 10 and -4 and CIKAN 3, Giren is 14, Cikan
// 3 and Bakiye 11.
THareketToplam HareketFooter(const TDataSet &ARows) {
    THareketToplam t;
    for (int i = 0; i < ARows.RecordCount(); ++i) {
        t.Giren += ARows.Value(i, QStringLiteral("GIREN")).AsDecimal().Abs();
        t.Cikan += ARows.Value(i, QStringLiteral("CIKAN")).AsDecimal().Abs();
        t.Tutar += ARows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
    }
    t.Bakiye = t.Giren - t.Cikan;
    return t;
}

// Starts from HareketFooter and takes the opening row out again, so both totals count the other
// rows alike. An opening row with 100 in, followed by 20 in and 50 out, gives 120, 50 and 70 in
// the footer but 20, 50 and -30 here.
THareketToplam DonemIciToplam(const TDataSet &ARows) {
    THareketToplam t = HareketFooter(ARows);
    t.Tutar = t.Tutar.Abs();
    // The opening row is looked for at row 0 alone, so the rows must arrive with it first. The
    // null test stands before the zero test so that a row without a type is not taken for type 0.
    if (!ARows.IsEmpty() && !ARows.Value(0, QStringLiteral("HAREKETTIPID")).IsNull() &&
        ARows.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger() == 0) {
        t.Giren -= ARows.Value(0, QStringLiteral("GIREN")).AsDecimal().Abs();
        t.Cikan -= ARows.Value(0, QStringLiteral("CIKAN")).AsDecimal().Abs();
        t.Tutar -= ARows.Value(0, QStringLiteral("TUTAR")).AsDecimal().Abs();
    }
    // The copy from the footer still holds the balance with the opening row in it, so it is worked
    // out again after the subtractions.
    t.Bakiye = t.Giren - t.Cikan;
    return t;
}

// The plain QWidget type keeps the chart classes out of the header; FillMonthlyChart casts the
// widget back. AParent owns the view.
QWidget *NewMonthlyChart(QWidget *AParent) {
    auto *view = new QChartView(AParent);
    view->chart()->setTitle(QStringLiteral("Yıllık Hareket Grafiği"));
    return view;
}

// Builds the chart's content anew on each call, so it can be filled again after every report. A
// widget that is not a chart view is left untouched.
void FillMonthlyChart(QWidget *AChart, const TDataSet &AMonths) {
    auto *view = qobject_cast<QChartView *>(AChart);
    if (!view)
        return;
    QChart *chart = view->chart();
    // Without this a second report would draw its bars next to those of the first.
    chart->removeAllSeries();
    // axes() returns a list of its own, so removing an axis from the chart does not disturb the
    // loop.
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    // The rows are const here, so their numbers are sorted instead. Rows with AY 3, 1, 2 give the
    // order 1, 2, 0, and the loop below reads bars and labels through it.
    std::vector<int> order(size_t(AMonths.RecordCount()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The stable sort leaves rows with the same AY in the order in which they arrived.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return AMonths.Value(a, QStringLiteral("AY")).AsInteger() <
               AMonths.Value(b, QStringLiteral("AY")).AsInteger();
    });
    auto *in = new QBarSet(QStringLiteral("GİREN"));
    auto *out = new QBarSet(QStringLiteral("ÇIKAN"));
    QStringList labels;
    // The chart's bars take qreal: a bar's height is all that leaves the exact
    // figures here; the grid and its footer keep every digit.
    for (int row : order) {
        *in << AMonths.Value(row, QStringLiteral("GIREN")).AsFloat();
        *out << AMonths.Value(row, QStringLiteral("CIKAN")).AsFloat();
        // Filled in the same pass as the two sets, so that the label at a position belongs to the
        // bars at that position.
        labels << AMonths.Value(row, QStringLiteral("AYACIKLAMA")).AsString();
    }
    // Ownership passes on step by step: the series takes the two sets, the chart takes the series
    // and both axes.
    auto *series = new QBarSeries;
    series->append(in);
    series->append(out);
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    // An axis can be attached only when it and the series already belong to the same chart, so
    // addSeries and addAxis have to come before attachAxis.
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto *y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

namespace {
// The defaults give a visible column without format or footer sum. A hidden column has to spell
// out the empty format and summary to reach the last argument.
TListColumn Col(const char *field, const QString &caption, const QString &format = QString(),
                TSummaryKind summary = TSummaryKind::None, bool visible = true) {
    TListColumn c;
    c.FieldName = QLatin1String(field);
    c.Caption = caption;
    c.DisplayFormat = format;
    c.Summary = summary;
    c.Visible = visible;
    return c;
}

// Shared by the movement grid, the monthly quantities, the period boxes and the footer text, so
// that a quantity looks the same in all of them.
const QString kQty = QStringLiteral("0,.###");
const QString kMoney = QStringLiteral("0,.#0");

// Both monthly grids show the same fields; the flag changes the captions and the number format.
// BAKIYE gets no footer sum, unlike GIREN, CIKAN and FARK.
std::vector<TListColumn> MonthColumns(bool amounts) {
    const QString f = amounts ? kMoney : kQty;
    return {Col("AYACIKLAMA", QStringLiteral("Ay - Yıl")),
            Col("GIREN", amounts ? QStringLiteral("Giren Tutar") : QStringLiteral("Giren"), f,
                TSummaryKind::Sum),
            Col("CIKAN", amounts ? QStringLiteral("Çıkan Tutar") : QStringLiteral("Çıkan"), f,
                TSummaryKind::Sum),
            Col("FARK", amounts ? QStringLiteral("Fark Tutarı") : QStringLiteral("Fark"), f,
                TSummaryKind::Sum),
            Col("BAKIYE", amounts ? QStringLiteral("Bakiye Tutar") : QStringLiteral("Bakiye"), f),
            Col("AY", QStringLiteral("Ay")),
            Col("YIL", QStringLiteral("Yıl"))};
}

// Read-only stops the user's typing; btnRaporClick still fills these boxes through SetDecimal.
TNumberEdit *ReadOnlyNumber(QWidget *parent, const QString &format) {
    auto *e = new TNumberEdit(parent);
    e->SetDisplayFormat(format);
    e->setReadOnly(true);
    return e;
}

// Leaving a date edit: the first date never after the last one.
void KeepRangeOrdered(TDateEdit *AFrom, TDateEdit *ATo, bool AFromLeft) {
    // A date that is empty or not valid becomes today first, so the comparison below has two valid
    // dates.
    if (!AFrom->Date().isValid())
        AFrom->SetDate(QDate::currentDate());
    if (!ATo->Date().isValid())
        ATo->SetDate(QDate::currentDate());
    // The edit just left wins and the other follows. With a first date on the 10th and a last date
    // on the 5th, leaving the first moves the last to the 10th; leaving the last moves the first
    // to the 5th.
    if (AFrom->Date() > ATo->Date()) {
        if (AFromLeft)
            ATo->SetDate(AFrom->Date());
        else
            AFrom->SetDate(ATo->Date());
    }
}
} // namespace

TfrmStokHareketRaporu::TfrmStokHareketRaporu(const QString &AStokID, const QString &AStokAdi,
                                             TConnection *AConn)
    : QDialog(nullptr) {
    // The caller's connection comes first, then that of the data module; with neither, the
    // procedures are created with a null connection.
    TConnection *conn = AConn ? AConn : (dmdPrj ? dmdPrj->connDB : nullptr);
    setObjectName(QStringLiteral("frmStokHareketRaporu"));
    // Closing deletes the form, so it has to be created with new and must not be used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::Tool);
    resize(985, 661);
    spRapor = new TStoredProc(conn);
    spDepo = new TStoredProc(conn);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("İlk Tarih"), this));
    edtIlkTarih = new TDateEdit(this);
    edtIlkTarih->setObjectName(QStringLiteral("edtIlkTarih"));
    top->addWidget(edtIlkTarih);
    top->addWidget(new QLabel(QStringLiteral("Son Tarih"), this));
    edtSonTarih = new TDateEdit(this);
    edtSonTarih->setObjectName(QStringLiteral("edtSonTarih"));
    top->addWidget(edtSonTarih);
    top->addWidget(new QLabel(QStringLiteral("Depo Kodu"), this));
    edtDepoKodu = new TLookupEdit(this);
    edtDepoKodu->setObjectName(QStringLiteral("edtDepoKodu"));
    top->addWidget(edtDepoKodu);
    // Holds the ID of the chosen warehouse out of sight, beside the code the user sees.
    // btnRaporClick reads this edit, and an empty one means no warehouse was chosen.
    edtDepoID = new QLineEdit(this);
    edtDepoID->setObjectName(QStringLiteral("edtDepoID"));
    edtDepoID->hide();
    btnYazdir = new QPushButton(QStringLiteral("Yazdır"), this);
    btnExcel = new QPushButton(QStringLiteral("Excel"), this);
    btnRapor = new QPushButton(QStringLiteral("Rapor"), this);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnExcel->setObjectName(QStringLiteral("btnExcel"));
    btnRapor->setObjectName(QStringLiteral("btnRapor"));
    top->addWidget(btnYazdir);
    top->addWidget(btnExcel);
    top->addWidget(btnRapor);
    top->addStretch();

    // The order of the tabs is part of the logic: btnRaporClick takes index 1 for the warehouse
    // balances and btnExcelClick takes index 0 for the movements. A tab inserted before these
    // needs changes there.
    pgRapor = new QTabWidget(this);
    pgRapor->setObjectName(QStringLiteral("pgRapor"));
    auto *movementPage = new QWidget(pgRapor);
    auto *movementLayout = new QVBoxLayout(movementPage);
    grdHareket = new TListGrid(movementPage);
    grdHareket->setObjectName(QStringLiteral("grdHareket"));
    // GIREN, CIKAN and BAKIYE carry no summary because UpdateFooter writes their footer cells from
    // absolute values; TUTAR and DOVIZTUTARI are summed by the grid.
    grdHareket->SetColumns(
        {Col("BELGETARIHI", QStringLiteral("Belge Tarihi")),
         Col("BELGEKODU", QStringLiteral("Belge Kodu")),
         Col("HAREKETACIKLAMA", QStringLiteral("Hareket Tipi")),
         Col("BIRIM", QStringLiteral("Birim")),
         Col("GIREN", QStringLiteral("Giren"), kQty),
         Col("CIKAN", QStringLiteral("Çıkan"), kQty),
         Col("BAKIYE", QStringLiteral("Bakiye"), kQty),
         Col("BIRIMFIYAT", QStringLiteral("Birim Fiyat")),
         Col("TUTAR", QStringLiteral("Tutar"), kMoney, TSummaryKind::Sum),
         Col("DEPOKODU", QStringLiteral("Depo Kodu")),
         Col("ACIKLAMA", QStringLiteral("Açıklama")),
         Col("DOVIZADI", QStringLiteral("Döviz Adı")),
         Col("DOVIZTUTARI", QStringLiteral("Döviz Tutarı"), kMoney, TSummaryKind::Sum),
         Col("ILISKILISTOKADI", QStringLiteral("İlişkili Stok Adı")),
         Col("ID", QString(), QString(), TSummaryKind::None, false),
         Col("ILKTARIH", QString(), QString(), TSummaryKind::None, false),
         Col("SONTARIH", QString(), QString(), TSummaryKind::None, false),
         Col("STOKKODU", QString(), QString(), TSummaryKind::None, false),
         Col("STOKADI", QString(), QString(), TSummaryKind::None, false),
         Col("HAREKETTIPID", QString(), QString(), TSummaryKind::None, false),
         Col("BELGEID", QString(), QString(), TSummaryKind::None, false),
         Col("DETAYID", QString(), QString(), TSummaryKind::None, false)});
    grdHareket->SetFooterVisible(true);
    movementLayout->addWidget(grdHareket);
    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Dönem İçi Toplam"), movementPage));
    edtGiren = ReadOnlyNumber(movementPage, kQty);
    edtCikan = ReadOnlyNumber(movementPage, kQty);
    edtBakiye = ReadOnlyNumber(movementPage, kQty);
    edtTutar = ReadOnlyNumber(movementPage, kMoney);
    edtGiren->setObjectName(QStringLiteral("edtGiren"));
    edtCikan->setObjectName(QStringLiteral("edtCikan"));
    edtBakiye->setObjectName(QStringLiteral("edtBakiye"));
    edtTutar->setObjectName(QStringLiteral("edtTutar"));
    for (QWidget *w :
         {(QWidget *)edtGiren, (QWidget *)edtCikan, (QWidget *)edtBakiye, (QWidget *)edtTutar})
        totals->addWidget(w);
    movementLayout->addLayout(totals);
    pgRapor->addTab(movementPage, QStringLiteral("Hareket Raporu"));

    auto *depotPage = new QWidget(pgRapor);
    auto *depotLayout = new QVBoxLayout(depotPage);
    grdDepo = new TListGrid(depotPage);
    grdDepo->setObjectName(QStringLiteral("grdDepo"));
    grdDepo->SetColumns({Col("DEPOADI", QStringLiteral("Depo Adı")),
                         Col("GIREN", QStringLiteral("Giren Miktar"), QString(), TSummaryKind::Sum),
                         Col("CIKAN", QStringLiteral("Çıkan Miktar"), QString(), TSummaryKind::Sum),
                         Col("BAKIYE", QStringLiteral("Bakiye"), QString(), TSummaryKind::Sum),
                         Col("TOPLAMTUTAR", QStringLiteral("Tutar"), kMoney, TSummaryKind::Sum),
                         Col("ILKALISTARIHI", QStringLiteral("İlk Alış Tarihi")),
                         Col("SONSATISTARIHI", QStringLiteral("Son Satış Tarihi")),
                         Col("GUNFARK", QStringLiteral("Fark(Gün)")),
                         Col("ORTSATGUN", QStringLiteral("Kaç.G.Bir Sat.")),
                         Col("SATISCOUNT", QStringLiteral("Kaç Ayrı Tar.Sat.")),
                         Col("RBG", QStringLiteral("RBG")),
                         Col("SAPMAGUN", QStringLiteral("Sapma (Gün)")),
                         Col("DEPOID", QString(), QString(), TSummaryKind::None, false)});
    grdDepo->SetFooterVisible(true);
    depotLayout->addWidget(grdDepo);
    depotLayout->addWidget(new QLabel(
        QStringLiteral("Depo Bakiyelerinin Hesaplanması İçin Lütfen [Rapor Al] Butonuna Basınız."),
        depotPage));
    pgRapor->addTab(depotPage, QStringLiteral("Depo / Şube Bakiyeleri"));

    grdAyTutar = new TListGrid(pgRapor);
    grdAyTutar->setObjectName(QStringLiteral("grdAyTutar"));
    grdAyTutar->SetColumns(MonthColumns(true));
    grdAyTutar->SetFooterVisible(true);
    pgRapor->addTab(grdAyTutar, QStringLiteral("Yıllık Hareket - Tutarsal"));
    chtTutar = NewMonthlyChart(pgRapor);
    pgRapor->addTab(chtTutar, QStringLiteral("Yıllık Tutarsal Grafik"));
    grdAyMiktar = new TListGrid(pgRapor);
    grdAyMiktar->setObjectName(QStringLiteral("grdAyMiktar"));
    grdAyMiktar->SetColumns(MonthColumns(false));
    grdAyMiktar->SetFooterVisible(true);
    pgRapor->addTab(grdAyMiktar, QStringLiteral("Yıllık Hareket - Miktarsal"));
    chtMiktar = NewMonthlyChart(pgRapor);
    pgRapor->addTab(chtMiktar, QStringLiteral("Yıllık Miktarsal Grafik"));
    for (TListGrid *g : {grdHareket, grdDepo, grdAyTutar, grdAyMiktar})
        g->SetEmptyText(QStringLiteral("<Gösterilecek Veri Bulunamadı>"));

    btnKapat = new QPushButton(QStringLiteral("Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pgRapor);
    layout->addLayout(bottom);

    connect(btnRapor, &QPushButton::clicked, this, [this] { btnRaporClick(); });
    connect(btnYazdir, &QPushButton::clicked, this, [this] { btnYazdirClick(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { btnExcelClick(); });
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the first report runs at the end of the constructor, so that load can fill
    // the footer too.
    connect(grdHareket, &TListGrid::RowsChanged, this, [this] { UpdateFooter(); });
    WarehouseCriterion(fCriteria, edtDepoKodu, edtDepoID, conn);
    // Sends the focus events of both dates through eventFilter, which keeps the range in order.
    edtIlkTarih->installEventFilter(this);
    edtSonTarih->installEventFilter(this);

    edtIlkTarih->SetDate(QDate::currentDate().addDays(-30));
    edtSonTarih->SetDate(QDate::currentDate());
    // The tab and fStokID must be set before btnRaporClick is called below: it chooses the
    // procedure by the tab and sends fStokID as @STOKID.
    pgRapor->setCurrentIndex(0);
    fStokID = AStokID;
    fStokAdi = AStokAdi;
    setWindowTitle(QStringLiteral("Stok Hareket Raporu [") + AStokAdi + QStringLiteral("]"));
    btnRaporClick();
}

// The global pointer is cleared only if it names this form; another registered instance stays
// registered.
TfrmStokHareketRaporu::~TfrmStokHareketRaporu() {
    spRapor->Close();
    spDepo->Close();
    delete spRapor;
    delete spDepo;
    if (frmStokHareketRaporu == this)
        frmStokHareketRaporu = nullptr;
}

// Both dates are checked first, whichever tab is open, although the warehouse balances do not use
// them. A database error is shown to the user, and whatever was loaded before it stays on screen.
void TfrmStokHareketRaporu::btnRaporClick() {
    if (!edtIlkTarih->Date().isValid()) {
        Prompt().ErrorBox(QStringLiteral("İlk Tarih Bilgisi Düzgün Girilmemiş.!"));
        return;
    }
    if (!edtSonTarih->Date().isValid()) {
        Prompt().ErrorBox(QStringLiteral("Son Tarih Bilgisi Düzgün Girilmemiş.!"));
        return;
    }
    try {
        // On the warehouse tab just that grid is loaded; the movements and months keep the rows of
        // their last report.
        if (pgRapor->currentIndex() == 1) {
            spDepo->Close();
            spDepo->SetProcedureName(QStringLiteral("SP_STOK_HAREKET_DEPO_REPORT;1"));
            spDepo->Parameters.Refresh();
            spDepo->ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
            // Without a warehouse the parameter stays as Refresh left it, rather than being sent
            // as 0.
            if (!edtDepoID->text().isEmpty())
                spDepo->ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().toLongLong();
            spDepo->Open();
            grdDepo->SetData(spDepo->Data());
            return;
        }
        spRapor->Close();
        spRapor->SetProcedureName(QStringLiteral("SP_STOK_HAREKET_REPORT;1"));
        spRapor->Parameters.Refresh();
        spRapor->ParamByName(QStringLiteral("@STOKID")) = fStokID.toLongLong();
        if (!edtDepoID->text().isEmpty())
            spRapor->ParamByName(QStringLiteral("@DEPOID")) = edtDepoID->text().toLongLong();
        // Both dates are sent as the start of their day.
        spRapor->ParamByName(QStringLiteral("@ILKTARIH")) = edtIlkTarih->Date().startOfDay();
        spRapor->ParamByName(QStringLiteral("@SONTARIH")) = edtSonTarih->Date().startOfDay();
        spRapor->Open();
        grdHareket->SetData(spRapor->Data());
        // The result sets are read strictly in this order: movements, monthly amounts, monthly
        // quantities. If one does not come, its grid and chart keep what they showed before.
        if (spRapor->NextRecordset()) {
            grdAyTutar->SetData(spRapor->Data());
            FillMonthlyChart(chtTutar, spRapor->Data());
        }
        if (spRapor->NextRecordset()) {
            grdAyMiktar->SetData(spRapor->Data());
            FillMonthlyChart(chtMiktar, spRapor->Data());
        }
        // Taken from the grid, because spRapor has moved on to the monthly result sets by now.
        const THareketToplam period = DonemIciToplam(grdHareket->Model()->Data());
        edtGiren->SetDecimal(period.Giren);
        edtCikan->SetDecimal(period.Cikan);
        edtTutar->SetDecimal(period.Tutar);
        edtBakiye->SetDecimal(period.Bakiye);
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
    }
}

// The opening row is counted here, so the BAKIYE cell includes the balance carried into the
// period, unlike edtBakiye.
void TfrmStokHareketRaporu::UpdateFooter() {
    const THareketToplam t = HareketFooter(grdHareket->Model()->Data());
    grdHareket->SetFooterText(QStringLiteral("GIREN"), FormatFloat(kQty, t.Giren));
    grdHareket->SetFooterText(QStringLiteral("CIKAN"), FormatFloat(kQty, t.Cikan));
    grdHareket->SetFooterText(QStringLiteral("BAKIYE"), FormatFloat(kQty, t.Bakiye));
}

// Gives the title, an empty line, then the stock's name with the date range. The dates are read
// from the edits at the moment of the call.
QString TfrmStokHareketRaporu::PrintHeader() const {
    const QString range = fStokAdi + QStringLiteral(" (") +
                          edtIlkTarih->Date().toString(ShortDateFormat()) + QStringLiteral(" - ") +
                          edtSonTarih->Date().toString(ShortDateFormat()) + QStringLiteral(")");
    return TurkishToAscii(QStringLiteral("STOK EKSTRESİ")).toUpper() + QStringLiteral("\n\n") +
           TurkishToAscii(range).toUpper();
}

// Prints the movement grid whichever tab is open.
void TfrmStokHareketRaporu::btnYazdirClick() {
    grdHareket->PrintPreview(PrintHeader());
}

void TfrmStokHareketRaporu::btnExcelClick() {
    ExportGridToExcel(pgRapor->currentIndex() == 0 ? *grdHareket : *grdAyTutar);
}

// Escape takes the same way out as btnKapat, and with WA_DeleteOnClose that also frees the form.
void TfrmStokHareketRaporu::keyPressEvent(QKeyEvent *AEvent) {
    if (AEvent->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

// The event is acted on but not consumed: the base's answer is returned, so the date edit still
// handles its own loss of focus.
bool TfrmStokHareketRaporu::eventFilter(QObject *AObject, QEvent *AEvent) {
    if (AEvent->type() == QEvent::FocusOut && (AObject == edtIlkTarih || AObject == edtSonTarih))
        KeepRangeOrdered(edtIlkTarih, edtSonTarih, AObject == edtIlkTarih);
    return QDialog::eventFilter(AObject, AEvent);
}
