// The transfer vouchers' procedures: each line moves its amount once out of
// the header's source and once into its target, for every kind of holder;
// a changed amount, source or deleted line moves the postings with it; the
// delete removes them; wrong holders are refused in the system's words.
#include "accounts/db/CariHareketDatabase.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "tests/money/MoneyFixture.h"
#include "tests/money/ProcCall.h"

#include <latch>
#include <mutex>
#include <thread>

namespace {
using K = TParaHesap;

// Saves transfer vouchers through their procedures on each backend and checks what they do to two
// cash boxes, a bank, a card and a current account. Save writes the header first, because the
// lines need its ID, then inserts, updates or deletes line by line in one transaction. The TLine
// entries carry state between saves: Save stores a new line's ID in its entry, so passing the same
// vector again changes that line instead of adding another. Expect then compares the stored
// balances with the expected texts and with the movements behind them. The last test does the same
// from several threads, each on its own connection.
struct TLine {
    const char *Type;
    qint64 Target;
    const char *Tutar;
    qint64 Id = 0;
    bool Deleted = false;
};

class VirmanFisDatabase : public MoneyDb {
protected:
    // The base class comes first because the helpers below work on the database it prepares. The
    // card is created with the bank's ID, so the bank has to exist before it.
    void SetUp() override {
        MoneyDb::SetUp();
        kasa1 = AddKasa("K1", tipNormal);
        kasa2 = AddKasa("K2", tipNormal);
        banka = AddBanka("B1");
        kart = AddKart(banka, "4000123412341234", "1000");
        cari = NewCari("C1", "Alıcı Bir");
    }

    // The voucher saved as the form saves it, in one transaction.
    static qint64 Save(TConnection &AConn, const char *ASourceType, qint64 ASource,
                       std::vector<TLine> &ALines, qint64 AId = 0,
                       const QVariant &AVersion = QVariant()) {
        // The header is written before its lines, so its total is worked out here from the entries
        // not marked deleted: 100 + 200 + 50 + 25.50 gives 375.50.
        TDecimal total;
        for (const TLine &l : ALines)
            if (!l.Deleted)
                total += D(l.Tutar);
        // A refusal throws out of the function before Commit, so the header and the lines already
        // written are dropped together.
        TTransactionScope scope(AConn);
        // Movement type 15 is the one the header procedure accepts for a transfer, and the one
        // Expect later selects the postings by.
        TValues head{{QStringLiteral("@SOURCETYPE"), QLatin1String(ASourceType)},
                     {QStringLiteral("@SOURCEID"), ASource},
                     {QStringLiteral("@HAREKETTIPID"), 15},
                     {QStringLiteral("@BELGEKODU"), QStringLiteral("V-1")},
                     {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 4, 1), QTime(0, 0))},
                     {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                     {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(total)}};
        // An AId of 0 means a new voucher. The row version goes along only when the caller gives
        // one, so a test that is not about stale headers can save again without loading it.
        if (AId) {
            head.push_back({QStringLiteral("@ID"), AId});
            if (AVersion.isValid())
                head.push_back({QStringLiteral("@ROWVERSION"), AVersion});
        }
        const qint64 id = Call(AConn,
                               AId ? QStringLiteral("SP_VIRMAN_MAIN_UPDATE;1")
                                   : QStringLiteral("SP_VIRMAN_MAIN_INSERT;1"),
                               head);
        for (TLine &l : ALines) {
            // A deleted entry that has an ID is removed from the voucher; one without was never
            // stored and is just skipped. The ID stays in the entry, so a test replaces the entry
            // before it saves the vector again.
            if (l.Deleted) {
                if (l.Id)
                    Call(AConn, QStringLiteral("SP_VIRMAN_DETAY_DELETE;1"),
                         {{QStringLiteral("@ID"), l.Id}});
                continue;
            }
            // With a rate of 1 the currency amount and the local amount are the same figure.
            TValues line{{QStringLiteral("@BELGEID"), id},
                         {QStringLiteral("@TARGETTYPE"), QLatin1String(l.Type)},
                         {QStringLiteral("@TARGETID"), l.Target},
                         {QStringLiteral("@DOVIZKURU"), QVariant::fromValue(D("1"))},
                         {QStringLiteral("@DOVIZTUTARI"), QVariant::fromValue(D(l.Tutar))},
                         {QStringLiteral("@TUTAR"), QVariant::fromValue(D(l.Tutar))}};
            if (l.Id)
                line.push_back({QStringLiteral("@ID"), l.Id});
            const qint64 lineId = Call(AConn,
                                       l.Id ? QStringLiteral("SP_VIRMAN_DETAY_UPDATE;1")
                                            : QStringLiteral("SP_VIRMAN_DETAY_INSERT;1"),
                                       line);
            // The ID is noted before the commit. After a refused save the vector may hold IDs of
            // lines that were rolled back, so it must not be used for another save.
            if (!l.Id)
                l.Id = lineId;
        }
        scope.Commit();
        return id;
    }

