// The stock list over every stock of a large database: 100,000 stocks, one in
// ten with a second barcode, in SQLite and, when TALVO_TEST_PG names a server,
// in PostgreSQL. The search without criteria runs through the list as the
// user's Enter runs it and shows the first page; against it a bare prepared
// query that reads the same rows and columns in the same order. The whole list (the first
// page, then every page as the user scrolls to the end) is measured against a
// bare query reading all rows at once. Prints the times, their ratios and the
// memory the process took for the first page and for the whole list beyond
// what it held at rest, with the list open.
// Goals: the first page at most 3 times its bare query; the first page within
// 100 MB of the program at rest.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLists.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kStocks = 100000;

std::unique_ptr<TConnection> gConn;
std::unique_ptr<TfrmlstStok> gList;
int gFirstRows = 0;
int gAllRows = 0;

// The resident memory of the process, in MB: all of it ("VmRSS"), or the
// part that is the process's own ("RssAnon"; the rest is mostly the database
// file as SQLite maps it, pages the system shares with its file cache).
double ResidentMb(const char *AKey = "VmRSS") {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(AKey) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void Fill(TConnection &c) {
    // The rows written by the database itself: one round trip per row would
    // take minutes on PostgreSQL. A shop's master data around them: twenty
    // groups, four VAT rates, the valid sales price type with a price for
    // every other stock (the rest show their own), and movements for every
    // third stock, so that the names, prices and balances the list looks up
    // are found, as in a shop's database.
    const QVariant now = c.NowStamp();
    c.BeginTrans();
    c.Write(QStringLiteral("INSERT INTO TBL_STOK_GRUP (GRUPNO, GRUPADI, CREATEDATE, CREATEUSERID) "
                           "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE "
                           "I < 20) SELECT 'G' || I, 'GRUP ' || I, ?, 1 FROM N"),
            {now});
    c.Write(QStringLiteral("INSERT INTO TBL_KDV_MAIN (KDV, ACIKLAMA, CREATEDATE, CREATEUSERID) "
                           "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE "
                           "I < 4) SELECT I * 5, 'KDV ' || (I * 5), ?, 1 FROM N"),
            {now});
    c.Write(QStringLiteral("INSERT INTO TBL_FIYAT_TIP (ACIKLAMA, ALISSATIS, GECERLIFIYAT, "
                           "CREATEDATE, CREATEUSERID) VALUES ('PERAKENDE', 'S', 'E', ?, 1)"),
            {now});
    c.Write(QStringLiteral(
                "INSERT INTO TBL_STOK_MAIN (STOKKODU, STOKADI, FIYAT, CALISMASEKLI, TARTILI, "
                "GRUPID, PERAKENDEKDVID, CREATEDATE, CREATEUSERID) WITH RECURSIVE N(I) AS "
                "(SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) SELECT 'STK' || (1000000 + "
                "I), 'ÜRÜN ' || I || ' PAKET', (I % 997) / 4.0, 'T', 'H', (SELECT MIN(ID) FROM "
                "TBL_STOK_GRUP) + I % 20, (SELECT MIN(ID) FROM TBL_KDV_MAIN) + I % 4, ?, 1 FROM N"),
            {kStocks, now});
    c.Write(QStringLiteral("INSERT INTO TBL_STOK_FIYAT (STOKID, FIYATTIPID, FIYAT, CREATEDATE, "
                           "CREATEUSERID) SELECT S.ID, T.ID, S.FIYAT + 1, ?, 1 FROM TBL_STOK_MAIN "
                           "S, TBL_FIYAT_TIP T WHERE S.ID % 2 = 0"),
            {now});
    c.Write(QStringLiteral("INSERT INTO TBL_STOK_HAREKET (STOKID, HAREKETTIPID, TARIH, "
                           "GIRENMIKTAR, CIKANMIKTAR, CREATEDATE, CREATEUSERID) SELECT S.ID, 1, "
                           "?, 10, K.K, ?, 1 FROM TBL_STOK_MAIN S JOIN (SELECT 1 AS K UNION ALL "
                           "SELECT 2) K ON S.ID % 3 = 0"),
            {now, now});
    c.Write(QStringLiteral("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, "
                           "CREATEDATE, CREATEUSERID) SELECT S.ID, '86' || (S.ID * 10 + K.K), "
                           "1, ?, 1 FROM TBL_STOK_MAIN S JOIN (SELECT 1 AS K UNION ALL SELECT 2) "
                           "K ON K.K = 1 OR S.ID % 10 = 3"),
            {now});
    c.CommitTrans();
    c.ExecScript(QStringLiteral("ANALYZE"));
}

void SearchAll() {
    for (QLineEdit *e : gList->SearchEdits())
        e->clear();
    gList->Search();
}

void BM_ListFirstPage(benchmark::State &state) {
    MeasureAfterOneCall(state, [] {
        SearchAll();
        benchmark::DoNotOptimize(gList->grdList->RowCount());
    });
    gFirstRows = gList->grdList->RowCount();
    state.counters["rows"] = gFirstRows;
}

// The bare query: the list's rows and columns as one plain statement would
// read them, the code tables joined, the price of the valid sales price type
// (the stock's own where it has none) and the balance of the movements, and
// every value of a row read.
const QString kBare = QStringLiteral(
    "SELECT S.ID, S.STOKADI, S.STOKKODU, SB.BARKOD, G.GRUPADI, COALESCE(F.FIYAT, S.FIYAT) AS "
    "FIYAT, (SELECT COALESCE(SUM(H.GIRENMIKTAR - H.CIKANMIKTAR), 0) FROM TBL_STOK_HAREKET H "
    "WHERE H.STOKID = S.ID) AS BAKIYE, SB.BARKODTIPID, S.MASRAFYUZDE, S.KARYUZDE, S.PLUNO, CASE "
    "S.CALISMASEKLI WHEN 'F' THEN 'FİRMA' WHEN 'D' THEN 'DEPO' ELSE 'TÜMÜ' END AS "
    "CALISMASEKLIDESC, 1 = 1 AS MERKEZAKTIF, RT.RENK, RT.ACIKLAMA AS RENKADI, BD.NUMARASI AS "
    "BEDEN, KD.NUMARASI AS KAVALA, S.CALISMASEKLI, S.ISHALKUNYE, S.DEPTNO, K.KDV, S.TARTILI, "
    "SB.ID AS BARKODID FROM TBL_STOK_MAIN S LEFT JOIN TBL_STOK_BARKOD SB ON SB.STOKID = S.ID "
    "LEFT JOIN TBL_STOK_GRUP G ON G.ID = S.GRUPID LEFT JOIN TBL_STOK_FIYAT F ON F.STOKID = S.ID "
    "AND F.FIYATTIPID = (SELECT T.ID FROM TBL_FIYAT_TIP T WHERE T.ALISSATIS = 'S' ORDER BY CASE "
    "WHEN T.GECERLIFIYAT = 'E' THEN 0 ELSE 1 END, T.ID LIMIT 1) LEFT JOIN TBL_KDV_MAIN K ON K.ID "
    "= S.PERAKENDEKDVID LEFT JOIN TBL_RENK_TIP RT ON RT.ID = S.RENKID LEFT JOIN TBL_BEDEN_DETAY "
    "BD ON BD.ID = S.BEDENDETAYID LEFT JOIN TBL_KAVALA_DETAY KD ON KD.ID = S.KAVALADETAYID ORDER "
    "BY S.ID, SB.ID");
// For comparison only: the stock and barcode columns alone, two values of a
// row read (what the list was measured against before).
const QString kNarrow = QStringLiteral(
    "SELECT S.ID, S.STOKADI, S.STOKKODU, SB.BARKOD, S.FIYAT, SB.BARKODTIPID, SB.ID "
    "FROM TBL_STOK_MAIN S LEFT JOIN TBL_STOK_BARKOD SB ON SB.STOKID = S.ID ORDER BY S.ID, SB.ID");

// The page's size written into the statement: PostgreSQL's generic plan for
// a bound limit reads far more than the page, and planning this statement
// anew at every run costs more than running it.
void BM_BareFirstPage(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(), kBare + QStringLiteral(" LIMIT %1").arg(gFirstRows), {},
                 gFirstRows, false, true);
}

