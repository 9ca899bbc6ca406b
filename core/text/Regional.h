#pragma once
#include <QChar>
#include <QString>

// The regional settings every number and date text of the program follows. They
// come from the default QLocale (the workstation's, or the one a test sets with
// QLocale::setDefault), read afresh on every call so that a changed default is
// seen at once. Nothing else in the program asks QLocale for separators.

// The character between the whole and the fractional part ("," in Turkey).
QChar DecimalSeparator();
// The character between groups of three digits ("." in Turkey).
QChar ThousandSeparator();
// Separators that take the place of the locale's (null characters: the
// locale's again). Linux locales never make the two equal, which the program
// must still refuse, so the check can be tried.
void OverrideSeparators(QChar ADecimal, QChar AThousand);

// The short date format as a QDate format text, always with a two-digit day and
// month and a four-digit year ("dd.MM.yyyy" in Turkey): the program relies on
// that shape, whatever width the locale itself uses.
QString ShortDateFormat();
// The character between the parts of the short date ("." in Turkey).
QChar DateSeparator();

class QLocale;
// The regional settings the program runs with, given the system's: the
// system's own, except where it has chosen none (the C or POSIX locale of a
// fresh machine), whose English dots and month names would mislead a user
// whose every text is Turkish; the Turkish settings then.
QLocale RegionalLocale(const QLocale &ASystem);
// Makes RegionalLocale(the system's) the default; the programs call it once
// at start-up.
void ApplyRegionalSettings();
