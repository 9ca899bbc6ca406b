// What a search of the stock list costs on a large database: 200,000 stocks
// with 400,000 barcodes, in SQLite and, when TALVO_TEST_PG names a server, in
// PostgreSQL. Each search kind (exact barcode, code prefix, name fragment
// "*ELMA*") runs through the list itself, as the user's Enter in its search
// edit runs it (parameters, the browse procedure, the grid filled), against a
// bare prepared query on the same indexes that only reads the matching rows;
// the list reads every page of the result for it. The name fragment's first
// page, which the user waits for, is measured against the bare query of the
// same rows in the list's order. The name fragment is also read by a bare query through the search
// index (the condition the browse uses) and by the browse procedure alone, against the bare LIKE
// that reads the whole table. Prints each time and the ratio. Goals: barcode and code prefix under
// 20 ms each, the name fragment under 300 ms through the list, under 10 ms through the index and
// for the first page. A typed code as the document lines find it
// ("SP_STOK_MAIN_FIND_ID;1"), by a barcode of the main unit and by a box's
// barcode, runs against the bare indexed read of the stock by that barcode:
// goal within 2 times it.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/text/Decimal.h"
#include "core/widgets/ListGrid.h"
#include "stock/lookups/StokLists.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {
// TALVO_BENCH_STOCKS sets another count for a scale run (600000: the searches
// over three times the stocks); the searched stock, codes and names are
// there at any count from 200,000 on.
const int kStocks = qEnvironmentVariableIntValue("TALVO_BENCH_STOCKS") >= 200000
                        ? qEnvironmentVariableIntValue("TALVO_BENCH_STOCKS")
                        : 200000;
constexpr int kBarcodesPerStock = 2;

QString gConnectionString;
std::unique_ptr<TConnection> gConn;
std::unique_ptr<TfrmlstStok> gList;

// One stock in a hundred has "ELMA" in its name, in the middle of it.
QString NameOf(int i) {
    return i % 100 == 7 ? QStringLiteral("KIRMIZI ELMA %1").arg(i)
                        : QStringLiteral("ÜRÜN %1 PAKET").arg(i);
}

void Fill(TConnection &c) {
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    if (c.Provider() == TProvider::PostgreSQL) {
        // The same rows, written by the server itself: one round trip per row
        // would take minutes.
        c.ExecScript(
            QStringLiteral(
                "INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, FIYAT, CALISMASEKLI, TARTILI, "
                "CREATEDATE, CREATEUSERID) SELECT i, 'STK' || lpad(i::text, 7, '0'), "
                "CASE WHEN i % 100 = 7 THEN 'KIRMIZI ELMA ' || i ELSE 'ÜRÜN ' || i || ' PAKET' "
                "END, (i % 997) / 4.0, 'T', 'H', now(), 1 FROM generate_series(1, %1) AS i;"
                "INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, CREATEDATE, "
                "CREATEUSERID) SELECT i, '86' || lpad((i::bigint * 2 + b)::text, 11, '0'), 1, "
                "now(), 1 FROM generate_series(1, %1) AS i, generate_series(0, 1) AS b;"
                "SELECT setval(pg_get_serial_sequence('tbl_stok_main', 'id'), %1);"
                "ANALYZE")
                .arg(kStocks));
        return;
    }
    c.BeginTrans();
    {
        QSqlQuery stock(c.Database());
        stock.prepare("INSERT INTO TBL_STOK_MAIN (ID, STOKKODU, STOKADI, FIYAT, CALISMASEKLI, "
                      "TARTILI, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, 'T', 'H', ?, 1)");
        QSqlQuery barcode(c.Database());
        barcode.prepare("INSERT INTO TBL_STOK_BARKOD (STOKID, BARKOD, BARKODMIKTAR, CREATEDATE, "
                        "CREATEUSERID) VALUES (?, ?, 1, ?, 1)");
        for (int i = 1; i <= kStocks; ++i) {
            stock.addBindValue(i);
            stock.addBindValue(QStringLiteral("STK%1").arg(i, 7, 10, QLatin1Char('0')));
            stock.addBindValue(NameOf(i));
            stock.addBindValue(double(i % 997) / 4);
            stock.addBindValue(now);
            if (!stock.exec())
                std::abort();
            for (int b = 0; b < kBarcodesPerStock; ++b) {
                barcode.addBindValue(i);
                barcode.addBindValue(QStringLiteral("86%1").arg(qint64(i) * kBarcodesPerStock + b,
                                                                11, 10, QLatin1Char('0')));
                barcode.addBindValue(now);
                if (!barcode.exec())
                    std::abort();
            }
        }
    }
    c.CommitTrans();
    c.ExecScript("ANALYZE");
}

