/*
 * Builds SELECT fragments from the company schema's declarations; join and column ask the same
 * lookup, so an alias is used only where its table is joined.
 */
#include "core/db/OptionalJoin.h"
#include "core/db/Schema.h"

namespace OptionalJoin {
bool HasTable(const QString &table) {
    return TSchema::Company().Table(table) != nullptr;
}

QString JoinById(const QString &table, const QString &alias, const QString &onColumn) {
    if (!HasTable(table))
        return QString();
    return QStringLiteral(" LEFT JOIN %1 %2 ON %2.ID = %3").arg(table, alias, onColumn);
}

QString ColumnOf(const QString &table, const QString &alias, const QString &column,
                 const QString &as, const QString &nullType) {
    if (HasTable(table))
        return QStringLiteral("%1.%2 AS %3").arg(alias, column, as);
    // The column keeps its name and a fixed type either way.
    return QStringLiteral("CAST(NULL AS %1) AS %2").arg(nullType, as);
}
} // namespace OptionalJoin
