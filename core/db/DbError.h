#pragma once
#include <QString>
#include <stdexcept>

// The error every database routine raises. Forms show `Message` after "Hata : ",
// so it carries the database's or the procedure's own text and nothing else.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message, int number = 50000)
        : std::runtime_error(message.toStdString()), Message(message), ErrorNumber(number) {}
    QString Message;
    int ErrorNumber;
};
