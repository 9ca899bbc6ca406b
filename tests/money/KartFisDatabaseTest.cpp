// The card collection and company-card payment vouchers' procedures: every
// line posted once to its bank or card and to the header's account, moved
// with a changed amount, account or deleted line, removed with the voucher;
// a failing line leaving nothing; a stale header refused; workstations
// saving and deleting at once keeping every balance equal to its movements.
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

// One of the twins as its procedures name it.
struct TTwin {
    // Goes into procedure and table names alike: SP_<Stem>_MAIN_INSERT;1 and TBL_<Stem>_DETAY.
    const char *Stem;
    // The movement type sent with the header, and the one by which Movements() finds the twin's
    // rows.
    int Tip;
    const char *Holder; // the line's parameter naming the bank or the card
    // Decides three things in the fixture: bank or card as holder, the sign on the account, and
    // whether a line carries a card number.
    bool Tahsilat;
};
const TTwin kTahsilat{"BANKA_KREDI_KART_TAHSILAT_FIS", 74, "@BANKAID", true};
const TTwin kOdeme{"BANKA_KREDI_KART_ODEME_FIS", 73, "@KREDIKARTID", false};

QString Proc(const TTwin &ATwin, const char *AWhat) {
    // For kOdeme and "MAIN_INSERT" this gives SP_BANKA_KREDI_KART_ODEME_FIS_MAIN_INSERT;1.
    return QStringLiteral("SP_%1_%2;1").arg(QLatin1String(ATwin.Stem), QLatin1String(AWhat));
}

struct TLine {
    qint64 Holder;
    const char *Tutar;
    // Zero means not stored yet. Save() fills it in, so the same vector passed again updates its
    // lines instead of adding new ones.
    qint64 Id = 0;
    // A stored line so marked is deleted by the next Save(); one never stored is skipped. Either
    // way it is left out of the header's total.
    bool Deleted = false;
};

class KartFisDatabase : public MoneyDb {
protected:
    void SetUp() override {
        MoneyDb::SetUp();
        banka1 = AddBanka("B1");
        banka2 = AddBanka("B2");
        // The last argument is the card's limit; ExpectBooked() measures the first card's
        // remaining limit against this 10000.
        kart1 = AddKart(banka1, "4000123412341234", "10000");
        kart2 = AddKart(banka2, "5000123412341234", "5000");
        cari1 = NewCari("C1", "Alıcı Bir");
        cari2 = NewCari("C2", "Alıcı İki");
    }

    qint64 HolderOf(const TTwin &ATwin, int AWhich) const {
        // Any AWhich other than 1 means the second holder.
        return ATwin.Tahsilat ? (AWhich == 1 ? banka1 : banka2) : (AWhich == 1 ? kart1 : kart2);
    }

