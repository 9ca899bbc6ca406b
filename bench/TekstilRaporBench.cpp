// What the textile inventory report by size costs over 300 models x 5 colours
// x 3 dimension rows x 15 sizes (67,500 variants, each with its stock card)
// and 500,000 stock movements, in SQLite and, when TALVO_TEST_PG names a
// server, in PostgreSQL:
// (a) "SP_TEKSTIL_ENVANTER_REPORT;1" of type 0 for all models against a bare
//     query grouping the same movements into balances per stock; goal at most
//     3 times;
// (b) building the size matrix from that result on the client; goal under
//     2 s on SQLite.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "stock/db/StokHareketDatabase.h"
#include "textile/reports/TekstilMatris.h"
#include "textile/reports/TekstilRaporDatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int kModels = 300, kColours = 5, kDimensions = 3, kSizes = 15;
constexpr int kVariants = kModels * kColours * kDimensions * kSizes;
constexpr int kMovements = 500000;

// RunFor opens this for one database at a time and resets it at the end; Call, Fill and the
// benchmarks all work through it, so none of them may run outside that span.
std::unique_ptr<TConnection> gConn;
// Stock IDs in the order the variants were inserted; Fill indexes it when it spreads the
// movements.
std::vector<qint64> gStocks;
const QDateTime kFirst(QDate(2026, 1, 1), QTime(0, 0));
const QDateTime kDate(QDate(2026, 12, 31), QTime(0, 0));
// Handed from BM_Envanter to BM_Matris, which builds its matrix from this copy instead of running
// the report again.
TDataSet gResult;
int gReportRows = 0, gMatrixRows = 0;

// Runs a procedure once and returns its return value, which Fill uses as the new row's ID. The
// parameter list is refreshed before values are set by name.
qint64 Call(const QString &AProc, const std::vector<std::pair<QString, QVariant>> &AParams) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(AProc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : AParams)
        sp.ParamByName(name) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

// AName must name a table of the company schema, because the lookup result is dereferenced
// directly.
const TTableDef &Table(const char *AName) {
    return *TSchema::Company().Table(QLatin1String(AName));
}

