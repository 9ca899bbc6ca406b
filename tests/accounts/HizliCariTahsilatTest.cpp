// The quick card's collection: the payment screen's rows become a cash and
// a bank collection voucher whose lines credit the account, in one
// transaction; a failing voucher or a card payment without its bank books
// nothing.
#include "accounts/db/CariHareketDatabase.h"
#include "core/hooks/Hooks.h"
#include "core/text/TextRoutines.h"
#include "money/MoneyForms.h"
#include "money/db/ParaHareketDatabase.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/accounts/HizliCariFixture.h"
#include "tests/money/MoneyHolders.h"

#include <QDate>
#include <QRegularExpression>

namespace {
using THolderCard = THolder<TfrmHizliCariTanim>;

// What the payment screen of a test does: it shows nothing and ends with
// the status and the payments the test gave it.
struct TPaymentScript {
    int Status = ITahsilatEkrani::kCompleted;
    std::vector<TOdemeSatiri> Rows;
    int Made = 0;
    bool Hidden = false;
    bool Shown = false;
    TTahsilatEkraniArgs Args;
};

// The card owns the screen it is given, so the screen keeps no state of its own: whether it was
// hidden or shown goes into the fixture's script, which outlives it and can be checked after the
// click.
class TScriptedScreen : public ITahsilatEkrani {
public:
    explicit TScriptedScreen(TPaymentScript &AScript) : fScript(AScript) {}
    void HideProductPanel() override { fScript.Hidden = true; }
    void ShowModal() override { fScript.Shown = true; }
    // A status read before ShowModal counts as cancelled, so a card that never opened the screen
    // would book nothing and fail the tests that expect vouchers.
    int ModalStatus() const override { return fScript.Shown ? fScript.Status : kCancelled; }
    std::vector<TOdemeSatiri> Odemeler() const override { return fScript.Rows; }

private:
    TPaymentScript &fScript;
};

// The fields are filled by position: kind, amount, the cash box as text, then two that a cash
// payment leaves at "0" and empty. The default box 3 is the one SetUp makes.
TOdemeSatiri Nakit(const char *ATutar, const char *AKasa = "3") {
    return {QStringLiteral("NAKİT"), QLatin1String(ATutar), QLatin1String(AKasa),
            QStringLiteral("0"), QString()};
}
// Here the third field carries ATip instead of a cash box, and the bank's ID comes last. Amounts
// are text with a decimal comma, such as "50,25".
TOdemeSatiri Kart(const char *ATutar, const char *ABanka, const char *ATip = "7") {
    return {QStringLiteral("KREDİ KARTI"), QLatin1String(ATutar), QLatin1String(ATip),
            QStringLiteral("4"), QLatin1String(ABanka)};
}

// Each test starts with one account that owes 500, a cash box 3, a bank account 2 and a payment
// hook that hands out the scripted screen. The tests fill script, click the card's collection
// button and compare what Booked reads back from the tables.
class HizliCariTahsilat : public HizliCariFixture {
protected:
    void SetUp() override {
        HizliCariFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is checked again
        // before conn is used here.
        if (HasFatalFailure())
            return;
        cari = NewCari("M1", "Borçlu Müşteri");
        // 500 owed, from a debit note.
        TCariHareketRow debt;
        debt.CariID = cari;
        // Booked leaves type 54 out, so this opening debt does not show up among the movements a
        // collection makes.
        debt.HareketTipID = 54;
        debt.BelgeKodu = QStringLiteral("CD_1");
        debt.BelgeTarihi = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
        debt.Borc = *TDecimal::Parse("500");
        PostCariHareket(*conn, {debt});
        depo = AddDepo(*conn, TDepoSpec{QStringLiteral("D1"), AddSube(*conn, "S1", true)});
        // The cash box 3 and the bank account 2 that the payment rows name.
        AddMoneyHolders(*conn, doviz, {3}, {2});
        conn->Exec("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) VALUES (?, ?, ?)",
                   {kUser, depo, doviz})
            .finish();
        // The vouchers are the money folder's.
        InstallMoneyHooks();
        // The hook outlives a test and its replacement points to this fixture, so the old function
        // is kept here for TearDown to put back.
        saved = Hooks().Pos.PaymentScreen.Function();
        Hooks().Pos.PaymentScreen = [this](QWidget *, const TTahsilatEkraniArgs &AArgs) {
            ++script.Made;
            script.Args = AArgs;
            return std::unique_ptr<ITahsilatEkrani>(new TScriptedScreen(script));
        };
    }
    void TearDown() override {
        Hooks().Pos.PaymentScreen = saved;
        HizliCariFixture::TearDown();
    }
    TfrmHizliCariTanim *CardOnAccount() { return NewCard({}, QString::number(cari)); }
    // Vouchers, their lines and the account's credits, each as text in ID order.
    QStringList Booked() {
        QStringList out;
        // The five queries share the column names K, O, T, A, W and D, so one loop can read them
        // all. Headers come first, then their lines, then the account's movements; a cash header
        // of 100 reads as K|3|12|100|words|currency. A constant 0 or empty text holds the place of
        // a value a query does not report.
        const char *const queries[] = {
            "SELECT 'K' AS K, KASAID AS O, HAREKETTIPID AS T, TOPLAMTUTAR AS A, "
            "TOPLAMTUTARYAZI AS W, DOVIZID AS D FROM TBL_KASA_FIS_MAIN ORDER BY ID",
            "SELECT 'B' AS K, BANKAID AS O, HAREKETTIPID AS T, TOPLAMTUTAR AS A, "
            "TOPLAMTUTARYAZI AS W, DOVIZID AS D FROM TBL_BANKA_FIS_MAIN ORDER BY ID",
            "SELECT 'KL' AS K, CARIID AS O, 0 AS T, TUTAR AS A, '' AS W, DOVIZID AS D "
            "FROM TBL_KASA_FIS_DETAY ORDER BY ID",
            "SELECT 'BL' AS K, CARIID AS O, TAKSITSAYISI AS T, TUTAR AS A, '' AS W, DOVIZID AS D "
            "FROM TBL_BANKA_FIS_DETAY ORDER BY ID",
            "SELECT 'H' AS K, CARIID AS O, HAREKETTIPID AS T, ALACAK AS A, '' AS W, DOVIZID AS D "
            "FROM TBL_CARI_HAREKET WHERE HAREKETTIPID <> 54 ORDER BY ID"};
        for (const char *sql : queries) {
            TQuery q(conn.get());
            q.SetSQL(QLatin1String(sql));
            q.Open();
            for (; !q.Eof(); q.Next()) {
                // Amounts pass through TDecimal to get one text form on both backends; one that
                // cannot be read shows as "?" and fails the comparison.
                const std::optional<TDecimal> amount =
                    TDecimal::FromVariant(q.FieldByName("A").Value());
                out << QStringList{q.FieldByName("K").AsString(),
                                   q.FieldByName("O").AsString(),
                                   q.FieldByName("T").AsString(),
                                   amount ? amount->ToString() : QStringLiteral("?"),
                                   q.FieldByName("W").AsString(),
                                   q.FieldByName("D").AsString()}
                           .join('|');
            }
        }
        return out;
    }
    QString StoredBakiye() {
        TQuery q(conn.get());
        q.SetSQL("SELECT BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?");
        q.AddValue(cari);
        q.Open();
        return TDecimal::FromVariant(q.FieldByName("BAKIYE").Value())
            .value_or(TDecimal())
            .ToString();
    }
    // The stored balance and the sum of the movements are checked apart, since a half undone
    // booking could leave one right and the other wrong. The last check catches a transaction left
    // open on the connection.
    void ExpectNothingBooked() {
        EXPECT_EQ(Booked(), QStringList());
        EXPECT_EQ(StoredBakiye(), "500");
        EXPECT_EQ(CariBakiyeOfMovements(*conn, cari).ToString(), "500");
        EXPECT_FALSE(conn->InTransaction());
    }
    // Makes every insert into ATable fail inside the database.
    void Break(const char *ATable) {
        const QString table = QLatin1String(ATable);
        // The tests look for "bozuk fis" in the card's message. PostgreSQL needs CREATE OR REPLACE
        // because Mend drops only the trigger and leaves the function behind for the next Break.
        if (GetParam() == TTestBackend::SQLite)
            conn->ExecScript(QStringLiteral("CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON %1 BEGIN "
                                            "SELECT RAISE(ABORT, 'bozuk fis'); END;")
                                 .arg(table));
        else
            conn->ExecScript(
                QStringLiteral("CREATE OR REPLACE FUNCTION FN_BOZUK() RETURNS trigger AS $$ BEGIN "
                               "RAISE EXCEPTION 'bozuk fis'; END; $$ LANGUAGE plpgsql; "
                               "CREATE TRIGGER TRG_BOZUK BEFORE INSERT ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION FN_BOZUK();")
                    .arg(table));
    }
    // ATable must be the table given to Break: PostgreSQL finds a trigger by its table, while
    // SQLite needs only the name.
    void Mend(const char *ATable) {
        if (GetParam() == TTestBackend::SQLite)
            conn->ExecScript("DROP TRIGGER TRG_BOZUK;");
        else
            conn->ExecScript(
                QStringLiteral("DROP TRIGGER TRG_BOZUK ON %1;").arg(QLatin1String(ATable)));
    }

