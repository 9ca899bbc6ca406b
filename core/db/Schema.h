#pragma once
#include "core/db/Connection.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

struct TProcParamDef;
class TProcContext;

enum class TColumnType { Integer, BigInt, Float, Text, Memo, DateTime, Boolean, Blob };

struct TColumnDef {
    QString Name;
    TColumnType Type = TColumnType::Text;
    int Size = 0; // characters for Text
    bool NotNull = false;
    QVariant Default; // null: no default
};

struct TIndexDef {
    QStringList Columns;
    bool Unique = false;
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
    // The declared spelling of a column name, for result headers ("" when unknown).
    QString Spelling(const QString &column) const;
    void AddSpelling(const QString &column);

    void AddUpgrade(TUpgradeStep step);
    // Rows a new database starts with (run once, right after creation).
    void AddSeed(std::function<void(TConnection &)> seed);
    int CurrentVersion() const;

    QStringList CreateTableDdl(const TTableDef &table, TProvider provider) const;
    QString AddColumnDdl(const TTableDef &table, const TColumnDef &col, TProvider provider) const;

    // Creates missing tables, columns and indexes and runs the pending upgrade
    // steps, all in one transaction. Safe to run any number of times.
    // Returns true when the database was new (it had no version row).
    // `onCreate` runs in the same transaction when the database is new.
    bool Apply(TConnection &conn, const std::function<void(TConnection &)> &onCreate = {}) const;

private:
    std::vector<TTableDef> fTables;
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
int Delete(TConnection &conn, const TTableDef &table, qint64 id);
} // namespace TableWriter

// Registers LIST, BROWSE, INSERT, UPDATE and DELETE procedures for a plain table
// ("SP_" + stem + "_LIST;1" and so on). LIST and BROWSE take an optional "@ID";
// UPDATE a required "@ID" and the optional "@ROWVERSION" of RecordParams.
void RegisterCrudProcedures(const TTableDef &table, TProcCatalogue &catalogue);

// A procedure's parameters as the table declares them: "@" + column for each
// declared column in declaration order, of the column's type, defaulting to
// the column's declared default; optional unless named in ARequired; AExcept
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
                                                       const TProcContext &ACtx,
                                                       bool AAssignedOnly,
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
