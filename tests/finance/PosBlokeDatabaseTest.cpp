// The POS blocked-amount release's procedures: what the listing offers, the
// blocked amount, a release saved, saved again with fewer lines and deleted,
// a movement released once also by two workstations at once, a stale
// release, and the bank's balance equal to its movements after every step.
#include "tests/finance/ParaRaporFixture.h"
#include "tests/support/Workstations.h"

namespace {
using K = TParaHesap;

// The helpers build on each other: Release is Header plus a Line per movement in one transaction,
// while a test that needs a refused line calls Header and Line on their own. Kalan, Offered and
// OwnMovement then read the result back from three different sides.
class PosBlokeDatabase : public ParaRaporDb {
protected:
    void SetUp() override {
        ParaRaporDb::SetUp();
        // The amounts tell the figures apart: banka1 holds 250 + 100 + 40 = 390, of which 350 is
        // blocked, because the plain 40 is no card collection. banka2 has 70 of its own, which
        // must never show up in the figures of banka1.
        pos1 = KartTahsilat(banka1, {2026, 4, 3}, "250");
        pos2 = KartTahsilat(banka1, {2026, 4, 5}, "100");
        pos3 = KartTahsilat(banka2, {2026, 4, 5}, "70");
        Move(K::Banka, banka1, 14, {2026, 4, 4}, "40", "0"); // no card collection
    }

