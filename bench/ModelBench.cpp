// What a textile model costs, in SQLite and, when TALVO_TEST_PG names a
// server, in PostgreSQL:
// (a) saving a new model of 20 colours x 15 sizes x 3 dimension rows (900
//     cells, each a variant with its stock card made by the stock side's own
//     insert) in one transaction, against 900 stock cards inserted through
//     "SP_STOK_MAIN_INSERT;1" in one transaction; goal at most 2 times; and a
//     second save of the stored model with nothing changed, which writes no
//     stock card and takes under 1 s on SQLite;
// (b) "SP_MODEL_HAREKET_REPORT;1" for that model over 100,000 movements of its
//     variants (a tenth before the range), against a bare indexed read of the
//     range's rows; goal at most 3 times.
// Each insert run is rolled back, so every run starts from the same tables.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// The cell count drives both sides of the first ratio: 20 x 15 x 3 = 900 variants in the model and
// 900 plain stock cards beside it. kDimensions has to match the list of names that Prepare() loops
// over, and kColours and kSizes set its other loops, so kCells stays the number of variants
// SaveModel() sends.
constexpr int kColours = 20, kSizes = 15, kDimensions = 3;
constexpr int kCells = kColours * kSizes * kDimensions;
constexpr int kMovements = 100000, kBefore = kMovements / 10;

// The benchmark bodies are plain functions that take only the state, so the connection and the ids
// they work on are shared here. They belong to one database at a time: RunFor() opens the
// connection, Prepare() fills the ids, and RunFor() drops the connection at the end of the leg.
std::unique_ptr<TConnection> gConn;
std::vector<qint64> gColours, gSizes, gDimensions;
qint64 gSizeScale = 0, gDimensionScale = 0, gStoredModel = 0;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
// Midnight at the start of the last day. The bare read adds one day and compares with "<", so
// movements during 31 December still count.
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
int gReportRows = 0;

// Runs one procedure and hands back its return value, which the callers that insert keep as the
// new row's id. The values are set by name only after the procedure is named and its parameters
// refreshed. It opens no transaction of its own; the caller holds one.
qint64 Call(const QString &AProc, const std::vector<std::pair<QString, QVariant>> &AParams) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(AProc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AParams)
        sp.ParamByName(name) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

