#include "core/text/DecimalQuotient.h"

#include <gtest/gtest.h>

namespace {
TDecimal D(const char *AText) {
    return TDecimal::Parse(QLatin1String(AText)).value();
}

// Quotients to 15 significant digits, halves to the even neighbour, whatever
// the size of the quotient; worked out by long division.
TEST(DecimalQuotient, FifteenSignificantDigitsHalvesToEven) {
    struct TCase {
        const char *A, *B, *Quotient;
    } cases[] = {
        {"1", "3", "0.333333333333333"},
        {"2", "3", "0.666666666666667"},
        {"10", "3", "3.33333333333333"},
        {"9", "3", "3"},
        {"-1", "3", "-0.333333333333333"},
        {"1", "-8", "-0.125"},
        {"2500", "59", "42.3728813559322"},
        {"50", "1.18", "42.3728813559322"},
        {"0.0000001", "3", "0.0000000333333333333333"},
        {"100000000000000000000", "3", "33333333333333300000"},
        {"999999999999999.5", "1", "1000000000000000"},
        // Exact ties of the 16th digit.
        {"1234567890123455", "10", "123456789012346"},
        {"1234567890123445", "10", "123456789012344"},
        {"0", "7", "0"},
    };
    for (const TCase &c : cases) {
        const std::optional<TDecimal> q = DivideSignificant(D(c.A), D(c.B));
        ASSERT_TRUE(q) << c.A << " / " << c.B;
        EXPECT_EQ(q->ToString(), QLatin1String(c.Quotient)) << c.A << " / " << c.B;
    }
    EXPECT_FALSE(DivideSignificant(D("1"), D("0")));
    EXPECT_EQ(DivideSignificant(D("1"), D("3"), 4)->ToString(), QLatin1String("0.3333"));
}
} // namespace
