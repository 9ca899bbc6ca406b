// What the procedure layer costs over a bare prepared statement on the same
// database, each pair in one run:
//   (a) single-row inserts in one transaction (a batch job's posting loop),
//   (b) record navigation on a large table,
//   (c) the exact-barcode search of the stock list ("SP_STOK_MAIN_BROWSE;1"
//       with "@BARKOD") against the bare statement that reads the same row,
//   (d) a one-row insert procedure called on its own (its own transaction)
//       against the bare insert in its own transaction.
// Prints the ratio of each pair. Goals: (c) and (d) at most 3; (a) and (b)
// within 1.5. SQLite always; PostgreSQL too when TALVO_TEST_PG names a server.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchRatio.h"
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
// kNavigations must stay below kTableRows, or the walk from the first row would run off the end of
// the table. BarcodeOf asks for a stock's second barcode, so kBarcodesPerStock must be at least 2.
constexpr int kInserts = 100000;
constexpr int kTableRows = 100000;
constexpr int kNavigations = 10000;
constexpr int kStocks = 20000;
constexpr int kBarcodesPerStock = 2;
constexpr int kSearches = 5000;
constexpr int kSingleInserts = 2000;

// Set by RunFor before anything connects. Each benchmark opens its own connection from it, so no
// prepared statement or open result passes from one to another.
QString gConnectionString;

// Adds the benchmark's table to the company schema and registers its procedures from the same
// definition. It must run before RunFor sets up a database. The statements below also use ID,
// CREATEDATE and CREATEUSERID, which are not listed here.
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
    // The same user number that the raw inserts bind as CREATEUSERID.
    c->Session().UserID = 1;
    return c;
}

void Clear(TConnection &c) {
    c.Exec("DELETE FROM TBL_BENCH_ITEM").finish();
}

// Every iteration starts from an empty table, and the clearing is kept out of the time. The
// transaction, the procedure object and the per-row parameter refresh are all inside it, since
// they belong to the cost of a posting loop.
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
            // Quarters are exact in binary, so the value is stored without rounding: row 7 gets
            // 1.75. The raw insert binds the same figures.
            sp.ParamByName("@MIKTAR") = double(i) / 4;
            sp.ExecProc();
            benchmark::DoNotOptimize(sp.ReturnValue());
        }
        c->CommitTrans();
    }
}

// The bare counterpart writes the same three values and fills CREATEDATE and CREATEUSERID by hand.
// Its prepare is timed as well, once per iteration, and spread over 100,000 rows it hardly counts.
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
            // RETURNING makes the insert yield a row, so it has to be fetched before the new ID
            // can be read. The finish afterwards frees the statement for the next row and leaves
            // none open at the commit.
            q.next();
            benchmark::DoNotOptimize(q.value(0));
            q.finish();
        }
        c->CommitTrans();
    }
}

// One call, one transaction: what a form's save of one row costs.
void BM_SingleInsertLayer(benchmark::State &state) {
    auto c = Connect();
    for (auto _ : state) {
        state.PauseTiming();
        Clear(*c);
        state.ResumeTiming();
        TStoredProc sp(c.get());
        sp.SetProcedureName("SP_BENCH_ITEM_INSERT;1");
        for (int i = 0; i < kSingleInserts; ++i) {
            sp.Parameters.Refresh();
            sp.ParamByName("@KOD") = QString::number(i);
            sp.ParamByName("@AD") = QStringLiteral("Ürün");
            sp.ParamByName("@MIKTAR") = double(i) / 4;
            sp.ExecProc();
            benchmark::DoNotOptimize(sp.ReturnValue());
        }
    }
}

void BM_SingleInsertRaw(benchmark::State &state) {
    auto c = Connect();
    QSqlQuery begin(c->Database()), commit(c->Database());
    for (auto _ : state) {
        state.PauseTiming();
        Clear(*c);
        state.ResumeTiming();
        QSqlQuery q(c->Database());
        q.prepare("INSERT INTO TBL_BENCH_ITEM (KOD, AD, MIKTAR, CREATEDATE, CREATEUSERID) "
                  "VALUES (?, ?, ?, ?, ?) RETURNING ID");
        for (int i = 0; i < kSingleInserts; ++i) {
            // Begin and commit surround each single insert, to match the procedure that is called
            // on its own. Moving them out of the loop would turn this into the batch case and
            // spoil the ratio.
            c->BeginTrans();
            q.bindValue(0, QString::number(i));
            q.bindValue(1, QStringLiteral("Ürün"));
            q.bindValue(2, double(i) / 4);
            q.bindValue(3, QDateTime::currentDateTime());
            q.bindValue(4, 1);
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(0));
            q.finish();
            c->CommitTrans();
        }
    }
}

