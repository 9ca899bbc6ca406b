/*
 * Reads ISO date text into QDateTime, converts a stored QVariant to the type a caller asks for,
 * and holds a result set in memory under a cursor. Date text goes first through a digit-by-digit
 * reader of the fixed layouts, and to Qt's own parser when that yields nothing valid. A data set
 * maps its upper-cased column names to positions once, at construction, and the lookups by name go
 * through that map. Cells read by name come back wrapped in a TField, whose conversions then
 * decide what NULL or unreadable content turns into.
 */
#include "core/db/DataSet.h"
#include "core/db/DbError.h"

namespace {
// ACount digits from AAt; -1 when one of them is no digit.
template <typename TChar> int DigitsAt(const TChar *AText, qsizetype AAt, int ACount) {
    int v = 0;
    for (int i = 0; i < ACount; ++i) {
        const auto c = char16_t(AText[AAt + i]);
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The fixed layouts every date column holds, read digit by digit: a report
// reads hundreds of thousands of them, and the general parser costs more
// than the rest of a row.
template <typename TChar> QDateTime FixedIsoDateTime(const TChar *t, qsizetype n) {
    auto at = [&](qsizetype i) { return char16_t(t[i]); };
    // The length is tested first because at() checks no bounds: positions 4 and 7 may be read only
    // once ten characters are known to be there.
    if (n < 10 || at(4) != u'-' || at(7) != u'-')
        return QDateTime();
    const int y = DigitsAt(t, 0, 4), mo = DigitsAt(t, 5, 2), d = DigitsAt(t, 8, 2);
    const QDate date(y, mo, d);
    // The year needs its own sign test: a stray character makes it -1, which QDate accepts as a
    // year before our era.
    if (y < 0 || mo < 0 || d < 0 || !date.isValid())
        return QDateTime();
    if (n == 10)
        return date.startOfDay();
    // 19 characters are "2026-03-01T14:05:00", 23 the same with ".250". A text of 20, such as one
    // ending in "Z", leaves here for the general parser.
    if ((n != 19 && n != 23) || (at(10) != u'T' && at(10) != u' ') || at(13) != u':' ||
        at(16) != u':' || (n == 23 && at(19) != u'.'))
        return QDateTime();
    const int h = DigitsAt(t, 11, 2), mi = DigitsAt(t, 14, 2), s = DigitsAt(t, 17, 2);
    const int ms = n == 23 ? DigitsAt(t, 20, 3) : 0;
    const QTime time(h, mi, s, ms);
    if (h < 0 || mi < 0 || s < 0 || ms < 0 || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

// Anything else ISO allows (an offset, fewer or more fractional digits).
QDateTime GeneralIsoDateTime(QString s) {
    s.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}
} // namespace

// Blanks are trimmed by moving the pointer and the length, so the bytes need no terminating zero,
// and a QString is built only for the general parser.
QDateTime DateTimeFromIsoText(const char *AText, qsizetype ALength) {
    while (ALength > 0 && *AText == ' ')
        ++AText, --ALength;
    while (ALength > 0 && AText[ALength - 1] == ' ')
        --ALength;
    const QDateTime dt = FixedIsoDateTime(AText, ALength);
    return dt.isValid() ? dt : GeneralIsoDateTime(QString::fromUtf8(AText, ALength));
}

QDateTime DateTimeFromIsoText(QStringView AText) {
    const QStringView text = AText.trimmed();
    const QDateTime dt = FixedIsoDateTime(text.utf16(), text.size());
    return dt.isValid() ? dt : GeneralIsoDateTime(text.toString());
}

QString TField::AsString() const {
    if (IsNull())
        return QString();
    if (fValue.typeId() == QMetaType::Double) {
        // Whole numbers print without a fraction, as the database would show them.
        const double d = fValue.toDouble();
        // Fifteen digits also hide binary noise: 0.1 + 0.2 reads "0.3".
        return QString::number(d, 'g', 15);
    }
    // This format drops milliseconds, so two moments within the same second read as equal texts,
    // in Locate too.
    if (fValue.typeId() == QMetaType::QDateTime)
        return fValue.toDateTime().toString(Qt::ISODate);
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToString();
    return fValue.toString();
}

int TField::AsInteger() const {
    return int(AsLargeInt());
}

qint64 TField::AsLargeInt() const {
    if (IsNull())
        return 0;
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToInt64();
    bool ok = false;
    const qint64 v = fValue.toLongLong(&ok);
    if (ok)
        return v;
    // Whole numbers were tried first, since a double loses digits beyond 2^53. A text such as
    // "12.7" arrives here and is cut to 12; a text that is no number gives 0.
    const double d = fValue.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

double TField::AsFloat() const {
    if (IsNull())
        return 0.0;
    if (IsDecimal(fValue))
        return static_cast<const TDecimal *>(fValue.constData())->ToDouble();
    bool ok = false;
    const double d = fValue.toDouble(&ok);
    return ok ? d : 0.0;
}

TDecimal TField::AsDecimal() const {
    return TDecimal::FromVariant(fValue).value_or(TDecimal());
}

bool TField::AsBoolean() const {
    if (IsNull())
        return false;
    if (fValue.typeId() == QMetaType::Bool)
        return fValue.toBool();
    const QString s = fValue.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Other texts count by their number: "1" is true, "0" is false, and a word that is no number
    // reads as 0.0, so false.
    return AsFloat() != 0.0;
}

QDateTime TField::AsDateTime() const {
    if (IsNull())
        return QDateTime();
    if (fValue.typeId() == QMetaType::QDateTime)
        return fValue.toDateTime();
    if (fValue.typeId() == QMetaType::QDate)
        return fValue.toDate().startOfDay();
    // SQLite keeps dates as ISO text.
    if (fValue.typeId() == QMetaType::QString)
        return DateTimeFromIsoText(*static_cast<const QString *>(fValue.constData()));
    return DateTimeFromIsoText(fValue.toString());
}

TDataSet::TDataSet(QStringList columns) : fColumns(std::move(columns)) {
    for (int i = 0; i < fColumns.size(); ++i) {
        const QString key = fColumns[i].toUpper();
        // The first of several equal names wins: with ID, NAME, id the name "ID" means column 0,
        // and the third is reached only by position through Row.
        if (!fIndex.contains(key))
            fIndex.insert(key, i);
    }
}

int TDataSet::ColumnIndex(const QString &name) const {
    return fIndex.value(name.toUpper(), -1);
}

void TDataSet::AddRow(std::vector<QVariant> row) {
    // Short rows are padded with nulls and long ones cut, so a column index found by name is in
    // range for the row.
    row.resize(size_t(fColumns.size()));
    fRows.push_back(std::move(row));
}

// The reference holds only until another row is added, which may move the rows in memory.
std::vector<QVariant> &TDataSet::AppendRow() {
    fRows.emplace_back(size_t(fColumns.size()));
    return fRows.back();
}

// Searches from the first row, wherever the cursor stands, and compares texts with regard to case.
// A NULL cell reads as an empty text and so matches an empty value. When nothing matches, the
// cursor stays where it was.
bool TDataSet::Locate(const QString &column, const QVariant &value) {
    const int c = ColumnIndex(column);
    if (c < 0)
        return false;
    const QString wanted = value.toString();
    for (int i = 0; i < RecordCount(); ++i) {
        if (TField(fRows[size_t(i)][size_t(c)]).AsString() == wanted) {
            fPos = i;
            return true;
        }
    }
    return false;
}

TField TDataSet::FieldByName(const QString &name) const {
    const int c = ColumnIndex(name);
    // The name is checked before the cursor, so a misspelt column raises even on an empty set,
    // while a cursor outside the rows gives a NULL field.
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Alan bulunamadı: %1").arg(name));
    if (Eof() || fPos < 0)
        return TField();
    return TField(fRows[size_t(fPos)][size_t(c)]);
}

// Neither uses nor moves the cursor. The row is not checked: it must lie between 0 and
// RecordCount() - 1.
TField TDataSet::Value(int row, const QString &column) const {
    const int c = ColumnIndex(column);
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Alan bulunamadı: %1").arg(column));
    return TField(fRows[size_t(row)][size_t(c)]);
}
