#pragma once
#include <QDate>
#include <QDateTime>

class TConnection;

// Calendar arithmetic done by the database, so that every workstation counts
// from the same clock: the server's, not its own.

// The first day of the month AMonthsBack months before the database's current
// month (0: the first day of the current month).
QDate FirstDayOfMonthBefore(TConnection &AConn, int AMonthsBack);
// The same, counted from AAt as the database would count from its clock. The
// program always asks the database; tests pass the moment they want.
QDate FirstDayOfMonthBefore(TConnection &AConn, int AMonthsBack, const QDateTime &AAt);
