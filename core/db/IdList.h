#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

// The IDs of a comma-separated list ("12,15,31") in their order; an empty
// list gives none. A part that is no whole number is refused with ARefusal,
// "%1" in it the part as written without its spaces, so that nothing of the
// text reaches a statement; with an empty ARefusal such a part names no row
// and is left out.
QList<qint64> SplitIdList(const QString &AList, const QString &ARefusal);
// The same as values to bind.
std::vector<QVariant> IdValues(const QList<qint64> &AIds);
// A procedure's list parameter as values to bind; a part that is no whole
// number is refused naming the parameter and the part as written.
std::vector<QVariant> IdListValues(const QString &AList, const QString &AParamName);
