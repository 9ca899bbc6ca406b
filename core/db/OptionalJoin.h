#pragma once
#include <QString>

// Reads that name a table of another folder, which this database may not
// declare (yet): a table it does not declare gives NULL columns instead of a
// join, so the reads work on every installation. Only declared names (never
// outside input) reach the SQL text.
namespace OptionalJoin {
bool HasTable(const QString &table);
// "LEFT JOIN <table> <alias> ON <alias>.ID = <onColumn>" or "" when undeclared.
QString JoinById(const QString &table, const QString &alias, const QString &onColumn);
// "<alias>.<column> AS <as>" or "CAST(NULL AS <sqlType>) AS <as>" when the table is undeclared.
QString ColumnOf(const QString &table, const QString &alias, const QString &column,
                 const QString &as, const QString &nullType = QStringLiteral("VARCHAR(50)"));
} // namespace OptionalJoin
