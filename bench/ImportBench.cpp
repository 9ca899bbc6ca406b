// What the register's product import costs: a "URUN.DAT" of 50,000 lines,
// half of them barcodes the database already has, imported in one
// transaction by the import dialog, against inserting the same stocks,
// barcodes and prices through the stock procedures in one transaction.
// Also the bulk label list of the price changes over a price log of 200,000
// entries against a bare query on the log's index. SQLite.
// Goals: the import at most 2 times the procedures and under 5 s; the list
// at most 3 times the bare query.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchRatio.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/StoredProc.h"
#include "devices/UrunImport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// Runs two comparisons on separate databases in one temporary directory. For the import, each side
// starts from a fresh database, and the timer is paused while that database, the stocks it already
// holds, the data file and the settings are prepared. For the list, main fills one log database up
// front and both queries share its connection. The list benchmark leaves its row count in a global
// that the bare query takes, so the two have to run in that order.
constexpr int kLines = 50000;
constexpr int kLogStocks = 20000;
constexpr int kLogPerStock = 10;

// A global, so it outlives everything main creates; its destructor removes the databases and the
// data file.
QTemporaryDir gDir;
int gDatabase = 0;

std::unique_ptr<TConnection> FreshDatabase() {
    // The counter gives each call a file of its own, import1.db, import2.db and so on, so no
    // benchmark meets rows from another.
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=%1/import%2.db")
                           .arg(gDir.path())
                           .arg(++gDatabase);
    if (!CreateOrUpgradeDatabase(cs).Ok)
        std::abort();
    auto conn = std::make_unique<TConnection>();
    conn->ConnectionString = cs;
    if (!conn->Open())
        std::abort();
    conn->Session().UserID = 1;
    TStoredProc tip(conn.get());
    tip.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_INSERT;1"));
    tip.Parameters.Refresh();
    tip.ParamByName(QStringLiteral("@ACIKLAMA")) = QStringLiteral("SATIS");
    tip.ParamByName(QStringLiteral("@ALISSATIS")) = QStringLiteral("S");
    tip.ParamByName(QStringLiteral("@GECERLIFIYAT")) = QStringLiteral("E");
    // Later code refers to this price type as 1 and doesn't read the ID back, so it has to be the
    // first row of its table.
    tip.ExecProc();
    return conn;
}

QString Barkod(int i) {
    // 86 and the number padded to 11 digits give 13 characters: 42 becomes 8600000000042.
    return QStringLiteral("86%1").arg(i, 11, 10, QLatin1Char('0'));
}

// The stocks of the even lines exist before the run.
void InsertStocks(TConnection &AConn, int AFrom, int AStep, int ATipID) {
    // AFrom and AStep choose the lines: 0 and 1 insert all 50,000 stocks, 0 and 2 the 25,000 even
    // ones. Each stock takes three calls, all in one transaction.
    TStoredProc stok(&AConn), barkod(&AConn), fiyat(&AConn);
    stok.SetProcedureName(QStringLiteral("SP_STOK_MAIN_INSERT;1"));
    barkod.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_INSERT;1"));
    fiyat.SetProcedureName(QStringLiteral("SP_STOK_FIYAT_INSERT;1"));
    AConn.BeginTrans();
    for (int i = AFrom; i < kLines; i += AStep) {
        stok.Parameters.Refresh();
        stok.ParamByName(QStringLiteral("@STOKKODU")) = Barkod(i);
        stok.ParamByName(QStringLiteral("@STOKADI")) = QStringLiteral("URUN %1").arg(i);
        stok.ParamByName(QStringLiteral("@PLUNO")) = i + 1;
        stok.ExecProc();
        // The barcode and the price both need the new stock's ID, so the stock goes first.
        const qint64 id = stok.ReturnValue().toLongLong();
        barkod.Parameters.Refresh();
        barkod.ParamByName(QStringLiteral("@STOKID")) = id;
        barkod.ParamByName(QStringLiteral("@BARKOD")) = Barkod(i);
        barkod.ExecProc();
        fiyat.Parameters.Refresh();
        fiyat.ParamByName(QStringLiteral("@STOKID")) = id;
        fiyat.ParamByName(QStringLiteral("@FIYATTIPID")) = ATipID;
        fiyat.ParamByName(QStringLiteral("@FIYAT")) = 9.95;
        fiyat.ExecProc();
    }
    AConn.CommitTrans();
}

