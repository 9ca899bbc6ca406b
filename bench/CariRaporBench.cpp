// What the account reports cost over 20,000 accounts and 500,000 movements,
// in SQLite and, when TALVO_TEST_PG names a server, in PostgreSQL, each
// against a bare query over the same movements in the same run:
// (a) "SP_CARI_HESAP_EKSTRE_REPORT;1" of one account with 50,000 movements
//     against a bare indexed read of those rows;
// (b) "SP_CARI_BORC_ALACAK_REPORT" of all accounts and
// (c) "SP_CARI_AYLIK_BAKIYE_REPORT" of all accounts, each against a bare
//     grouped sum of the movements.
// Goal: at most 3 times the bare query, and (b) and (c) under 5 s on SQLite.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kAccounts = 20000;
constexpr int kMovements = 500000;
constexpr int kStatementRows = 50000;

std::unique_ptr<TConnection> gConn;
std::vector<qint64> gAccounts;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
int gStatementRows = 0, gBorcAlacakRows = 0, gMonthlyRows = 0;

void Fill(TConnection &c) {
    c.BeginTrans();
    for (int i = 0; i < kAccounts; ++i) {
        TStoredProc sp(&c);
        sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@CARIKODU")) =
            QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        sp.ParamByName(QStringLiteral("@CARIADI")) = QStringLiteral("Cari %1").arg(i);
        sp.ExecProc();
        gAccounts.push_back(sp.ReturnValue().toLongLong());
    }
    // The first account carries the statement's rows, all in the period; the
    // others share the rest, dated from half a year before the period on.
    for (int i = 0; i < kMovements; ++i) {
        const qint64 cari =
            i < kStatementRows ? gAccounts[0] : gAccounts[size_t(1 + (i % (kAccounts - 1)))];
        const QDateTime when = i < kStatementRows
                                   ? kFirst.addSecs(qint64(i) * 600)
                                   : kFirst.addSecs(qint64(i % 100000) * 600 - 365LL * 86400 / 2);
        const bool debit = i % 3 != 0;
        const TDecimal amount = TDecimal::FromParts(1000 + i % 5000, 2);
        c.Exec(QStringLiteral("INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, "
                              "BELGEKODU, BELGETARIHI, VADETARIHI, BORC, ALACAK, DOVIZTUTARI, "
                              "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1)"),
               {cari, debit ? 2 : 12, i + 1, QStringLiteral("B%1").arg(i + 1), when,
                when.addDays(30), QVariant::fromValue(debit ? amount : TDecimal()),
                QVariant::fromValue(debit ? TDecimal() : amount), QDateTime::currentDateTime()})
            .finish();
    }
    c.CommitTrans();
    c.ExecScript(QStringLiteral("ANALYZE"));
}

int OpenReport(TStoredProc &sp, const char *AName, qint64 ACariID) {
    sp.Close();
    sp.SetProcedureName(QString::fromLatin1(AName));
    sp.Parameters.Refresh();
    if (ACariID) {
        sp.ParamByName(QStringLiteral("@CARIID")) = ACariID;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
    } else if (sp.Parameters.FindParam(QStringLiteral("@ILKTARIH"))) {
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
    }
    sp.Open();
    return sp.RecordCount();
}

void BM_Statement(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    MeasureAfterOneCall(state, [&] {
        gStatementRows = OpenReport(sp, "SP_CARI_HESAP_EKSTRE_REPORT;1", gAccounts[0]);
    });
    state.counters["rows"] = gStatementRows;
}

// The statement's rows of the period in date order, without the carried
// balance's row, the running balance or the letter.
void BM_StatementBare(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT * FROM TBL_CARI_HAREKET WHERE CARIID = ? AND BELGETARIHI "
                                ">= ? AND BELGETARIHI < ? ORDER BY BELGETARIHI, ID"),
                 {gAccounts[0], kFirst, kLast.addDays(1)}, gStatementRows - 1);
}

void BM_BorcAlacak(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    MeasureAfterOneCall(state,
                        [&] { gBorcAlacakRows = OpenReport(sp, "SP_CARI_BORC_ALACAK_REPORT", 0); });
    state.counters["rows"] = gBorcAlacakRows;
}

void BM_Monthly(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    MeasureAfterOneCall(state,
                        [&] { gMonthlyRows = OpenReport(sp, "SP_CARI_AYLIK_BAKIYE_REPORT", 0); });
    state.counters["rows"] = gMonthlyRows;
}

// Every account's debits and credits in one grouped pass over the movements.
void BM_GroupedSum(benchmark::State &state) {
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT CARIID, SUM(BORC), SUM(ALACAK) FROM TBL_CARI_HAREKET "
                                "GROUP BY CARIID"),
                 {}, kAccounts);
}

void Print(const RatioReporter &r, const char *label, const char *what, const char *layer,
           const char *bare, int rows, bool timeGoal) {
    const double t = Time(r, layer), b = Time(r, bare);
    if (t <= 0 || b <= 0)
        return;
    const bool sqlite = std::string(label) == "SQLite";
    const bool fast = !timeGoal || !sqlite || t < 5000;
    std::printf("%s %s %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= 3%s: %s\n", label,
                what, rows, t, b, t / b, timeGoal && sqlite ? " and < 5 s" : "",
                t / b <= 3 && fast ? "met" : "NOT met");
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    gAccounts.clear();
    std::printf("== %s: %d accounts, %d movements ...\n", label, kAccounts, kMovements);
    Fill(*gConn);

    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("Statement", BM_Statement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("StatementBare", BM_StatementBare)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BorcAlacak", BM_BorcAlacak)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Monthly", BM_Monthly)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("GroupedSum", BM_GroupedSum)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Print(reporter, label, "statement", "Statement", "StatementBare", gStatementRows, false);
    Print(reporter, label, "debit/credit", "BorcAlacak", "GroupedSum", gBorcAlacakRows, true);
    Print(reporter, label, "monthly", "Monthly", "GroupedSum", gMonthlyRows, true);
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("report"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
