#include "core/text/TextRoutines.h"
#include "core/text/Regional.h"

#include <QtNumeric>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// ---------------------------------------------------------------------------
// Decimal numbers as digit strings. Formatting, rounding and parsing work on
// the decimal digits, not on the binary double, so that a half at the last
// place is a half (1.005 reads as 1.00500000000000 and rounds up) and currency
// texts are read exactly.

// value = 0.Digits × 10^Exponent; Digits has no leading or trailing zeros and
// is empty for zero.
struct TDigits {
    bool Negative = false;
    QString Digits;
    int Exponent = 0;

    // Holds only after Normalise, since a leftover "000" would not count as zero.
    bool IsZero() const { return Digits.isEmpty(); }
};

// Restores the form the other helpers rely on. Each leading zero dropped lowers Exponent by one:
// 0.05 arrives as "005" with Exponent 1 and leaves as "5" with Exponent -1. Trailing zeros go
// without touching Exponent, because the point is counted from the left.
void Normalise(TDigits &d) {
    qsizetype lead = 0;
    while (lead < d.Digits.size() && d.Digits.at(lead) == u'0')
        ++lead;
    d.Digits.remove(0, lead);
    d.Exponent -= int(lead);
    qsizetype end = d.Digits.size();
    while (end > 0 && d.Digits.at(end - 1) == u'0')
        --end;
    d.Digits.truncate(end);
    // Zero has one form only, without a sign, so a value that rounds away can never print as "-0".
    if (d.Digits.isEmpty()) {
        d.Exponent = 0;
        d.Negative = false;
    }
}

// The double to 15 significant digits, the precision a double holds reliably.
TDigits FromDouble(double value) {
    TDigits d;
    // A value that is not finite would come out as zero here, so the callers test for it first.
    if (value == 0.0 || !std::isfinite(value))
        return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // d.dddddddddddddde±x
    const QString text = QString::fromLatin1(buf);
    const qsizetype e = text.indexOf(u'e');
    d.Negative = value < 0;
    // Skips the character at index 1, the decimal point. 1234.5 prints as "1.23450000000000e+03":
    // the digits are "123450000000000", and the power 3 plus one gives Exponent 4, because the
    // point now stands before the first digit.
    d.Digits = text.left(1) + text.mid(2, e - 2);
    d.Exponent = text.mid(e + 1).toInt() + 1;
    Normalise(d);
    return d;
}

// The exact digits of a decimal, without the detour through a double.
TDigits FromExact(const ::TDecimal &value) {
    TDigits d;
    d.Negative = value.IsNegative();
    d.Digits = value.MantissaDigits();
    // Scale counts the digits after the point, so the rest stand before it: "1250" with scale 2
    // gives Exponent 2, and Normalise leaves "125", which is 12.5.
    d.Exponent = int(d.Digits.size()) - value.Scale();
    Normalise(d);
    return d;
}

// Half away from zero, keeping `decimals` places after the point.
TDigits RoundAt(TDigits d, int decimals) {
    // 1.005 is "1005" with Exponent 1; for two decimals three digits stay, the fourth is a 5, and
    // "100" becomes "101", that is 1.01. A negative `decimals` rounds before the point: 1250 at -2
    // gives 1300.
    const int keep = d.Exponent + decimals; // digits that stay
    if (keep >= d.Digits.size())
        return d;
    // The first digit lies at least one place beyond the rounding digit, so the value is under
    // half a unit: 0.004 at one decimal is zero. When keep is exactly 0 the first digit still
    // decides, and 0.05 at one decimal becomes 0.1.
    if (keep < 0) {
        d.Digits.clear();
        Normalise(d);
        return d;
    }
    const bool up = d.Digits.at(keep) >= u'5';
    d.Digits.truncate(keep);
    if (up) {
        qsizetype i = d.Digits.size() - 1;
        while (i >= 0 && d.Digits.at(i) == u'9') {
            d.Digits[i] = u'0';
            --i;
        }
        // Every kept digit was a 9, or none was kept. The new leading 1 moves the point one place:
        // 9.99 at one decimal goes from "99" to "100" with Exponent 2, which is 10.
        if (i < 0) {
            d.Digits.prepend(u'1');
            ++d.Exponent;
        } else {
            d.Digits[i] = QChar(d.Digits.at(i).unicode() + 1);
        }
    }
    Normalise(d);
    return d;
}

