// What a cash voucher save costs, in SQLite and, when TALVO_TEST_PG names a
// server, in PostgreSQL: 500 cash collections of 20 lines each through the
// voucher's save (its checks, the header and line procedures, each line's
// box and account movements and both balances, the change-log row; one
// transaction per voucher), against the same rows inserted raw with prepared
// statements in the same transactions. Prints lines per second for both and
// their ratio. Goal: the save at least 30% of the raw speed.
#include "app/common/DatabaseObjects.h"
#include "bench/BenchDatabases.h"
#include "bench/BenchDocuments.h"
#include "bench/BenchRatio.h"
#include "core/db/Connection.h"
#include "finance/money/FisKind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// One benchmark iteration writes 500 x 20 = 10,000 lines; both lines/s counters and the final
// summary rest on that product.
constexpr int kVouchers = 500;
constexpr int kLines = 20;
constexpr int kFormID = 1;
constexpr int kTip = 12; // a cash collection

std::unique_ptr<TConnection> gConn;
// Master-data IDs that RunFor sets for the current database before either benchmark runs; both
// write paths refer to the same ones.
qint64 gKasa = 0, gDoviz = 0, gMasraf = 0;
std::vector<qint64> gCari;
// Shared by both benchmarks and never reset, so voucher codes do not repeat: on the first database
// a single pass of each gives K1 to K500, then R501 to R1000.
int gSerial = 0;
const QDateTime kDay(QDate(2026, 3, 10), QTime(0, 0));

TDecimal Tutar(int ALine) {
    return TDecimal::FromParts(1000 + 37 * ALine, 2);
}
qint64 Cari(int ALine) {
    return gCari[size_t(ALine) % gCari.size()];
}

// Builds an unsaved voucher in memory. Header and lines share one currency at rate 1, which is why
// the raw version can store the same figure as amount and currency amount.
TDocument NewVoucher() {
    TDocument d(FisKind(kTip));
    d.Set(QStringLiteral("KASAID"), gKasa);
    d.Set(QStringLiteral("BELGEKODU"), QStringLiteral("K%1").arg(++gSerial));
    d.Set(QStringLiteral("BELGETARIHI"), kDay);
    d.Set(QStringLiteral("DOVIZID"), gDoviz);
    d.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
    for (int i = 0; i < kLines; ++i) {
        TDocumentRow &line = d.AddLine();
        line.Set(QStringLiteral("CARIID"), Cari(i));
        line.Set(QStringLiteral("TUTAR"), QVariant::fromValue(Tutar(i)));
        line.Set(QStringLiteral("DOVIZID"), gDoviz);
        line.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(TDecimal(1)));
        line.Set(QStringLiteral("MASRAFMERKEZIID"), gMasraf);
        line.Set(QStringLiteral("ACIKLAMA"), QStringLiteral("tahsilat"));
    }
    return d;
}