// Fills the table that the navigation pair walks. One transaction holds all 100,000 rows, as a
// commit for each would make the preparation very slow.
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

// Stocks with two barcodes each, written the way the bare statements read them.
void FillStocks(TConnection &c) {
    const QDateTime now = QDateTime::currentDateTime();
    c.BeginTrans();
    QSqlQuery stock(c.Database()), barcode(c.Database());
    stock.prepare("INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, FIYAT, CALISMASEKLI, "
                  "TARTILI, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, 'T', 'H', ?, 1)");
    barcode.prepare("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, CREATEDATE, "
                    "CREATEUSERID) VALUES (?, ?, 1, ?, 1)");
    for (int i = 1; i <= kStocks; ++i) {
        stock.addBindValue(i);
        stock.addBindValue(QStringLiteral("STK%1").arg(i, 7, 10, QLatin1Char('0')));
        stock.addBindValue(QStringLiteral("ÜRÜN %1 PAKET").arg(i));
        stock.addBindValue(double(i % 997) / 4);
        stock.addBindValue(now);
        if (!stock.exec())
            std::abort();
        for (int b = 0; b < kBarcodesPerStock; ++b) {
            barcode.addBindValue(i);
            // The number is i * 2 + b, padded to 11 digits, so no two barcodes are equal: stock 1
            // gets 8600000000002 and 8600000000003, stock 2 goes on with 8600000000004.
            barcode.addBindValue(QStringLiteral("86%1").arg(qint64(i) * kBarcodesPerStock + b, 11,
                                                            10, QLatin1Char('0')));
            barcode.addBindValue(now);
            if (!barcode.exec())
                std::abort();
        }
    }
    c.CommitTrans();
    if (c.Provider() == TProvider::PostgreSQL) {
        // Identity columns do not follow rows written with their own IDs.
        c.Exec("SELECT setval(pg_get_serial_sequence('tbl_stok_main', 'id'), "
               "(SELECT MAX(ID) FROM TBL_STOK_MAIN))")
            .finish();
    }
    // Both databases choose their indexes from these statistics, so they are gathered once the
    // rows are committed.
    c.ExecScript("ANALYZE");
}

// Spreads the searches over the stocks instead of reading them in order. 7919 shares no factor
// with 20,000, so the 5,000 searches hit 5,000 different stocks: i = 0 gives stock 1, i = 1 gives
// stock 7,920 with barcode 8600000015841. The product is an int and would overflow beyond i =
// 271,181.
QString BarcodeOf(int i) {
    const int stock = 1 + (i * 7919) % kStocks;
    return QStringLiteral("86%1").arg(qint64(stock) * kBarcodesPerStock + 1, 11, 10,
                                      QLatin1Char('0'));
}

// One procedure object serves all searches, just as the raw side prepares its statement once. The
// close at the top ends the result of the search before.
void BM_BarcodeLayer(benchmark::State &state) {
    auto c = Connect();
    TStoredProc sp(c.get());
    sp.SetProcedureName("SP_STOK_MAIN_BROWSE;1");
    for (auto _ : state) {
        for (int i = 0; i < kSearches; ++i) {
            sp.Close();
            sp.Parameters.Refresh();
            sp.ParamByName("@BARKOD") = BarcodeOf(i);
            sp.Open();
            // Each barcode was written for exactly one stock, so any other count means the search
            // is not the exact one being measured.
            if (sp.RecordCount() != 1)
                std::abort();
            benchmark::DoNotOptimize(sp.FieldByName("STOKADI").AsString());
        }
    }
}

// The stock and its barcode read by the barcode's index, as the list's row
// needs them.
void BM_BarcodeRaw(benchmark::State &state) {
    auto c = Connect();
    QSqlQuery q(c->Database());
    q.setForwardOnly(true);
    q.prepare("SELECT S.ID, S.STOKADI, S.STOKKODU, SB.BARKOD, S.FIYAT FROM TBL_STOK_MAIN S "
              "JOIN TBL_STOK_BARKOD SB ON SB.STOKID = S.ID WHERE SB.BARKOD = ?");
    for (auto _ : state) {
        for (int i = 0; i < kSearches; ++i) {
            q.bindValue(0, BarcodeOf(i));
            if (!q.exec() || !q.next())
                std::abort();
            benchmark::DoNotOptimize(q.value(1).toString());
            q.finish();
        }
    }
}

