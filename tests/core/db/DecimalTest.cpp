// Exact decimals from the procedure layer to the screen: the value type, a
// decimal column and parameter on both databases, exact sums, and the move of
// an older database's columns onto the type.
#include "core/text/Decimal.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "tests/support/TestDatabase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iomanip>
#include <random>

namespace {

// A text that does not parse is recorded as a failure and read as zero, so the calling test goes
// on instead of reading an empty optional.
TDecimal D(const char *text) {
    const auto d = TDecimal::Parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(TDecimal());
}

// Each text is written twice: with a fixed number of decimals, which rounds or pads (12.50 stays
// 12.50, +7 becomes 7.00), and in the shortest form, which drops trailing zeros. A negative zero
// loses its sign in both.
TEST(Decimal, ReadsWritesAndRoundsExactly) {
    struct Case {
        const char *Text;
        int Decimals;
        const char *Rounded; // to Decimals, half away from zero
        const char *Shortest;
    } cases[] = {
        {"999999999999999.999999", 6, "999999999999999.999999", "999999999999999.999999"},
        {"0.000001", 6, "0.000001", "0.000001"},
        {"-0.0000005", 6, "-0.000001", "-0.0000005"},
        {"1.0000005", 6, "1.000001", "1.0000005"},
        {"2.5", 0, "3", "2.5"},
        {"-2.5", 0, "-3", "-2.5"},
        {"12.50", 2, "12.50", "12.5"},
        {"+7", 2, "7.00", "7"},
        {"1.5e3", 1, "1500.0", "1500"},
        {"-0.0", 2, "0.00", "0"},
        {"12345678901234567890123456789012345678", 0, "12345678901234567890123456789012345678",
         "12345678901234567890123456789012345678"},
    };
    for (const Case &c : cases) {
        const TDecimal d = D(c.Text);
        EXPECT_EQ(d.ToString(c.Decimals), QLatin1String(c.Rounded)) << c.Text;
        EXPECT_EQ(d.ToString(), QLatin1String(c.Shortest)) << c.Text;
    }
    // The last text has 39 digits, one more than the longest accepted value in the table above. An
    // unreadable text gives an empty optional and does not throw.
    for (const char *bad :
         {"", "-", "1.2.3", "12a", "1e", "123456789012345678901234567890123456789"})
        EXPECT_FALSE(TDecimal::Parse(QString::fromLatin1(bad)).has_value()) << bad;

    // Equality and order go by value, not by the stored digits: 12.5 equals 12.500 although their
    // decimals differ, and 9.5 is below 10 although 95 is above 10.
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ(D("12.5"), D("12.500"));
    EXPECT_LT(D("-1"), D("0.000001"));
    EXPECT_LT(D("9.5"), D("10"));
    EXPECT_EQ(TDecimal::FromDouble(0.1)->ToString(), QStringLiteral("0.1"));
    // Precision 21 with scale 6 leaves 15 digits before the point, so 10^15, with its 16 digits,
    // is already out. The check is made on the value as rounded to 6 decimals.
    EXPECT_TRUE(D("999999999999999.999999").FitsIn(21, 6));
    EXPECT_FALSE(D("1000000000000000").FitsIn(21, 6));
    EXPECT_TRUE(D("999999999999999.9999994").FitsIn(21, 6));  // rounds down into it
    EXPECT_FALSE(D("999999999999999.9999995").FitsIn(21, 6)); // rounds up out of it
}

// A quotient is exact to its last decimal, where a double's is not (2.675
// is 2.67499999… as a double), and rounds its half away from zero.
TEST(Decimal, DividesExactlyAndRoundsTheHalfAwayFromZero) {
    // Power is a power of ten applied to the quotient before the rounding: 25 / 200 is 0.125,
    // times 10^2 is 12.5, written with three decimals as 12.500. Dividing first and scaling a
    // rounded result would lose digits.
    struct Case {
        const char *A, *B;
        int Decimals, Power;
        const char *Quotient;
    } cases[] = {
        {"5.35", "2", 3, 0, "2.675"},
        {"5.35", "2", 2, 0, "2.68"},
        {"-5.35", "2", 2, 0, "-2.68"},
        {"5.35", "-2", 2, 0, "-2.68"},
        {"1", "3", 6, 0, "0.333333"},
        {"2", "3", 6, 0, "0.666667"},
        {"25", "200", 3, 2, "12.500"},
        {"0.000001", "3", 6, 0, "0.000000"},
        {"123456789012345.123456", "0.000001", 0, 0, "123456789012345123456"},
        {"7", "0.5", 0, 0, "14"},
        {"0", "7", 2, 0, "0.00"},
    };
    for (const Case &c : cases) {
        const auto q = TDecimal::Divide(D(c.A), D(c.B), c.Decimals, c.Power);
        // The quotient is dereferenced next, so an empty one has to end the test here.
        ASSERT_TRUE(q.has_value()) << c.A << " / " << c.B;
        EXPECT_EQ(q->ToString(c.Decimals), QLatin1String(c.Quotient)) << c.A << " / " << c.B;
    }
    // Neither a zero divisor nor a quotient too long for the type throws; both give an empty
    // optional. The second case would need 39 digits, because dividing by 0.1 adds one to the 38
    // of the dividend.
    EXPECT_FALSE(TDecimal::Divide(D("1"), D("0"), 2).has_value());
    EXPECT_FALSE(
        TDecimal::Divide(D("12345678901234567890123456789012345678"), D("0.1"), 0).has_value());
}

// A product is worked out on every digit of both operands, also where the
// intermediate value leaves 38 digits, and rounded once; an exact half goes
// away from zero or to the even neighbour as asked.
TEST(Decimal, MultipliesExactlyAndRoundsEitherWay) {
    // Away and Even differ only on an exact half whose kept digit is even: 1.005 gives 1.01 or
    // 1.00, while 2.675 gives 2.68 both ways because 7 is odd. 12.5 x 0.1 is 1.25, which is no
    // half at all when rounded to a whole number.
    struct Case {
        const char *A, *B;
        int Decimals;
        const char *Away, *Even;
    } cases[] = {
        {"1.005", "1", 2, "1.01", "1.00"},
        {"2.675", "1", 2, "2.68", "2.68"},
        {"0.125", "-1", 2, "-0.13", "-0.12"},
        {"12.5", "0.1", 0, "1", "1"},
        {"2.5", "1", 0, "3", "2"},
        {"3.5", "1", 0, "4", "4"},
        {"1234567890.123456", "1234567890.123456", 6, "1524157875323881726.870921",
         "1524157875323881726.870921"}, // 31 digits before the rounding
        {"999999999999999.999999", "999999999999999.999999", 0, "999999999999999999998000000000",
         "999999999999999999998000000000"}, // 42 digits before the rounding
        {"0.000001", "0.000001", 6, "0.000000", "0.000000"},
        {"0.0000005", "1", 6, "0.000001", "0.000000"},
        {"123456789012345.123456", "100", 6, "12345678901234512.345600",
         "12345678901234512.345600"},
    };
    // Without a rounding argument Multiply takes the half away from zero; HalfEven has to be asked
    // for.
    for (const Case &c : cases) {
        EXPECT_EQ(TDecimal::Multiply(D(c.A), D(c.B), c.Decimals).ToString(c.Decimals),
                  QLatin1String(c.Away))
            << c.A << " x " << c.B;
        EXPECT_EQ(TDecimal::Multiply(D(c.A), D(c.B), c.Decimals, TRounding::HalfEven)
                      .ToString(c.Decimals),
                  QLatin1String(c.Even))
            << c.A << " x " << c.B;
    }
    // Exact: the decimals of both operands, trailing zeros dropped only when
    // the digits would not fit otherwise.
    EXPECT_EQ((D("1.25") * D("-0.4")).ToString(), QStringLiteral("-0.5"));
    // The operands have two decimals and one, so the product is held as -0.500 with scale 3, even
    // though its shortest text is -0.5.
    EXPECT_EQ((D("1.25") * D("-0.4")).Scale(), 3);
    EXPECT_EQ((D("123456789012345.123456") * D("1000000")).ToString(),
              QStringLiteral("123456789012345123456"));
    // Twenty decimals on each side would make forty, with a coefficient of 10^38, which has 39
    // digits. The value survives because its trailing zeros can be dropped.
    EXPECT_EQ((D("0.10000000000000000000") * D("0.10000000000000000000")).ToString(),
              QStringLiteral("0.01"));
    // The product is about 1.5 x 10^38, so it has 39 digits before the point and no decimals to
    // give up. Both the operator and Multiply throw here, unlike Divide, which returns an empty
    // optional; callers have to handle the two differently.
    EXPECT_THROW(D("12345678901234567890") * D("12345678901234567890"), EConvertError);
    EXPECT_THROW(TDecimal::Multiply(D("12345678901234567890"), D("12345678901234567890"), 0),
                 EConvertError);
}

// Half-even matters only on an exact half: 10.125 goes down to 10.12 and 10.135 up to 10.14, while
// 10.1251 is past the half and goes up to 10.13 whatever its neighbour.
TEST(Decimal, RoundsAndDividesAHalfToTheEvenNeighbour) {
    struct Case {
        const char *Value;
        int Decimals;
        const char *Even;
    } rounded[] = {
        {"10.125", 2, "10.12"},   {"10.135", 2, "10.14"}, {"10.1251", 2, "10.13"},
        {"-10.125", 2, "-10.12"}, {"2.5", 0, "2"},        {"-3.5", 0, "-4"},
        {"0.5", 0, "0"},          {"7.12", 2, "7.12"},
    };
    // Both sides are compared in their shortest form, so the number of decimals kept by Rounded
    // plays no part.
    for (const Case &c : rounded)
        EXPECT_EQ(D(c.Value).Rounded(c.Decimals, TRounding::HalfEven).ToString(),
                  D(c.Even).ToString())
            << c.Value;
    struct Quotient {
        const char *A, *B;
        int Decimals;
        const char *Even;
    } quotients[] = {
        {"1", "8", 2, "0.12"}, // 0.125
        {"3", "8", 2, "0.38"}, // 0.375
        {"-1", "8", 2, "-0.12"},
        {"1", "3", 4, "0.3333"},
        {"2", "3", 4, "0.6667"},
        {"0.250001", "2", 2, "0.13"}, // past the half
        {"123456789012345.123456", "0.000007", 6, "17636684144620731922.285714"},
    };
    // The fourth argument is the rounding mode here, where the earlier division test passes a
    // power of ten. The remainder has to be looked at in full: 0.250001 / 2 is 0.1250005, just
    // past the half, so it gives 0.13 and not the even 0.12.
    for (const Quotient &q : quotients) {
        const auto value = TDecimal::Divide(D(q.A), D(q.B), q.Decimals, TRounding::HalfEven);
        ASSERT_TRUE(value.has_value()) << q.A << " / " << q.B;
        EXPECT_EQ(value->ToString(q.Decimals), QLatin1String(q.Even)) << q.A << " / " << q.B;
    }
    EXPECT_FALSE(TDecimal::Divide(D("1"), D("0"), 2, TRounding::HalfEven).has_value());
}

// A double is the one nearest to the decimal, whichever way it is worked
// out; a double becomes the decimal of its 15 significant digits.
TEST(Decimal, ConvertsToTheNearestDoubleAndBack) {
    // The whole numbers sit on both sides of 2^53, up to which a double holds every integer.
    // 9007199254740993 is 2^53 + 1 and has no double of its own, and other texts have more digits
    // than a double can carry, so the conversion must round once, and correctly.
    for (const char *text :
         {"0", "1", "-1", "0.1", "2.675", "-123.456789", "9007199254740991", "-9007199254740991",
          "9007199254740993", "0.9007199254740991", "1.0000000000000000000001",
          "12345678901234567890.123456", "0.0000000000000000000001", "3.14159265358979323846"}) {
        const TDecimal d = D(text);
        // The comparison is exact on purpose; strtod serves as the reference, and a result one bit
        // away is a failure.
        EXPECT_EQ(d.ToDouble(), std::strtod(text, nullptr)) << text;
    }
    struct Case {
        double Value;
        const char *Text;
    };
    // The literal 9007199254740993.0 is already 9007199254740992 as a double, and its 15
    // significant digits make 9007199254740990. In the same way 0.1 + 0.2, stored as
    // 0.30000000000000004, reads as 0.3.
    for (const Case &c : std::initializer_list<Case>{{42, "42"},
                                                     {-7, "-7"},
                                                     {999999999999999, "999999999999999"},
                                                     {1e15, "1000000000000000"},
                                                     {9007199254740993.0, "9007199254740990"},
                                                     {0.1 + 0.2, "0.3"},
                                                     {-2.5, "-2.5"}})
        EXPECT_EQ(TDecimal::FromDouble(c.Value)->ToString(), QLatin1String(c.Text)) << c.Value;
}

// Every double reads as its 15 significant digits, whichever way the value
// is taken apart: prices and quantities of a few decimals, values near a
// half in the last digit, and the whole range of magnitudes.
TEST(Decimal, ReadsADoubleAsItsFifteenDigitsAtEveryMagnitude) {
    // The reference goes through text: %.14e prints one digit before the point and fourteen after
    // it, fifteen in all, and Parse reads the exponent form. 9.95 is printed as
    // 9.95000000000000e+00, and Normalised takes the padding off again.
    auto reference = [](double AValue) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.14e", AValue);
        return TDecimal::Parse(QString::fromLatin1(buf))->Normalised();
    };
    std::vector<double> values{9.95, 12.5,   0.1,     2.675,  1234.5678, 0.0001,
                               1e-5, 1.5e-3, 7.25e14, 3.5e14, 99.995,    0.30000000000000004};
    // The seed is fixed, so a failing value turns up again on the next run with the same library.
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    // 22 powers with 2000 draws of three values each give 132000 doubles, from 10^-6 up to below
    // 10^16. Rounding the smallest draws to two decimals gives 0, so zero is among the tested
    // values too.
    for (int power = -6; power <= 15; ++power)
        for (int i = 0; i < 2000; ++i) {
            const double v = unit(random) * std::pow(10.0, power);
            values.push_back(v);
            values.push_back(-v);
            // Two decimals, as a price is typed.
            values.push_back(std::round(v * 100) / 100);
        }
    // Halfway in the sixteenth digit, where the product alone cannot tell.
    for (qint64 m = 100000000000000; m < 100000000000000 + 2000; ++m)
        values.push_back((double(m) + 0.5) / 1e14);
    // The first of the halfway values is (10^14 + 0.5) / 10^14 = 1.000000000000005, sixteen digits
    // ending in a 5. Whether its last kept digit goes up depends on which side of that half the
    // stored double lies.
    for (const double v : values) {
        const auto d = TDecimal::FromDouble(v);
        // ASSERT stops at the first wrong value; with over a hundred thousand of them, one
        // systematic error would otherwise flood the output. Seventeen digits in the message are
        // enough to identify the double.
        ASSERT_TRUE(d.has_value()) << v;
        ASSERT_EQ(d->ToString(), reference(v).ToString()) << std::setprecision(17) << v;
    }
}

