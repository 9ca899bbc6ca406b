#pragma once
// The pieces of DDL that the schema's parts share (tables, references and
// search indexes); used only inside core/db.
#include "core/db/Schema.h"

namespace SchemaDdl {
// Every table's own columns after the declared ones: the audit stamps and
// the row version, which every update counts up so that a save can tell
// that the row changed since it was read.
inline constexpr const char *kAuditColumns[] = {"CREATEDATE", "CREATEUSERID", "CHANGEDATE",
                                                "CHANGEUSERID", "ROWVERSION"};

TColumnDef ImplicitColumn(const QString &name);
QString ColumnSql(const TColumnDef &c, TProvider p);
QString IndexName(const TTableDef &t, const TIndexDef &ix);
// The constraint's name and its clause, "FOREIGN KEY (...) REFERENCES ...".
QString ReferenceName(const TReferenceDef &r);
QString ReferenceClause(const TReferenceDef &r);
// The columns the table has in the database, in capitals; empty when it has none.
QStringList ExistingColumns(TConnection &conn, const QString &table);
// One value of the first row, or an invalid QVariant when there is none.
QVariant Scalar(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds = {});
bool ObjectExists(TConnection &conn, const QString &name);
} // namespace SchemaDdl