void BM_Procedures(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TConnection> conn = FreshDatabase();
        state.ResumeTiming();
        InsertStocks(*conn, 0, 1, 1);
    }
}

void BM_Import(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TConnection> conn = FreshDatabase();
        // Half of the file's barcodes have to be known already, so the import meets both cases: an
        // existing barcode for even i, a new one for odd i.
        InsertStocks(*conn, 0, 2, 1);
        const QString data = gDir.path() + QStringLiteral("/data");
        QDir().mkpath(data);
        WriteIni(QStringLiteral("DB"), QStringLiteral("PATHDATA"), data);
        QFile file(data + QStringLiteral("/URUN.DAT"));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        // Each record has fixed columns: a space, 6 for the number, 20 for the barcode, 20 for the
        // name, 9 for the right-aligned 1250 and 6 for the rest, 64 bytes with the line end. The
        // padding doesn't cut longer text, so a name over 20 characters would shift the columns
        // after it.
        for (int i = 0; i < kLines; ++i)
            file.write((QStringLiteral(" ") + QString::number(i + 1).leftJustified(6) +
                        Barkod(i).leftJustified(20) +
                        QStringLiteral("YENI %1").arg(i).leftJustified(20) +
                        QStringLiteral("1250").rightJustified(9) + QStringLiteral("01KG  \r\n"))
                           .toLatin1());
        file.close();
        // Unattended, as a register terminal runs it: no closing message.
        TStoredProc setting(conn.get());
        setting.SetProcedureName(QStringLiteral("SP_SETTINGS_INSERT;1"));
        setting.Parameters.Refresh();
        setting.ParamByName(QStringLiteral("@NAME")) = QStringLiteral("OTOMATIKUPDATE");
        setting.ParamByName(QStringLiteral("@VALUE")) = QStringLiteral("1");
        setting.ExecProc();
        TfrmUrunImport form(nullptr, conn.get());
        // The form is built before the timer resumes, so its construction is left out of the time.
        state.ResumeTiming();
        if (!form.btnImportClick())
            std::abort();
    }
}

std::unique_ptr<TConnection> gLogConn;

void FillLog(TConnection &AConn) {
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    AConn.BeginTrans();
    QSqlQuery stock(AConn.Database()), barcode(AConn.Database()), log(AConn.Database());
    stock.prepare("INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, CALISMASEKLI, TARTILI, "
                  "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, 'T', 'H', ?, 1)");
    barcode.prepare("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, CREATEDATE, "
                    "CREATEUSERID) VALUES (?, ?, 1, ?, 1)");
    log.prepare(
        "INSERT INTO TBL_STOK_FIYAT_LOG (STOKID, FIYATTIPID, ESKIFIYAT, YENIFIYAT, "
        "ISINSERT, ISBARKOD, CREATEDATE, CREATEUSERID) VALUES (?, 1, '10', '11', 0, 0, ?, 1)");
    for (int i = 1; i <= kLogStocks; ++i) {
        // IDs are set by hand, 1 to 20,000, so the barcode and log rows can name their stock
        // without reading it back.
        stock.addBindValue(i);
        stock.addBindValue(Barkod(i));
        stock.addBindValue(QStringLiteral("URUN %1").arg(i));
        stock.addBindValue(now);
        if (!stock.exec())
            std::abort();
        barcode.addBindValue(i);
        barcode.addBindValue(Barkod(i));
        barcode.addBindValue(now);
        if (!barcode.exec())
            std::abort();
        // All ten entries carry the same time, inside the range both queries ask for, so the bare
        // query's grouping by stock gives 20,000 rows.
        for (int k = 0; k < kLogPerStock; ++k) {
            log.addBindValue(i);
            log.addBindValue(now);
            if (!log.exec())
                std::abort();
        }
    }
    AConn.CommitTrans();
    // Gives SQLite's planner statistics on the filled tables, which it uses to choose an index.
    AConn.ExecScript(QStringLiteral("ANALYZE"));
}