    // Reads the balance stored on the account. A text that does not parse becomes -999999, a
    // figure no test expects, so it fails the comparison instead of passing for 0.
    TDecimal CariBakiye() {
        return TDecimal::Parse(
                   Column(QStringLiteral("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"), {cari})
                       .value(0))
            .value_or(TDecimal(-999999));
    }

    // Every holder as expected, each stored balance equal to its movements,
    // and the voucher's source side equal to its target side.
    void Expect(const char *AKasa1, const char *AKasa2, const char *ABanka, const char *AKartUsed,
                const char *ACari) {
        // The card's figure is its used limit, not money held: spending raises it and a payment
        // lowers it.
        ExpectBalance(K::Kasa, kasa1, AKasa1);
        ExpectBalance(K::Kasa, kasa2, AKasa2);
        ExpectBalance(K::Banka, banka, ABanka);
        ExpectBalance(K::KrediKart, kart, AKartUsed);
        EXPECT_EQ(CariBakiye(), D(ACari));
        EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), D(ACari));
        EXPECT_EQ(RecomputeParaBakiye(*conn, K::Kasa), 0);
        EXPECT_EQ(RecomputeParaBakiye(*conn, K::Banka), 0);
        EXPECT_EQ(RecomputeParaBakiye(*conn, K::KrediKart), 0);
        EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
        // Debits and credits are summed over the movement tables of the four kinds of holder,
        // because the two sides of one transfer may lie in different tables.
        TDecimal borc, alacak;
        for (const QString table :
             {QStringLiteral("TBL_KASA_HAREKET"), QStringLiteral("TBL_BANKA_HAREKET"),
              QStringLiteral("TBL_BANKA_KREDI_KART_HAREKET"), QStringLiteral("TBL_CARI_HAREKET")}) {
            const TDataSet rows = QueryToDataSet(
                *conn,
                QStringLiteral("SELECT BORC, ALACAK FROM %1 WHERE HAREKETTIPID = 15").arg(table),
                {});
            for (int i = 0; i < rows.RecordCount(); ++i) {
                borc += rows.Value(i, QStringLiteral("BORC")).AsDecimal();
                alacak += rows.Value(i, QStringLiteral("ALACAK")).AsDecimal();
            }
        }
        EXPECT_EQ(borc, alacak);
        // Equal sides alone would not show a line posted twice, since both sides would double.
        // Comparing with the headers' totals catches that: a voucher of 375.50 must give debits of
        // exactly 375.50.
        const TDataSet total =
            QueryToDataSet(*conn, QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_VIRMAN_MAIN"), {});
        TDecimal sum;
        for (int i = 0; i < total.RecordCount(); ++i)
            sum += total.Value(i, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        EXPECT_EQ(sum, borc);
    }

    qint64 kasa1 = 0, kasa2 = 0, banka = 0, kart = 0, cari = 0;
};

// One voucher goes through its whole life here: saved, an amount changed, the source changed
// twice, a line deleted and another added, and finally the voucher deleted. Each save must undo
// the effect of the one before it.
TEST_P(VirmanFisDatabase, EachLineLeavesTheSourceOnceAndReachesItsTarget) {
    std::vector<TLine> lines{
        {"K", kasa2, "100"}, {"B", banka, "200"}, {"R", kart, "50"}, {"C", cari, "25.50"}};
    const qint64 id = Save(*conn, "K", kasa1, lines);
    // Money to a card pays it off: its used limit falls below 0 here.
    Expect("-375.50", "100", "200", "-50", "25.50");
    // The entries now hold their IDs, so this changes the bank line in place. The total drops by
    // 50, and the first box goes from -375.50 to -325.50.
    lines[1].Tutar = "150";
    Save(*conn, "K", kasa1, lines, id);
    Expect("-325.50", "100", "150", "-50", "25.50");
    // The source moved to the card: spending from it raises its used limit.
    lines[3].Deleted = true;
    // The live lines are 100, 150 and 50, so the card spends 300 and gets 50 back as a target: a
    // used limit of 250. The first box returns to 0, and so does the account, whose line is gone.
    Save(*conn, "R", kart, lines, id);
    Expect("0", "100", "150", "250", "0");
    // A current account as the source is credited.
    lines[3] = {"K", kasa1, "10"};
    // The new entry has no ID and is inserted. The total is 100 + 150 + 50 + 10 = 310, taken from
    // the account; the card, no longer the source, keeps only its payment of 50.
    Save(*conn, "C", cari, lines, id);
    Expect("10", "100", "150", "-50", "-310");
    // Only the header is deleted by the call; the procedure itself must take back the postings and
    // remove the lines.
    Call(*conn, QStringLiteral("SP_VIRMAN_MAIN_DELETE;1"), {{QStringLiteral("@ID"), id}});
    Expect("0", "0", "0", "0", "0");
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_VIRMAN_DETAY")), 0);
}