    // The voucher saved as a form saves it: header, then each line, in one
    // transaction. Returns the voucher's ID; the lines get theirs.
    static qint64 Save(TConnection &AConn, const TTwin &ATwin, qint64 ACari,
                       std::vector<TLine> &ALines, qint64 AId = 0,
                       const QVariant &AVersion = QVariant()) {
        // Deleted lines are left out, so the header's total is that of the lines that remain: 80
        // and a deleted 50.25 give 80.
        TDecimal total;
        for (const TLine &l : ALines)
            if (!l.Deleted)
                total += D(l.Tutar);
        // A throw from any call below leaves the scope without Commit, and header, lines and
        // movements are undone together.
        TTransactionScope scope(AConn);
        TValues head{{QStringLiteral("@CARIID"), ACari},
                     {QStringLiteral("@HAREKETTIPID"), ATwin.Tip},
                     {QStringLiteral("@BELGEKODU"), QStringLiteral("KK-%1").arg(ACari)},
                     {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))},
                     {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(total)},
                     {QStringLiteral("@ACIKLAMA"), QStringLiteral("kart")}};
        // Without a version the update carries no @ROWVERSION, which is how a test saves again
        // without reading the header first.
        if (AId) {
            head.push_back({QStringLiteral("@ID"), AId});
            if (AVersion.isValid())
                head.push_back({QStringLiteral("@ROWVERSION"), AVersion});
        }
        const qint64 id = Call(AConn, Proc(ATwin, AId ? "MAIN_UPDATE" : "MAIN_INSERT"), head);
        // By reference, because the new IDs are written back into the caller's lines. After a
        // throw those IDs belong to rows that were rolled back, so such a vector is not fit for
        // another save.
        for (TLine &l : ALines) {
            if (l.Deleted) {
                if (l.Id)
                    Call(AConn, Proc(ATwin, "DETAY_DELETE"), {{QStringLiteral("@ID"), l.Id}});
                continue;
            }
            TValues line{{QStringLiteral("@BELGEID"), id},
                         {QLatin1String(ATwin.Holder), l.Holder},
                         {QStringLiteral("@TAKSITSAYISI"), 3},
                         {QStringLiteral("@TAKSITATLATMA"), 1},
                         {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D(l.Tutar))},
                         {QStringLiteral("@ACIKLAMA"), QStringLiteral("satır")}};
            // The payment's line names the company's own card by ID, so it has no number to send.
            if (ATwin.Tahsilat)
                line.push_back(
                    {QStringLiteral("@KREDIKARTNO"), QStringLiteral("4111222233334444")});
            if (l.Id)
                line.push_back({QStringLiteral("@ID"), l.Id});
            // The result matters for a new line alone; an updated one keeps the ID it has.
            const qint64 lineId =
                Call(AConn, Proc(ATwin, l.Id ? "DETAY_UPDATE" : "DETAY_INSERT"), line);
            if (!l.Id)
                l.Id = lineId;
        }
        scope.Commit();
        return id;
    }

    TDecimal CariBakiye(qint64 ACari) {
        // A missing row or unreadable balance becomes -999999, which no test expects. Zero would
        // not do, as several checks expect exactly that.
        return TDecimal::Parse(
                   Column(QStringLiteral("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"), {ACari})
                       .value(0))
            .value_or(TDecimal(-999999));
    }
    TDecimal KalanLimit(qint64 AKart) {
        // The limit is read through the list procedure, so the figure checked is the one that
        // procedure reports.
        auto sp =
            Open(QStringLiteral("SP_BANKA_KREDI_KART_LIST;1"), {{QStringLiteral("@ID"), AKart}});
        return sp->Data().Value(0, "KALANLIMIT").AsDecimal();
    }

    // The holder (bank or card) and the account hold what the twin's lines
    // make them, and every stored balance equals its movements.
    void ExpectBooked(const TTwin &ATwin, const char *AHolder1, const char *AHolder2,
                      const char *ACari1, const char *ACari2) {
        const K kind = ATwin.Tahsilat ? K::Banka : K::KrediKart;
        // Callers give the amounts without sign. For lines of 100.10 and 50.25 the holders show
        // those figures, and the account shows -150.35 for a collection or 150.35 for a payment.
        ExpectBalance(kind, HolderOf(ATwin, 1), AHolder1);
        ExpectBalance(kind, HolderOf(ATwin, 2), AHolder2);
        // A collection credits the paying account, a payment debits the paid one.
        const TDecimal sign = ATwin.Tahsilat ? TDecimal(-1) : TDecimal(1);
        EXPECT_EQ(CariBakiye(cari1), sign * D(ACari1));
        EXPECT_EQ(CariBakiye(cari2), sign * D(ACari2));
        // Compares the sum of the movements too, so a right balance over wrong movements is
        // noticed.
        EXPECT_EQ(CariBakiyeOfMovements(*conn, cari1), sign * D(ACari1));
        // With 100.10 booked on the first card, 9899.90 of its 10000 must remain.
        if (!ATwin.Tahsilat) // the card's remaining limit falls with its use
            EXPECT_EQ(KalanLimit(kart1), D("10000") - D(AHolder1));
        // The recompute routines return how many balances they had to correct, so 0 means stored
        // and summed agree. They run last because they repair what they find, which would hide a
        // wrong balance from the checks above.
        EXPECT_EQ(RecomputeParaBakiye(*conn, K::Banka), 0);
        EXPECT_EQ(RecomputeParaBakiye(*conn, K::KrediKart), 0);
        EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
    }

    int Movements(const TTwin &ATwin) {
        // Each line makes two movements, one on the account and one on the bank or card, so two
        // lines count as 4.
        return Column(
                   QStringLiteral("SELECT COUNT(*) FROM TBL_CARI_HAREKET WHERE HAREKETTIPID = ?"),
                   {ATwin.Tip})
                   .value(0)
                   .toInt() +
               Column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HAREKETTIPID = ?")
                          .arg(ParaHesapTables(ATwin.Tahsilat ? K::Banka : K::KrediKart).Movements),
                      {ATwin.Tip})
                   .value(0)
                   .toInt();
    }

    qint64 banka1 = 0, banka2 = 0, kart1 = 0, kart2 = 0, cari1 = 0, cari2 = 0;
};

