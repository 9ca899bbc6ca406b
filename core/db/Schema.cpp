/*
 * Holds the declaration of the database, brings a real database into line with it, and writes rows
 * that are checked against it. Tables, references, searches, seeds and upgrade steps are
 * registered first; Apply then works through them in one transaction, creating or altering tables,
 * adding references and searches, and last seeding a new database or running the steps above its
 * stored version. TableWriter turns pairs of column name and value into statements, checks the
 * values, stamps user and time, and turns database refusals into messages for the user. The
 * procedures generated for a table at the end pass their parameters through the same writer, so
 * the same checks apply to them.
 */
#include "core/db/Schema.h"
#include "core/db/BulkWrite.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/db/SchemaDdl.h"
#include "core/text/Decimal.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sqlite3.h>

using namespace SchemaDdl;

namespace {
// The declared type of a decimal column on SQLite: its name holds "TEXT", which
// gives the column text affinity, so that SQLite keeps every digit.
QString SqliteDecimalType(const TColumnDef &c) {
    // ColumnsToMove compares this text with the type stored in the database. A change to its form
    // would make every declared decimal column on SQLite look outdated and have its table rebuilt
    // at the next Apply.
    return QStringLiteral("DECIMAL_TEXT(%1,%2)").arg(c.Precision).arg(c.Scale);
}

QString TypeSql(const TColumnDef &c, TProvider p) {
    const bool pg = p == TProvider::PostgreSQL;
    switch (c.Type) {
    case TColumnType::Integer:
    case TColumnType::Boolean:
        return QStringLiteral("INTEGER");
    case TColumnType::BigInt:
        return pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    case TColumnType::Float:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    // On SQLite the declared size is not part of the type, so there the length is held only by
    // TableWriter::CheckValue.
    case TColumnType::Text:
        return pg && c.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.Size)
                                : QStringLiteral("TEXT");
    case TColumnType::Memo:
        return QStringLiteral("TEXT");
    case TColumnType::DateTime:
        // SQLite keeps ISO texts, which sort and compare as dates.
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case TColumnType::Blob:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    // The collation is needed on SQLite because plain texts compare byte by byte, and 10 would
    // sort before 9.
    case TColumnType::Decimal:
        return pg ? QStringLiteral("NUMERIC(%1,%2)").arg(c.Precision).arg(c.Scale)
                  : QStringLiteral("%1 COLLATE DECIMAL").arg(SqliteDecimalType(c));
    }
    return QStringLiteral("TEXT");
}

// Defaults are written into the DDL as literals, since it takes no bound values. Seventeen
// significant digits give back the same double, and a quote inside a text is doubled: it's becomes
// 'it''s'.
QString LiteralSql(const QVariant &v) {
    if (IsDecimal(v))
        return v.value<TDecimal>().ToString();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

bool IsAuditColumn(const QString &name) {
    return std::any_of(std::begin(kAuditColumns), std::end(kAuditColumns), [&](const char *a) {
        return name.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
    });
}

TParamType ParamTypeOf(TColumnType t) {
    switch (t) {
    case TColumnType::Integer:
    case TColumnType::BigInt:
        return TParamType::Integer;
    case TColumnType::Float:
        return TParamType::Float;
    case TColumnType::Decimal:
        return TParamType::Decimal;
    case TColumnType::Boolean:
        return TParamType::Boolean;
    case TColumnType::DateTime:
        return TParamType::DateTime;
    case TColumnType::Blob:
        return TParamType::Blob;
    case TColumnType::Text:
    case TColumnType::Memo:
        return TParamType::String;
    }
    return TParamType::String;
}
} // namespace

// ---------------------------------------------------------------- shared DDL

namespace SchemaDdl {
// Describes the columns a table has without declaring them. A name it does not know comes out as a
// date, so callers pass only ID or an audit column. ROWVERSION takes no NULL and starts at 0,
// because an update adds 1 to it and NULL + 1 would stay NULL.
TColumnDef ImplicitColumn(const QString &name) {
    const QString n = name.toUpper();
    if (n == QLatin1String("ID") || n == QLatin1String("CREATEUSERID") ||
        n == QLatin1String("CHANGEUSERID"))
        return TColumnDef{n, TColumnType::Integer};
    if (n == QLatin1String("ROWVERSION"))
        return TColumnDef{n, TColumnType::BigInt, 0, true, QVariant(0)};
    return TColumnDef{n, TColumnType::DateTime};
}

QString ColumnSql(const TColumnDef &c, TProvider p) {
    QString sql = c.Name + QLatin1Char(' ') + TypeSql(c, p);
    if (c.Default.isValid() && !c.Default.isNull())
        sql += QStringLiteral(" DEFAULT ") + LiteralSql(c.Default);
    // A column added to a table that has rows needs a default along with NOT NULL; without one
    // PostgreSQL refuses the ALTER TABLE, and SQLite refuses it even for an empty table.
    if (c.NotNull)
        sql += QStringLiteral(" NOT NULL");
    return sql;
}

// TBL_USER_CARI with USERID and CARIID gives IX_USER_CARI_USERID_CARIID. The name does not tell a
// unique index from a plain one, which matters wherever the DDL says IF NOT EXISTS.
QString IndexName(const TTableDef &t, const TIndexDef &ix) {
    return QStringLiteral("IX_%1_%2").arg(t.Stem(), ix.Columns.join(QLatin1Char('_')));
}

// Cut at 63 characters, the longest name PostgreSQL keeps. ReferenceInError looks for this same
// name in error texts, so the constraint and the search must both take it from here.
QString ReferenceName(const TReferenceDef &r) {
    const QString stem =
        r.Table.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive) ? r.Table.mid(4) : r.Table;
    return QStringLiteral("FK_%1_%2").arg(stem, r.Column).toUpper().left(63);
}

QString ReferenceClause(const TReferenceDef &r) {
    return QStringLiteral("FOREIGN KEY (%1) REFERENCES %2 (ID) ON DELETE %3")
        .arg(r.Column, r.Target,
             r.Cascade ? QStringLiteral("CASCADE") : QStringLiteral("NO ACTION"));
}

// The names come back in upper case and must be compared in upper case. An empty list means that
// the table does not exist, which is how Apply decides to create it.
QStringList ExistingColumns(TConnection &conn, const QString &table) {
    QStringList cols;
    if (conn.Provider() == TProvider::SQLite) {
        // The table name comes from the declaration, never from outside.
        QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            cols << q.value(1).toString().toUpper();
        // The result is ended at once, since statements that change the same table follow and an
        // open cursor could hold it.
        q.finish();
    } else {
        QSqlQuery &q = conn.Exec(
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE "
                           "table_schema = current_schema() AND upper(table_name) = upper(?)"),
            {table});
        while (q.next())
            cols << q.value(0).toString().toUpper();
        q.finish();
    }
    return cols;
}

// An invalid QVariant means that no row came. A row whose first column is NULL gives a valid
// variant holding a null, so the callers that test for existence ask isValid and not isNull.
QVariant Scalar(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    if (conn.Provider() == TProvider::SQLite) {
        TRowReader r = conn.Read(sql, binds);
        return r.Next() ? r.Value(0) : QVariant();
    }
    QSqlQuery &q = conn.Exec(sql, binds);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

// PostgreSQL stores unquoted names in lower case, so the name is lowered there, while on SQLite
// both sides are raised. The catalogues asked list indexes as well as tables, so either kind is
// found.
bool ObjectExists(TConnection &conn, const QString &name) {
    if (conn.Provider() == TProvider::SQLite)
        return Scalar(conn, QStringLiteral("SELECT 1 FROM sqlite_master WHERE upper(name) = ?"),
                      {name.toUpper()})
            .isValid();
    return Scalar(conn,
                  QStringLiteral("SELECT 1 FROM pg_class C JOIN pg_namespace N ON "
                                 "N.oid = C.relnamespace WHERE N.nspname = current_schema() "
                                 "AND C.relname = ?"),
                  {name.toLower()})
        .isValid();
}
} // namespace SchemaDdl