// Building the document is inside the timed loop along with the save, so its cost counts towards
// the save's figure.
void BM_VoucherSave(benchmark::State &state) {
    TSilentPrompt prompt;
    TDocumentAccess access;
    access.FormID = kFormID;
    for (auto _ : state)
        for (int n = 0; n < kVouchers; ++n) {
            TDocument d = NewVoucher();
            // A refused save ends the program, since a rate that counted unsaved vouchers would be
            // meaningless.
            if (!d.Save(*gConn, access, prompt).Saved)
                std::abort();
        }
    // The counter is given the lines of one iteration; the library multiplies by the iteration
    // count and divides by the time.
    state.counters["lines/s"] = benchmark::Counter(double(kVouchers * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The same rows as raw prepared statements: the header, each line with its
// account and box movements, both balances and the line's movement IDs, and
// the change-log row.
struct TRawVoucher {
    // One prepared query per statement, each bound to the connection at construction and reused
    // for every voucher, so the object must be gone before gConn is reset.
    QSqlQuery Head, Line, Account, AccountBalance, Box, BoxBalance, LineIds, Log;
    explicit TRawVoucher(const QSqlDatabase &ADb)
        : Head(ADb), Line(ADb), Account(ADb), AccountBalance(ADb), Box(ADb), BoxBalance(ADb),
          LineIds(ADb), Log(ADb) {
        // The literal 12 is the same movement type as kTip and recurs in the account and box
        // inserts; change them together. RETURNING ID supplies the key the lines need.
        Head.prepare(QStringLiteral(
            "INSERT INTO TBL_KASA_FIS_MAIN (KASAID, HAREKETTIPID, BELGEKODU, BELGETARIHI, "
            "DOVIZID, DOVIZKURU, TOPLAMTUTAR, TOPLAMTUTARYAZI, ACIKLAMA, CREATEDATE, "
            "CREATEUSERID) VALUES (?, 12, ?, ?, ?, 1, ?, ?, '', ?, 1) RETURNING ID"));
        Line.prepare(QStringLiteral(
            "INSERT INTO TBL_KASA_FIS_DETAY (BELGEID, CARIID, TUTAR, DOVIZID, DOVIZKURU, "
            "DOVIZTUTARI, ACIKLAMA, MASRAFMERKEZIID, CREATEDATE, CREATEUSERID) VALUES (?, ?, ?, "
            "?, 1, ?, 'tahsilat', ?, ?, 1) RETURNING ID"));
        // The collection is a credit to the account: BORC is fixed at 0 and the amount goes to
        // ALACAK. The box insert below mirrors this, with the amount in BORC.
        Account.prepare(QStringLiteral(
            "INSERT INTO TBL_CARI_HAREKET (CARIID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
            "BELGETARIHI, VADETARIHI, BORC, ALACAK, DOVIZID, DOVIZKURU, DOVIZTUTARI, "
            "MASRAFMERKEZIID, ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, 12, ?, ?, ?, ?, ?, "
            "0, ?, ?, 1, ?, ?, 'tahsilat', ?, 1) RETURNING ID"));
        // Adds a signed amount, so the caller passes the negated line amount to lower the
        // account's balance.
        AccountBalance.prepare(
            QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
        Box.prepare(QStringLiteral(
            "INSERT INTO TBL_KASA_HAREKET (KASAID, HAREKETTIPID, BELGEID, DETAYID, BELGEKODU, "
            "BELGETARIHI, BORC, ALACAK, DOVIZID, DOVIZKURU, DOVIZTUTARI, CARIID, "
            "MASRAFMERKEZIID, ACIKLAMA, CREATEDATE, CREATEUSERID) VALUES (?, 12, ?, ?, ?, ?, ?, "
            "0, ?, 1, ?, ?, ?, 'tahsilat', ?, 1) RETURNING ID"));
        BoxBalance.prepare(
            QStringLiteral("UPDATE TBL_KASA_MAIN SET BAKIYE = BAKIYE + ? WHERE ID = ?"));
        // The line is inserted before its movements because they store its ID, so their own IDs
        // can only be written back by this later update.
        LineIds.prepare(QStringLiteral(
            "UPDATE TBL_KASA_FIS_DETAY SET CARIHAREKETID = ?, KASAHAREKETID = ? WHERE ID = ?"));
        Log.prepare(QStringLiteral("INSERT INTO TBL_LOG (FORMID, ISLEMTIPI, ONCEKIKOD, YENIKOD, "
                                   "USERID, ISLEMTARIHI, CREATEDATE, CREATEUSERID) VALUES (?, "
                                   "'I', '', ?, 1, ?, ?, 1)"));
    }
    // Values bind to the question marks by position, so each list must follow its statement's
    // column order. Only the inserts with RETURNING have a result that Save uses.
    static qint64 Run(QSqlQuery &AQuery, std::initializer_list<QVariant> AValues) {
        return RunPrepared(AQuery, AValues);
    }
    // Writes one voucher in a single transaction: header, then for each line its row, both
    // movements, both balances and the link back, and finally the log row.
    void Save() {
        const QDateTime now = QDateTime::currentDateTime();
        const QString kod = QStringLiteral("R%1").arg(++gSerial);
        // The header stores the total and is inserted first, so the lines are summed beforehand.
        TDecimal total;
        for (int i = 0; i < kLines; ++i)
            total += Tutar(i);
        gConn->Database().transaction();
        const qint64 id =
            Run(Head, {gKasa, kod, kDay, gDoviz, total.ToString(), QStringLiteral("yazıyla"), now});
        for (int i = 0; i < kLines; ++i) {
            const QString tutar = Tutar(i).ToString();
            const qint64 line = Run(Line, {id, Cari(i), tutar, gDoviz, tutar, gMasraf, now});
            const qint64 cari = Run(
                Account, {Cari(i), id, line, kod, kDay, kDay, tutar, gDoviz, tutar, gMasraf, now});
            Run(AccountBalance, {(-Tutar(i)).ToString(), Cari(i)});
            const qint64 kasa =
                Run(Box, {gKasa, id, line, kod, kDay, tutar, gDoviz, tutar, Cari(i), gMasraf, now});
            Run(BoxBalance, {tutar, gKasa});
            Run(LineIds, {cari, kasa, line});
        }
        Run(Log, {kFormID, kod, now, now});
        gConn->Database().commit();
    }
};

// The statements are prepared before the timed loop starts, so only their execution is measured.
void BM_RawVoucherInserts(benchmark::State &state) {
    TRawVoucher raw(gConn->Database());
    for (auto _ : state)
        for (int n = 0; n < kVouchers; ++n)
            raw.Save();
    state.counters["lines/s"] = benchmark::Counter(double(kVouchers * kLines),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Creates the master data in dependency order: the box needs a depot and a currency, and the depot
// needs a branch. Returns false if the database could not be opened.
bool RunFor(const QString &cs, const char *label, int argc, char **argv) {
    gConn = OpenBenchDatabase(cs, label);
    if (!gConn)
        return false;
    gDoviz = BenchCall(*gConn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
    const qint64 sube =
        BenchCall(*gConn, "SP_SUBE_MAIN_INSERT;1",
                  {{"@SUBEKODU", "M"}, {"@SUBEADI", "MERKEZ"}, {"@ISMERKEZ", true}});
    const qint64 depo = BenchCall(
        *gConn, "SP_DEPO_MAIN_INSERT;1",
        {{"@SUBEID", sube}, {"@DEPOKODU", "MD"}, {"@DEPOADI", "MERKEZ DEPO"}, {"@ISMERKEZ", true}});
    // The box type is inserted by the nested call while the argument list is being built, so its
    // ID exists before the box procedure runs.
    gKasa =
        BenchCall(*gConn, "SP_KASA_MAIN_INSERT;1",
                  {{"@KASAKODU", "K1"},
                   {"@KASAADI", "KASA"},
                   {"@DEPOID", depo},
                   {"@DOVIZID", gDoviz},
                   {"@TIPID", BenchCall(*gConn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}})}});
    gMasraf = BenchCall(*gConn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "GENEL"}});
    // Account IDs belong to one database, so those of the previous run are dropped before ten new
    // ones are created.
    gCari.clear();
    for (int i = 0; i < 10; ++i)
        gCari.push_back(BenchCall(*gConn, "SP_CARI_MAIN_INSERT;1",
                                  {{"@CARIKODU", QStringLiteral("C%1").arg(i)},
                                   {"@CARIADI", QStringLiteral("Cari %1").arg(i)}}));
    std::printf("== %s: %d cash vouchers of %d lines ...\n", label, kVouchers, kLines);

    benchmark::ClearRegisteredBenchmarks();
    // Fixed at one iteration because a single pass already commits 500 vouchers; otherwise the
    // library would choose the count itself.
    benchmark::RegisterBenchmark("VoucherSave", BM_VoucherSave)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("RawVoucherInserts", BM_RawVoucherInserts)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = Time(reporter, "VoucherSave"), raw = Time(reporter, "RawVoucherInserts");
    // Both times must be positive, as each is used as a divisor below.
    if (save > 0 && raw > 0) {
        const double lines = double(kVouchers * kLines);
        // Both sides write the same number of lines, so the speed ratio is the inverse time ratio:
        // raw 300 ms against save 1000 ms gives 0.30, which just meets the goal.
        const double share = raw / save;
        std::printf("%s voucher save %.0f lines/s, raw %.0f lines/s: %.0f%% of the raw speed, "
                    "goal >= 30%%: %s\n",
                    label, lines / save * 1000, lines / raw * 1000, share * 100,
                    share >= 0.3 ? "met" : "NOT met");
    }
    gConn.reset();
    return true;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // Set before any voucher is built, so code that uses a default QLocale works with Turkish
    // conventions.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    RegisterDatabaseObjects();
    const bool ok = RunOnEachDatabase(
        QStringLiteral("voucher_save"),
        [&](const QString &cs, const char *label) { return RunFor(cs, label, argc, argv); });
    return ok ? 0 : 1;
}
