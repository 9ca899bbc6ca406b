#include "core/text/Decimal.h"
#include "core/text/TextRoutines.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
using Int128 = __int128;

// 10^38 is the first value beyond 38 digits; 2^127 is about 1.7 * 10^38.
constexpr Int128 Power10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
constexpr auto kPowers = [] {
    std::array<Int128, TDecimal::kMaxDigits + 1> powers{};
    for (int i = 0; i <= TDecimal::kMaxDigits; ++i)
        powers[size_t(i)] = Power10(i);
    return powers;
}();
constexpr Int128 Pow10(int n) {
    return kPowers[size_t(n)];
}
constexpr Int128 kLimit = Pow10(TDecimal::kMaxDigits);
static_assert(sizeof(TDecimal) <= 3 * sizeof(void *) && alignof(TDecimal) <= alignof(double),
              "a decimal is meant to fit inside a QVariant");

Int128 Magnitude(Int128 v) {
    return v < 0 ? -v : v;
}

// a * 10^n, false when it leaves 38 digits.
bool ScaleUp(Int128 a, int n, Int128 &out) {
    if (n == 0)
        return out = a, true;
    if (n > TDecimal::kMaxDigits)
        return a == 0 ? (out = 0, true) : false;
    const Int128 p = Pow10(n);
    if (a != 0 && Magnitude(a) >= kLimit / p)
        return false;
    out = a * p;
    return true;
}

using UInt128 = unsigned __int128;

// Whether a quotient q with the remainder r of the divisor d (both taken
// without their signs) is to move one away from zero.
bool RoundsUp(UInt128 q, UInt128 r, UInt128 d, TRounding ARounding) {
    const UInt128 rest = d - r; // no overflow: r < d
    if (r != rest)
        return r > rest;
    return ARounding == TRounding::HalfAwayFromZero || (q & 1) != 0;
}

// a / 10^n rounded as ARounding says.
Int128 DivideRounded(Int128 a, int n, TRounding ARounding = TRounding::HalfAwayFromZero) {
    if (n <= 0)
        return a;
    if (n > TDecimal::kMaxDigits)
        return 0; // below half of the last place: every |a| < 10^38 rounds to 0
    const UInt128 p = UInt128(Pow10(n));
    const UInt128 m = UInt128(Magnitude(a));
    UInt128 q = m / p;
    if (RoundsUp(q, m % p, p, ARounding))
        ++q;
    return a < 0 ? -Int128(q) : Int128(q);
}

// A magnitude of up to 256 bits, for the products and quotients whose
// intermediate values leave the 128 bits before they are rounded back into
// 38 digits. Four 64-bit words, the lowest first.
struct TWide {
    quint64 W[4] = {0, 0, 0, 0};

    static TWide Of(UInt128 AValue) {
        TWide w;
        w.W[0] = quint64(AValue);
        w.W[1] = quint64(AValue >> 64);
        return w;
    }
    bool Fits128() const { return W[2] == 0 && W[3] == 0; }
    UInt128 Low() const { return UInt128(W[1]) << 64 | W[0]; }
    bool IsZero() const { return (W[0] | W[1] | W[2] | W[3]) == 0; }
    // Times a 64-bit factor; false when the product leaves 256 bits.
    bool MultiplyBy(quint64 AFactor) {
        UInt128 carry = 0;
        for (quint64 &w : W) {
            const UInt128 v = UInt128(w) * AFactor + carry;
            w = quint64(v);
            carry = v >> 64;
        }
        return carry == 0;
    }
    // Divided by a 64-bit divisor; returns the remainder.
    quint64 DivideBy(quint64 ADivisor) {
        UInt128 r = 0;
        for (int i = 3; i >= 0; --i) {
            const UInt128 v = r << 64 | W[i];
            W[i] = quint64(v / ADivisor);
            r = v % ADivisor;
        }
        return quint64(r);
    }
    void Increment() {
        for (quint64 &w : W)
            if (++w != 0)
                break;
    }
};

// The full product of two 128-bit magnitudes.
TWide Product(UInt128 a, UInt128 b) {
    const quint64 a0 = quint64(a), a1 = quint64(a >> 64);
    const quint64 b0 = quint64(b), b1 = quint64(b >> 64);
    const UInt128 p00 = UInt128(a0) * b0, p01 = UInt128(a0) * b1;
    const UInt128 p10 = UInt128(a1) * b0, p11 = UInt128(a1) * b1;
    const UInt128 mid = (p00 >> 64) + quint64(p01) + quint64(p10);
    const UInt128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + p11;
    TWide w;
    w.W[0] = quint64(p00);
    w.W[1] = quint64(mid);
    w.W[2] = quint64(high);
    w.W[3] = quint64(high >> 64);
    return w;
}