// Names are put into SQL without quotes, so they are held to ASCII letters, digits and
// underscores, without a digit at the front. One character and up to 62 more make PostgreSQL's
// limit of 63.
bool IsPlainIdentifier(const QString &name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// ---------------------------------------------------------------- table

const TColumnDef *TTableDef::Column(const QString &name) const {
    // Nearly always asked for as declared.
    for (const TColumnDef &c : Columns)
        if (c.Name == name)
            return &c;
    for (const TColumnDef &c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    // One slot per thread, filled anew by each lookup of an undeclared column. The pointer is good
    // only until the next such lookup on the thread, so it must be used at once or the column
    // copied.
    static thread_local TColumnDef implicit;
    if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || IsAuditColumn(name)) {
        implicit = ImplicitColumn(name);
        return &implicit;
    }
    return nullptr;
}

// The order is that in which CreateTableDdl lays out a new table. A table that was altered later
// has its added columns at the end, so this is no guide to the physical order in every database.
QStringList TTableDef::ColumnNames() const {
    QStringList names{QStringLiteral("ID")};
    for (const TColumnDef &c : Columns)
        names << c.Name;
    for (const char *a : kAuditColumns)
        names << QLatin1String(a);
    return names;
}

QString TTableDef::Stem() const {
    return Name.startsWith(QLatin1String("TBL_"), Qt::CaseInsensitive) ? Name.mid(4) : Name;
}

// ---------------------------------------------------------------- schema

TSchema &TSchema::Company() {
    // Made on first use, so that registrations can run in any order at start-up.
    static TSchema schema;
    return schema;
}

// A table declared again, in whatever letter case, replaces the earlier declaration at its old
// place, so the order in which Apply visits the tables stays. The spellings are taken before the
// table is moved away.
void TSchema::AddTable(TTableDef table) {
    Q_ASSERT(IsPlainIdentifier(table.Name));
    for (const TColumnDef &c : table.Columns) {
        Q_ASSERT(IsPlainIdentifier(c.Name));
        AddSpelling(c.Name);
    }
    AddSpelling(table.Name);
    const QString key = table.Name.toUpper();
    const auto it = fTableIndex.constFind(key);
    if (it != fTableIndex.constEnd()) {
        fTables[*it] = std::move(table);
        return;
    }
    fTableIndex.insert(key, fTables.size());
    fTables.push_back(std::move(table));
}

const TTableDef *TSchema::Table(const QString &name) const {
    const auto it = fTableIndex.constFind(name.toUpper());
    return it == fTableIndex.constEnd() ? nullptr : &fTables[*it];
}

// A table's column holds one reference; declaring it again replaces the first. The target need not
// be declared yet, because ReferencesOf and ReferencesTo leave out a reference with an undeclared
// end at the time they are asked.
void TSchema::AddReference(TReferenceDef ref) {
    Q_ASSERT(IsPlainIdentifier(ref.Table) && IsPlainIdentifier(ref.Column) &&
             IsPlainIdentifier(ref.Target));
    for (TReferenceDef &r : fReferences)
        if (r.Table.compare(ref.Table, Qt::CaseInsensitive) == 0 &&
            r.Column.compare(ref.Column, Qt::CaseInsensitive) == 0) {
            r = std::move(ref);
            return;
        }
    fReferences.push_back(std::move(ref));
}

std::vector<const TReferenceDef *> TSchema::ReferencesOf(const QString &table) const {
    // The pointers lead into fReferences and are meant for use at once, not to be kept across a
    // later AddReference.
    std::vector<const TReferenceDef *> refs;
    for (const TReferenceDef &r : fReferences)
        if (r.Table.compare(table, Qt::CaseInsensitive) == 0 && Table(r.Target) && Table(r.Table))
            refs.push_back(&r);
    return refs;
}

std::vector<const TReferenceDef *> TSchema::ReferencesTo(const QString &target) const {
    std::vector<const TReferenceDef *> refs;
    for (const TReferenceDef &r : fReferences)
        if (r.Target.compare(target, Qt::CaseInsensitive) == 0 && Table(r.Table) && Table(r.Target))
            refs.push_back(&r);
    return refs;
}

void TSchema::AddTextSearch(TTextSearchDef search) {
    Q_ASSERT(IsPlainIdentifier(search.Table) && IsPlainIdentifier(search.Column));
    if (!HasTextSearch(search.Table, search.Column, search.Kind))
        fTextSearches.push_back(std::move(search));
}

bool TSchema::HasTextSearch(const QString &table, const QString &column, TTextSearch kind) const {
    for (const TTextSearchDef &d : fTextSearches)
        if (d.Kind == kind && d.Table.compare(table, Qt::CaseInsensitive) == 0 &&
            d.Column.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TSchema::Spelling(const QString &column) const {
    return fSpellings.value(column.toUpper());
}

void TSchema::AddSpelling(const QString &column) {
    const QString key = column.toUpper();
    // The first spelling of a name stays. A later table that writes the same name in another
    // letter case does not change what Spelling returns.
    if (!fSpellings.contains(key))
        fSpellings.insert(key, column);
}

// Sorting after each addition lets steps be registered in any order, and the stable sort keeps
// steps of one version in the order they came. CurrentVersion relies on the last step being the
// highest, and Apply runs them front to back.
void TSchema::AddUpgrade(TUpgradeStep step) {
    fUpgrades.push_back(std::move(step));
    std::stable_sort(
        fUpgrades.begin(), fUpgrades.end(),
        [](const TUpgradeStep &a, const TUpgradeStep &b) { return a.Version < b.Version; });
}

void TSchema::AddSeed(std::function<void(TConnection &)> seed) {
    fSeeds.push_back(std::move(seed));
}

int TSchema::CurrentVersion() const {
    return fUpgrades.empty() ? 1 : std::max(1, fUpgrades.back().Version);
}

// The first statement returned creates the table and the rest create its indexes; Apply relies on
// this when it skips the first one for a table that exists. On PostgreSQL the references are left
// out here.
QStringList TSchema::CreateTableDdl(const TTableDef &t, TProvider p) const {
    QStringList cols;
    cols << (p == TProvider::PostgreSQL
                 ? QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                 : QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const TColumnDef &c : t.Columns)
        cols << ColumnSql(c, p);
    for (const char *a : kAuditColumns)
        cols << ColumnSql(ImplicitColumn(QLatin1String(a)), p);
    // SQLite takes a reference only as part of the table's own definition, so it has to be written
    // here.
    if (p == TProvider::SQLite)
        for (const TReferenceDef *r : ReferencesOf(t.Name))
            cols << ReferenceClause(*r);
    QStringList ddl;
    ddl << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
               .arg(t.Name, cols.join(QStringLiteral(", ")));
    for (const TIndexDef &ix : t.Indexes)
        ddl << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(ix.Unique ? QStringLiteral("UNIQUE ") : QString(), IndexName(t, ix), t.Name,
                        ix.Columns.join(QStringLiteral(", ")));
    // A delete of a named row looks for the rows that name it.
    for (const TReferenceDef *r : ReferencesOf(t.Name)) {
        // An index helps to find rows by the reference's column only if that column is its first.
        // One that holds it in a later place does not count, and the reference gets an index of
        // its own.
        const bool covered =
            std::any_of(t.Indexes.begin(), t.Indexes.end(), [&](const TIndexDef &ix) {
                return !ix.Columns.isEmpty() &&
                       ix.Columns.first().compare(r->Column, Qt::CaseInsensitive) == 0;
            });
        if (!covered)
            ddl << QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_%2 ON %3 (%2)")
                       .arg(t.Stem(), r->Column.toUpper(), t.Name);
    }
    return ddl;
}

QString TSchema::AddColumnDdl(const TTableDef &t, const TColumnDef &c, TProvider p) const {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.Name, ColumnSql(c, p));
}

namespace {
// Not among the registered tables; Apply puts it in front of them and creates it by the same code,
// so it has an ID and the audit columns too.
const TTableDef &VersionTable() {
    static const TTableDef table{
        QStringLiteral("TBL_DB_VERSION"), {{QStringLiteral("VERSION"), TColumnType::Integer}}, {}};
    return table;
}

// SQLite adds a reference to a table only by making the table anew, which it
// allows only while it does not enforce references, and that cannot change
// inside a transaction: the upgrade switches enforcement off around its own.
class TReferenceEnforcementOff {
public:
    explicit TReferenceEnforcementOff(TConnection &conn)
        : fConn(conn), fOn(conn.Provider() == TProvider::SQLite && !conn.InTransaction()) {
        if (fOn)
            fConn.ExecScript(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }
    ~TReferenceEnforcementOff() {
        if (!fOn)
            return;
        // A destructor may run while another error is on its way up, and an exception leaving it
        // would end the program.
        try {
            fConn.ExecScript(QStringLiteral("PRAGMA foreign_keys=ON"));
        } catch (const EDatabaseError &) {
            // the connection is gone; a new one switches enforcement on itself
        }
    }
    bool Switched() const { return fOn; }

private:
    TConnection &fConn;
    bool fOn;
};
} // namespace

namespace {
// The declared decimal columns the table does not have in that form yet.
std::vector<const TColumnDef *> ColumnsToMove(TConnection &conn, const TTableDef &table) {
    std::vector<const TColumnDef *> moves;
    sqlite3 *h = nullptr;
    if (conn.Provider() == TProvider::SQLite) {
        const QVariant handle = conn.Database().driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            h = *static_cast<sqlite3 *const *>(handle.constData());
        if (!h)
            return moves;
    }
    for (const TColumnDef &c : table.Columns) {
        if (c.Type != TColumnType::Decimal)
            continue;
        // Stays false unless the database confirms the declared form. On SQLite type and collation
        // must both match, since the right type without the collation would still compare as plain
        // text.
        bool same = false;
        if (h) {
            const char *type = nullptr, *collation = nullptr;
            if (sqlite3_table_column_metadata(h, nullptr, table.Name.toUtf8().constData(),
                                              c.Name.toUtf8().constData(), &type, &collation,
                                              nullptr, nullptr, nullptr) == SQLITE_OK)
                same = type && collation &&
                       QString::fromUtf8(type).compare(SqliteDecimalType(c), Qt::CaseInsensitive) ==
                           0 &&
                       qstricmp(collation, "DECIMAL") == 0;
        } else {
            TDataSet col = QueryToDataSet(
                conn,
                QStringLiteral("SELECT data_type, numeric_precision, numeric_scale FROM "
                               "information_schema.columns WHERE table_schema = "
                               "current_schema() AND upper(table_name) = upper(?) AND "
                               "upper(column_name) = upper(?)"),
                {table.Name, c.Name});
            // Precision and scale both count: a NUMERIC(18,2) now declared with 4 decimals is
            // changed too.
            same =
                !col.IsEmpty() &&
                col.Value(0, QStringLiteral("data_type")).AsString() == QLatin1String("numeric") &&
                col.Value(0, QStringLiteral("numeric_precision")).AsInteger() == c.Precision &&
                col.Value(0, QStringLiteral("numeric_scale")).AsInteger() == c.Scale;
        }
        if (!same)
            moves.push_back(&c);
    }
    return moves;
}
} // namespace

// Columns that an older version kept as floating-point numbers (or that a
// script made texts or plain NUMERICs) become the declared decimals, each
// value as it reads: a text or a NUMERIC with every digit, a floating value
// to its 15 significant digits (what the program always showed of it), then
// rounded half away from zero to the column's scale. PostgreSQL changes the
// column in place; SQLite, which cannot change a column's type, makes the
// table anew with the same columns in the same order, as for references.
void TSchema::MoveToDecimals(TConnection &conn, const TSchema &schema, const TTableDef &table,
                             bool AKeysOff) {
    // Once the columns have their declared form this finds nothing, so a repeated Apply pays only
    // for the check.
    const std::vector<const TColumnDef *> moves = ColumnsToMove(conn, table);
    if (moves.empty())
        return;
    if (conn.Provider() == TProvider::PostgreSQL) {
        for (const TColumnDef *c : moves)
            conn.ExecScript(
                QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE NUMERIC(%3,%4) USING "
                               "%2::NUMERIC(%3,%4)")
                    .arg(table.Name, c->Name)
                    .arg(c->Precision)
                    .arg(c->Scale));
        return;
    }
    // With enforcement on, SQLite deletes a table's rows before dropping it, and rows that refer
    // to them would be refused or deleted along. So without AKeysOff the change is refused.
    if (!AKeysOff)
        throw EDatabaseError(
            QStringLiteral("%1 tablosunun ondalık sütunları açık bir işlem içinde değiştirilemez.")
                .arg(table.Name));
    schema.RebuildSqliteTable(conn, table, moves);
}

namespace {
// The widths of the text columns of the existing tables, read once for the
// whole schema (upper-cased "TABLE.COLUMN"); none on SQLite, whose texts have
// no width.
QHash<QString, int> TextWidths(TConnection &conn) {
    QHash<QString, int> widths;
    if (conn.Provider() != TProvider::PostgreSQL)
        return widths;
    TRowReader q = conn.Read(
        QStringLiteral("SELECT upper(table_name), upper(column_name), character_maximum_length "
                       "FROM information_schema.columns WHERE table_schema = current_schema() "
                       "AND character_maximum_length IS NOT NULL"),
        {});
    while (q.Next())
        widths.insert(q.Value(0).toString() + QLatin1Char('.') + q.Value(1).toString(),
                      int(q.Int64(2)));
    return widths;
}

// A text column declared wider than an older version made it (a value now
// stored in a longer form) is widened in place.
void WidenTexts(TConnection &conn, const TTableDef &table, const QHash<QString, int> &AWidths) {
    for (const TColumnDef &c : table.Columns) {
        if (c.Type != TColumnType::Text || c.Size <= 0)
            continue;
        const auto width =
            AWidths.constFind(table.Name.toUpper() + QLatin1Char('.') + c.Name.toUpper());
        // Columns are widened and never narrowed: 20 declared as 50 is changed, 50 declared as 20
        // stays. A column missing from the map either has no width in the database or was added
        // after the widths were read, already at its declared size.
        if (width == AWidths.cend() || *width >= c.Size)
            continue;
        // PostgreSQL changes no column that a generated one is computed from:
        // those (the folded copies of the searches) go first and are added
        // again, filled from the wider texts, by the searches below.
        QStringList generated;
        TRowReader q = conn.Read(
            QStringLiteral("SELECT dependent_column FROM information_schema.column_column_usage "
                           "WHERE table_schema = current_schema() AND upper(table_name) = "
                           "upper(?) AND upper(column_name) = upper(?)"),
            {table.Name, c.Name});
        // The names are collected to the end before any column is dropped, because no other
        // statement may run on the connection while the reader still has rows.
        while (q.Next())
            generated << q.Value(0).toString();
        for (const QString &g : generated)
            conn.ExecScript(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table.Name, g));
        conn.ExecScript(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                            .arg(table.Name, c.Name)
                            .arg(c.Size));
    }
}

// DECIMAL_SUB(A, B), the exact A - B, on PostgreSQL (SQLite connections
// register their own), so that the procedures' SQL is the same on both. The
// planner inlines it: it costs nothing over the bare "-".
void EnsureDecimalFunctions(TConnection &conn) {
    // The function is looked for by name alone and in lower case, as PostgreSQL stores an unquoted
    // name. CREATE FUNCTION without OR REPLACE would fail at the second Apply if this test were
    // missing.
    if (conn.Provider() != TProvider::PostgreSQL ||
        Scalar(conn, QStringLiteral("SELECT 1 FROM pg_proc P JOIN pg_namespace N ON N.oid = "
                                    "P.pronamespace WHERE N.nspname = current_schema() AND "
                                    "P.proname = 'decimal_sub'"))
            .isValid())
        return;
    conn.ExecScript(QStringLiteral("CREATE FUNCTION DECIMAL_SUB(A NUMERIC, B NUMERIC) RETURNS "
                                   "NUMERIC LANGUAGE SQL IMMUTABLE AS 'SELECT A - B'"));
}
} // namespace

// Returns true if the database was new, that is, if the version table held no row. Commit is the
// last step, so an exception at any point leaves the transaction uncommitted. onCreate may be
// empty.
bool TSchema::Apply(TConnection &conn, const std::function<void(TConnection &)> &onCreate) const {
    TReferenceEnforcementOff keysOff(conn);
    TTransactionScope tr(conn);
    std::vector<const TTableDef *> tables{&VersionTable()};
    for (const TTableDef &t : fTables)
        tables.push_back(&t);
    QStringList created;
    std::optional<QHash<QString, int>> widths; // read at the first table that exists
    EnsureDecimalFunctions(conn);
    for (const TTableDef *t : tables) {
        const QStringList existing = ExistingColumns(conn, t->Name);
        // A new table is made in its full declared form and skips the checks below. Its name is
        // kept for the reference and search steps after the loop.
        if (existing.isEmpty()) {
            for (const QString &ddl : CreateTableDdl(*t, conn.Provider()))
                conn.ExecScript(ddl);
            created << t->Name.toUpper();
            continue;
        }
        // Columns are added but not removed, so one that is no longer declared stays in the
        // database with its values. This comes first because the reference, decimal and index
        // steps below may name a column that was just added.
        for (const TColumnDef &c : t->Columns)
            if (!existing.contains(c.Name.toUpper()))
                conn.ExecScript(AddColumnDdl(*t, c, conn.Provider()));
        for (const char *a : kAuditColumns)
            if (!existing.contains(QLatin1String(a)))
                conn.ExecScript(
                    AddColumnDdl(*t, ImplicitColumn(QLatin1String(a)), conn.Provider()));
        if (conn.Provider() == TProvider::SQLite && SqliteReferencesDiffer(conn, *t)) {
            if (!keysOff.Switched())
                throw EDatabaseError(
                    QStringLiteral("%1 tablosunun ilişkileri açık bir işlem içinde eklenemez.")
                        .arg(t->Name));
            RebuildSqliteTable(conn, *t);
        }
        MoveToDecimals(conn, *this, *t, keysOff.Switched());
        // Read once for the whole schema, and only when an existing table is met; a database being
        // created does not pay for the query.
        if (!widths)
            widths = TextWidths(conn);
        WidenTexts(conn, *t, *widths);
        // IF NOT EXISTS below would pass over a plain index that already has the name of a unique
        // one, so unique indexes are handled before it.
        for (const TIndexDef &ix : t->Indexes)
            if (ix.Unique)
                MakeUnique(conn, *t, ix);
        for (const QString &ddl : CreateTableDdl(*t, conn.Provider()).mid(1))
            conn.ExecScript(ddl);
    }
    // Done after the loop, when the tables all exist: a reference may name a table that comes
    // later in the order.
    ApplyReferences(conn, created);
    ApplyTextSearches(conn, created);

    TDataSet version =
        QueryToDataSet(conn, QStringLiteral("SELECT VERSION FROM TBL_DB_VERSION"), {});
    const bool isNew = version.IsEmpty();
    const int target = CurrentVersion();
    if (isNew) {
        // A new database runs no upgrade steps, since its tables already have the current form; it
        // gets the highest version at once. Seeds run in the order they were added, and onCreate
        // after them.
        for (const auto &seed : fSeeds)
            seed(conn);
        if (onCreate)
            onCreate(conn);
        TableWriter::Insert(conn, VersionTable(), {{QStringLiteral("VERSION"), target}});
    } else {
        const int have = version.FieldByName(QStringLiteral("VERSION")).AsInteger();
        // With version 5 stored and steps 5, 6 and 7 registered, 6 and 7 run and 7 is stored. A
        // database whose version is above the program's runs nothing and keeps its number.
        for (const TUpgradeStep &step : fUpgrades)
            if (step.Version > have)
                step.Run(conn);
        if (have < target)
            conn.Exec(QStringLiteral("UPDATE TBL_DB_VERSION SET VERSION = ?"), {target});
    }
    tr.Commit();
    return isNew;
}

// ---------------------------------------------------------------- writer

namespace {
// Names for the writer's SQL and for filters are taken through here, so an undeclared one fails
// before any text is built, and the declared spelling is used. The reference to an implicit column
// is overwritten by the next implicit lookup.
const TColumnDef &CheckedColumn(const TTableDef &table, const QString &name) {
    const TColumnDef *c = table.Column(name);
    if (!c)
        throw EDatabaseError(
            QStringLiteral("%1 tablosunda '%2' sütunu yok.").arg(table.Name, name));
    return *c;
}

bool IsForeignKeyError(const EDatabaseError &e) {
    return e.Refusal == TDbRefusal::ForeignKey;
}

// The declared reference whose constraint PostgreSQL names in its error.
const TReferenceDef *ReferenceInError(const EDatabaseError &e) {
    const QString text = e.DatabaseText.toUpper();
    // PostgreSQL puts the constraint's name in quotes. Searching with them keeps a name from
    // matching inside a longer one that starts the same way. The text is raised to upper case
    // because ReferenceName is.
    for (const TReferenceDef &r : TSchema::Company().References())
        if (text.contains(QLatin1Char('"') + ReferenceName(r) + QLatin1Char('"')))
            return &r;
    return nullptr;
}

// The reference of the written row whose value names no row. PostgreSQL
// names its constraint; SQLite names none, so the values are looked up there
// (only the failed statement was undone, the transaction goes on).
const TReferenceDef *MissingReference(const EDatabaseError &e, TConnection &conn,
                                      const TTableDef &table,
                                      const std::vector<std::pair<QString, QVariant>> &values) {
    if (const TReferenceDef *r = ReferenceInError(e))
        return r;
    if (conn.Provider() != TProvider::SQLite)
        return nullptr;
    // Gives the first reference with a non-null value that finds no row. If none is found, the
    // message is shown without a column.
    for (const TReferenceDef *r : TSchema::Company().ReferencesOf(table.Name))
        for (const auto &[name, value] : values)
            if (!value.isNull() && name.compare(r->Column, Qt::CaseInsensitive) == 0 &&
                !Scalar(conn, QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(r->Target),
                        {value})
                     .isValid())
                return r;
    return nullptr;
}

// A row written with a value that names a row no longer there (deleted by
// someone else since the form offered it).
[[noreturn]] void RethrowWriteError(const EDatabaseError &e, TConnection &conn,
                                    const TTableDef &table,
                                    const std::vector<std::pair<QString, QVariant>> &values) {
    // Three ways out: a unique refusal gets the values of its key added, a foreign-key refusal
    // gets a message for the user, and the rest is thrown on.
    if (e.Refusal == TDbRefusal::Unique && e.Values.isEmpty()) {
        // SQLite names the key, not its values: they are the row's.
        EDatabaseError named = e;
        if (named.Table.isEmpty())
            named.Table = table.Name;
        for (const QString &column : named.Columns) {
            const auto v = std::find_if(values.begin(), values.end(), [&](const auto &AValue) {
                return AValue.first.compare(column, Qt::CaseInsensitive) == 0;
            });
            // The values must match Columns one for one. If a key column was not among those
            // written, the whole list is dropped, as a shorter one would set values against the
            // wrong columns.
            if (v == values.end()) {
                named.Values.clear();
                break;
            }
            named.Values << TField(v->second).AsString().trimmed();
        }
        throw named;
    }
    if (!IsForeignKeyError(e))
        throw e;
    const TReferenceDef *r = MissingReference(e, conn, table, values);
    throw EDatabaseError(
        QStringLiteral("Kayıtta Seçilen Bilgilerden Biri%1 Bulunamadı; Başka Bir Kullanıcı "
                       "Tarafından Silinmiş Olabilir.!")
            .arg(r ? QStringLiteral(" (%1)").arg(r->Column) : QString()));
}

// The text of a write statement, built once per kind, table, column list and
// key: a procedure writes the same columns row after row, and on SQLite
// building the text took longer than the write of a small row. Kept per
// thread; a program builds few texts.
template <typename Build>
QString CachedWriteSql(char AKind, const TTableDef &table,
                       const std::vector<std::pair<QString, QVariant>> &values,
                       const QStringList &AKey, Build ABuild) {
    thread_local QHash<QString, QString> cache;
    QString key;
    key.reserve(table.Name.size() + 16 * qsizetype(values.size() + AKey.size()));
    // An insert of USERID and CARIID into TBL_USER_CARI has the key ITBL_USER_CARI,USERID,CARIID.
    // The order of the columns counts, because the bound values follow it. Whatever else the text
    // comes to depend on must go into the key as well, or a wrong statement would be reused.
    key.append(QLatin1Char(AKind)).append(table.Name);
    for (const auto &v : values)
        key.append(QLatin1Char(',')).append(v.first);
    for (const QString &k : AKey)
        key.append(QLatin1Char(';')).append(k);
    const auto known = cache.constFind(key);
    if (known != cache.constEnd())
        return *known;
    // The bound is kept simply: a full cache is emptied, and the texts still in use are built
    // again at their next write.
    if (cache.size() > 2048)
        cache.clear();
    const QString sql = ABuild();
    cache.insert(key, sql);
    return sql;
}

// Binds follow the marks in Sql: the given values in their order, then the creation date and the
// user.
struct TInsertSql {
    QString Sql;
    std::vector<QVariant> Binds;
};

QString KeyList(const TTableDef &table, const QStringList &key);

// AKind: 'I' an insert, 'M' an insert unless the key is there, 'U' an insert
// or a change of the row of the key; each gives back the row's ID.
TInsertSql InsertSql(TConnection &conn, const TTableDef &table,
                     const std::vector<std::pair<QString, QVariant>> &values, char AKind,
                     const QStringList &AKey = {}) {
    TInsertSql out;
    out.Binds.reserve(values.size() + 2);
    // Done on each call, outside the cached text, so names and values are checked even when the
    // SQL is already known. The checked value is bound and not the given one, since a decimal may
    // come back rounded.
    for (const auto &[name, value] : values)
        out.Binds.push_back(TableWriter::CheckValue(table, CheckedColumn(table, name), value));
    // The order of these two must match CREATEDATE, CREATEUSERID in the column list below.
    out.Binds.push_back(conn.NowStamp());
    out.Binds.push_back(conn.Session().UserID);
    out.Sql = CachedWriteSql(AKind, table, values, AKey, [&] {
        QString cols, marks;
        for (const auto &v : values) {
            cols += CheckedColumn(table, v.first).Name + QStringLiteral(", ");
            marks += QStringLiteral("?, ");
        }
        cols += QStringLiteral("CREATEDATE, CREATEUSERID");
        marks += QStringLiteral("?, ?");
        QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table.Name, cols, marks);
        if (AKind == 'M') {
            sql += QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(KeyList(table, AKey));
        } else if (AKind == 'U') {
            // Here excluded is the row that could not be inserted. Key columns are left out, since
            // they are equal already. The stamps bound for creation become those of the change, so
            // the existing row keeps who created it and when, and its version rises for forms that
            // still hold the old one.
            QStringList sets;
            for (const auto &v : values) {
                const QString col = CheckedColumn(table, v.first).Name;
                if (!AKey.contains(col, Qt::CaseInsensitive))
                    sets << QStringLiteral("%1 = excluded.%1").arg(col);
            }
            sets << QStringLiteral("CHANGEDATE = excluded.CREATEDATE")
                 << QStringLiteral("CHANGEUSERID = excluded.CREATEUSERID")
                 << QStringLiteral("ROWVERSION = %1.ROWVERSION + 1").arg(table.Name);
            sql += QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                       .arg(KeyList(table, AKey), sets.join(QStringLiteral(", ")));
        }
        return AKind == 'U' ? sql + QStringLiteral(" RETURNING ID") : sql;
    });
    return out;
}

// AReturning: the statement gives the ID itself (an upsert); otherwise it is
// an insert the connection asks the ID of.
qint64 ReturnedId(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds,
                  const TTableDef &table, const std::vector<std::pair<QString, QVariant>> &values,
                  bool AReturning = false) {
    try {
        // An upsert may insert or change a row, so its ID has to come from the statement's own
        // RETURNING; for a plain insert the connection finds it.
        return AReturning ? conn.WriteReturningId(sql, binds) : conn.WriteInsert(sql, binds);
    } catch (const EValueError &) {
        // Kept apart from the handler below, so that a refused value reaches the caller with its
        // column and reason unchanged.
        throw;
    } catch (const EDatabaseError &e) {
        RethrowWriteError(e, conn, table, values);
    }
}

QString KeyList(const TTableDef &table, const QStringList &key) {
    QStringList cols;
    for (const QString &k : key)
        cols << CheckedColumn(table, k).Name;
    return cols.join(QStringLiteral(", "));
}
} // namespace

