/*
 * Drives the account ledger and checks that the balance kept in TBL_CARI_MAIN stays equal to
 * debits less credits in TBL_CARI_HAREKET. Movements come in two ways: document rows through
 * PostCariHareket() and its replace and delete companions, and notes through the stored
 * procedures, which number, change and delete them. The statement procedure then reads the
 * movements back with an opening row, a running balance and monthly totals. Two tests post from
 * several threads at once, each on its own connection. The last tests cover the neighbouring
 * account procedures: deleting, finding the next free code, searching, and the current exchange
 * rates.
 */
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Schema.h"
#include "tests/accounts/CariMainFixture.h"

#include <QDate>
#include <latch>
#include <map>
#include <mutex>
#include <thread>

namespace {
// Gives each test two accounts: cari takes most of the postings, diger shows whether a change to
// one account leaves the other alone. The tests that count rows rely on TBL_CARI_HAREKET being
// empty at the start.
class CariHareket : public CariMainDb {
protected:
    // The base is set up first because NewCari() already works on the database.
    void SetUp() override {
        CariMainDb::SetUp();
        cari = NewCari("C001", "Yılmaz Gıda");
        diger = NewCari("C002", "Kaya Ticaret");
    }

    // AText has to be a valid number, since the parsed result is dereferenced directly.
    static TDecimal D(const char *AText) { return *TDecimal::Parse(QLatin1String(AText)); }

    // Builds a movement without storing it. The code follows from the document ID, so document 4
    // is "B4"; the statement test and the test of taken codes depend on that. The time of 10:30
    // keeps the rows off midnight, where the report's date limits lie.
    TCariHareketRow Row(qint64 ACari, int ATip, qint64 ABelge, const QDate &ADay, const char *ABorc,
                        const char *AAlacak) {
        TCariHareketRow r;
        r.CariID = ACari;
        r.HareketTipID = ATip;
        r.BelgeID = ABelge;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.BelgeTarihi = QDateTime(ADay, QTime(10, 30));
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        return r;
    }

    // Without a readable balance the result is -999999, a value no test expects, so a missing
    // account cannot pass for one whose balance is 0.
    TDecimal Stored(qint64 ACari) {
        return TDecimal::Parse(
                   Column("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?", {ACari}).value(0))
            .value_or(TDecimal(-999999));
    }

    // The stored balance is what the movements make it, and what the test
    // expects.
    void ExpectBalance(qint64 ACari, const char *AExpected) {
        // Column and sum are each held against the constant. Comparing them just with one another
        // would let a posting that reached neither go unnoticed.
        EXPECT_EQ(Stored(ACari).ToString(), D(AExpected).ToString());
        EXPECT_EQ(CariBakiyeOfMovements(*conn, ACari).ToString(), D(AExpected).ToString());
    }

    // Saves a note and returns its ID; with @HAREKETID among the values it changes that note
    // instead. A positive @TUTAR is a debit, a negative one a credit.
    qint64 Dekont(const TCariValues &AValues) {
        TCariValues v{{QStringLiteral("@CARIID"), cari},
                      {QStringLiteral("@BELGEKODU"), QStringLiteral("CD_1")},
                      {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 3, 5), QTime(0, 0))}};
        // The caller's values go behind the defaults, so a name may occur twice and the later
        // value has to win. The tests depend on it: a note sent with code "B7" is stored as "B7",
        // not as the default "CD_1".
        v.insert(v.end(), AValues.begin(), AValues.end());
        return Exec(QStringLiteral("SP_CARI_HAREKET_DEKONT_INSERT;1"), v);
    }

    // Both limits are sent as midnight, yet the last day counts in full. The result holds three
    // recordsets in a fixed order: the statement, the totals by month, and a third that is read
    // for its columns.
    std::unique_ptr<TStoredProc> Report(const QDate &AFirst, const QDate &ALast) {
        return Open(QStringLiteral("SP_CARI_HAREKET_REPORT;1"),
                    {{QStringLiteral("@CARIID"), cari},
                     {QStringLiteral("@ILKTARIH"), QDateTime(AFirst, QTime(0, 0))},
                     {QStringLiteral("@SONTARIH"), QDateTime(ALast, QTime(0, 0))}});
    }

    qint64 cari = 0, diger = 0;
};