const char *const kBarcode = "8600000246913";     // stock 123456, its second barcode
const char *const kUnitBarcode = "8600000246912"; // its first: the main unit's
const char *const kPrefix = "STK00012";           // 100 stocks, 200 rows
const char *const kFragment = "*ELMA*";           // 2,000 stocks, 4,000 rows

int gRows[4] = {};

void ListSearch(benchmark::State &state, const char *field, const char *text, int slot,
                bool AWhole = true) {
    QLineEdit *edit = gList->SearchEdit(QLatin1String(field));
    if (!edit)
        std::abort();
    for (QLineEdit *e : gList->SearchEdits())
        e->clear();
    edit->setText(QLatin1String(text));
    // Every page of the result, so that the list reads the rows the bare
    // query reads.
    for (auto _ : state) {
        gList->edtDefaultKeyDown(edit, Qt::Key_Return);
        if (AWhole)
            gList->FetchAll();
        benchmark::DoNotOptimize(gList->grdList->RowCount());
    }
    gRows[slot] = gList->grdList->RowCount();
    state.counters["rows"] = gRows[slot];
}

void BareQuery(benchmark::State &state, const QString &sql, const std::vector<QVariant> &binds,
               int slot) {
    RunBareQuery(state, gConn->Database(), sql, binds, gRows[slot]);
}

const QString kBareSelect =
    QStringLiteral("SELECT S.ID, S.STOKKODU, S.STOKADI, SB.BARKOD, S.FIYAT FROM TBL_STOK_MAIN S "
                   "LEFT JOIN TBL_STOK_BARKOD SB ON SB.STOKID = S.ID ");

void BM_ListBarcode(benchmark::State &s) {
    ListSearch(s, "BARKOD", kBarcode, 0);
}
void BM_BareBarcode(benchmark::State &s) {
    BareQuery(s, kBareSelect + "WHERE SB.BARKOD = ?", {QString::fromLatin1(kBarcode)}, 0);
}
void BM_ListPrefix(benchmark::State &s) {
    ListSearch(s, "STOKKODU", kPrefix, 1);
}
void BM_BarePrefix(benchmark::State &s) {
    const QString p = QString::fromLatin1(kPrefix);
    BareQuery(s, kBareSelect + "WHERE S.STOKKODU >= ? AND S.STOKKODU < ?",
              {p, p + QString::fromUcs4(U"\U0010FFFF")}, 1);
}
void BM_ListFragment(benchmark::State &s) {
    ListSearch(s, "STOKADI", kFragment, 2);
}
void BM_BareFragment(benchmark::State &s) {
    BareQuery(s, kBareSelect + "WHERE S.STOKADI LIKE ?", {QStringLiteral("%ELMA%")}, 2);
}
// What the user waits for: the first page of the search, against a bare
// query reading the same rows in the list's order.
void BM_ListFragmentPage(benchmark::State &s) {
    ListSearch(s, "STOKADI", kFragment, 3, false);
}
void BM_BareFragmentPage(benchmark::State &s) {
    BareQuery(s, kBareSelect + "WHERE S.STOKADI LIKE ? ORDER BY S.ID, SB.ID LIMIT ?",
              {QStringLiteral("%ELMA%"), gRows[3]}, 3);
}
// The condition the browse builds for "*ELMA*", on the trigram index, run
// through the connection as the browse runs it.
void BM_IndexFragment(benchmark::State &s) {
    std::vector<QVariant> binds;
    const QString where = TextMatchSql(*gConn, QStringLiteral("TBL_STOK_MAIN"), QStringLiteral("S"),
                                       QStringLiteral("STOKADI"), QStringLiteral("%ELMA%%"), binds);
    const QString sql = kBareSelect + "WHERE " + where;
    int rows = 0;
    for (auto _ : s) {
        QSqlQuery &q = gConn->Exec(sql, binds);
        for (rows = 0; q.next(); ++rows)
            benchmark::DoNotOptimize(q.value(2));
        q.finish();
    }
    s.counters["rows"] = rows;
    if (rows != gRows[2])
        std::fprintf(stderr, "row counts differ: list %d, index %d\n", gRows[2], rows);
}
// The browse procedure alone, as the list calls it, without the grid.
void BM_BrowseFragment(benchmark::State &s) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_BROWSE;1"));
    for (auto _ : s) {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@STOKADI")) = QStringLiteral("%ELMA%");
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    }
    s.counters["rows"] = sp.RecordCount();
    if (sp.RecordCount() != gRows[2])
        std::fprintf(stderr, "row counts differ: list %d, browse %d\n", gRows[2], sp.RecordCount());
}