int gListRows = 0;

void BM_BasimList(benchmark::State &state) {
    TStoredProc sp(gLogConn.get());
    sp.SetProcedureName(QStringLiteral("SP_STOK_BARKOD_BASIM_LIST;1"));
    for (auto _ : state) {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ILKTARIH")) = QDateTime::currentDateTime().addDays(-1);
        sp.ParamByName(QStringLiteral("@SONTARIH")) = QDateTime::currentDateTime().addDays(1);
        sp.ParamByName(QStringLiteral("@FIYATTIPID")) = 1;
        sp.ParamByName(QStringLiteral("@LISTTYPE")) = 1;
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    }
    // BM_BareLog takes this count, so it has to run after this benchmark; main registers them in
    // that order. Filtered out, this one would leave the count at 0.
    gListRows = sp.RecordCount();
}

void BM_BareLog(benchmark::State &state) {
    // The bounds are bound as ISO text, the form in which FillLog wrote CREATEDATE, so they
    // compare alike.
    RunBareQuery(state, gLogConn->Database(),
                 QStringLiteral("SELECT STOKID, MAX(ID) AS LOGID, MAX(YENIFIYAT) AS YENIFIYAT FROM "
                                "TBL_STOK_FIYAT_LOG WHERE FIYATTIPID = ? AND CREATEDATE >= ? AND "
                                "CREATEDATE <= ? GROUP BY STOKID"),
                 {1, QDateTime::currentDateTime().addDays(-1).toString(Qt::ISODate),
                  QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate)},
                 gListRows);
}
} // namespace

int main(int argc, char **argv) {
    // The import form is a widget and needs a platform plugin; offscreen lets it run without a
    // display, unless the caller has chosen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TALVO_HOME", gDir.path().toUtf8());
    QApplication app(argc, argv);
    RegisterDatabaseObjects();
    gLogConn = FreshDatabase();
    std::printf("== SQLite: filling %d log entries ...\n", kLogStocks * kLogPerStock);
    FillLog(*gLogConn);
    // Each pass needs a new database and handles 50,000 lines, so both import benchmarks run once,
    // while the list ones let the library choose.
    benchmark::RegisterBenchmark("Procedures", BM_Procedures)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Import", BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BasimList", BM_BasimList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareLog", BM_BareLog)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double import = Time(reporter, "Import");
    // Both limits must hold: 3,000 ms against 2,000 ms is a ratio of 1.50 and meets the goal, but
    // 6,000 ms misses it whatever the ratio.
    std::printf("import %8.1f ms, procedures %8.1f ms, ratio %5.2f (goal <= 2 and < 5000 ms: %s)\n",
                import, Time(reporter, "Procedures"), Ratio(reporter, "Import", "Procedures"),
                Ratio(reporter, "Import", "Procedures") <= 2 && import < 5000 ? "met" : "NOT met");
    std::printf("list %8.1f ms, bare %8.1f ms, ratio %5.2f (goal <= 3: %s)\n",
                Time(reporter, "BasimList"), Time(reporter, "BareLog"),
                Ratio(reporter, "BasimList", "BareLog"),
                Ratio(reporter, "BasimList", "BareLog") <= 3 ? "met" : "NOT met");
    // Closes the log database while the application object and the temporary directory still
    // exist.
    gLogConn.reset();
    return 0;
}