TEST_P(CariHareket, TheStoredBalanceFollowsEveryPostingReplacementAndDelete) {
    const QDate day(2026, 2, 1);
    // Two lines of one document add up: 1000.25 + 0.5 = 1000.75, and the receipt of 300.10 posted
    // next leaves 700.65.
    PostCariHareket(*conn, {Row(cari, 2, 10, day, "1000.25", "0"),
                            Row(cari, 2, 10, day, "0.5", "0"), Row(diger, 2, 10, day, "40", "0")});
    PostCariHareket(*conn, {Row(cari, 12, 20, day, "0", "300.10")});
    ExpectBalance(cari, "700.65");
    ExpectBalance(diger, "40");

    // The invoice saved again for the other account only.
    ReplaceCariHareket(*conn, 2, 10, {Row(diger, 2, 10, day, "55.5", "0")});
    // The replacement has no row for this account, but its old rows must still be taken off:
    // 700.65 - 1000.75 = -300.10.
    ExpectBalance(cari, "-300.10");
    ExpectBalance(diger, "55.5");

    EXPECT_EQ(DeleteCariHareketByBelge(*conn, 12, 20), 1);
    // Deleting the same document again finds nothing, returns 0 and must not touch the balance a
    // second time.
    EXPECT_EQ(DeleteCariHareketByBelge(*conn, 12, 20), 0);
    ExpectBalance(cari, "0");
    ExpectBalance(diger, "55.5");

    // Notes: a debit, changed to a credit, a second one deleted.
    const qint64 note = Dekont({{QStringLiteral("@TUTAR"), "250"}});
    ExpectBalance(cari, "250");
    EXPECT_EQ(Dekont({{QStringLiteral("@HAREKETID"), note}, {QStringLiteral("@TUTAR"), "-80.4"}}),
              note);
    // The same movement turns from debit to credit, so the balance has to lose the old 250 as well
    // as take on the new -80.4; adding the new amount alone would give 169.6.
    ExpectBalance(cari, "-80.4");
    const qint64 second = Dekont({{QStringLiteral("@TUTAR"), "19.9"}});
    ExpectBalance(cari, "-60.5");
    Exec(QStringLiteral("SP_CARI_HAREKET_DELETE;1"), {{QStringLiteral("@ID"), second}});
    ExpectBalance(cari, "-80.4");
    // What remains is the invoice row of the other account and the first note.
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CARI_HAREKET")), 2);
}

TEST_P(CariHareket, APostingThatFailsLeavesNeitherMovementsNorBalance) {
    conn->BeginTrans();
    // This posting succeeds, so the checks at the end also show that the rollback takes back work
    // finished earlier in the same transaction.
    PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 1, 1), "10", "0")});
    // The first row is valid and the second names an account that does not exist, so the failure
    // comes from a list that is partly good. PostCariHareket() runs inside the transaction opened
    // above, and undoing it is left to the caller.
    EXPECT_THROW(PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 1, 1), "5", "0"),
                                         Row(987654, 2, 1, QDate(2026, 1, 1), "5", "0")}),
                 EDatabaseError);
    conn->RollbackTrans();
    ExpectBalance(cari, "0");
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CARI_HAREKET")), 0);
}

TEST_P(CariHareket, RecomputingRepairsATamperedBalanceOnly) {
    PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 1, 1), "123.456789", "0"),
                            Row(diger, 2, 1, QDate(2026, 1, 1), "7", "0")});
    // Written past the posting functions: the movements still add up to 123.456789 while the
    // column says 1.
    conn->Exec(QStringLiteral("UPDATE TBL_CARI_MAIN SET BAKIYE = ? WHERE ID = ?"), {"1", cari})
        .finish();
    // The result counts the accounts that were corrected, not those looked at: diger was right
    // already and is not included. The second call, limited to cari, finds nothing left to correct
    // and gives 0.
    EXPECT_EQ(RecomputeCariBakiye(*conn), 1);
    ExpectBalance(cari, "123.456789");
    ExpectBalance(diger, "7");
    EXPECT_EQ(RecomputeCariBakiye(*conn, cari), 0);
}

