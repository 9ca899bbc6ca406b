// What a cash box's movement page costs: "SP_KASA_HAREKET_REPORT;1" of one
// box with 300,000 movements over a year, every movement type the page offers
// ticked, against a bare indexed read of the same rows in the same run, in
// SQLite and, when TALVO_TEST_PG names a server, in PostgreSQL.
// Goal: at most 2 times the bare query.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"
#include "money/db/KasaDatabase.h"
#include "money/db/ParaHareketDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// One movement every 105 seconds puts the last one (299,999 × 105 s) on 31 December at 13:58:15.
// Up to 300,343 movements fit into 2026 at that spacing; a larger count needs a shorter step in
// Fill, or rows fall past kLast.
constexpr int kMovements = 300000;

std::unique_ptr<TConnection> gConn;
// Fill sets gKasa and gTypes for each database, and both benchmarks filter by them, so the two
// legs ask for the same rows.
qint64 gKasa = 0;
QString gTypes;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
// Written by BM_Report and read by BM_Bare and the printed line, so the report has to run first.
int gRows = 0;

// The branch, warehouse, currency and box type go in first because the box insert needs their IDs.
// Masters and movements share one transaction, which spares a commit per row.
void Fill(TConnection &c) {
    c.BeginTrans();
    const qint64 sube =
        BenchCall(c, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}});
    const qint64 depo = BenchCall(c, "SP_DEPO_MAIN_INSERT;1",
                                  {{"@DEPOKODU", "D"}, {"@DEPOADI", "DEPO"}, {"@SUBEID", sube}});
    const qint64 tl =
        BenchCall(c, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TL"}});
    const qint64 tip = BenchCall(c, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
    gKasa = BenchCall(c, "SP_KASA_MAIN_INSERT;1",
                      {{"@KASAKODU", "K1"},
                       {"@KASAADI", "KASA"},
                       {"@DEPOID", depo},
                       {"@DOVIZID", tl},
                       {"@TIPID", tip}});
    const QList<int> &types = KasaHareketTipleri();
    QStringList list;
    for (const int t : types)
        list << QString::number(t);
    gTypes = list.join(QLatin1Char(','));
    // A movement every 105 seconds of the year, the types in turn.
    for (int i = 0; i < kMovements; ++i) {
        // Of every three movements the first is a credit and the next two are debits: i = 0 fills
        // ALACAK, i = 1 and 2 fill BORC, and the other column gets a zero.
        const bool debit = i % 3 != 0;
        // Amounts run from 10.00 (1000 with two decimals) to 59.99 and then start over.
        const TDecimal amount = TDecimal::FromParts(1000 + i % 5000, 2);
        c.Exec(QStringLiteral("INSERT INTO TBL_KASA_HAREKET (KASAID, HAREKETTIPID, BELGEID, "
                              "DETAYID, BELGEKODU, BELGETARIHI, BORC, ALACAK, DOVIZID, DOVIZKURU, "
                              "DOVIZTUTARI, ACIKLAMA, CREATEDATE, CREATEUSERID) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, '', ?, 1)"),
               {gKasa, types[i % types.size()], i + 1, i + 1, QStringLiteral("B%1").arg(i + 1),
                kFirst.addSecs(qint64(i) * 105), QVariant::fromValue(debit ? amount : TDecimal()),
                QVariant::fromValue(debit ? TDecimal() : amount), tl, QVariant::fromValue(amount),
                QDateTime::currentDateTime()})
            .finish();
    }
    // Runs once after all rows are in and before the commit, so its work belongs to the same
    // transaction as the rows.
    RecomputeParaBakiye(c, TParaHesap::Kasa, gKasa);
    c.CommitTrans();
    // The planner has no current statistics after a bulk load; both queries should be planned with
    // them.
    c.ExecScript(QStringLiteral("ANALYZE"));
}

void BM_Report(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    MeasureAfterOneCall(state, [&] {
        // Closing at the start of the round drops the previous round's result before the
        // parameters are set again, since one TStoredProc serves all rounds.
        sp.Close();
        sp.SetProcedureName(QStringLiteral("SP_KASA_HAREKET_REPORT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@KASAID")) = gKasa;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
        sp.ParamByName(QStringLiteral("@HAREKETTIPIDS")) = gTypes;
        sp.Open();
        gRows = sp.RecordCount();
    });
    state.counters["rows"] = gRows;
}

// The box's movements of the year, of the ticked types, in date order.
void BM_Bare(benchmark::State &state) {
    // The values follow the order of the placeholders: box, first day, end, then one per type.
    // kLast is midnight at the start of 31 December, so the end is a day later and exclusive,
    // which keeps that day's movements in.
    std::vector<QVariant> binds{gKasa, kFirst, kLast.addDays(1)};
    QString marks;
    for (const QString &t : gTypes.split(QLatin1Char(','))) {
        binds.push_back(t.toInt());
        // Builds one mark per bound type, so three types give "?, ?, ?".
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT * FROM TBL_KASA_HAREKET WHERE KASAID = ? AND BELGETARIHI "
                                ">= ? AND BELGETARIHI < ? AND HAREKETTIPID IN (%1) ORDER BY "
                                "BELGETARIHI, ID")
                     .arg(marks),
                 binds, gRows);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    std::printf("== %s: one cash box, %d movements ...\n", label, kMovements);
    Fill(*gConn);

    // RunFor is called once per database, and without this the second call would run the first
    // call's registrations again.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("KasaHareketReport", BM_Report)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KasaHareketBare", BM_Bare)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double t = Time(reporter, "KasaHareketReport"), b = Time(reporter, "KasaHareketBare");
    // Both times must be positive, which also keeps the division defined. For example 90 ms
    // against 45 ms gives 2.00, which still meets the goal.
    if (t > 0 && b > 0)
        std::printf("%s cash-box movements %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= "
                    "2: %s\n",
                    label, gRows, t, b, t / b, t / b <= 2 ? "met" : "NOT met");
    // Closes this database before the next one is opened. A connection left in the global would
    // outlive main's QCoreApplication.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    // The exit code tells whether the databases could be run; a missed goal is only printed.
    const bool ok =
        RunOnEachDatabase(QStringLiteral("money"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