    // Writes the head alone and opens no transaction, so the caller decides what is committed
    // together. Called directly, it leaves a release without lines, which the refusal cases need.
    static qint64 Header(TConnection &AConn, const QString &AKodu, qint64 ABanka,
                         const TValues &AMore = {}) {
        TValues v{{QStringLiteral("@BELGEKODU"), AKodu},
                  {QStringLiteral("@BELGETARIHI"), Day(4, 8)},
                  {QStringLiteral("@BANKAID"), ABanka},
                  {QStringLiteral("@BASLANGICTARIHI"), Day(4, 1)},
                  {QStringLiteral("@BITISTARIHI"), Day(4, 30)},
                  {QStringLiteral("@ACIKLAMA"), QStringLiteral("bloke")}};
        // Extra values go after the defaults in the list, so a name given in both would stand
        // there twice.
        v.insert(v.end(), AMore.begin(), AMore.end());
        return Call(AConn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_INSERT;1"), v);
    }
    // The database checks the movement here, when the line is inserted; a refusal comes out of
    // this call as an exception.
    static qint64 Line(TConnection &AConn, qint64 ABelge, qint64 AMovement) {
        return Call(
            AConn, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_INSERT;1"),
            {{QStringLiteral("@BELGEID"), ABelge}, {QStringLiteral("@BANKAHAREKETID"), AMovement}});
    }
    // A release of the movements in one transaction, as the form saves it.
    static qint64 Release(TConnection &AConn, const QString &AKodu, qint64 ABanka,
                          std::initializer_list<qint64> AMovements) {
        // An exception from a line skips Commit, so a refused release must leave neither its
        // header nor its earlier lines. The test with two workstations counts on this.
        TTransactionScope scope(AConn);
        const qint64 id = Header(AConn, AKodu, ABanka);
        for (const qint64 m : AMovements)
            Line(AConn, id, m);
        scope.Commit();
        return id;
    }
    // Takes the bank alone, with no dates, so it gives the bank's whole blocked amount even where
    // Offered is asked for a narrower range. The result is compared as text, for example "350".
    QString Kalan(qint64 ABanka) {
        return Open(QStringLiteral("SP_BANKA_POS_BLOKE_HESAP;1"), {{"@BANKAID", ABanka}})
            ->FieldByName(QStringLiteral("KALANBLOKETUTAR"))
            .AsDecimal()
            .ToString();
    }
    // The movements the listing offers for April: their IDs.
    QList<qint64> Offered(qint64 ABanka, const TCariValues &AMore = {}) {
        TCariValues v{
            {"@BANKAID", ABanka}, {"@BASLANGICTARIHI", Day(4, 1)}, {"@BITISTARIHI", Day(4, 30)}};
        // A date given in AMore follows the April default of the same name, and the one-day case
        // relies on the later value taking effect.
        v.insert(v.end(), AMore.begin(), AMore.end());
        const TDataSet rows = Rows(QStringLiteral("SP_BANKA_POS_BLOKE_HAREKET_LIST;1"), v);
        // Kept in the order of the listing, so the comparisons with {pos1, pos2} check the order
        // as well as the content.
        QList<qint64> ids;
        for (int r = 0; r < rows.RecordCount(); ++r)
            ids << rows.Value(r, "BANKAHAREKETID").AsLargeInt();
        return ids;
    }
    // The release's own movement: its two sides, "" when it has none.
    QString OwnMovement(qint64 ARelease) {
        // The join asks for both links, the header pointing at the movement and the movement back
        // at the header, along with type 96. A link broken on either side gives "" just as a
        // missing movement does.
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT H.BORC, H.ALACAK FROM TBL_BANKA_POS_BLOKE_MAIN M JOIN "
                           "TBL_BANKA_HAREKET H ON H.ID = M.BANKAHAREKETID WHERE M.ID = ? AND "
                           "H.HAREKETTIPID = 96 AND H.BELGEID = M.ID"),
            {ARelease});
        if (rows.IsEmpty())
            return QString();
        // Normalised first, so that trailing zeros from a backend don't matter: 350.00 on both
        // sides reads "350/350".
        return rows.Value(0, "BORC").AsDecimal().Normalised().ToString() + QLatin1Char('/') +
               rows.Value(0, "ALACAK").AsDecimal().Normalised().ToString();
    }
    // Counts across all banks and without joining the header, so it also finds a type 96 movement
    // that no release points at, which OwnMovement can't see.
    int ReleaseMovements() {
        return Count(
            QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_HAREKET WHERE HAREKETTIPID = 96"));
    }

    // IDs of the bank movements, not of the collection vouchers; a release line refers to the
    // movement.
    qint64 pos1 = 0, pos2 = 0, pos3 = 0;
};

TEST_P(PosBlokeDatabase, TheListingOffersTheBanksBlockedCardCollectionsOfTheRange) {
    // The plain movement of 40 on 4 April lies inside the range and must still be absent.
    EXPECT_EQ(Offered(banka1), QList<qint64>({pos1, pos2}));
    EXPECT_EQ(Offered(banka2), QList<qint64>({pos3}));
    // KartTahsilat writes its vouchers under masraf, so filtering by it changes nothing, while the
    // centre created next has no collections and must give an empty list.
    EXPECT_EQ(Offered(banka1, {{"@MASRAFMERKEZIID", masraf}}), QList<qint64>({pos1, pos2}));
    const qint64 other =
        Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"), {{"@ACIKLAMA", "ŞUBE"}});
    EXPECT_TRUE(Offered(banka1, {{"@MASRAFMERKEZIID", other}}).isEmpty());
    // Equal days are a range of one day, the whole of it.
    EXPECT_EQ(Offered(banka1, {{"@BASLANGICTARIHI", Day(4, 5)}, {"@BITISTARIHI", Day(4, 5)}}),
              QList<qint64>({pos2}));
    // The range ends on the 3rd, which leaves pos1 as the single row whose texts can be checked.
    const TDataSet rows =
        Rows(QStringLiteral("SP_BANKA_POS_BLOKE_HAREKET_LIST;1"),
             {{"@BANKAID", banka1}, {"@BASLANGICTARIHI", Day(4, 1)}, {"@BITISTARIHI", Day(4, 3)}});
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.Value(0, "TUTAR").AsDecimal().ToString(), "250");
    EXPECT_EQ(rows.Value(0, "HAREKETTIPI").AsString(), "Kredi Kartı Tahsilat");
    EXPECT_EQ(rows.Value(0, "MASRAFMERKEZI").AsString(), "GENEL");
    // Still 350 after the narrower listings: the blocked amount is 250 + 100 whatever dates were
    // asked for.
    EXPECT_EQ(Kalan(banka1), "350");
}