// Loads the whole data set in dependency order: colours, sizes and dimensions first, since models
// and variants store their IDs, then the movements, which need the stock IDs collected in gStocks.
void Fill() {
    std::vector<qint64> colours, sizes, dimensions;
    for (int c = 0; c < kColours; ++c)
        colours.push_back(Call(QStringLiteral("SP_RENK_TIP_INSERT;1"),
                               {{QStringLiteral("@KOD"), QStringLiteral("R%1").arg(c)},
                                {QStringLiteral("@ACIKLAMA"), QStringLiteral("RENK %1").arg(c)}}));
    const qint64 beden = Call(QStringLiteral("SP_BEDEN_MAIN_INSERT;1"),
                              {{QStringLiteral("@KOD"), QStringLiteral("STD")},
                               {QStringLiteral("@ACIKLAMA"), QStringLiteral("STANDART")}});
    // Size numbers run 30, 32, ... up to 58 for the last of the 15 sizes.
    for (int s = 0; s < kSizes; ++s)
        sizes.push_back(Call(QStringLiteral("SP_BEDEN_DETAY_INSERT;1"),
                             {{QStringLiteral("@BEDENID"), beden},
                              {QStringLiteral("@NUMARASI"), QString::number(30 + 2 * s)}}));
    const qint64 kavala = Call(QStringLiteral("SP_KAVALA_MAIN_INSERT;1"),
                               {{QStringLiteral("@KOD"), QStringLiteral("BOY")},
                                {QStringLiteral("@ACIKLAMA"), QStringLiteral("BOY")}});
    for (int d = 0; d < kDimensions; ++d)
        dimensions.push_back(Call(QStringLiteral("SP_KAVALA_DETAY_INSERT;1"),
                                  {{QStringLiteral("@KAVALAID"), kavala},
                                   {QStringLiteral("@NUMARASI"), QStringLiteral("K%1").arg(d)}}));
    // The model row keeps its colours as one comma-separated text of IDs, so the numbers are
    // turned into strings once here.
    QStringList colourIds;
    for (qint64 id : colours)
        colourIds << QString::number(id);

    // The variants are written straight into their tables: what is measured
    // is the report over them, not the model card's save.
    gConn->BeginTrans();
    for (int m = 0; m < kModels; ++m) {
        const qint64 model = TableWriter::Insert(
            *gConn, Table("TBL_MODEL_MAIN"),
            {{QStringLiteral("MODELKODU"), QStringLiteral("M%1").arg(m, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("MODELADI"), QStringLiteral("MODEL %1").arg(m)},
             {QStringLiteral("RENKIDS"), colourIds.join(QLatin1Char(','))},
             {QStringLiteral("BEDENID"), beden},
             {QStringLiteral("KAVALAID"), kavala}});
        // Sizes vary fastest, so each run of 15 consecutive entries in gStocks is one model,
        // colour and dimension across all sizes.
        for (qint64 renk : colours)
            for (qint64 boy : dimensions)
                for (qint64 size : sizes) {
                    // gStocks.size() is read before the new ID is pushed, so codes count from
                    // V000000 to V067499 without a separate counter.
                    const qint64 stok = TableWriter::Insert(
                        *gConn, Table("TBL_STOK_MAIN"),
                        {{QStringLiteral("STOKKODU"),
                          QStringLiteral("V%1").arg(gStocks.size(), 6, 10, QLatin1Char('0'))},
                         {QStringLiteral("STOKADI"),
                          QStringLiteral("VARYANT %1").arg(gStocks.size())}});
                    gStocks.push_back(stok);
                    TableWriter::Insert(*gConn, Table("TBL_MODEL_DETAY"),
                                        {{QStringLiteral("MODELID"), model},
                                         {QStringLiteral("STOKID"), stok},
                                         {QStringLiteral("RENKID"), renk},
                                         {QStringLiteral("BEDENDETAYID"), size},
                                         {QStringLiteral("KAVALADETAYID"), boy}});
                }
    }
    // Movements are posted in batches of 10,000, which keeps memory bounded while still handing
    // the posting routine many rows per call.
    std::vector<TStokHareketRow> rows;
    rows.reserve(10000);
    // The index wraps over the variants: 500,000 movements give every stock 7, and the first
    // 27,500 stocks an eighth.
    for (int i = 0; i < kMovements; ++i) {
        TStokHareketRow r;
        r.StokID = gStocks[size_t(i % kVariants)];
        // Multiples of 3 become type 1 (incoming), the others type 2 (outgoing). As 67,500 is
        // divisible by 3, a stock keeps the same direction on every pass.
        r.HareketTipID = i % 3 ? 2 : 1;
        // Ten movements share a document: i = 0 to 9 give BelgeID 1, i = 10 starts 2. DetayID
        // stays unique per movement, and BelgeKodu follows the same division as BelgeID.
        r.BelgeID = i / 10 + 1;
        r.DetayID = i + 1;
        r.BelgeKodu = QStringLiteral("FT%1").arg(i / 10 + 1);
        // One minute apart, 500,000 movements span about 347 days and end in mid December, before
        // kDate, so the report's date takes in all of them.
        r.Tarih = kFirst.addSecs(qint64(i) * 60);
        (r.HareketTipID == 2 ? r.CikanMiktar : r.GirenMiktar) = TDecimal(1 + i % 7);
        r.Fiyat = 10;
        // Repeats the quantity expression times the price of 10: i = 8 gives quantity 2 and amount
        // 20. Change the quantity, price and amount together.
        r.Tutar = TDecimal(10 * (1 + i % 7));
        rows.push_back(r);
        if (rows.size() == 10000) {
            PostStokHareket(*gConn, rows);
            rows.clear();
        }
    }
    // Posts what is left after the last full batch. 500,000 is a multiple of 10,000, so the list
    // is empty here with the present constants.
    PostStokHareket(*gConn, rows);
    gConn->CommitTrans();
    // Refreshes the planner's statistics after the bulk load, so that both queries are planned
    // against the real row counts.
    gConn->ExecScript(QStringLiteral("ANALYZE"));
}

// Times the full cycle of closing, refreshing parameters, opening and counting rows on one reused
// procedure object.
void BM_Envanter(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_TEKSTIL_ENVANTER_REPORT;1"));
    MeasureAfterOneCall(state, [&] {
        sp.Close();
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@TARIH")) = kDate;
        sp.ParamByName(QStringLiteral("@DEPOIDS")) = QString();
        sp.ParamByName(QStringLiteral("@MODELIDS")) = QString();
        sp.ParamByName(QStringLiteral("@TIP")) = 0;
        sp.Open();
        benchmark::DoNotOptimize(sp.RecordCount());
    });
    // The procedure is still open from the last run, so its rows can be counted and copied for
    // BM_Matris without another call.
    gReportRows = sp.RecordCount();
    gResult = sp.Data();
    state.counters["rows"] = gReportRows;
}

// The strict bound on the day after kDate includes all of 31 December. Every variant has
// movements, so the grouping yields kVariants rows.
void BM_BareBalances(benchmark::State &state) {
    // One row per stock that moved; the report also gives the zero balances
    // of a moved group's other sizes, so the row counts differ by design.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT STOKID, SUM(GIRENMIKTAR) - SUM(CIKANMIKTAR) "
                                "FROM TBL_STOK_HAREKET WHERE TARIH < ? GROUP BY STOKID"),
                 {kDate.addDays(1)}, kVariants);
}