// The raw value of a Currency counts ten-thousandths, so 31416 is 3.1416. Going to a decimal loses
// nothing; coming back rounds to four decimals.
TEST(Decimal, ConvertsExactlyToAndFromCurrency) {
    EXPECT_EQ(TDecimal::FromCurrency(Currency::FromRaw(31416)), D("3.1416"));
    EXPECT_EQ(TDecimal::FromCurrency(Currency::FromRaw(-922337203685477580)).ToString(),
              QStringLiteral("-92233720368547.758"));
    // 3.14165 is 31416.5 ten-thousandths, an exact half. It goes away from zero to 31417; the even
    // neighbour would be 31416.
    EXPECT_EQ(D("3.14165").ToCurrency(), Currency::FromRaw(31417));
    EXPECT_EQ(D("-3.14165").ToCurrency(), Currency::FromRaw(-31417));
    // The first value is exactly the largest 64-bit raw amount. One ten-thousandth more must
    // throw, since wrapping around would turn it into a large negative sum.
    EXPECT_EQ(D("922337203685477.5807").ToCurrency().Raw(), std::numeric_limits<qint64>::max());
    EXPECT_THROW(D("922337203685477.5808").ToCurrency(), EConvertError);
}

// The separators are set explicitly because the expected texts depend on them: comma for the
// decimals, point for the thousands.
TEST(Decimal, FormatsEveryDigitInTheRegionalFormat) {
    OverrideSeparators(QChar(u','), QChar(u'.'));
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"), D("123456789012345.125")),
              QStringLiteral("123.456.789.012.345,13"));
    // The value rounds to -0.0001 at four decimals, so the sign must stay; it would be dropped
    // only if nothing but zeros were left.
    EXPECT_EQ(FormatFloat(QStringLiteral("0,.###0"), D("-0.00005")), QStringLiteral("-0,0001"));
    // All 21 digits have to come out, which a detour through a double could not deliver.
    // FloatToStr puts in no thousands separators.
    EXPECT_EQ(FloatToStr(D("999999999999999.999999")), QStringLiteral("999999999999999,999999"));
    // In a variant it stays itself and still reads as a number.
    const QVariant v = QVariant::fromValue(D("12.5"));
    EXPECT_TRUE(IsDecimal(v));
    EXPECT_EQ(v.toDouble(), 12.5);
    // The variant's own text keeps the point although the regional decimal separator is a comma at
    // this moment, so it is not meant for display.
    EXPECT_EQ(v.toString(), QStringLiteral("12.5"));
}