TEST_P(PosBlokeDatabase, AReleaseFreesItsMovementsOnceAndItsOwnMovementFollowsItsLines) {
    // The balance is 390 here and after each later step. Blocked money already counts in it, so a
    // release must change what is blocked and never what the bank holds.
    ExpectBalance(K::Banka, banka1, "390");
    const qint64 id = Release(*conn, "PB1", banka1, {pos1, pos2});
    EXPECT_EQ(Kalan(banka1), "0");
    EXPECT_TRUE(Offered(banka1).isEmpty());
    // Both sides carry the released total, 250 + 100, so the movement nets to zero.
    EXPECT_EQ(OwnMovement(id), "350/350");
    ExpectBalance(K::Banka, banka1, "390");
    ExpectBalancesKept();

    // Saved again with one line fewer: that movement is blocked again.
    const qint64 line2 = Column(QStringLiteral("SELECT ID FROM TBL_BANKA_POS_BLOKE_DETAY WHERE "
                                               "BANKAHAREKETID = ?"),
                                {pos2})
                             .value(0)
                             .toLongLong();
    {
        // Both changes commit together: the header gets its new total of 250, which is pos1 alone,
        // and the line of pos2 goes. Split up, the total and the lines would disagree in between.
        TTransactionScope scope(*conn);
        Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_UPDATE;1"),
             {{QStringLiteral("@ID"), id},
              {QStringLiteral("@BELGEKODU"), QStringLiteral("PB1")},
              {QStringLiteral("@BANKAID"), banka1},
              {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D("250"))}});
        Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_DETAY_DELETE;1"),
             {{QStringLiteral("@ID"), line2}});
        scope.Commit();
    }
    EXPECT_EQ(Kalan(banka1), "100");
    EXPECT_EQ(Offered(banka1), QList<qint64>({pos2}));
    EXPECT_EQ(OwnMovement(id), "250/250");
    // Saving again must not add a second movement beside the first; OwnMovement alone wouldn't
    // reveal a leftover.
    EXPECT_EQ(ReleaseMovements(), 1);
    ExpectBalance(K::Banka, banka1, "390");
    ExpectBalancesKept();

    // A released collection stays as it is until its release goes.
    EXPECT_FALSE(RefusalOf([&] {
                     // pos1 is a movement, while the procedure wants the collection voucher's ID,
                     // so that is looked up through BELGEID.
                     Call(*conn, QStringLiteral("SP_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN_DELETE;1"),
                          {{QStringLiteral("@ID"),
                            Column(QStringLiteral("SELECT BELGEID FROM TBL_BANKA_HAREKET WHERE ID "
                                                  "= ?"),
                                   {pos1})
                                .value(0)
                                .toLongLong()}});
                 }).isEmpty());
    // A refusal alone doesn't prove that nothing was removed, so the movement itself is counted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_HAREKET WHERE ID = ?"), {pos1}),
              1);

    // One call on the header must also take the remaining line and the release's own movement with
    // it, which the counts below check.
    Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_DELETE;1"), {{QStringLiteral("@ID"), id}});
    EXPECT_EQ(Kalan(banka1), "350");
    EXPECT_EQ(Offered(banka1), QList<qint64>({pos1, pos2}));
    EXPECT_EQ(ReleaseMovements(), 0);
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_POS_BLOKE_DETAY")), 0);
    ExpectBalance(K::Banka, banka1, "390");
    ExpectBalancesKept();
}

