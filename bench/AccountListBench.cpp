// What a search of the account list costs on a large database: 100,000
// accounts, each with its first address, 30,000 of them with special codes, in
// SQLite and, when TALVO_TEST_PG names a server, in PostgreSQL. Each search
// kind (exact code, code prefix, name fragment "*YILDIZ*", one special-code
// slot shown in the group column) runs through "SP_CARI_MAIN_BROWSE;1" as the
// account list calls it, against a bare prepared query on the same indexes
// that only reads the matching rows. Prints each time and the ratio.
// Goals: code and prefix under 20 ms each, the fragment under 10 ms, the
// special code under 50 ms.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kAccounts = 100000;
constexpr int kWithCodes = 30000; // the first ones
constexpr int kSlotValues = 30;   // values of slot 3, spread evenly

std::unique_ptr<TConnection> gConn;
qint64 gSlotValue = 0; // the value of slot 3 searched for

// One account in two hundred has "YILDIZ" in the middle of its name.
QString NameOf(int i) {
    return i % 200 == 13 ? QStringLiteral("KUZEY YILDIZ TİCARET %1").arg(i)
                         : QStringLiteral("ÖRNEK CARİ %1 LTD").arg(i);
}

void Fill(TConnection &c) {
    for (int v = 1; v <= kSlotValues; ++v)
        c.Exec(QStringLiteral("INSERT INTO TBL_OZEL_KOD_CARI (ID, OZELKODNO, OZELKOD, CREATEDATE, "
                              "CREATEUSERID) VALUES (?, 3, ?, ?, 1)"),
               {v, QStringLiteral("BÖLGE %1").arg(v), QDateTime::currentDateTime()})
            .finish();
    gSlotValue = 7;
    if (c.Provider() == TProvider::PostgreSQL) {
        // The same rows, written by the server itself: one round trip per row
        // would take minutes.
        c.ExecScript(QStringLiteral(
            "INSERT INTO TBL_CARI_MAIN (ID, CARIKODU, CARIADI, VERGINO, CREATEDATE, "
            "CREATEUSERID) SELECT i, 'CR' || lpad(i::text, 7, '0'), "
            "CASE WHEN i % 200 = 13 THEN 'KUZEY YILDIZ TİCARET ' || i "
            "ELSE 'ÖRNEK CARİ ' || i || ' LTD' END, lpad(i::text, 10, '0'), now(), 1 "
            "FROM generate_series(1, 100000) AS i;"
            "INSERT INTO TBL_CARI_ADRES (CARIID, ADRES, TELEFON, CREATEDATE, CREATEUSERID) "
            "SELECT i, 'Sokak ' || i, '0532 ' || i, now(), 1 FROM generate_series(1, 100000) AS i;"
            "INSERT INTO TBL_CARI_OZEL_KOD (CARIID, OZELKODID3, CREATEDATE, CREATEUSERID) "
            "SELECT i, 1 + i % 30, now(), 1 FROM generate_series(1, 30000) AS i;"
            "SELECT setval(pg_get_serial_sequence('tbl_cari_main', 'id'), 100000);"
            "ANALYZE"));
        return;
    }
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    c.BeginTrans();
    {
        QSqlQuery cari(c.Database());
        cari.prepare("INSERT INTO TBL_CARI_MAIN (ID, CARIKODU, CARIADI, VERGINO, CREATEDATE, "
                     "CREATEUSERID) VALUES (?, ?, ?, ?, ?, 1)");
        QSqlQuery adres(c.Database());
        adres.prepare("INSERT INTO TBL_CARI_ADRES (CARIID, ADRES, TELEFON, CREATEDATE, "
                      "CREATEUSERID) VALUES (?, ?, ?, ?, 1)");
        QSqlQuery kod(c.Database());
        kod.prepare("INSERT INTO TBL_CARI_OZEL_KOD (CARIID, OZELKODID3, CREATEDATE, CREATEUSERID) "
                    "VALUES (?, ?, ?, 1)");
        for (int i = 1; i <= kAccounts; ++i) {
            cari.addBindValue(i);
            cari.addBindValue(QStringLiteral("CR%1").arg(i, 7, 10, QLatin1Char('0')));
            cari.addBindValue(NameOf(i));
            cari.addBindValue(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')));
            cari.addBindValue(now);
            adres.addBindValue(i);
            adres.addBindValue(QStringLiteral("Sokak %1").arg(i));
            adres.addBindValue(QStringLiteral("0532 %1").arg(i));
            adres.addBindValue(now);
            if (!cari.exec() || !adres.exec())
                std::abort();
            if (i > kWithCodes)
                continue;
            kod.addBindValue(i);
            kod.addBindValue(1 + i % kSlotValues);
            kod.addBindValue(now);
            if (!kod.exec())
                std::abort();
        }
    }
    c.CommitTrans();
    c.ExecScript("ANALYZE");
}

const char *const kCode = "CR0012345";    // one account
const char *const kPrefix = "CR00123";    // 100 accounts
const char *const kFragment = "%YILDIZ%"; // "*YILDIZ*" as the list sends it: 500 accounts

int gRows[4] = {};

void Browse(benchmark::State &state, const std::vector<std::pair<QString, QVariant>> &AValues,
            int ASlot) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_CARI_MAIN_BROWSE;1"));
    for (auto _ : state) {
        sp.Close();
        sp.Parameters.Refresh();
        for (const auto &[name, value] : AValues)
            sp.ParamByName(name) = value;
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    }
    gRows[ASlot] = sp.RecordCount();
    state.counters["rows"] = gRows[ASlot];
}