// Stock 123456 is sold by the piece and by the box of 12; its second
// barcode is the box's.
void AddBox(TConnection &c) {
    auto unit = [&c](const char *AName) {
        TStoredProc sp(&c);
        sp.SetProcedureName(QStringLiteral("SP_BIRIM_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@BIRIM")) = QString::fromUtf8(AName);
        sp.ExecProc();
        return TField(sp.ParamByName(QStringLiteral("@RETURN_VALUE")).Value).AsLargeInt();
    };
    const qint64 piece = unit("BENCH ADET"), box = unit("BENCH KOLİ");
    c.Exec(QStringLiteral("UPDATE TBL_STOK_MAIN SET BIRIMID = ?, BIRIMID2 = ?, BIRIMCARPAN2 = ? "
                          "WHERE ID = 123456"),
           {piece, box, QVariant::fromValue(TDecimal(12))})
        .finish();
    c.Exec(QStringLiteral("UPDATE TBL_STOK_BARKOD SET BIRIMID = ? WHERE BARKOD = ?"),
           {box, QString::fromLatin1(kBarcode)})
        .finish();
}

// The typed code through the procedure, as a document line sends it.
void FindId(benchmark::State &state, const char *ACode, const char *AMultiplier) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_STOK_MAIN_FIND_ID;1"));
    for (auto _ : state) {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@KOD")) = QString::fromLatin1(ACode);
        sp.Open();
        benchmark::DoNotOptimize(sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt());
    }
    if (sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt() != 123456 ||
        sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsDecimal() !=
            *TDecimal::Parse(QLatin1String(AMultiplier)))
        std::fprintf(stderr, "%s: found %lld, multiplier %s\n", ACode,
                     sp.FieldByName(QStringLiteral("STOKID")).AsLargeInt(),
                     qPrintable(sp.FieldByName(QStringLiteral("BIRIMCARPAN")).AsString()));
}
void BM_FindBarcode(benchmark::State &s) {
    FindId(s, kUnitBarcode, "1");
}
void BM_FindBoxBarcode(benchmark::State &s) {
    FindId(s, kBarcode, "12");
}
// The bare read of the stock and the barcode's unit through the barcode's index.
void BM_BareFind(benchmark::State &s) {
    RunBareQuery(s, gConn->Database(),
                 "SELECT S.ID, S.STOKKODU, S.STOKADI, B.BIRIMID FROM TBL_STOK_BARKOD B JOIN "
                 "TBL_STOK_MAIN S ON S.ID = B.STOKID WHERE B.BARKOD = ?",
                 {QString::fromLatin1(kBarcode)}, 1);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConnectionString = cs;
    const TSetupResult setup = CreateOrUpgradeDatabase(gConnectionString);
    if (!setup.Ok) {
        std::fprintf(stderr, "%s: %s\n", label, qPrintable(setup.Error));
        return false;
    }
    gConn = std::make_unique<TConnection>();
    gConn->ConnectionString = gConnectionString;
    if (!gConn->Open())
        return false;
    gConn->Session().UserID = 1;
    std::printf("== %s: filling %d stocks, %d barcodes ...\n", label, kStocks,
                kStocks * kBarcodesPerStock);
    Fill(*gConn);
    AddBox(*gConn);
    gList = std::make_unique<TfrmlstStok>(false, "ID", QString(), QString(), nullptr, gConn.get());
    gList->EnsureCreated();

    struct Pair {
        const char *Label, *List, *Bare;
        double GoalMs;
    } pairs[] = {{"exact barcode", "ListBarcode", "BareBarcode", 20},
                 {"code prefix", "ListPrefix", "BarePrefix", 20},
                 {"name fragment", "ListFragment", "BareFragment", 300},
                 {"fragment, page", "ListFragmentPage", "BareFragmentPage", 10},
                 {"fragment, index", "IndexFragment", "BareFragment", 10},
                 {"fragment, browse", "BrowseFragment", "BareFragment", 0}};
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("ListBarcode", BM_ListBarcode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareBarcode", BM_BareBarcode)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListPrefix", BM_ListPrefix)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePrefix", BM_BarePrefix)->Unit(benchmark::kMillisecond);
    // The piece searches well past the five runs after which PostgreSQL may
    // keep a generic plan for a statement.
    benchmark::RegisterBenchmark("ListFragment", BM_ListFragment)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("BareFragment", BM_BareFragment)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ListFragmentPage", BM_ListFragmentPage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("BareFragmentPage", BM_BareFragmentPage)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IndexFragment", BM_IndexFragment)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::RegisterBenchmark("BrowseFragment", BM_BrowseFragment)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    for (const auto &[name, fn] :
         std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"FindBarcode", BM_FindBarcode},
             {"FindBoxBarcode", BM_FindBoxBarcode},
             {"BareFind", BM_BareFind}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair &p : pairs) {
        const double list = Time(reporter, p.List);
        const double bare = Time(reporter, p.Bare);
        std::printf("%s %-16s %8.3f ms, bare %8.3f ms, ratio %6.2f", label, p.Label, list, bare,
                    bare > 0 ? list / bare : 0.0);
        if (p.GoalMs > 0)
            std::printf(", goal < %.0f ms: %s", p.GoalMs, list < p.GoalMs ? "met" : "NOT met");
        std::printf("\n");
    }
    for (const char *find : {"FindBarcode", "FindBoxBarcode"}) {
        const double ratio = Ratio(reporter, find, "BareFind");
        std::printf("%s %-16s %8.1f us, bare %8.1f us, ratio %6.2f, goal < 2: %s\n", label, find,
                    Time(reporter, find), Time(reporter, "BareFind"), ratio,
                    ratio < 2 ? "met" : "NOT met");
    }
    gList.reset();
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterDatabaseObjects();
    QTemporaryDir dir;
    if (!RunFor("Provider=SQLite;Data Source=" + dir.path() + "/lookup.db", "SQLite", argc, argv))
        return 1;
    const QString pg = qEnvironmentVariable("TALVO_TEST_PG");
    if (!pg.isEmpty()) {
        const bool ok = RunFor(pg + ";Database=talvo_lookup_bench", "PostgreSQL", argc, argv);
        TConnection server;
        server.ConnectionString = pg + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS talvo_lookup_bench WITH (FORCE)");
        if (!ok)
            return 1;
    }
    return 0;
}