// Joins the ids with commas and no spaces, so 4 and 7 become "4,7"; an empty list gives an empty
// string.
QString Ids(const std::vector<qint64> &AIds) {
    QStringList ids;
    for (qint64 id : AIds)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// The database work of the card's save: the header, then every cell sent.
qint64 SaveModel(qint64 AModelID) {
    // An id of 0 means a new model. Any other id takes the update procedure, which gets the id as
    // one more parameter below.
    const QString proc = AModelID == 0 ? QStringLiteral("SP_MODEL_MAIN_INSERT;1")
                                       : QStringLiteral("SP_MODEL_MAIN_UPDATE;1");
    std::vector<std::pair<QString, QVariant>> header{
        // The timed new model beside the stored one needs a code of its own.
        {QStringLiteral("@MODELKODU"),
         AModelID == 0 && gStoredModel != 0 ? QStringLiteral("BN") : QStringLiteral("BM")},
        {QStringLiteral("@MODELADI"), QStringLiteral("BENCH MODEL")},
        {QStringLiteral("@RENKIDS"), Ids(gColours)},
        {QStringLiteral("@BEDENID"), gSizeScale},
        {QStringLiteral("@KAVALAID"), gDimensionScale}};
    if (AModelID != 0)
        header.emplace_back(QStringLiteral("@ID"), AModelID);
    const qint64 id = Call(proc, header);
    // Only the insert's return value is taken as the model's id; after an update the id passed in
    // stays in use.
    const qint64 model = AModelID == 0 ? id : AModelID;
    if (AModelID != 0) {
        // The stored variants, as the card reads them to find the unticked ones.
        TStoredProc list(gConn.get());
        list.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_LIST;1"));
        list.Parameters.Refresh();
        list.ParamByName(QStringLiteral("@MODELID")) = model;
        list.Open();
        benchmark::DoNotOptimize(list.RecordCount());
    }
    // New and stored models go through the same 900 calls, so a resave also sends every cell. One
    // procedure object serves them all, with its parameters refreshed before each call, just as
    // BM_StokInsert does, which keeps the cost per call comparable.
    TStoredProc ins(gConn.get());
    ins.SetProcedureName(QStringLiteral("SP_MODEL_DETAY_INSERT;1"));
    for (qint64 renk : gColours)
        for (qint64 kavala : gDimensions)
            for (qint64 beden : gSizes) {
                ins.Parameters.Refresh();
                ins.ParamByName(QStringLiteral("@MODELID")) = model;
                ins.ParamByName(QStringLiteral("@RENKID")) = renk;
                ins.ParamByName(QStringLiteral("@BEDENDETAYID")) = beden;
                ins.ParamByName(QStringLiteral("@KAVALADETAYID")) = kavala;
                ins.ParamByName(QStringLiteral("@AKTIF")) = true;
                ins.ExecProc();
            }
    return model;
}

// SaveModel() leaves the transaction to its caller. The rollback is outside the timing and removes
// the model, so the next iteration can insert the same code again.
void BM_SaveNewModel(benchmark::State &state) {
    for (auto _ : state) {
        gConn->BeginTrans();
        benchmark::DoNotOptimize(SaveModel(0));
        state.PauseTiming();
        gConn->RollbackTrans();
        state.ResumeTiming();
    }
}

// The codes S0 to S899 repeat in every iteration, which works because each batch is rolled back
// before the next begins. As in BM_SaveNewModel, the timing covers the inserts and not the
// rollback.
void BM_StokInsert(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_INSERT;1"));
    for (auto _ : state) {
        gConn->BeginTrans();
        for (int i = 0; i < kCells; ++i) {
            sp.Parameters.Refresh();
            sp.ParamByName(QStringLiteral("@STOKKODU")) = QStringLiteral("S%1").arg(i);
            sp.ParamByName(QStringLiteral("@STOKADI")) = QStringLiteral("STOK %1").arg(i);
            sp.ExecProc();
        }
        state.PauseTiming();
        gConn->RollbackTrans();
        state.ResumeTiming();
    }
}

// Counts all stock cards, or gives -1 if no row comes back. The query is a reference obtained from
// the connection, so it is finished before returning and leaves no open read behind.
int StockCards() {
    QSqlQuery &q = gConn->Exec(QStringLiteral("SELECT COUNT(*) FROM TBL_STOK_MAIN"));
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    return n;
}

int gResaveWritten = -1;
// Unlike the insert runs, this one commits, and the commit is part of the timing. The count is
// taken before the first save and after the last, so the difference covers all iterations
// together: a single card written by any of them shows up.
void BM_SaveUnchanged(benchmark::State &state) {
    const int before = StockCards();
    for (auto _ : state) {
        gConn->BeginTrans();
        benchmark::DoNotOptimize(SaveModel(gStoredModel));
        gConn->CommitTrans();
    }
    gResaveWritten = StockCards() - before;
}

void BM_Report(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_MODEL_HAREKET_REPORT;1"));
    for (auto _ : state) {
        // The result set of the previous iteration is still open here. The last one stays open
        // after the loop, which is what the row count below reads.
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@MODELID")) = gStoredModel;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    }
    // This count includes the opening row. BM_BareRead uses it less one, so this benchmark has to
    // run first in each leg.
    gReportRows = sp.RecordCount();
    state.counters["rows"] = gReportRows;
}

// The range's rows of the model's variants, without the opening row, the
// names or the balance.
void BM_BareRead(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT H.* FROM TBL_MODEL_DETAY D JOIN TBL_STOK_HAREKET H ON "
                                "H.STOKID = D.STOKID WHERE D.MODELID = ? AND H.TARIH >= ? AND "
                                "H.TARIH < ? ORDER BY H.TARIH, H.ID"),
                 {gStoredModel, kFirst, kLast.addDays(1)}, gReportRows - 1);
}

