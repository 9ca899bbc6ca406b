/*
 * Checks the number, padding, amount-in-words, check digit and Turkish letter routines against
 * tables of inputs and expected results. The tests share a fixture that makes Turkish the default
 * locale, because the routines take their decimal and thousand separators from there. Some tests
 * switch the default to another locale halfway and rely on the fixture to put the old one back.
 * Most tables are walked by one loop that adds the input or its index to the failure message, so a
 * new case is usually just a new row.
 */
#include "core/text/TextRoutines.h"
#include "core/text/Regional.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Runs each test with the regional settings the program is used with and puts
// back whatever was set before.
class TextRoutines : public ::testing::Test {
protected:
    void SetUp() override {
        // QLocale() copies the current default, so it has to be taken before setDefault replaces
        // it.
        fSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }
    // Runs after failed tests too, so a test may change the default locale without restoring it
    // itself.
    void TearDown() override { QLocale::setDefault(fSaved); }

    QLocale fSaved;
};

// Turns a literal into text as UTF-8, which the Turkish letters in the tables need; the source
// must therefore be stored and compiled as UTF-8.
QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// ---------------------------------------------------------------------------
// Regional settings

TEST_F(TextRoutines, RegionalSettingsFollowTheDefaultLocale) {
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
    EXPECT_EQ(ThousandSeparator(), QChar(u'.'));
    EXPECT_EQ(ShortDateFormat(), QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(DateSeparator(), QChar(u'.'));

    // A locale with a one-digit day and a two-digit year still gives the fixed
    // shape the program relies on.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The new separators show at once, so they are looked up at each call and not remembered from
    // the Turkish setting made in SetUp.
    EXPECT_EQ(DecimalSeparator(), QChar(u'.'));
    EXPECT_EQ(ThousandSeparator(), QChar(u','));
    EXPECT_EQ(ShortDateFormat(), QStringLiteral("MM/dd/yyyy"));
    EXPECT_EQ(DateSeparator(), QChar(u'/'));
}

// A machine whose system chose no regional settings (C, POSIX) runs with the
// Turkish ones; a chosen locale is kept.
TEST_F(TextRoutines, WithoutChosenRegionalSettingsTheTurkishOnesApply) {
    struct TCase {
        QLocale System;
        QLocale::Language Language;
    } cases[] = {
        {QLocale::c(), QLocale::Turkish},
        {QLocale(QStringLiteral("POSIX")), QLocale::Turkish},
        {QLocale(QLocale::German, QLocale::Germany), QLocale::German},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::English},
        {QLocale(QLocale::Turkish, QLocale::Turkey), QLocale::Turkish},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(RegionalLocale(c.System).language(), c.Language) << c.System.name().toStdString();
    // RegionalLocale only picks a locale. It has to be made the default before the separators and
    // names below can follow it.
    QLocale::setDefault(RegionalLocale(QLocale::c()));
    EXPECT_EQ(DecimalSeparator(), QChar(u','));
    EXPECT_EQ(ThousandSeparator(), QChar(u'.'));
    EXPECT_EQ(ShortDateFormat(), QStringLiteral("dd.MM.yyyy"));
    // Qt counts months from 1 and weekdays from Monday as 1, so these are December and Monday.
    EXPECT_EQ(QLocale().monthName(12), U("Aralık"));
    EXPECT_EQ(QLocale().dayName(1), U("Pazartesi"));
}

// ---------------------------------------------------------------------------
// Number parsing

TEST_F(TextRoutines, TextToFloatDefReadsTypedNumbers) {
    // No readable case below has this value, so a returned default can't be mistaken for a parsed
    // number.
    const double def = -99.5;
    struct Case {
        const char *text;
        double expected;
    };
    // Blanks at the ends are dropped, those inside make the text unreadable. Thousand separators
    // are taken out without a look at their places, then "," is read as the decimal mark:
    // "1.234,56" becomes 1234,56. Too large a number gives the default, while one too small for a
    // double gives 0.
    const std::vector<Case> cases = {
        {"1.234,56", 1234.56},
        {"12,5", 12.5},
        {" 12,5 ", 12.5},
        {"-1.000", -1000},
        {"+3", 3},
        {"12,", 12},
        {",5", 0.5},
        {"1,5E3", 1500},
        {"2e-2", 0.02},
        {"12.5", 125},     // "." is the thousand separator here, removed first
        {"1.2.3.4", 1234}, // every thousand separator goes
        {"0", 0},
        {"", def},
        {"   ", def},
        {"abc", def},
        {"1,2,3", def},
        {"-", def},
        {",", def},
        {"1 234", def},
        {"12a", def},
        {"0x10", def},
        {"inf", def},
        {"nan", def},
        {"1E", def},
        {"1E999", def}, // does not fit a double
        {"1E-999", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(TextToFloatDef(U(c.text), def), c.expected) << c.text;
}

TEST_F(TextRoutines, TextToFloatRaisesOnNoNumber) {
    EXPECT_DOUBLE_EQ(TextToFloat(QStringLiteral("1.234,5")), 1234.5);
    // The same kind of text that makes TextToFloatDef return its default raises EConvertError
    // here.
    for (const char *bad : {"", "abc", "1,2,3", "--1"})
        EXPECT_THROW(TextToFloat(U(bad)), EConvertError) << bad;
}

TEST_F(TextRoutines, TextToCurrReadsFourDecimalsExactly) {
    struct Case {
        const char *text;
        qint64 raw;
    };
    // Raw counts ten-thousandths. "3,14159" is 31415,9 of them and rounds to 31416; "3,14154" is
    // 31415,4 and rounds to 31415. The largest qint64, 9223372036854775807, is
    // 922337203685477,5807 as an amount, so the ",5808" further down is one step too far and must
    // raise.
    const std::vector<Case> cases = {
        {"3,14159", 31416},
        {"3,14154", 31415},
        {"1.234,5", 12345000},
        {"-0,00005", -1}, // half away from zero
        {"0,00004", 0},
        {"0,1", 1000},
        {"922.337.203.685.477,5807", std::numeric_limits<qint64>::max()},
        {"-922337203685477,5807", -std::numeric_limits<qint64>::max()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextToCurr(U(c.text)).Raw(), c.raw) << c.text;

    for (const char *bad : {"", "x", "922337203685477,5808", "1E30"})
        EXPECT_THROW(TextToCurr(U(bad)), EConvertError) << bad;
    // The default comes back unchanged for unreadable text, and is ignored for "2,5", which is
    // 25000 ten-thousandths.
    EXPECT_EQ(TextToCurrDef(QStringLiteral("x"), Currency::FromRaw(7)).Raw(), 7);
    EXPECT_EQ(TextToCurrDef(QStringLiteral("2,5"), Currency::FromRaw(7)).Raw(), 25000);
}

TEST_F(TextRoutines, TextToDecimalReadsEveryDigitOfARegionalText) {
    // The input is in regional form, but the expected text has "." as its decimal mark: ToString
    // doesn't follow the Turkish default. The value with 15 digits before the comma and six after
    // has more digits than a double can hold, so reading it by way of a double would fail here.
    struct Case {
        const char *Text;
        const char *Value; // "" for no number
    } cases[] = {
        {"12,5", "12.5"},
        {"1.234,56", "1234.56"},
        {"-0,000001", "-0.000001"},
        {"123.456.789.012.345,123456", "123456789012345.123456"},
        {"99999999999999,999999", "99999999999999.999999"},
        {" 7 ", "7"},
        {"1,5E3", "1500"},
        {"0", "0"},
        {"", ""},
        {"abc", ""},
        {"1,2,3", ""},
        {"123456789012345678901234567890123456789", ""}, // 39 digits
    };
    for (const Case &c : cases) {
        const std::optional<TDecimal> value = TextToDecimal(U(c.Text));
        // The first character of Value is tested: it is zero only for the empty string, which
        // stands for no number.
        EXPECT_EQ(value.has_value(), *c.Value != 0) << c.Text;
        // A wrongly empty result has already been reported above; the guard keeps it from being
        // dereferenced.
        if (value)
            EXPECT_EQ(value->ToString(), QLatin1String(c.Value)) << c.Text;
    }
    EXPECT_EQ(TextToDecimalDef(U("x"), TDecimal(7)), TDecimal(7));
}

TEST_F(TextRoutines, CurrencyFromDoubleRoundsAtTheFourthDecimal) {
    EXPECT_EQ(Currency::FromDouble(3.1416).Raw(), 31416);
    // 0.00005 is half a ten-thousandth and rounds away from zero to 1.
    EXPECT_EQ(Currency::FromDouble(0.00005).Raw(), 1);
    EXPECT_EQ(Currency::FromDouble(-2.5).Raw(), -25000);
    EXPECT_DOUBLE_EQ(Currency::FromDouble(12.3456).ToDouble(), 12.3456);
    // 1e20 would need 1e24 ten-thousandths, far beyond a qint64, and a NaN has no amount at all;
    // both raise instead of giving some number.
    EXPECT_THROW(Currency::FromDouble(1e20), EConvertError);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EConvertError);
}

// ---------------------------------------------------------------------------
// Number formatting

struct FormatCase {
    // In a format "," and "." are fixed signs for grouping and the decimal point. The expected
    // text has the regional separators in their place, so "0,.#0" turns 1234.5 into "1.234,50".
    const char *format;
    double value;
    const char *expected;
};

TEST_F(TextRoutines, FormatFloatWithTurkishSeparators) {
    // Three sections, for positive, negative and zero values. The blanks are literal text that
    // groups the digits, and those ahead of the first digit are dropped: 12 gives "12,000". A
    // value that rounds to zero, such as 0.0001, takes the third section and gives a bare "0".
    const char *edit = "### ### ##0.000;-### ### ##0.000;0";
    // A "#" left of a later "0" in the decimals still prints its digit, so "0,.#0" has two
    // decimals at all times, while "0,.###" drops zeros at the end: 1.5 gives "1,5". The "," may
    // stand anywhere in the whole part to switch grouping on. "%" is plain text here and doesn't
    // multiply: 12.34 gives "12,3%".
    const std::vector<FormatCase> cases = {
        // money
        {"0,.#0", 1234.5, "1.234,50"},
        {"0,.#0", 0, "0,00"},
        {"0,.#0", 100, "100,00"},
        {"0,.#0", 0.5, "0,50"},
        {"0,.#0", -1234.567, "-1.234,57"},
        {"0,.#0", 1234567.891, "1.234.567,89"},
        {"0,.#0", 1e15, "1.000.000.000.000.000,00"},
        // rounding at the last place, half away from zero on the decimal value
        {"0,.#0", 1.005, "1,01"},
        {"0,.#0", 2.675, "2,68"},
        {"0,.#0", -2.675, "-2,68"},
        {"0,.#0", 1.004999, "1,00"},
        {"0,.#0", 999.995, "1.000,00"},
        {"0,.#0", 0.1 + 0.2, "0,30"},
        // what rounds to nothing carries no minus
        {"0,.#0", -0.004, "0,00"},
        // quantities and prices
        {"0,.###0", 1.5, "1,5000"},
        {"0,.###0", 12345.12345, "12.345,1235"},
        {"0,.###0", -0.00005, "-0,0001"},
        {"0,.##0", 2.5, "2,500"},
        {"0,.#####0", 1.1234567, "1,123457"},
        // optional decimals
        {"0,.###", 1.5, "1,5"},
        {"0,.###", 2, "2"},
        {"0,.###", 1234.0004, "1.234"},
        {"0,.###", 0.0005, "0,001"},
        {"0,.##", 0.999, "1"},
        {"######.######", 3.25, "3,25"},
        // whole numbers
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 1234, "1234"},
        {"0,", 1234567, "1.234.567"},
        {"#,0", 999, "999"},
        {"#,0", 1000, "1.000"},
        {"###,###", 1234, "1.234"},
        {"#", 12, "12"},
        {"#", 0, ""},
        {"000000", 42, "000042"},
        {"#000000", 42, "000042"},
        {"00", 7, "07"},
        {"0.00", 1234.5, "1234,50"},
        {"#0.00", 0.5, "0,50"},
        // literals and sections
        {"0,.0%", 12.34, "12,3%"},
        {edit, 1234567.5, "1 234 567,500"},
        {edit, 12, "12,000"},
        {edit, -12, "-12,000"},
        {edit, -1234, "-1 234,000"},
        {edit, 0, "0"},
        {edit, 0.0001, "0"},
        {edit, -0.0001, "0"},
        {",0.00;-,0.00", -1234.5, "-1.234,50"},
        {",0.00;-,0.00", 1234.5, "1.234,50"},
        {"0.00;(0.00)", -1.5, "(1,50)"},
        {"0.00;", -1.5, "-1,50"},    // an empty negative section: the first, with a minus
        {"0.00;(0.00);", 0, "0,00"}, // an empty zero section: the first
        {"0.00;(0.00);'yok'", 0, "yok"},
        {"\"TL \"0,.#0", 5, "TL 5,00"},
        {"", 1.5, "1,5"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FormatFloat(U(c.format), c.value), U(c.expected)) << c.format << " " << c.value;

    // Values that are not finite ignore the format and come out as fixed words.
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"), std::nan("")), QStringLiteral("NAN"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"), -HUGE_VAL), QStringLiteral("-INF"));
}

