// What the account ledger costs, in SQLite and, when TALVO_TEST_PG names a
// server, in PostgreSQL:
// (a) posting 100,000 movements through PostCariHareket (documents of ten
//     lines on 100 accounts, the balances kept) in one transaction, against
//     bare prepared inserts of the same rows; goal at most 1.5 times;
// (b) "SP_CARI_HAREKET_REPORT;1" for one account with 50,000 movements before
//     the period and 50,000 in it, against a bare indexed read of the period's
//     rows; goal at most 3 times, and under 1 s on SQLite.
// Each posting run is rolled back, so every run starts from the same table.
#include "accounts/db/CariHareketDatabase.h"
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/StoredProc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// One posting run writes 100,000 / 10 = 10,000 documents, and as document d goes to account d %
// 100, each account gets 100 documents per run. Keep the row count a multiple of the lines per
// document, or the division drops the remainder.
constexpr int kPostRows = 100000;
constexpr int kLinesPerDocument = 10;
constexpr int kAccounts = 100;
constexpr int kBefore = 50000, kInPeriod = 50000;

// The benchmark functions take only a State, so the connection and the IDs reach them through
// these variables, which RunFor sets before it starts the benchmarks.
std::unique_ptr<TConnection> gConn;
std::vector<qint64> gAccounts;
qint64 gReportAccount = 0;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
// Set by BM_Report and read by BM_BareRead as the count to expect, so the report has to run first.
int gReportRows = 0;

// Builds a document's lines from its number alone, so both posting legs write the same rows.
// Document 205 goes to gAccounts[5] with BelgeID 206 and code FT206, dated 205 minutes after the
// start, 03:25 on 1 January.
std::vector<TCariHareketRow> Document(int ADoc) {
    std::vector<TCariHareketRow> rows(kLinesPerDocument);
    const QDateTime when = kFirst.addSecs(qint64(ADoc) * 60);
    for (int l = 0; l < kLinesPerDocument; ++l) {
        TCariHareketRow &r = rows[size_t(l)];
        r.CariID = gAccounts[size_t(ADoc % kAccounts)];
        r.HareketTipID = 2;
        r.BelgeID = ADoc + 1;
        r.DetayID = l + 1;
        r.BelgeKodu = QStringLiteral("FT%1").arg(ADoc + 1);
        r.BelgeTarihi = when;
        r.VadeTarihi = when.addDays(30);
        r.Borc = TDecimal::FromParts(12345 + l, 2);
        r.Aciklama = QStringLiteral("Satış");
    }
    return rows;
}

// The documents are built inside the measured time, here and in BM_RawInsert alike, so that cost
// weighs on both legs.
void BM_Post(benchmark::State &state) {
    for (auto _ : state) {
        gConn->BeginTrans();
        for (int d = 0; d < kPostRows / kLinesPerDocument; ++d)
            benchmark::DoNotOptimize(PostCariHareket(*gConn, Document(d)));
        // The clock stands still during the rollback, as undoing the rows is no part of posting
        // them.
        state.PauseTiming();
        gConn->RollbackTrans();
        state.ResumeTiming();
    }
}

// The same rows with a statement prepared once and nothing kept.
void BM_RawInsert(benchmark::State &state) {
    for (auto _ : state) {
        // One transaction for all rows, as in BM_Post: committing each insert by itself would add
        // 100,000 commits to this leg and flatter the ratio.
        gConn->BeginTrans();
        for (int d = 0; d < kPostRows / kLinesPerDocument; ++d)
            for (const TCariHareketRow &r : Document(d))
                gConn
                    ->Exec(QStringLiteral(
                               "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, "
                               "DETAYID, BELGEKODU, BELGETARIHI, VADETARIHI, BORC, ALACAK, "
                               "DOVIZTUTARI, ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {r.CariID, r.HareketTipID, r.BelgeID, r.DetayID, r.BelgeKodu,
                            r.BelgeTarihi, r.VadeTarihi, QVariant::fromValue(r.Borc),
                            QVariant::fromValue(r.Alacak), QVariant::fromValue(r.DovizTutari),
                            r.Aciklama, QDateTime::currentDateTime(), 1})
                    .finish();
        state.PauseTiming();
        gConn->RollbackTrans();
        state.ResumeTiming();
    }
}

