#pragma once
// Exact arithmetic the decimal type has no operator for (products and
// quotients to a chosen scale) works on the mantissa as a 128-bit whole
// number: the value times 10^Scale().
#include "core/text/Decimal.h"

#include <QString>

namespace DecimalWide {
using TWide = __int128;

inline TWide MantissaOf(const TDecimal &AValue) {
    TWide m = 0;
    for (const QChar c : AValue.MantissaDigits())
        m = m * 10 + (c.unicode() - u'0');
    return AValue.IsNegative() ? -m : m;
}

// AMantissa / 10^AScale; zero when it has more digits than a decimal holds.
inline TDecimal FromMantissa(TWide AMantissa, int AScale) {
    const bool negative = AMantissa < 0;
    TWide m = negative ? -AMantissa : AMantissa;
    QString digits;
    do {
        digits.prepend(QChar(char16_t(u'0' + int(m % 10))));
        m /= 10;
    } while (m > 0);
    while (digits.size() <= AScale)
        digits.prepend(QLatin1Char('0'));
    if (AScale > 0)
        digits.insert(digits.size() - AScale, QLatin1Char('.'));
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return TDecimal::Parse(digits).value_or(TDecimal());
}
} // namespace DecimalWide