void BareQuery(benchmark::State &state, const QString &sql, const std::vector<QVariant> &binds,
               int slot, bool APlannedPerCall = false) {
    RunBareQuery(state, gConn->Database(), sql, binds, gRows[slot], APlannedPerCall);
}

const QString kBareSelect =
    QStringLiteral("SELECT C.ID, C.CARIKODU, C.CARIADI, C.BAKIYE FROM TBL_CARI_MAIN C ");

void BM_BrowseCode(benchmark::State &s) {
    Browse(s, {{QStringLiteral("@CARIKODU"), QString::fromLatin1(kCode)}}, 0);
}
void BM_BareCode(benchmark::State &s) {
    BareQuery(s, kBareSelect + "WHERE C.CARIKODU = ?", {QString::fromLatin1(kCode)}, 0);
}
void BM_BrowsePrefix(benchmark::State &s) {
    Browse(s, {{QStringLiteral("@CARIKODU"), QString::fromLatin1(kPrefix)}}, 1);
}
void BM_BarePrefix(benchmark::State &s) {
    const QString p = QString::fromLatin1(kPrefix);
    BareQuery(s, kBareSelect + "WHERE C.CARIKODU >= ? AND C.CARIKODU < ?",
              {p, p + QString::fromUcs4(U"\U0010FFFF")}, 1);
}
void BM_BrowseFragment(benchmark::State &s) {
    Browse(s, {{QStringLiteral("@CARIADI"), QString::fromLatin1(kFragment)}}, 2);
}
// The condition the browse builds for the fragment, on the trigram index.
void BM_BareFragment(benchmark::State &s) {
    std::vector<QVariant> binds;
    const QString where =
        TextMatchSql(*gConn, QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("C"),
                     QStringLiteral("CARIADI"), QString::fromLatin1(kFragment) + "%", binds);
    BareQuery(s, kBareSelect + "WHERE " + where, binds, 2, true);
}
void BM_BrowseSlot(benchmark::State &s) {
    Browse(s, {{QStringLiteral("@OZELKODID3"), gSlotValue}, {QStringLiteral("@GRUPTIPI"), 3}}, 3);
}
void BM_BareSlot(benchmark::State &s) {
    BareQuery(s,
              kBareSelect + "JOIN TBL_CARI_OZEL_KOD OK ON OK.CARIID = C.ID WHERE OK.OZELKODID3 = ?",
              {gSlotValue}, 3);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    std::printf("== %s: filling %d accounts, %d with special codes ...\n", label, kAccounts,
                kWithCodes);
    Fill(*gConn);

    struct Pair {
        const char *Label, *Browse, *Bare;
        double GoalMs;
    } pairs[] = {{"exact code", "BrowseCode", "BareCode", 20},
                 {"code prefix", "BrowsePrefix", "BarePrefix", 20},
                 {"name fragment", "BrowseFragment", "BareFragment", 10},
                 {"special code", "BrowseSlot", "BareSlot", 50}};
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("BrowseCode", BM_BrowseCode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareCode", BM_BareCode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrowsePrefix", BM_BrowsePrefix)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePrefix", BM_BarePrefix)->Unit(benchmark::kMillisecond);
    // Well past the five runs after which PostgreSQL may keep a generic plan.
    benchmark::RegisterBenchmark("BrowseFragment", BM_BrowseFragment)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("BareFragment", BM_BareFragment)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BrowseSlot", BM_BrowseSlot)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareSlot", BM_BareSlot)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair &p : pairs) {
        const double browse = Time(reporter, p.Browse);
        const double bare = Time(reporter, p.Bare);
        // A pair left out by --benchmark_filter has nothing to judge.
        if (browse <= 0)
            continue;
        std::printf("%s %-14s %8.3f ms, bare %8.3f ms, ratio %6.2f, goal < %.0f ms: %s\n", label,
                    p.Label, browse, bare, bare > 0 ? browse / bare : 0.0, p.GoalMs,
                    browse < p.GoalMs ? "met" : "NOT met");
    }
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("account"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
