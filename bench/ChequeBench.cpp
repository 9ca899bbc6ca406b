// What the cheques cost, in SQLite and, when TALVO_TEST_PG names a server, in
// PostgreSQL, over 200,000 cheques that carry 300,000 receipt rows:
// - the picker's list "SP_CEK_LIST" of what a partial collection may take
//   (customer cheques in status 0, 2, 3, 4 or 10), against a bare indexed
//   query of the same rows with the columns the picker shows and their open
//   amounts; goal at most 2 times;
// - 500 receipts of 20 partial collections each saved through the receipt's
//   document (its checks, the header and row procedures, each cheque locked
//   and its status and moved amount set, the cash-box movement and balance;
//   one transaction per receipt), against the same rows, updates and
//   movements as raw prepared statements in the same transactions; goal at
//   least 30% of the raw speed.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "core/db/StoredProc.h"
#include "finance/cheques/MakbuzKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kVouchers = 2000, kChequesPerVoucher = 100; // 200,000 cheques
// The receipt rows outnumber the cheques by half, so Fill goes round the cheques one and a half
// times.
constexpr int kReceipts = 30000, kRowsPerReceipt = 10;    // 300,000 receipt rows
constexpr int kSaves = 500, kSaveRows = 20;

// Open for the length of one RunFor. The benchmark functions take no arguments of their own, so
// the connection and the master IDs reach them through these globals.
std::unique_ptr<TConnection> gConn;
qint64 gKasa = 0, gDoviz = 0, gMasraf = 0, gCari = 0;
std::vector<qint64> gOpen; // customer cheques a partial collection may take
// Numbers the receipts of both save paths and is not reset between databases, so a code never
// comes twice: the first run saves S1 to S500 and then R501 to R1000.
int gSerial = 0;
// Written by BM_ChequeList and read by BM_BareChequeQuery and the final report, so the list has to
// run before the bare query.
int gListRows = 0;
const QDateTime kDay(QDate(2026, 3, 10), QTime(0, 0));
// Handed to the procedure as it stands and split by Fill to collect gOpen. The bare query spells
// the same statuses out in its IN list, so a change here has to be made there too.
const QString kStatuses = QStringLiteral("0,2,3,4,10");

// The statuses of the filled cheques: half collected, the rest spread over
// the others (a tenth of them partly collected).
int StatusOf(int ACheque) {
    // Cheque 17 takes entry 7 and gets status 2. Status 3 is not in the cycle, so four entries in
    // ten (0, 2, 10 and 4) count as open, and a voucher of 100 cheques holds ten whole cycles.
    static const int kCycle[] = {6, 6, 6, 6, 6, 0, 1, 2, 10, 4};
    return kCycle[ACheque % 10];
}

