#pragma once
#include "core/text/Decimal.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading the lines of a document line import file into the values of its
// fields.

// The file's text as lines: UTF-8 (a byte-order mark dropped), or, when the
// bytes are not valid UTF-8, the Windows Turkish code page that files made
// on the shops' older machines are in.
QStringList ImportFileText(const QByteArray &ABytes);

// A line split at ASeparator: a text in single or double quotes is kept
// together (the quotes stay part of it), empty pieces are dropped, a carriage
// return or line feed ends a piece.
QStringList SplitImportLine(const QString &ALine, QChar ASeparator);

// The values of a fixed-width line: for each length above 0 the next so many
// characters, trimmed; a length of 0 takes none (and gives no value).
QStringList FixedWidthValues(const QString &ALine, const std::vector<int> &ALengths);

// How a value of the file is read: trimmed, the file's thousand sign removed
// and its decimal sign made the system's (empty signs change nothing).
struct TImportSigns {
    QString Thousand;
    QString Decimal;
    QChar SystemDecimal;
};
QString CleanImportValue(const QString &AValue, const TImportSigns &ASigns);

// A value as it is stored: one enclosed in single quotes without them, a
// doubled quote inside standing for one.
QString StoredImportValue(const QString &AValue);

// A stored quantity or price as the exact number the result uses: a comma
// read as the decimal point, four decimals (halves away from zero), an empty
// text as 0; nothing for a text that is no number or does not fit.
std::optional<TDecimal> ImportAmount(const QString &AStored);