// Returns the value to bind, which for a decimal column is a new one. A null passes unchecked, so
// NOT NULL is left to the database. A refusal throws EValueError with the column and the reason
// apart, as well as in the full message.
QVariant TableWriter::CheckValue(const TTableDef &table, const TColumnDef &column,
                                 const QVariant &value) {
    if (value.isNull() || !value.isValid())
        return value;
    auto refuse = [&](const QString &reason) {
        throw EValueError(
            QStringLiteral("%1 tablosunun %2 alanı: %3").arg(table.Name, column.Name, reason),
            column.Name, reason);
    };
    switch (column.Type) {
    case TColumnType::Text:
    case TColumnType::Memo: {
        if (value.typeId() != QMetaType::QString)
            return value;
        const QString &text = *static_cast<const QString *>(value.constData());
        // PostgreSQL cannot hold this character in a text, so it is refused for both databases.
        if (text.contains(QChar(0)))
            refuse(QStringLiteral("metin NUL (\\0) karakteri içeremez."));
        // The size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // counts as two.
        if (column.Type == TColumnType::Text && column.Size > 0 && text.size() > column.Size)
            refuse(QStringLiteral("en fazla %1 karakter olabilir (verilen: %2 karakter).")
                       .arg(column.Size)
                       .arg(text.size()));
        return value;
    }
    case TColumnType::Integer:
    case TColumnType::Boolean:
    case TColumnType::BigInt: {
        qint64 n = 0;
        if (!WholeNumberOf(value, n))
            refuse(QStringLiteral("geçersiz değer: %1 (tam sayı bekleniyor)")
                       .arg(value.toString().left(40)));
        // INTEGER has 32 bits on PostgreSQL but up to 64 on SQLite. The range is checked here so
        // that both refuse 2147483648 alike; a BIGINT column skips the test.
        if (column.Type != TColumnType::BigInt &&
            (n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()))
            refuse(QStringLiteral("%1 alanın alabileceği tam sayı aralığının dışında.").arg(n));
        return value;
    }
    case TColumnType::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // The texts nan and inf convert without an error, so being finite is asked for separately.
        if (!ok || !std::isfinite(d))
            refuse(QStringLiteral("geçersiz değer: %1 (sayı bekleniyor)")
                       .arg(value.toString().left(40)));
        return value;
    }
    case TColumnType::Decimal: {
        const auto d = TDecimal::FromVariant(value);
        if (!d)
            refuse(QStringLiteral("geçersiz değer: %1 (sayı bekleniyor)")
                       .arg(value.toString().left(40)));
        if (!d->FitsIn(column.Precision, column.Scale))
            refuse(QStringLiteral("%1 en fazla %2 basamak ve %3 ondalık alabilir.")
                       .arg(d->ToString())
                       .arg(column.Precision)
                       .arg(column.Scale));
        // Whatever type came in, a text or a double, a TDecimal of the column's scale is bound, so
        // the stored form does not depend on the caller.
        return QVariant::fromValue(d->Rounded(column.Scale));
    }
    case TColumnType::DateTime:
    case TColumnType::Blob:
        return value;
    }
    return value;
}

