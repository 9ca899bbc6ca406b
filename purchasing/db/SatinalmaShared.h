#pragma once
#include <QDate>
#include <QString>

class TProcContext;

// The day a date parameter names (a date-time or its ISO text); null when it
// is unset or none.
QDate DayOf(const TProcContext &ctx, const QString &AName);

// "A.BASLANGICTARIHI < ? AND A.BITISTARIHI >= ?" holds for the lists and
// agreements in force on the day: the start on or before it, the end on or
// after it, whatever time of day the dates carry.
QString InForceSql(const QString &AAlias);