TEST_P(VirmanFisDatabase, TheListsShowEachHolderByItsCodeAndName) {
    std::vector<TLine> lines{{"R", kart, "5"}, {"C", cari, "6"}};
    const qint64 id = Save(*conn, "B", banka, lines);
    auto head = Open(QStringLiteral("SP_VIRMAN_MAIN_LIST;1"), {{QStringLiteral("@ID"), id}});
    ASSERT_EQ(head->Data().RecordCount(), 1);
    EXPECT_EQ(head->Data().Value(0, "SOURCETYPE").AsString(), "B");
    EXPECT_EQ(head->Data().Value(0, "SOURCEKOD").AsString(), "B1");
    EXPECT_EQ(head->Data().Value(0, "SOURCEAD").AsString(), "B1 BANKASI");
    // Save passes no currency, so the header's currency name reads as empty text.
    EXPECT_EQ(head->Data().Value(0, "DOVIZADI").AsString(), QString());
    auto rows = Open(QStringLiteral("SP_VIRMAN_DETAY_LIST;1"), {{QStringLiteral("@BELGEID"), id}});
    ASSERT_EQ(rows->Data().RecordCount(), 2);
    EXPECT_EQ(rows->Data().Value(0, "TARGETTYPE").AsString(), "R");
    // A card has its number as the code and its bank's name as the name.
    EXPECT_EQ(rows->Data().Value(0, "TARGETKOD").AsString(), "4000123412341234");
    EXPECT_EQ(rows->Data().Value(0, "TARGETAD").AsString(), "B1 BANKASI");
    EXPECT_EQ(rows->Data().Value(1, "TARGETKOD").AsString(), "C1");
    EXPECT_EQ(rows->Data().Value(1, "TARGETAD").AsString(), QStringLiteral("Alıcı Bir"));
    // Checks only that the list offers the column; no value is expected in it.
    EXPECT_TRUE(rows->Data().HasField("MASRAFMERKEZI"));
    auto browse = Open(QStringLiteral("SP_VIRMAN_MAIN_BROWSE;1"));
    EXPECT_EQ(browse->Data().RecordCount(), 1);
}

TEST_P(VirmanFisDatabase, AWrongHolderIsRefusedInTheSystemsWordsAndNothingStays) {
    // A 0 in Source or Target stands for a box that exists and is filled in below, so each case
    // has one thing wrong. 777 is an ID that no holder has. A card that does not exist is refused
    // with the bank's text.
    const struct {
        const char *What, *SourceType;
        qint64 Source;
        const char *TargetType;
        qint64 Target;
        const char *Text;
    } cases[] = {
        {"a box that is not there", "K", 0, "K", 777, "Seçilen Kasa Sistemde Kayıtlı Değil.!"},
        {"a bank that is not there", "K", 0, "B", 777, "Seçilen Banka Sistemde Kayıtlı Değil.!"},
        {"a card that is not there", "K", 0, "R", 777, "Seçilen Banka Sistemde Kayıtlı Değil.!"},
        {"an account that is not there", "K", 0, "C", 777, "Seçilen Cari Sistemde Kayıtlı Değil.!"},
        {"a source that is not there", "B", 777, "K", 0, "Seçilen Banka Sistemde Kayıtlı Değil.!"},
        {"an unknown target kind", "K", 0, "X", 0, "Hedef tipi K, B, R ya da C olmalıdır: X"},
        {"an unknown source kind", "Z", 0, "K", 0, "Kaynak tipi K, B, R ya da C olmalıdır: Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // A good line stands before the one under test, so a wrong target is met only after a
        // first line has been written. The refusal must undo that line as well.
        std::vector<TLine> lines{{"K", kasa2, "10"},
                                 {c.TargetType, c.Target ? c.Target : kasa2, "5"}};
        const QString refusal =
            RefusalOf([&] { Save(*conn, c.SourceType, c.Source ? c.Source : kasa1, lines); });
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Text))) << refusal.toStdString();
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_VIRMAN_MAIN")), 0);
        Expect("0", "0", "0", "0", "0");
    }
    // Calls the header procedure directly, because Save has type 15 built in and could not send
    // another.
    const QString wrongType = RefusalOf([&] {
        Call(*conn, QStringLiteral("SP_VIRMAN_MAIN_INSERT;1"),
             {{QStringLiteral("@SOURCETYPE"), QStringLiteral("K")},
              {QStringLiteral("@SOURCEID"), kasa1},
              {QStringLiteral("@HAREKETTIPID"), 11},
              {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 4, 1), QTime(0, 0))}});
    });
    EXPECT_TRUE(wrongType.contains(QStringLiteral("hareket tipi 15 olmalıdır: 11")))
        << wrongType.toStdString();
}

