#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

// The refusals of the database that the program says in its own words (see
// DatabaseFailure in core/db/DbRefusal.h).
enum class TDbRefusal { None, NotNull, Unique, ForeignKey, DiskFull, ConnectionLost };

// The error every database routine raises. Forms show `Message` after "Hata : ",
// so it carries the procedure's own text, or the database's refusal put into
// the system's words, and nothing else.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message, int number = 50000)
        : std::runtime_error(message.toStdString()), Message(message), ErrorNumber(number) {}
    QString Message;
    int ErrorNumber;
    // Of a refusal of the database: its kind, the database's own text (for
    // the error log alone, never for a user) and what it named: the table,
    // the columns and, of a unique key, the values it found taken.
    TDbRefusal Refusal = TDbRefusal::None;
    QString DatabaseText;
    QString Table;
    QStringList Columns;
    QStringList Values;
};
