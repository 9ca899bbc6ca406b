// What a scanned barcode costs on the touch sale: over 200,000 stocks with a
// barcode each and a price of the sales price type, one scan added to a sale
// through the item entry (the code lookup, the features check, the row data,
// the row fill, the row's arithmetic and the totals; no window, so nothing is
// painted) against a bare indexed read of the barcode's stock and its price,
// in the same run. A second pair times the scan that fills the 200th row of a
// sale against the one that fills its first. Prints both ratios for SQLite
// and, when TALVO_TEST_PG names a server, for PostgreSQL. Goals: the scan
// within 2 times the bare read; the 200th row within 1.5 times the first.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "pos/sale/Sale.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kStocks = 200000;

std::unique_ptr<TConnection> gConn;
qint64 gFiyatTip = 0;
TSaleSettings gSettings;
TSaleSeams gSeams;
ISaleView gView;
int gNext = 0;

QString Barcode(int i) {
    return QStringLiteral("86%1").arg(qint64(i), 11, 10, QLatin1Char('0'));
}

// The barcode of a stock spread over the table, a new one at every call.
QString NextBarcode() {
    gNext = (gNext + 7919) % kStocks;
    return Barcode(gNext + 1);
}

qint64 Insert(const char *AProc, std::initializer_list<std::pair<const char *, QVariant>> AValues) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QLatin1String(AProc));
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AValues)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return TField(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt();
}

void Fill(TConnection &c) {
    const qint64 adet = Insert("SP_BIRIM_INSERT;1", {{"@BIRIM", QStringLiteral("ADET")}});
    const qint64 kdv = Insert("SP_KDV_MAIN_INSERT;1", {{"@KDV", 8}});
    gFiyatTip = Insert("SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", QStringLiteral("PERAKENDE")},
                                                 {"@ALISSATIS", QStringLiteral("S")},
                                                 {"@GECERLIFIYAT", QStringLiteral("E")}});
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (c.Provider() == TProvider::PostgreSQL) {
        c.ExecScript(
            QStringLiteral(
                "INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, BIRIMID, TOPTANKDVID, "
                "PERAKENDEKDVID, CALISMASEKLI, TARTILI, CREATEDATE, CREATEUSERID) SELECT i, "
                "'STK' || lpad(i::text, 7, '0'), 'ÜRÜN ' || i, %2, %3, %3, 'T', '', now(), 1 "
                "FROM generate_series(1, %1) AS i;"
                "INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BIRIMID, BARKODMIKTAR, CREATEDATE, "
                "CREATEUSERID) SELECT i, '86' || lpad(i::text, 11, '0'), %2, 1, now(), 1 FROM "
                "generate_series(1, %1) AS i;"
                "INSERT INTO TBL_STOK_FIYAT (STOKID, FIYATTIPID, FIYAT, CREATEDATE, CREATEUSERID) "
                "SELECT i, %4, 1 + (i % 997) / 4.0, now(), 1 FROM generate_series(1, %1) AS i;"
                "SELECT setval(pg_get_serial_sequence('tbl_stok_main', 'id'), %1);"
                "ANALYZE")
                .arg(kStocks)
                .arg(adet)
                .arg(kdv)
                .arg(gFiyatTip));
        return;
    }
    c.BeginTrans();
    QSqlQuery stock(c.Database());
    stock.prepare("INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, BIRIMID, TOPTANKDVID, "
                  "PERAKENDEKDVID, CALISMASEKLI, TARTILI, CREATEDATE, CREATEUSERID) VALUES (?, ?, "
                  "?, ?, ?, ?, 'T', '', ?, 1)");
    QSqlQuery barcode(c.Database());
    barcode.prepare("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BIRIMID, BARKODMIKTAR, "
                    "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, 1, ?, 1)");
    QSqlQuery price(c.Database());
    price.prepare("INSERT INTO TBL_STOK_FIYAT (STOKID, FIYATTIPID, FIYAT, CREATEDATE, "
                  "CREATEUSERID) VALUES (?, ?, ?, ?, 1)");
    for (int i = 1; i <= kStocks; ++i) {
        for (const QVariant &v :
             {QVariant(i), QVariant(QStringLiteral("STK%1").arg(i, 7, 10, QLatin1Char('0'))),
              QVariant(QStringLiteral("ÜRÜN %1").arg(i)), QVariant(adet), QVariant(kdv),
              QVariant(kdv), QVariant(now)})
            stock.addBindValue(v);
        barcode.addBindValue(i);
        barcode.addBindValue(Barcode(i));
        barcode.addBindValue(adet);
        barcode.addBindValue(now);
        price.addBindValue(i);
        price.addBindValue(gFiyatTip);
        price.addBindValue(QVariant::fromValue(TDecimal(1 + i % 997)));
        price.addBindValue(now);
        if (!stock.exec() || !barcode.exec() || !price.exec())
            std::abort();
    }
    c.CommitTrans();
    c.ExecScript("ANALYZE");
}

