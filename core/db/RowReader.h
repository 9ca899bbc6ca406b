#pragma once
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
class TConnection;
struct sqlite3;
struct sqlite3_stmt;

// A result read row by row, for readers that go through many rows (reports,
// the data sets of the procedures). On SQLite the values are taken from the
// library's cursor as it holds them: a decimal or a date is read from its
// UTF-8 text straight into a TDecimal or a QDateTime, without the copy into
// a QString that the Qt driver makes of every text of every row. On
// PostgreSQL the rows stream through the driver, and dates and numbers are
// read from the client library's texts; as with Exec, no other statement
// may run on that connection until the reader has ended (the driver would
// drop the rest of its rows). On SQLite readers may nest. Made by
// TConnection::Read; the statement is released when the reader ends or goes.
class TRowReader {
public:
    TRowReader(TRowReader &&) noexcept;
    TRowReader &operator=(TRowReader &&) = delete;
    ~TRowReader();

    // To the next row; false after the last. A failure raises EDatabaseError.
    bool Next();
    int ColumnCount() const;
    // The column's name as the result gives it (without quotes and table).
    QString ColumnName(int i) const;

    bool IsNull(int i) const;
    // The value as QSqlQuery::value gives it: on SQLite a whole number, a
    // double, a text, bytes, or a null text.
    QVariant Value(int i) const;
    qint64 Int64(int i) const;
    // Exact from a decimal text or a number; 0 for NULL and what is no number.
    TDecimal Decimal(int i) const;
    // The same, nothing for NULL and what is no number.
    std::optional<TDecimal> DecimalValue(int i) const;
    // A stored date (SQLite's ISO text, PostgreSQL's timestamp); invalid for NULL.
    QDateTime DateTime(int i) const;
    // Whether a text value is a decimal computed in SQL (the exact SUM or
    // DECIMAL_SUB on SQLite); PostgreSQL's numbers are told by their type.
    bool IsComputedDecimal(int i) const;

    // What the result is, for the readers that learn its shape: the SQLite
    // statement (nullptr on PostgreSQL), the PostgreSQL query (nullptr on SQLite).
    sqlite3_stmt *SqliteStatement() const;
    QSqlQuery *Query() const;

    struct TRaw;

private:
    friend class TConnection;
    friend class TSqliteStatements;
    explicit TRowReader(std::shared_ptr<TRaw> ARaw);
    explicit TRowReader(std::unique_ptr<QSqlQuery> AQuery);
    void Release();

    std::shared_ptr<TRaw> fRaw;
    sqlite3_stmt *fStmt = nullptr;
    std::unique_ptr<QSqlQuery> fQuery;
    // PostgreSQL: the library's result of all rows, when the driver gives it.
    const void *fPgResult = nullptr;
    int fPgRow = 0;
    bool fDone = false;
    // The text of a column of a PostgreSQL result of the type, or nullptr.
    const char *PgText(int i, unsigned AType, int &ALength) const;
    // The value of a whole-number or text column read from its text; false
    // for NULL and the other types, which the driver reads.
    bool PgValue(int i, QVariant &AOut) const;
    void TakePgResult();
};

// The SQLite statements a connection keeps for its readers, prepared once
// per text. A text whose statement a reader still holds (a reader inside
// another's loop) gets a statement of its own for that reader.
class TSqliteStatements {
public:
    TSqliteStatements();
    ~TSqliteStatements();
    // ABinds as the connection binds them (decimals already texts).
    TRowReader Read(sqlite3 *ADb, const QString &ASql, const std::vector<QVariant> &ABinds,
                    std::shared_ptr<void> *&AData);
    // Runs a statement that writes to its end: the rows it changed, and the
    // first column of its first row (a RETURNING) in AFirst when it gave one.
    qint64 Write(sqlite3 *ADb, const QString &ASql, const std::vector<QVariant> &ABinds,
                 std::optional<qint64> *AFirst = nullptr);
    // Lets every idle statement go (a reader's statement goes with its reader).
    void Clear();
    int Count() const;

private:
    // The cached statement of the text (one of its own while a reader holds
    // the cached one), with the values bound.
    std::shared_ptr<TRowReader::TRaw> Bound(sqlite3 *ADb, const QString &ASql,
                                            const std::vector<QVariant> &ABinds);
    struct TCache;
    std::unique_ptr<TCache> fCache;
};

// A date as SQLite keeps it, the text the Qt driver writes of it
// ("2026-12-17T09:05:01.250" for local times).
QString SqliteDateText(const QDateTime &ADateTime);
// The local time now in that text. The local clock is asked once a second:
// the conversion takes longer than the rest of a row's write.
QString SqliteNowText();

// "?, ?, ?" for that many values.
QString Placeholders(size_t ACount);
// The texts as one PostgreSQL array value, bound as a single parameter
// ("CAST(? AS VARCHAR[])"): every element quoted and its quotes and
// backslashes escaped, so that no text splits or changes.
QString TextArrayValue(const QStringList &AValues);

// Every row's AColumn by its ID, of a table that may not be declared in this
// program (then none): the small name tables a report maps its rows' IDs
// through instead of joining them per row.
QHash<qint64, QVariant> ValuesById(TConnection &AConn, const QString &ATable,
                                   const QString &AColumn);

// The columns of the rows whose AKey is one of AIds, by that key, read in
// lists a statement can bind (a table not declared gives none).
QHash<qint64, std::vector<QVariant>> ColumnsById(TConnection &AConn, const QString &ATable,
                                                 const QStringList &AColumns,
                                                 const QList<qint64> &AIds,
                                                 const QString &AKey = QStringLiteral("ID"));

// Calls AEach with every part of AIds that one statement can bind.
template <typename F> void ForEachIdChunk(const QList<qint64> &AIds, F AEach) {
    // SQLite binds at most 32766 values and PostgreSQL 65535; each statement
    // is a round trip to a server, so the parts are large.
    constexpr qsizetype kChunk = 5000;
    for (qsizetype at = 0; at < AIds.size(); at += kChunk) {
        const QList<qint64> part = AIds.mid(at, kChunk);
        AEach(std::vector<QVariant>(part.begin(), part.end()));
    }
}
