/*
 * Reads a day out of a procedure parameter and builds the date condition for lists in force.
 */
#include "purchasing/db/SatinalmaShared.h"
#include "core/db/Procedures.h"

#include <QDateTime>

QDate DayOf(const TProcContext &ctx, const QString &AName) {
    if (ctx.IsNull(AName))
        return QDate();
    const QVariant v = ctx.Param(AName);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QDateTime dt = v.toDateTime();
    if (dt.isValid())
        return dt.date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// To cover day D whatever time the stored dates carry, the first mark takes D plus one day and the
// second takes D.
QString InForceSql(const QString &AAlias) {
    return QStringLiteral("%1.BASLANGICTARIHI < ? AND %1.BITISTARIHI >= ?").arg(AAlias);
}
