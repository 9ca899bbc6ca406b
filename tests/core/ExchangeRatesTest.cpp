/*
 * Exercises the path of a rate bulletin from XML text to stored rows. The parser tests build small
 * documents with the two helpers below and check the date, codes and rate texts; a further test
 * turns such texts into decimals. The update tests serve a bulletin from a loopback HTTP server,
 * point the DOVIZ/ADRES setting at it, run UpdateExchangeRates on a test database and then read
 * back both the table and the scripted prompt. The fixture must register the currencies first,
 * because only rates of registered currencies are stored.
 */
#include "core/outside/ExchangeRates.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/text/Regional.h"
#include "tests/support/Decimals.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The five-argument arg() substitutes in a single pass, so the code fills both %1 places and a
// value containing a percent sign would not be expanded again. An empty argument leaves an empty
// element in the node; it does not remove the element.
QString CurrencyNode(const QString &code, const QString &fb, const QString &fs, const QString &bb,
                     const QString &bs) {
    return QStringLiteral("<Currency CrossOrder=\"0\" Kod=\"%1\" CurrencyCode=\"%1\">"
                          "<Unit>1</Unit><Isim>X</Isim><CurrencyName>X</CurrencyName>"
                          "<ForexBuying>%2</ForexBuying><ForexSelling>%3</ForexSelling>"
                          "<BanknoteBuying>%4</BanknoteBuying><BanknoteSelling>%5</BanknoteSelling>"
                          "<CrossRateUSD/><CrossRateOther/></Currency>")
        .arg(code, fb, fs, bb, bs);
}

// Date and currency nodes go in through one arg() call, so text inside the nodes is never taken
// for a placeholder. The date is written as day.month.year, for example 23.05.2024.
QString Bulletin(const QString &date, const QString &currencies) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<?xml-stylesheet type=\"text/xsl\" href=\"isokur.xsl\"?>\n"
               "<Tarih_Date Tarih=\"%1\" Date=\"x\" Bulten_No=\"2024/96\">%2</Tarih_Date>")
        .arg(date, currencies);
}

} // namespace

TEST(ParseRateBulletin, ReadsDateCodesAndTheFourRatesByName) {
    const TRateBulletin b = ParseRateBulletin(
        Bulletin("23.05.2024", CurrencyNode("USD", "32.2390", "32.2971", "32.2164", "32.3455") +
                                   CurrencyNode("EUR", "34.9", "35.0", "34.8", "35.1")));
    ASSERT_TRUE(b.Ok) << b.Error.toStdString();
    EXPECT_EQ(b.Date, QDate(2024, 5, 23));
    // ASSERT stops the test here on a wrong count; with EXPECT the indexing below could run past
    // the end of the list.
    ASSERT_EQ(b.Rates.size(), 2);
    EXPECT_EQ(b.Rates[0].Code, "USD");
    EXPECT_EQ(b.Rates[0].ForexBuying, "32.2390");
    EXPECT_EQ(b.Rates[0].ForexSelling, "32.2971");
    EXPECT_EQ(b.Rates[0].BanknoteBuying, "32.2164");
    EXPECT_EQ(b.Rates[0].BanknoteSelling, "32.3455");
    EXPECT_EQ(b.Rates[1].Code, "EUR");
}

