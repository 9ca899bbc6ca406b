/*
 * Turns the bytes of an import file into lines, a line into the texts of its fields, and those
 * texts into cleaned, stored and numeric forms. The functions share no state, so the order of the
 * steps is the caller's. Signs are cleaned before an amount is read, because ImportAmount takes a
 * comma for a decimal point and knows no thousand sign.
 */
#include "documents/import/LineImportParse.h"
#include "core/text/Codec.h"
#include "devices/RegisterImport.h"

#include <QStringDecoder>

QStringList ImportFileText(const QByteArray &ABytes) {
    QByteArrayView bytes(ABytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = DecodeText(bytes, TCodePage::Windows1254);
    return SplitImportLines(text);
}

QStringList SplitImportLine(const QString &ALine, QChar ASeparator) {
    QStringList pieces;
    QString piece;
    QChar quote;
    const auto end = [&] {
        if (!piece.isEmpty())
            pieces << piece;
        piece.clear();
    };
    for (const QChar c : ALine) {
        if (!quote.isNull()) {
            piece += c;
            // Only the sign that opened the quote closes it, and an unclosed quote keeps the rest
            // of the line together, separators included.
            if (c == quote)
                quote = QChar();
        } else if (c == ASeparator || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            end();
        else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            piece += c;
        }
    }
    end();
    return pieces;
}

QStringList FixedWidthValues(const QString &ALine, const std::vector<int> &ALengths) {
    QStringList values;
    int start = 1;
    for (const int length : ALengths) {
        if (length <= 0)
            continue;
        values << CutImportField(ALine, start, length);
        start += length;
    }
    return values;
}

QString CleanImportValue(const QString &AValue, const TImportSigns &ASigns) {
    QString value = AValue.trimmed();
    // The thousand sign goes first: "1.234,50" becomes "1234,50" and then "1234.50". The other way
    // round, the new decimal point would be removed with it.
    if (!ASigns.Thousand.isEmpty())
        value.remove(ASigns.Thousand);
    if (!ASigns.Decimal.isEmpty())
        value.replace(ASigns.Decimal, QString(ASigns.SystemDecimal));
    return value;
}

QString StoredImportValue(const QString &AValue) {
    // The length test keeps a lone quote from counting as both its start and its end.
    if (AValue.size() >= 2 && AValue.startsWith(QLatin1Char('\'')) &&
        AValue.endsWith(QLatin1Char('\'')))
        return AValue.mid(1, AValue.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    return AValue;
}

std::optional<TDecimal> ImportAmount(const QString &AStored) {
    QString text = AStored.trimmed();
    if (text.isEmpty())
        return TDecimal();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only a plain number: no exponent, no blanks inside.
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char('+')))
            return std::nullopt;
    const std::optional<TDecimal> number = TDecimal::Parse(text);
    if (!number)
        return std::nullopt;
    // The range is checked after rounding, on the value that is returned.
    const TDecimal rounded = number->Rounded(4);
    if (!rounded.FitsIn(19, 4))
        return std::nullopt;
    return rounded;
}
