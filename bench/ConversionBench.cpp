// What turning waybills into an invoice costs, in SQLite and, when
// TALVO_TEST_PG names a server, in PostgreSQL: one invoice from 10 waybills
// of 50 lines each.
// - The fill: "SP_DONUSUM_IRSALIYE_LIST;1" of the 10 waybills, the column
//   mapping into the invoice's lines and ReCalculateAllRow over them, all in
//   the plain code a form runs, against a bare prepared query of the same
//   500 lines reading every column.
// - The save with the links: the filled invoice saved (header, lines, their
//   stock movements, the account movement and balance, the 10 conversion
//   links closing their waybills, the 500 line links, the change log; one
//   transaction), against the same rows inserted raw with prepared
//   statements in one transaction.
// Goals: each within 3 times its bare path.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/StoredProc.h"
#include "documents/common/DonusumFill.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineColumns.h"
#include "documents/common/LineRows.h"
#include "documents/invoices/FaturaKind.h"
#include "documents/waybills/IrsaliyeKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr int kWaybills = 10;
// Also the number of stocks RunFor creates, so each line of a waybill has a stock of its own.
constexpr int kLines = 50;
// Conversions measured in one run; each turns waybills of its own.
constexpr int kRounds = 10;
// Goes to the layer as the access's FormID and to the raw path's TBL_LOG row.
constexpr int kFormID = 1;
const QDateTime kDay(QDate(2026, 3, 10), QTime(0, 0));

// IDs of the master records both paths refer to. RunFor fills it for each database, as the IDs
// hold only there.
struct TMaster {
    qint64 Cari = 0, Depo = 0, Birim = 0, Doviz = 0;
    std::vector<qint64> Stocks;
};

std::unique_ptr<TConnection> gConn;
TMaster gMaster;
// One counter for waybills and invoices. The layer and the raw path both use the prefix F, and
// their codes stay apart only because they draw on the same counter.
int gSerial = 0;
// The comma lists of the waybills of each round, the layer's and the raw
// path's apart; the first of the layer's is also the fill's.
std::vector<QString> gLayerSets, gRawSets;

TDecimal Miktar(int ALine) {
    return TDecimal(1 + ALine % 5);
}
TDecimal Fiyat(int ALine) {
    return TDecimal::FromParts(1250 + ALine, 2);
}

// Saves one purchase waybill through its document, so that its stock movements and status are what
// a conversion finds in real use. This happens before the measurements and is not part of them.
qint64 SavedWaybill() {
    TDocument w(IrsaliyeKind(HareketTip::AlisIrsaliyesi));
    w.Set(QStringLiteral("BELGEKODU"), QStringLiteral("I%1").arg(++gSerial));
    w.Set(QStringLiteral("CARIID"), gMaster.Cari);
    w.Set(QStringLiteral("BELGETARIHI"), kDay);
    w.Set(QStringLiteral("VADETARIHI"), kDay);
    w.Set(QStringLiteral("DEPOID"), gMaster.Depo);
    w.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
    w.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
    for (int i = 0; i < kLines; ++i) {
        TDocumentRow &line = w.AddLine();
        // A whole quantity times a price of two places has no more than two places, so nothing is
        // lost to rounding and the amounts match the raw path's to the last digit.
        const TDecimal tutar = TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
        line.Set(QStringLiteral("STOKID"), gMaster.Stocks[size_t(i % gMaster.Stocks.size())]);
        line.Set(QStringLiteral("MIKTAR"), QVariant::fromValue(Miktar(i)));
        line.Set(QStringLiteral("BIRIMID"), gMaster.Birim);
        line.Set(QStringLiteral("BIRIMCARPAN"), QVariant::fromValue(TDecimal(1)));
        line.Set(QStringLiteral("BIRIMFIYATI"), QVariant::fromValue(Fiyat(i)));
        line.Set(QStringLiteral("KDV"), QVariant::fromValue(TDecimal()));
        // Numbered from 1; the bare query sorts by it within a waybill.
        line.Set(QStringLiteral("KALEMNO"), qint64(i + 1));
        line.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
        line.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
        // With a rate of 1, no tax and no discounts, the currency amount and the line total are
        // the same number.
        for (const char *column : {"DOVIZTUTARI", "TOPLAMTUTAR"})
            line.Set(QLatin1String(column), QVariant::fromValue(tutar));
        for (const char *column : {"KDVTUTARI", "HARICIINDIRIMTUTARI", "INDIRIMTUTARI"})
            line.Set(QLatin1String(column), QVariant::fromValue(TDecimal()));
    }
    TSilentPrompt prompt;
    if (!SaveIrsaliye(w, *gConn, TDocumentAccess(), prompt).Saved)
        std::abort();
    // The ID exists only after the save has succeeded, so it is read last.
    return w.ID();
}

