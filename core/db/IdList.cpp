/*
 * Both list parsers share one loop that turns comma-separated parts into numbers, and a callback
 * decides what a bad part does: throw, or return so that the loop goes on without it.
 */
#include "core/db/IdList.h"
#include "core/db/DbError.h"

#include <QStringList>

namespace {
template <typename TRefuse> QList<qint64> Split(const QString &AList, TRefuse ARefuse) {
    QList<qint64> ids;
    // Empty parts vanish before parsing, so "12,,15" gives 12 and 15, while a part of spaces only
    // still reaches ARefuse.
    for (const QString &part : AList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
        else
            ARefuse(part);
    }
    return ids;
}
} // namespace

QList<qint64> SplitIdList(const QString &AList, const QString &ARefusal) {
    return Split(AList, [&ARefusal](const QString &APart) {
        if (!ARefusal.isEmpty())
            throw EDatabaseError(ARefusal.arg(APart.trimmed()));
    });
}

std::vector<QVariant> IdValues(const QList<qint64> &AIds) {
    return std::vector<QVariant>(AIds.begin(), AIds.end());
}

std::vector<QVariant> IdListValues(const QString &AList, const QString &AParamName) {
    return IdValues(Split(AList, [&AParamName](const QString &APart) {
        throw EDatabaseError(QStringLiteral("%1 yalnızca virgülle ayrılmış sayılar alır: %2")
                                 .arg(AParamName, APart));
    }));
}