    qint64 cari = 0, depo = 0;
    TPaymentScript script;
    decltype(Hooks().Pos.PaymentScreen)::TFunction saved;
};

// A cash and a card payment, and two that are no payment (amount 0, no
// type): one cash voucher (12) and one bank voucher (14), each with one line
// that credits the account, and the balance its movements make.
TEST_P(HizliCariTahsilat, ACashAndACardPaymentBookTwoVouchers) {
    THolderCard card(CardOnAccount());
    ASSERT_EQ(card->edtBakiye->text(), "500,00");
    // The zero card row also lacks a bank, so it has to be dropped before the bank check that
    // would refuse the whole collection. Booking the 20 without a type would show as a balance of
    // 329.75 instead of 349.75.
    script.Rows = {Nakit("100"), Kart("50,25", "2"), Kart("0", ""),
                   TOdemeSatiri{"NAKİT", "20", "", "0", ""}};
    ASSERT_TRUE(card->btnTahsilatClick()) << LastMessage().toStdString();
    EXPECT_EQ(script.Made, 1);
    EXPECT_TRUE(script.Hidden);
    EXPECT_EQ(script.Args.BelgeToplami.ToString(), "500");
    EXPECT_TRUE(script.Args.IsTahsilat);
    EXPECT_FALSE(script.Args.IsOdemeTahsil || script.Args.IsIade);
    EXPECT_TRUE(script.Args.AdisyonKodu.isEmpty());

    const QString c = QString::number(cari), d = QString::number(doviz);
    // AmountToWords gets a decimal comma while the stored amounts print with a point. The list
    // also fixes the order: the cash movement comes before the bank's, as in the payment rows.
    EXPECT_EQ(Booked(), (QStringList{"K|3|12|100|" + AmountToWords("100") + "|" + d,
                                     "B|2|14|50.25|" + AmountToWords("50,25") + "|" + d,
                                     "KL|" + c + "|0|100||" + d, "BL|" + c + "|0|50.25||" + d,
                                     "H|" + c + "|12|100||" + d, "H|" + c + "|14|50.25||" + d}));
    // 500 - 100 - 50.25 = 349.75, in the account's row, in the sum of its movements and on the
    // open card.
    EXPECT_EQ(StoredBakiye(), "349.75");
    EXPECT_EQ(CariBakiyeOfMovements(*conn, cari).ToString(), "349.75");
    EXPECT_EQ(card->edtBakiye->text(), "349,75");
    // The box and the bank took the money in, each with its balance.
    const struct {
        TParaHesap Kind;
        qint64 ID;
        const char *Bakiye;
    } holders[] = {{TParaHesap::Kasa, 3, "100"}, {TParaHesap::Banka, 2, "50.25"}};
    for (const auto &[kind, id, expected] : holders) {
        EXPECT_EQ(ParaBakiyeOfMovements(*conn, kind, id).ToString(), expected);
        EXPECT_EQ(RecomputeParaBakiye(*conn, kind), 0);
    }

    // "K_"/"B_", the date and the time without separators, the user.
    QString date = QDate::currentDate().toString("ddMMyyyy");
    for (const char *sql :
         {"SELECT BELGEKODU FROM TBL_KASA_FIS_MAIN", "SELECT BELGEKODU FROM TBL_BANKA_FIS_MAIN"}) {
        TQuery q(conn.get());
        q.SetSQL(QLatin1String(sql));
        q.Open();
        const QString kod = q.FieldByName("BELGEKODU").AsString();
        // The pattern pins the date and the user but takes any six digits for the time, which the
        // test cannot know: K_05012024_143005_ followed by the user's ID would match on 5 January
        // 2024.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[KB]_%1_\\d{6}_%2$").arg(date).arg(kUser))
                        .match(kod)
                        .hasMatch())
            << kod.toStdString();
    }
}