constexpr quint64 kTen19 = 10000000000000000000ULL;

// A magnitude times 10^n; false when it leaves 256 bits.
bool ScaleWide(TWide &AValue, int n) {
    for (; n > 0; n -= 19)
        if (!AValue.MultiplyBy(n >= 19 ? kTen19 : quint64(Pow10(n))))
            return false;
    return true;
}

// A magnitude divided by 10^n, rounded as ARounding says (n >= 1).
TWide DropDigits(TWide AValue, int n, TRounding ARounding) {
    // Every digit but the last dropped one only tells whether the rest is zero.
    bool sticky = false;
    while (n > 1) {
        const int step = qMin(n - 1, 19);
        sticky |= AValue.DivideBy(step == 19 ? kTen19 : quint64(Pow10(step))) != 0;
        n -= step;
    }
    const quint64 last = AValue.DivideBy(10);
    const bool up = last > 5 || (last == 5 && (sticky || ARounding == TRounding::HalfAwayFromZero ||
                                               (AValue.W[0] & 1) != 0));
    if (up)
        AValue.Increment();
    return AValue;
}

// AValue / ADivisor rounded as ARounding says, by shift and subtract: the
// divisor of a decimal is below 2^127, so the running remainder fits in 128
// bits.
UInt128 DivideWide(const TWide &AValue, UInt128 ADivisor, TRounding ARounding, bool &AFits) {
    TWide q;
    UInt128 r = 0;
    for (int bit = 255; bit >= 0; --bit) {
        r = r << 1 | ((AValue.W[bit / 64] >> (bit % 64)) & 1);
        if (r >= ADivisor) {
            r -= ADivisor;
            q.W[bit / 64] |= quint64(1) << (bit % 64);
        }
    }
    AFits = q.Fits128();
    UInt128 low = q.Low();
    if (RoundsUp(low, r, ADivisor, ARounding)) {
        if (++low == 0)
            AFits = false;
    }
    return low;
}

QString DigitsOf(Int128 v) {
    if (v == 0)
        return QStringLiteral("0");
    char buf[48];
    int i = 47;
    buf[i] = 0;
    Int128 m = Magnitude(v);
    while (m > 0) {
        buf[--i] = char('0' + int(m % 10));
        m /= 10;
    }
    return QString::fromLatin1(buf + i);
}

[[noreturn]] void TooLong() {
    throw EConvertError(QStringLiteral("Sayı %1 basamağı aşıyor.").arg(TDecimal::kMaxDigits));
}

[[maybe_unused]] const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<TDecimal, double>(&TDecimal::ToDouble);
    QMetaType::registerConverter<TDecimal, QString>([](const TDecimal &d) { return d.ToString(); });
    QMetaType::registerConverter<TDecimal, qlonglong>(
        [](const TDecimal &d) { return qlonglong(d.ToInt64()); });
    return true;
}();
} // namespace

TDecimal TDecimal::FromParts(qint64 AMantissa, int AScale) {
    TDecimal d;
    d.fMantissa = AMantissa;
    d.fScale = AScale;
    if (AScale < 0) {
        Int128 m = 0;
        if (!ScaleUp(AMantissa, -AScale, m))
            TooLong();
        d.fMantissa = m;
        d.fScale = 0;
    }
    return d;
}

std::optional<TDecimal> TDecimal::Parse(const QString &AText) {
    // A database's decimal text is short: it is read without a copy on the heap.
    char buf[64];
    if (AText.size() <= qsizetype(sizeof buf)) {
        qsizetype n = 0;
        for (const QChar c : AText) {
            const char16_t u = c.unicode();
            buf[n++] = u < 0x80 ? char(u) : '?';
        }
        return Parse(buf, n);
    }
    const QByteArray text = AText.toLatin1();
    return Parse(text.constData(), text.size());
}

