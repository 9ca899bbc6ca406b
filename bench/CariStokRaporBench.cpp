// What the account stock reports cost over 20,000 stocks and 500,000 stock
// movements with accounts, in SQLite and, when TALVO_TEST_PG names a server,
// in PostgreSQL; the report's account has one sale of every stock (20,000
// lines), the other 480,000 lines belong to 24 other accounts:
// (a) the account stock statement ("SP_CARI_STOK_EKSTRE_REPORT;1") against a
//     bare read of the account's lines with their stocks;
// (b) the sales report ("SP_CARI_STOK_SATIS_REPORT;1") against a bare query
//     grouping the account's lines by stock;
// (c) the shipment proposal ("SP_OZEL_RAPOR_SUBE_SEVKIYAT;1") of the one
//     warehouse all movements are in, 20,000 stocks, against a bare query
//     grouping its movements by stock.
// Goal: at most 3 times the bare query each, and the shipment proposal under
// 5 s on SQLite.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "stock/db/StokHareketDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {
// Each stock gets 500,000 / 20,000 = 25 movements, one of them the report account's, and each of
// the other accounts gets 480,000 / 24 = 20,000 lines.
constexpr int kStocks = 20000;
constexpr int kMovements = 500000;
constexpr int kOtherAccounts = 24;

std::unique_ptr<TConnection> gConn;
qint64 gAccount = 0, gDepo = 0;
std::vector<qint64> gOthers, gStocks;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
// Each count is set by a report's benchmark and then read by its bare partner as the number of
// rows to expect.
int gEkstreRows = 0, gSatisRows = 0, gSevkRows = 0;

// Runs an insert procedure on gConn and hands back its return value, which the callers keep as the
// new row's ID. The parameters are refreshed after the name is set and before any is looked up by
// name.
qint64 Insert(const char *AProc, std::initializer_list<std::pair<const char *, QVariant>> AValues) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QLatin1String(AProc));
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AValues)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

qint64 NewCari(int ANo) {
    return Insert("SP_CARI_MAIN_INSERT;1",
                  {{"@CARIKODU", QStringLiteral("C%1").arg(ANo, 4, 10, QLatin1Char('0'))},
                   {"@CARIADI", QStringLiteral("Cari %1").arg(ANo)}});
}

// Works from the top down, because each row needs the IDs of those before it: branch, warehouse,
// accounts, stocks, then movements.
void Fill() {
    const qint64 sube =
        Insert("SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "S1"}, {"@SUBEADI", "ŞUBE"}});
    gDepo = Insert("SP_DEPO_MAIN_INSERT;1",
                   {{"@DEPOKODU", "D1"}, {"@DEPOADI", "DEPO"}, {"@SUBEID", sube}});
    gAccount = NewCari(0);
    // Starts at 1 because number 0 is already the report's account, code C0000.
    for (int i = 1; i <= kOtherAccounts; ++i)
        gOthers.push_back(NewCari(i));
    gConn->BeginTrans();
    const TTableDef &stok = *TSchema::Company().Table(QStringLiteral("TBL_STOK_MAIN"));
    for (int i = 0; i < kStocks; ++i)
        gStocks.push_back(TableWriter::Insert(
            *gConn, stok,
            {{QStringLiteral("STOKKODU"), QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'))},
             {QStringLiteral("STOKADI"), QStringLiteral("Stok %1").arg(i)}}));
    // Movements are posted in batches of 10,000, so memory holds one batch and not all 500,000
    // rows.
    std::vector<TStokHareketRow> rows;
    rows.reserve(10000);
    for (int i = 0; i < kMovements; ++i) {
        TStokHareketRow r;
        // The first 20,000 movements belong to the report's account. As the stock index is i %
        // kStocks, they touch every stock exactly once.
        const bool own = i < kStocks;
        r.StokID = gStocks[size_t(i % kStocks)];
        r.DepoID = gDepo;
        r.CariID = own ? gAccount : gOthers[size_t(i % kOtherAccounts)];
        // The account's own lines are all type 2, outgoing; the others alternate by i. Movement
        // 20,000 is incoming for stock 0 and 20,001 outgoing for stock 1. As kStocks is even, a
        // stock's other 24 movements all go the same way.
        r.HareketTipID = own || i % 2 ? 2 : 1;
        r.BelgeID = i / 10 + 1;
        r.DetayID = i + 1;
        r.BelgeKodu = QStringLiteral("FT%1").arg(i / 10 + 1);
        // One movement a minute: the account's lines end on 14 January and the last of all falls
        // on 14 December, so every line lies within the reports' period.
        r.Tarih = kFirst.addSecs(qint64(i) * 60);
        (r.HareketTipID == 2 ? r.CikanMiktar : r.GirenMiktar) = TDecimal(1 + i % 7);
        // The amounts follow from the quantity, which runs from 1 to 7: i = 3 gives quantity 4,
        // Tutar 40 and, at 18 percent, KdvTutar 7.20.
        r.Fiyat = 10;
        r.Tutar = TDecimal(10 * (1 + i % 7));
        r.Kdv = 18;
        r.KdvTutar = r.Tutar * TDecimal::FromParts(18, 2);
        rows.push_back(r);
        if (rows.size() == 10000) {
            PostStokHareket(*gConn, rows);
            rows.clear();
        }
    }
    // Posts what is left after the last full batch. With 500,000 movements the batches come out
    // even and the list is empty here; another count would leave a remainder.
    PostStokHareket(*gConn, rows);
    gConn->CommitTrans();
    gConn->ExecScript(QStringLiteral("ANALYZE"));
}

// Shared by the two account reports, which take the same account and period. AList names one more
// parameter to set, and an empty AList leaves that step out. Returns the row count of the last
// run, whose result is still open after the measuring.
int RunReport(benchmark::State &state, const QString &AProc, const QString &AList) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(AProc);
    MeasureAfterOneCall(state, [&] {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIID")) = gAccount;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
        if (!AList.isEmpty())
            sp.ParamByName(AList) = QString();
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    });
    state.counters["rows"] = sp.RecordCount();
    return sp.RecordCount();
}

void BM_Ekstre(benchmark::State &state) {
    gEkstreRows = RunReport(state, QStringLiteral("SP_CARI_STOK_EKSTRE_REPORT;1"), QString());
}

void BM_BareEkstre(benchmark::State &state) {
    // The end is exclusive and one day after kLast, so all of 31 December counts. The join stays
    // in the bare query because the report's lines carry their stocks too.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT H.*, S.STOKKODU, S.STOKADI FROM TBL_STOK_HAREKET H "
                                "JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID WHERE H.CARIID = ? "
                                "AND H.TARIH >= ? AND H.TARIH < ? ORDER BY H.TARIH, H.ID"),
                 {gAccount, kFirst, kLast.addDays(1)}, gEkstreRows);
}

