// What an order costs, in SQLite and, when TALVO_TEST_PG names a server, in
// PostgreSQL:
// (a) saving an order of 2,000 lines through the document's save (checks,
//     the arithmetic over every line, header, lines, change-log row, one
//     transaction) against raw prepared inserts of the same header and lines
//     in one transaction; goal: the save at most 2 times the raw time;
// (b) loading it (header, lines and the three stock balances of every line)
//     over 500,000 stock movements, the balances read once per line as the
//     form does and once for all lines, against a bare select of the lines
//     with their balance sums; goal: at most 3 times the bare select;
// (c) recalculating every line of 1,000 and of 10,000 lines; goal: the time
//     per line at 10,000 at most 1.5 times the time per line at 1,000.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "documents/common/LineArithmetic.h"
#include "documents/order/SiparisKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
// Also the number of stocks: line i of an order takes stock i, so every line has a stock of its
// own, and with it 250 of the 500,000 movements.
constexpr int kLines = 2000;
constexpr int kMovements = 500000;
// Used by the document's save and by the raw log insert, so both legs log under the same form.
constexpr int kFormID = 1;

// The IDs of the master rows that Fill creates in the current database. Stocks holds kLines IDs in
// insertion order and is indexed by line number.
struct TMaster {
    qint64 Cari = 0, Depo = 0, Merkez = 0, Birim = 0, Doviz = 0, FiyatTip = 0, Masraf = 0;
    std::vector<qint64> Stocks;
};

std::unique_ptr<TConnection> gConn;
TMaster gMaster;
// Never reset, so the document's save and the raw inserts draw from one sequence and no order code
// repeats.
int gSerial = 0;
qint64 gLoaded = 0; // the order the load legs read
const QDateTime kDay(QDate(2026, 3, 10), QTime(0, 0));

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}
// Quantities cycle through 1 to 5. They depend on the line number alone, which gives the save and
// the raw inserts identical figures.
TDecimal Miktar(int ALine) {
    return TDecimal(1 + ALine % 5);
}
TDecimal Fiyat(int ALine) {
    return TDecimal::FromParts(1250 + ALine, 2);
}

// Builds an unsaved order with a fresh code and kLines lines. No amounts or totals are set here;
// the raw leg has to work out its own before inserting.
TDocument NewOrder() {
    TDocument d(SiparisKind(HareketTip::SatisSiparisi));
    d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("S%1").arg(++gSerial));
    d.Set(QStringLiteral("CARIID"), gMaster.Cari);
    d.Set(QStringLiteral("BELGETARIHI"), kDay);
    d.Set(QStringLiteral("VADETARIHI"), kDay);
    d.Set(QStringLiteral("DEPOID"), gMaster.Depo);
    d.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
    d.Set(QStringLiteral("DOVIZKURU"), Dec(TDecimal(1)));
    d.Set(QStringLiteral("FIYATTIPID"), gMaster.FiyatTip);
    d.Set(QStringLiteral("MASRAFMERKEZIID"), gMaster.Masraf);
    d.Set(QStringLiteral("ISKDVDAHIL"), true);
    d.Set(QStringLiteral("DURUMU"), QStringLiteral("A"));
    for (int i = 0; i < kLines; ++i) {
        // The reference is used only until the next AddLine, so it does not matter whether adding
        // a line moves the earlier ones.
        TDocumentRow &line = d.AddLine();
        line.Set(QStringLiteral("STOKID"), gMaster.Stocks[size_t(i)]);
        line.Set(QStringLiteral("MIKTAR"), Dec(Miktar(i)));
        line.Set(QStringLiteral("BIRIMID"), gMaster.Birim);
        line.Set(QStringLiteral("BIRIMCARPAN"), Dec(TDecimal(1)));
        line.Set(QStringLiteral("BIRIMFIYATI"), Dec(Fiyat(i)));
        line.Set(QStringLiteral("KDV"), Dec(TDecimal(18)));
        line.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
        line.Set(QStringLiteral("DOVIZKURU"), Dec(TDecimal(1)));
    }
    return d;
}