std::optional<TDecimal> TDecimal::Parse(const char *AText, qsizetype ALength) {
    const char *p = AText;
    const char *end = AText + ALength;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    while (end > p && (end[-1] == ' ' || (end[-1] >= '\t' && end[-1] <= '\r')))
        --end;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    Int128 m = 0;
    int digits = 0, scale = 0;
    bool any = false, point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        any = true;
        if (digits > 0 || c != '0')
            ++digits;
        if (digits > kMaxDigits)
            return std::nullopt;
        m = m * 10 + (c - '0');
        if (point)
            ++scale;
    }
    if (!any)
        return std::nullopt;
    int exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        bool ok = false;
        exponent = QByteArray(p + 1, end - p - 1).toInt(&ok);
        if (!ok || std::abs(exponent) > 2 * kMaxDigits)
            return std::nullopt;
        p = end;
    }
    if (p != end)
        return std::nullopt;
    scale -= exponent;
    if (scale < 0) {
        if (!ScaleUp(m, -scale, m))
            return std::nullopt;
        scale = 0;
    }
    // Decimals beyond 38 places are below anything a column keeps.
    if (scale > kMaxDigits) {
        m = DivideRounded(m, scale - kMaxDigits);
        scale = kMaxDigits;
    }
    TDecimal d;
    d.fMantissa = negative ? -m : m;
    d.fScale = scale;
    return d;
}

std::optional<TDecimal> TDecimal::FromDouble(double AValue) {
    if (!std::isfinite(AValue))
        return std::nullopt;
    if (AValue == 0)
        return TDecimal();
    // A whole number of at most 15 digits is what the text below gives too.
    if (std::fabs(AValue) < 1e15 && AValue == std::trunc(AValue))
        return TDecimal(qint64(AValue));
    // The 15 digits from one product with a power of ten: the product is
    // within 1/16 of the exact one (it stays below 2^50), so it rounds to the
    // same whole number as the text does unless it lies near a half; those,
    // and the very small, take the text. Prices and quantities come here by
    // the million.
    const double magnitude = std::fabs(AValue);
    if (magnitude >= 1e-4) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                             1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                             1e14, 1e15, 1e16, 1e17, 1e18};
        int scale = 0;
        while (scale < 18 && magnitude * kPowers[scale] < 1e14)
            ++scale;
        const double product = magnitude * kPowers[scale];
        const double whole = std::floor(product);
        const double fraction = product - whole;
        if (product >= 1e14 + 1 && product < 1e15 - 1 && std::fabs(fraction - 0.5) > 0.125) {
            const qint64 digits = qint64(whole) + (fraction > 0.5 ? 1 : 0);
            return FromParts(AValue < 0 ? -digits : digits, scale).Normalised();
        }
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", AValue);
    auto d = Parse(QString::fromLatin1(buf));
    if (d)
        *d = d->Normalised();
    return d;
}