// Workstations posting to one account at once: no posting's share of the
// balance is lost.
TEST_P(CariHareket, ConcurrentPostingsToOneAccountAddUp) {
    // The totals expected below follow from these: 8 * 15 = 120 postings make 120 * 1.01 = 121.2
    // for cari and 120 * -0.5 = -60 for diger. Change them together.
    constexpr int kStations = 8;
    constexpr int kEach = 15;
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    // Each thread opens its own connection, as a workstation would. The latch holds them back
    // until all eight are connected, so that the postings really overlap.
    auto station = [&](int n) {
        auto c = db->Connect();
        c->Session().UserID = 1;
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            try {
                TTransactionScope tr(*c);
                // n * 100 + i gives each posting a document ID of its own as long as kEach does
                // not exceed 100.
                PostCariHareket(*c, {Row(cari, 2, n * 100 + i, QDate(2026, 1, 2), "1.01", "0"),
                                     Row(diger, 12, n * 100 + i, QDate(2026, 1, 2), "0", "0.5")});
                tr.Commit();
            } catch (const EDatabaseError &e) {
                // The errors are gathered and reported after the join, because an exception
                // leaving a thread's function would end the whole program. The list is shared by
                // the threads, hence the lock.
                const std::lock_guard<std::mutex> lock(mutex);
                errors << e.Message;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    // Looked at before the balances: a posting that failed would leave them short too, and the
    // message tells that apart from a lost update.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ExpectBalance(cari, "121.2");
    ExpectBalance(diger, "-60");
}

TEST_P(CariHareket, TheStatementOpensWithWhatCameBeforeAndRunsItsBalance) {
    // Both lie before the period and appear in the statement just as its opening balance, 500 -
    // 200 = 300.
    PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2025, 12, 20), "500", "0"),
                            Row(cari, 12, 2, QDate(2025, 12, 28), "0", "200")});
    TCariHareketRow lastDay = Row(cari, 12, 3, QDate(2026, 2, 28), "0", "450");
    // The last second of the last day must still be counted, although the report's limit is sent
    // as midnight.
    lastDay.BelgeTarihi = QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59));
    // The rows posted here for 1 March and for the other account must stay out. The February row
    // has a lower document ID than the January ones, so sorting by document would put it in the
    // wrong place.
    PostCariHareket(*conn, {Row(cari, 2, 4, QDate(2026, 1, 15), "100", "0"),
                            Row(cari, 54, 5, QDate(2026, 1, 15), "50.5", "0"), lastDay,
                            Row(cari, 2, 6, QDate(2026, 3, 1), "999", "0"),
                            Row(diger, 2, 7, QDate(2026, 1, 20), "77", "0")});
    auto sp = Report(QDate(2026, 1, 1), QDate(2026, 2, 28));
    const auto &rows = sp->Data();
    // The columns in the order the grid binds them.
    EXPECT_EQ(rows.Columns().mid(0, 9),
              QStringList({"BELGETARIHI", "VADETARIHI", "BELGEKODU", "HAREKETACIKLAMA", "DEPOKODU",
                           "BORC", "ALACAK", "BAKIYE", "BORCALACAK"}));
    EXPECT_EQ(rows.Columns().size(), 25);
    EXPECT_EQ(rows.Columns().last(), "MASRAFMERKEZI");
    // Each balance is the one above plus debit less credit: 300 + 100 = 400, + 50.5 = 450.5, - 450
    // = 0.5. Type 0 marks the opening row.
    const struct {
        int Tip;
        const char *Kodu, *Aciklama, *Borc, *Alacak, *Bakiye, *BA;
    } expected[] = {
        {0, "", "DEVİR", "300", "0", "300", "B"},
        {2, "B4", "Satış Faturası", "100", "0", "400", "B"},
        {54, "B5", "Cari Hareket Dekontu", "50.5", "0", "450.5", "B"},
        {12, "B3", "Kasa Tahsilat", "0", "450", "0.5", "B"},
    };
    // ASSERT, because the loop below indexes expected with the row number and would run past its
    // end if there were more rows.
    ASSERT_EQ(rows.RecordCount(), int(std::size(expected)));
    for (int i = 0; i < rows.RecordCount(); ++i) {
        SCOPED_TRACE(i);
        const auto &e = expected[i];
        EXPECT_EQ(rows.Value(i, "HAREKETTIPID").AsInteger(), e.Tip);
        EXPECT_EQ(rows.Value(i, "BELGEKODU").AsString(), QLatin1String(e.Kodu));
        EXPECT_EQ(rows.Value(i, "HAREKETACIKLAMA").AsString(), QString::fromUtf8(e.Aciklama));
        EXPECT_EQ(rows.Value(i, "BORC").AsDecimal(), D(e.Borc));
        EXPECT_EQ(rows.Value(i, "ALACAK").AsDecimal(), D(e.Alacak));
        EXPECT_EQ(rows.Value(i, "BAKIYE").AsDecimal(), D(e.Bakiye));
        EXPECT_EQ(rows.Value(i, "BORCALACAK").AsString(), QLatin1String(e.BA));
        EXPECT_EQ(rows.Value(i, "CARIKODU").AsString(), "C001");
        EXPECT_EQ(rows.Value(i, "COLOR").AsInteger(), 0);
        // The opening row stands for a sum, not for one movement, so its IDs are not compared.
        if (e.Tip != 0)
            EXPECT_EQ(rows.Value(i, "CARIHAREKETID").AsLargeInt(),
                      rows.Value(i, "ID").AsLargeInt());
    }

    // Data() is asked for again after each step to the next recordset; rows belongs to the first
    // and is not used from here on.
    ASSERT_TRUE(sp->NextRecordset());
    const auto &months = sp->Data();
    // December gets no row of its own, but its 300 is carried in the balances: January ends at 300
    // + 150.5 = 450.5 and February at 450.5 - 450 = 0.5.
    ASSERT_EQ(months.RecordCount(), 2);
    EXPECT_EQ(months.Value(0, "AYACIKLAMA").AsString(), "2026/01");
    EXPECT_EQ(months.Value(0, "AY").AsInteger(), 1);
    EXPECT_EQ(months.Value(0, "BORC").AsDecimal(), D("150.5"));
    EXPECT_EQ(months.Value(0, "BAKIYE").AsDecimal(), D("450.5"));
    EXPECT_EQ(months.Value(1, "AYACIKLAMA").AsString(), "2026/02");
    EXPECT_EQ(months.Value(1, "ALACAK").AsDecimal(), D("450"));
    EXPECT_EQ(months.Value(1, "BAKIYE").AsDecimal(), D("0.5"));

    ASSERT_TRUE(sp->NextRecordset());
    EXPECT_EQ(sp->Data().RecordCount(), 0);
    // Even without rows the recordset has to bring its full list of columns.
    EXPECT_EQ(sp->Data().Columns(),
              QStringList({"BELGEID", "BELGETARIHI", "VADETARIHI", "BELGEKODU", "HAREKETTIPI",
                           "DEPOADI", "PLAKANO", "STOKADI", "MIKTAR", "BIRIMFIYATI", "TOPLAMTUTAR",
                           "ACIKLAMA", "HAREKETTIPID", "CARIKODU", "CARIADI"}));
}