// (a) The save.
void BM_Save(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state) {
        // A document is built anew for each save, because a saved one already has its ID. The
        // building is inside the timed loop and counts toward the save.
        TDocument d = NewOrder();
        if (!d.Save(*gConn, access, prompt).Saved)
            std::abort();
        // The load legs read the order saved last, so this benchmark has to run before them.
        gLoaded = d.ID();
    }
    // The library multiplies the value by the iterations and divides by the elapsed time: three
    // saves of 2,000 lines in 1.5 seconds show as 4,000 lines/s.
    state.counters["lines/s"] =
        benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

// The floor for BM_Save: the same header, lines and log row through three statements prepared once
// before the timing starts, with the amounts worked out by plain multiplication.
void BM_RawSave(benchmark::State &state) {
    QSqlQuery header(gConn->Database()), line(gConn->Database()), log(gConn->Database());
    // The literal 6 stands in the place of HAREKETTIPID. RETURNING ID supplies the BELGEID of the
    // lines.
    header.prepare(QStringLiteral(
        "INSERT INTO TBL_SIPARIS_MAIN (BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, HAREKETTIPID, "
        "DEPOID, DOVIZID, DOVIZKURU, FIYATTIPID, MASRAFMERKEZIID, ISKDVDAHIL, DURUMU, ARATOPLAM, "
        "KDVTUTARI, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, 6, ?, ?, 1, ?, ?, "
        "?, 'A', ?, ?, ?, ?, 1) RETURNING ID"));
    line.prepare(QStringLiteral(
        "INSERT INTO TBL_SIPARIS_DETAY (BELGEID, STOKID, MIKTAR, BIRIMID, BIRIMCARPAN, "
        "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
        "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, MALIYETFIYATI, DEPOID, CREATEDATE, "
        "CREATEUSERID) VALUES (?, ?, ?, ?, 1, ?, 18, ?, ?, 1, ?, ?, 0, 0, ?, ?, ?, ?, 1) "
        "RETURNING ID"));
    log.prepare(QStringLiteral("INSERT INTO TBL_LOG (FORMID, ISLEMTIPI, ONCEKIKOD, YENIKOD, "
                               "USERID, ISLEMTARIHI, CREATEDATE, CREATEUSERID) VALUES (?, 'I', "
                               "'', ?, 1, ?, ?, 1)"));
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("S%1").arg(++gSerial);
        TDecimal tutar, kdv;
        for (int i = 0; i < kLines; ++i) {
            tutar += Miktar(i) * Fiyat(i);
            kdv += Miktar(i) * Fiyat(i) * TDecimal::FromParts(18, 2);
        }
        // Header, lines and log row are committed together, as one order.
        gConn->Database().transaction();
        const qint64 id =
            RunPrepared(header, {kod, gMaster.Cari, kDay, kDay, gMaster.Depo, gMaster.Doviz,
                                 gMaster.FiyatTip, gMaster.Masraf, 1, tutar.ToString(),
                                 kdv.ToString(), (tutar + kdv).ToString(), now});
        for (int i = 0; i < kLines; ++i) {
            const TDecimal a = Miktar(i) * Fiyat(i);
            const TDecimal v = a * TDecimal::FromParts(18, 2);
            RunPrepared(line,
                        {id, gMaster.Stocks[size_t(i)], Miktar(i).ToString(), gMaster.Birim,
                         Fiyat(i).ToString(), i + 1, gMaster.Doviz, a.ToString(), v.ToString(),
                         (a + v).ToString(), Fiyat(i).ToString(), gMaster.Depo, now});
        }
        RunPrepared(log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

// (b) The load: the document, then the balances of its lines.
TDecimal ReadBalances(const TDocument &ADocument, bool AOnePerLine) {
    TDecimal seen;
    // Each call sets up a procedure object of its own, refreshes its parameters and walks the
    // result. With one read per line that whole cost is paid 2,000 times, which is the difference
    // between the two load legs.
    const auto read = [&](const QString &AIds) {
        TStoredProc sp(gConn.get());
        sp.SetProcedureName(QStringLiteral("SP_GET_DEPO_STOK_BAKIYE"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@DEPOID")) = gMaster.Depo;
        sp.ParamByName(QStringLiteral("@MERKEZDEPOID")) = gMaster.Merkez;
        // A comma-separated list of stock IDs; a single ID is simply a list of one.
        sp.ParamByName(QStringLiteral("@STOKIDS")) = AIds;
        sp.Open();
        // The sum has no meaning as a figure. It forces each balance to be read and gives the
        // caller a value to keep alive.
        for (sp.First(); !sp.Eof(); sp.Next())
            seen += sp.FieldByName(QStringLiteral("GENELBAKIYE")).AsDecimal();
    };
    QStringList ids;
    for (const TDocumentRow &line : ADocument.Lines()) {
        const QString id = QString::number(line.Id(QStringLiteral("STOKID")));
        if (AOnePerLine)
            read(id);
        else
            ids << id;
    }
    if (!AOnePerLine)
        read(ids.join(QLatin1Char(',')));
    return seen;
}

void Load(benchmark::State &state, bool AOnePerLine) {
    MeasureAfterOneCall(state, [&] {
        TDocument d(SiparisKind(HareketTip::SatisSiparisi));
        // Needs the order that BM_Save left in gLoaded. A failed load or a line count other than
        // 2,000 ends the program, so an incomplete load is not timed.
        if (!d.Load(*gConn, gLoaded) || d.Lines().size() != size_t(kLines))
            std::abort();
        benchmark::DoNotOptimize(ReadBalances(d, AOnePerLine));
    });
}
void BM_LoadPerLine(benchmark::State &state) {
    Load(state, true);
}
void BM_LoadAtOnce(benchmark::State &state) {
    Load(state, false);
}

void BM_BareLoad(benchmark::State &state) {
    // The four placeholders are the warehouse, the main warehouse and twice the order. The inner
    // select sums only the stocks of this order, and the LEFT JOIN keeps a line whose stock has no
    // movements. A movement without a warehouse matches neither CASE and so counts in GENELBAKIYE
    // alone.
    const QString sql = QStringLiteral(
        "SELECT D.*, B.DEPOBAKIYE, B.MERKEZBAKIYE, B.GENELBAKIYE FROM TBL_SIPARIS_DETAY D "
        "LEFT JOIN (SELECT STOKID, SUM(CASE WHEN DEPOID = ? THEN DECIMAL_SUB(GIRENMIKTAR, "
        "CIKANMIKTAR) ELSE 0 END) AS DEPOBAKIYE, SUM(CASE WHEN DEPOID = ? THEN "
        "DECIMAL_SUB(GIRENMIKTAR, CIKANMIKTAR) ELSE 0 END) AS MERKEZBAKIYE, "
        "SUM(DECIMAL_SUB(GIRENMIKTAR, CIKANMIKTAR)) AS GENELBAKIYE FROM TBL_STOK_HAREKET "
        "WHERE STOKID IN (SELECT STOKID FROM TBL_SIPARIS_DETAY WHERE BELGEID = ?) GROUP BY "
        "STOKID) B ON B.STOKID = D.STOKID WHERE D.BELGEID = ? ORDER BY D.KALEMNO, D.ID");
    RunBareQuery(state, gConn->Database(), sql, {gMaster.Depo, gMaster.Merkez, gLoaded, gLoaded},
                 kLines, false, true);
}

// (c) The full recalculation over lines held as texts.
void Recalculate(benchmark::State &state) {
    const int lines = int(state.range(0));
    // One row more than there are lines, because the lines start at row 1 and row 0 stays
    // unfilled. SetText and SetNumber take the column first, then the row.
    TTextLineRows rows(42, lines + 1);
    for (int r = 1; r <= lines; ++r) {
        rows.SetText(33, r, QStringLiteral("7"));
        rows.SetText(35, r, QStringLiteral("1"));
        rows.SetText(12, r, QStringLiteral("18"));
        rows.SetNumber(5, r, Miktar(r), TCellFormat::Plain);
        rows.SetNumber(11, r, Fiyat(r), TCellFormat::Plain);
        // Cycles through 0 to 3, so a quarter of the lines have a zero in this column.
        rows.SetNumber(13, r, TDecimal(r % 4), TCellFormat::Plain);
    }
    TDocumentValues values;
    values.FatIsk = {TDecimal(2), TDecimal(), TDecimal()};
    values.FatIskTL = TDecimal(25);
    TLineArithmetic arithmetic(rows, TLineColumns::Order());
    // The rows are filled once before the loop, so only the recalculation is timed, and each
    // iteration works on the rows the previous one left.
    for (auto _ : state)
        benchmark::DoNotOptimize(arithmetic.ReCalculateAllRow(values));
    state.counters["lines"] = lines;
}

// Fills the current database: masters through the procedures, one stock per order line, then the
// movements with a single statement. Returns false if the stock IDs have gaps or the movement
// insert fails, and RunFor then gives up on this database.
bool Fill() {
    auto insert = [&](const char *AProc,
                      std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(*gConn, AProc, AValues);
    };
    // Starts from empty for each database. Otherwise Stocks would still begin with the IDs of the
    // previous one, and the new ones would be appended behind them.
    gMaster = TMaster();
    gMaster.Cari = insert("SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Müşteri"}});
    gMaster.Birim = insert("SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    gMaster.Doviz =
        insert("SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    gMaster.FiyatTip =
        insert("SP_FIYAT_TIP_INSERT;1",
               {{"@ACIKLAMA", "PERAKENDE"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    const qint64 sube = insert("SP_SUBE_MAIN_INSERT;1",
                               {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    gMaster.Masraf =
        insert("SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "MERKEZ"}, {"@SUBEID", sube}});
    gMaster.Merkez = insert(
        "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    gMaster.Depo = insert("SP_DEPO_MAIN_INSERT;1",
                          {{"@SUBEID", sube}, {"@DEPOKODU", "SD"}, {"@DEPOADI", "ŞUBE DEPO"}});
    // One transaction for the 2,000 stock inserts, committed before the movements begin theirs.
    TTransactionScope stocks(*gConn);
    for (int i = 0; i < kLines; ++i)
        gMaster.Stocks.push_back(
            insert("SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                                             {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                                             {"@BIRIMID", gMaster.Birim}}));
    stocks.Commit();
    // The movements, spread over the stocks and three warehouses (one of
    // them none), made by the database itself.
    const bool pg = gConn->Provider() == TProvider::PostgreSQL;
    // Yields the numbers 1 to kMovements as column I. PostgreSQL has generate_series for this; on
    // SQLite a recursive select counts up to the same limit.
    const QString rows =
        pg ? QStringLiteral("FROM generate_series(1, %1) AS N(I)").arg(kMovements)
           : QStringLiteral("FROM (WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N "
                            "WHERE I < %1) SELECT I FROM N)")
                 .arg(kMovements);
    // Quantities and prices are written as NUMERIC on PostgreSQL and as text on SQLite.
    const QString number =
        pg ? QStringLiteral("CAST(%1 AS NUMERIC)") : QStringLiteral("CAST(%1 AS TEXT)");
    const QString sql =
        QStringLiteral("INSERT INTO TBL_STOK_HAREKET (STOKID, DEPOID, HAREKETTIPID, TARIH, "
                       "GIRENMIKTAR, CIKANMIKTAR, FIYAT, TUTAR, CREATEDATE, CREATEUSERID) "
                       "SELECT %1 + (I %% %2), CASE I %% 3 WHEN 0 THEN %3 WHEN 1 THEN %4 ELSE "
                       "NULL END, CASE WHEN I %% 4 = 0 THEN 2 ELSE 1 END, %5, %6, %7, %8, %8, "
                       "%5, 1 %9")
            .arg(gMaster.Stocks.front())
            .arg(kLines)
            .arg(gMaster.Depo)
            .arg(gMaster.Merkez)
            .arg(pg ? QStringLiteral("TIMESTAMP '2026-03-01 10:00:00'")
                    : QStringLiteral("'2026-03-01T10:00:00.000'"))
            .arg(number.arg(QStringLiteral("CASE WHEN I % 4 = 0 THEN 0 ELSE (I % 7) + 1 END")),
                 number.arg(QStringLiteral("CASE WHEN I % 4 = 0 THEN (I % 3) + 1 ELSE 0 END")),
                 number.arg(QStringLiteral("0")), rows)
            .replace(QStringLiteral("%%"), QStringLiteral("%"));
    // The stock IDs are consecutive: each was the next insert.
    if (gMaster.Stocks.back() - gMaster.Stocks.front() != kLines - 1)
        return false;
    TTransactionScope movements(*gConn);
    QSqlQuery fill(gConn->Database());
    if (!fill.exec(sql)) {
        std::fprintf(stderr, "%s\n", qPrintable(fill.lastError().text()));
        return false;
    }
    movements.Commit();
    // Refreshes the planner's statistics after the bulk load, outside the transaction that wrote
    // the rows.
    if (pg)
        QSqlQuery(gConn->Database()).exec(QStringLiteral("ANALYZE"));
    return true;
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn || !Fill())
        return false;
    std::printf("== %s: an order of %d lines over %d stock movements ...\n", label, kLines,
                kMovements);
    // The registrations of the previous database would otherwise run again here.
    benchmark::ClearRegisteredBenchmarks();
    // The benchmarks are meant to run in this order: OrderSave sets gLoaded, which the three load
    // legs need. The fixed counts give both save legs the same number of orders to write.
    benchmark::RegisterBenchmark("OrderSave", BM_Save)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("RawOrderInserts", BM_RawSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("OrderLoadPerLine", BM_LoadPerLine)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("OrderLoadAtOnce", BM_LoadAtOnce)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BareOrderLoad", BM_BareLoad)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // The argument becomes part of the benchmark's name, and the two times are looked up below by
    // those names.
    benchmark::RegisterBenchmark("Recalculate", Recalculate)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto verdict = [](bool AMet) { return AMet ? "met" : "NOT met"; };
    const double save = Ratio(reporter, "OrderSave", "RawOrderInserts");
    std::printf("%s (a) save / raw inserts: %.2f, goal <= 2: %s\n", label, save,
                verdict(save > 0 && save <= 2));
    const double perLine = Ratio(reporter, "OrderLoadPerLine", "BareOrderLoad");
    const double atOnce = Ratio(reporter, "OrderLoadAtOnce", "BareOrderLoad");
    // The goal is judged by the better of the two ways to read the balances: 5.10 per line and
    // 2.40 at once prints "met". Both ratios are printed, so the slower way stays visible.
    std::printf("%s (b) load / bare select: %.2f with a balance read per line, %.2f with one "
                "read for all lines, goal <= 3: %s\n",
                label, perLine, atOnce, verdict(perLine > 0 && std::min(perLine, atOnce) <= 3));
    // Dividing by the number of lines makes the two sizes comparable. With 1 ms for 1,000 lines
    // and 12 ms for 10,000 the growth is 1.20; cost strictly proportional to the lines gives 1.00,
    // and quadratic cost would give about 10.
    const double small = Time(reporter, "Recalculate/1000") / 1000;
    const double large = Time(reporter, "Recalculate/10000") / 10000;
    // Without a time for the small size the growth becomes 0, which the verdict below counts as
    // not met.
    const double growth = small > 0 ? large / small : 0;
    std::printf("%s (c) time per line at 10,000 / at 1,000: %.2f, goal <= 1.5: %s\n", label, growth,
                verdict(growth > 0 && growth <= 1.5));
    // Closes the connection while the application object still exists, and before the next
    // database is opened.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The date locks read the document date in the program's short format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("order"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    // Exit code 1 means a database could not be opened or filled; missed goals show only in the
    // printed lines.
    return ok ? 0 : 1;
}