void BM_Satis(benchmark::State &state) {
    gSatisRows =
        RunReport(state, QStringLiteral("SP_CARI_STOK_SATIS_REPORT;1"), QStringLiteral("@STOKIDS"));
}

void BM_BareSatis(benchmark::State &state) {
    // Grouped by stock, the account's lines give one row for each of the 20,000 stocks.
    // RunBareQuery reads columns 0 and 2, so a query passed to it needs at least three.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT H.STOKID, S.STOKKODU, SUM(H.CIKANMIKTAR), SUM(H.TUTAR) "
                                "FROM TBL_STOK_HAREKET H JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID "
                                "WHERE H.CARIID = ? AND H.TARIH >= ? AND H.TARIH < ? "
                                "GROUP BY H.STOKID, S.STOKKODU"),
                 {gAccount, kFirst, kLast.addDays(1)}, gSatisRows);
}

// Does not go through RunReport, because this procedure is given a list of warehouse IDs as text
// and neither an account nor a period.
void BM_Sevkiyat(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_OZEL_RAPOR_SUBE_SEVKIYAT;1"));
    MeasureAfterOneCall(state, [&] {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@DEPOIDS")) = QString::number(gDepo);
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    });
    gSevkRows = sp.RecordCount();
    state.counters["rows"] = gSevkRows;
}

void BM_BareSevkiyat(benchmark::State &state) {
    // No date limit here: the one warehouse holds every movement, so the query sums all 500,000
    // rows.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT H.STOKID, SUM(H.GIRENMIKTAR), SUM(H.CIKANMIKTAR) FROM "
                                "TBL_STOK_HAREKET H WHERE H.DEPOID = ? GROUP BY H.STOKID"),
                 {gDepo}, gSevkRows);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    // IDs from an earlier database must not remain, as Fill appends to both lists. gAccount and
    // gDepo need no reset because Fill overwrites them.
    gOthers.clear();
    gStocks.clear();
    std::printf("== %s: %d stocks, %d movements ...\n", label, kStocks, kMovements);
    Fill();

    benchmark::ClearRegisteredBenchmarks();
    // Warmed up alike: the first run after the fill reads a cold cache.
    benchmark::RegisterBenchmark("Ekstre", BM_Ekstre)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    // Each bare benchmark is registered after its report, since it compares its rows with the
    // count the report has just stored.
    benchmark::RegisterBenchmark("BareEkstre", BM_BareEkstre)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    benchmark::RegisterBenchmark("Satis", BM_Satis)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    benchmark::RegisterBenchmark("BareSatis", BM_BareSatis)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    benchmark::RegisterBenchmark("Sevkiyat", BM_Sevkiyat)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    benchmark::RegisterBenchmark("BareSevkiyat", BM_BareSevkiyat)
        ->Unit(benchmark::kMillisecond)
        ->MinWarmUpTime(0.5);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The tuples are built after the run, so they hold the final row counts. Time looks names up
    // by prefix, which works because no name here begins with another.
    for (const auto &[report, bare, rows] : {std::tuple{"Ekstre", "BareEkstre", gEkstreRows},
                                             std::tuple{"Satis", "BareSatis", gSatisRows},
                                             std::tuple{"Sevkiyat", "BareSevkiyat", gSevkRows}}) {
        const double t = Time(reporter, report), b = Time(reporter, bare);
        if (t > 0 && b > 0)
            std::printf("%s %s %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= 3: %s\n",
                        label, report, rows, t, b, t / b, t / b <= 3 ? "met" : "NOT met");
    }
    // Judged apart from the ratio, so the proposal can meet one goal and miss the other.
    const double sevk = Time(reporter, "Sevkiyat");
    if (sevk > 0 && std::string(label) == "SQLite")
        std::printf("%s Sevkiyat %9.1f ms, goal < 5000 ms: %s\n", label, sevk,
                    sevk < 5000 ? "met" : "NOT met");
    // The connection is closed before main's QCoreApplication goes away, which the global itself
    // would outlive.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    // The lambda passes the command line on to each RunFor, and a false result becomes exit code
    // 1.
    const bool ok =
        RunOnEachDatabase(QStringLiteral("cari_stok"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