// The one movement falls on the day after the period. With nothing before the period either, no
// opening row of 0 is made up; the statement and the monthly totals come back without rows, but
// the statement's columns are still there.
TEST_P(CariHareket, AStatementWithNothingBeforeOrInItIsEmpty) {
    PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 6, 1), "10", "0")});
    auto sp = Report(QDate(2026, 1, 1), QDate(2026, 5, 31));
    EXPECT_EQ(sp->Data().RecordCount(), 0);
    EXPECT_TRUE(sp->Data().HasField("CARIHAREKETID"));
    ASSERT_TRUE(sp->NextRecordset());
    EXPECT_EQ(sp->Data().RecordCount(), 0);
}

TEST_P(CariHareket, ANoteDerivesItsRateAndKeepsTheCurrencyAmountAsSent) {
    // The rate is amount over currency amount to four decimals: -1625 / -50 = 32.5, 2 / 3 =
    // 0.6667, and 1 when no currency amount is given. The last case, 0.5 / 0.00004 = 12500, comes
    // out right only if the small currency amount is not rounded to cents first.
    const struct {
        const char *Tutar, *DovizTutari, *Borc, *Alacak, *Kur;
    } cases[] = {
        {"-1625", "-50", "0", "1625", "32.5"},     {"100", "0", "100", "0", "1"},
        {"100", "3", "100", "0", "33.3333"},       {"2", "3", "2", "0", "0.6667"},
        {"-0.5", "-0.00004", "0", "0.5", "12500"},
    };
    // Remembers the currency amount sent for each note by its ID, so the statement can be checked
    // whatever order it lists notes of the same day in.
    std::map<qint64, TDecimal> ids;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tutar);
        const qint64 id = Dekont({{QStringLiteral("@TUTAR"), c.Tutar},
                                  {QStringLiteral("@DOVIZID"), dovizId},
                                  {QStringLiteral("@DOVIZTUTARI"), c.DovizTutari}});
        TQuery q(conn.get());
        q.SetSQL("SELECT * FROM TBL_CARI_HAREKET WHERE ID = ?");
        q.AddValue(id);
        q.Open();
        EXPECT_EQ(q.FieldByName("HAREKETTIPID").AsInteger(), 54);
        // A note is its own document: its BELGEID is the ID of the movement itself.
        EXPECT_EQ(q.FieldByName("BELGEID").AsLargeInt(), id);
        EXPECT_EQ(q.FieldByName("BORC").AsDecimal(), D(c.Borc));
        EXPECT_EQ(q.FieldByName("ALACAK").AsDecimal(), D(c.Alacak));
        EXPECT_EQ(q.FieldByName("DOVIZKURU").AsDecimal(), D(c.Kur));
        EXPECT_EQ(q.FieldByName("DOVIZTUTARI").AsDecimal(), D(c.DovizTutari));
        EXPECT_EQ(q.FieldByName("DOVIZID").AsLargeInt(), dovizId);
        ids[id] = D(c.DovizTutari);
    }
    // The statement gives each currency amount back as it was sent, a
    // credit's negative, so that the panel can work the rate back from it.
    auto sp = Report(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Dekont() dates each note 5 March, so the March statement has to hold them all. The count
    // comes first because the loop checks just the rows that are there.
    ASSERT_EQ(sp->Data().RecordCount(), int(ids.size()));
    for (int i = 0; i < sp->Data().RecordCount(); ++i)
        EXPECT_EQ(sp->Data().Value(i, "DOVIZTUTARI").AsDecimal(),
                  ids.at(sp->Data().Value(i, "CARIHAREKETID").AsLargeInt()));
}