const QString kTable = QStringLiteral("TBL_ONDALIK_DENEME");
const QString kMoves = QStringLiteral("TBL_ONDALIK_HAREKET");

// The schema and the procedure catalogue are shared by the tests of the process, and SetUp calls
// this before each of them. The guard, keyed by this function's address, lets the tables and
// procedures be added once.
void RegisterDecimalTables() {
    if (!FirstRegistration(&RegisterDecimalTables))
        return;
    TSchema &schema = TSchema::Company();
    // TUTAR takes 15 digits before the point and 6 after it. ORAN has two decimals and a default
    // of 0, which the tests read back from rows inserted without it.
    schema.AddTable({kTable,
                     {TColumnDef{QStringLiteral("AD"), TColumnType::Text, 20},
                      DecimalColumn(QStringLiteral("TUTAR"), 21, 6),
                      DecimalColumn(QStringLiteral("ORAN"), 5, 2, false, 0)},
                     {}});
    // The table must be in the schema by now, because its definition is looked up and dereferenced
    // here. This call provides the SP_ONDALIK_DENEME_INSERT and _LIST procedures the tests use;
    // the movements table gets none and is filled with plain SQL.
    RegisterCrudProcedures(*schema.Table(kTable), TProcCatalogue::Company());
    schema.AddTable({kMoves, {DecimalColumn(QStringLiteral("TUTAR"), 21, 6, true, 0)}, {}});
    // The sum of the movements, as a balance procedure reads it.
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_ONDALIK_HAREKET_TOPLAM"),
                 {},
                 [](TProcContext &ctx) {
                     // DECIMAL_SUB is worked out per row before the summing: 0.10 - 0.05 leaves
                     // 0.05 for each movement. That puts decimal arithmetic inside the query under
                     // test as well as the sum.
                     ctx.Select(QStringLiteral("SELECT SUM(TUTAR) AS TOPLAM, "
                                               "SUM(DECIMAL_SUB(TUTAR, 0.05)) AS FARK FROM "
                                               "TBL_ONDALIK_HAREKET"));
                 },
                 true});
}

