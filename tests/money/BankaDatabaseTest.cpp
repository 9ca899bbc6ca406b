// The bank accounts, their cards, merchant numbers and commissions, and the
// bank and card movements with their balances and reports.
#include "money/db/BankaDatabase.h"
#include "core/config/Secrets.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/SchemaDdl.h"
#include "tests/money/MoneyFixture.h"

namespace {
using K = TParaHesap;
using SchemaDdl::Scalar;

// Runs the bank, card and commission procedures against a real database and checks what they
// return and what the tables hold. A test adds its banks and cards through the fixture, posts
// movements or calls procedures, then reads the result back through the list procedures, or
// straight from the table where the stored form itself matters. Balances and used limits come from
// posted movements, so the tests change them by posting, replacing and deleting rather than by
// writing them. The suite is instantiated once for each backend.
class BankaDatabase : public MoneyDb {
protected:
    // Collects one field of each returned row as text, in the order the procedure gives them, so a
    // comparison checks the filter and the row order together.
    QStringList Values(const QString &AProc, const char *AField, const TCariValues &AValues) {
        auto sp = Open(AProc, AValues);
        QStringList out;
        for (int i = 0; i < sp->Data().RecordCount(); ++i)
            out << sp->Data().Value(i, AField).AsString();
        return out;
    }
};

TEST_P(BankaDatabase, TheListsFilterWhatIsGivenAndNoProcedureTakesABalance) {
    const qint64 a = AddBanka("A"), b = AddBanka("B");
    const qint64 ka = AddKart(a, "1111", "1000"), kb = AddKart(b, "2222", "500");
    AddKart(b, "3333", "500");
    const QString list = QStringLiteral("SP_BANKA_KREDI_KART_LIST;1");
    EXPECT_EQ(Values(list, "KARTNO", {{QStringLiteral("@BANKAID"), b}}),
              QStringList({"2222", "3333"}));
    EXPECT_EQ(Values(list, "KARTNO", {{QStringLiteral("@ID"), ka}}), QStringList({"1111"}));
    // Several cards are asked for as one comma-separated text of IDs; the third card, also of bank
    // B, must stay out.
    EXPECT_EQ(Values(list, "KARTNO",
                     {{QStringLiteral("@KREDIKARTIDS"), QStringLiteral("%1,%2").arg(ka).arg(kb)}}),
              QStringList({"1111", "2222"}));
    EXPECT_EQ(Values(list, "KREDIKARTTIPI", {{QStringLiteral("@ID"), ka}}),
              QStringList({"BİREYSEL"}));
    EXPECT_EQ(Values(QStringLiteral("SP_BANKA_MAIN_BROWSE;1"), "ID",
                     {{QStringLiteral("@BANKAKODU"), "B"}}),
              QStringList({QString::number(b)}));
    EXPECT_EQ(
        Values(QStringLiteral("SP_BANKA_MAIN_LIST;1"), "HESAPTIPI", {{QStringLiteral("@ID"), a}}),
        QStringList({"VADESİZ"}));

    EnsureUser(*conn, 7);
    // User 7 is limited to bank B by the BANKAIDS list, and the list must follow the session's
    // user without being given one. The session changes only here because the lists above expect
    // both banks to be visible.
    conn->Exec("UPDATE TBL_USER_MAIN SET BANKAIDS = ? WHERE ID = 7", {QString::number(b)}).finish();
    conn->Session().UserID = 7;
    EXPECT_EQ(Values(QStringLiteral("SP_BANKA_MAIN_LIST;1"), "BANKAKODU",
                     {{QStringLiteral("@ISRAPOR"), true}}),
              QStringList({"B"}));

    // A balance or used limit accepted as a parameter could overwrite the figure kept by the
    // movements. The catalogue's parameter names are compared in upper case, so a different
    // spelling of the case does not slip through.
    for (const auto &[proc, column] : {std::pair{"SP_BANKA_MAIN_INSERT", "@BAKIYE"},
                                       std::pair{"SP_BANKA_MAIN_UPDATE", "@BAKIYE"},
                                       std::pair{"SP_BANKA_KREDI_KART_INSERT", "@KULLANILANLIMIT"},
                                       std::pair{"SP_BANKA_KREDI_KART_UPDATE", "@KULLANILANLIMIT"}})
        for (const TProcParamDef &p : TProcCatalogue::Company().Find(QLatin1String(proc))->Params)
            EXPECT_NE(p.Name.toUpper(), column) << proc;
}

// A company card's number is stored sealed, returned whole by the lists and
// found by its typed number through its keyed hash, never by its clear text.
TEST_P(BankaDatabase, ACardNumberIsStoredSealedAndFoundByItsTypedNumber) {
    const QString number = QStringLiteral("4543123456789012");
    const qint64 banka = AddBanka("A");
    const qint64 kart = AddKart(banka, number, "1000");
    AddKart(banka, "1111", "500");
    // Reads the column directly, since the list procedures return the number already opened and
    // would hide how it is stored.
    auto stored = [this](qint64 AKart, const char *AColumn) {
        return Scalar(*conn,
                      QStringLiteral("SELECT %1 FROM TBL_BANKA_KREDI_KART WHERE ID = ?")
                          .arg(QLatin1String(AColumn)),
                      {AKart})
            .toString();
    };
    EXPECT_TRUE(IsSealedSecret(stored(kart, "KARTNO"))) << stored(kart, "KARTNO").toStdString();
    // 6789 is a run of digits from inside the number, so a column holding the clear number, or a
    // long enough part of it, fails here.
    for (const char *column : {"KARTNO", "KARTNOOZET"})
        EXPECT_FALSE(stored(kart, column).contains(QStringLiteral("6789"))) << column;

    const QString list = QStringLiteral("SP_BANKA_KREDI_KART_LIST;1");
    for (const QString &proc : {list, QStringLiteral("SP_BANKA_KREDI_KART_BROWSE;1")}) {
        auto sp = Open(proc, {{QStringLiteral("@ID"), kart}});
        EXPECT_EQ(sp->FieldByName("KARTNO").AsString(), number) << proc.toStdString();
        // The hash serves the search inside the database and must not leave with the rows.
        EXPECT_FALSE(sp->Data().Columns().contains(QStringLiteral("KARTNOOZET")));
    }
    auto byNumber = [&](const QString &ATyped) {
        return Values(list, "ID", {{QStringLiteral("@KARTNO"), ATyped}});
    };
    EXPECT_EQ(byNumber(number), QStringList({QString::number(kart)}));
    // Only the whole number matches: a hash cannot find a beginning such as 4543, and a trailing
    // space makes a different text.
    EXPECT_EQ(byNumber("4543"), QStringList());
    EXPECT_EQ(byNumber(number + " "), QStringList());

    // A new number replaces the old one in both forms; an update that does
    // not give the number keeps it.
    const QString renewed = QStringLiteral("4543999988887777");
    // The search by the renewed number proves the hash was rewritten, and the list below proves
    // the sealed form was. Were the hash left behind, the old number would still find the card.
    CallProc(*conn, "SP_BANKA_KREDI_KART_UPDATE;1", {{"@ID", kart}, {"@KARTNO", renewed}});
    EXPECT_EQ(byNumber(renewed), QStringList({QString::number(kart)}));
    EXPECT_EQ(byNumber(number), QStringList());
    CallProc(*conn, "SP_BANKA_KREDI_KART_UPDATE;1", {{"@ID", kart}, {"@KARTSAHIBI", "YENİ"}});
    EXPECT_EQ(Values(list, "KARTNO", {{QStringLiteral("@ID"), kart}}), QStringList({renewed}));

    // The number is at most 20 characters as typed, whatever its sealed form
    // takes in the column.
    const int cards = CountRows(*conn, "TBL_BANKA_KREDI_KART");
    EXPECT_THROW(AddKart(banka, QString(21, QLatin1Char('9')), "1"), EDatabaseError);
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KREDI_KART"), cards);
    // Finding nothing under twenty nines shows that the refused number of 21 was not cut to 20 and
    // stored. The same twenty are then accepted, which fixes the limit at exactly 20.
    EXPECT_EQ(byNumber(QString(20, QLatin1Char('9'))), QStringList());
    const qint64 widest = AddKart(banka, QString(20, QLatin1Char('9')), "1");
    EXPECT_EQ(byNumber(QString(20, QLatin1Char('9'))), QStringList({QString::number(widest)}));
}

// A company from before the sealing keeps its cards' numbers in clear, in a
// column of 20 characters, until its upgrade widens the column and seals them.
TEST_P(BankaDatabase, TheUpgradeSealsTheClearCardNumbers) {
    const qint64 kart = AddKart(AddBanka("A"), "x", "1000");
    // Puts the row back into its state before sealing: clear number, no hash. The "x" given to
    // AddKart is overwritten here.
    conn->Exec("UPDATE TBL_BANKA_KREDI_KART SET KARTNO = '5555666677778888', KARTNOOZET = NULL")
        .finish();
    // The narrow column is restored only on PostgreSQL, so that is where the run depends on the
    // upgrade widening it before it writes the longer sealed value.
    if (conn->Provider() == TProvider::PostgreSQL)
        conn->ExecScript("ALTER TABLE TBL_BANKA_KREDI_KART ALTER COLUMN KARTNO TYPE VARCHAR(20)");
    // Apply goes by the stored version, so setting it back to 3 makes the later upgrade steps run
    // again.
    conn->Exec("UPDATE TBL_DB_VERSION SET VERSION = 3").finish();
    TSchema::Company().Apply(*conn);
    const QString sealed =
        Scalar(*conn, "SELECT KARTNO FROM TBL_BANKA_KREDI_KART WHERE ID = ?", {kart}).toString();
    EXPECT_TRUE(IsSealedSecret(sealed)) << sealed.toStdString();
    // Found by its typed number, the card must have received its hash as well as its sealed form.
    EXPECT_EQ(Values(QStringLiteral("SP_BANKA_KREDI_KART_LIST;1"), "ID",
                     {{QStringLiteral("@KARTNO"), QStringLiteral("5555666677778888")}}),
              QStringList({QString::number(kart)}));
    // Upgraded once: a second run leaves the sealed value as it is.
    TSchema::Company().Apply(*conn);
    // Sealing the value a second time would change the text, and opening it once would no longer
    // give the number.
    EXPECT_EQ(Scalar(*conn, "SELECT KARTNO FROM TBL_BANKA_KREDI_KART WHERE ID = ?", {kart}),
              sealed);
}

TEST_P(BankaDatabase, BankAndCardPostingsKeepBalanceAndUsedLimitWithTheCheckAgreeing) {
    const qint64 banka = AddBanka("A");
    const qint64 kart = AddKart(banka, "1111", "1000");
    const QDate day(2026, 4, 10);
    // The last two amounts of a row are in and out. A bank account's balance is in less out: 500 -
    // 120.5 = 379.5.
    PostParaHareket(*conn, K::Banka,
                    {Row(banka, 14, 1, day, "500", "0"), Row(banka, 13, 2, day, "0", "120.5")});
    ExpectBalance(K::Banka, banka, "379.5");
    // Spending with the card uses its limit; paying the card frees it.
    PostParaHareket(*conn, K::KrediKart,
                    {Row(kart, 17, 3, day, "0", "300"), Row(kart, 73, 4, day, "50", "0")});
    ExpectBalance(K::KrediKart, kart, "250");
    // Type 17 with document 3 names the posting to replace. Its 300 gives way to 400 instead of
    // adding to it, so 400 - 50 = 350 is used and 1000 - 350 = 650 remains.
    ReplaceParaHareket(*conn, K::KrediKart, 17, 3, {Row(kart, 17, 3, day, "0", "400")});
    ExpectBalance(K::KrediKart, kart, "350");
    auto sp = Open(QStringLiteral("SP_BANKA_KREDI_KART_LIST;1"), {{QStringLiteral("@ID"), kart}});
    EXPECT_EQ(sp->FieldByName("KULLANILANLIMIT").AsDecimal(), D("350"));
    EXPECT_EQ(sp->FieldByName("KALANLIMIT").AsDecimal(), D("650"));
    // One movement goes, the 500 in, and the balance falls by it to -120.5; an account may stand
    // below zero.
    EXPECT_EQ(DeleteParaHareketByBelge(*conn, K::Banka, 14, 1), 1);
    ExpectBalance(K::Banka, banka, "-120.5");
    // Recomputing from the movements returns 0 when the kept figures already agree, after the
    // replacement and the deletion too.
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::Banka), 0);
    EXPECT_EQ(RecomputeParaBakiye(*conn, K::KrediKart), 0);
}

