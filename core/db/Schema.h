#pragma once
#include "core/db/Connection.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

struct TProcParamDef;
class TProcContext;

// Decimal: an exact number of Precision digits in all, Scale of them
// decimals (prices and quantities 21 with 6, rates 5 with 2). PostgreSQL keeps
// it as NUMERIC(p,s). SQLite has no exact number wider than 64 bits, and 21
// digits with 6 decimals need about 10^21, so it keeps the decimal's text
// ("1234.5") in a column of text affinity declared DECIMAL_TEXT(p,s) with the
// collation DECIMAL, which every connection registers and which compares by
// value: comparisons with columns, bound values and literals, ORDER BY,
// MIN/MAX and indexes order numbers, not texts. Each connection also replaces
// SQLite's SUM with an exact one over such texts, so the same SQL sums the
// same on both databases. (The collation and the functions have the names
// and the meaning of SQLite's own decimal extension, so its shell reads the
// files too.) Both databases know DECIMAL_SUB(A, B), the exact A - B. Other
// arithmetic in SQL is exact only on PostgreSQL, and on SQLite a computed
// decimal (a SUM) compares and orders as a text: what must be exact on both
// is summed or subtracted in SQL and compared or multiplied in C++.
enum class TColumnType { Integer, BigInt, Float, Text, Memo, DateTime, Boolean, Blob, Decimal };

struct TColumnDef {
    QString Name;
    TColumnType Type = TColumnType::Text;
    int Size = 0; // characters for Text
    bool NotNull = false;
    QVariant Default;  // null: no default
    int Precision = 0; // digits in all, for Decimal
    int Scale = 0;     // of them decimals, for Decimal
};

// A Decimal column of APrecision digits, AScale of them decimals.
inline TColumnDef DecimalColumn(QString AName, int APrecision, int AScale, bool ANotNull = false,
                                QVariant ADefault = QVariant()) {
    return TColumnDef{std::move(AName),    TColumnType::Decimal, 0,     ANotNull,
                      std::move(ADefault), APrecision,           AScale};
}

struct TIndexDef {
    QStringList Columns;
    bool Unique = false;
};

// A column that holds the ID of a row of another table. Both databases refuse
// a value that names no row; a row still named cannot be deleted, and the
// delete is refused with a text that says what uses it. With Cascade the
// naming rows are deleted with the row they name instead, as a stock takes
// its barcodes and prices with it. A reference to a table not declared (yet)
// waits for it: it holds from the first upgrade after that table is declared.
struct TReferenceDef {
    QString Table;  // the naming table, "TBL_STOK_MAIN"
    QString Column; // its column, "PERAKENDEKDVID"
    QString Target; // the named table (by its ID), "TBL_KDV_MAIN"
    bool Cascade = false;
    // What the refusal calls the naming rows, in the program's words ("Stok Kartı").
    QString UsedBy;
};

// How a text column is searched by what a user types: by its beginning (a
// code), or by any piece of it (a name, "*ELMA*"); both ignore case the
// Turkish way. The declaration gives the column the index each needs, kept
// in step with the table by the database itself in the transaction of every
// write: a folded-text index for the beginning, a trigram index (SQLite's
// FTS5 trigram tokenizer, PostgreSQL's pg_trgm) for pieces.
enum class TTextSearch { Prefix, Fragment };
struct TTextSearchDef {
    QString Table;
    QString Column;
    TTextSearch Kind = TTextSearch::Fragment;
};

// A table as declared beside its procedures. `ID` and the audit columns
// CREATEDATE, CREATEUSERID, CHANGEDATE and CHANGEUSERID are added to every table.
struct TTableDef {
    QString Name; // "TBL_..."
    std::vector<TColumnDef> Columns;
    std::vector<TIndexDef> Indexes;

    const TColumnDef *Column(const QString &name) const; // declared or implicit
    QStringList ColumnNames() const;                     // ID, declared, audit
    QString Stem() const;                                // name without "TBL_"
};

// A step that brings an older database to a given version (data changes that a
// declaration cannot express). Steps run once each, in order of version.
struct TUpgradeStep {
    int Version;
    QString Description;
    std::function<void(TConnection &)> Run;
};

class TSchema {
public:
    static TSchema &Company();

    void AddTable(TTableDef table);
    const TTableDef *Table(const QString &name) const; // case-insensitive
    const std::vector<TTableDef> &Tables() const { return fTables; }

    // A reference of a column to the rows of another table (see TReferenceDef);
    // a second declaration of the same column replaces the first.
    void AddReference(TReferenceDef ref);
    const std::vector<TReferenceDef> &References() const { return fReferences; }
    // The references that hold: both of their tables are declared.
    std::vector<const TReferenceDef *> ReferencesOf(const QString &table) const;
    std::vector<const TReferenceDef *> ReferencesTo(const QString &target) const;

