#pragma once
#include <QString>
#include <stdexcept>

// Secrets the company database keeps for a peer that must read them (a
// branch database's password, the SMS service's password). They are stored
// sealed (libsodium's secretbox) under a key kept outside the database: the
// file "Talvo.key" in this workstation's settings folder, readable by its
// owner alone. Every workstation of a company needs the same key file; the
// first seal on a workstation without one makes it.
class ESecretError : public std::runtime_error {
public:
    explicit ESecretError(const QString &AMessage)
        : std::runtime_error(AMessage.toStdString()), Message(AMessage) {}
    QString Message;
};

// The key file of this workstation.
QString SecretKeyFile();
// Whether the stored value is in the sealed form ("ENC1:" and its data).
bool IsSealedSecret(const QString &AValue);
// The value sealed for storing; "" stays "", a sealed value stays as it is.
// Throws ESecretError when no key can be read or made.
QString SealSecret(const QString &AClear);
// The clear value of a stored one; a value not (yet) sealed comes back as it
// is. Throws ESecretError, in a sentence that says what to do, when the key
// is missing, is not the one the value was sealed with, or the value is
// damaged: never an empty password in its place.
QString OpenSecret(const QString &AStored);
// A keyed hash of a clear value (hex), the same on every workstation with the
// company's key: a sealed column is found by its typed value through it,
// never by its clear text in the database. "" stays "". Throws ESecretError
// as SealSecret does.
QString SecretLookupKey(const QString &AClear);
