#pragma once
#include "core/text/Decimal.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// A date and time as the databases' texts hold it ("2026-03-01T14:05:00",
// with or without milliseconds, a blank for the "T", or a date alone), in
// local time; an invalid QDateTime when the text is none of those.
QDateTime DateTimeFromIsoText(QStringView AText);
// The same over ALength bytes of UTF-8 (a database's own text).
QDateTime DateTimeFromIsoText(const char *AText, qsizetype ALength);

// A value of the current row, read the way forms read fields: empty texts and
// zeros for NULL, so callers need no null checks unless they ask `IsNull`.
class TField {
public:
    TField() = default;
    explicit TField(const QVariant &v) : fValue(v) {}
    const QVariant &Value() const { return fValue; }
    bool IsNull() const { return fValue.isNull() || !fValue.isValid(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    // Exact from a decimal, a whole number or a text; a double as it reads to
    // 15 significant digits; 0 for NULL and what is no number.
    TDecimal AsDecimal() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    QVariant fValue;
};

// One result set held in memory with a cursor. Column names are matched without
// regard to case, as the forms name them in capitals whatever the database says.
class TDataSet {
public:
    TDataSet() = default;
    explicit TDataSet(QStringList columns);

    const QStringList &Columns() const { return fColumns; }
    int ColumnIndex(const QString &name) const; // -1 when missing
    void AddRow(std::vector<QVariant> row);
    std::vector<QVariant> &AppendRow(); // a row of nulls, to fill in place
    int RecordCount() const { return int(fRows.size()); }
    const std::vector<QVariant> &Row(int i) const { return fRows[size_t(i)]; }

    // cursor
    bool Eof() const { return fPos >= RecordCount(); }
    bool Bof() const { return fPos <= 0; }
    bool IsEmpty() const { return fRows.empty(); }
    void First() { fPos = 0; }
    void Next() {
        if (fPos < RecordCount())
            ++fPos;
    }
    void Prior() {
        if (fPos > 0)
            --fPos;
    }
    void Last() { fPos = RecordCount() > 0 ? RecordCount() - 1 : 0; }
    int RecNo() const { return fPos; }
    void SetRecNo(int pos) { fPos = pos; }
    bool Locate(const QString &column, const QVariant &value); // moves the cursor

    // Raises EDatabaseError naming the column when it is not in the set.
    TField FieldByName(const QString &name) const;
    TField Value(int row, const QString &column) const;
    bool HasField(const QString &name) const { return ColumnIndex(name) >= 0; }

private:
    QStringList fColumns;
    QHash<QString, int> fIndex; // upper-cased name -> column
    std::vector<std::vector<QVariant>> fRows;
    int fPos = 0;
};