TEST_P(KartFisDatabase, EachLineIsBookedOnceThroughEverySaveAndDelete) {
    // The second twin runs on the same database. It can expect balances from zero because the
    // first twin's voucher is deleted by the end of its round.
    for (const TTwin *twin : {&kTahsilat, &kOdeme}) {
        SCOPED_TRACE(twin->Stem);
        std::vector<TLine> lines{{HolderOf(*twin, 1), "100.10"}, {HolderOf(*twin, 2), "50.25"}};
        const qint64 id = Save(*conn, *twin, cari1, lines);
        ExpectBooked(*twin, "100.10", "50.25", "150.35", "0");
        EXPECT_EQ(Movements(*twin), 4);
        // Saved again with a changed amount: the line's movements replaced.
        lines[0].Tutar = "80";
        // The lines now carry their IDs, so this takes the update path for header and lines. 80 +
        // 50.25 makes 130.25, and the count of 4 below shows that the old movements were replaced,
        // not added to.
        Save(*conn, *twin, cari1, lines, id);
        ExpectBooked(*twin, "80", "50.25", "130.25", "0");
        EXPECT_EQ(Movements(*twin), 4);
        // The header's account changed: every line follows it.
        Save(*conn, *twin, cari2, lines, id);
        // The first account must fall back to 0 while the second takes the whole 130.25; the
        // holders do not change.
        ExpectBooked(*twin, "80", "50.25", "0", "130.25");
        // A deleted line takes its two movements with it.
        lines[1].Deleted = true;
        Save(*conn, *twin, cari2, lines, id);
        ExpectBooked(*twin, "80", "0", "0", "80");
        EXPECT_EQ(Movements(*twin), 2);
        // The header's procedure is called alone, without DETAY_DELETE, so it has to take the
        // remaining line and its movements along.
        Call(*conn, Proc(*twin, "MAIN_DELETE"), {{QStringLiteral("@ID"), id}});
        ExpectBooked(*twin, "0", "0", "0", "0");
        EXPECT_EQ(Movements(*twin), 0);
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_%1_DETAY").arg(QLatin1String(twin->Stem))),
                  0);
        // A voucher already gone is refused, nothing undone twice.
        EXPECT_THROW(Call(*conn, Proc(*twin, "MAIN_DELETE"), {{QStringLiteral("@ID"), id}}),
                     EDatabaseError);
        // The refused second delete must not take the amounts off again, which would push the
        // balances past zero.
        ExpectBooked(*twin, "0", "0", "0", "0");
    }
}

