// What an exact sum of decimal movements costs through the procedure layer:
// a procedure that sums 1,000,000 movements of a decimal column against the
// bare "SELECT SUM(...)" over the same column, in the same run. On SQLite the
// bare SUM is already the connection's exact one; the native floating sum
// (TOTAL) is printed beside it for scale. Prints the ratio; goal <= 1.5.
// SQLite always; PostgreSQL too when TALVO_TEST_PG names a server.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
// Both backends go through RunFor, which stores the connection string in a shared global, builds
// the database, refills the table and runs the benchmarks, each on a connection of its own opened
// from that global. The table and its procedure are declared in main before the first RunFor. The
// rows go in by batches that divide evenly: 1,000,000 / 500 gives 2,000 inserts.
constexpr int kMovements = 1000000;
// Has to divide kMovements, because Fill steps by whole batches: with 300 the table would end up
// with 1,000,200 rows.
constexpr int kBatch = 500;

QString gConnectionString;

void Declare() {
    TSchema::Company().AddTable(
        {"TBL_BENCH_HAREKET", {DecimalColumn("TUTAR", 21, 6, true, 0)}, {}});
    // The procedure runs the same aggregate as BM_SumBare, so the ratio shows the layer's cost and
    // not that of a different query.
    TProcCatalogue::Company().Register(TProcDef{
        "SP_BENCH_HAREKET_TOPLAM",
        {},
        [](TProcContext &ctx) { ctx.Select("SELECT SUM(TUTAR) AS TOPLAM FROM TBL_BENCH_HAREKET"); },
        true});
}

std::unique_ptr<TConnection> Connect() {
    auto c = std::make_unique<TConnection>();
    c->ConnectionString = gConnectionString;
    if (!c->Open())
        std::abort();
    c->Session().UserID = 1;
    return c;
}

void Fill() {
    auto c = Connect();
    // Clears rows an earlier run may have left in the same database, so the sum covers exactly
    // kMovements rows.
    c->Exec("DELETE FROM TBL_BENCH_HAREKET").finish();
    QStringList marks;
    for (int i = 0; i < kBatch; ++i)
        marks << "(?)";
    const QString sql = "INSERT INTO TBL_BENCH_HAREKET (TUTAR) VALUES " + marks.join(", ");
    std::vector<QVariant> binds;
    // The first argument runs from 1000 to 1499, and the same 500 values serve all 2,000
    // statements.
    for (int i = 0; i < kBatch; ++i)
        binds.push_back(QVariant::fromValue(TDecimal::FromParts(1000 + i, 2)));
    // Without one transaction around the loop, SQLite would commit each insert by itself.
    c->BeginTrans();
    for (int done = 0; done < kMovements; done += kBatch)
        c->Exec(sql, binds).finish();
    c->CommitTrans();
}

void BM_SumProcedure(benchmark::State &state) {
    auto c = Connect();
    for (auto _ : state) {
        // Built anew on each pass, so naming the procedure, refreshing its parameters and opening
        // it all count in the time, while opening the connection does not.
        TStoredProc sp(c.get());
        sp.SetProcedureName("SP_BENCH_HAREKET_TOPLAM;1");
        sp.Parameters.Refresh();
        sp.Open();
        benchmark::DoNotOptimize(sp.FieldByName("TOPLAM").AsDecimal());
    }
}

void BM_SumBare(benchmark::State &state) {
    auto c = Connect();
    QSqlQuery q(c->Database());
    for (auto _ : state) {
        q.exec("SELECT SUM(TUTAR) FROM TBL_BENCH_HAREKET");
        q.next();
        benchmark::DoNotOptimize(q.value(0));
        q.finish();
    }
}

void BM_TotalNative(benchmark::State &state) {
    auto c = Connect();
    QSqlQuery q(c->Database());
    for (auto _ : state) {
        // TOTAL is SQLite's own aggregate, which is why RunFor registers this benchmark for that
        // backend only.
        q.exec("SELECT TOTAL(TUTAR) FROM TBL_BENCH_HAREKET");
        q.next();
        benchmark::DoNotOptimize(q.value(0));
        q.finish();
    }
}

void RunFor(const QString &cs, const char *label, bool sqlite) {
    gConnectionString = cs;
    const TSetupResult setup = CreateOrUpgradeDatabase(cs);
    if (!setup.Ok) {
        std::fprintf(stderr, "%s: %s\n", label, qPrintable(setup.Error));
        return;
    }
    Fill();
    // The registry is global to the benchmark library, so a second backend would otherwise run the
    // first one's entries again.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("SumProcedure", BM_SumProcedure)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("SumBare", BM_SumBare)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    if (sqlite)
        benchmark::RegisterBenchmark("TotalNative", BM_TotalNative)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = Time(reporter, "SumBare");
    // A bare time of zero prints 0.00 instead of dividing by it; 30 ms against 25 ms prints 1.20.
    std::printf("%s ratio sum of %d decimal movements, procedure / bare SUM: %.2f (goal <= 1.5)\n",
                label, kMovements, bare > 0 ? Time(reporter, "SumProcedure") / bare : 0.0);
    if (sqlite && Time(reporter, "TotalNative") > 0)
        std::printf("%s exact SUM / native floating TOTAL: %.2f\n", label,
                    bare / Time(reporter, "TotalNative"));
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterDatabaseObjects();
    Declare();
    QTemporaryDir dir;
    RunFor("Provider=SQLite;Data Source=" + dir.path() + "/bench.db", "SQLite", true);
    const QString pg = qEnvironmentVariable("TALVO_TEST_PG");
    if (!pg.isEmpty()) {
        RunFor(pg + ";Database=talvo_bench_decimal", "PostgreSQL", false);
        // PostgreSQL refuses to drop the database a session is connected to, so the drop goes
        // through the postgres database.
        TConnection server;
        server.ConnectionString = pg + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS talvo_bench_decimal WITH (FORCE)");
    }
    return 0;
}
