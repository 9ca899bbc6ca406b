#pragma once
#include <QString>

// Pieces of the stock card's reads that name tables of other folders. A table
// that this database does not declare yet gives NULL columns instead of a join,
// so the card's reads work on every installation; only declared names (never
// outside input) reach the SQL text.
namespace StokKartSql {
bool HasTable(const QString &table);
// "LEFT JOIN <table> <alias> ON <alias>.ID = <onColumn>" or "" when undeclared.
QString JoinById(const QString &table, const QString &alias, const QString &onColumn);
// "<alias>.<column> AS <as>" or "CAST(NULL AS <sqlType>) AS <as>" when the table is undeclared.
QString ColumnOf(const QString &table, const QString &alias, const QString &column,
                 const QString &as, const QString &nullType = QStringLiteral("VARCHAR(50)"));
} // namespace StokKartSql

#include "core/db/Procedures.h"
#include <vector>

namespace StokKartSql {
// A column of a row that belongs to one stock, and the parameter that writes it.
struct TRowField {
    const char *Column;
    TParamType Type;
    QVariant Default = QVariant();
};

// The list, insert, update and delete procedures of a table whose rows belong to
// one stock ("SP_<stem>_LIST;1" with "@STOKID" and so on). `listSelect` is the
// SELECT and FROM part over the table aliased X; the list adds the stock filter.
// A parameter the card leaves unset writes its default (NULL for most), so an
// emptied field is emptied in the row too.
void RegisterStokRowProcedures(const QString &stem, const QString &table,
                               const std::vector<TRowField> &fields, const QString &listSelect,
                               bool withDelete = true);
} // namespace StokKartSql