TEST_P(CariHareket, OnlyNotesAreChangedOrDeletedAsNotes) {
    const qint64 own = Dekont({{QStringLiteral("@TUTAR"), "10"}});
    // The result lists the IDs of the new movements; with one row posted, front() is the
    // invoice's.
    const qint64 invoice =
        PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 1, 1), "90", "0")}).front();
    // Larger than both IDs, so it can match neither movement. It serves below as an unknown
    // account as well.
    const qint64 missing = own + invoice + 1000;
    for (const qint64 id : {invoice, missing}) {
        SCOPED_TRACE(id);
        const QString refusal = RefusalOf([&] {
            Dekont({{QStringLiteral("@HAREKETID"), id}, {QStringLiteral("@TUTAR"), "1"}});
        });
        EXPECT_TRUE(refusal.contains(QStringLiteral("dekont bulunamadı"))) << refusal.toStdString();
    }
    // An amount of 0 is neither debit nor credit and is refused.
    EXPECT_FALSE(RefusalOf([&] { Dekont({{QStringLiteral("@TUTAR"), "0"}}); }).isEmpty());
    // Moved to an account that does not exist: the note stays where it was.
    EXPECT_FALSE(RefusalOf([&] {
                     Dekont({{QStringLiteral("@HAREKETID"), own},
                             {QStringLiteral("@CARIID"), missing},
                             {QStringLiteral("@TUTAR"), "1"}});
                 }).isEmpty());
    for (const qint64 id : {invoice, missing}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(
            RefusalOf([&] {
                Exec(QStringLiteral("SP_CARI_HAREKET_DELETE;1"), {{QStringLiteral("@ID"), id}});
            }).isEmpty());
    }
    // 10 from the note and 90 from the invoice: none of the refused calls left a trace in the
    // balance or in the rows.
    ExpectBalance(cari, "100");
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_CARI_HAREKET")), 2);
}

