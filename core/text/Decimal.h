#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Currency;

// How a value is rounded to fewer decimals: an exact half goes away from zero
// (2.5 -> 3, -2.5 -> -3), as the program rounds money and line amounts, or to
// the even neighbour (2.5 -> 2, 3.5 -> 4), as document totals and the
// reports' averages are rounded.
enum class TRounding { HalfAwayFromZero, HalfEven };

// An exact decimal number: a whole mantissa and the count of its decimals
// (12.50 is 1250 with 2), up to 38 digits in all, which holds every column
// the company database declares (prices and quantities of 21 digits with 6
// decimals, unit prices of 38 with 17). Money and quantities that are added
// up in the millions live in this type from the database to the screen, so
// that no binary fraction creeps in on the way. Texts are read and written
// with '.' as the decimal separator whatever the regional settings say (the
// form the databases use); FormatFloat shows them in the regional format.
class TDecimal {
public:
    static constexpr int kMaxDigits = 38;

    constexpr TDecimal() = default;
    TDecimal(int AValue) : fMantissa(AValue) {}
    TDecimal(qint64 AValue) : fMantissa(AValue) {}
    // A double is never taken silently (it would lose its fraction or its
    // digits): FromDouble says what it does.
    TDecimal(double) = delete;
    // The mantissa and its decimals: FromParts(1250, 2) is 12.50.
    static TDecimal FromParts(qint64 AMantissa, int AScale);

    // "-12.345", "+7", ".5", "3." and "1.5e3"; blanks around it are allowed.
    // Nothing when the text is no number or has more than 38 digits that
    // matter.
    static std::optional<TDecimal> Parse(const QString &AText);
    // The same over ALength bytes of ASCII text (a database's own value).
    static std::optional<TDecimal> Parse(const char *AText, qsizetype ALength);
    // The double as it reads to 15 significant digits (the digits a double
    // holds reliably): 0.1 is 0.1, not 0.1000000000000000055511151231257827.
    // Nothing for infinities and NaN.
    static std::optional<TDecimal> FromDouble(double AValue);
    // The value a variant holds: a TDecimal as it is, whole numbers exactly,
    // doubles as FromDouble, texts as Parse. Nothing for NULL or what is no
    // number.
    static std::optional<TDecimal> FromVariant(const QVariant &AValue);
    // Exact both ways: a Currency has four decimals; ToCurrency rounds half
    // away from zero at the fourth and raises EConvertError when the value
    // does not fit a Currency.
    static TDecimal FromCurrency(Currency AValue);
    Currency ToCurrency() const;

    // The shortest text of the value: "-12.5", "100000", "0.000001".
    QString ToString() const;
    // The text with exactly ADecimals decimals (rounded half away from zero).
    QString ToString(int ADecimals) const;
    double ToDouble() const;
    // The whole part, cut towards zero; clamped to the 64-bit range.
    qint64 ToInt64() const;

    // Rounded to ADecimals decimals; a value with fewer decimals is returned
    // as it is.
    TDecimal Rounded(int ADecimals, TRounding ARounding = TRounding::HalfAwayFromZero) const;
    // Whether the value, rounded to AScale decimals, has at most APrecision
    // digits in all (so at most APrecision - AScale before the point).
    bool FitsIn(int APrecision, int AScale) const;
    // Trailing zeros of the decimals dropped (12.50 -> 12.5).
    TDecimal Normalised() const;
    // A * 10^APower / B, exactly, rounded half away from zero to ADecimals
    // decimals; nothing when B is 0 or the quotient leaves 38 digits. The
    // quotient has exactly ADecimals decimals.
    static std::optional<TDecimal> Divide(const TDecimal &A, const TDecimal &B, int ADecimals,
                                          int APower = 0);
    // A / B to ADecimals decimals, rounded as ARounding says.
    static std::optional<TDecimal> Divide(const TDecimal &A, const TDecimal &B, int ADecimals,
                                          TRounding ARounding);
    // A * B, exactly and then rounded to ADecimals decimals as ARounding says;
    // the operands may have any decimals, the product is worked out on all of
    // them. The result has ADecimals decimals unless that many would leave 38
    // digits (a large whole product keeps fewer). EConvertError when the
    // rounded product has more than 38 digits.
    static TDecimal Multiply(const TDecimal &A, const TDecimal &B, int ADecimals,
                             TRounding ARounding = TRounding::HalfAwayFromZero);
    TDecimal Abs() const { return IsNegative() ? -*this : *this; }

    int Scale() const { return fScale; }
    bool IsZero() const { return fMantissa.Lo == 0 && fMantissa.Hi == 0; }
    bool IsNegative() const { return fMantissa.Hi < 0; }
    // Digits before the decimal point (0 for values below 1).
    int IntegerDigits() const;
    // The place of the leading digit: the value's magnitude lies in
    // [10^(Order - 1), 10^Order); 0 for 0.
    int Order() const;

    TDecimal operator-() const;
    // EConvertError when the result has more than 38 digits.
    friend TDecimal operator+(const TDecimal &a, const TDecimal &b);
    friend TDecimal operator-(const TDecimal &a, const TDecimal &b);
    // The exact product, with the decimals of both operands (trailing zeros
    // dropped where the digits would not fit otherwise); EConvertError when
    // it has more than 38 digits.
    friend TDecimal operator*(const TDecimal &a, const TDecimal &b);
    TDecimal &operator+=(const TDecimal &b) { return *this = *this + b; }
    TDecimal &operator-=(const TDecimal &b) { return *this = *this - b; }
    TDecimal &operator*=(const TDecimal &b) { return *this = *this * b; }
    // By value: 12.5 equals 12.50.
    friend bool operator==(const TDecimal &a, const TDecimal &b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const TDecimal &a, const TDecimal &b) {
        return Compare(a, b) <=> 0;
    }
    friend bool operator<(const TDecimal &a, const TDecimal &b) { return Compare(a, b) < 0; }

    // The mantissa's digits without sign, for formatting.
    QString MantissaDigits() const;

private:
    // The 128-bit mantissa kept as two 64-bit words: aligned to 8 bytes and
    // 24 bytes in all with the scale, a decimal fits inside a QVariant
    // instead of on the heap, which a report of a million amounts feels.
    struct TWords {
        quint64 Lo = 0;
        qint64 Hi = 0;
        constexpr TWords() = default;
        constexpr TWords(__int128 AValue) : Lo(quint64(AValue)), Hi(qint64(AValue >> 64)) {}
        constexpr operator __int128() const {
            return __int128((unsigned __int128)quint64(Hi) << 64 | Lo);
        }
    };
    static int Compare(const TDecimal &a, const TDecimal &b);
    static std::optional<TDecimal> Quotient(const TDecimal &A, const TDecimal &B, int ADecimals,
                                            int APower, TRounding ARounding);
    TWords fMantissa;
    int fScale = 0;
};

Q_DECLARE_TYPEINFO(TDecimal, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(TDecimal)

// Whether a variant holds a TDecimal.
inline bool IsDecimal(const QVariant &AValue) {
    return AValue.metaType() == QMetaType::fromType<TDecimal>();
}