// The second voucher fails at its header or at its line: the first one goes
// too, the text names the row, and the balance is as before.
TEST_P(HizliCariTahsilat, AFailingSecondVoucherRollsBackTheFirst) {
    // The message counts rows from 0: the cash payment is row 0 and the failing card payment row
    // 1.
    const struct {
        const char *Table;
        const char *Text;
    } cases[] = {
        {"TBL_BANKA_FIS_MAIN", "1 Nolu Tahsilat Kayıt Sırasında Hata : "},
        {"TBL_BANKA_FIS_DETAY", "1 Nolu Tahsilat Kayıt Detayı Sırasında Hata : "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Table);
        // Only a bank table gets the trigger, so the cash voucher before it can be written and
        // must then be undone.
        Break(c.Table);
        THolderCard card(CardOnAccount());
        script.Rows = {Nakit("100"), Kart("50", "2")};
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(card->btnTahsilatClick());
        EXPECT_TRUE(LastMessage().startsWith(QString::fromUtf8(c.Text)))
            << LastMessage().toStdString();
        EXPECT_TRUE(LastMessage().contains("bozuk fis")) << LastMessage().toStdString();
        ExpectNothingBooked();
        // The header trigger has to go before the second case, or the save would stop there again
        // and never reach the line.
        Mend(c.Table);
    }
}