// A note document's line given another account takes the note with it.
TEST_P(CariHareket, ANoteMovedToAnotherAccountLeavesTheFirst) {
    // Account and amount change in one call. The old -75.25 has to come off the first account and
    // the new 30 go onto the second; moving a mere difference would leave both wrong.
    const qint64 note = Dekont({{QStringLiteral("@TUTAR"), "-75.25"}});
    ExpectBalance(cari, "-75.25");
    EXPECT_EQ(Exec(QStringLiteral("SP_CARI_HAREKET_DEKONT_INSERT;1"),
                   {{QStringLiteral("@HAREKETID"), note},
                    {QStringLiteral("@CARIID"), diger},
                    {QStringLiteral("@BELGEKODU"), QStringLiteral("CD_1")},
                    {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
                    {QStringLiteral("@TUTAR"), "30"}}),
              note);
    ExpectBalance(cari, "0");
    ExpectBalance(diger, "30");
}

// Notes are coded with the date and the time to the second, so two notes can
// be given one code. The later keeps it with the user's ID after it, then a
// running number; a note saved again keeps its own.
TEST_P(CariHareket, ANoteGivenATakenCodeCarriesTheUsersIDAfterIt) {
    PostCariHareket(*conn, {Row(cari, 2, 7, QDate(2026, 1, 1), "1", "0")}); // coded "B7"
    // The longest code used here. When it is taken, the last row expects its first 48 characters
    // plus "_1", 50 again: the code is shortened so that the suffix still fits.
    const QString full(50, QLatin1Char('K'));
    struct TStep {
        int User;
        QString Code;
        int Change; // the step whose note is saved again, -1 for a new note
        QString Saved;
    };
    // For user 1 the third "CD_1" finds both "CD_1" and "CD_1_1" taken and gets "CD_1_1_2", while
    // user 7 still finds "CD_1_7" free. The sixth step gives the second note that code and
    // receives "CD_1_7_1", so the rule holds for changed notes too.
    const std::vector<TStep> steps{
        {1, QStringLiteral("CD_1"), -1, QStringLiteral("CD_1")},
        {1, QStringLiteral("CD_1"), -1, QStringLiteral("CD_1_1")},
        {1, QStringLiteral("CD_1"), -1, QStringLiteral("CD_1_1_2")},
        {7, QStringLiteral("CD_1"), -1, QStringLiteral("CD_1_7")},
        {1, QStringLiteral("CD_1"), 0, QStringLiteral("CD_1")},
        {1, QStringLiteral("CD_1_7"), 1, QStringLiteral("CD_1_7_1")},
        {1, QStringLiteral("B7"), -1, QStringLiteral("B7")}, // an invoice's code is no note's
        {1, full, -1, full},
        {1, full, -1, full.left(48) + QStringLiteral("_1")},
    };
    std::vector<qint64> notes;
    for (const TStep &step : steps) {
        SCOPED_TRACE(step.Saved.toStdString());
        // The suffix comes from the session's user, so it must be set before the note is saved.
        conn->Session().UserID = step.User;
        TCariValues v{{QStringLiteral("@BELGEKODU"), step.Code}, {QStringLiteral("@TUTAR"), "1"}};
        if (step.Change >= 0)
            v.push_back({QStringLiteral("@HAREKETID"), notes.at(size_t(step.Change))});
        const qint64 id = Dekont(v);
        // Steps that save a note again add its ID as well. That keeps one entry per step, so
        // Change can be used as an index.
        notes.push_back(id);
        EXPECT_EQ(Column("SELECT BELGEKODU FROM TBL_CARI_HAREKET WHERE ID = ?", {id}).value(0),
                  step.Saved);
    }
    ExpectBalance(cari, "8"); // seven new notes and the invoice
}

// Workstations saving notes with one code at once all get codes of their own.
TEST_P(CariHareket, NotesSavedAtOnceWithOneCodeGetDistinctCodes) {
    constexpr int kStations = 8;
    constexpr int kEach = 5;
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int n) {
        auto c = db->Connect();
        // With n % 3 the eight stations share users 1 to 3, so codes with the user's ID after them
        // collide as well and the running number is needed.
        c->Session().UserID = 1 + n % 3; // one user works at several stations
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            try {
                CallProc(*c, "SP_CARI_HAREKET_DEKONT_INSERT;1",
                         {{"@CARIID", cari},
                          {"@BELGEKODU", "CD_2"},
                          {"@BELGETARIHI", QDateTime(QDate(2026, 3, 5), QTime(0, 0))},
                          {"@TUTAR", "2.5"}});
            } catch (const EDatabaseError &e) {
                const std::lock_guard<std::mutex> lock(mutex);
                errors << e.Message;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // 8 * 5 = 40 notes must have 40 different codes, and the next check wants exactly one of them
    // to have kept the plain "CD_2".
    EXPECT_EQ(Column("SELECT COUNT(DISTINCT BELGEKODU) FROM TBL_CARI_HAREKET").value(0),
              QString::number(kStations * kEach));
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TBL_CARI_HAREKET WHERE BELGEKODU = 'CD_2'").value(0),
              QStringLiteral("1"));
    // 40 * 2.5 = 100: no note's amount may be lost while the codes are being settled.
    ExpectBalance(cari, "100");
}

TEST_P(CariHareket, AnAccountWithMovementsIsNotDeleted) {
    PostCariHareket(*conn, {Row(cari, 2, 1, QDate(2026, 1, 1), "1", "0")});
    const QString refusal = RefusalOf([&] {
        Exec(QStringLiteral("SP_CARI_MAIN_DELETE;1"), {{"@ID", cari}});
    });
    EXPECT_TRUE(refusal.contains(QStringLiteral("Kayıt Kullanımda Olduğu İçin Silinemez.!")))
        << refusal.toStdString();
    // The refusal also has to say what kind of record still uses the account.
    EXPECT_TRUE(refusal.contains(QStringLiteral("Cari Hareketi"))) << refusal.toStdString();
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TBL_CARI_MAIN WHERE ID = ?", {cari}).value(0), "1");
    // Without movements it goes.
    Exec(QStringLiteral("SP_CARI_MAIN_DELETE;1"), {{"@ID", diger}});
    EXPECT_EQ(Column("SELECT COUNT(*) FROM TBL_CARI_MAIN WHERE ID = ?", {diger}).value(0), "0");
}

TEST_P(CariHareket, TheNextFreeCodeOfAPrefixAndLength) {
    // "M00A9" is there to be passed over: what follows the prefix is not a number. The different
    // lengths show that codes are counted separately by length.
    for (const char *kod : {"M0007", "M0012", "M00A9", "M123", "M999999", "X0050"})
        NewCari(QLatin1String(kod), QLatin1String(kod));
    // The next number is one above the highest among codes with this prefix and exactly this
    // length, padded with zeros: "M" with 5 finds 7 and 12 and gives "M0013". "M12" with 4 reads
    // just the 3 of "M123" and gives "M124". Without a match counting starts at 1, so "Y" with 3
    // gives "Y01". A quote in the prefix is plain text like any other character.
    const struct {
        const char *Prefix;
        int Length;
        const char *Expected; // "" : refused
    } cases[] = {
        {"M", 5, "M0013"},
        {"M", 4, "M124"},
        {"M12", 4, "M124"},
        {"X0", 5, "X0051"},
        {"Y", 3, "Y01"},
        {"", 3, "001"},
        {"M", 6, "M00001"},
        {"' OR 1=1", 12, "' OR 1=10001"},
        // M999999 leaves no number of length 7; a prefix as long as the length
        // leaves no room for one; lengths beyond the code's width.
        {"M", 7, ""},
        {"M", 1, ""},
        {"MM", 2, ""},
        {"M", 0, ""},
        {"M", 21, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Prefix) + "/" + std::to_string(c.Length));
        QString got;
        const QString refusal = RefusalOf([&] {
            got = Open(QStringLiteral("SP_GET_CARIKODU;1"),
                       {{QStringLiteral("@CARIKODU"), QLatin1String(c.Prefix)},
                        {QStringLiteral("@UZUNLUK"), c.Length}})
                      ->FieldByName("CARIKODU")
                      .AsString();
        });
        // An empty Expected stands for a refusal, so the outcome is checked either by the code or
        // by the message, never by both.
        if (*c.Expected)
            EXPECT_EQ(got, QLatin1String(c.Expected)) << refusal.toStdString();
        else
            EXPECT_FALSE(refusal.isEmpty()) << got.toStdString();
    }
}

