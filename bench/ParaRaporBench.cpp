// What the cash reports and the bulk transfer cost, in SQLite and, when
// TALVO_TEST_PG names a server, in PostgreSQL, each against the bare work in
// the same run:
// - "SP_KASA_REPORT" over 50 boxes with 1,000,000 movements in a year and a
//   carried-forward row each, against a bare indexed read of the same rows
//   (goal: at most 2 times);
// - "SP_KASA_VIRMAN_REPORT;1" for those boxes over the year against a bare
//   grouped sum (goal: at most 1.5 times);
// - the cash book "SP_KASA_DEFTERI_REPORT;1" of one box with 300,000
//   movements against a bare indexed read (goal: at most 2 times);
// - a bulk transfer of 500 rows (vouchers, postings, codes) against raw
//   prepared inserts of the same voucher, line and movement rows and their
//   balances in one transaction (goal: at least 30% of the raw speed).
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/RowReader.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"
#include "finance/money/TopluVirman.h"
#include "money/db/ParaHareketDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// These sizes depend on each other. FillBox only sends whole statements, so kPerBox and kDefter
// must be multiples of kInsertRows, or the run aborts: 20,000 / 100 gives 200 statements a box and
// 300,000 / 100 gives 3,000 for the cash book.
constexpr int kBoxes = 50;
constexpr int kPerBox = 20000;
constexpr int kDefter = 300000;
constexpr int kTransferDays = 10; // 50 boxes a day: 500 transfer rows
constexpr int kInsertRows = 100;  // rows of one fill statement

// The benchmarks are plain functions that receive only their state, so the connection, the IDs
// stored by Fill and the running numbers reach them through these globals.
std::unique_ptr<TConnection> gConn;
std::vector<qint64> gBoxes;
// gDefter and gHedef stay out of gBoxes, so BoxList names neither of them. gDoviz must be set
// before the first FillBox, which binds it into every row.
qint64 gDefter = 0, gHedef = 0, gDoviz = 0;
// RunFor sets gNextDay back to 0 for each database. gSerial is not reset: its numbers keep rising
// from the fill into the raw transfers and on into the next database.
int gFormID = 0, gNextDay = 0, gSerial = 0;
const QDate kFirstDay(2026, 1, 1);
const QDateTime kFirst(kFirstDay, QTime(0, 0));
// Midnight at the start of the last day. The bare queries compare with "< kLast.addDays(1)" so
// that movements later on 31 December still count.
const QDateTime kLast(QDate(2026, 12, 31), QTime(0, 0));
// Row count of the latest Report call. BM_VirmanReportBare passes it to RunBareQuery, so
// BM_VirmanReport must be the last report run before it.
int gRows = 0;

QString BoxList() {
    QStringList ids;
    for (const qint64 id : gBoxes)
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// The movements of a box, in statements of many rows: ACount over the year
// (the day's takings above its payments), and one before it.
void FillBox(TConnection &c, qint64 ABox, int ACount) {
    // Each row takes 11 binds, as DOVIZKURU, ACIKLAMA and CREATEUSERID are literals. A change to
    // this text must also change the bind list and the 11 in the size test below.
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, '', ?, 1)");
    QStringList rows;
    for (int i = 0; i < kInsertRows; ++i)
        rows << row;
    const QString sql = QStringLiteral("INSERT INTO TBL_KASA_HAREKET (KASAID, HAREKETTIPID, "
                                       "BELGEID, DETAYID, BELGEKODU, BELGETARIHI, BORC, ALACAK, "
                                       "DOVIZID, DOVIZKURU, DOVIZTUTARI, ACIKLAMA, CREATEDATE, "
                                       "CREATEUSERID) VALUES ") +
                        rows.join(QStringLiteral(", "));
    const QDateTime now = QDateTime::currentDateTime();
    // Whole seconds between movements, rounded down so that the last one stays inside the year:
    // 31,536,000 / 20,000 gives 1,576, which puts row 19,999 at 31,518,424 seconds, on 31
    // December.
    const qint64 step = qint64(365) * 86400 / ACount;
    std::vector<QVariant> binds;
    for (int i = 0; i < ACount; ++i) {
        // Two rows of every three are debits. The smallest debit (3000) is above the largest
        // credit (1000 + 899 = 1899), so the box gains over each group of three.
        const bool debit = i % 3 != 0;
        const TDecimal amount = TDecimal::FromParts(debit ? 3000 + i % 5000 : 1000 + i % 900, 2);
        // Row 0 falls on 29 December 2025, before the range, and gives the reports something to
        // carry forward. It is part of ACount, so a box of 20,000 has 19,999 movements inside the
        // year.
        const QDateTime when = i == 0 ? kFirst.addDays(-3) : kFirst.addSecs(step * i);
        // A braced list is evaluated from left to right, so the increment happens first and
        // BELGEID, DETAYID and BELGEKODU all get the same new number.
        binds.insert(binds.end(),
                     {ABox, debit ? 12 : 11, ++gSerial, gSerial, QStringLiteral("B%1").arg(gSerial),
                      when, QVariant::fromValue(debit ? amount : TDecimal()),
                      QVariant::fromValue(debit ? TDecimal() : amount), gDoviz,
                      QVariant::fromValue(amount), now});
        if (binds.size() == size_t(kInsertRows) * 11) {
            c.Exec(sql, binds).finish();
            binds.clear();
        }
    }
    if (!binds.empty())
        std::abort(); // the counts are whole statements
}