// Saves ten new waybills on every call and returns their IDs as one text such as "11,12,13", the
// form the list procedure's parameter and FillDonusumRec take.
QString WaybillSet() {
    QStringList ids;
    for (int n = 0; n < kWaybills; ++n)
        ids << QString::number(SavedWaybill());
    return ids.join(QLatin1Char(','));
}

const QHash<int, QString> &Fields() {
    // Built at the first call and kept for the whole program. The fill and the arithmetic have to
    // share one field map, or the arithmetic would look for its columns where the fill did not
    // write them.
    static const QHash<int, QString> fields =
        TradeLineFields(TDonusumColumns::Invoice(), TLineColumns::Invoice());
    return fields;
}

// The invoice of the waybills of AIDs as its form fills it: the lines of
// the list procedure through the column mapping, then the arithmetic.
TDocument Filled(const QString &AIDs, std::vector<TDonusumRow> &AWritten) {
    TDocument f(FaturaKind(HareketTip::AlisFaturasi));
    TStoredProc sp(gConn.get());
    sp.SetProcedureName(QStringLiteral("SP_DONUSUM_IRSALIYE_LIST;1"));
    sp.Parameters.Refresh();
    // The ten IDs travel as one text parameter; the procedure is called once for all waybills.
    sp.ParamByName(QStringLiteral("@IRSALIYEIDS")) = AIDs;
    sp.Open();
    // The adapter stands for the lines of the document, so what the fill writes through it lands
    // in it directly. The rows it reports back in AWritten are what BM_Save later links to their
    // waybill lines.
    TDocumentFillRows rows(f, Fields(), TFaturaKind::lsSeri);
    AWritten = FillDonusumLines(sp.Data(), QStringLiteral("IF"), TDonusumColumns::Invoice(),
                                QString(), rows);
    // A second view of the same lines, this time for the arithmetic. It comes after the fill
    // because ReCalculateAllRow has to find the quantities and prices already in place.
    TDocumentLineRows lines(f, Fields());
    TDocumentValues values;
    // The invoice is in the waybills' currency, whose rate they were saved with as 1.
    values.DovizKuru = TDecimal(1);
    TLineArithmetic(lines, TLineColumns::Invoice()).ReCalculateAllRow(values);
    return f;
}

void BM_Fill(benchmark::State &state) {
    std::vector<TDonusumRow> written;
    MeasureAfterOneCall(state, [&] {
        // Nothing is saved here, so the first set can be filled again in every pass. BM_Save
        // converts that same set in its first round and has to come later.
        TDocument f = Filled(gLayerSets.front(), written);
        // A fill of fewer than 500 lines would look faster than it is, so a wrong count ends the
        // run.
        if (f.Lines().size() != size_t(kWaybills * kLines))
            std::abort();
        // Keeps the compiler from dropping work whose result is not used otherwise.
        benchmark::DoNotOptimize(f);
    });
    state.counters["lines"] = double(written.size());
}