TEST_P(PosBlokeDatabase, AMovementIsReleasedOnceAndOnlyByAReleaseOfItsBank) {
    // PB1 holds pos1 from here on; pos2 stays free, so the case of the wrong bank can't be refused
    // for being already released.
    Release(*conn, "PB1", banka1, {pos1});
    // Two heads without lines, one on each bank, to try the refused lines on.
    const qint64 other = Header(*conn, "PB2", banka1);
    const qint64 elsewhere = Header(*conn, "PB3", banka2);
    // SetUp posts a single movement of type 14, the plain 40 in banka1, so the first value is the
    // right one.
    const qint64 plain = Column(QStringLiteral("SELECT ID FROM TBL_BANKA_HAREKET WHERE "
                                               "HAREKETTIPID = 14"))
                             .value(0)
                             .toLongLong();
    // Each case breaks one rule and keeps the others: pos1 is of the right bank but taken, pos2 is
    // free but of banka1 while PB3 is on banka2, and the plain movement is of the right bank but
    // no card collection. The last two share one message.
    const struct {
        const char *Name;
        qint64 Release, Movement;
        const char *Refusal;
    } cases[] = {
        {"released by another", other, pos1,
         "Banka Pos Hareketi Başka Bir Pos Bloke Fişinde Kayıtlıdır.! (Belge Kodu : PB1)"},
        {"of another bank", elsewhere, pos2,
         "Seçilen Hareket Fişin Bankasına Ait Bir Pos Hareketi Değildir.!"},
        {"no card collection", other, plain,
         "Seçilen Hareket Fişin Bankasına Ait Bir Pos Hareketi Değildir.!"},
        {"no movement", other, 999999, "Banka Pos Hareketi Bulunamadı.!"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(RefusalOf([&] {
                        // Inserted without a transaction around it, so a line wrongly accepted
                        // would stay and raise the count below from 1.
                        Line(*conn, c.Release, c.Movement);
                    }).startsWith(QString::fromUtf8(c.Refusal)))
            << c.Name;
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_POS_BLOKE_DETAY")), 1);
    // A saved release keeps its bank while it has lines.
    EXPECT_EQ(RefusalOf([&] {
                  // banka2 differs from the bank PB1 was saved with, and PB1 still has the line of
                  // pos1, which is what makes the change refusable.
                  Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_UPDATE;1"),
                       {{QStringLiteral("@ID"),
                         Column(QStringLiteral("SELECT ID FROM TBL_BANKA_POS_BLOKE_MAIN WHERE "
                                               "BELGEKODU = 'PB1'"))
                             .value(0)
                             .toLongLong()},
                        {QStringLiteral("@BANKAID"), banka2}});
              }),
              "Kayıtlı Belgeler Üzerinde Banka Bilgisi Değiştirilemez.!");
    ExpectBalancesKept();
}

TEST_P(PosBlokeDatabase, TwoWorkstationsReleasingOneMovementAtOnceReleaseItOnce) {
    // Each run has its own connection and code, so pos2 is the thing they compete for. The loser's
    // exception leaves the lambda and comes back as one entry in errors.
    const QStringList errors = AtOnce(*db, 2, [&](TConnection &c, int n) {
        Release(c, QStringLiteral("AYNI%1").arg(n), banka1, {pos2});
    });
    // An ASSERT, because front() below needs an entry. Two errors would mean that neither release
    // got through, none that both did.
    ASSERT_EQ(errors.size(), 1) << errors.join(" | ").toStdString();
    EXPECT_TRUE(errors.front().startsWith(
        QStringLiteral("Banka Pos Hareketi Başka Bir Pos Bloke Fişinde Kayıtlıdır.!")))
        << errors.front().toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_POS_BLOKE_DETAY WHERE "
                                   "BANKAHAREKETID = ?"),
                    {pos2}),
              1);
    // The failed one left nothing: one release, one own movement.
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_BANKA_POS_BLOKE_MAIN")), 1);
    EXPECT_EQ(ReleaseMovements(), 1);
    // pos2's 100 has left the blocked 350 once, leaving 250.
    EXPECT_EQ(Kalan(banka1), "250");
    ExpectBalancesKept();
}

TEST_P(PosBlokeDatabase, AReleaseChangedOnAnotherWorkstationAfterItWasLoadedIsRefused) {
    const qint64 id = Release(*conn, "PB1", banka1, {pos1});
    // Read once and handed to both updates, as if two users had loaded the same state.
    const QVariant loaded = Open(QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_LIST;1"), {{"@ID", id}})
                                ->FieldByName(QStringLiteral("ROWVERSION"))
                                .Value();
    auto other = db->Connect();
    // This update passes with the loaded version and makes it out of date, so the second update
    // below, carrying the same value, must be refused.
    Call(*other, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_UPDATE;1"),
         {{QStringLiteral("@ID"), id},
          {QStringLiteral("@ACIKLAMA"), QStringLiteral("başka")},
          {QStringLiteral("@ROWVERSION"), loaded}});
    const QString refusal = RefusalOf([&] {
        Call(*conn, QStringLiteral("SP_BANKA_POS_BLOKE_MAIN_UPDATE;1"),
             {{QStringLiteral("@ID"), id},
              {QStringLiteral("@ACIKLAMA"), QStringLiteral("benim")},
              {QStringLiteral("@ROWVERSION"), loaded}});
    });
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Kayıt Siz Çağırdıktan Sonra")))
        << refusal.toStdString();
    // The first writer's text must survive: a refusal that still wrote would leave "benim" here.
    EXPECT_EQ(
        Column(QStringLiteral("SELECT ACIKLAMA FROM TBL_BANKA_POS_BLOKE_MAIN WHERE ID = ?"), {id}),
        QStringList{"başka"});
}
} // namespace

CARI_MAIN_BACKENDS(PosBlokeDatabase);