TEST_P(VirmanFisDatabase, AStaleHeaderIsRefusedAndAFailingThirdLineLeavesNothing) {
    // The first two lines are good and the third names an account that does not exist, so the
    // failure comes when part of the voucher is already written.
    std::vector<TLine> lines{{"K", kasa2, "10"}, {"B", banka, "20"}, {"C", 999999, "30"}};
    EXPECT_THROW(Save(*conn, "K", kasa1, lines), EDatabaseError);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_VIRMAN_MAIN")), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_VIRMAN_DETAY")), 0);
    Expect("0", "0", "0", "0", "0");

    std::vector<TLine> one{{"B", banka, "40"}};
    const qint64 id = Save(*conn, "K", kasa1, one);
    // The version is read before the other workstation saves, as by a form that has had the
    // voucher open since then.
    const QString loaded =
        Column(QStringLiteral("SELECT ROWVERSION FROM TBL_VIRMAN_MAIN WHERE ID = ?"), {id})
            .value(0);
    auto other = db->Connect();
    other->Session().UserID = 1;
    // Both copies carry the stored line's ID, so the two workstations change the same line, not
    // one each.
    std::vector<TLine> theirs = one;
    theirs[0].Tutar = "45";
    Save(*other, "K", kasa1, theirs, id, loaded);
    std::vector<TLine> mine = one;
    mine[0].Tutar = "99";
    // This save differs in source and amount as well as being stale. The box at -45 and the bank
    // at 45 show that the other workstation's figures stand, and K2 at 0 that the new source was
    // not touched.
    EXPECT_THROW(Save(*conn, "K", kasa2, mine, id, loaded), EDatabaseError);
    Expect("-45", "0", "45", "0", "0");
}

TEST_P(VirmanFisDatabase, WorkstationsTransferringAtOnceKeepEveryBalance) {
    constexpr int kStations = 8;
    // Has to be even, because the count of kept vouchers below is taken as half of those saved.
    constexpr int kEach = 6;
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int n) {
        auto c = db->Connect();
        c->Session().UserID = 1;
        // Each thread connects first and then waits here until all eight have arrived, so the
        // saves start together and not as each connection happens to be ready.
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            try {
                // The same holders in the same order on every workstation.
                std::vector<TLine> lines{{"B", banka, "3"}, {"C", cari, "2"}};
                const qint64 id = Save(*c, "K", kasa1, lines);
                // The vouchers with an odd i are deleted again: 1, 3 and 5 go, 0, 2 and 4 stay.
                // Deletes therefore run among the other stations' saves.
                if (i % 2)
                    Call(*c, QStringLiteral("SP_VIRMAN_MAIN_DELETE;1"),
                         {{QStringLiteral("@ID"), id}});
            } catch (const EDatabaseError &e) {
                // Errors are caught inside the thread, since an exception leaving a std::thread
                // ends the program. The list is shared, hence the lock.
                const std::lock_guard<std::mutex> lock(mutex);
                errors << QStringLiteral("%1/%2: %3").arg(n).arg(i).arg(e.Message);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    // Joining first lets the error list be read without the lock and the balances be checked after
    // the last save.
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // 8 x 6 / 2 = 24 vouchers stay, each moving 3 to the bank and 2 to the account: the box ends
    // at -120, the bank at 72, the account at 48.
    const int kept = kStations * kEach / 2;
    // The texts are kept in named arrays because Expect takes bare pointers, which must stay valid
    // throughout the call.
    const QByteArray out = (TDecimal(-5) * TDecimal(kept)).ToString().toLatin1();
    const QByteArray bank = (TDecimal(3) * TDecimal(kept)).ToString().toLatin1();
    const QByteArray account = (TDecimal(2) * TDecimal(kept)).ToString().toLatin1();
    Expect(out.constData(), "0", bank.constData(), "0", account.constData());
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, VirmanFisDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