void BM_BareLines(benchmark::State &state) {
    // The same waybills as BM_Fill, so the two times compare the same 500 lines.
    QStringList ids = gLayerSets.front().split(QLatin1Char(','));
    std::vector<QVariant> binds;
    // The IDs are bound as numbers like the BELGEID column they are compared with.
    for (const QString &id : ids)
        binds.push_back(id.toLongLong());
    // An IN list needs one placeholder per value: ten IDs give ten marks, in step with the ten
    // binds.
    QStringList marks;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    // The LEFT JOINs only add names to a line; a missing stock, unit or depot would not remove it
    // from the result.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT X.*, S.STOKKODU, S.STOKADI, B.BIRIM, M.DEPOID AS MDEPOID, "
                                "D.DEPOADI FROM TBL_IRSALIYE_DETAY X JOIN TBL_IRSALIYE_MAIN M ON "
                                "M.ID = X.BELGEID LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID "
                                "LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID LEFT JOIN "
                                "TBL_DEPO_MAIN D ON D.ID = M.DEPOID WHERE X.BELGEID IN (%1) "
                                "ORDER BY X.BELGEID, X.KALEMNO, X.ID")
                     .arg(marks.join(QStringLiteral(", "))),
                 binds, kWaybills * kLines, false, true);
}

// ---------------------------------------------------------------------------
// The save with the links