// Needs gResult from BM_Envanter on the same database; otherwise the matrix is built from an empty
// data set.
void BM_Matris(benchmark::State &state) {
    for (auto _ : state) {
        // The report reads its size query once per run, as here.
        const TTekstilBedenler bedenler =
            TekstilMatris::Bedenler(TekstilBedenleri(*gConn, QString()));
        const TTekstilMatris matris = TekstilMatris::Envanter(gResult, bedenler, 0);
        gMatrixRows = matris.Rows.RecordCount();
        benchmark::DoNotOptimize(gMatrixRows);
    }
    state.counters["rows"] = gMatrixRows;
}

// Fills and measures one database, then prints the goals. Returns false if the database could not
// be opened.
bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    // IDs left from a previous database would occupy the front of the list, and the movements
    // would then point at them.
    gStocks.clear();
    std::printf("== %s: %d variants, %d movements ...\n", label, kVariants, kMovements);
    Fill();

    // The registry is global to the process, so without this a second database would run the first
    // one's registrations again as well.
    benchmark::ClearRegisteredBenchmarks();
    // Registration order is run order here: Envanter must come before Matris, which consumes its
    // result.
    benchmark::RegisterBenchmark("Envanter", BM_Envanter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareBalances", BM_BareBalances)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Matris", BM_Matris)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The times are in milliseconds, as set at registration. The line is printed only if both are
    // positive, which also keeps the ratio defined.
    const double t = Time(reporter, "Envanter"), b = Time(reporter, "BareBalances");
    if (t > 0 && b > 0)
        std::printf("%s inventory %d rows %9.1f ms, bare %9.1f ms, ratio %5.2f, goal <= 3: %s\n",
                    label, gReportRows, t, b, t / b, t / b <= 3 ? "met" : "NOT met");
    // The 2-second goal is judged only when the label is exactly "SQLite"; other databases get the
    // time alone.
    const double m = Time(reporter, "Matris");
    if (m > 0)
        std::printf("%s matrix %d rows %9.1f ms%s\n", label, gMatrixRows, m,
                    qstrcmp(label, "SQLite") == 0
                        ? (m < 2000 ? ", goal < 2 s: met" : ", goal < 2 s: NOT met")
                        : "");
    // Both are globals, so they are released here and not at program exit, when the
    // QCoreApplication in main is already gone.
    gResult = TDataSet();
    gConn.reset();
    return true;
}
} // namespace

// The application object comes first because Qt loads its SQL drivers as plugins, and the database
// objects are registered before any database is opened.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    RegisterDatabaseObjects();
    const bool ok = RunOnEachDatabase(
        QStringLiteral("tekstil_rapor"),
        [&](const QString &cs, const char *label) { return RunFor(cs, label, argc, argv); });
    return ok ? 0 : 1;
}