TEST_P(KartFisDatabase, TheListsGiveBackWhatWasSavedWithTheCardNumberSealed) {
    std::vector<TLine> in{{banka1, "10"}};
    // One voucher of each twin, on different accounts and holders, so a list that mixed them up
    // would return the wrong names.
    const qint64 tahsilat = Save(*conn, kTahsilat, cari1, in);
    std::vector<TLine> out{{kart2, "20"}};
    const qint64 odeme = Save(*conn, kOdeme, cari2, out);
    auto head = Open(Proc(kTahsilat, "MAIN_LIST"), {{QStringLiteral("@ID"), tahsilat}});
    ASSERT_EQ(head->Data().RecordCount(), 1);
    EXPECT_EQ(head->Data().Value(0, "CARIKODU").AsString(), "C1");
    EXPECT_EQ(head->Data().Value(0, "CARIADI").AsString(), QStringLiteral("Alıcı Bir"));
    EXPECT_TRUE(head->Data().HasField("FATURAKODU"));
    EXPECT_TRUE(head->Data().HasField("MASRAFMERKEZI"));
    auto lines = Open(Proc(kTahsilat, "DETAY_LIST"), {{QStringLiteral("@BELGEID"), tahsilat}});
    ASSERT_EQ(lines->Data().RecordCount(), 1);
    // The list gives the number back in full, while the column read directly further down must not
    // hold it.
    EXPECT_EQ(lines->Data().Value(0, "KREDIKARTNO").AsString(), "4111222233334444");
    EXPECT_EQ(lines->Data().Value(0, "BANKAADI").AsString(), "B1 BANKASI");
    EXPECT_EQ(lines->Data().Value(0, "TAKSITSAYISI").AsInteger(), 3);
    EXPECT_EQ(lines->Data().Value(0, "TAKSITATLATMA").AsInteger(), 1);
    EXPECT_EQ(lines->Data().Value(0, "TOPLAMTUTAR").AsDecimal(), D("10"));
    // Read from the table itself, past the list procedure. The single voucher saved has one line,
    // so the first value is that line's.
    const QString stored = Column(QStringLiteral("SELECT KREDIKARTNO FROM "
                                                 "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_DETAY"))
                               .value(0);
    // Looks for the number anywhere in the stored text, so keeping it inside a longer value would
    // fail as well.
    EXPECT_FALSE(stored.contains(QStringLiteral("4111222233334444"))) << stored.toStdString();
    auto kartLines = Open(Proc(kOdeme, "DETAY_LIST"), {{QStringLiteral("@BELGEID"), odeme}});
    ASSERT_EQ(kartLines->Data().RecordCount(), 1);
    // This number was never sent with the line; it belongs to the card that KREDIKARTID points to.
    EXPECT_EQ(kartLines->Data().Value(0, "KARTNO").AsString(), "5000123412341234");
    EXPECT_EQ(kartLines->Data().Value(0, "BANKAADI").AsString(), "B2 BANKASI");
    EXPECT_EQ(kartLines->Data().Value(0, "KREDIKARTID").AsLargeInt(), kart2);
    // The browse keeps to the movement type it is given.
    for (const auto &[twin, tip, count] :
         {std::tuple{&kTahsilat, 74, 1}, {&kTahsilat, 73, 0}, {&kOdeme, 73, 1}, {&kOdeme, 0, 1}}) {
        // Type 0 means no filter, so the payment browse still returns its voucher. Type 73 asked
        // of the collection browse finds nothing, since that twin stores 74.
        auto browse = Open(Proc(*twin, "MAIN_BROWSE"), {{QStringLiteral("@HAREKETTIPID"), tip}});
        EXPECT_EQ(browse->Data().RecordCount(), count) << twin->Stem << " " << tip;
    }
}