void BM_Save(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round) {
            // Filling, header and linking are set-up and stay outside the clock, as BM_Fill
            // measures the fill apart; what remains is the save. The raw path needs no such pause,
            // as it has no document to prepare.
            state.PauseTiming();
            std::vector<TDonusumRow> written;
            // Each round takes its own set, because the save closes the waybills it converts.
            TDocument f = Filled(gLayerSets[size_t(round)], written);
            f.Set(QStringLiteral("BELGEKODU"), QStringLiteral("F%1").arg(++gSerial));
            f.Set(QStringLiteral("CARIID"), gMaster.Cari);
            f.Set(QStringLiteral("BELGETARIHI"), kDay);
            f.Set(QStringLiteral("VADETARIHI"), kDay);
            f.Set(QStringLiteral("DEPOID"), gMaster.Depo);
            f.Set(QStringLiteral("DOVIZID"), gMaster.Doviz);
            f.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
            TDonusumRec rec;
            FillDonusumRec(rec, QStringLiteral("IF"), gLayerSets[size_t(round)]);
            // Ties each written row to its waybill line, and must come before the save, which
            // writes the links with the invoice. Row numbers count from 1 and the lines from 0, so
            // row 1 is Lines()[0].
            LinkDonusumRows(f, rec, written,
                            [&f](int ARow) { return &f.Lines()[size_t(ARow - 1)]; });
            state.ResumeTiming();
            if (!f.Save(*gConn, access, prompt).Saved)
                std::abort();
        }
    // A pass is ten invoices of 500 lines, so 5,000 lines over the time measured with the pauses
    // left out.
    state.counters["lines/s"] = benchmark::Counter(double(kRounds * kWaybills * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The same rows raw: the header, the lines with their stock movements, the
// account movement and balance, per waybill its link and its closing, per
// line its line link, the change-log row.
struct TRawConversion {
    // One statement per kind of row, prepared in the constructor and used again for every invoice.
    // They belong to one connection, so the object must be gone before gConn is reset.
    QSqlQuery Header, Line, Stock, Account, Balance, Link, Close, LineLink, Log;
    explicit TRawConversion(const QSqlDatabase &ADb)
        : Header(ADb), Line(ADb), Stock(ADb), Account(ADb), Balance(ADb), Link(ADb), Close(ADb),
          LineLink(ADb), Log(ADb) {
        Header.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_MAIN (BELGEKODU, CARIID, BELGETARIHI, VADETARIHI, "
            "HAREKETTIPID, DEPOID, DOVIZID, DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, 1, ?, ?, 1, ?, ?, 1) RETURNING ID"));
        Line.prepare(QStringLiteral(
            "INSERT INTO TBL_FATURA_DETAY (BELGEID, STOKID, MIKTAR, BIRIMID, BIRIMCARPAN, "
            "BIRIMFIYATI, KDV, KALEMNO, DOVIZID, DOVIZKURU, DOVIZTUTARI, KDVTUTARI, "
            "HARICIINDIRIMTUTARI, INDIRIMTUTARI, TOPLAMTUTAR, DEPOID, CREATEDATE, CREATEUSERID) "
            "VALUES (?, ?, ?, ?, 1, ?, 0, ?, ?, 1, ?, 0, 0, 0, ?, ?, ?, 1) RETURNING ID"));
        // A purchase brings goods in: the quantity goes to GIRENMIKTAR and CIKANMIKTAR stays 0.
        Stock.prepare(QStringLiteral(
            "INSERT INTO TBL_STOK_HAREKET (STOKID, DEPOID, HAREKETTIPID, BELGEID, DETAYID, "
            "BELGEKODU, TARIH, GIRENMIKTAR, CIKANMIKTAR, FIYAT, TUTAR, CARIID, CREATEDATE, "
            "CREATEUSERID) VALUES (?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1)"));
        Account.prepare(QStringLiteral(
            "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, BELGEKODU, BELGETARIHI, "
            "VADETARIHI, BORC, ALACAK, CREATEDATE, CREATEUSERID) VALUES (?, 1, ?, ?, ?, ?, 0, ?, "
            "?, 1)"));
        // The total was booked to the account as ALACAK, so the balance goes down by the same
        // amount; the signs of the two statements belong together.
        Balance.prepare(
            QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = BAKIYE - ? WHERE ID = ?"));
        Link.prepare(QStringLiteral("INSERT INTO TBL_DONUSUM_MAIN (KAYNAKID, HEDEFID, TIP, "
                                    "CREATEDATE, CREATEUSERID) VALUES (?, ?, 'IF', ?, 1)"));
        // The status and the row version change in one statement, without reading the waybill
        // first.
        Close.prepare(QStringLiteral("UPDATE TBL_IRSALIYE_MAIN SET DURUMU = 'K', ROWVERSION = "
                                     "ROWVERSION + 1 WHERE ID = ?"));
        LineLink.prepare(
            QStringLiteral("INSERT INTO TBL_DONUSUM_DETAY (KAYNAKID, KAYNAKDETAYID, HEDEFID, "
                           "HEDEFDETAYID, TIP, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, "
                           "'IF', ?, 1)"));
        Log.prepare(QStringLiteral("INSERT INTO TBL_LOG (FORMID, ISLEMTIPI, ONCEKIKOD, YENIKOD, "
                                   "USERID, ISLEMTARIHI, CREATEDATE, CREATEUSERID) VALUES (?, "
                                   "'I', '', ?, 1, ?, ?, 1)"));
    }
    void Save(const QString &AIDs) {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("F%1").arg(++gSerial);
        const QStringList waybills = AIDs.split(QLatin1Char(','));
        // The header is inserted before the lines and already carries the total, so it is summed
        // up in advance. One waybill comes to 1912.75 and the ten of an invoice to 19,127.50.
        TDecimal total;
        for (int w = 0; w < kWaybills; ++w)
            for (int i = 0; i < kLines; ++i)
                total += TDecimal::Multiply(Miktar(i), Fiyat(i), 2);
        // Everything from the header to the log row is one transaction, as in the layer's save, so
        // both sides pay for a single commit per invoice.
        gConn->Database().transaction();
        // The header's ID goes into every link, line and movement that follows, hence it is
        // inserted first.
        const qint64 id = RunPrepared(Header, {kod, gMaster.Cari, kDay, kDay, gMaster.Depo,
                                               gMaster.Doviz, total.ToString(), now});
        for (const QString &waybill : waybills) {
            RunPrepared(Link, {waybill.toLongLong(), id, now});
            RunPrepared(Close, {waybill.toLongLong()});
            for (int i = 0; i < kLines; ++i) {
                // Amounts are bound as decimal text, which keeps their exact digits where a double
                // might not.
                const QString tutar = TDecimal::Multiply(Miktar(i), Fiyat(i), 2).ToString();
                const qint64 stok = gMaster.Stocks[size_t(i % gMaster.Stocks.size())];
                // The line's own ID is needed at once by its stock movement and its line link. The
                // amount is bound twice, for DOVIZTUTARI and TOPLAMTUTAR.
                const qint64 line = RunPrepared(
                    Line, {id, stok, Miktar(i).ToString(), gMaster.Birim, Fiyat(i).ToString(),
                           i + 1, gMaster.Doviz, tutar, tutar, gMaster.Depo, now});
                RunPrepared(Stock, {stok, gMaster.Depo, id, line, kod, kDay, Miktar(i).ToString(),
                                    Fiyat(i).ToString(), tutar, gMaster.Cari, now});
                RunPrepared(LineLink, {waybill.toLongLong(), i + 1, id, line, now});
            }
        }
        // Account movement, balance and log are written once per invoice, not per waybill, and all
        // with the total or code of the whole.
        RunPrepared(Account, {gMaster.Cari, id, kod, kDay, kDay, total.ToString(), now});
        RunPrepared(Balance, {total.ToString(), gMaster.Cari});
        RunPrepared(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

void BM_RawSave(benchmark::State &state) {
    // Constructed before the timed loop, so preparing the nine statements is not counted.
    TRawConversion raw(gConn->Database());
    for (auto _ : state)
        for (int round = 0; round < kRounds; ++round)
            raw.Save(gRawSets[size_t(round)]);
    state.counters["lines/s"] = benchmark::Counter(double(kRounds * kWaybills * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    // Shortens the calls below; each returns the new record's ID, which later records refer to, as
    // the stocks do to the unit and the depot to the branch.
    auto insert = [&](const char *AProc,
                      std::initializer_list<std::pair<const char *, QVariant>> AValues) {
        return BenchCall(*gConn, AProc, AValues);
    };
    // Starts from an empty record, as the stocks are appended below and those of the previous
    // database would otherwise stay in front.
    gMaster = TMaster();
    gMaster.Cari =
        insert("SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Tedarikçi"}});
    gMaster.Birim = insert("SP_BIRIM_INSERT;1", {{"@BIRIM", "ADET"}});
    gMaster.Doviz =
        insert("SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    const qint64 sube = insert("SP_SUBE_MAIN_INSERT;1",
                               {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    gMaster.Depo = insert(
        "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    for (int i = 0; i < kLines; ++i)
        gMaster.Stocks.push_back(
            insert("SP_STOK_MAIN_INSERT;1", {{"@STOKKODU", QStringLiteral("S%1").arg(i)},
                                             {"@STOKADI", QStringLiteral("Stok %1").arg(i)},
                                             {"@BIRIMID", gMaster.Birim}}));
    gLayerSets.clear();
    gRawSets.clear();
    // Twenty sets of ten waybills, 10,000 lines in all, are saved before anything is timed. Layer
    // and raw sets alternate, so neither path gets all the older or all the newer rows.
    for (int round = 0; round < kRounds; ++round) {
        gLayerSets.push_back(WaybillSet());
        gRawSets.push_back(WaybillSet());
    }
    std::printf("== %s: %d invoices, each from %d waybills of %d lines ...\n", label, kRounds,
                kWaybills, kLines);

    benchmark::ClearRegisteredBenchmarks();
    // The fill and its bare query change nothing and can repeat, with the same fixed count of 50
    // for both.
    benchmark::RegisterBenchmark("ConversionFill", BM_Fill)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark("BareLineQuery", BM_BareLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    // A single pass uses up all ten sets; a second would convert waybills that are already closed.
    benchmark::RegisterBenchmark("ConversionSave", BM_Save)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawConversionInserts", BM_RawSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double fill = Time(reporter, "ConversionFill"), bare = Time(reporter, "BareLineQuery");
    // Here the layer's time is on top, so lower is better: 6 ms against 2.4 ms is 2.50 times and
    // meets the goal. The check for positive times also avoids a division by zero.
    if (fill > 0 && bare > 0)
        std::printf("%s fill %.2f ms, bare query %.2f ms: %.2f times, goal <= 3: %s\n", label, fill,
                    bare, fill / bare, fill / bare <= 3 ? "met" : "NOT met");
    // These times cover a whole pass of ten invoices each; the ratio is the same as for one.
    const double save = Time(reporter, "ConversionSave"),
                 raw = Time(reporter, "RawConversionInserts");
    if (save > 0 && raw > 0)
        std::printf("%s save %.2f ms, raw inserts %.2f ms: %.2f times, goal <= 3: %s\n", label,
                    save, raw, save / raw, save / raw <= 3 ? "met" : "NOT met");
    // Closes this database before the next is opened. The statements that used it were local to
    // the benchmark functions and are gone by now.
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The arithmetic and the fill write numbers in the program's format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Done once for the process, ahead of the first database and the procedures called on it.
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("conversion"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    // The exit code tells whether the databases could be run, not whether the goals were met.
    return ok ? 0 : 1;
}