class DecimalColumns : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Registration comes first: the tests use the tables without creating them, so the schema has
    // to know them before the database is set up.
    void SetUp() override {
        RegisterDecimalTables();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    // Inserts through the procedure; the refusal's text, empty after success.
    QString Insert(const QString &AName, const QVariant &AValue, qint64 *AID = nullptr) {
        TStoredProc sp(conn.get());
        // The order counts: the name tells Refresh which procedure's parameters to load, and
        // ParamByName can find them only afterwards.
        sp.SetProcedureName(QStringLiteral("SP_ONDALIK_DENEME_INSERT;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@AD")) = AName;
        sp.ParamByName(QStringLiteral("@TUTAR")) = AValue;
        // Only a database error is turned into text; any other exception leaves the function and
        // fails the test.
        try {
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        // The identifier is written after success only, so a refusal leaves the caller's variable
        // as it was.
        if (AID)
            *AID = sp.ReturnValue().toLongLong();
        return QString();
    }
    TDataSet Select(const QString &sql, const std::vector<QVariant> &binds = {}) {
        return QueryToDataSet(*conn, sql, binds);
    }

    // The connection is declared after its database and is therefore destroyed before it.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// The values arrive as decimal, text, double and integer, and all have to end as the same kind of
// decimal. A seventh decimal is rounded half away from zero; a value that needs more than 15
// digits before the point, even only after rounding, is refused.
TEST_P(DecimalColumns, EdgeValuesGoThroughAProcedureAndBackDigitForDigit) {
    struct Case {
        const char *Name;
        QVariant Value;
        const char *Stored; // nullptr: refused
    } cases[] = {
        {"EN BUYUK", QVariant::fromValue(D("999999999999999.999999")), "999999999999999.999999"},
        {"EN KUCUK", QStringLiteral("0.000001"), "0.000001"},
        {"EKSI EN BUYUK", QStringLiteral("-999999999999999.999999"), "-999999999999999.999999"},
        {"EKSI", QVariant::fromValue(D("-123.45")), "-123.45"},
        {"YEDINCI YUKARI", QStringLiteral("1.0000005"), "1.000001"},
        {"YEDINCI EKSI", QStringLiteral("-1.0000005"), "-1.000001"},
        {"YEDINCI ASAGI", QStringLiteral("2.0000004"), "2"},
        {"CIFT", QVariant(0.1), "0.1"},
        {"TAM", QVariant(qint64(42)), "42"},
        {"ASAN", QStringLiteral("1000000000000000"), nullptr},
        {"YUVARLANIP ASAN", QStringLiteral("999999999999999.9999995"), nullptr},
    };
    for (const Case &c : cases) {
        qint64 id = 0;
        const QString refusal = Insert(QLatin1String(c.Name), c.Value, &id);
        // The refusal has to name the parameter and the 21 digits allowed, so that a user can tell
        // which value was too long.
        if (!c.Stored) {
            EXPECT_TRUE(refusal.contains(QLatin1String("@TUTAR"))) << refusal.toStdString();
            EXPECT_TRUE(refusal.contains(QLatin1String("21 basamak"))) << refusal.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal.isEmpty()) << c.Name << ": " << refusal.toStdString();
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_ONDALIK_DENEME_LIST;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = id;
        sp.Open();
        const TField field = sp.FieldByName(QStringLiteral("TUTAR"));
        EXPECT_TRUE(IsDecimal(field.Value())) << c.Name << " " << field.Value().typeName();
        EXPECT_EQ(field.AsDecimal(), D(c.Stored)) << c.Name;
        EXPECT_EQ(field.AsString(), QLatin1String(c.Stored)) << c.Name;
        // The declared default comes back as a decimal too.
        EXPECT_EQ(sp.FieldByName(QStringLiteral("ORAN")).AsDecimal(), TDecimal());
    }
    // Eleven cases less the two refused ones: a refusal must leave no row behind.
    EXPECT_EQ(CountRows(*conn, kTable), 9);

    // Comparisons with literals and bound values, ORDER BY and MIN/MAX go by value.
    TDataSet ordered = Select(QStringLiteral("SELECT AD FROM TBL_ONDALIK_DENEME WHERE TUTAR > 0 "
                                             "AND TUTAR < ? ORDER BY TUTAR"),
                              {QVariant::fromValue(D("100"))});
    QStringList names;
    for (int i = 0; i < ordered.RecordCount(); ++i)
        names << ordered.Value(i, QStringLiteral("AD")).AsString();
    // By value the order is 0.000001, 0.1, 1.000001, 2, 42. Compared as text, 2 and 42 would not
    // even be below 100 and would be missing from the list.
    EXPECT_EQ(names, (QStringList{"EN KUCUK", "CIFT", "YEDINCI YUKARI", "YEDINCI ASAGI", "TAM"}));
    TDataSet extremes = Select(QStringLiteral("SELECT MIN(TUTAR) AS ALT, MAX(TUTAR) AS UST, "
                                              "SUM(TUTAR) AS TOPLAM FROM TBL_ONDALIK_DENEME"));
    EXPECT_EQ(extremes.Value(0, QStringLiteral("ALT")).AsDecimal(), D("-999999999999999.999999"));
    EXPECT_EQ(extremes.Value(0, QStringLiteral("UST")).AsDecimal(), D("999999999999999.999999"));
    // The two largest values cancel out, as do 1.000001 and -1.000001; what is left is 0.000001 -
    // 123.45 + 2 + 0.1 + 42 = -79.349999. A running sum in doubles near 10^15 moves in steps of
    // 0.125 and would lose the small amounts.
    EXPECT_EQ(extremes.Value(0, QStringLiteral("TOPLAM")).AsDecimal(), D("-79.349999"));
    EXPECT_TRUE(IsDecimal(extremes.Value(0, QStringLiteral("TOPLAM")).Value()));
}

TEST_P(DecimalColumns, AMillionMovementsOfTenKurusSumToExactlyOneHundredThousand) {
    // The row count has to stay a multiple of the batch size, since each round inserts a full
    // batch: 2000 statements of 500 rows here.
    constexpr int kRows = 1000000;
    constexpr int kBatch = 500;
    QStringList marks;
    for (int i = 0; i < kBatch; ++i)
        marks << QStringLiteral("(?)");
    const QString sql = QStringLiteral("INSERT INTO TBL_ONDALIK_HAREKET (TUTAR) VALUES ") +
                        marks.join(QStringLiteral(", "));
    const std::vector<QVariant> binds(kBatch, QVariant::fromValue(D("0.10")));
    // One transaction around all the batches spares a commit for each statement.
    conn->BeginTrans();
    for (int done = 0; done < kRows; done += kBatch)
        conn->Exec(sql, binds).finish();
    conn->CommitTrans();

    TStoredProc sp(conn.get());
    sp.SetProcedureName(QStringLiteral("SP_ONDALIK_HAREKET_TOPLAM;1"));
    sp.Parameters.Refresh();
    sp.Open();
    const TField total = sp.FieldByName(QStringLiteral("TOPLAM"));
    EXPECT_TRUE(IsDecimal(total.Value())) << total.Value().typeName();
    // 0.10 has no exact binary form, so a million additions of doubles would drift away from
    // 100000. The exact sum must also arrive as a decimal, not as a double that happens to print
    // well.
    EXPECT_EQ(total.AsDecimal(), D("100000.00"));
    EXPECT_EQ(total.AsString(), QStringLiteral("100000"));
    // One million times 0.05.
    EXPECT_EQ(sp.FieldByName(QStringLiteral("FARK")).AsDecimal(), D("50000"));
}

// A database made before the change: prices as floating-point columns, and
// one price a script wrote as a decimal text (SQLite) or NUMERIC (PostgreSQL),
// the only way an older database could hold all of its 21 digits.
TEST_P(DecimalColumns, AnUpgradeKeepsEveryPriceDigitForDigit) {
    const bool pg = GetParam() == TTestBackend::PostgreSQL;
    // The table made from the current schema is replaced by hand with one of the old shape, so
    // that Apply has something to convert.
    conn->ExecScript(QStringLiteral("DROP TABLE TBL_ONDALIK_DENEME"));
    conn->ExecScript(
        QStringLiteral("CREATE TABLE TBL_ONDALIK_DENEME (ID %1, AD TEXT, TUTAR %2, ORAN %3 "
                       "DEFAULT 0)")
            .arg(pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                    : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                 pg ? QStringLiteral("NUMERIC") : QStringLiteral("TEXT"),
                 pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL")));
    // The cases below count on the keys 1, 2 and 3 being given in the order of these rows.
    conn->ExecScript(QStringLiteral(
        "INSERT INTO TBL_ONDALIK_DENEME (AD, TUTAR, ORAN) VALUES "
        "('UZUN', '123456789012345.123456', 18), ('KISA', '19.99', 0.1), ('BOS', NULL, 99.995)"));
    TSchema::Company().Apply(*conn);

    struct Case {
        qint64 ID;
        const char *Price; // nullptr: NULL
        const char *Rate;
    } cases[] = {{1, "123456789012345.123456", "18"}, {2, "19.99", "0.1"}, {3, nullptr, "100"}};
    // ORAN keeps two decimals, so 99.995 becomes 100: the stored double is read as its 15
    // significant digits first, and the half then goes away from zero. Rounding the binary value
    // directly could give 99.99. A NULL price stays NULL and does not become 0.
    for (const Case &c : cases) {
        TDataSet row = Select(
            QStringLiteral("SELECT TUTAR, ORAN FROM TBL_ONDALIK_DENEME WHERE ID = ?"), {c.ID});
        ASSERT_EQ(row.RecordCount(), 1);
        const TField price = row.FieldByName(QStringLiteral("TUTAR"));
        if (c.Price) {
            EXPECT_TRUE(IsDecimal(price.Value())) << c.ID;
            EXPECT_EQ(price.AsString(), QLatin1String(c.Price)) << c.ID;
        } else {
            EXPECT_TRUE(price.IsNull());
        }
        EXPECT_EQ(row.FieldByName(QStringLiteral("ORAN")).AsDecimal(), D(c.Rate)) << c.ID;
    }
    // The moved column is a decimal column now: it orders and keeps as one.
    EXPECT_EQ(Insert(QStringLiteral("YENI"), QStringLiteral("123456789012345.123457")), QString());
    // The new price differs from UZUN only in its 21st digit, which a double cannot tell apart.
    // NULL is left out because PostgreSQL puts it first in a descending order and SQLite last.
    TDataSet top =
        Select(QStringLiteral("SELECT AD FROM TBL_ONDALIK_DENEME WHERE TUTAR IS NOT NULL "
                              "ORDER BY TUTAR DESC"));
    EXPECT_EQ(top.Value(0, QStringLiteral("AD")).AsString(), QStringLiteral("YENI"));
    EXPECT_EQ(top.Value(1, QStringLiteral("AD")).AsString(), QStringLiteral("UZUN"));
    // A second upgrade finds nothing to move.
    TSchema::Company().Apply(*conn);
    // Three old rows and the one inserted after the first upgrade; the second run must neither
    // drop nor double any.
    EXPECT_EQ(CountRows(*conn, kTable), 4);
}

// The backend's name becomes the suffix of each test, so a failure shows which database it came
// from.
INSTANTIATE_TEST_SUITE_P(Backends, DecimalColumns, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