namespace {
// The rows of a table whose inserts a transaction defers (DeferInserts), all
// of one statement's text: a row of other columns writes those held first.
struct TDeferredRows {
    // The text of a one-row insert, from which WriteDeferred makes the one for many rows.
    QString Sql;
    std::vector<std::vector<QVariant>> Rows;
};
using TDeferredRowsPtr = std::shared_ptr<TDeferredRows>;
// Both the number of rows held before a write and the most that go into one statement. The
// parameters multiply: 100 rows of 20 values bind 2000, and SQLite's limit of 32766 leaves room
// for 327 values in a row.
constexpr size_t kDeferredBatch = 100;

QString DeferredKey(const QString &ATable) {
    return QStringLiteral("TALVO_DEFERRED_") + ATable.toUpper();
}

void WriteDeferred(TConnection &conn, TDeferredRows &d) {
    if (d.Rows.empty())
        return;
    // Splits the text just before the bracket after VALUES, so that the mark list can be repeated:
    // three rows of two values end in VALUES (?, ?), (?, ?), (?, ?). This works because a plain
    // insert has nothing after its mark list; a text with ON CONFLICT could not be split this way.
    const qsizetype values = d.Sql.indexOf(QLatin1String(" VALUES ("));
    const QString head = d.Sql.left(values + 8), tuple = d.Sql.mid(values + 8);
    for (size_t at = 0; at < d.Rows.size(); at += kDeferredBatch) {
        const size_t n = std::min(kDeferredBatch, d.Rows.size() - at);
        QString sql = head;
        std::vector<QVariant> binds;
        binds.reserve(n * d.Rows[at].size());
        for (size_t i = 0; i < n; ++i) {
            sql += i ? QStringLiteral(", ") + tuple : tuple;
            binds.insert(binds.end(), d.Rows[at + i].begin(), d.Rows[at + i].end());
        }
        conn.Write(sql, binds);
    }
    d.Rows.clear();
}
} // namespace

