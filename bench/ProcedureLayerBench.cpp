// What the procedure layer costs over a raw prepared statement on the same
// database: (a) single-row inserts in one transaction, (b) record navigation on
// a large table. Prints the ratio of each pair; the layer should stay within 1.5.
// SQLite always; PostgreSQL too when TALVO_TEST_PG names a server.
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {
constexpr int kInserts = 100000;
constexpr int kTableRows = 100000;
constexpr int kNavigations = 10000;

QString gConnectionString;

void Declare() {
    TTableDef t{"TBL_BENCH_ITEM",
                {{"KOD", TColumnType::Text, 20},
                 {"AD", TColumnType::Text, 50},
                 {"MIKTAR", TColumnType::Float}},
                {}};
    TSchema::Company().AddTable(t);
    RegisterCrudProcedures(t, TProcCatalogue::Company());
}

std::unique_ptr<TConnection> Connect() {
    auto c = std::make_unique<TConnection>();
    c->ConnectionString = gConnectionString;
    if (!c->Open())
        std::abort();
    c->Session().UserID = 1;
    return c;
}

void Clear(TConnection &c) {
    c.Exec("DELETE FROM TBL_BENCH_ITEM").finish();
}

void BM_InsertLayer(benchmark::State &state) {
    auto c = Connect();
    for (auto _ : state) {
        state.PauseTiming();
        Clear(*c);
        state.ResumeTiming();
        c->BeginTrans();
        TStoredProc sp(c.get());
        sp.SetProcedureName("SP_BENCH_ITEM_INSERT;1");
        for (int i = 0; i < kInserts; ++i) {
            sp.Parameters.Refresh();
            sp.ParamByName("@KOD") = QString::number(i);
            sp.ParamByName("@AD") = QStringLiteral("Ürün");
            sp.ParamByName("@MIKTAR") = double(i) / 4;
            sp.ExecProc();
            benchmark::DoNotOptimize(sp.ReturnValue());
        }
        c->CommitTrans();
    }
}

void BM_InsertRaw(benchmark::State &state) {
    auto c = Connect();
    for (auto _ : state) {
        state.PauseTiming();
        Clear(*c);
        state.ResumeTiming();
        c->BeginTrans();
        QSqlQuery q(c->Database());
        q.prepare("INSERT INTO TBL_BENCH_ITEM (KOD, AD, MIKTAR, CREATEDATE, CREATEUSERID) "
                  "VALUES (?, ?, ?, ?, ?) RETURNING ID");
        for (int i = 0; i < kInserts; ++i) {
            q.bindValue(0, QString::number(i));
            q.bindValue(1, QStringLiteral("Ürün"));
            q.bindValue(2, double(i) / 4);
            q.bindValue(3, QDateTime::currentDateTime());
            q.bindValue(4, 1);
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(0));
            q.finish();
        }
        c->CommitTrans();
    }
}

void Fill(TConnection &c) {
    Clear(c);
    c.BeginTrans();
    QSqlQuery q(c.Database());
    q.prepare("INSERT INTO TBL_BENCH_ITEM (KOD, AD, MIKTAR) VALUES (?, ?, ?)");
    for (int i = 0; i < kTableRows; ++i) {
        q.bindValue(0, QString::number(i));
        q.bindValue(1, i % 2 ? "A" : "B");
        q.bindValue(2, i);
        q.exec();
    }
    c.CommitTrans();
}

qint64 FirstId(TConnection &c) {
    QSqlQuery q(c.Database());
    q.exec("SELECT MIN(ID) FROM TBL_BENCH_ITEM");
    q.next();
    return q.value(0).toLongLong();
}

void BM_NavigateLayer(benchmark::State &state) {
    auto c = Connect();
    for (auto _ : state) {
        qint64 id = FirstId(*c);
        TStoredProc sp(c.get());
        sp.SetProcedureName("SP_FIND_ID;1");
        for (int i = 0; i < kNavigations; ++i) {
            sp.Parameters.Refresh();
            sp.ParamByName("@CURRENTID") = id;
            sp.ParamByName("@TABLENAME") = "TBL_BENCH_ITEM";
            sp.ParamByName("@NEXTPRIOR") = "N";
            sp.Open();
            id = sp.FieldByName("ID").AsLargeInt();
            benchmark::DoNotOptimize(sp.FieldByName("RECORDCOUNT").AsInteger());
        }
    }
}

// The same statements the navigation runs, prepared once by hand.
void BM_NavigateRaw(benchmark::State &state) {
    auto c = Connect();
    QSqlQuery first(c->Database()), last(c->Database()), next(c->Database()), count(c->Database());
    first.prepare("SELECT MIN(ID) FROM TBL_BENCH_ITEM WHERE 1 = 1");
    last.prepare("SELECT MAX(ID) FROM TBL_BENCH_ITEM WHERE 1 = 1");
    next.prepare("SELECT MIN(ID) FROM TBL_BENCH_ITEM WHERE 1 = 1 AND ID > ?");
    count.prepare("SELECT COUNT(*) FROM TBL_BENCH_ITEM WHERE 1 = 1");
    for (auto _ : state) {
        qint64 id = FirstId(*c);
        for (int i = 0; i < kNavigations; ++i) {
            first.exec();
            first.next();
            benchmark::DoNotOptimize(first.value(0));
            first.finish();
            last.exec();
            last.next();
            benchmark::DoNotOptimize(last.value(0));
            last.finish();
            next.bindValue(0, id);
            next.exec();
            next.next();
            id = next.value(0).toLongLong();
            next.finish();
            count.exec();
            count.next();
            benchmark::DoNotOptimize(count.value(0).toInt());
            count.finish();
        }
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

double Ratio(const RatioReporter &r, const char *layer, const char *raw) {
    for (const auto &[name, t] : r.times)
        if (name.rfind(layer, 0) == 0)
            for (const auto &[name2, t2] : r.times)
                if (name2.rfind(raw, 0) == 0 && t2 > 0)
                    return t / t2;
    return 0;
}

void RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConnectionString = cs;
    const TSetupResult setup = CreateOrUpgradeDatabase(cs);
    if (!setup.Ok) {
        std::fprintf(stderr, "%s: %s\n", label, qPrintable(setup.Error));
        return;
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("InsertLayer", BM_InsertLayer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("InsertRaw", BM_InsertRaw)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("NavigateLayer", BM_NavigateLayer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("NavigateRaw", BM_NavigateRaw)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    {
        auto c = Connect();
        Fill(*c); // the navigation table; the insert runs clear it first
    }
    // The navigation pair must run on the full table: run it before the inserts.
    RatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    std::printf("== %s\n", label);
    benchmark::RunSpecifiedBenchmarks(&reporter, "Navigate.*");
    benchmark::RunSpecifiedBenchmarks(&reporter, "Insert.*");
    std::printf("%s ratio (a) inserts, layer / raw: %.2f\n", label,
                Ratio(reporter, "InsertLayer", "InsertRaw"));
    std::printf("%s ratio (b) navigation, layer / raw: %.2f\n", label,
                Ratio(reporter, "NavigateLayer", "NavigateRaw"));
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    Declare();
    QTemporaryDir dir;
    RunFor("Provider=SQLite;Data Source=" + dir.path() + "/bench.db", "SQLite", argc, argv);
    const QString pg = qEnvironmentVariable("TALVO_TEST_PG");
    if (!pg.isEmpty()) {
        const QString cs = pg + ";Database=talvo_bench";
        RunFor(cs, "PostgreSQL", argc, argv);
        TConnection server;
        server.ConnectionString = pg + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS talvo_bench WITH (FORCE)");
    }
    return 0;
}