// Reads the starting ID instead of assuming 1, since the numbering depends on the database. On an
// empty table MIN gives null and this returns 0.
qint64 FirstId(TConnection &c) {
    QSqlQuery q(c.Database());
    q.exec("SELECT MIN(ID) FROM TBL_BENCH_ITEM");
    q.next();
    return q.value(0).toLongLong();
}

// Each call starts from the ID the call before returned, so the steps form a chain from the first
// row, 10,000 rows forward. The record count is read too, as the raw side also fetches it.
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
            // Past the last row MIN would give null, so id would become 0 and the walk would begin
            // again. 10,000 steps over 100,000 rows never get that far.
            id = next.value(0).toLongLong();
            next.finish();
            count.exec();
            count.next();
            benchmark::DoNotOptimize(count.value(0).toInt());
            count.finish();
        }
    }
}

// Sets up one database, fills it, runs the four pairs and prints their ratios. If the setup fails,
// it prints the error and leaves this database out.
void RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConnectionString = cs;
    const TSetupResult setup = CreateOrUpgradeDatabase(cs);
    if (!setup.Ok) {
        std::fprintf(stderr, "%s: %s\n", label, qPrintable(setup.Error));
        return;
    }
    // The list of benchmarks is global to the process, so the registrations of the database before
    // must go first.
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
    benchmark::RegisterBenchmark("BarcodeLayer", BM_BarcodeLayer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BarcodeRaw", BM_BarcodeRaw)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("SingleInsertLayer", BM_SingleInsertLayer)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("SingleInsertRaw", BM_SingleInsertRaw)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    {
        // The block closes the filling connection before any benchmark opens its own.
        auto c = Connect();
        Fill(*c); // the navigation table; the insert runs clear it first
        FillStocks(*c);
    }
    // The navigation pair must run on the full table: run it before the inserts.
    RatioReporter reporter;
    benchmark::Initialize(&argc, argv);
    std::printf("== %s\n", label);
    // The patterns decide the order here, not the registration, where the inserts come first. The
    // "^" matters: a plain "Insert" would also match the SingleInsert pair. All four runs report
    // to the same object, so the ratios below can find every time.
    benchmark::RunSpecifiedBenchmarks(&reporter, "^Navigate");
    benchmark::RunSpecifiedBenchmarks(&reporter, "^Barcode");
    benchmark::RunSpecifiedBenchmarks(&reporter, "^Insert");
    benchmark::RunSpecifiedBenchmarks(&reporter, "^SingleInsert");
    std::printf("%s ratio (a) inserts in one transaction, layer / raw: %.2f\n", label,
                Ratio(reporter, "InsertLayer", "InsertRaw"));
    std::printf("%s ratio (b) navigation, layer / raw: %.2f\n", label,
                Ratio(reporter, "NavigateLayer", "NavigateRaw"));
    std::printf("%s ratio (c) exact barcode search, layer / raw: %.2f (goal <= 3)\n", label,
                Ratio(reporter, "BarcodeLayer", "BarcodeRaw"));
    std::printf("%s ratio (d) one-row insert, own transaction, layer / raw: %.2f (goal <= 3)\n",
                label, Ratio(reporter, "SingleInsertLayer", "SingleInsertRaw"));
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    Declare();
    // Holds the SQLite file and deletes it on leaving main, so it must outlive the run.
    QTemporaryDir dir;
    RunFor("Provider=SQLite;Data Source=" + dir.path() + "/bench.db", "SQLite", argc, argv);
    const QString pg = qEnvironmentVariable("TALVO_TEST_PG");
    if (!pg.isEmpty()) {
        const QString cs = pg + ";Database=talvo_bench";
        RunFor(cs, "PostgreSQL", argc, argv);
        // A database cannot be dropped over a connection to itself, so this one goes to
        // "postgres". FORCE ends any session still open on the benchmark's database.
        TConnection server;
        server.ConnectionString = pg + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS talvo_bench WITH (FORCE)");
    }
    return 0;
}
