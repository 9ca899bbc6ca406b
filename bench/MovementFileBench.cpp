// What rebuilding a day's register movement file costs, in SQLite and, when
// TALVO_TEST_PG names a server, in PostgreSQL: one day of 2,000 sales
// invoices of 10 lines each, read through the invoice procedures and written
// as the day's sales file, against bare indexed reads of the same rows (the
// day's headers by type and date, each invoice's lines by its ID) in the
// same run. Prints both times and their ratio. Goal: within 3 times the bare
// read.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/outside/RegisterFiles.h"
#include "documents/invoices/HareketDosyasi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// The creation times in Fill start at 08:00 and step by 10 seconds, so up to 5,760 invoices stay
// within the day before QTime wraps past midnight.
constexpr int kInvoices = 2000;
constexpr int kLines = 10;
const QDate kDay(2026, 3, 10);

std::unique_ptr<TConnection> gConn;
// Set once in main and shared by the runs on all databases; RunFor looks here for the written file
// to print its size.
QString gFolder;
qint64 gRows = 0;

// Creates the masters through the procedures, then the invoices and their lines with two prepared
// statements. It leaves the expected row count in gRows, which BM_BareRead checks itself against.
void Fill() {
    const auto insert = [](const char *AProc,
                           std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(*gConn, AProc, AValues);
    };
    const qint64 cari =
        insert("SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Müşteri"}});
    const qint64 birim = insert("SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    const qint64 doviz =
        insert("SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    const qint64 sube = insert("SP_SUBE_MAIN_INSERT;1",
                               {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    const qint64 depo = insert(
        "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    std::vector<qint64> stocks;
    // Fifty stocks with PLU numbers 1 to 50, all in department 1. The lines below pick from them
    // in turn.
    for (int i = 0; i < 50; ++i)
        stocks.push_back(
            insert("SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                                             {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                                             {"@BIRIMID", birim},
                                             {"@PLUNO", i + 1},
                                             {"@DEPTNO", 1}}));
    // The rows themselves go in raw: the save is not what is measured.
    QSqlQuery header(gConn->Database()), line(gConn->Database());
    // The literal 2 is the movement type, the same value BM_BareRead binds. RETURNING ID hands
    // back the new header's ID, which the lines then take as BELGEID.
    header.prepare(QStringLiteral(
        "INSERT INTO TBL_FATURA_MAIN (BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, HAREKETTIPID, "
        "DEPOID, DOVIZID, DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, "
        "2, ?, ?, 1, ?, ?, 1) RETURNING ID"));
    line.prepare(QStringLiteral(
        "INSERT INTO TBL_FATURA_DETAY (BELGEID, STOKID, MIKTAR, BIRIMID, BIRIMCARPAN, "
        "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
        "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, "
        "?, ?, 1, ?, 0, ?, ?, 1, ?, 0, 0, ?, ?, ?, 1)"));
    const QDateTime day(kDay, QTime(0, 0));
    // One transaction around all 22,000 inserts; otherwise each row would be committed on its own
    // and the filling would take far longer.
    gConn->Database().transaction();
    for (int n = 0; n < kInvoices; ++n) {
        // Only the creation time moves: invoice 1 gets 08:00:00 and invoice 2,000 gets 13:33:10.
        // BELGETARIHI stays at midnight of kDay for every invoice.
        const QDateTime now(kDay, QTime(8, 0).addSecs(n * 10));
        // The total 127.50 is ten lines of 12.75, so it has to change along with kLines or the
        // line total.
        const qint64 id = RunPrepared(header, {QStringLiteral("F%1").arg(n + 1), cari, day, day,
                                               depo, doviz, QStringLiteral("127.50"), now});
        for (int i = 0; i < kLines; ++i)
            RunPrepared(line,
                        {id, stocks[size_t((n + i) % stocks.size())], QString::number(1 + i % 3),
                         birim, QStringLiteral("12.75"), i + 1, doviz, QStringLiteral("12.75"),
                         i % 4 ? "0" : "1.25", QStringLiteral("12.75"), now});
    }
    gConn->Database().commit();
    // Each invoice counts as one header and ten lines: 2,000 × 11 = 22,000 rows.
    gRows = qint64(kInvoices) * (kLines + 1);
}

void BM_Rebuild(benchmark::State &state) {
    TSilentPrompt prompt;
    MeasureAfterOneCall(state, [&] {
        // Any result other than Yazildi ends the program, so a rebuild that wrote no file cannot
        // pass as a fast one.
        if (CreateOnlineHr(*gConn, prompt, HareketTip::SatisFaturasi, kDay) !=
            THareketSonucu::Yazildi)
            std::abort();
    });
    state.counters["rows"] = double(gRows);
}

// The same rows with bare statements over the indexes the procedures use.
void BM_BareRead(benchmark::State &state) {
    // Both statements are prepared once, outside the measured part, and only bound and executed
    // inside it. Forward-only has to be set before exec; it lets the driver skip keeping rows for
    // moving backwards.
    QSqlQuery headers(gConn->Database()), lines(gConn->Database());
    headers.setForwardOnly(true);
    lines.setForwardOnly(true);
    headers.prepare(QStringLiteral("SELECT * FROM TBL_FATURA_MAIN WHERE HAREKETTIPID = ? AND "
                                   "BELGETARIHI >= ? AND BELGETARIHI < ? ORDER BY ID"));
    lines.prepare(QStringLiteral("SELECT * FROM TBL_FATURA_DETAY WHERE BELGEID = ? ORDER BY "
                                 "KALEMNO, ID"));
    qint64 seen = 0;
    MeasureAfterOneCall(state, [&] {
        // The count starts over in every round, or a second round would end at 44,000 and fail the
        // check against gRows.
        seen = 0;
        headers.addBindValue(2);
        // The range is half-open, from the start of 10 March up to but not including the start of
        // 11 March. The headers lie exactly on the lower bound, so it has to be inclusive.
        headers.addBindValue(kDay.startOfDay());
        headers.addBindValue(kDay.addDays(1).startOfDay());
        if (!headers.exec())
            std::abort();
        // The header IDs are collected first and the header query is finished before any line is
        // read, so the two statements are not open at the same time.
        std::vector<qint64> ids;
        const int headerColumns = headers.record().count();
        while (headers.next()) {
            // Relies on ID being the first column of TBL_FATURA_MAIN, as the select takes all
            // columns in table order.
            ids.push_back(headers.value(0).toLongLong());
            // Every column is fetched and kept from being optimized away, so the bare read pays
            // for its values and not just for stepping over the rows.
            for (int c = 0; c < headerColumns; ++c)
                benchmark::DoNotOptimize(headers.value(c));
            ++seen;
        }
        headers.finish();
        for (qint64 id : ids) {
            lines.addBindValue(id);
            if (!lines.exec())
                std::abort();
            const int lineColumns = lines.record().count();
            while (lines.next()) {
                for (int c = 0; c < lineColumns; ++c)
                    benchmark::DoNotOptimize(lines.value(c));
                ++seen;
            }
            lines.finish();
        }
    });
    // A bare read that found fewer or more rows than Fill wrote would make the ratio meaningless,
    // so the run stops.
    if (seen != gRows)
        std::abort();
    state.counters["rows"] = double(seen);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    std::printf("== %s: one day of %d sales invoices of %d lines ...\n", label, kInvoices, kLines);
    Fill();
    // Drops the registrations of the previous database, which would otherwise run again beside the
    // new ones.
    benchmark::ClearRegisteredBenchmarks();
    // The iteration count is fixed at one for both legs, so the library does not pick a different
    // count for each.
    benchmark::RegisterBenchmark("MovementFileRebuild", BM_Rebuild)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BareIndexedRead", BM_BareRead)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = Ratio(reporter, "MovementFileRebuild", "BareIndexedRead");
    // The "1" has to equal the POSKASANO that main writes to the settings, since the file name is
    // built from it and the day. With another number the file would not be found and the size
    // would print as 0.
    const QFileInfo file(QDir(gFolder).filePath(HrFileName(QStringLiteral("1"), kDay)));
    // A ratio of 0 or less counts as not met, so a leg without a usable time cannot pass the goal.
    std::printf("%s rebuild %.0f ms (file of %lld bytes), bare read %.0f ms: %.2f times the bare "
                "read, goal <= 3: %s\n",
                label, Time(reporter, "MovementFileRebuild"), qlonglong(file.size()),
                Time(reporter, "BareIndexedRead"), ratio,
                ratio > 0 && ratio <= 3 ? "met" : "NOT met");
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    // The settings file and the movement folder of a program folder of its own.
    QTemporaryDir home;
    // Set before the first WriteIni, so that the settings go to the temporary folder. The folder
    // object is declared ahead of the application and is therefore removed after it, when main
    // returns.
    qputenv("TALVO_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    gFolder = home.filePath(QStringLiteral("hareket"));
    // The folder has to exist before the first rebuild writes into it.
    QDir().mkpath(gFolder);
    WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), gFolder);
    WriteIni(QStringLiteral("DB"), QStringLiteral("POSKASANO"), QStringLiteral("1"));
    RegisterDatabaseObjects();
    const bool ok = RunOnEachDatabase(
        QStringLiteral("movement_file"),
        [&](const QString &cs, const char *label) { return RunFor(cs, label, argc, argv); });
    return ok ? 0 : 1;
}