Q_DECLARE_METATYPE(TDeferredRowsPtr)

void DeferInserts(TConnection &conn, const QString &ATable) {
    // Outside a transaction there is no commit to write the rows at, so the call does nothing and
    // inserts go on one by one. Asking again for the same table in one transaction changes nothing
    // either.
    if (!conn.InTransaction())
        return;
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table)
        throw EDatabaseError(QStringLiteral("%1 tablosu tanımlı değil.").arg(ATable));
    const QString key = DeferredKey(table->Name);
    if (conn.TransactionMemo().contains(key))
        return;
    auto rows = std::make_shared<TDeferredRows>();
    conn.TransactionMemo().insert(key, QVariant::fromValue(rows));
    // The rows are shared by the memo and this function. What is left over is written just before
    // the commit, and the entry is then removed, so an insert made after that goes to the table
    // directly.
    conn.BeforeCommit(key, [&conn, rows, key] {
        WriteDeferred(conn, *rows);
        conn.TransactionMemo().remove(key);
    });
}

// Returns the new row's ID, or 0 when the table's inserts are deferred. The row is then only held
// in memory, so code that needs its ID or reads it back in the same transaction must not defer
// that table.
qint64 TableWriter::Insert(TConnection &conn, const TTableDef &table,
                           const std::vector<std::pair<QString, QVariant>> &values) {
    const TInsertSql insert = InsertSql(conn, table, values, 'I');
    if (!conn.TransactionMemo().isEmpty()) {
        const auto deferred = conn.TransactionMemo().constFind(DeferredKey(table.Name));
        if (deferred != conn.TransactionMemo().constEnd()) {
            TDeferredRows &d = *deferred->value<TDeferredRowsPtr>();
            // Held rows share one text. When a row with other columns comes, those held are
            // written first, which also keeps the rows in the order they were given.
            if (d.Sql != insert.Sql) {
                WriteDeferred(conn, d);
                d.Sql = insert.Sql;
            }
            d.Rows.push_back(insert.Binds);
            if (d.Rows.size() >= kDeferredBatch)
                WriteDeferred(conn, d);
            return 0;
        }
    }
    return ReturnedId(conn, insert.Sql, insert.Binds, table, values);
}