// Vouchers, cheques and receipt rows written raw, in one transaction: the
// list reads what the receipts left on the cheques, not the receipts.
void Fill() {
    QSqlDatabase db = gConn->Database();
    const QDateTime now = QDateTime::currentDateTime();
    // Without the surrounding transaction each of the half million inserts would be committed on
    // its own, and the fill would take far longer than the measurements.
    db.transaction();
    QSqlQuery voucher(db), line(db), receipt(db), row(db);
    // RETURNING ID hands the new key back through RunPrepared; the cheques need it as their
    // BELGEID.
    voucher.prepare(QStringLiteral(
        "INSERT INTO TBL_CEK_MAIN (BELGEKODU, BELGETARIHI, CARIID, HAREKETTIPID, DOVIZID, "
        "DOVIZKURU, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, ?, 1, 0, ?, 1) "
        "RETURNING ID"));
    line.prepare(QStringLiteral(
        "INSERT INTO TBL_CEK_DETAY (BELGEID, CEKNO, VADETARIHI, BANKAADI, DOVIZID, DOVIZKURU, "
        "DOVIZTUTARI, TUTAR, ACIKLAMA, ISLEMTIPI, MAKBUZTUTARI, CREATEDATE, CREATEUSERID) VALUES "
        "(?, ?, ?, 'BANKA', ?, 1, ?, ?, '', ?, ?, ?, 1) RETURNING ID"));
    receipt.prepare(QStringLiteral(
        "INSERT INTO TBL_CEK_MAKBUZ_MAIN (BELGEKODU, BELGETARIHI, ISLEMTIPI, HAREKETTIPID, "
        "KASAID, TOPLAMTUTAR, CREATEDATE, CREATEUSERID) VALUES (?, ?, 6, 43, ?, 0, ?, 1) "
        "RETURNING ID"));
    row.prepare(QStringLiteral("INSERT INTO TBL_CEK_MAKBUZ_DETAY (BELGEID, CEKID, TUTAR, "
                               "CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, ?, 1)"));
    std::vector<qint64> cheques;
    cheques.reserve(size_t(kVouchers * kChequesPerVoucher));
    // Runs on across the vouchers, so the statuses, cheque numbers and due dates do not start
    // again with each voucher.
    int n = 0;
    for (int v = 0; v < kVouchers; ++v) {
        // Every fourth voucher (3, 7, 11 ...) gets type 22. The list and the bare query ask for
        // 21, so they have 500 vouchers to pass over and 1500 to read.
        const int tip = v % 4 == 3 ? 22 : 21;
        const qint64 id =
            RunPrepared(voucher, {QStringLiteral("B%1").arg(v), kDay, gCari, tip, gDoviz, now});
        for (int c = 0; c < kChequesPerVoucher; ++c, ++n) {
            const int status = StatusOf(n);
            const QString tutar = QStringLiteral("1000.00");
            // The moved amount has to agree with the status, since the open amount is worked out
            // from it: status 6 leaves 0 of the 1000, status 10 leaves 600, the others leave all
            // of it.
            const QString moved = status == 6    ? tutar
                                  : status == 10 ? QStringLiteral("400.00")
                                                 : QStringLiteral("0");
            // The due dates spread over 365 days, so hundreds of cheques share a day and the bare
            // query's ORDER BY needs the ID to settle their order.
            const qint64 cek = RunPrepared(line, {id, QString::number(n), kDay.addDays(n % 365),
                                                  gDoviz, tutar, tutar, status, moved, now});
            cheques.push_back(cek);
            // The list is split and compared entry by entry because a plain text search would find
            // status 1 inside "10". Four in ten cheques of 1500 vouchers pass, which makes 60,000
            // entries in gOpen.
            if (tip == 21 && kStatuses.split(QLatin1Char(',')).contains(QString::number(status)))
                gOpen.push_back(cek);
        }
    }
    // The index wraps at 200,000: receipt 20,000 starts again at the first cheque, so the first
    // 100,000 cheques carry two rows and the rest one. These rows do not touch MAKBUZTUTARI, which
    // was set with the cheque.
    for (int r = 0; r < kReceipts; ++r) {
        const qint64 id = RunPrepared(receipt, {QStringLiteral("M%1").arg(r), kDay, gKasa, now});
        for (int i = 0; i < kRowsPerReceipt; ++i)
            RunPrepared(row, {id, cheques[size_t((r * kRowsPerReceipt + i) % cheques.size())],
                              QStringLiteral("100.00"), now});
    }
    db.commit();
}