// Empty for values below 1; the callers decide whether a "0" is written. Zeros that Normalise cut
// off come back here: "12" with Exponent 4 gives "1200".
QString IntegerDigits(const TDigits &d) {
    if (d.Exponent <= 0)
        return QString();
    QString s = d.Digits.left(d.Exponent);
    return s + QString(d.Exponent - s.size(), u'0');
}

// Puts back the zeros between the point and the first digit: "5" with Exponent -1 gives "05". A
// whole number gives an empty text.
QString FractionDigits(const TDigits &d) {
    if (d.Exponent >= 0)
        return d.Digits.mid(d.Exponent);
    return QString(-d.Exponent, u'0') + d.Digits;
}

double ToDouble(const TDigits &d) {
    if (d.IsZero())
        return 0.0;
    const QByteArray text =
        (d.Negative ? "-0." : "0.") + d.Digits.toLatin1() + 'e' + QByteArray::number(d.Exponent);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        return value;
    // Out of the double's range: too large is infinite (and refused by the
    // callers), too small is zero.
    const double magnitude = d.Exponent > 0 ? HUGE_VAL : 0.0;
    return d.Negative ? -magnitude : magnitude;
}

QString InvalidNumber(const QString &text) {
    return QStringLiteral("'%1' geçerli bir sayı değil.").arg(text);
}

// Trims what the program has always trimmed: blanks and control characters.
QString TrimBlanks(const QString &text) {
    // Compares codes up to 0x20 instead of using QString::trimmed, so control characters such as
    // 0x01 go as well, while a no-break space stays.
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// QChar::isDigit would also accept digits of other scripts, and the code here gets digit values by
// subtracting '0'.
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads a number typed by a user or stored as text; nothing when it is none.
std::optional<TDigits> ParseNumber(const QString &AText) {
    QString s = AText;
    const QChar thousand = ThousandSeparator();
    // Separators go wherever they stand; their grouping is not checked. With "." as the thousand
    // separator, "1.234,56" is read as 1234,56 and "1.5" as 15.
    if (!thousand.isNull())
        s.remove(thousand);
    s = TrimBlanks(s);
    const QChar sep = DecimalSeparator();

    TDigits d;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
        d.Negative = s.at(i) == u'-';
        ++i;
    }
    QString whole, fraction;
    while (i < s.size() && IsAsciiDigit(s.at(i)))
        whole += s.at(i++);
    // Digits may be missing on one side of the separator, so "5," and ",5" are numbers, while a
    // lone "," is refused below.
    if (i < s.size() && s.at(i) == sep) {
        ++i;
        while (i < s.size() && IsAsciiDigit(s.at(i)))
            fraction += s.at(i++);
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    qint64 exponent = 0;
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) {
            negativeExponent = s.at(i) == u'-';
            ++i;
        }
        const qsizetype start = i;
        while (i < s.size() && IsAsciiDigit(s.at(i))) {
            exponent = exponent * 10 + (s.at(i).unicode() - u'0');
            // The limit keeps the running product small and lets the sum with the digit count
            // below fit an int. It applies to negative exponents too.
            if (exponent > 100000)
                return std::nullopt;
            ++i;
        }
        // An "E" must be followed by at least one digit; "5E" and "5E+" are no numbers.
        if (i == start)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Whatever is left over, such as a second decimal separator, an inner blank or a unit, makes
    // the whole text invalid instead of being cut off.
    if (i != s.size())
        return std::nullopt;
    d.Digits = whole + fraction;
    // "1,5E3" has one whole digit and exponent 3, so "15" gets Exponent 4: 0.15 × 10^4 = 1500.
    d.Exponent = int(whole.size() + exponent);
    Normalise(d);
    return d;
}

