#include "core/text/Regional.h"

#include <QLocale>

namespace {

// The locale's first character of a separator; Qt hands them out as texts.
QChar FirstChar(const QString &text) {
    return text.isEmpty() ? QChar() : text.at(0);
}

// Widens the day and month to two digits and the year to four, leaving day and
// month names, literals and quoted text alone. Qt's own short formats often use
// a single "d" (Turkish: "d.MM.yyyy"); the register file names, the date locks
// and every date text sent to the procedures expect the fixed-width form.
QString WidenDateFormat(const QString &format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted || (c != u'd' && c != u'M' && c != u'y')) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        if (c == u'y')
            out += QStringLiteral("yyyy");
        else if (run <= 2)
            out += QString(2, c);
        else
            out += QString(run, c); // a day or month name
        i += run;
    }
    return out;
}

} // namespace

namespace {
QChar gDecimalOverride;
QChar gThousandOverride;
} // namespace

QChar DecimalSeparator() {
    return gDecimalOverride.isNull() ? FirstChar(QLocale().decimalPoint()) : gDecimalOverride;
}

QChar ThousandSeparator() {
    return gThousandOverride.isNull() ? FirstChar(QLocale().groupSeparator()) : gThousandOverride;
}

void OverrideSeparators(QChar ADecimal, QChar AThousand) {
    gDecimalOverride = ADecimal;
    gThousandOverride = AThousand;
}

QLocale RegionalLocale(const QLocale &ASystem) {
    if (ASystem.language() == QLocale::C)
        return QLocale(QLocale::Turkish, QLocale::Turkey);
    return ASystem;
}

void ApplyRegionalSettings() {
    QLocale::setDefault(RegionalLocale(QLocale::system()));
}

QString ShortDateFormat() {
    return WidenDateFormat(QLocale().dateFormat(QLocale::ShortFormat));
}

QChar DateSeparator() {
    const QString format = ShortDateFormat();
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter())
            return c;
    }
    return QChar();
}