    void AddTextSearch(TTextSearchDef search);
    bool HasTextSearch(const QString &table, const QString &column, TTextSearch kind) const;
    const std::vector<TTextSearchDef> &TextSearches() const { return fTextSearches; }
    // The declared spelling of a column name, for result headers ("" when unknown).
    QString Spelling(const QString &column) const;
    void AddSpelling(const QString &column);

    void AddUpgrade(TUpgradeStep step);
    // Rows a new database starts with (run once, right after creation).
    void AddSeed(std::function<void(TConnection &)> seed);
    int CurrentVersion() const;

    // The table and its indexes; on SQLite also its references (SQLite keeps
    // them only in the table's own definition), on PostgreSQL they are added
    // once every table exists.
    QStringList CreateTableDdl(const TTableDef &table, TProvider provider) const;
    QString AddColumnDdl(const TTableDef &table, const TColumnDef &col, TProvider provider) const;

    // Creates missing tables, columns, indexes, references and search indexes
    // and runs the pending upgrade steps, all in one transaction. Safe to run
    // any number of times. Returns true when the database was new (it had no
    // version row). `onCreate` runs in the same transaction when the database
    // is new.
    // An index declared unique over an older one that was not keeps, of rows
    // with the same key, the first one (the row every reader took) and drops
    // the others. A reference new to a table with rows: values that name no
    // row (left by deletes before references held) are emptied where the
    // column may be empty, and stay otherwise (PostgreSQL keeps the reference
    // unvalidated for them; SQLite reports them to no one).
    bool Apply(TConnection &conn, const std::function<void(TConnection &)> &onCreate = {}) const;

private:
    bool SqliteReferencesDiffer(TConnection &conn, const TTableDef &table) const;
    void ApplyReferences(TConnection &conn, const QStringList &created) const;
    void ApplyTextSearches(TConnection &conn, const QStringList &created) const;
    // SQLite's way to change a table's constraints or column types: the table
    // made anew; AMoves are columns that become their declared decimals.
    void RebuildSqliteTable(TConnection &conn, const TTableDef &table,
                            const std::vector<const TColumnDef *> &AMoves = {}) const;
    void MakeUnique(TConnection &conn, const TTableDef &table, const TIndexDef &index) const;
    static void MoveToDecimals(TConnection &conn, const TSchema &schema, const TTableDef &table,
                               bool AKeysOff);

    std::vector<TTableDef> fTables;
    QHash<QString, size_t> fTableIndex; // upper-case name -> position in fTables
    std::vector<TReferenceDef> fReferences;
    std::vector<TTextSearchDef> fTextSearches;
    std::vector<TUpgradeStep> fUpgrades;
    std::vector<std::function<void(TConnection &)>> fSeeds;
    QHash<QString, QString> fSpellings;
};

// Builds INSERT and UPDATE statements from the declaration, stamps the audit
// columns from the session and binds every value.
namespace TableWriter {
// Returns the new ID.
qint64 Insert(TConnection &conn, const TTableDef &table,
              const std::vector<std::pair<QString, QVariant>> &values);
// Returns the number of rows changed: 0 when there is no such row, or, with
// AExpectedVersion, when the row's ROWVERSION is another by now. Every update
// counts the row version up.
int Update(TConnection &conn, const TTableDef &table, qint64 id,
           const std::vector<std::pair<QString, QVariant>> &values,
           const QVariant &AExpectedVersion = QVariant());
// The same for a record a user saves: raises, writing nothing, when the row
// is gone or, with AExpectedVersion, when someone changed it after it was
// loaded (the text names who and when, and asks to load it again).
void UpdateRecord(TConnection &conn, const TTableDef &table, qint64 id,
                  const std::vector<std::pair<QString, QVariant>> &values,
                  const QVariant &AExpectedVersion = QVariant());
// Refuses, deleting nothing, a row that a declared reference still names
// ("Kayıt Kullanımda Olduğu İçin Silinemez.!" and what uses it); the rows of
// cascading references go with it.
int Delete(TConnection &conn, const TTableDef &table, qint64 id);
// The same for the record a user deletes: a row that is not there (deleted
// by someone else meanwhile, or never) is refused as an update of it would be.
void DeleteRecord(TConnection &conn, const TTableDef &table, qint64 id);
// That refusal, for a delete written by hand that found no row of the ID.
[[noreturn]] void RefuseMissingRecord(qint64 id);
// Inserts the row unless one with the same values of AKey (the columns of a
// unique index of the table) exists: the new ID, or 0 when the row was there.
// Of workstations inserting the same key at once exactly one inserts; the
// others find the row, and no one gets an error.
qint64 InsertIfMissing(TConnection &conn, const TTableDef &table, const QStringList &AKey,
                       const std::vector<std::pair<QString, QVariant>> &values);
// Inserts the row or, when one with the same key exists, sets its other
// columns from AValues: the row's ID either way, safe under concurrent calls.
qint64 Upsert(TConnection &conn, const TTableDef &table, const QStringList &AKey,
              const std::vector<std::pair<QString, QVariant>> &values);
// The value refused, naming the column (EValueError), when it does not fit the
// column as declared: a text wider than its size or holding NUL, a whole
// number beyond the column's range (32 bits for INTEGER, which PostgreSQL
// keeps in 4 bytes), a number that is not finite, a decimal with more digits
// before the point than the column has. Returns the value as it is written:
// a decimal as a TDecimal rounded half away from zero to the column's scale,
// anything else as given.
QVariant CheckValue(const TTableDef &table, const TColumnDef &column, const QVariant &value);
} // namespace TableWriter