// Inserts the master records in the order their IDs are needed: branch before depot, then currency
// and box type, then the boxes that refer to them. One transaction covers it all, which spares a
// commit per statement.
void Fill(TConnection &c) {
    c.BeginTrans();
    const qint64 sube =
        BenchCall(c, "SP_SUBE_MAIN_INSERT;1", {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}});
    const qint64 depo = BenchCall(c, "SP_DEPO_MAIN_INSERT;1",
                                  {{"@DEPOKODU", "D"}, {"@DEPOADI", "DEPO"}, {"@SUBEID", sube}});
    gDoviz = BenchCall(c, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TL"}});
    const qint64 tip = BenchCall(c, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
    auto box = [&](const QString &AKodu) {
        return BenchCall(c, "SP_KASA_MAIN_INSERT;1",
                         {{"@KASAKODU", AKodu},
                          {"@KASAADI", AKodu},
                          {"@DEPOID", depo},
                          {"@DOVIZID", gDoviz},
                          {"@TIPID", tip}});
    };
    // On a second database the vector still holds the IDs of the first.
    gBoxes.clear();
    for (int b = 0; b < kBoxes; ++b) {
        gBoxes.push_back(box(QStringLiteral("K%1").arg(b, 2, 10, QLatin1Char('0'))));
        FillBox(c, gBoxes.back(), kPerBox);
    }
    gDefter = box(QStringLiteral("DEFTER"));
    FillBox(c, gDefter, kDefter);
    gHedef = box(QStringLiteral("HEDEF"));
    // FillBox leaves the balances alone, so they are recomputed once, after the last movement is
    // in.
    RecomputeParaBakiye(c, TParaHesap::Kasa);
    gFormID = int(BenchCall(c, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmVirmanFisKayit"}}));
    // BM_RawTransferInserts later updates this row by its FORMID, so gFormID has to be stored
    // first.
    c.Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                          "UZUNLUK) VALUES (?, '1', 'TV', '1', 8)"),
           {gFormID})
        .finish();
    c.CommitTrans();
    // Runs after the commit, when the tables are full, so that the planner's statistics match the
    // data the benchmarks read.
    c.ExecScript(QStringLiteral("ANALYZE"));
}

// Naming the procedure, refreshing and setting its parameters, opening and closing all happen
// inside the measured work, so the figure is that of a complete call. AHedef adds the target box,
// which only the transfer report is given.
void Report(benchmark::State &state, const char *AProcedure, const QString &AIDs,
            bool AHedef = false) {
    TStoredProc sp(gConn.get());
    MeasureAfterOneCall(state, [&] {
        sp.Close();
        sp.SetProcedureName(QLatin1String(AProcedure));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@KASAIDS")) = AIDs;
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = kFirst;
        sp.ParamByName(QStringLiteral("@SONTARIH")) = kLast;
        if (AHedef)
            sp.ParamByName(QStringLiteral("@HEDEFKASAID")) = gHedef;
        sp.Open();
        gRows = sp.RecordCount();
        sp.Close();
    });
    state.counters["rows"] = gRows;
}

// Each box's movements of the year in date order, every column read.
void BareRows(benchmark::State &state, const std::vector<qint64> &ABoxes) {
    QSqlQuery q(gConn->Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT * FROM TBL_KASA_HAREKET WHERE KASAID = ? AND BELGETARIHI >= "
                             "? AND BELGETARIHI < ? ORDER BY BELGETARIHI, ID"));
    int rows = 0;
    MeasureAfterOneCall(state, [&] {
        // Starts again on every pass, so the counter shows one pass: 50 boxes of 19,999 movements
        // make 999,950 rows.
        rows = 0;
        for (const qint64 box : ABoxes) {
            q.addBindValue(box);
            q.addBindValue(QVariant(kFirst));
            q.addBindValue(QVariant(kLast.addDays(1)));
            if (!q.exec())
                std::abort();
            const int columns = q.record().count();
            while (q.next()) {
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(q.value(i));
                ++rows;
            }
            // Ends this box's result before the same statement is bound for the next.
            q.finish();
        }
    });
    state.counters["rows"] = rows;
}

