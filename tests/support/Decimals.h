#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <ostream>

// A figure a test writes as a double (a small one, exact in its digits), as a
// movement column of six decimals keeps it.
inline TDecimal DecimalOf(double AValue) {
    return TDecimal::FromDouble(AValue).value_or(TDecimal()).Rounded(6);
}
// A figure written out in its digits.
inline TDecimal DecimalOf(const char *AText) {
    return TDecimal::Parse(QLatin1String(AText)).value_or(TDecimal());
}

// Failures show a decimal's digits rather than its bytes.
inline void PrintTo(const TDecimal &AValue, std::ostream *AOut) {
    *AOut << AValue.ToString().toStdString();
}