qint64 TableWriter::InsertIfMissing(TConnection &conn, const TTableDef &table,
                                    const QStringList &AKey,
                                    const std::vector<std::pair<QString, QVariant>> &values) {
    // The unique index decides; PostgreSQL waits for a workstation inserting
    // the same key at that moment and then finds its row.
    const TInsertSql insert = InsertSql(conn, table, values, 'M', AKey);
    return ReturnedId(conn, insert.Sql, insert.Binds, table, values);
}

// ON CONFLICT needs a unique index on exactly the columns of AKey; without one both databases
// refuse the statement. The key columns must also be among the values, as they are inserted like
// the rest.
qint64 TableWriter::Upsert(TConnection &conn, const TTableDef &table, const QStringList &AKey,
                           const std::vector<std::pair<QString, QVariant>> &values) {
    const TInsertSql insert = InsertSql(conn, table, values, 'U', AKey);
    return ReturnedId(conn, insert.Sql, insert.Binds, table, values, true);
}

// Returns the number of rows changed. A 0 means either that no row has the ID or that its version
// is no longer the expected one; UpdateRecord tells the two apart.
int TableWriter::Update(TConnection &conn, const TTableDef &table, qint64 id,
                        const std::vector<std::pair<QString, QVariant>> &values,
                        const QVariant &AExpectedVersion) {
    std::vector<QVariant> binds;
    binds.reserve(values.size() + 4);
    for (const auto &[name, value] : values)
        binds.push_back(CheckValue(table, CheckedColumn(table, name), value));
    // Bound in the order of the marks below: the values, the date, the user, the ID and, if asked
    // for, the version.
    binds.push_back(conn.NowStamp());
    binds.push_back(conn.Session().UserID);
    binds.push_back(id);
    // The version is compared in the statement itself, so that of two
    // workstations saving at once exactly one finds the row unchanged.
    const bool versioned = AExpectedVersion.isValid() && !AExpectedVersion.isNull();
    if (versioned)
        binds.push_back(AExpectedVersion.toLongLong());
    // The versioned text has one mark more, so the two forms need kinds of their own. The letters
    // share one cache with those of the inserts and must differ from them.
    const QString sql = CachedWriteSql(versioned ? 'V' : 'C', table, values, {}, [&] {
        QString sets;
        for (const auto &v : values)
            sets += CheckedColumn(table, v.first).Name + QStringLiteral(" = ?, ");
        sets += QStringLiteral("CHANGEDATE = ?, CHANGEUSERID = ?, ROWVERSION = ROWVERSION + 1");
        return QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?%3")
            .arg(table.Name, sets, versioned ? QStringLiteral(" AND ROWVERSION = ?") : QString());
    });
    try {
        return int(conn.Write(sql, binds));
    } catch (const EDatabaseError &e) {
        RethrowWriteError(e, conn, table, values);
    }
}