// A number too large for a double, such as "1E400", counts as no number; one too small becomes 0.
std::optional<double> ParseFloat(const QString &AText) {
    const auto d = ParseNumber(AText);
    if (!d)
        return std::nullopt;
    const double value = ToDouble(*d);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Builds the raw value, the amount times 10000, digit by digit with no double in between. 12.5 is
// "125" with Exponent 2, so six places are read, the missing ones as 0, and the raw value is
// 125000.
std::optional<Currency> DecimalToCurrency(const TDigits &value) {
    const TDigits d = RoundAt(value, 4);
    if (d.IsZero())
        return Currency();
    const int places = d.Exponent + 4; // digits of the raw value
    // The largest qint64 has 19 digits, so more can never fit; with exactly 19 the overflow checks
    // in the loop decide.
    if (places > 19)
        return std::nullopt;
    qint64 raw = 0;
    for (int k = 0; k < places; ++k) {
        const int digit = k < d.Digits.size() ? d.Digits.at(k).unicode() - u'0' : 0;
        if (qMulOverflow(raw, qint64(10), &raw) || qAddOverflow(raw, qint64(digit), &raw))
            return std::nullopt;
    }
    // The sign is applied after the magnitude was checked against the positive limit, so the
    // negation cannot overflow.
    return Currency::FromRaw(d.Negative ? -raw : raw);
}

std::optional<Currency> ParseCurrency(const QString &AText) {
    const auto d = ParseNumber(AText);
    if (!d)
        return std::nullopt;
    return DecimalToCurrency(*d);
}

// ---------------------------------------------------------------------------
// Format texts.

// Splits at ';' outside quoted texts.
QStringList FormatSections(const QString &format) {
    // Quotes stay in the sections because ScanSection and ApplySection must recognise them again.
    // There is always at least one section, even for an empty format, so callers may read index 0
    // without a check. An unclosed quote runs to the end of the format.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// For "0,.#0" this holds IntPlaces 1, IntForced 1, FracPlaces 2, FracForced 2 and Thousands set.
struct TSectionShape {
    int IntPlaces = 0;  // digit places before the decimal point
    int IntForced = 0;  // of them, written even when zero
    int FracPlaces = 0; // digit places after the point: the rounding place
    int FracForced = 0; // of them, written even when zero (up to the last '0')
    bool Thousands = false;
};

// Must agree with ApplySection on what is a digit place, a quote and the point, since that walks
// the same section again using these counts.
TSectionShape ScanSection(const QString &section) {
    TSectionShape shape;
    int firstIntZero = -1;
    bool point = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (!point) {
                // Only the first '0' matters, because each place to its right is forced as well:
                // "#00" has three places, the first zero at index 1, so two are forced.
                if (c == u'0' && firstIntZero < 0)
                    firstIntZero = shape.IntPlaces;
                ++shape.IntPlaces;
            } else {
                ++shape.FracPlaces;
                if (c == u'0')
                    shape.FracForced = shape.FracPlaces;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',' && !point) {
            shape.Thousands = true;
        }
    }
    shape.IntForced = firstIntZero < 0 ? 0 : shape.IntPlaces - firstIntZero;
    return shape;
}

// Writes a rounded, non-negative value into one section of a format.
QString ApplySection(const QString &section, const TSectionShape &shape, const TDigits &value) {
    // The value must already be rounded at shape.FracPlaces: fraction digits are written only at
    // digit places, so further ones would be lost.
    QString whole = IntegerDigits(value);
    if (whole.size() < shape.IntForced)
        whole.prepend(QString(shape.IntForced - whole.size(), u'0'));
    QString fraction = FractionDigits(value);
    if (fraction.size() < shape.FracForced)
        fraction += QString(shape.FracForced - fraction.size(), u'0');

    const QChar thousand = ThousandSeparator();
    const qsizetype count = whole.size();
    QString out;
    bool wholeWritten = false;
    // Writes one integer digit and, where wanted, the separator after it. In 1234567 the 1 is at
    // place 7 and the 4 at place 4; both are one more than a multiple of three, which gives
    // "1.234.567" with "." as the separator.
    auto putWholeDigit = [&](qsizetype index) {
        out += whole.at(index);
        const qsizetype place = count - index; // 1 for the units
        if (shape.Thousands && place > 1 && (place - 1) % 3 == 0)
            out += thousand;
        wholeWritten = true;
    };
    auto putAllWhole = [&] {
        for (qsizetype k = 0; k < count; ++k)
            putWholeDigit(k);
    };

    // Counts down to 1 for the units, so that digits align with the places from the right.
    int intPlace = shape.IntPlaces; // place of the next integer digit place
    int fracIndex = 0;
    bool point = false;
    // Tells literals in front of the first place, which are written, from those between places
    // still empty, which are skipped: "### ### ##0" shows 12 as "12" and 1234 as "1 234".
    bool placeSeen = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (!point) {
                // More digits than places: the surplus is written at the first place, so nothing
                // is cut. 12345 in "#00" writes 12 here, then 3, 4 and 5 at the places.
                if (intPlace == shape.IntPlaces && count > shape.IntPlaces)
                    for (qsizetype k = 0; k < count - shape.IntPlaces; ++k)
                        putWholeDigit(k);
                // Places beyond the number's length write nothing; forced zeros were already added
                // to `whole`.
                if (intPlace <= count)
                    putWholeDigit(count - intPlace);
                --intPlace;
                placeSeen = true;
            } else {
                if (fracIndex < fraction.size())
                    out += fraction.at(fracIndex);
                ++fracIndex;
            }
        } else if (c == u'.') {
            if (point)
                continue;
            point = true;
            // A section such as ".00" has no place to carry the integer digits, so they go in
            // front of the separator: 1.5 becomes "1,50" with a decimal comma.
            if (shape.IntPlaces == 0)
                putAllWhole();
            // No digits, no separator: "0.##" shows 3 as "3".
            if (!fraction.isEmpty())
                out += DecimalSeparator();
        } else if (c == u',') {
            // thousand separators are written by the digits
        } else if (!point && placeSeen && !wholeWritten) {
            // a literal between digit places that stay empty ("### ### ##0")
        } else {
            out += c;
        }
    }
    // A section without a point and integer places gets the number after its literals. For zero
    // `whole` is empty, so a zero section made only of a quoted text shows just that text.
    if (!point && shape.IntPlaces == 0)
        putAllWhole();
    return out;
}