// Covers four ways a node can differ from the usual layout: unknown siblings, reordered rates, a
// code found only in CurrencyCode, and currencies that must be dropped.
TEST(ParseRateBulletin, ExtraOrMissingNodesDoNotShiftTheValues) {
    // A comment before the root, an extra child before the rates, the rates in
    // another order, the code attribute first: a reading by position would
    // take the wrong nodes in every one of these.
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?><!-- bülten --><Tarih_Date Bulten_No=\"1\" Tarih=\"2.1.2025\">"
        "<!-- açıklama -->"
        "<Currency Kod=\"GBP\" CrossOrder=\"9\"><Yeni>1</Yeni><Unit>1</Unit>"
        "<BanknoteSelling>44.4</BanknoteSelling><ForexBuying>41.1</ForexBuying>"
        "<ForexSelling>42.2</ForexSelling><BanknoteBuying>43.3</BanknoteBuying></Currency>"
        "<Currency CurrencyCode=\"XDR\"><Unit>1</Unit><ForexBuying>45.5</ForexBuying>"
        "<ForexSelling>46.6</ForexSelling><BanknoteBuying/></Currency>"
        "<Currency Kod=\"JPY\"><Unit>100</Unit><Isim>JAPON YENİ</Isim></Currency>"
        "<Currency><ForexBuying>1</ForexBuying></Currency>"
        "<Baska Kod=\"CHF\"><ForexBuying>1</ForexBuying></Baska>"
        "</Tarih_Date>");
    const TRateBulletin b = ParseRateBulletin(xml);
    ASSERT_TRUE(b.Ok) << b.Error.toStdString();
    // The day comes first and needs no leading zero: 2.1.2025 is 2 January, not 1 February.
    EXPECT_EQ(b.Date, QDate(2025, 1, 2));
    ASSERT_EQ(b.Rates.size(), 2); // JPY has no rate, the fourth no code, CHF is no currency
    EXPECT_EQ(b.Rates[0].Code, "GBP");
    EXPECT_EQ(b.Rates[0].ForexBuying, "41.1");
    EXPECT_EQ(b.Rates[0].ForexSelling, "42.2");
    EXPECT_EQ(b.Rates[0].BanknoteBuying, "43.3");
    EXPECT_EQ(b.Rates[0].BanknoteSelling, "44.4");
    // This node has no Kod attribute, so its code can only have come from CurrencyCode.
    EXPECT_EQ(b.Rates[1].Code, "XDR");
    // XDR has an empty BanknoteBuying element and no BanknoteSelling element at all; both read as
    // empty text, and the currency is kept because its forex rates are present.
    EXPECT_EQ(b.Rates[1].BanknoteBuying, "");
    EXPECT_EQ(b.Rates[1].BanknoteSelling, "");
}

// A bulletin without a date takes the day passed as second argument, whereas a date that is
// present but impossible, such as 31 February, makes the whole bulletin fail.
TEST(ParseRateBulletin, DateAndFormatProblems) {
    const QDate today(2024, 2, 29);
    const TRateBulletin noDate = ParseRateBulletin(
        "<Tarih_Date>" + CurrencyNode("USD", "1", "2", "3", "4") + "</Tarih_Date>", today);
    ASSERT_TRUE(noDate.Ok);
    EXPECT_EQ(noDate.Date, today);

    EXPECT_FALSE(ParseRateBulletin("<Tarih_Date Tarih=\"31.02.2024\"/>").Ok);
    EXPECT_FALSE(ParseRateBulletin("<html><body>Bakım").Ok);
    EXPECT_FALSE(ParseRateBulletin("").Ok);
}

// The comma setting is a precondition: under a point locale the test would pass even if the
// conversion followed the regional separator. The 21-digit case has more digits than a double can
// hold, so it catches a detour through floating point. Text that is no number gives 0.
TEST(BulletinRateValue, TheFilesPointIsTheDecimalSeparator) {
    // Turkish regional settings: "," decimal, "." thousands.
    ASSERT_EQ(DecimalSeparator(), QChar(','));
    // A rate keeps the digits its text has, four decimals or six.
    for (const auto &[text, value] :
         {std::pair{"35.1234", "35.1234"}, std::pair{"34.123456", "34.123456"},
          std::pair{"123456789012345.123456", "123456789012345.123456"}, std::pair{"1", "1"},
          std::pair{"", "0"}, std::pair{"yok", "0"}})
        EXPECT_EQ(BulletinRateValue(text), DecimalOf(value)) << text;
}

// ---------------------------------------------------------------------------
// The update against a bulletin on the loopback