void FillReportAccount(TConnection &c) {
    c.BeginTrans();
    // Rows before the period step by 300 s and end at i = 49,999, five minutes before it starts;
    // row 50,000 falls exactly on kFirst. Steps of 600 s then bring the last row to 14 December,
    // so the period holds exactly kInPeriod rows.
    for (int i = 0; i < kBefore + kInPeriod; ++i) {
        // Half a year before the period, then the period's year.
        const QDateTime when = i < kBefore ? kFirst.addSecs(-qint64(kBefore - i) * 300)
                                           : kFirst.addSecs(qint64(i - kBefore) * 600);
        // Every third movement is a credit of type 12, the others are debits of type 2: i = 0 is a
        // credit, i = 1 and 2 are debits.
        const bool debit = i % 3 != 0;
        const TDecimal amount = TDecimal::FromParts(1000 + i % 5000, 2);
        c.Exec(QStringLiteral("INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, "
                              "BELGEKODU, BELGETARIHI, BORC, ALACAK, DOVIZTUTARI, CREATEDATE, "
                              "CREATEUSERID) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 1)"),
               {gReportAccount, debit ? 2 : 12, i + 1, QStringLiteral("B%1").arg(i + 1), when,
                QVariant::fromValue(debit ? amount : TDecimal()),
                QVariant::fromValue(debit ? TDecimal() : amount), QDateTime::currentDateTime()})
            .finish();
    }
    c.CommitTrans();
    // Gathers the planner's statistics after the bulk fill; without them a plan may rest on wrong
    // guesses about the table's size.
    c.ExecScript(QStringLiteral("ANALYZE"));
}

void BM_Report(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_CARI_HAREKET_REPORT;1"));
    for (auto _ : state) {
        // Closing, refreshing and binding are repeated in every run, so the time is that of a
        // whole call and not of Open alone.
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIID")) = gReportAccount;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    }
    // The last run's result is still open here. Its count includes the opening row, which is why
    // BM_BareRead expects one fewer.
    gReportRows = sp.RecordCount();
    state.counters["rows"] = gReportRows;
}

// The period's rows without the opening row, the joins or the balances.
void BM_BareRead(benchmark::State &state) {
    // The bound dates as the connection writes them, so both read the same rows.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT * FROM TBL_CARI_HAREKET WHERE CARIID = ? AND BELGETARIHI "
                                ">= ? AND BELGETARIHI < ? ORDER BY BELGETARIHI, ID"),
                 {gReportAccount, kFirst, kLast.addDays(1)}, gReportRows - 1);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    gAccounts.clear();
    // Runs one past kAccounts: numbers 0 to 99 take the posted documents, and number 100, code
    // C0100, is the report's. Posting therefore never adds to the account the report reads.
    for (int i = 0; i <= kAccounts; ++i) {
        TStoredProc sp(gConn.get());
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIKODU")) =
            QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
        sp.ParamByName(QStringLiteral("@CARIADI")) = QStringLiteral("Cari %1").arg(i);
        sp.ExecProc();
        const qint64 id = sp.ReturnValue().toLongLong();
        if (i == kAccounts)
            gReportAccount = id;
        else
            gAccounts.push_back(id);
    }
    std::printf("== %s: %d movements for the report's account ...\n", label, kBefore + kInPeriod);
    FillReportAccount(*gConn);

    // The registry belongs to the process, so a second call for another database would otherwise
    // run the first call's benchmarks again.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("Post", BM_Post)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("RawInsert", BM_RawInsert)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Has to stay ahead of BareRead, since benchmarks run in the order they are registered and
    // BareRead needs gReportRows.
    benchmark::RegisterBenchmark("Report", BM_Report)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareRead", BM_BareRead)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time matches by prefix, which is needed here because a fixed iteration count becomes part of
    // the benchmark's name. The figures are in milliseconds, the unit set at registration.
    const double post = Time(reporter, "Post"), raw = Time(reporter, "RawInsert");
    const double report = Time(reporter, "Report"), bare = Time(reporter, "BareRead");
    const double postRatio = raw > 0 ? post / raw : 0, reportRatio = bare > 0 ? report / bare : 0;
    // A pair left out by --benchmark_filter has no ratio to print.
    if (post > 0 && raw > 0)
        std::printf("%s posting %d  %9.1f ms, raw %9.1f ms, ratio %5.2f, goal <= 1.5: %s\n", label,
                    kPostRows, post, raw, postRatio, postRatio <= 1.5 ? "met" : "NOT met");
    // Only SQLite has the time limit: 1,200 ms against a bare 500 ms is a ratio of 2.4, which
    // meets the goal on PostgreSQL but not on SQLite.
    const bool fast = report < 1000 || std::string(label) != "SQLite";
    if (report > 0 && bare > 0)
        std::printf("%s report %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= 3%s: %s\n",
                    label, gReportRows, report, bare, reportRatio,
                    std::string(label) == "SQLite" ? " and < 1 s" : "",
                    reportRatio <= 3 && fast ? "met" : "NOT met");
    // Closes the connection while main's QCoreApplication still exists; left to the global's
    // destructor, it would close after it.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("ledger"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