// Call it only for values that are not finite: any ordinary number would come out as infinite.
QString SpecialValue(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// ---------------------------------------------------------------------------
// Amounts in words.

const std::array<const char *, 10> kOnes = {"",    "BİR",  "İKİ",  "ÜÇ",    "DÖRT",
                                            "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
// Index 0 is empty in these word tables, so a zero digit adds nothing.
const std::array<const char *, 10> kTens = {"",     "ON",     "YİRMİ",  "OTUZ",   "KIRK",
                                            "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
// One hundred is plain "YÜZ", without "BİR" before it.
const std::array<const char *, 10> kHundreds = {"",         "YÜZ",     "İKİYÜZ",  "ÜÇYÜZ",
                                                "DÖRTYÜZ",  "BEŞYÜZ",  "ALTIYÜZ", "YEDİYÜZ",
                                                "SEKİZYÜZ", "DOKUZYÜZ"};
// The index is the number of three-digit groups to the right. The table's size also sets the
// length limit in AmountToWords.
const std::array<const char *, 6> kGroups = {"", "BİN", "MİLYON", "MİLYAR", "TRİLYON", "TRİLYAR"};

// Expects 0 to 999; anything else would index outside the tables. 234 gives "İKİYÜZOTUZDÖRT" and 0
// an empty text.
QString Words999(int n) {
    return QString::fromUtf8(kHundreds[size_t(n / 100)]) +
           QString::fromUtf8(kTens[size_t(n / 10 % 10)]) + QString::fromUtf8(kOnes[size_t(n % 10)]);
}

// Adds one to a text of decimal digits.
QString IncrementDigits(QString digits) {
    // "199" becomes "200" and "99" becomes "100"; working on text avoids any integer limit.
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == u'9') {
        digits[i] = u'0';
        --i;
    }
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

// True for an empty text, which lets AmountToWords take amounts with nothing on one side of the
// separator.
bool AllDigits(const QString &text) {
    for (const QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Turkish letters and their code page 857 substitutes.

struct TTurkishLetter {
    char16_t Letter;
    char16_t Substitute; // what 1254 shows for the letter's 857 byte
    char16_t Plain;
};

// Each substitute is a single character and none is itself one of the letters, so the mapping can
// be undone letter by letter.
constexpr std::array<TTurkishLetter, 12> kTurkishLetters = {{
    {u'Ç', 0x20AC, u'C'}, // 857: 0x80
    {u'ü', 0x0081, u'u'}, // 0x81
    {u'ç', 0x2021, u'c'}, // 0x87
    {u'ı', 0x008D, u'i'}, // 0x8D
    {u'ö', 0x201D, u'o'}, // 0x94
    {u'İ', 0x02DC, u'I'}, // 0x98
    {u'Ö', 0x2122, u'O'}, // 0x99
    {u'Ü', 0x0161, u'U'}, // 0x9A
    {u'Ş', 0x009E, u'S'}, // 0x9E
    {u'ş', 0x0178, u's'}, // 0x9F
    {u'Ğ', 0x00A6, u'G'}, // 0xA6
    {u'ğ', 0x00A7, u'g'}, // 0xA7
}};

} // namespace

// ---------------------------------------------------------------------------

Currency Currency::FromDouble(double value) {
    // The "::" is needed: inside this member a bare FromDouble would name the member itself. The
    // value is first cut to 15 significant digits, then rounded at the fourth decimal.
    const auto c = std::isfinite(value) ? DecimalToCurrency(::FromDouble(value)) : std::nullopt;
    if (!c)
        throw EConvertError(InvalidNumber(QString::number(value)));
    return *c;
}

double TextToFloat(const QString &AText) {
    const auto value = ParseFloat(AText);
    if (!value)
        throw EConvertError(InvalidNumber(AText));
    return *value;
}

double TextToFloatDef(const QString &AText, double ADefault) {
    return ParseFloat(AText).value_or(ADefault);
}

// Rounds the typed digits themselves: "1,00005" gives the raw value 10001.
Currency TextToCurr(const QString &AText) {
    const auto value = ParseCurrency(AText);
    if (!value)
        throw EConvertError(InvalidNumber(AText));
    return *value;
}

Currency TextToCurrDef(const QString &AText, Currency ADefault) {
    return ParseCurrency(AText).value_or(ADefault);
}

std::optional<TDecimal> TextToDecimal(const QString &AText) {
    const auto d = ParseNumber(AText);
    if (!d)
        return std::nullopt;
    // Zero has no digits, so the text built below would read "0.e0"; it is answered before that. A
    // value like 12,5 is passed on as "0.125e2".
    if (d->IsZero())
        return TDecimal();
    // 0.Digits x 10^Exponent, in the form the decimal reads.
    return TDecimal::Parse((d->Negative ? QStringLiteral("-0.") : QStringLiteral("0.")) +
                           d->Digits + QLatin1Char('e') + QString::number(d->Exponent));
}

TDecimal TextToDecimalDef(const QString &AText, const TDecimal &ADefault) {
    return TextToDecimal(AText).value_or(ADefault);
}

namespace {
QString FormatDigits(const QString &AFormat, const TDigits &AValue) {
    const QStringList sections = FormatSections(AFormat);
    const QString positive = sections.at(0);
    const QString negative = sections.size() > 1 ? sections.at(1) : QString();
    const QString zero = sections.size() > 2 ? sections.at(2) : QString();

    // Without a negative section, or with an empty one, the positive section is used and a "-" is
    // put in front.
    const bool useNegative = AValue.Negative && !negative.isEmpty();
    QString section = useNegative ? negative : positive;
    TSectionShape shape = ScanSection(section);
    // Rounding comes before the test for zero, so -0.004 in "0.00" is shown as zero without a
    // sign.
    TDigits value = RoundAt(AValue, shape.FracPlaces);
    if (value.IsZero()) {
        // Nothing left after rounding: the zero section, and never "-0,00".
        section = zero.isEmpty() ? positive : zero;
        // The zero section may have other places than the one scanned before, so its shape is
        // taken anew.
        shape = ScanSection(section);
        return ApplySection(section, shape, TDigits());
    }
    const bool minus = value.Negative && !useNegative;
    // From here the sign is either `minus` or part of the negative section's own text.
    value.Negative = false;
    return (minus ? QStringLiteral("-") : QString()) + ApplySection(section, shape, value);
}

// Adds the leading "0" that IntegerDigits leaves out, so 0.5 is "0,5" and zero is "0" with a
// decimal comma.
QString DigitsToStr(const TDigits &d) {
    QString whole = IntegerDigits(d);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString fraction = FractionDigits(d);
    return (d.Negative ? QStringLiteral("-") : QString()) + whole +
           (fraction.isEmpty() ? QString() : DecimalSeparator() + fraction);
}
} // namespace

QString FormatFloat(const QString &AFormat, double AValue) {
    if (!std::isfinite(AValue))
        return SpecialValue(AValue);
    // An empty first section means plain number text, even when the format has further sections.
    if (FormatSections(AFormat).at(0).isEmpty())
        return FloatToStr(AValue);
    return FormatDigits(AFormat, FromDouble(AValue));
}

QString FormatFloat(const QString &AFormat, const TDecimal &AValue) {
    if (FormatSections(AFormat).at(0).isEmpty())
        return FloatToStr(AValue);
    return FormatDigits(AFormat, FromExact(AValue));
}

// The 15-digit reading hides binary remainders: 0.1 + 0.2 is written as 0,3 with a decimal comma.
QString FloatToStr(double AValue) {
    if (!std::isfinite(AValue))
        return SpecialValue(AValue);
    return DigitsToStr(FromDouble(AValue));
}

QString FloatToStr(const TDecimal &AValue) {
    return DigitsToStr(FromExact(AValue));
}

// 2.675 is stored slightly below its decimal value, yet its 15 digits read 2.67500000000000, so
// two decimals give 2.68. Infinite and NaN values come back unchanged.
double RoundHalfAwayFromZero(double AValue, int ADecimals) {
    if (!std::isfinite(AValue))
        return AValue;
    return ToDouble(RoundAt(FromDouble(AValue), ADecimals));
}

// AFill is repeated once per missing character, so the result is exactly ALength long only for a
// fill of one character: "7" filled with "ab" to 3 gives "abab7".
QString PadLeft(const QString &AText, const QString &AFill, int ALength) {
    const QString text = TrimBlanks(AText);
    const qsizetype missing = ALength - text.size();
    return missing > 0 ? AFill.repeated(missing) + text : text;
}

QString PadRight(const QString &AText, const QString &AFill, int ALength) {
    const QString text = TrimBlanks(AText);
    const qsizetype missing = ALength - text.size();
    return missing > 0 ? text + AFill.repeated(missing) : text;
}

QString PadLeftZeros(const QString &AText, int ALength) {
    return PadLeft(AText, QStringLiteral("0"), ALength);
}

QString PadRightZeros(const QString &AText, int ALength) {
    return PadRight(AText, QStringLiteral("0"), ALength);
}

QString PadLeftBlanks(const QString &AText, int ALength) {
    return PadLeft(AText, QStringLiteral(" "), ALength);
}

QString PadRightBlanks(const QString &AText, int ALength) {
    return PadRight(AText, QStringLiteral(" "), ALength);
}

// An odd difference puts the extra fill on the right: "ab" in 5 with '*' becomes "*ab**". Blanks
// trimmed from the text are also made up on the right. A text that is too long is not cut.
QString CenterText(const QString &AText, QChar AFill, int ALength) {
    const qsizetype difference = ALength - AText.size();
    const QString pad = difference > 0 ? QString(difference / 2, AFill) : QString();
    QString result = pad + TrimBlanks(AText) + pad;
    if (result.size() < ALength)
        result += QString(ALength - result.size(), AFill);
    return result;
}

QString AmountToWords(const QString &AText) {
    QString text = TrimBlanks(AText);
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        // Trims again, so blanks between the sign and the digits are allowed.
        text = TrimBlanks(text.mid(1));
    }
    QString whole = text, fraction;
    const qsizetype sep = text.indexOf(DecimalSeparator());
    if (sep >= 0) {
        whole = text.left(sep);
        fraction = text.mid(sep + 1);
    }
    // Only the first separator splits the text, so a second one stays in `fraction` and is refused
    // here, as is a thousand separator.
    if (!AllDigits(whole) || !AllDigits(fraction))
        throw EConvertError(InvalidNumber(AText));

    // Whole kuruş, rounded half away from zero at the third decimal (a float
    // text has many more; cutting them would drop a kuruş).
    int kurus = (fraction + QStringLiteral("00")).left(2).toInt();
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        ++kurus;
    // Rounding can fill up a whole lira: "1,995" gives 99 + 1 = 100 kuruş, which becomes 2 TL and
    // no kuruş.
    if (kurus == 100) {
        kurus = 0;
        whole = IncrementDigits(whole.isEmpty() ? QStringLiteral("0") : whole);
    }

    qsizetype lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    // Leading zeros go before the length check, so they do not count towards the 18 digits.
    whole.remove(0, lead);
    if (whole.size() > 3 * qsizetype(kGroups.size()))
        throw EConvertError(InvalidNumber(AText));

    QString words;
    // Takes groups of three from the right and prepends their words. For 1234, k = 0 reads "234"
    // and k = 1 reads "1", giving "BİNİKİYÜZOTUZDÖRT". An all-zero group also skips its group
    // name, so 1000000 has no "BİN".
    for (int k = 0; whole.size() > 3 * k; ++k) {
        const qsizetype end = whole.size() - 3 * k;
        const int group = whole.mid(qMax<qsizetype>(0, end - 3), qMin<qsizetype>(3, end)).toInt();
        if (group == 0)
            continue;
        // Turkish says "BİN", never "BİRBİN", whatever stands before it.
        const QString groupWords = (k == 1 && group == 1) ? QString() : Words999(group);
        words.prepend(groupWords + QString::fromUtf8(kGroups[size_t(k)]));
    }

    // The blanks belong to the result: a whole amount ends in "TL " and one below a lira starts
    // with " TL, ".
    QString result =
        kurus == 0 ? words + QStringLiteral(" TL ")
                   : words + QStringLiteral(" TL, ") + Words999(kurus) + QStringLiteral(" KR");
    // A negative amount that rounds to nothing, such as "-0,001", gets no "EKSİ".
    if (negative && (!words.isEmpty() || kurus != 0))
        result.prepend(QStringLiteral("EKSİ "));
    return result;
}

// FloatToStr writes the regional decimal separator and no thousand separators, the form the text
// version reads. Infinite and NaN values become letters there and so end in an EConvertError.
QString AmountToWords(double AValue) {
    return AmountToWords(FloatToStr(RoundHalfAwayFromZero(AValue, 2)));
}

QString CurrToDigits(Currency AValue) {
    // Whole kuruş: the fourth and third decimals round, they are not cut.
    qint64 raw = AValue.Raw();
    const bool negative = raw < 0;
    // Negating as unsigned also works for the lowest qint64, whose positive counterpart does not
    // fit a signed value.
    quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    // One kuruş is 100 raw units, so adding 50 rounds half up on the magnitude: 1.005 is 10050,
    // which gives 101 kuruş.
    const quint64 kurus = (magnitude + 50) / 100;
    const QString whole = QString::number(kurus / 100);
    // Always two digits, since the reader has no separator to go by: 0.05 gives "005".
    const QString cents = QStringLiteral("%1").arg(kurus % 100, 2, 10, QChar(u'0'));
    return (negative && kurus != 0 ? QStringLiteral("-") : QString()) + whole + cents;
}

QChar CalcEanCheckDigit(const QString &ACode) {
    int sum = 0;
    // The weights 3 and 1 alternate from the right, so one loop serves codes of any length.
    int weight = 3;
    for (qsizetype i = ACode.size() - 1; i >= 0; --i) {
        const QChar c = ACode.at(i);
        if (!IsAsciiDigit(c))
            throw EConvertError(QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(c));
        sum += (c.unicode() - u'0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // The outer remainder turns 10 into 0: "1234567" sums to 60, so its check digit is 0. An empty
    // code gives 0 as well.
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// Reverses UTF-16 units, not whole user-visible characters.
QString ReverseText(const QString &AText) {
    QString out;
    out.reserve(AText.size());
    for (qsizetype i = AText.size() - 1; i >= 0; --i)
        out += AText.at(i);
    return out;
}

QString OnlyDigits(const QString &AText) {
    QString out;
    for (const QChar c : AText)
        if (IsAsciiDigit(c))
            out += c;
    return out;
}

// Keeps the point itself, whatever the regional separators are.
QString DigitsAndDots(const QString &AText) {
    QString out;
    for (const QChar c : AText)
        if (IsAsciiDigit(c) || c == u'.')
            out += c;
    return out;
}

// `a "b c" d` becomes `a"b c"d`. After an unclosed quote, everything to the end is kept.
QString RemoveWhitespaceOutsideQuotes(const QString &AText) {
    QString out;
    bool quoted = false;
    for (const QChar c : AText) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c.isSpace())
            continue;
        out += c;
    }
    return out;
}

// The number 0 has the text "0" and is kept. A type that QVariant cannot turn into text counts as
// empty.
QVariant VarIfEmpty(const QVariant &AValue, const QVariant &ADefault) {
    if (!AValue.isValid() || AValue.isNull() || AValue.toString().isEmpty())
        return ADefault;
    return AValue;
}

// One character replaces one character, so the length and the columns of fixed-width fields stay
// the same.
QString TurkishToCp857(const QString &AText) {
    QString out = AText;
    for (QChar &c : out)
        for (const TTurkishLetter &l : kTurkishLetters)
            if (c.unicode() == l.Letter) {
                c = QChar(l.Substitute);
                break;
            }
    return out;
}

// Meant for text that carries 857 bytes: in ordinary text a real '€' would turn into 'Ç' and a
// real '§' into 'ğ'.
QString Cp857ToTurkish(const QString &AText) {
    QString out = AText;
    for (QChar &c : out)
        for (const TTurkishLetter &l : kTurkishLetters)
            if (c.unicode() == l.Substitute) {
                c = QChar(l.Letter);
                break;
            }
    return out;
}

// Matches both forms, so the result is the same before and after TurkishToCp857.
QString TurkishToAscii(const QString &AText) {
    QString out = AText;
    for (QChar &c : out)
        for (const TTurkishLetter &l : kTurkishLetters)
            if (c.unicode() == l.Letter || c.unicode() == l.Substitute) {
                c = QChar(l.Plain);
                break;
            }
    return out;
}