namespace {

// Gives each test its own database with USD, EUR and TL registered. Members are destroyed in
// reverse order of declaration, so conn goes before the db it came from, and home, prompt and
// server outlive both.
class UpdateExchangeRatesTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The procedure's result is kept as the currency's id, which Rate() later matches against
        // DOVIZID.
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "Dolar"}});
        eur = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "EUR"}, {"@DOVIZADI", "Euro"}});
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "Lira"}});
        WriteIni("DOVIZ", "ADRES", server.Url("/kurlar/today.xml"));
    }
    // Runs after every test of the fixture, so a dialog the test did not expect fails it even when
    // its own checks pass.
    void TearDown() override { EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty()); }
    void Serve(const QString &xml) {
        server.Serve("/kurlar/today.xml", xml.toUtf8(), 200, "text/xml");
    }
    // The column name is put into the SQL text because a column cannot be a bound parameter; the
    // id is bound. A missing row gives -1, which keeps it apart from a stored rate of 0. There is
    // no filter on the date, so it suits tests that store one day per currency.
    double Rate(qint64 doviz, const char *column) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1 FROM TBL_DOVIZ_KUR WHERE DOVIZID = ?").arg(column));
        q.AddValue(doviz);
        q.Open();
        return q.Eof() ? -1 : q.FieldByName(QLatin1String(column)).AsFloat();
    }

    TTempHome home;
    TPromptScope prompt;
    TFakeHttpServer server;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 usd = 0, eur = 0;
};

} // namespace

TEST_P(UpdateExchangeRatesTest, StoresTheRatesOfTheCompanysCurrenciesForTheBulletinsDate) {
    Serve(Bulletin("23.05.2024", CurrencyNode("USD", "32.2390", "32.2971", "32.2164", "32.3455") +
                                     CurrencyNode("EUR", "34.9", "35.0", "", "35.1") +
                                     CurrencyNode("GBP", "41", "42", "43", "44")));
    EXPECT_TRUE(UpdateExchangeRates(*conn, true));
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Güncelleme Tamamlandı.!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);

    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_KUR"), 2); // GBP is not the company's
    EXPECT_DOUBLE_EQ(Rate(usd, "DOVIZALIS"), 32.239);
    EXPECT_DOUBLE_EQ(Rate(usd, "DOVIZSATIS"), 32.2971);
    EXPECT_DOUBLE_EQ(Rate(usd, "EFEKTIFALIS"), 32.2164);
    EXPECT_DOUBLE_EQ(Rate(usd, "EFEKTIFSATIS"), 32.3455);
    EXPECT_DOUBLE_EQ(Rate(eur, "EFEKTIFALIS"), 0.0); // empty in the bulletin
    TQuery q(conn.get());
    q.SetSQL("SELECT TARIH FROM TBL_DOVIZ_KUR WHERE DOVIZID = ?");
    q.AddValue(usd);
    q.Open();
    EXPECT_EQ(q.FieldByName("TARIH").AsDateTime().date(), QDate(2024, 5, 23));
    EXPECT_TRUE(ExchangeRatesStoredFor(*conn, QDate(2024, 5, 23)));
    EXPECT_FALSE(ExchangeRatesStoredFor(*conn, QDate(2024, 5, 24)));
}

// The row count shows that the second run did not add a row beside the first, and the value 5 that
// the newer ForexBuying won over 1.
TEST_P(UpdateExchangeRatesTest, ASecondRunOfTheSameDayReplacesTheDaysRates) {
    Serve(Bulletin("23.05.2024", CurrencyNode("USD", "1", "2", "3", "4")));
    ASSERT_TRUE(UpdateExchangeRates(*conn, false));
    Serve(Bulletin("23.05.2024", CurrencyNode("USD", "5", "6", "7", "8")));
    ASSERT_TRUE(UpdateExchangeRates(*conn, false));
    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_KUR"), 1);
    EXPECT_DOUBLE_EQ(Rate(usd, "DOVIZALIS"), 5.0);
    EXPECT_TRUE(prompt.Scripted().Calls().empty()); // the start-up call shows nothing
}