void BM_ChequeList(benchmark::State &state) {
    TStoredProc sp(gConn.get());
    // The lambda holds the whole call as a picker would make it, with the parameters refreshed and
    // bound anew each time, not just the running of the query.
    MeasureAfterOneCall(state, [&] {
        sp.Close();
        sp.SetProcedureName(QStringLiteral("SP_CEK_LIST"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = 21;
        sp.ParamByName(QStringLiteral("@ISLEMTIPS")) = kStatuses;
        sp.Open();
        gListRows = sp.RecordCount();
    });
    state.counters["rows"] = gListRows;
}

// The same rows with what the picker shows of them and their open amounts,
// straight from the tables.
void BM_BareChequeQuery(benchmark::State &state) {
    // The open amount is computed in SQL, 1000 less 400 giving 600 for a partly collected cheque.
    // The row count of the list goes in as well, so both sides speak of the same rows.
    RunBareQuery(state, gConn->Database(),
                 QStringLiteral("SELECT D.ID, C.CARIKODU, C.CARIADI, D.VADETARIHI, D.BANKAADI, "
                                "D.CEKNO, D.TUTAR, DECIMAL_SUB(D.TUTAR, D.MAKBUZTUTARI) AS "
                                "KALANTUTAR FROM TBL_CEK_DETAY D JOIN TBL_CEK_MAIN M ON M.ID = "
                                "D.BELGEID LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID WHERE "
                                "M.HAREKETTIPID = ? AND D.ISLEMTIPI IN (0, 2, 3, 4, 10) ORDER BY "
                                "D.VADETARIHI, D.ID"),
                 {21}, gListRows, false, true);
}

// The cheques of receipt ASave: 20 of those still open, each collected by 1.
qint64 SaveCheque(int ASave, int ARow) {
    // Row 5 of receipt 3 takes entry 65. The 500 receipts need 10,000 entries of the 60,000, so
    // the modulo does not wrap and no cheque comes twice in a pass. It divides by the size of
    // gOpen, so Fill must have run first.
    return gOpen[size_t(ASave * kSaveRows + ARow) % gOpen.size()];
}

// Building the document is timed together with its save. Both save paths take their cheques from
// SaveCheque, so each of these cheques is collected by 1 twice, well within the 600 or more still
// open on it.
void BM_ReceiptSave(benchmark::State &state) {
    TSilentPrompt prompt;
    for (auto _ : state)
        for (int n = 0; n < kSaves; ++n) {
            TDocument d(CekMakbuzKind());
            d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("S%1").arg(++gSerial));
            d.Set(QStringLiteral("BELGETARIHI"), kDay);
            d.Set(QStringLiteral("MASRAFMERKEZIID"), gMasraf);
            d.Set(QStringLiteral("ISLEMTIPI"), 10);
            d.Set(QStringLiteral("KASAID"), gKasa);
            for (int i = 0; i < kSaveRows; ++i) {
                TDocumentRow &row = d.AddLine();
                row.Set(QStringLiteral("CEKID"), SaveCheque(n, i));
                row.Set(QStringLiteral("CEKNO"), QString::number(i));
                row.Set(QStringLiteral("VADETARIHI"), kDay);
                // TDecimal is not a type QVariant knows by itself, hence fromValue. Twenty rows of
                // 1 make a receipt of 20, the total the raw path writes as kSaveRows.
                row.Set(QStringLiteral("TUTAR"), QVariant::fromValue(TDecimal(1)));
            }
            // A refused save would do less work and pass for a fast one, so the run stops instead
            // of reporting it.
            if (!d.Save(*gConn, MakbuzAccess(TDocumentAccess(), d), prompt).Saved)
                std::abort();
        }
    // The value is the rows of one pass, 10,000; the flag multiplies it by the passes and divides
    // by the measured time.
    state.counters["rows/s"] = benchmark::Counter(double(kSaves * kSaveRows),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

// The same receipts raw: the header, each row with its cash-box movement,
// the row's movement ID, the cheque's status and moved amount, the box's
// balance.
void BM_RawReceiptInserts(benchmark::State &state) {
    QSqlDatabase db = gConn->Database();
    // The statements are prepared once, ahead of the timed loop, so the raw figure holds their
    // execution without the parsing.
    QSqlQuery head(db), row(db), box(db), ids(db), cheque(db), balance(db);
    head.prepare(QStringLiteral(
        "INSERT INTO TBL_CEK_MAKBUZ_MAIN (BELGEKODU, BELGETARIHI, ISLEMTIPI, HAREKETTIPID, "
        "KASAID, MASRAFMERKEZIID, TOPLAMTUTAR, TOPLAMTUTARYAZI, CREATEDATE, CREATEUSERID) VALUES "
        "(?, ?, 10, 55, ?, ?, ?, 'yazıyla', ?, 1) RETURNING ID"));
    row.prepare(QStringLiteral("INSERT INTO TBL_CEK_MAKBUZ_DETAY (BELGEID, CEKID, TUTAR, "
                               "CREATEDATE, CREATEUSERID) VALUES (?, ?, 1, ?, 1) RETURNING ID"));
    box.prepare(QStringLiteral(
        "INSERT INTO TBL_KASA_HAREKET (KASAID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
        "BELGETARIHI, BORC, ALACAK, DOVIZID, DOVIZTUTARI, CARIID, MASRAFMERKEZIID, ACIKLAMA, "
        "CREATEDATE, CREATEUSERID) VALUES (?, 55, ?, ?, ?, ?, 1, 0, ?, 0, ?, ?, 'cek', ?, 1) "
        "RETURNING ID"));
    ids.prepare(QStringLiteral("UPDATE TBL_CEK_MAKBUZ_DETAY SET KASAHAREKETID = ? WHERE ID = ?"));
    // The amount is raised in place without reading the cheque first. Status 10 is right for each
    // of them because at least 600 was open before.
    cheque.prepare(QStringLiteral(
        "UPDATE TBL_CEK_DETAY SET MAKBUZTUTARI = MAKBUZTUTARI + 1, ISLEMTIPI = 10 WHERE ID = ?"));
    balance.prepare(QStringLiteral("UPDATE TBL_KASA_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
    for (auto _ : state)
        for (int n = 0; n < kSaves; ++n) {
            // One time stamp serves the header and all rows of the receipt.
            const QDateTime now = QDateTime::currentDateTime();
            const QString kod = QStringLiteral("R%1").arg(++gSerial);
            db.transaction();
            const qint64 id =
                RunPrepared(head, {kod, kDay, gKasa, gMasraf, QString::number(kSaveRows), now});
            for (int i = 0; i < kSaveRows; ++i) {
                const qint64 cek = SaveCheque(n, i);
                // The row and its movement point at each other. The row goes in first, the
                // movement takes its ID as DETAYID, and only then can the row be given the
                // movement's ID by the update.
                const qint64 r = RunPrepared(row, {id, cek, now});
                const qint64 k =
                    RunPrepared(box, {gKasa, id, r, kod, kDay, gDoviz, gCari, gMasraf, now});
                RunPrepared(ids, {k, r});
                RunPrepared(cheque, {cek});
            }
            // The box's balance moves once per receipt by the total of its rows, 20, inside the
            // same transaction as the movements it sums up.
            RunPrepared(balance, {QString::number(kSaveRows), gKasa});
            db.commit();
        }
    state.counters["rows/s"] = benchmark::Counter(double(kSaves * kSaveRows),
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    // The cheque IDs of the previous database mean nothing in this one, and Fill only appends.
    gOpen.clear();
    gDoviz = BenchCall(*gConn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    // The master records go in by dependence: the depot needs the branch's ID, the cash box needs
    // the depot, the currency and a box type, which is inserted while the box's arguments are
    // built.
    const qint64 sube =
        BenchCall(*gConn, "SP_SUBE_MAIN_INSERT;1",
                  {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    const qint64 depo = BenchCall(
        *gConn, "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    gKasa =
        BenchCall(*gConn, "SP_KASA_MAIN_INSERT;1",
                  {{"@KASAKODU", "K1"},
                   {"@KASAADI", "KASA"},
                   {"@DEPOID", depo},
                   {"@DOVIZID", gDoviz},
                   {"@TIPID", BenchCall(*gConn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}})}});
    gMasraf = BenchCall(*gConn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "GENEL"}});
    gCari = BenchCall(*gConn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", "C1"}, {"@CARIADI", "Cari"}});
    std::printf("== %s: %d cheques with %d receipt rows ...\n", label,
                kVouchers * kChequesPerVoucher, kReceipts * kRowsPerReceipt);
    Fill();
    // Gives the query planner statistics of the filled tables, so the list and the bare query are
    // both planned for their real size.
    gConn->ExecScript(QStringLiteral("ANALYZE"));

    // RunFor is called once per database; without this the second call would add to the benchmarks
    // of the first and run them again.
    benchmark::ClearRegisteredBenchmarks();
    // Benchmarks run in the order registered. The list comes before the bare query for gListRows,
    // and both before the saves, which change the statuses and moved amounts they read.
    benchmark::RegisterBenchmark("ChequeList", BM_ChequeList)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareChequeQuery", BM_BareChequeQuery)
        ->Unit(benchmark::kMillisecond);
    // One pass already holds 500 receipts. Further passes would collect the same cheques again,
    // and a free count could give the two save paths different amounts of work.
    benchmark::RegisterBenchmark("ReceiptSave", BM_ReceiptSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawReceiptInserts", BM_RawReceiptInserts)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double list = Ratio(reporter, "ChequeList", "BareChequeQuery");
    if (list > 0)
        std::printf("%s cheque list %.2fx the bare query (%d rows), goal <= 2: %s\n", label, list,
                    gListRows, list <= 2 ? "met" : "NOT met");
    const double save = Time(reporter, "ReceiptSave"), raw = Time(reporter, "RawReceiptInserts");
    if (save > 0 && raw > 0) {
        const double rows = double(kSaves * kSaveRows);
        // The times are in milliseconds and the speed is their inverse, so raw goes on top: 300 ms
        // raw against 900 ms saved is 33%, and 10,000 rows in 900 ms are about 11,111 rows/s.
        const double share = raw / save;
        std::printf("%s receipt save %.0f rows/s, raw %.0f rows/s: %.0f%% of the raw speed, "
                    "goal >= 30%%: %s\n",
                    label, rows / save * 1000, rows / raw * 1000, share * 100,
                    share >= 0.3 ? "met" : "NOT met");
    }
    gConn.reset();
    // A missed goal is only printed; the result says that the database was opened and measured.
    return true;
}
} // namespace

int main(int argc, char **argv) {
    // Qt needs the application object before it loads its SQL driver plugins.
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    RegisterDatabaseObjects();
    const bool ok =
        RunOnEachDatabase(QStringLiteral("cheque"), [&](const QString &cs, const char *label) {
            return RunFor(cs, label, argc, argv);
        });
    return ok ? 0 : 1;
}
