#include "accounts/db/CariStokDonus.h"
#include "core/text/DecimalWide.h"

namespace {
using Int = __int128;

struct TParts {
    Int Mantissa = 0;
    int Scale = 0;
};

TParts PartsOf(const TDecimal &AValue) {
    TParts p;
    const QString text = AValue.Normalised().ToString();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        p.Scale = int(text.size() - point - 1);
    bool negative = false;
    for (QChar c : text) {
        if (c == QLatin1Char('-'))
            negative = true;
        else if (c.isDigit())
            p.Mantissa = p.Mantissa * 10 + c.digitValue();
    }
    if (negative)
        p.Mantissa = -p.Mantissa;
    return p;
}

Int Power10(int AExponent) {
    Int p = 1;
    for (int i = 0; i < AExponent; ++i)
        p *= 10;
    return p;
}

// N / D to the nearest whole number, an exact half to the even one.
Int DivideRounded(Int N, Int D) {
    if (D < 0)
        N = -N, D = -D;
    Int q = N / D, r = N % D;
    const Int twice = (r < 0 ? -r : r) * 2;
    if (twice > D || (twice == D && q % 2 != 0))
        q += N < 0 ? -1 : 1;
    return q;
}

bool Fits(int ADigits) {
    // An __int128 holds 38 decimal digits.
    return ADigits <= 37;
}

int Digits(Int AValue) {
    int n = 0;
    for (AValue = AValue < 0 ? -AValue : AValue; AValue > 0; AValue /= 10)
        ++n;
    return n;
}
} // namespace

TDecimal DivideHalfEven(const TDecimal &A, const TDecimal &B, int ADecimals) {
    if (B.IsZero())
        return TDecimal();
    const TParts a = PartsOf(A), b = PartsOf(B);
    // A / B * 10^d = (ma * 10^(sb + d)) / (mb * 10^sa)
    const int up = b.Scale + ADecimals;
    if (!Fits(Digits(a.Mantissa) + up) || !Fits(Digits(b.Mantissa) + a.Scale))
        return TDecimal::FromDouble(A.ToDouble() / B.ToDouble())
            .value_or(TDecimal())
            .Rounded(ADecimals);
    return DecimalWide::FromMantissa(
        DivideRounded(a.Mantissa * Power10(up), b.Mantissa * Power10(a.Scale)), ADecimals);
}

TDecimal MultiplyHalfEven(const TDecimal &A, const TDecimal &B, int ADecimals) {
    const TParts a = PartsOf(A), b = PartsOf(B);
    if (!Fits(Digits(a.Mantissa) + Digits(b.Mantissa)))
        return TDecimal::FromDouble(A.ToDouble() * B.ToDouble())
            .value_or(TDecimal())
            .Rounded(ADecimals);
    const Int product = a.Mantissa * b.Mantissa;
    const int scale = a.Scale + b.Scale;
    if (scale <= ADecimals)
        return DecimalWide::FromMantissa(product, scale);
    return DecimalWide::FromMantissa(DivideRounded(product, Power10(scale - ADecimals)), ADecimals);
}

TCariStokDonus CariStokDonus(const TDecimal &AOrtCikisFiyat, const TDecimal &AOran,
                             const TDecimal &AOrtGirisFiyat, const TDecimal &AGirenMiktar) {
    TCariStokDonus d;
    if (TDecimal() < AOran)
        d.Fiyat = DivideHalfEven(AOrtCikisFiyat, AOran, 4);
    d.Tutar = MultiplyHalfEven(AOrtGirisFiyat - d.Fiyat, AGirenMiktar, 2);
    return d;
}