namespace {
// Who changed a row last and when, as the refusal of a stale save names them.
QString ChangedByText(TConnection &conn, const TDataSet &row) {
    // Takes the user's description, then the user code, then a general phrase. The phrase also
    // serves when the row names no user, the user is gone, or this program declares no user table.
    QString who;
    const QVariant userId = row.FieldByName(QStringLiteral("CHANGEUSERID")).Value();
    if (!userId.isNull() && TSchema::Company().Table(QStringLiteral("TBL_USER_MAIN"))) {
        const TDataSet user = QueryToDataSet(
            conn, QStringLiteral("SELECT USERCODE, DESCRIPTION FROM TBL_USER_MAIN WHERE ID = ?"),
            {userId});
        if (!user.IsEmpty()) {
            who = user.FieldByName(QStringLiteral("DESCRIPTION")).AsString().trimmed();
            if (who.isEmpty())
                who = user.FieldByName(QStringLiteral("USERCODE")).AsString().trimmed();
        }
    }
    if (who.isEmpty())
        who = QStringLiteral("Başka Bir Kullanıcı");
    const QDateTime when = row.FieldByName(QStringLiteral("CHANGEDATE")).AsDateTime();
    return who + QStringLiteral(" Tarafından ") +
           when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" Tarihinde");
}
} // namespace

void TableWriter::UpdateRecord(TConnection &conn, const TTableDef &table, qint64 id,
                               const std::vector<std::pair<QString, QVariant>> &values,
                               const QVariant &AExpectedVersion) {
    if (Update(conn, table, id, values, AExpectedVersion) > 0)
        return;
    // Nothing was written, so the row is read again to say why: if it is gone it was deleted, and
    // if it is there its version has moved on since the caller read it.
    const TDataSet row = QueryToDataSet(
        conn,
        QStringLiteral("SELECT ROWVERSION, CHANGEUSERID, CHANGEDATE FROM %1 WHERE ID = ?")
            .arg(table.Name),
        {id});
    if (row.IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Güncellenmek İstenen Kayıt Bulunamadı.! (ID : %1)\r\nKayıt Başka Bir "
                           "Kullanıcı Tarafından Silinmiş Olabilir.")
                .arg(id));
    throw EDatabaseError(QStringLiteral("Kayıt Siz Çağırdıktan Sonra ") + ChangedByText(conn, row) +
                         QStringLiteral(" Değiştirilmiş.!\r\nDeğişiklikleriniz Kaydedilmedi; "
                                        "Lütfen Kaydı Tekrar Çağırınız."));
}

int TableWriter::Delete(TConnection &conn, const TTableDef &table, qint64 id) {
    // Asked before the delete, so that the refusal can say what uses the row;
    // the database's own references stand behind it. A table that may name
    // the row in several columns (a stock's two VAT rates, its three units)
    // counts each of its rows once.
    struct TUse {
        QString Table, UsedBy;
        QStringList Columns;
    };
    std::vector<TUse> users;
    for (const TReferenceDef *r : TSchema::Company().ReferencesTo(table.Name)) {
        // Rows of a cascading reference are deleted along with this one, so they do not stand in
        // the way.
        if (r->Cascade)
            continue;
        const QString usedBy = r->UsedBy.isEmpty() ? r->Table : r->UsedBy;
        // Columns are put together when table and label are both the same. They share one count,
        // with the ID bound once per column and the tests joined by OR; a table with two labels is
        // counted once for each.
        auto same = std::find_if(users.begin(), users.end(), [&](const TUse &u) {
            return u.Table.compare(r->Table, Qt::CaseInsensitive) == 0 && u.UsedBy == usedBy;
        });
        if (same == users.end())
            users.push_back({r->Table, usedBy, {r->Column}});
        else
            same->Columns << r->Column;
    }
    QStringList uses;
    for (const TUse &u : users) {
        QStringList named;
        std::vector<QVariant> binds;
        for (const QString &c : u.Columns) {
            named << c + QStringLiteral(" = ?");
            binds.emplace_back(id);
        }
        const qint64 n = Scalar(conn,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                    .arg(u.Table, named.join(QStringLiteral(" OR "))),
                                binds)
                             .toLongLong();
        if (n > 0)
            uses << QStringLiteral("%1 %2").arg(n).arg(u.UsedBy);
    }
    // Thrown only after all the counts, so that the message names every use found and not just the
    // first.
    if (!uses.isEmpty())
        throw EDatabaseError(QStringLiteral("Kayıt Kullanımda Olduğu İçin Silinemez.!\r\n"
                                            "Kullanıldığı Yerler : ") +
                             uses.join(QStringLiteral(", ")));
    try {
        return int(conn.Write(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table.Name), {id}));
    } catch (const EDatabaseError &e) {
        // Errors of other kinds go on unchanged; only a refused reference is put into words here.
        if (!IsForeignKeyError(e))
            throw;
        // Named meanwhile by a row of another workstation, or by a row of a
        // row that goes with this one.
        const TReferenceDef *r = ReferenceInError(e);
        throw EDatabaseError(QStringLiteral("Kayıt Kullanımda Olduğu İçin Silinemez.!%1")
                                 .arg(r && !r->UsedBy.isEmpty()
                                          ? QStringLiteral("\r\nKullanıldığı Yerler : ") + r->UsedBy
                                          : QString()));
    }
}

void TableWriter::RefuseMissingRecord(qint64 id) {
    throw EDatabaseError(
        QStringLiteral("Silinmek İstenen Kayıt Bulunamadı.! (ID : %1)\r\nKayıt Başka Bir "
                       "Kullanıcı Tarafından Silinmiş Olabilir.")
            .arg(id));
}

void TableWriter::DeleteRecord(TConnection &conn, const TTableDef &table, qint64 id) {
    // Delete reports a missing row as 0, which a caller can treat as nothing to do; here it is an
    // error.
    if (Delete(conn, table, id) == 0)
        RefuseMissingRecord(id);
}

// ---------------------------------------------------------------- filters

namespace {
struct TUserAssignment {
    QString Table;  // "TBL_USER_CARI"
    QString Column; // "CARIID"
};
// Filled at start-up, before a second thread reads it.
QHash<QString, TUserAssignment> &UserAssignments() {
    static QHash<QString, TUserAssignment> assignments;
    return assignments;
}
} // namespace

// Registering a table again replaces its assignment. The assignment table must have a USERID
// column, as FilterSql names it itself.
void RegisterUserAssignment(const QString &ATable, const QString &AAssignmentTable,
                            const QString &AColumn) {
    Q_ASSERT(IsPlainIdentifier(AAssignmentTable) && IsPlainIdentifier(AColumn));
    UserAssignments().insert(ATable.toUpper(), TUserAssignment{AAssignmentTable, AColumn});
}