TEST_P(KartFisDatabase, AWrongValueIsRefusedAndChangesNothing) {
    const struct {
        const TTwin *Twin;
        const char *What;
        // Changes head and line by position: h[0] is the account, h[1] the type, l[1] the holder
        // and l[2] the amount. Reordering the two lists below would spoil a different value.
        std::function<void(TValues &, TValues &)> Spoil;
        const char *Text; // a piece of the refusal; empty: any refusal
    } cases[] = {
        {&kTahsilat, "another family's type", [](TValues &h, TValues &) { h[1].second = 12; },
         "Kredi Kartı Tahsilat Fişi fişinin hareket tipi 74 olmalıdır: 12"},
        {&kOdeme, "another family's type", [](TValues &h, TValues &) { h[1].second = 74; },
         "Kredi Kartı Ödeme Fişi fişinin hareket tipi 73 olmalıdır: 74"},
        {&kTahsilat, "a bank that is not there", [](TValues &, TValues &l) { l[1].second = 9999; },
         ""},
        {&kOdeme, "a card that is not there", [](TValues &, TValues &l) { l[1].second = 9999; },
         ""},
        {&kOdeme, "an account that is not there", [](TValues &h, TValues &) { h[0].second = 9999; },
         ""},
        {&kTahsilat, "an amount that is no number",
         [](TValues &, TValues &l) { l[2].second = QStringLiteral("on iki"); }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TValues head{{QStringLiteral("@CARIID"), cari1},
                     {QStringLiteral("@HAREKETTIPID"), c.Twin->Tip},
                     {QStringLiteral("@BELGETARIHI"), QDateTime(QDate(2026, 3, 2), QTime(0, 0))}};
        // The 0 only holds the place of @BELGEID; the header's real ID is put there once
        // MAIN_INSERT has returned it.
        TValues line{{QStringLiteral("@BELGEID"), 0},
                     {QLatin1String(c.Twin->Holder), HolderOf(*c.Twin, 1)},
                     {QStringLiteral("@TOPLAMTUTAR"), QStringLiteral("12")}};
        c.Spoil(head, line);
        const QString refusal = RefusalOf([&] {
            // The scope lies inside the lambda, so it has ended before the counts below are taken.
            // Where the line is what fails, the header was already written, and its absence shows
            // the rollback.
            TTransactionScope scope(*conn);
            line[0].second = Call(*conn, Proc(*c.Twin, "MAIN_INSERT"), head);
            Call(*conn, Proc(*c.Twin, "DETAY_INSERT"), line);
            scope.Commit();
        });
        // Needed beside the next check, because every text contains the empty piece that some
        // cases give.
        EXPECT_FALSE(refusal.isEmpty());
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.Text))) << refusal.toStdString();
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_%1_MAIN").arg(QLatin1String(c.Twin->Stem))),
                  0);
        EXPECT_EQ(Movements(*c.Twin), 0);
    }
}

TEST_P(KartFisDatabase, AFailingThirdLineLeavesNoHeaderLineOrMovement) {
    for (const TTwin *twin : {&kTahsilat, &kOdeme}) {
        SCOPED_TRACE(twin->Stem);
        // 424242 is no bank or card here. It stands third so that the header and two lines, with
        // their movements, are already written when the failure comes.
        std::vector<TLine> lines{
            {HolderOf(*twin, 1), "10"}, {HolderOf(*twin, 2), "20"}, {424242, "30"}};
        EXPECT_THROW(Save(*conn, *twin, cari1, lines), EDatabaseError);
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_%1_MAIN").arg(QLatin1String(twin->Stem))),
                  0);
        EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_%1_DETAY").arg(QLatin1String(twin->Stem))),
                  0);
        EXPECT_EQ(Movements(*twin), 0);
        // Empty tables would not show a balance left raised by the first two lines, so the
        // balances are checked as well.
        ExpectBooked(*twin, "0", "0", "0", "0");
    }
}