// The silent run comes first, since the empty call list could not be checked once the second run
// has shown its warning.
TEST_P(UpdateExchangeRatesTest, AnUnreachableFileGivesTheConnectionWarningOnlyWhenAsked) {
    WriteIni("DOVIZ", "ADRES", server.Url("/yok.xml"));
    EXPECT_FALSE(UpdateExchangeRates(*conn, false));
    EXPECT_TRUE(prompt.Scripted().Calls().empty());

    EXPECT_FALSE(UpdateExchangeRates(*conn, true));
    // Only the beginning is compared here, while the empty file further down must give exactly
    // this text and nothing after it.
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith(
        QStringLiteral("Döviz kurlarına ulaşılamadı.\r\nİnternet bağlantınızı kontrol ediniz.")));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);

    Serve("");
    WriteIni("DOVIZ", "ADRES", server.Url("/kurlar/today.xml"));
    EXPECT_FALSE(UpdateExchangeRates(*conn, true));
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral("Döviz kurlarına ulaşılamadı.\r\nİnternet bağlantınızı kontrol ediniz."));
    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_KUR"), 0);
}

TEST_P(UpdateExchangeRatesTest, AFailingRateRollsBackEveryRateOfTheRun) {
    Serve(Bulletin("23.05.2024", CurrencyNode("USD", "1", "2", "3", "4") +
                                     CurrencyNode("EUR", "5", "6", "7", "8")));
    // The rate procedure refuses the second currency of the run.
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Copied by value, because registering the failing definition under the same name may replace
    // the entry that Find points to.
    const TProcDef original = *cat.Find("SP_DOVIZ_KUR_INSERT");
    TProcDef failing = original;
    // A lambda cannot capture a fixture member by itself, so the id is copied into a local first.
    const qint64 refused = eur;
    failing.Body = [original, refused](TProcContext &ctx) {
        if (ctx.Int64("@DOVIZID") == refused)
            ctx.Raise("kur yazılamadı");
        original.Body(ctx);
    };
    cat.Register(failing);
    const bool ok = UpdateExchangeRates(*conn, true);
    // The catalogue is shared beyond this test, so the original procedure goes back before any
    // result is checked.
    cat.Register(original);

    EXPECT_FALSE(ok);
    EXPECT_EQ(
        prompt.Scripted().LastMessage(),
        QStringLiteral("Kur Bilgileri Güncellenirken Hata Oluştu.!\r\nHata : kur yazılamadı"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    // USD was accepted by the procedure, so zero rows means its insert was undone together with
    // the refused EUR.
    EXPECT_EQ(CountRows(*conn, "TBL_DOVIZ_KUR"), 0);
    EXPECT_FALSE(conn->InTransaction());
}

// The two functions report failure differently: for the same missing path DownloadText returns
// empty text and HttpGetText throws EHttpError. The non-ASCII letter checks that the body is
// decoded as UTF-8.
TEST(HttpText, TheBodyAsTextOrTheReasonItCouldNotBeRead) {
    TFakeHttpServer server;
    server.Serve("/a.txt", QStringLiteral("Günaydın").toUtf8());
    EXPECT_EQ(DownloadText(server.Url("/a.txt")), QStringLiteral("Günaydın"));
    EXPECT_EQ(HttpGetText("Talvo", server.Url("/a.txt")), QStringLiteral("Günaydın"));
    EXPECT_EQ(DownloadText(server.Url("/yok")), "");
    EXPECT_EQ(DownloadText("ftp://127.0.0.1/a.txt"), "");
    EXPECT_THROW(HttpGetText("Talvo", server.Url("/yok")), EHttpError);
}

// Runs every TEST_P above once per backend. The backend's name becomes the test name suffix, which
// GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, UpdateExchangeRatesTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