TEST_P(CariHareket, SearchingACodeGivesItsAccountOrIdZero) {
    auto found = Open(QStringLiteral("SP_CARI_MAIN_SEARCH;1"), {{"@CARIKODU", "C002"}});
    EXPECT_EQ(found->FieldByName("ID").AsLargeInt(), diger);
    EXPECT_EQ(found->FieldByName("CARIADI").AsString(), "Kaya Ticaret");
    // The search must not hand out the account's password column.
    EXPECT_FALSE(found->Data().HasField("PASSWORD"));
    auto none = Open(QStringLiteral("SP_CARI_MAIN_SEARCH;1"), {{"@CARIKODU", "YOK"}});
    // An unknown code still gives one row, with ID 0, so callers have to test the ID and not the
    // number of rows.
    ASSERT_EQ(none->Data().RecordCount(), 1);
    EXPECT_EQ(none->FieldByName("ID").AsLargeInt(), 0);
}

TEST_P(CariHareket, TheCurrentRatesOfEachSide) {
    const qint64 usd =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "DOLAR"}});
    const qint64 eur =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "EUR"}, {"@DOVIZADI", "EURO"}});
    CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
             {{"@TARIH", QDateTime(QDate(2026, 1, 1), QTime(0, 0))},
              {"@DOVIZID", usd},
              {"@DOVIZALIS", 30.0},
              {"@DOVIZSATIS", 30.5}});
    // A later rate for the same currency: the list has to show these figures and not January's
    // 30.0 and 30.5.
    CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
             {{"@TARIH", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
              {"@DOVIZID", usd},
              {"@DOVIZALIS", 32.0},
              {"@DOVIZSATIS", 32.5}});
    // "S" reads DOVIZSATIS and "A" reads DOVIZALIS. The rates chosen are exact in binary, so
    // comparing them as doubles is reliable.
    for (const auto &[side, usdRate] :
         std::vector<std::pair<QString, double>>{{"S", 32.5}, {"A", 32.0}}) {
        SCOPED_TRACE(side.toStdString());
        auto sp = Open(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"), {{"@ALISSATIS", side}});
        const auto &d = sp->Data();
        ASSERT_EQ(d.RecordCount(), 3);
        // The fixture's own currency comes first with a rate of 1, although no rate was entered
        // for it in this test.
        EXPECT_EQ(d.Value(0, "DOVIZID").AsLargeInt(), dovizId);
        EXPECT_EQ(d.Value(0, "DOVIZKURU").AsFloat(), 1.0);
        EXPECT_EQ(d.Value(1, "DOVIZADI").AsString(), "DOLAR");
        EXPECT_EQ(d.Value(1, "DOVIZKURU").AsFloat(), usdRate);
        EXPECT_EQ(d.Value(2, "DOVIZID").AsLargeInt(), eur);
        // A currency without any rate stays in the list with 0 instead of being left out.
        EXPECT_EQ(d.Value(2, "DOVIZKURU").AsFloat(), 0.0);
    }
    // With @DOVIZID the same procedure returns that one currency alone.
    auto one = Open(QStringLiteral("SP_DOVIZ_GUNCEL_KUR_LIST;1"),
                    {{"@ALISSATIS", "S"}, {"@DOVIZID", usd}});
    ASSERT_EQ(one->Data().RecordCount(), 1);
    EXPECT_EQ(one->FieldByName("DOVIZID").AsLargeInt(), usd);
}
} // namespace

CARI_MAIN_BACKENDS(CariHareket);
