#pragma once
#include "core/text/Decimal.h"

#include <optional>

// A / B to ADigits significant digits, halves to the even neighbour: the
// quotient that the line arithmetic of the documents takes wherever it
// divides, as many digits as a double holds reliably, so that a product of
// the quotient stays inside a decimal's 38 digits. A quotient below 10^-38
// keeps the digits 38 decimals give it. Nothing when B is 0.
std::optional<TDecimal> DivideSignificant(const TDecimal &A, const TDecimal &B, int ADigits = 15);