TEST_F(TextRoutines, FormatFloatUsesTheRegionalSeparators) {
    // The formats stay as they are for Turkish; only the separators in the result change.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"), 1234567.5), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.###"), 0.25), QStringLiteral("0.25"));
    EXPECT_EQ(FloatToStr(-0.5), QStringLiteral("-0.5"));
}

TEST_F(TextRoutines, FloatToStrAndRounding) {
    struct Case {
        double value;
        const char *expected;
    };
    // The result has no thousand separators and no exponent, even for 1e20. 0.1 + 0.2 is
    // 0.30000000000000004 as a double, so the expected "0,3" shows that the last, inexact digits
    // are rounded off. Minus zero loses its sign.
    const std::vector<Case> texts = {
        {1234.5, "1234,5"},
        {100, "100"},
        {0, "0"},
        {-0.5, "-0,5"},
        {0.1 + 0.2, "0,3"},
        {1e-7, "0,0000001"},
        {1e20, "100000000000000000000"},
        {-0.0, "0"},
    };
    for (const Case &c : texts)
        EXPECT_EQ(FloatToStr(c.value), U(c.expected)) << c.value;

    struct RoundCase {
        double value;
        int decimals;
        double expected;
    };
    // 1.005 and 2.675 are stored slightly below their written values, so rounding the binary value
    // would give 1 and 2.67; the expected 1.01 and 2.68 need rounding on the decimal digits.
    // Negative places round to the left of the decimal point: 1234.5 at -2 gives 1200.
    const std::vector<RoundCase> rounds = {
        {1.005, 2, 1.01},   {2.675, 2, 2.68},   {-2.5, 0, -3}, {2.5, 0, 3},        {0.125, 2, 0.13},
        {1.2344, 3, 1.234}, {1234.5, -2, 1200}, {0.004, 2, 0}, {999.995, 2, 1000},
    };
    for (const RoundCase &c : rounds)
        EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(c.value, c.decimals), c.expected)
            << c.value << " @" << c.decimals;
}