TEST_P(BankaDatabase, TheCardReportNamesEachMovementsStatementDate) {
    // The last argument is the card's statement day, the 15th.
    const qint64 kart = AddKart(AddBanka("A"), "1111", "1000", 15);
    PostParaHareket(*conn, K::KrediKart,
                    {Row(kart, 17, 1, QDate(2026, 1, 15), "0", "10"),
                     Row(kart, 17, 2, QDate(2026, 1, 16), "0", "20"),
                     Row(kart, 73, 3, QDate(2026, 1, 20), "25", "0")});
    auto sp = Open(QStringLiteral("SP_BANKA_KREDI_KART_ODEME_REPORT;1"),
                   {{QStringLiteral("@KREDIKARTID"), kart},
                    {QStringLiteral("@ILKTARIH"), QDateTime(QDate(2026, 1, 1), QTime())},
                    {QStringLiteral("@SONTARIH"), QDateTime(QDate(2026, 1, 31), QTime())},
                    {QStringLiteral("@HAREKETTIPIDS"), QStringLiteral("17,73")}});
    const auto &rows = sp->Data();
    ASSERT_EQ(rows.RecordCount(), 3);
    // A movement on the statement day itself still belongs to that statement; one a day later
    // moves to 15 February.
    EXPECT_EQ(rows.Value(0, "HESAPKESIMTARIHI").AsDateTime().date(), QDate(2026, 1, 15));
    EXPECT_EQ(rows.Value(1, "HESAPKESIMTARIHI").AsDateTime().date(), QDate(2026, 2, 15));
    // The report carries a running balance: 10 + 20 - 25 = 5 at the third row.
    EXPECT_EQ(rows.Value(2, "BAKIYE").AsDecimal(), D("5"));
    EXPECT_EQ(rows.Value(0, "KARTNO").AsString(), "1111");
    EXPECT_EQ(rows.Value(0, "BANKAADI").AsString(), "A BANKASI");
    // Day 0 means the month's last day, and a day the month lacks is cut to its last. 31 January
    // is past day 30, so it moves on to February and ends at the 28th; 20 December is past day 5
    // and moves into the next year.
    for (const auto &[day, gun, expected] : {std::tuple{QDate(2026, 2, 10), 0, QDate(2026, 2, 28)},
                                             std::tuple{QDate(2026, 1, 31), 30, QDate(2026, 2, 28)},
                                             std::tuple{QDate(2026, 2, 1), 31, QDate(2026, 2, 28)},
                                             std::tuple{QDate(2026, 12, 20), 5, QDate(2027, 1, 5)}})
        EXPECT_EQ(HesapKesimTarihi(day, gun), expected) << day.toString().toStdString();
}

