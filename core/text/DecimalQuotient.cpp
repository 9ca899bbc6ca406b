#include "core/text/DecimalQuotient.h"

namespace {
// The place of the leading digit: x lies in [10^(Order - 1), 10^Order).
int Order(const TDecimal &AValue) {
    return AValue.Order();
}

// A / B rounded to ADecimals decimals, a negative count rounding to whole
// tens, hundreds ...
std::optional<TDecimal> DivideAt(const TDecimal &A, const TDecimal &B, int ADecimals) {
    // By one (a unit's multiplier, mostly) the quotient is the dividend.
    static const TDecimal kOne(1);
    if (ADecimals >= 0 && B == kOne)
        return ADecimals >= A.Scale() ? A : A.Rounded(ADecimals, TRounding::HalfEven);
    if (ADecimals >= 0)
        return TDecimal::Divide(A, B, qMin(ADecimals, TDecimal::kMaxDigits), TRounding::HalfEven);
    const TDecimal unit = TDecimal::FromParts(1, ADecimals); // 10^-ADecimals
    const auto whole = TDecimal::Divide(A, B * unit, 0, TRounding::HalfEven);
    if (!whole)
        return std::nullopt;
    return *whole * unit;
}
} // namespace

std::optional<TDecimal> DivideSignificant(const TDecimal &A, const TDecimal &B, int ADigits) {
    if (B.IsZero())
        return std::nullopt;
    if (A.IsZero())
        return TDecimal();
    // The quotient's leading digit is at Order(A) - Order(B) or one place
    // higher: the lower guess first, once more a place further when it gave
    // a digit too many. Each try divides the exact operands, so nothing is
    // rounded twice.
    const int decimals = ADigits - (Order(A) - Order(B));
    auto q = DivideAt(A, B, decimals);
    if (q && !q->IsZero() && Order(*q) + decimals > ADigits)
        q = DivideAt(A, B, decimals - 1);
    if (q)
        *q = q->Normalised();
    return q;
}