TEST_P(KartFisDatabase, AHeaderChangedOnAnotherWorkstationIsRefused) {
    std::vector<TLine> lines{{banka1, "40"}};
    const qint64 id = Save(*conn, kTahsilat, cari1, lines);
    // Read before either side saves again, so both workstations start from the same version.
    const QString loaded =
        Column(QStringLiteral("SELECT ROWVERSION FROM TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN "
                              "WHERE ID = ?"),
               {id})
            .value(0);
    auto other = db->Connect();
    other->Session().UserID = 1;
    // The copies keep the line's ID, so both saves aim at the same stored line.
    std::vector<TLine> theirs = lines;
    theirs[0].Tutar = "45";
    // Accepted, as the version still matches. This save changes the row's version, which makes
    // `loaded` stale for the next one.
    Save(*other, kTahsilat, cari1, theirs, id, loaded);
    std::vector<TLine> mine = lines;
    mine[0].Tutar = "99";
    // Account and amount both differ from the other save, so any part of it getting through would
    // show: the first account must still stand at 45 and the second at 0.
    EXPECT_THROW(Save(*conn, kTahsilat, cari2, mine, id, loaded), EDatabaseError);
    ExpectBooked(kTahsilat, "45", "0", "45", "0");
}

// Eight workstations save vouchers on the same banks, cards and accounts and
// delete every other one they saved.
TEST_P(KartFisDatabase, WorkstationsSavingAndDeletingAtOnceKeepEveryBalance) {
    constexpr int kStations = 8;
    constexpr int kEach = 6;
    // Each thread connects first and then waits here, so the saves begin together and not one
    // after another as connections open.
    std::latch start(kStations);
    // Guards `errors`, the list all stations append to.
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int n) {
        // Each station has its own connection and session, since a transaction belongs to one
        // connection.
        auto c = db->Connect();
        c->Session().UserID = 1;
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            // Neighbouring stations work on different twins at the same step, and each station
            // alternates between them, so banks and cards are both contended throughout.
            const TTwin &twin = (n + i) % 2 ? kTahsilat : kOdeme;
            try {
                std::vector<TLine> lines{{HolderOf(twin, 1), "1.50"}, {HolderOf(twin, 2), "2.25"}};
                // i = 0 and 3 go to the second account, the others to the first, so one station
                // also moves between accounts.
                const qint64 id = Save(*c, twin, i % 3 ? cari1 : cari2, lines);
                // Odd i is deleted right after its save: 1, 3 and 5 go.
                if (i % 2)
                    Call(*c, Proc(twin, "MAIN_DELETE"), {{QStringLiteral("@ID"), id}});
            } catch (const EDatabaseError &e) {
                // Failures are gathered and judged on the main thread after the join. One failed
                // voucher does not end its station's loop.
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
    // Each station kept its three vouchers of even i: i = 0, 2, 4.
    int tahsilat = 0, odeme = 0;
    // Repeats the choice of twin for the vouchers kept. With even i the parity is that of n, so
    // four stations kept collections and four kept payments, 12 vouchers each.
    for (int n = 0; n < kStations; ++n)
        for (int i = 0; i < kEach; i += 2)
            ((n + i) % 2 ? tahsilat : odeme)++;
    // Kept in a named QByteArray because constData() points into it and must stay valid during the
    // check. The bank comes to 12 x 1.50 = 18 and the card to 12 x 2.25 = 27.
    const QByteArray bank = (TDecimal(tahsilat) * D("1.50")).ToString().toLatin1();
    const QByteArray card = (TDecimal(odeme) * D("2.25")).ToString().toLatin1();
    // The bank holds first lines and the card second lines. The other two holders and both
    // accounts are covered by the recompute calls, which must find nothing to correct.
    ExpectBalance(K::Banka, banka1, bank.constData());
    ExpectBalance(K::KrediKart, kart2, card.constData());
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::Banka), 0);
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::KrediKart), 0);
    EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
}
} // namespace

// Every test runs once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, KartFisDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