// Gives the conditions joined by AND, without the word WHERE. An empty filter gives an empty text,
// so the caller must then leave WHERE out. Values are added to the end of binds in the order of
// their marks, after any that are already there.
QString FilterSql(const TTableDef &table, const std::vector<TFilterCondition> &filter,
                  std::vector<QVariant> &binds) {
    // The operator is written into the SQL as text and cannot be bound, so only the ones listed
    // here pass.
    static const QStringList ops{QStringLiteral("="),    QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral("<="),   QStringLiteral(">"),  QStringLiteral(">="),
                                 QStringLiteral("LIKE"), QStringLiteral("IN"), kAssignedToUser};
    QStringList parts;
    for (const TFilterCondition &c : filter) {
        const QString col = CheckedColumn(table, c.Column).Name;
        const QString op = c.Operator.trimmed().toUpper();
        if (!ops.contains(op))
            throw EDatabaseError(QStringLiteral("Geçersiz filtre işleci: %1").arg(c.Operator));
        if (op == kAssignedToUser) {
            const auto assignment = UserAssignments().constFind(table.Name.toUpper());
            if (assignment == UserAssignments().constEnd())
                throw EDatabaseError(
                    QStringLiteral("Kullanıcı ataması tanımlı değil: %1").arg(table.Name));
            parts << QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE USERID = ?)")
                         .arg(col, assignment->Column, assignment->Table);
            binds.push_back(c.Value);
        } else if (op == QLatin1String("IN")) {
            const QVariantList list = c.Value.toList();
            if (list.isEmpty()) {
                // Nothing can be in an empty list, so the condition is one that is never true;
                // PostgreSQL would refuse empty brackets after IN.
                parts << QStringLiteral("1 = 0");
                continue;
            }
            QStringList marks;
            for (const QVariant &v : list) {
                marks << QStringLiteral("?");
                binds.push_back(v);
            }
            parts << QStringLiteral("%1 IN (%2)").arg(col, marks.join(QStringLiteral(", ")));
        } else if (c.Value.isNull() && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
            // In SQL a comparison with NULL is not true even for a NULL column, so equal and
            // unequal get their own form. With the other operators a null is bound and the
            // condition matches no row.
            parts << col + (op == QLatin1String("=") ? QStringLiteral(" IS NULL")
                                                     : QStringLiteral(" IS NOT NULL"));
        } else {
            parts << QStringLiteral("%1 %2 ?").arg(col, op);
            binds.push_back(c.Value);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// ---------------------------------------------------------------- generated procedures

std::vector<TProcParamDef> RecordParams(const TTableDef &ATable, bool AForUpdate,
                                        const QStringList &ARequired, const QStringList &AExcept) {
    // Makes one parameter per declared column, named by @ and the column's name in upper case;
    // RecordValues builds the same names to find them again. For an update @ID comes first and
    // @ROWVERSION last.
    std::vector<TProcParamDef> params;
    if (AForUpdate)
        params.push_back(ProcParams::Required("@ID", TParamType::Integer));
    for (const TColumnDef &c : ATable.Columns) {
        if (AExcept.contains(c.Name, Qt::CaseInsensitive))
            continue;
        const QString name = QLatin1Char('@') + c.Name.toUpper();
        if (ARequired.contains(c.Name, Qt::CaseInsensitive)) {
            params.push_back(ProcParams::Required(name, ParamTypeOf(c.Type)));
            params.back().Blank = TBlankRule::Refused;
        } else
            params.push_back(ProcParams::P(name, ParamTypeOf(c.Type), c.Default));
        if (c.Type == TColumnType::Text)
            params.back().Size = c.Size;
        params.back().Precision = c.Precision;
        params.back().Scale = c.Scale;
        // A column that takes no NULL and has no default of its own holds a
        // value the record is not made without: a blank is refused before the
        // database sees it, the same on both (SQLite would take an empty
        // text). The update refuses one only where it is given.
        if (c.NotNull && c.Default.isNull() && params.back().HasDefault)
            params.back().Blank = AForUpdate ? TBlankRule::RefusedWhenGiven : TBlankRule::Refused;
    }
    // Optional: a caller that leaves it out saves without the version being compared.
    if (AForUpdate)
        params.push_back(ProcParams::P("@ROWVERSION", TParamType::Integer));
    return params;
}

std::vector<std::pair<QString, QVariant>> RecordValues(const TTableDef &ATable,
                                                       const TProcContext &ACtx, bool AAssignedOnly,
                                                       const QStringList &AExcept) {
    std::vector<std::pair<QString, QVariant>> values;
    for (const TColumnDef &c : ATable.Columns) {
        if (AExcept.contains(c.Name, Qt::CaseInsensitive))
            continue;
        const QString p = QLatin1Char('@') + c.Name.toUpper();
        // With AAssignedOnly a parameter the caller did not give is left out of the list, so its
        // column does not appear in the statement at all. Without it each column not in AExcept is
        // written.
        if (!AAssignedOnly || !ACtx.IsUnset(p))
            values.emplace_back(c.Name, ACtx.Param(p));
    }
    return values;
}

void InsertRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues) {
    // The procedure returns the new row's ID, or 0 if the table's inserts are deferred.
    ACtx.SetReturn(TableWriter::Insert(ACtx.Conn, ATable, AValues));
}

void UpdateRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues) {
    const qint64 id = ACtx.Int64(QStringLiteral("@ID"));
    const QString version = QStringLiteral("@ROWVERSION");
    // A null version is passed on as an invalid variant, which makes the update go without the
    // version test.
    TableWriter::UpdateRecord(ACtx.Conn, ATable, id, AValues,
                              ACtx.IsNull(version) ? QVariant() : ACtx.Param(version));
    ACtx.SetReturn(id);
}

void RegisterCrudProcedures(const TTableDef &table, TProcCatalogue &catalogue) {
    const QString stem = table.Stem().toUpper();
    const TTableDef t = table; // the bodies keep their own copy
    const std::vector<TProcParamDef> columns = RecordParams(t, false);

    // Shared by LIST and BROWSE. Without an @ID the whole table is selected in the order of its
    // IDs, with one at most a single row.
    auto listBody = [t](TProcContext &ctx) {
        if (ctx.IsNull(QStringLiteral("@ID")))
            ctx.Select(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t.Name));
        else
            ctx.Select(QStringLiteral("SELECT * FROM %1 WHERE ID = ? ORDER BY ID").arg(t.Name),
                       {ctx.Param(QStringLiteral("@ID"))});
    };
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    const TProcParamDef requiredId = ProcParams::Required("@ID", TParamType::Integer);
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_LIST").arg(stem), {optionalId}, listBody, true});
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_BROWSE").arg(stem), {optionalId}, listBody, true});

    // Unset parameters are left out, so the column keeps its declared default on
    // an insert and its stored value on an update; an explicit NULL is written.
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_INSERT").arg(stem), columns,
                 [t](TProcContext &ctx) { InsertRecord(ctx, t, RecordValues(t, ctx, true)); }});
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem), RecordParams(t, true),
                 [t](TProcContext &ctx) { UpdateRecord(ctx, t, RecordValues(t, ctx, true)); }});
    catalogue.Register(
        TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem), {requiredId}, [t](TProcContext &ctx) {
                     // A missing row is refused with a message, so the caller cannot take a delete
                     // that found nothing for one that worked.
                     TableWriter::DeleteRecord(ctx.Conn, t, ctx.Int64(QStringLiteral("@ID")));
                 }});
}
