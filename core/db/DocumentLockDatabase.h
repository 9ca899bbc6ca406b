#pragma once
#include <QDate>
#include <QString>

// Tables and procedures of the two locks on documents: the lock a user puts on
// one saved document ("SP_LOCKED_FORMS_..."), and the date ranges per document
// form in which documents may no longer be saved or deleted ("SP_EVRAK_KILIT_...").
void RegisterDocumentLockDatabase();

// Reads a date the way the lock check receives it: the regional short date form
// (day and month may come without their leading zero), or an ISO date or date
// and time. An invalid QDate when the text is none of these.
QDate ParseLockDate(const QString &AText);