std::unique_ptr<TSale> NewSale() {
    auto sale = std::make_unique<TSale>(*gConn, gSettings, gSeams, gView);
    sale->FiyatTipID = QString::number(gFiyatTip);
    sale->DovizID = QStringLiteral("1");
    return sale;
}

void Scan(TSale &ASale) {
    ASale.TypeCode(ASale.Rows.FirstEmptyCode(), NextBarcode());
}

// A sale of ARows - 1 rows; each run sells the ARows-th row and is undone
// outside the timing.
void ScanAtRow(benchmark::State &state, int ARow) {
    std::unique_ptr<TSale> sale = NewSale();
    for (int r = 1; r < ARow; ++r)
        Scan(*sale);
    const int count = sale->Rows.RowCount();
    Scan(*sale); // once before the timing, as every leg
    for (auto _ : state) {
        state.PauseTiming();
        while (sale->Rows.RowCount() > count)
            sale->Rows.RemoveRow(sale->Rows.RowCount() - 1);
        sale->Rows.ClearRow(ARow);
        sale->CalculateTotals();
        state.ResumeTiming();
        Scan(*sale);
    }
    if (!sale->Rows.IsFilled(ARow))
        std::abort();
}

void BM_ScanFirstRow(benchmark::State &s) {
    ScanAtRow(s, 1);
}
void BM_ScanRow200(benchmark::State &s) {
    ScanAtRow(s, 200);
}
void BM_BareStockPrice(benchmark::State &s) {
    QSqlQuery q(gConn->Database());
    q.prepare("SELECT S.ID, S.STOKADI, F.FIYAT FROM TBL_STOK_BARKOD B JOIN TBL_STOK_MAIN S ON "
              "S.ID = B.STOKID LEFT JOIN TBL_STOK_FIYAT F ON F.STOKID = S.ID AND F.FIYATTIPID = ? "
              "WHERE B.BARKOD = ?");
    MeasureAfterOneCall(s, [&] {
        q.addBindValue(gFiyatTip);
        q.addBindValue(NextBarcode());
        if (!q.exec() || !q.next())
            std::abort();
        benchmark::DoNotOptimize(q.value(2));
        q.finish();
    });
}

bool RunFor(const QString &ACs, const char *ALabel, int argc, char **argv) {
    gConn = OpenBenchDatabase(ACs, ALabel);
    if (!gConn)
        return false;
    std::printf("== %s: filling %d stocks ...\n", ALabel, kStocks);
    Fill(*gConn);
    gSettings = TSaleSettings();
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("ScanFirstRow", BM_ScanFirstRow)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ScanRow200", BM_ScanRow200)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareStockPrice", BM_BareStockPrice)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double scan = Ratio(reporter, "ScanFirstRow", "BareStockPrice");
    const double row200 = Ratio(reporter, "ScanRow200", "ScanFirstRow");
    // The table's colours end without a line of their own.
    std::printf("\n%s scan %8.1f us, bare %8.1f us, ratio %5.2f, goal <= 2: %s\n", ALabel,
                Time(reporter, "ScanFirstRow"), Time(reporter, "BareStockPrice"), scan,
                scan <= 2 ? "met" : "NOT met");
    std::printf("%s row 200 %8.1f us, row 1 %8.1f us, ratio %5.2f, goal <= 1.5: %s\n", ALabel,
                Time(reporter, "ScanRow200"), Time(reporter, "ScanFirstRow"), row200,
                row200 <= 1.5 ? "met" : "NOT met");
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    RegisterDatabaseObjects();
    CurrentUser = std::make_unique<TUser>(1, "KASA", "", "Kasiyer", false);
    return RunOnEachDatabase(QStringLiteral("quick_sale_entry"),
                             [&](const QString &ACs, const char *ALabel) {
                                 return RunFor(ACs, ALabel, argc, argv);
                             })
               ? 0
               : 1;
}
