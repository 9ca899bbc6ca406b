#pragma once
#include <QString>

// Passwords are kept only as Argon2id hashes with a salt of their own.
QString HashPassword(const QString &password);
bool VerifyPassword(const QString &hash, const QString &password);
// A random password of letters and digits for a first administrator.
QString GeneratePassword(int length = 12);
