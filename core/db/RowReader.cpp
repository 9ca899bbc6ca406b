/*
 * Reads query results row by row over two back ends: SQLite statements stepped directly through
 * the library, and PostgreSQL results that come through a Qt query. TSqliteStatements keeps
 * prepared statements by their SQL text; Read binds one, marks it busy and hands it to a
 * TRowReader, whose Release resets it and clears the mark. Next must have returned true before a
 * column is read, because the getters look at the current row. On PostgreSQL they try the client
 * library's result first and fall back to the Qt query. The free functions at the end build date
 * texts, parameter marks and array values, and load columns into hashes by ID.
 */
#include "core/db/RowReader.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/db/DbRefusal.h"
#include "core/db/PgLibrary.h"
#include "core/db/Schema.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <limits>
#include <sqlite3.h>

// One prepared statement and its state. The cache and a reader may hold the same object, so the
// statement is finalized when the last of them lets go, and a reader outlives a Clear of the
// cache. Finalizing a null Stmt does nothing, which covers a prepare that failed.
struct TRowReader::TRaw {
    sqlite3 *Db = nullptr;
    sqlite3_stmt *Stmt = nullptr;
    // Set by Read and cleared by Release. While it is true nobody else may bind or step the
    // statement, since that would disturb the holder's cursor.
    bool Busy = false;
    // A slot whose address Read gives to its caller. It lives as long as the statement, so what is
    // stored for a cached text is found again when the same text is next read.
    std::shared_ptr<void> Data;
    ~TRaw() { sqlite3_finalize(Stmt); }
};

