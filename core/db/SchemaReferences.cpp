// The parts of an upgrade that change what a table holds or refuses: its
// references to other tables and the unique indexes declared over older ones.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/SchemaDdl.h"

#include <QSet>
#include <QSqlQuery>

using namespace SchemaDdl;

namespace {
QString DeleteRule(const TReferenceDef &r) {
    return r.Cascade ? QStringLiteral("CASCADE") : QStringLiteral("NO ACTION");
}

// References of the table as SQLite keeps them: "COLUMN>TARGET>RULE".
QSet<QString> SqliteReferences(TConnection &conn, const QString &table) {
    QSet<QString> refs;
    QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table));
    while (q.next())
        refs << QStringLiteral("%1>%2>%3")
                    .arg(q.value(3).toString(), q.value(2).toString(), q.value(6).toString())
                    .toUpper();
    q.finish();
    return refs;
}

// Values that name no row were left by deletes made before the reference
// held; where the column may be empty they become empty, which is what the
// forms showed for them anyway.
void EmptyDanglingValues(TConnection &conn, const TTableDef &table, const TReferenceDef &r) {
    const TColumnDef *c = table.Column(r.Column);
    if (!c || c->NotNull)
        return;
    conn.Exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 IS NOT NULL AND NOT EXISTS "
                             "(SELECT 1 FROM %3 T WHERE T.ID = %1.%2)")
                  .arg(table.Name, r.Column, r.Target))
        .finish();
}
} // namespace

bool TSchema::SqliteReferencesDiffer(TConnection &conn, const TTableDef &table) const {
    QSet<QString> wanted;
    for (const TReferenceDef *r : ReferencesOf(table.Name))
        wanted << QStringLiteral("%1>%2>%3").arg(r->Column, r->Target, DeleteRule(*r)).toUpper();
    return wanted != SqliteReferences(conn, table.Name);
}

// SQLite's way to change a table's constraints or a column's type: a new
// table with the same columns in the same order and the declared references
// takes every row, under the old name. IDs stay, and the ID counter does not
// go back. A moved column is read through DECIMAL_ROUND to its scale; a
// decimal column keeps its value collation, which the table's own column
// list does not show.
void TSchema::RebuildSqliteTable(TConnection &conn, const TTableDef &table,
                                 const std::vector<const TColumnDef *> &AMoves) const {
    auto moved = [&](const QString &name) -> const TColumnDef * {
        for (const TColumnDef *c : AMoves)
            if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    };
    const QString fresh = table.Name + QStringLiteral("__NEW");
    QStringList cols, names, values;
    {
        QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA table_info(%1)").arg(table.Name));
        while (q.next()) {
            const QString name = q.value(1).toString();
            names << name;
            if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
                cols << QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT");
                values << name;
                continue;
            }
            if (const TColumnDef *c = moved(name)) {
                cols << ColumnSql(*c, TProvider::SQLite);
                values << QStringLiteral("DECIMAL_ROUND(%1, %2)").arg(name).arg(c->Scale);
                continue;
            }
            QString sql = name + QLatin1Char(' ') + q.value(2).toString();
            const TColumnDef *declared = table.Column(name);
            if (declared && declared->Type == TColumnType::Decimal)
                sql += QStringLiteral(" COLLATE DECIMAL");
            if (!q.value(4).isNull())
                sql += QStringLiteral(" DEFAULT ") + q.value(4).toString();
            if (q.value(3).toInt() != 0)
                sql += QStringLiteral(" NOT NULL");
            cols << sql;
            values << name;
        }
        q.finish();
    }
    const QSet<QString> before = SqliteReferences(conn, table.Name);
    for (const TReferenceDef *r : ReferencesOf(table.Name))
        cols << ReferenceClause(*r);
    const QVariant counter = Scalar(
        conn, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.Name});
    conn.ExecScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(fresh));
    conn.ExecScript(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(fresh, cols.join(QStringLiteral(", "))));
    conn.ExecScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                        .arg(fresh, names.join(QStringLiteral(", ")),
                             values.join(QStringLiteral(", ")), table.Name));
    conn.ExecScript(QStringLiteral("DROP TABLE %1").arg(table.Name));
    conn.ExecScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(fresh, table.Name));
    if (counter.isValid())
        conn.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                  {counter, table.Name, counter})
            .finish();
    for (const TReferenceDef *r : ReferencesOf(table.Name))
        if (!before.contains(
                QStringLiteral("%1>%2>%3").arg(r->Column, r->Target, DeleteRule(*r)).toUpper()))
            EmptyDanglingValues(conn, table, *r);
    // The indexes and the search triggers went with the old table; the
    // upgrade makes them again right after.
}

// Rows that share the key of an index that becomes unique are the doubles
// that concurrent inserts left before it was; the first of each key is the
// one every reader took, the others go.
void TSchema::MakeUnique(TConnection &conn, const TTableDef &table, const TIndexDef &index) const {
    const QString name = IndexName(table, index);
    bool exists = false, unique = false;
    if (conn.Provider() == TProvider::SQLite) {
        QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA index_list(%1)").arg(table.Name));
        while (q.next())
            if (q.value(1).toString().compare(name, Qt::CaseInsensitive) == 0) {
                exists = true;
                unique = q.value(2).toInt() != 0;
            }
        q.finish();
    } else {
        const QVariant flag =
            Scalar(conn,
                   QStringLiteral("SELECT I.indisunique FROM pg_index I JOIN pg_class C ON "
                                  "C.oid = I.indexrelid JOIN pg_namespace N ON N.oid = "
                                  "C.relnamespace WHERE N.nspname = current_schema() AND "
                                  "C.relname = ?"),
                   {name.toLower()});
        exists = flag.isValid();
        unique = flag.toBool();
    }
    if (exists && unique)
        return;
    QStringList same;
    for (const QString &c : index.Columns)
        same << QStringLiteral("O.%1 = %2.%1").arg(c, table.Name);
    conn.Exec(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %1 O WHERE %2 AND "
                             "O.ID < %1.ID)")
                  .arg(table.Name, same.join(QStringLiteral(" AND "))))
        .finish();
    if (exists)
        conn.ExecScript(QStringLiteral("DROP INDEX %1").arg(name));
}

void TSchema::ApplyReferences(TConnection &conn, const QStringList &created) const {
    if (conn.Provider() != TProvider::PostgreSQL)
        return; // SQLite has them in the tables' definitions
    for (const TReferenceDef &r : fReferences) {
        const TTableDef *table = Table(r.Table);
        if (!table || !Table(r.Target))
            continue;
        const QString name = ReferenceName(r);
        const QVariant rule = Scalar(
            conn,
            QStringLiteral("SELECT K.confdeltype FROM pg_constraint K JOIN pg_namespace N ON "
                           "N.oid = K.connamespace WHERE N.nspname = current_schema() AND "
                           "K.conname = ?"),
            {name.toLower()});
        const QString wanted = r.Cascade ? QStringLiteral("c") : QStringLiteral("a");
        if (rule.isValid() && rule.toString() == wanted)
            continue;
        if (rule.isValid())
            conn.ExecScript(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(r.Table, name));
        // A table that had rows before keeps those naming nothing unchecked;
        // every later write is checked.
        const bool fresh = created.contains(r.Table.toUpper());
        if (!fresh)
            EmptyDanglingValues(conn, *table, r);
        conn.ExecScript(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3%4")
                            .arg(r.Table, name, ReferenceClause(r),
                                 fresh ? QString() : QStringLiteral(" NOT VALID")));
    }
}