// Case folding the Turkish way, the same on both databases: "i" and "İ" are
// one letter, "ı" and "I" another, and ç, ğ, ö, ş, ü, â, î, û and the Latin
// letters meet their capitals. Every other character stays as it is.
QString TurkishFold(const QString &text);
// The SQL that folds the value of AExpression alike, on the given database.
QString TurkishFoldSql(const QString &AExpression, TProvider provider);
// A condition (with its values appended to binds) that the column of the
// row aliased AAlias matches APattern, a LIKE pattern with "%" and "_" as
// wildcards and "\" escaping them, ignoring case the Turkish way. The search
// indexes declared for the column are used where the pattern allows.
QString TextMatchSql(const TConnection &conn, const QString &ATable, const QString &AAlias,
                     const QString &AColumn, const QString &APattern, std::vector<QVariant> &binds);

// For a transaction that writes many rows of ATable (an import): on SQLite
// its piece searches' trigram tables are caught up once, just before the
// transaction commits, instead of with every row, where the trigram table
// writes a segment of its own at each following statement. No other
// connection writes to the file meanwhile, and this connection's writes are
// all noted, so the searches find the same rows after the commit. Nothing
// outside a transaction, nothing on PostgreSQL.
void DeferTextSearches(TConnection &conn, const QString &ATable);

// Registers LIST, BROWSE, INSERT, UPDATE and DELETE procedures for a plain table
// ("SP_" + stem + "_LIST;1" and so on). LIST and BROWSE take an optional "@ID";
// UPDATE a required "@ID" and the optional "@ROWVERSION" of RecordParams.
void RegisterCrudProcedures(const TTableDef &table, TProcCatalogue &catalogue);

// A procedure's parameters as the table declares them: "@" + column for each
// declared column in declaration order, of the column's type, defaulting to
// the column's declared default; optional unless named in ARequired (a value
// then that is neither NULL nor blank, checked after the procedure's own
// checks, as is a column that takes no NULL and has no default); AExcept
// leaves columns out. With AForUpdate first a required "@ID" and, at the end,
// the optional "@ROWVERSION" a form sends with the version it loaded.
std::vector<TProcParamDef> RecordParams(const TTableDef &ATable, bool AForUpdate,
                                        const QStringList &ARequired = {},
                                        const QStringList &AExcept = {});

// What a procedure made with RecordParams writes: each declared column but
// AExcept with its parameter's value. With AAssignedOnly a parameter the caller
// left unset is left out (the column keeps its default on an insert and its
// value on an update); otherwise it is written with the parameter's default.
std::vector<std::pair<QString, QVariant>> RecordValues(const TTableDef &ATable,
                                                       const TProcContext &ACtx, bool AAssignedOnly,
                                                       const QStringList &AExcept = {});

// The insert and the update of such a procedure: the new ID; the update of
// "@ID" refused, writing nothing, when the row is gone or was changed after
// the version in "@ROWVERSION" (when given) was loaded. Both set the return
// value to the row's ID.
void InsertRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues);
void UpdateRecord(TProcContext &ACtx, const TTableDef &ATable,
                  const std::vector<std::pair<QString, QVariant>> &AValues);

struct TFilterCondition;
// The WHERE text (without "WHERE", "" for no conditions) of a structured filter;
// raises naming a column the table does not have or an operator it does not know.
QString FilterSql(const TTableDef &table, const std::vector<TFilterCondition> &filter,
                  std::vector<QVariant> &binds);

// A name fit to stand in SQL unquoted (letters, digits, underscore; not a digit first).
bool IsPlainIdentifier(const QString &name);