namespace {
// Throws the connection's latest error. The text comes from the connection, not from a statement;
// ACode is used when the connection itself reports no error code.
[[noreturn]] void Fail(sqlite3 *ADb, int ACode) {
    const QString text = QString::fromUtf8(sqlite3_errmsg(ADb)).trimmed();
    if (text.contains(QLatin1String("readonly database")))
        throw EDatabaseError(QString::fromUtf8(kReadOnlyDatabaseText));
    const int code = sqlite3_extended_errcode(ADb);
    throw DatabaseFailure(TProvider::SQLite, text, code != SQLITE_OK ? code : ACode);
}

// Bound as Qt's SQLite driver binds them, so that a text compares the same
// whichever way it was written: dates as ISO texts with milliseconds, flags
// and whole numbers as integers, anything else as its text.
int Bind(sqlite3_stmt *AStmt, int AIndex, const QVariant &AValue) {
    // Tested before the type, so that a typed null, such as a null date, is bound as NULL and not
    // as an empty text.
    if (!AValue.isValid() || AValue.isNull())
        return sqlite3_bind_null(AStmt, AIndex);
    switch (AValue.typeId()) {
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(AValue.constData());
        return sqlite3_bind_blob(AStmt, AIndex, bytes->constData(), int(bytes->size()),
                                 SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(AStmt, AIndex, AValue.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(AStmt, AIndex, AValue.toDouble());
    // Unsigned numbers go through 64 bits: 3000000000 does not fit the 32-bit bind used for Int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(AStmt, AIndex, AValue.toLongLong());
    case QMetaType::QDateTime: {
        // The text is a local that ends with this case, so SQLITE_TRANSIENT is needed to make
        // SQLite take a copy. The length is in bytes, two for each UTF-16 unit: the 23 characters
        // of a date are 46.
        const QString text = SqliteDateText(*static_cast<const QDateTime *>(AValue.constData()));
        return sqlite3_bind_text16(AStmt, AIndex, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
        const QString text = AValue.toTime().toString(u"hh:mm:ss.zzz");
        return sqlite3_bind_text16(AStmt, AIndex, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QString text = AValue.toString();
        return sqlite3_bind_text16(AStmt, AIndex, text.utf16(), int(text.size() * 2),
                                   SQLITE_TRANSIENT);
    }
    }
}

// Writes the last ACount digits of AValue from right to left, padded with zeros: 7 in three places
// gives 007. No terminator is written and higher digits are dropped, so AValue must not be
// negative and must fit in ACount digits.
void PutDigits(char16_t *AAt, int AValue, int ACount) {
    for (int i = ACount - 1; i >= 0; --i) {
        AAt[i] = char16_t(u'0' + AValue % 10);
        AValue /= 10;
    }
}

// The holder is made before the prepare, so the statement has an owner from the start. Only the
// first statement of ASql is compiled; the rest of the text is not looked at.
std::shared_ptr<TRowReader::TRaw> Prepare(sqlite3 *ADb, const QString &ASql) {
    auto raw = std::make_shared<TRowReader::TRaw>();
    raw->Db = ADb;
    const QByteArray text = ASql.toUtf8();
    const int rc = sqlite3_prepare_v2(ADb, text.constData(), int(text.size()), &raw->Stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(ADb, rc);
    return raw;
}
} // namespace

// ---------------------------------------------------------------- reader

TRowReader::TRowReader(std::shared_ptr<TRaw> ARaw) : fRaw(std::move(ARaw)), fStmt(fRaw->Stmt) {}

TRowReader::TRowReader(std::unique_ptr<QSqlQuery> AQuery) : fQuery(std::move(AQuery)) {}

// Next calls this after each row it reaches, because the pointer to the previous row's result must
// not be used again. Where no raw result can be had, the pointer stays null and the getters use
// the Qt query.
void TRowReader::TakePgResult() {
    fPgResult = nullptr;
    if (!TPq::Get().CanRead() || !fQuery->result())
        return;
    // Streamed, each row comes as a result of its own.
    const QVariant handle = fQuery->result()->handle();
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    if (type && (qstrcmp(type, "PGresult*") == 0 || qstrcmp(type, "pg_result*") == 0)) {
        fPgResult = *static_cast<void *const *>(handle.constData());
        // When the driver could not stream, the result holds every row.
        fPgRow = fQuery->isForwardOnly() ? 0 : fQuery->at();
    }
}

// The returned text lies in the result's own memory and is good only until the next row is
// fetched. NULL and a column of another type both give nullptr, and the caller then asks the Qt
// query.
const char *TRowReader::PgText(int i, unsigned AType, int &ALength) const {
    if (!fPgResult)
        return nullptr;
    const TPq &pq = TPq::Get();
    if (pq.FieldType(fPgResult, i) != AType || pq.GetIsNull(fPgResult, fPgRow, i))
        return nullptr;
    ALength = pq.GetLength(fPgResult, fPgRow, i);
    return pq.GetValue(fPgResult, fPgRow, i);
}

namespace {
// libpq's whole-number and text types, read from their texts as the driver
// would give them: int2 and int4 as int, int8 as a 64-bit number.
constexpr unsigned kPgInt8 = 20, kPgInt2 = 21, kPgInt4 = 23, kPgText = 25, kPgChar = 1042,
                   kPgVarchar = 1043;

// Takes an optional minus and digits, nothing else: no spaces, plus sign or point. The longest
// 64-bit text, -9223372036854775808, has 20 characters, hence the limit. AOut is written only on
// success.
bool WholeNumber(const char *AText, int ALength, qint64 &AOut) {
    if (ALength <= 0 || ALength > 20)
        return false;
    const char *p = AText, *end = AText + ALength;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (p == end)
        return false;
    quint64 v = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + quint64(*p - '0');
    }
    AOut = negative ? -qint64(v) : qint64(v);
    return true;
}
} // namespace

bool TRowReader::PgValue(int i, QVariant &AOut) const {
    if (!fPgResult)
        return false;
    const TPq &pq = TPq::Get();
    if (pq.GetIsNull(fPgResult, fPgRow, i))
        return false; // the driver's typed null
    const unsigned type = pq.FieldType(fPgResult, i);
    const char *text = pq.GetValue(fPgResult, fPgRow, i);
    const int length = pq.GetLength(fPgResult, fPgRow, i);
    qint64 n = 0;
    switch (type) {
    case kPgInt2:
    case kPgInt4:
        if (!WholeNumber(text, length, n))
            return false;
        AOut = QVariant(int(n));
        return true;
    case kPgInt8:
        if (!WholeNumber(text, length, n))
            return false;
        // The driver gives what has no sign as an unsigned number.
        AOut = n < 0 ? QVariant(qlonglong(n)) : QVariant(qulonglong(n));
        return true;
    case kPgText:
    case kPgChar:
    case kPgVarchar:
        AOut = QVariant(QString::fromUtf8(text, length));
        return true;
    default:
        return false;
    }
}

TRowReader::TRowReader(TRowReader &&AOther) noexcept
    : fRaw(std::move(AOther.fRaw)), fStmt(AOther.fStmt), fQuery(std::move(AOther.fQuery)),
      fPgResult(AOther.fPgResult), fPgRow(AOther.fPgRow), fDone(AOther.fDone) {
    // The moved-from reader is left ended, so its destructor does not touch the statement or query
    // that the new reader now owns.
    AOther.fStmt = nullptr;
    AOther.fDone = true;
}

TRowReader::~TRowReader() {
    Release();
}

// May run more than once, since fRaw is empty after the first time. The statement is reset and its
// values cleared before Busy goes false, so that the next user of the cached statement finds it
// idle and without old values.
void TRowReader::Release() {
    if (fRaw) {
        sqlite3_reset(fStmt);
        sqlite3_clear_bindings(fStmt);
        fRaw->Busy = false;
        fRaw.reset();
    } else if (fQuery && !fDone) {
        fQuery->finish();
    }
    fDone = true;
}

bool TRowReader::Next() {
    if (fDone)
        return false;
    if (fQuery) {
        if (fQuery->next()) {
            TakePgResult();
            return true;
        }
        fPgResult = nullptr;
        fQuery->finish();
        fDone = true;
        return false;
    }
    const int rc = sqlite3_step(fStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        Release();
        return false;
    }
    // The specific error comes with the reset.
    const int code = sqlite3_reset(fStmt);
    // Copied out first, because Release gives up fRaw and may destroy the object that holds it.
    sqlite3 *db = fRaw->Db;
    Release();
    Fail(db, code != SQLITE_OK ? code : rc);
}

int TRowReader::ColumnCount() const {
    if (fQuery)
        return fQuery->record().count();
    return fStmt ? sqlite3_column_count(fStmt) : 0;
}

QString TRowReader::ColumnName(int i) const {
    if (fQuery)
        return fQuery->record().fieldName(i);
    // As the Qt driver names the fields: quotes dropped, the part after the last dot.
    QString name = QString::fromUtf8(sqlite3_column_name(fStmt, i));
    name.remove(QLatin1Char('"'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

bool TRowReader::IsNull(int i) const {
    if (fQuery)
        return fPgResult ? TPq::Get().GetIsNull(fPgResult, fPgRow, i) != 0 : fQuery->isNull(i);
    return sqlite3_column_type(fStmt, i) == SQLITE_NULL;
}

QVariant TRowReader::Value(int i) const {
    if (fQuery) {
        QVariant v;
        return PgValue(i, v) ? v : fQuery->value(i);
    }
    // SQLite keeps a type with each value, not with the column, so rows of one column can take
    // different cases here.
    switch (sqlite3_column_type(fStmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(fStmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(fStmt, i));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(fStmt, i)),
                                   sqlite3_column_bytes(fStmt, i)));
    default: {
        // The text is asked for before its byte count, because the call may convert the value and
        // the count must be that of the UTF-8 result.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(fStmt, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(fStmt, i)));
    }
    }
}

qint64 TRowReader::Int64(int i) const {
    if (fQuery)
        return TField(Value(i)).AsLargeInt();
    // A text is converted by TField; for the rest SQLite's own conversion serves, which cuts 3.7
    // to 3 and turns NULL into 0.
    if (sqlite3_column_type(fStmt, i) == SQLITE_TEXT)
        return TField(Value(i)).AsLargeInt();
    return sqlite3_column_int64(fStmt, i);
}

TDecimal TRowReader::Decimal(int i) const {
    return DecimalValue(i).value_or(TDecimal());
}

// Digits are parsed straight from the stored text where there is one, so a 0.10 kept as text never
// passes through a double. On SQLite only a REAL value does. NULL and bytes give nothing.
std::optional<TDecimal> TRowReader::DecimalValue(int i) const {
    if (fQuery) {
        int length = 0;
        if (const char *text = PgText(i, kPgNumericOid, length))
            return TDecimal::Parse(text, length);
        return TDecimal::FromVariant(fQuery->value(i));
    }
    switch (sqlite3_column_type(fStmt, i)) {
    case SQLITE_INTEGER:
        return TDecimal(qint64(sqlite3_column_int64(fStmt, i)));
    case SQLITE_FLOAT:
        return TDecimal::FromDouble(sqlite3_column_double(fStmt, i));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(fStmt, i));
        return TDecimal::Parse(text, sqlite3_column_bytes(fStmt, i));
    }
    default:
        return std::nullopt;
    }
}

QDateTime TRowReader::DateTime(int i) const {
    if (fQuery) {
        // A timestamp without a zone, read as local time as the driver reads it.
        int length = 0;
        if (const char *text = PgText(i, kPgTimestampOid, length))
            return DateTimeFromIsoText(text, length);
        return TField(fQuery->value(i)).AsDateTime();
    }
    if (sqlite3_column_type(fStmt, i) != SQLITE_TEXT)
        return TField(Value(i)).AsDateTime();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(fStmt, i));
    return DateTimeFromIsoText(text, sqlite3_column_bytes(fStmt, i));
}

bool TRowReader::IsComputedDecimal(int i) const {
    if (!fStmt)
        return false;
    // The subtype is a mark that a SQL function puts on its result. SQLite does not store it, so a
    // plain table column gives false even when its text looks like a number.
    return sqlite3_column_type(fStmt, i) == SQLITE_TEXT &&
           sqlite3_value_subtype(sqlite3_column_value(fStmt, i)) == kSqliteDecimalSubtype;
}

sqlite3_stmt *TRowReader::SqliteStatement() const {
    return fStmt;
}

QSqlQuery *TRowReader::Query() const {
    return fQuery.get();
}

// ---------------------------------------------------------------- statements

struct TSqliteStatements::TCache {
    QHash<QString, std::shared_ptr<TRowReader::TRaw>> Statements;
};

TSqliteStatements::TSqliteStatements() : fCache(std::make_unique<TCache>()) {}

TSqliteStatements::~TSqliteStatements() = default;

void TSqliteStatements::Clear() {
    fCache->Statements.clear();
}

int TSqliteStatements::Count() const {
    return int(fCache->Statements.size());
}

// Gives a statement ready to be stepped. If the cached one is busy, another is prepared but not
// put in the cache, so it goes when its holder does; keep is true only for a text the cache did
// not know.
std::shared_ptr<TRowReader::TRaw> TSqliteStatements::Bound(sqlite3 *ADb, const QString &ASql,
                                                           const std::vector<QVariant> &ABinds) {
    std::shared_ptr<TRowReader::TRaw> raw = fCache->Statements.value(ASql);
    if (!raw || raw->Busy) {
        const bool keep = !raw;
        raw = Prepare(ADb, ASql);
        if (keep)
            fCache->Statements.insert(ASql, raw);
    }
    for (size_t i = 0; i < ABinds.size(); ++i) {
        const int rc = Bind(raw->Stmt, int(i + 1), ABinds[i]);
        if (rc != SQLITE_OK) {
            // The statement may stay in the cache, so the values already bound are taken off
            // before the error is thrown.
            sqlite3_clear_bindings(raw->Stmt);
            Fail(ADb, rc);
        }
    }
    return raw;
}

TRowReader TSqliteStatements::Read(sqlite3 *ADb, const QString &ASql,
                                   const std::vector<QVariant> &ABinds,
                                   std::shared_ptr<void> *&AData) {
    std::shared_ptr<TRowReader::TRaw> raw = Bound(ADb, ASql, ABinds);
    raw->Busy = true;
    AData = &raw->Data;
    return TRowReader(std::move(raw));
}

qint64 TSqliteStatements::Write(sqlite3 *ADb, const QString &ASql,
                                const std::vector<QVariant> &ABinds,
                                std::optional<qint64> *AFirst) {
    const std::shared_ptr<TRowReader::TRaw> raw = Bound(ADb, ASql, ABinds);
    sqlite3_stmt *stmt = raw->Stmt;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && AFirst)
        *AFirst = sqlite3_column_int64(stmt, 0);
    // Stepped to its end, so that every row it returns has been written.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    // Reset and cleared before the check below, so that a cached statement is idle again even when
    // the write failed.
    const int code = sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        Fail(ADb, code != SQLITE_OK ? code : rc);
    // Counts the rows changed by the statement itself, not those changed by triggers or cascading
    // references.
    return sqlite3_changes64(ADb);
}

QString SqliteDateText(const QDateTime &ADateTime) {
    // Qt's own text costs a microsecond; a row's write binds two dates.
    if (ADateTime.timeSpec() != Qt::LocalTime || !ADateTime.isValid())
        return ADateTime.toString(Qt::ISODateWithMs);
    const QDate d = ADateTime.date();
    if (d.year() < 1 || d.year() > 9999)
        return ADateTime.toString(Qt::ISODateWithMs);
    const QTime t = ADateTime.time();
    // The separators stand ready and digits are written over the zeros at fixed places: year at 0,
    // month at 5, day at 8, hour at 11, milliseconds at 20. The year has four places, hence the
    // range test above.
    char16_t text[24] = u"0000-00-00T00:00:00.000";
    PutDigits(text, d.year(), 4);
    PutDigits(text + 5, d.month(), 2);
    PutDigits(text + 8, d.day(), 2);
    PutDigits(text + 11, t.hour(), 2);
    PutDigits(text + 14, t.minute(), 2);
    PutDigits(text + 17, t.second(), 2);
    PutDigits(text + 20, t.msec(), 3);
    return QString::fromUtf16(text, 23);
}

QString SqliteNowText() {
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QString head; // up to the seconds' dot
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Rounds down for times before 1970 too, where plain division would round toward zero: -1
    // gives second -1 and so 999 milliseconds. The remainder stays between 0 and 999, as PutDigits
    // needs.
    const qint64 s = now >= 0 ? now / 1000 : -((999 - now) / 1000);
    if (s != second) {
        // Twenty characters reach through the dot, as in "2026-12-17T09:05:01.".
        head = SqliteDateText(QDateTime::fromMSecsSinceEpoch(s * 1000)).left(20);
        second = s;
    }
    char16_t ms[3];
    PutDigits(ms, int(now - s * 1000), 3);
    QString out;
    out.reserve(23);
    out.append(head).append(QStringView(ms, 3));
    return out;
}

// Zero gives an empty text, so a caller that builds an IN list must turn away an empty one first,
// as ColumnsById does.
QString Placeholders(size_t ACount) {
    QString marks;
    marks.reserve(qsizetype(ACount) * 3);
    for (size_t i = 0; i < ACount; ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return marks;
}

// The texts a"b and c give {"a\"b","c"}, and an empty list gives {}. Because of the quotes, the
// word NULL stays a text and does not become a null element.
QString TextArrayValue(const QStringList &AValues) {
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < AValues.size(); ++i) {
        if (i)
            out += QLatin1Char(',');
        out += QLatin1Char('"');
        for (const QChar c : AValues[i]) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

QHash<qint64, QVariant> ValuesById(TConnection &AConn, const QString &ATable,
                                   const QString &AColumn) {
    QHash<qint64, QVariant> values;
    if (!TSchema::Company().Table(ATable))
        return values;
    TRowReader r = AConn.Read(QStringLiteral("SELECT ID, %1 FROM %2").arg(AColumn, ATable));
    while (r.Next())
        values.insert(r.Int64(0), r.Value(1));
    return values;
}

QHash<qint64, std::vector<QVariant>> ColumnsById(TConnection &AConn, const QString &ATable,
                                                 const QStringList &AColumns,
                                                 const QList<qint64> &AIds, const QString &AKey) {
    QHash<qint64, std::vector<QVariant>> found;
    if (AIds.isEmpty() || !TSchema::Company().Table(ATable))
        return found;
    found.reserve(AIds.size());
    // The key is selected first, so the asked columns sit at 1 and up, in the order of AColumns.
    // An ID without a row is missing from the result, and of several rows with one key the last
    // one read stays.
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (")
                               .arg(AKey, AColumns.join(QStringLiteral(", ")), ATable);
    ForEachIdChunk(AIds, [&](const std::vector<QVariant> &ABinds) {
        // The reader ends with each call of this function, before the next part's statement runs,
        // as a PostgreSQL connection requires.
        TRowReader r = AConn.Read(select + Placeholders(ABinds.size()) + QLatin1Char(')'), ABinds);
        while (r.Next()) {
            std::vector<QVariant> values;
            values.reserve(size_t(AColumns.size()));
            for (int c = 1; c <= AColumns.size(); ++c)
                values.push_back(r.Value(c));
            found.insert(r.Int64(0), std::move(values));
        }
    });
    return found;
}