std::optional<TDecimal> TDecimal::FromVariant(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (IsDecimal(v))
        return *static_cast<const TDecimal *>(v.constData());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return TDecimal(v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return TDecimal(qint64(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        TDecimal d;
        d.fMantissa = Int128(v.toULongLong());
        return d;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(v.toDouble());
    case QMetaType::QString:
        return Parse(*static_cast<const QString *>(v.constData()));
    case QMetaType::QByteArray:
        return Parse(v.toString());
    default:
        return std::nullopt;
    }
}

TDecimal TDecimal::FromCurrency(Currency AValue) {
    return FromParts(AValue.Raw(), 4);
}

Currency TDecimal::ToCurrency() const {
    const Int128 raw = Rounded(4).fMantissa;
    Int128 m = raw;
    const int scale = Rounded(4).fScale;
    if (scale < 4 && !ScaleUp(raw, 4 - scale, m))
        m = kLimit; // beyond any Currency
    if (m > std::numeric_limits<qint64>::max() || m < std::numeric_limits<qint64>::min())
        throw EConvertError(QStringLiteral("'%1' geçerli bir para değeri değil.").arg(ToString()));
    return Currency::FromRaw(qint64(m));
}

QString TDecimal::MantissaDigits() const {
    return DigitsOf(fMantissa);
}

QString TDecimal::ToString() const {
    return Normalised().ToString(Normalised().fScale);
}

QString TDecimal::ToString(int ADecimals) const {
    ADecimals = qMax(0, ADecimals);
    const TDecimal r = Rounded(ADecimals);
    Int128 m = r.fMantissa;
    if (r.fScale < ADecimals && !ScaleUp(m, ADecimals - r.fScale, m)) {
        // More decimals asked for than 38 digits hold: pad the text instead.
        QString text = r.ToString(r.fScale);
        if (r.fScale == 0)
            text += u'.';
        return text + QString(ADecimals - r.fScale, u'0');
    }
    QString digits = DigitsOf(m);
    if (digits.size() <= ADecimals)
        digits.prepend(QString(ADecimals - digits.size() + 1, u'0'));
    if (ADecimals > 0)
        digits.insert(digits.size() - ADecimals, u'.');
    return m < 0 ? QStringLiteral("-") + digits : digits;
}

double TDecimal::ToDouble() const {
    // A mantissa a double holds exactly over a power of ten a double holds
    // exactly: one division, rounded as IEEE rounds it, is the nearest double.
    constexpr Int128 kExact = Int128(1) << 53;
    const Int128 m = fMantissa;
    if (fScale >= 0 && fScale <= 22 && m < kExact && m > -kExact) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return double(qint64(m)) / kTens[fScale];
    }
    // Otherwise through the text, so that the double is the one nearest to the value.
    const QByteArray text = ToString().toLatin1();
    return std::strtod(text.constData(), nullptr);
}

qint64 TDecimal::ToInt64() const {
    Int128 whole = fMantissa;
    if (fScale > 0)
        whole = fScale > kMaxDigits ? 0 : fMantissa / Pow10(fScale);
    if (whole > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (whole < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

TDecimal TDecimal::Rounded(int ADecimals, TRounding ARounding) const {
    ADecimals = qMax(0, ADecimals);
    if (ADecimals >= fScale)
        return *this;
    TDecimal d;
    d.fMantissa = DivideRounded(fMantissa, fScale - ADecimals, ARounding);
    d.fScale = ADecimals;
    return d;
}

bool TDecimal::FitsIn(int APrecision, int AScale) const {
    const TDecimal r = Rounded(AScale);
    const int whole = APrecision - AScale;
    Int128 limit = 0;
    if (!ScaleUp(1, whole + r.fScale, limit))
        return true; // 38 digits hold it, so the column does
    return Magnitude(r.fMantissa) < limit;
}

TDecimal TDecimal::Normalised() const {
    TDecimal d = *this;
    while (d.fScale > 0 && d.fMantissa % 10 == 0) {
        d.fMantissa = d.fMantissa / 10;
        --d.fScale;
    }
    if (d.fMantissa == 0)
        d.fScale = 0;
    return d;
}

std::optional<TDecimal> TDecimal::Divide(const TDecimal &A, const TDecimal &B, int ADecimals,
                                         int APower) {
    return Quotient(A, B, ADecimals, APower, TRounding::HalfAwayFromZero);
}

std::optional<TDecimal> TDecimal::Divide(const TDecimal &A, const TDecimal &B, int ADecimals,
                                         TRounding ARounding) {
    return Quotient(A, B, ADecimals, 0, ARounding);
}

std::optional<TDecimal> TDecimal::Quotient(const TDecimal &A, const TDecimal &B, int ADecimals,
                                           int APower, TRounding ARounding) {
    if (B.IsZero())
        return std::nullopt;
    ADecimals = qMax(0, ADecimals);
    // The quotient's mantissa: mA * 10^(APower + ADecimals + sB - sA) / mB,
    // worked out on every digit (the numerator in up to 256 bits), so that
    // the rounding sees the true remainder.
    const int k = APower + ADecimals + B.fScale - A.fScale;
    const bool negative = (Int128(A.fMantissa) < 0) != (Int128(B.fMantissa) < 0);
    UInt128 den = UInt128(Magnitude(B.fMantissa));
    TWide num = TWide::Of(UInt128(Magnitude(A.fMantissa)));
    if (k >= 0) {
        if (!ScaleWide(num, k))
            return std::nullopt;
    } else {
        TWide scaled = TWide::Of(den);
        // A divisor beyond 128 bits is more than twice any mantissa: the
        // quotient rounds to 0.
        if (!ScaleWide(scaled, -k) || !scaled.Fits128())
            return FromParts(0, ADecimals);
        den = scaled.Low();
    }
    UInt128 q = 0;
    if (num.Fits128()) {
        const UInt128 n = num.Low();
        q = n / den;
        if (RoundsUp(q, n % den, den, ARounding))
            ++q;
    } else {
        bool fits = false;
        q = DivideWide(num, den, ARounding, fits);
        if (!fits)
            return std::nullopt;
    }
    if (q >= UInt128(kLimit))
        return std::nullopt;
    TDecimal d;
    d.fMantissa = negative ? -Int128(q) : Int128(q);
    d.fScale = ADecimals;
    return d;
}

TDecimal TDecimal::Multiply(const TDecimal &A, const TDecimal &B, int ADecimals,
                            TRounding ARounding) {
    ADecimals = qMax(0, ADecimals);
    const bool negative = (Int128(A.fMantissa) < 0) != (Int128(B.fMantissa) < 0);
    TWide p = Product(UInt128(Magnitude(A.fMantissa)), UInt128(Magnitude(B.fMantissa)));
    int scale = A.fScale + B.fScale;
    if (scale > ADecimals) {
        p = DropDigits(p, scale - ADecimals, ARounding);
        scale = ADecimals;
    }
    if (!p.Fits128() || p.Low() >= UInt128(kLimit))
        TooLong();
    Int128 m = Int128(p.Low());
    // As many decimals as asked where the digits allow.
    Int128 padded = 0;
    if (scale < ADecimals && ScaleUp(m, ADecimals - scale, padded)) {
        m = padded;
        scale = ADecimals;
    }
    TDecimal d;
    d.fMantissa = negative ? -m : m;
    d.fScale = scale;
    return d;
}

TDecimal operator*(const TDecimal &a, const TDecimal &b) {
    const bool negative = (Int128(a.fMantissa) < 0) != (Int128(b.fMantissa) < 0);
    TWide p = Product(UInt128(Magnitude(a.fMantissa)), UInt128(Magnitude(b.fMantissa)));
    int scale = a.fScale + b.fScale;
    // Trailing zeros of the decimals carry nothing: they go before the digits
    // are found too many.
    while (scale > 0 &&
           (!p.Fits128() || p.Low() >= UInt128(kLimit) || scale > TDecimal::kMaxDigits)) {
        TWide rest = p;
        if (rest.DivideBy(10) != 0)
            break;
        p = rest;
        --scale;
    }
    if (!p.Fits128() || p.Low() >= UInt128(kLimit) || scale > TDecimal::kMaxDigits)
        TooLong();
    TDecimal d;
    const Int128 m = Int128(p.Low());
    d.fMantissa = negative ? -m : m;
    d.fScale = scale;
    return d;
}

int TDecimal::IntegerDigits() const {
    if (fScale > kMaxDigits)
        return 0;
    const Int128 whole = Magnitude(fScale > 0 ? fMantissa / Pow10(fScale) : Int128(fMantissa));
    return whole == 0 ? 0 : int(DigitsOf(whole).size());
}

int TDecimal::Order() const {
    if (IsZero())
        return 0;
    const Int128 m = Magnitude(fMantissa);
    int digits = 1;
    for (Int128 p = 10; digits < 39 && m >= p; p *= 10)
        if (++digits == 39)
            break;
    return digits - fScale;
}

TDecimal TDecimal::operator-() const {
    TDecimal d = *this;
    d.fMantissa = -Int128(d.fMantissa);
    return d;
}

TDecimal operator+(const TDecimal &a, const TDecimal &b) {
    const int scale = qMax(a.fScale, b.fScale);
    Int128 x = 0, y = 0;
    if (!ScaleUp(a.fMantissa, scale - a.fScale, x) || !ScaleUp(b.fMantissa, scale - b.fScale, y))
        TooLong();
    const Int128 sum = x + y;
    if (Magnitude(sum) >= kLimit)
        TooLong();
    TDecimal d;
    d.fMantissa = sum;
    d.fScale = scale;
    return d;
}

TDecimal operator-(const TDecimal &a, const TDecimal &b) {
    return a + (-b);
}

int TDecimal::Compare(const TDecimal &a, const TDecimal &b) {
    if ((a.fMantissa < 0) != (b.fMantissa < 0))
        return a.fMantissa < 0 ? -1 : 1;
    Int128 x = a.fMantissa, y = b.fMantissa;
    if (a.fScale < b.fScale && !ScaleUp(a.fMantissa, b.fScale - a.fScale, x))
        return a.fMantissa < 0 ? -1 : 1; // a is beyond anything b can be
    if (b.fScale < a.fScale && !ScaleUp(b.fMantissa, a.fScale - b.fScale, y))
        return b.fMantissa < 0 ? 1 : -1;
    return x < y ? -1 : (x > y ? 1 : 0);
}