TEST_P(BankaDatabase, ACommissionGoesByItsIDOrWithEveryRateOfItsBank) {
    const qint64 a = AddBanka("A"), b = AddBanka("B");
    auto add = [this](qint64 ABanka, int ATaksit) {
        return CallProc(*conn, "SP_BANKA_KOMISYON_INSERT;1",
                        {{"@BANKAID", ABanka},
                         {"@TAKSITSAYISI", ATaksit},
                         {"@KOMISYONORANI", QVariant::fromValue(D("2.5"))}});
    };
    // Bank A gets two rates and bank B one. Deleting by ID leaves A's other rate standing, so two
    // remain; deleting by bank then takes that one and spares B's.
    const qint64 first = add(a, 2);
    add(a, 3);
    add(b, 2);
    CallProc(*conn, "SP_BANKA_KOMISYON_DELETE;1", {{"@ID", first}});
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KOMISYON"), 2);
    CallProc(*conn, "SP_BANKA_KOMISYON_DELETE;1", {{"@BANKAID", a}});
    EXPECT_EQ(Values(QStringLiteral("SP_BANKA_KOMISYON_LIST;1"), "BANKAID", {}),
              QStringList({QString::number(b)}));
    // With neither an ID nor a bank the deletion is refused, so a call lacking both cannot empty
    // the table.
    EXPECT_THROW(CallProc(*conn, "SP_BANKA_KOMISYON_DELETE;1"), EDatabaseError);
}
TEST_P(BankaDatabase, TheUsersDefaultBoxBankCurrencyAndCostCentreAreKindsKBVAndM) {
    EnsureUser(*conn, 1);
    const qint64 kasa = AddKasa("K9", tipNormal), banka = AddBanka("B9");
    // A cost centre is given only a description, which is why kind M expects the same text as both
    // code and name.
    const qint64 masraf = Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"),
                               {{QStringLiteral("@ACIKLAMA"), QStringLiteral("PAZARLAMA")}});
    CallProc(*conn, "SP_USER_DEFAULTS_INSERT;1",
             {{"@USERID", 1},
              {"@KASAID", kasa},
              {"@BANKAID", banka},
              {"@DOVIZID", dovizId},
              {"@MASRAFMERKEZIID", masraf}});
    const struct {
        const char *Tip;
        qint64 ID;
        const char *Kod, *Ad;
    } kinds[] = {{"K", kasa, "K9", "K9 NOLU KASA"},
                 {"B", banka, "B9", "B9 BANKASI"},
                 {"V", dovizId, "TL", "TÜRK LİRASI"},
                 {"M", masraf, "PAZARLAMA", "PAZARLAMA"}};
    for (const auto &k : kinds) {
        // Each kind gives exactly one row with the same three columns, whichever table the default
        // comes from.
        auto set = Open("SP_GET_DEFAULTS;1", {{"@TIP", k.Tip}});
        ASSERT_EQ(set->Data().RecordCount(), 1) << k.Tip;
        EXPECT_EQ(set->FieldByName("ID").AsLargeInt(), k.ID);
        EXPECT_EQ(set->FieldByName("KOD").AsString(), k.Kod);
        EXPECT_EQ(set->FieldByName("AD").AsString(), QString::fromUtf8(k.Ad));
    }
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, BankaDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
