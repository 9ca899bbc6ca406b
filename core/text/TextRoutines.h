#pragma once
#include "core/text/Decimal.h"
#include <QChar>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>
#include <stdexcept>

// Small routines for numbers typed by users or kept as text, fixed-width fields
// of register, scale and label files, amounts in Turkish words, the Turkish
// letters of the DOS code page and barcode check digits. They keep no state;
// separators come from core/Regional.

// Raised when a text is no number (or a number is out of range).
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};

// A fixed-point amount with four decimals, for the totals that are kept exactly.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency FromRaw(qint64 raw) { return Currency(raw); }
    // Rounded half away from zero at the fourth decimal; EConvertError when the
    // value does not fit.
    static Currency FromDouble(double value);
    constexpr qint64 Raw() const { return fRaw; } // the value times 10000
    double ToDouble() const { return double(fRaw) / 10000.0; }
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(qint64 raw) : fRaw(raw) {}
    qint64 fRaw = 0;
};

// Number parsing. Every regional thousand separator is removed first, then the
// text is read with the regional decimal separator: blanks around it, an
// optional sign, digits with at most one decimal separator, an optional
// exponent ("1,5E3").
double TextToFloat(const QString &AText); // EConvertError on a bad text
double TextToFloatDef(const QString &AText, double ADefault);
Currency TextToCurr(const QString &AText); // EConvertError on a bad text
Currency TextToCurrDef(const QString &AText, Currency ADefault);
// The same reading, exactly: "12,5", "1.234,56" and "-0,000001" as the Turkish
// settings write them are every digit they show (up to 38). Nothing for a
// text that is no number.
std::optional<TDecimal> TextToDecimal(const QString &AText);
TDecimal TextToDecimalDef(const QString &AText, const TDecimal &ADefault);

// Number formatting with the format texts of the grids and edits ("0,.#0",
// "0,.###0", "### ### ##0.000;-### ### ##0.000;0" ...): '0' and '#' are digit
// places, every place up to the last '0' is always written, '.' marks the
// decimal separator, a ',' before it asks for thousand separators, other
// characters and quoted texts are written as they stand; up to three sections
// for positive, negative and zero values. The value is rounded half away from
// zero at the last place, after reading it to 15 significant digits, so that
// 1.005 shows as 1,01. The output uses the regional separators.
QString FormatFloat(const QString &AFormat, double AValue);
// The same for an exact decimal: every digit it has, rounded at the format's
// last place from the decimal's own digits.
QString FormatFloat(const QString &AFormat, const TDecimal &AValue);
// The value as plain decimal text with the regional decimal separator: up to 15
// significant digits, no thousand separators, no trailing zeros.
QString FloatToStr(double AValue);
// The decimal with all its digits, likewise.
QString FloatToStr(const TDecimal &AValue);
// Rounds half away from zero at the given decimal place (15 significant digits
// first, as FormatFloat does).
double RoundHalfAwayFromZero(double AValue, int ADecimals);

// Fixed-width filling: the text is trimmed; a text already ALength long or
// longer comes back trimmed and uncut.
QString PadLeft(const QString &AText, const QString &AFill, int ALength);
QString PadRight(const QString &AText, const QString &AFill, int ALength);
QString PadLeftZeros(const QString &AText, int ALength);
QString PadRightZeros(const QString &AText, int ALength);
QString PadLeftBlanks(const QString &AText, int ALength);
QString PadRightBlanks(const QString &AText, int ALength);
// Fill on both sides by half the difference between ALength and the untrimmed
// length, then the trimmed text in between, then fill on the right up to ALength.
QString CenterText(const QString &AText, QChar AFill, int ALength);

// An amount in Turkish words ("BİNİKİYÜZOTUZDÖRT TL, ELLİ KR"). AText holds the
// amount with the regional decimal separator and no thousand separators, maybe
// with a leading "-"; it is rounded half away from zero to whole kuruş.
// EConvertError when it holds anything but digits there, or more than 18 digits
// before the separator (beyond "TRİLYAR").
QString AmountToWords(const QString &AText);
QString AmountToWords(double AValue);

// The amount in kuruş as digits without separator (12.5 -> "1250", -2.5 -> "-250"),
// rounded half away from zero to whole kuruş. Register movement files use it.
QString CurrToDigits(Currency AValue);

// The GS1 check digit of the digits of an EAN-8, EAN-13 ... code without its
// check digit. EConvertError on a character that is no digit.
QChar CalcEanCheckDigit(const QString &ACode);

QString ReverseText(const QString &AText);
QString OnlyDigits(const QString &AText);
QString DigitsAndDots(const QString &AText);
// Drops every Unicode white-space character that is not between double quotes;
// each double quote switches the quoted state and is kept.
QString RemoveWhitespaceOutsideQuotes(const QString &AText);

// AValue unless its text form is empty (empty, null or unassigned), else ADefault.
QVariant VarIfEmpty(const QVariant &AValue, const QVariant &ADefault);

// The twelve Turkish letters and the DOS code page 857: TurkishToCp857 puts in
// place of each letter the character that code page 1254 gives for the letter's
// 857 byte, so that the text written in 1254 carries 857 bytes; Cp857ToTurkish
// undoes it; TurkishToAscii turns the letters and those substitutes into plain
// letters. Every other character stays.
QString TurkishToCp857(const QString &AText);
QString Cp857ToTurkish(const QString &AText);
QString TurkishToAscii(const QString &AText);