void BM_NarrowFirstPage(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(), kNarrow + QStringLiteral(" LIMIT ?"), {gFirstRows},
                 gFirstRows);
}

void BM_ListWhole(benchmark::State &state) {
    MeasureAfterOneCall(state, [] {
        SearchAll();
        gList->FetchAll();
        benchmark::DoNotOptimize(gList->grdList->RowCount());
    });
    gAllRows = gList->grdList->RowCount();
    state.counters["rows"] = gAllRows;
}

void BM_BareWhole(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(), kBare, {}, gAllRows, false, true);
}

bool Run(const QString &ACs, const char *ALabel, int argc, char **argv) {
    gConn = OpenBenchDatabase(ACs, ALabel);
    if (!gConn)
        return false;
    std::printf("== %s: filling %d stocks ...\n", ALabel, kStocks);
    Fill(*gConn);
    gList = std::make_unique<TfrmlstStok>(false, "ID", QString(), QString(), nullptr, gConn.get());
    gList->resize(900, 500);
    gList->show();
    gList->EnsureCreated();
    QApplication::processEvents();

    // The memory first, in a process that has not read the list yet.
    const double rest = ResidentMb(), restOwn = ResidentMb("RssAnon");
    SearchAll();
    QApplication::processEvents();
    const double firstPage = ResidentMb();
    gList->FetchAll();
    QApplication::processEvents();
    const double whole = ResidentMb(), wholeOwn = ResidentMb("RssAnon");
    const int allRows = gList->grdList->RowCount();

    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("ListFirstPage", BM_ListFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BareFirstPage", BM_BareFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("NarrowFirstPage", BM_NarrowFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("ListWhole", BM_ListWhole)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark("BareWhole", BM_BareWhole)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double ratio = Ratio(reporter, "ListFirstPage", "BareFirstPage");
    std::printf("%s first page (%d rows) %8.2f ms, bare %8.2f ms, ratio %5.2f, goal <= 3: %s\n",
                ALabel, gFirstRows, Time(reporter, "ListFirstPage"),
                Time(reporter, "BareFirstPage"), ratio, ratio <= 3 ? "met" : "NOT met");
    std::printf("%s first page against the stock and barcode columns alone (%.2f ms): %5.2f\n",
                ALabel, Time(reporter, "NarrowFirstPage"),
                Ratio(reporter, "ListFirstPage", "NarrowFirstPage"));
    std::printf("%s whole list (%d rows) %8.0f ms, bare %8.0f ms, ratio %5.2f\n", ALabel, allRows,
                Time(reporter, "ListWhole"), Time(reporter, "BareWhole"),
                Ratio(reporter, "ListWhole", "BareWhole"));
    std::printf("%s memory at rest %.0f MB; first page +%.1f MB (goal <= 100: %s); whole list "
                "+%.0f MB (goal <= 100: %s), of which the process's own +%.0f MB\n",
                ALabel, rest, firstPage - rest, firstPage - rest <= 100 ? "met" : "NOT met",
                whole - rest, whole - rest <= 100 ? "met" : "NOT met", wholeOwn - restOwn);
    gList.reset();
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterDatabaseObjects();
    return RunOnEachDatabase(
               QStringLiteral("stock_list"),
               [&](const QString &cs, const char *label) { return Run(cs, label, argc, argv); })
               ? 0
               : 1;
}