void BM_KasaReport(benchmark::State &state) {
    Report(state, "SP_KASA_REPORT", BoxList());
}
void BM_KasaReportBare(benchmark::State &state) {
    BareRows(state, gBoxes);
}

void BM_VirmanReport(benchmark::State &state) {
    Report(state, "SP_KASA_VIRMAN_REPORT;1", BoxList(), true);
}
void BM_VirmanReportBare(benchmark::State &state) {
    // SQLite holds the date as text whose first ten characters are the day, while PostgreSQL needs
    // a cast.
    const QString day = gConn->Provider() == TProvider::PostgreSQL
                            ? QStringLiteral("CAST(BELGETARIHI AS DATE)")
                            : QStringLiteral("substr(BELGETARIHI, 1, 10)");
    // The binds follow the placeholders: 50 box IDs, then the start and the exclusive end, 52 in
    // all. The result has one row per box and day, 50 x 365 = 18,250.
    std::vector<QVariant> binds;
    for (const qint64 id : gBoxes)
        binds.emplace_back(id);
    binds.push_back(QVariant(kFirst));
    binds.push_back(QVariant(kLast.addDays(1)));
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT KASAID, %1 AS GUN, SUM(DECIMAL_SUB(BORC, ALACAK)) FROM "
                                "TBL_KASA_HAREKET WHERE KASAID IN (%2) AND BELGETARIHI >= ? AND "
                                "BELGETARIHI < ? GROUP BY KASAID, %1 ORDER BY GUN, KASAID")
                     .arg(day, Placeholders(gBoxes.size())),
                 binds, gRows);
}

void BM_KasaDefteri(benchmark::State &state) {
    Report(state, "SP_KASA_DEFTERI_REPORT;1", QString::number(gDefter));
}
void BM_KasaDefteriBare(benchmark::State &state) {
    BareRows(state, {gDefter});
}

// Ten days of every box, not moved before: 500 vouchers each time.
void BM_TopluVirman(benchmark::State &state) {
    for (auto _ : state) {
        TTopluVirmanIstek istek;
        istek.KasaIDs = BoxList();
        istek.IlkTarih = kFirstDay.addDays(gNextDay);
        istek.SonTarih = kFirstDay.addDays(gNextDay + kTransferDays - 1);
        gNextDay += kTransferDays;
        istek.HedefKasaID = gHedef;
        istek.UserID = 1;
        const TTopluVirmanSonuc sonuc = TopluVirmanKaydet(*gConn, istek);
        // A transfer that failed or wrote fewer vouchers would give a meaninglessly short time, so
        // the run stops instead.
        if (!sonuc.Tamam || sonuc.Kodlar.size() != kBoxes * kTransferDays) {
            std::fprintf(stderr, "%s (%lld rows)\n", qPrintable(sonuc.Mesaj),
                         qlonglong(sonuc.Kodlar.size()));
            std::abort();
        }
    }
}