// A card payment the screen took without its bank cannot be booked: the
// whole collection is refused, naming the row.
TEST_P(HizliCariTahsilat, ACardPaymentWithoutItsBankBooksNothing) {
    // No text, zero and text that is no number all count as a missing bank.
    for (const char *bank : {"", "0", "x"}) {
        SCOPED_TRACE(bank);
        THolderCard card(CardOnAccount());
        // Two good cash rows stand before the bad one, which is therefore row 2, and neither of
        // them may be booked.
        script.Rows = {Nakit("100"), Nakit("10"), Kart("50", bank)};
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(card->btnTahsilatClick());
        EXPECT_EQ(prompt.Scripted().Messages(),
                  QStringList{"2 Nolu Tahsilat Satırının Bankası Belirtilmemiş. "
                              "Tahsilat Kaydedilmedi.!"});
        ExpectNothingBooked();
    }
}

// Without an account or a debt the payment screen is not opened; a screen
// that is cancelled, or none at all, books nothing.
TEST_P(HizliCariTahsilat, NoAccountNoDebtOrNoPaymentBooksNothing) {
    const qint64 alacakli = NewCari("M2", "Alacaklı Müşteri");
    TCariHareketRow credit;
    credit.CariID = alacakli;
    // Type 54 again keeps this credit out of what Booked returns; 10 on the credit side makes the
    // balance negative.
    credit.HareketTipID = 54;
    credit.BelgeKodu = QStringLiteral("CD_2");
    credit.BelgeTarihi = QDateTime(QDate(2024, 1, 5), QTime(0, 0));
    credit.Alacak = *TDecimal::Parse("10");
    PostCariHareket(*conn, {credit});
    const qint64 sifir = NewCari("M3", "Sıfır Bakiye");
    // Made tells a refusal before the screen (0) from a screen the user cancelled (1). The
    // cancelled case expects no message at all.
    const struct {
        const char *Name;
        QString Account;
        int Status;
        bool Installed;
        const char *Message;
        int Made;
    } cases[] = {
        {"no account", QString(), 1, true, "Lütfen Bir Cari Seçiniz.!", 0},
        {"zero balance", QString::number(sifir), 1, true,
         "Carinin Borcu Bulunmamaktadır. Tahsilat Yapılamaz.!", 0},
        {"credit balance", QString::number(alacakli), 1, true,
         "Carinin Borcu Bulunmamaktadır. Tahsilat Yapılamaz.!", 0},
        {"cancelled", QString::number(cari), 2, true, "", 1},
        {"no payment screen", QString::number(cari), 1, false,
         "Tahsilat Ekranı Bu Programda Bulunmamaktadır. Tahsilat Yapılamaz.!", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh script sets Made back to 0 for each case; the hook still finds it because it
        // reaches the script through the fixture.
        script = TPaymentScript{};
        script.Status = c.Status;
        script.Rows = {Nakit("100")};
        // Kept and put back at the end of the round, so the case that empties the hook does not
        // affect the others.
        const auto screen = Hooks().Pos.PaymentScreen.Function();
        if (!c.Installed)
            Hooks().Pos.PaymentScreen = nullptr;
        THolderCard card(NewCard({}, c.Account));
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(card->btnTahsilatClick());
        EXPECT_EQ(prompt.Scripted().Messages().join(" / "), QString::fromUtf8(c.Message));
        EXPECT_EQ(script.Made, c.Made);
        ExpectNothingBooked();
        Hooks().Pos.PaymentScreen = screen;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, HizliCariTahsilat, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