// ---------------------------------------------------------------------------
// Fixed-width filling

TEST_F(TextRoutines, PaddingTrimsAndNeverCuts) {
    struct Case {
        // Holds the result of a finished call, since the routines take different arguments. The
        // loop can therefore name a failing case only by its index.
        QString actual;
        const char *expected;
    };
    // The text is trimmed first, and one already wide enough is returned whole. A width of zero or
    // less adds nothing. CenterText puts the odd place on the right: "ab" in 7 lacks 5, so 2 go
    // left and 3 right. For " ab " in 8 the left part is reckoned from the untrimmed length, (8 -
    // 4) / 2 = 2, and the right side is then filled up to 8.
    const std::vector<Case> cases = {
        {PadLeftZeros(QStringLiteral(" 42 "), 5), "00042"},
        {PadLeftZeros(QStringLiteral("\t5"), 2), "05"},
        {PadRightBlanks(QStringLiteral("ABCDEF"), 3), "ABCDEF"},
        {PadLeft(QStringLiteral("  abc  "), QStringLiteral("0"), 3), "abc"},
        {PadLeft(QStringLiteral("abcd"), QStringLiteral("0"), 3), "abcd"},
        {PadLeft(QStringLiteral("7"), QStringLiteral("0"), 3), "007"},
        {PadLeft(QString(), QStringLiteral("0"), 3), "000"},
        {PadLeft(QStringLiteral("x"), QStringLiteral("0"), 0), "x"},
        {PadLeft(QStringLiteral("x"), QStringLiteral("0"), -4), "x"},
        {PadLeft(QStringLiteral("AB"), QStringLiteral("xy"), 4),
         "xyxyAB"}, // the fill, per missing place
        {PadRight(QStringLiteral("AB"), QStringLiteral("*"), 4), "AB**"},
        {PadRightZeros(QStringLiteral("12"), 4), "1200"},
        {PadLeftBlanks(QStringLiteral("ab"), 4), "  ab"},
        {PadRightBlanks(U(" Şeker"), 7), "Şeker  "},
        {CenterText(QStringLiteral("ab"), u'*', 7), "**ab***"},
        {CenterText(QStringLiteral(" ab "), u'*', 8), "**ab****"}, // padded as if the blanks stayed
        {CenterText(QStringLiteral("abc"), u'-', 4), "abc-"},
        {CenterText(QStringLiteral("abcdefgh"), u'*', 4), "abcdefgh"},
        {CenterText(QString(), u'0', 3), "000"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, U(cases[i].expected)) << "case " << i;
}

// ---------------------------------------------------------------------------
// Amounts in words

TEST_F(TextRoutines, AmountToWords) {
    struct Case {
        const char *text;
        const char *expected;
    };
    // An amount without kuruş ends in "TL " with a blank and has no "KR" part; one below a lira
    // has no words before " TL". Rounding to kuruş comes first and may carry: "0,995" is 100 kuruş
    // and so reads as one lira. "-0,005" becomes one kuruş and keeps its "EKSİ", "-0,001" becomes
    // zero and loses it. Eighteen digits is the longest whole part, not counting zeros in front.
    const std::vector<Case> cases = {
        {"1234,5", "BİNİKİYÜZOTUZDÖRT TL, ELLİ KR"},
        {"1000", "BİN TL "},
        {"2000000", "İKİMİLYON TL "},
        {"101,05", "YÜZBİR TL, BEŞ KR"},
        {"-15", "EKSİ ONBEŞ TL "},
        {"0,75", " TL, YETMİŞBEŞ KR"},
        {"1999", "BİNDOKUZYÜZDOKSANDOKUZ TL "},
        {"1,00", "BİR TL "},
        {"7", "YEDİ TL "},
        {"11000", "ONBİRBİN TL "},
        {"1000000", "BİRMİLYON TL "},
        {"3045", "ÜÇBİNKIRKBEŞ TL "},
        // "BİN" never takes "BİR", also under higher groups
        {"1001000", "BİRMİLYONBİN TL "},
        {"2001001", "İKİMİLYONBİNBİR TL "},
        {"1000001000", "BİRMİLYARBİN TL "},
        // whole kuruş, rounded half away from zero
        {"12,345", "ONİKİ TL, OTUZBEŞ KR"},
        {"12,344", "ONİKİ TL, OTUZDÖRT KR"},
        {"0,995", "BİR TL "},
        {"999,999", "BİN TL "},
        {"-0,005", "EKSİ  TL, BİR KR"},
        // a negative amount that is no amount has no "EKSİ"
        {"-0,001", " TL "},
        {"-0", " TL "},
        {"0", " TL "},
        {"", " TL "},
        {" 5 ", "BEŞ TL "},
        {"999999999999999999",
         "DOKUZYÜZDOKSANDOKUZTRİLYARDOKUZYÜZDOKSANDOKUZTRİLYONDOKUZYÜZDOKSANDOKUZMİLYAR"
         "DOKUZYÜZDOKSANDOKUZMİLYONDOKUZYÜZDOKSANDOKUZBİNDOKUZYÜZDOKSANDOKUZ TL "},
        {"000000000000000000001", "BİR TL "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountToWords(U(c.text)), U(c.expected)) << c.text;

    // Stricter than TextToFloat: thousand separators and a plus sign are refused, and so is a
    // whole part of 19 digits.
    for (const char *bad : {"1.234,5", "12a", "1,2,3", "+5", "1234567890123456789"})
        EXPECT_THROW(AmountToWords(U(bad)), EConvertError) << bad;
}

TEST_F(TextRoutines, AmountToWordsOfAValue) {
    // The overload for a double has to give the same words as the text one, with the double's
    // inexact tail rounded away: 0.1 + 0.2 is 30 kuruş, and 2.675 is 2,68.
    EXPECT_EQ(AmountToWords(1234.5), U("BİNİKİYÜZOTUZDÖRT TL, ELLİ KR"));
    EXPECT_EQ(AmountToWords(0.1 + 0.2), U(" TL, OTUZ KR"));
    EXPECT_EQ(AmountToWords(2.675), U("İKİ TL, ALTMIŞSEKİZ KR"));
    EXPECT_EQ(AmountToWords(-15.0), U("EKSİ ONBEŞ TL "));
    EXPECT_EQ(AmountToWords(1001000.0), U("BİRMİLYONBİN TL "));
}

// ---------------------------------------------------------------------------
// Register amounts and barcodes

TEST_F(TextRoutines, CurrToDigitsGivesWholeKurus) {
    struct Case {
        qint64 raw;
        const char *expected;
    };
    // Raw is in ten-thousandths and the result in kuruş, so 31450 is 314,5 and rounds to 315. At
    // least three digits are written, which keeps a place for the lira: 500 raw is 5 kuruş, "005".
    // The minus stands outside those three, as in "-001", and is left out when the amount rounds
    // to zero, as -40 does.
    const std::vector<Case> cases = {
        {125000, "1250"},
        {70000, "700"},
        {31416, "314"},
        {-25000, "-250"},
        {0, "000"},
        {500, "005"},
        {12345678900, "123456789"},
        {31450, "315"}, // the third and fourth decimals round
        {31449, "314"},
        {-40, "000"},
        {-50, "-001"},
        {999950, "10000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CurrToDigits(Currency::FromRaw(c.raw)), U(c.expected)) << c.raw;
}

TEST_F(TextRoutines, CalcEanCheckDigit) {
    struct Case {
        const char *code;
        char expected;
    };
    // Weights 3 and 1 alternate from the right, so codes of different lengths share one rule. For
    // "329" the sum is 9*3 + 2*1 + 3*3 = 38, and 2 is missing to the next ten. A sum that is
    // already a multiple of ten, like 20 for "55" or 0 for no digits, gives '0' and not ten.
    const std::vector<Case> cases = {
        {"590123412345", '7'}, // EAN-13, weighted sum 83
        {"400638133393", '1'}, // EAN-13, sum 89
        {"9638507", '4'},      // EAN-8, sum 86
        {"329", '2'},          // sum 38
        {"55", '0'},           // sum 20
        {"", '0'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalcEanCheckDigit(U(c.code)), QChar(c.expected)) << c.code;
    // The last one is an Arabic-Indic digit, which Unicode counts as a digit; only 0 to 9 may
    // pass.
    for (const char *bad : {"12A4", "12 4", "٣"})
        EXPECT_THROW(CalcEanCheckDigit(U(bad)), EConvertError) << bad;
}

// ---------------------------------------------------------------------------
// Small text routines

TEST_F(TextRoutines, CharacterFilters) {
    struct Case {
        QString actual;
        QString expected;
    };
    // OnlyDigits also drops digits of other scripts. In RemoveWhitespaceOutsideQuotes each quote
    // switches between keeping and removing, so an unclosed quote protects the rest of the text.
    // Line breaks and Unicode blanks such as the no-break space count as whitespace too.
    const std::vector<Case> cases = {
        {ReverseText(QStringLiteral("8690123")), QStringLiteral("3210968")},
        {ReverseText(U("ğüş")), U("şüğ")},
        {ReverseText(QString()), QString()},
        {OnlyDigits(U("A1-2b3٤")), QStringLiteral("123")},
        {DigitsAndDots(QStringLiteral("IP: <b>192.168.1.10</b>")), QStringLiteral("192.168.1.10")},
        {RemoveWhitespaceOutsideQuotes(QStringLiteral("a b\tc")), QStringLiteral("abc")},
        {RemoveWhitespaceOutsideQuotes(QStringLiteral("\"a b\" c")), QStringLiteral("\"a b\"c")},
        {RemoveWhitespaceOutsideQuotes(QStringLiteral("a\r\n\v\fb")), QStringLiteral("ab")},
        {RemoveWhitespaceOutsideQuotes(U("x\u00A0y\u2003z\u0085\u3000")), QStringLiteral("xyz")},
        {RemoveWhitespaceOutsideQuotes(QStringLiteral("\"open  x")), QStringLiteral("\"open  x")},
        {RemoveWhitespaceOutsideQuotes(QStringLiteral("\"a\" b \"c d\" e")),
         QStringLiteral("\"a\"b\"c d\"e")},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST_F(TextRoutines, VarIfEmpty) {
    const QVariant def(QStringLiteral("def"));
    // Null values and empty strings count as empty. Zero, false and a single blank are real values
    // and must come back unchanged.
    EXPECT_EQ(VarIfEmpty(QVariant(), def), def);
    EXPECT_EQ(VarIfEmpty(QVariant(QString()), def), def);
    EXPECT_EQ(VarIfEmpty(QVariant(QStringLiteral("")), def), def);
    // This variant knows its type, int, but holds no value, so it must be told apart from the
    // QVariant(0) below.
    EXPECT_EQ(VarIfEmpty(QVariant(QMetaType::fromType<int>()), def), def); // a typed null
    EXPECT_EQ(VarIfEmpty(QVariant(0), def), QVariant(0));
    EXPECT_EQ(VarIfEmpty(QVariant(false), def), QVariant(false));
    EXPECT_EQ(VarIfEmpty(QVariant(QStringLiteral(" ")), def), QVariant(QStringLiteral(" ")));
}

// ---------------------------------------------------------------------------
// Turkish letters

TEST_F(TextRoutines, TurkishLettersAndTheirCp857Substitutes) {
    struct Row {
        const char *letter;
        char16_t substitute;
        const char *plain;
    };
    // The twelve substitutes differ from one another, which is what lets Cp857ToTurkish find the
    // way back to the letter.
    const std::vector<Row> rows = {
        {"Ç", 0x20AC, "C"}, {"ü", 0x0081, "u"}, {"ç", 0x2021, "c"}, {"ı", 0x008D, "i"},
        {"ö", 0x201D, "o"}, {"İ", 0x02DC, "I"}, {"Ö", 0x2122, "O"}, {"Ü", 0x0161, "U"},
        {"Ş", 0x009E, "S"}, {"ş", 0x0178, "s"}, {"Ğ", 0x00A6, "G"}, {"ğ", 0x00A7, "g"},
    };
    for (const Row &r : rows) {
        const QString letter = U(r.letter);
        const QString substitute(QChar(r.substitute));
        EXPECT_EQ(TurkishToCp857(letter), substitute) << r.letter;
        EXPECT_EQ(Cp857ToTurkish(substitute), letter) << r.letter;
        EXPECT_EQ(TurkishToAscii(letter), U(r.plain)) << r.letter;
        // TurkishToAscii takes a substitute as well as the letter itself, so text already
        // converted gives the same plain letters.
        EXPECT_EQ(TurkishToAscii(substitute), U(r.plain)) << r.letter;
    }

    // "€" is the substitute for "Ç", so a real euro sign in the text also ends up as "C".
    EXPECT_EQ(TurkishToAscii(U("İstanbul Çarşı 12,50 €")),
              QStringLiteral("Istanbul Carsi 12,50 C"));
    // Letters outside the table, such as "Â" and "ß", pass both ways unchanged. The sample must
    // not contain a substitute such as "€", which Cp857ToTurkish would turn into "Ç".
    const QString mixed = U("Ağır Şişe: ÂÊ é ß 100 TL");
    EXPECT_EQ(Cp857ToTurkish(TurkishToCp857(mixed)), mixed);
    EXPECT_EQ(TurkishToCp857(QStringLiteral("ABC xyz 123")), QStringLiteral("ABC xyz 123"));
    // Only the Turkish letters and their substitutes are replaced, so despite its name the result
    // can still hold characters outside ASCII.
    EXPECT_EQ(TurkishToAscii(U("ÂÊ é")), U("ÂÊ é"));
}

} // namespace
