/*
 * Hashes, checks and generates passwords with libsodium; every entry point initialises the library
 * first.
 */
#include "core/db/Password.h"
#include "core/db/DbError.h"

#include <sodium.h>

namespace {
void EnsureSodium() {
    // Runs once, on the first call; a failure is remembered and makes later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw EDatabaseError(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
}
} // namespace

QString HashPassword(const QString &password) {
    EnsureSodium();
    const QByteArray pw = password.toUtf8();
    // The text holds algorithm, cost and salt beside the hash, so verifying needs nothing else
    // stored.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EDatabaseError(QStringLiteral("Şifre saklanamadı (bellek yetersiz)."));
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &hash, const QString &password) {
    EnsureSodium();
    const QByteArray h = hash.toLatin1();
    // The buffer size counts the closing zero, so a valid hash is shorter; others fail without a
    // call.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0;
}

QString GeneratePassword(int length) {
    EnsureSodium();
    // No look-alike letters: the password is read off a screen and typed in.
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Minus one leaves out the closing zero: indexes run from 0 to 54, evenly drawn.
    const quint32 n = sizeof(alphabet) - 1;
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(n)]);
    return out;
}
