// A bulletin in the central bank's own layout: a style-sheet instruction
// before the root, names and cross rates beside the rates, a currency quoted
// per 100 units and a currency with an empty selling rate.
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/outside/ExchangeRates.h"
#include "tests/support/Decimals.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {
// The XML declaration follows the opening parenthesis directly, because XML allows nothing before
// it, not even a line break. JPY is the entry quoted per 100 units; KWD has a forex buying rate
// only, its other three rate elements being present but empty.
const char *kBulletin = R"(<?xml version="1.0" encoding="UTF-8"?>
<?xml-stylesheet type="text/xsl" href="isokur.xsl"?>
<Tarih_Date Tarih="16.12.2026" Date="12/16/2026" Bulten_No="2026/240">
<Currency CrossOrder="0" Kod="USD" CurrencyCode="USD">
<Unit>1</Unit><Isim>ABD DOLARI</Isim><CurrencyName>US DOLLAR</CurrencyName>
<ForexBuying>42.5120</ForexBuying><ForexSelling>42.5886</ForexSelling>
<BanknoteBuying>42.4822</BanknoteBuying><BanknoteSelling>42.6525</BanknoteSelling>
<CrossRateUSD/><CrossRateOther/>
</Currency>
<Currency CrossOrder="9" Kod="JPY" CurrencyCode="JPY">
<Unit>100</Unit><Isim>JAPON YENİ</Isim><CurrencyName>JAPENESE YEN</CurrencyName>
<ForexBuying>27.3845</ForexBuying><ForexSelling>27.5657</ForexSelling>
<BanknoteBuying>27.2928</BanknoteBuying><BanknoteSelling>27.6698</BanknoteSelling>
<CrossRateUSD>155.24</CrossRateUSD><CrossRateOther/>
</Currency>
<Currency CrossOrder="16" Kod="KWD" CurrencyCode="KWD">
<Unit>1</Unit><Isim>KUVEYT DİNARI</Isim><CurrencyName>KUWAITI DINAR</CurrencyName>
<ForexBuying>138.3417</ForexBuying><ForexSelling></ForexSelling>
<BanknoteBuying></BanknoteBuying><BanknoteSelling></BanknoteSelling>
<CrossRateUSD>0.30730</CrossRateUSD><CrossRateOther/>
</Currency>
</Tarih_Date>)";

// Has no SetUp, so db and conn stay null until the test creates them, and Rate() must not be
// called earlier. conn is declared after db and is therefore destroyed first.
class ExchangeRateUnits : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Finds the row by currency code through a join, so the test need not keep ids. It returns -1
    // when no row exists, which differs from a stored 0.
    double Rate(const char *ACode, const char *AColumn) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT K.%1 FROM TBL_DOVIZ_KUR K JOIN TBL_DOVIZ_MAIN D ON D.ID = "
                                "K.DOVIZID WHERE D.DOVIZKODU = ?")
                     .arg(QLatin1String(AColumn)));
        q.AddValue(QString::fromLatin1(ACode));
        q.Open();
        return q.Eof() ? -1 : q.FieldByName(QLatin1String(AColumn)).AsFloat();
    }
    TTempHome home;
    TPromptScope prompt;
    TFakeHttpServer server;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST(ExchangeRateUnit, ARateQuotedForSeveralUnitsIsTheRateOfOne) {
    const TRateBulletin b = ParseRateBulletin(QString::fromUtf8(kBulletin));
    ASSERT_TRUE(b.Ok) << b.Error.toStdString();
    ASSERT_EQ(b.Rates.size(), 3);
    // The unit is kept as the text of its element; dividing by it is left to
    // BulletinUnitRateValue.
    EXPECT_EQ(b.Rates[1].Unit, "100");
    // Each rate is divided by its unit and rounded to six decimals: 27.3845 / 100 is 0.273845, and
    // 3412.345678 / 100 is 34.12345678, which rounds up to 34.123457. A unit that is empty or not
    // a number counts as 1, and an empty rate gives 0.
    const struct {
        const char *Rate, *Unit;
        const char *Expected;
    } cases[] = {{"27.3845", "100", "0.273845"},
                 {"27.5657", "100", "0.275657"},
                 {"1.2345", "1", "1.2345"},
                 {"3.3333335", "10", "0.333333"},
                 {"34.123456", "1", "34.123456"},
                 {"3412.345678", "100", "34.123457"},
                 {"123456789012345.123456", "1", "123456789012345.123456"},
                 {"2", "", "2"},
                 {"", "100", "0"},
                 {"5", "x", "5"}};
    for (const auto &c : cases)
        EXPECT_EQ(BulletinUnitRateValue(c.Rate, c.Unit), DecimalOf(c.Expected))
            << c.Rate << "/" << c.Unit;
}

// Follows the bulletin through download, parsing, division and storage, so a unit lost at any step
// would show up as a JPY rate a hundred times too large.
TEST_P(ExchangeRateUnits, TheUpdateStoresTheRateOfOneUnit) {
    db = std::make_unique<TTestDatabase>(GetParam());
    conn = db->Connect();
    for (const char *code : {"USD", "JPY", "KWD"})
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", code}, {"@DOVIZADI", code}});
    WriteIni("DOVIZ", "ADRES", server.Url("/kurlar/today.xml"));
    server.Serve("/kurlar/today.xml", QByteArray(kBulletin), 200, "text/xml");
    ASSERT_TRUE(UpdateExchangeRates(*conn, false));
    EXPECT_DOUBLE_EQ(Rate("USD", "DOVIZALIS"), 42.512);
    EXPECT_DOUBLE_EQ(Rate("JPY", "DOVIZALIS"), 0.273845);
    // 27.6698 for 100 units is stored as 0.276698, which shows that banknote rates are divided
    // just as the forex rates are.
    EXPECT_DOUBLE_EQ(Rate("JPY", "EFEKTIFSATIS"), 0.276698);
    EXPECT_DOUBLE_EQ(Rate("KWD", "DOVIZALIS"), 138.3417);
    // The result is 0 and not -1, so the KWD row was stored although its selling rate is empty.
    EXPECT_DOUBLE_EQ(Rate("KWD", "DOVIZSATIS"), 0.0);
}
} // namespace

// Repeats the storage test on each backend, since the stored decimals are read back through that
// backend's own column types.
INSTANTIATE_TEST_SUITE_P(Backends, ExchangeRateUnits, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