// Fills a fresh database in the order the ids depend on: colours, sizes and dimension rows, then
// the model built from them, then movements on the model's variants. All of it is one transaction,
// committed before the statistics are gathered.
void Prepare() {
    // Every leg starts afresh: the model of an earlier leg lives in another database.
    gStoredModel = 0;
    gColours.clear();
    gSizes.clear();
    gDimensions.clear();
    gConn->BeginTrans();
    for (int i = 0; i < kColours; ++i)
        gColours.push_back(
            Call(QStringLiteral("SP_RENK_TIP_INSERT;1"),
                 {{QStringLiteral("@KOD"), QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))},
                  {QStringLiteral("@ACIKLAMA"), QStringLiteral("RENK %1").arg(i)}}));
    gSizeScale = Call(QStringLiteral("SP_BEDEN_MAIN_INSERT;1"),
                      {{QStringLiteral("@KOD"), QStringLiteral("STD")},
                       {QStringLiteral("@ACIKLAMA"), QStringLiteral("STANDART")}});
    // The sizes run from 30 to 58 in steps of 2.
    for (int i = 0; i < kSizes; ++i)
        gSizes.push_back(Call(QStringLiteral("SP_BEDEN_DETAY_INSERT;1"),
                              {{QStringLiteral("@BEDENID"), gSizeScale},
                               {QStringLiteral("@NUMARASI"), QString::number(30 + 2 * i)}}));
    gDimensionScale = Call(QStringLiteral("SP_KAVALA_MAIN_INSERT;1"),
                           {{QStringLiteral("@KOD"), QStringLiteral("BOY")},
                            {QStringLiteral("@ACIKLAMA"), QStringLiteral("BOY")}});
    for (const char *n : {"K", "N", "U"})
        gDimensions.push_back(Call(QStringLiteral("SP_KAVALA_DETAY_INSERT;1"),
                                   {{QStringLiteral("@KAVALAID"), gDimensionScale},
                                    {QStringLiteral("@NUMARASI"), QLatin1String(n)}}));
    // gStoredModel is still 0 while this call runs, so the stored model gets the code "BM"; later
    // new models see it set and take "BN".
    gStoredModel = SaveModel(0);
    std::vector<qint64> stocks;
    {
        QSqlQuery &q = gConn->Exec(
            QStringLiteral("SELECT STOKID FROM TBL_MODEL_DETAY WHERE MODELID = ? ORDER BY ID"),
            {gStoredModel});
        while (q.next())
            stocks.push_back(q.value(0).toLongLong());
        q.finish();
    }
    // Movements go round the variants in turn: 100,000 over 900 gives the first 100 variants 112
    // each and the others 111.
    for (int i = 0; i < kMovements; ++i) {
        // The first 10,000 movements lie 10 minutes apart and end 10 minutes before kFirst. The
        // other 90,000 start exactly at kFirst, 5 minutes apart, and span about 312 days, so they
        // all fall before kLast.
        const QDateTime when = i < kBefore ? kFirst.addSecs(-qint64(kBefore - i) * 600)
                                           : kFirst.addSecs(qint64(i - kBefore) * 300);
        // Two movements in three put 3 in GIRENMIKTAR, the third puts 2 in CIKANMIKTAR. At the
        // fixed price of 2 the amounts are 6 and 4. As 900 is a multiple of 3, a given variant
        // gets only one of the two kinds.
        const bool in = i % 3 != 0;
        gConn
            ->Exec(QStringLiteral("INSERT INTO TBL_STOK_HAREKET (STOKID, HAREKETTIPID, BELGEID, "
                                  "BELGEKODU, TARIH, GIRENMIKTAR, CIKANMIKTAR, FIYAT, TUTAR, "
                                  "DOVIZTUTARI, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, "
                                  "?, ?, 2, ?, 0, ?, 1)"),
                   {stocks[size_t(i) % stocks.size()], in ? 1 : 2, i + 1,
                    QStringLiteral("B%1").arg(i + 1), when, in ? 3 : 0, in ? 0 : 2, in ? 6 : 4,
                    QDateTime::currentDateTime()})
            .finish();
    }
    gConn->CommitTrans();
    // Gathers the planner's statistics once the rows are in, so the report and the bare read are
    // planned for the loaded tables.
    gConn->ExecScript(QStringLiteral("ANALYZE"));
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    std::printf("== %s: a model of %d variants, %d movements ...\n", label, kCells, kMovements);
    Prepare();

    // Drops the benchmarks registered by an earlier leg, which would otherwise run again here.
    // They run in the order registered, so Report has to stay ahead of BareRead.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("SaveNewModel", BM_SaveNewModel)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("StokInsert", BM_StokInsert)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("SaveUnchanged", BM_SaveUnchanged)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Report", BM_Report)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareRead", BM_BareRead)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = Time(reporter, "SaveNewModel"), stok = Time(reporter, "StokInsert");
    const double resave = Time(reporter, "SaveUnchanged");
    const double report = Time(reporter, "Report"), bare = Time(reporter, "BareRead");
    // A pair left out by --benchmark_filter has no ratio to print.
    if (save > 0 && stok > 0)
        std::printf("%s new model %d variants %9.1f ms, stock inserts %9.1f ms, ratio %5.2f, "
                    "goal <= 2: %s\n",
                    label, kCells, save, stok, save / stok, save / stok <= 2 ? "met" : "NOT met");
    if (resave > 0) {
        // The one second limit holds for SQLite alone; elsewhere only the count of written cards
        // decides. The times are in milliseconds, the unit set at registration, hence 1000.
        const bool sqlite = std::string(label) == "SQLite";
        std::printf("%s unchanged save %9.1f ms, stock cards written %d, goal none%s: %s\n", label,
                    resave, gResaveWritten, sqlite ? " and < 1 s" : "",
                    gResaveWritten == 0 && (!sqlite || resave < 1000) ? "met" : "NOT met");
    }
    if (report > 0 && bare > 0)
        std::printf("%s report %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= 3: %s\n",
                    label, gReportRows, report, bare, report / bare,
                    report / bare <= 3 ? "met" : "NOT met");
    // Closes this leg's database before the next one opens. A missed goal is only printed: the leg
    // still returns true, and false is kept for a database that did not open.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("model"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