// The same rows as raw prepared statements: each voucher's header and line,
// the source's and the target's movements with their balances, and the
// series' next number at the end.
void BM_RawTransferInserts(benchmark::State &state) {
    QSqlDatabase db = gConn->Database();
    QSqlQuery head(db), line(db), move(db), balance(db), code(db);
    head.prepare(QStringLiteral(
        "INSERT INTO TBL_VIRMAN_MAIN (SOURCETYPE, SOURCEID, HAREKETTIPID, BELGEKODU, BELGETARIHI, "
        "DOVIZID, DOVIZKURU, TOPLAMTUTAR, TOPLAMTUTARYAZI, ACIKLAMA, CREATEDATE, CREATEUSERID) "
        "VALUES ('K', ?, 15, ?, ?, ?, 1, ?, ?, '', ?, 1) RETURNING ID"));
    line.prepare(QStringLiteral(
        "INSERT INTO TBL_VIRMAN_DETAY (BELGEID, TARGETTYPE, TARGETID, DOVIZID, DOVIZKURU, "
        "DOVIZTUTARI, TUTAR, ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, 'K', ?, ?, 1, ?, ?, "
        "'', ?, 1) RETURNING ID"));
    move.prepare(QStringLiteral(
        "INSERT INTO TBL_KASA_HAREKET (KASAID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
        "BELGETARIHI, BORC, ALACAK, DOVIZID, DOVIZKURU, DOVIZTUTARI, ACIKLAMA, CREATEDATE, "
        "CREATEUSERID) VALUES (?, 15, ?, ?, ?, ?, ?, ?, ?, 1, ?, '', ?, 1) RETURNING ID"));
    balance.prepare(QStringLiteral("UPDATE TBL_KASA_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
    code.prepare(QStringLiteral("UPDATE TBL_OTOMATIK_KOD SET BELGEKODU = ? WHERE FORMID = ?"));
    for (auto _ : state) {
        const QVariant now = QVariant(QDateTime::currentDateTime());
        db.transaction();
        for (int d = 0; d < kTransferDays; ++d) {
            // Days 300 to 309 are 28 October to 6 November, clear of the January days used by the
            // single TopluVirman iteration.
            const QVariant day = QVariant(QDateTime(kFirstDay.addDays(300 + d), {}));
            for (const qint64 box : gBoxes) {
                const QString kod = QStringLiteral("RW%1").arg(++gSerial, 8, 10, QLatin1Char('0'));
                const QString tutar = QStringLiteral("1234.56");
                // The returned IDs link the rows: the header's goes into the line, and both go
                // into the two movements. This order cannot be changed.
                const qint64 id = RunPrepared(
                    head, {box, kod, day, gDoviz, tutar, QStringLiteral("yazıyla"), now});
                const qint64 detay = RunPrepared(line, {id, gHedef, gDoviz, tutar, tutar, now});
                // The source box is credited and its balance lowered, then the target is debited
                // and raised by the same amount. Amounts are bound as text, so no binary rounding
                // enters.
                RunPrepared(move, {box, id, detay, kod, day, QStringLiteral("0"), tutar, gDoviz,
                                   tutar, now});
                RunPrepared(balance, {QStringLiteral("-1234.56"), box});
                RunPrepared(move, {gHedef, id, detay, kod, day, tutar, QStringLiteral("0"), gDoviz,
                                   tutar, now});
                RunPrepared(balance, {tutar, gHedef});
            }
        }
        RunPrepared(code, {QString::number(gSerial), gFormID});
        db.commit();
    }
}

// Fills one database, runs all benchmarks on it and prints the comparisons. It returns false only
// when the database could not be opened; a missed goal is printed but still returns true.
bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    std::printf("== %s: %d boxes of %d movements, a cash book of %d ...\n", label, kBoxes, kPerBox,
                kDefter);
    gNextDay = 0;
    Fill(*gConn);

    // Without this, the second database would run the first one's registrations again. Benchmarks
    // run in the order they are registered below.
    benchmark::ClearRegisteredBenchmarks();
    // The reports first: the transfers change the days they sum.
    for (const auto &[name, work] :
         std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"KasaReport", BM_KasaReport},
             {"KasaReportBare", BM_KasaReportBare},
             {"VirmanReport", BM_VirmanReport},
             {"VirmanReportBare", BM_VirmanReportBare},
             {"KasaDefteri", BM_KasaDefteri},
             {"KasaDefteriBare", BM_KasaDefteriBare}})
        benchmark::RegisterBenchmark(name, work)->Unit(benchmark::kMillisecond);
    // One iteration each for the two transfers: a pass leaves 500 vouchers behind, so a second one
    // would work on larger tables.
    benchmark::RegisterBenchmark("TopluVirman", BM_TopluVirman)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawTransferInserts", BM_RawTransferInserts)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char *AWhat, const char *ALayer, const char *ABare, double AGoal) {
        const double layer = Time(reporter, ALayer), bare = Time(reporter, ABare);
        // A pair is printed only when both times are above zero, which also rules out a division
        // by zero.
        if (layer > 0 && bare > 0)
            std::printf("%s %s %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= %.1f: %s\n", label,
                        AWhat, layer, bare, layer / bare, AGoal,
                        layer / bare <= AGoal ? "met" : "NOT met");
    };
    ratio("cash report", "KasaReport", "KasaReportBare", 2);
    ratio("transfer rows", "VirmanReport", "VirmanReportBare", 1.5);
    ratio("cash book", "KasaDefteri", "KasaDefteriBare", 2);
    // This ratio is turned round, raw over run, because the goal is a share of the raw speed: 100
    // ms raw against 250 ms gives 40%, which meets the 30%.
    const double run = Time(reporter, "TopluVirman"), raw = Time(reporter, "RawTransferInserts");
    if (run > 0 && raw > 0)
        std::printf("%s bulk transfer of %d rows %9.1f ms, raw %9.1f ms: %.0f%% of the raw "
                    "speed, goal >= 30%%: %s\n",
                    label, kBoxes * kTransferDays, run, raw, raw / run * 100,
                    raw / run >= 0.3 ? "met" : "NOT met");
    // Closes the connection while the application object still exists, and before the next
    // database is opened. The benchmarks' own queries are gone by now.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("pararapor"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
