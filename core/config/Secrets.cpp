/*
 * Seals texts with libsodium's secretbox under a key kept in a file, opens them again, and makes
 * keyed hashes by which sealed texts can be looked up. The three routines get the key through
 * ReadKey; sealing and hashing may create the file, opening may not. A sealed value is the prefix
 * followed by the base64 of key id, nonce and box, in that order, and SealSecret and OpenSecret
 * must agree on this layout.
 */
#include "core/config/Secrets.h"
#include "core/config/Settings.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace {
// Marks a value as sealed. Stored values depend on it: with another prefix they would be taken for
// clear text and returned unopened.
const QString kPrefix = QStringLiteral("ENC1:");
// The first bytes of the key's hash, stored with each value: a value sealed
// under another key is told from a damaged one.
constexpr int kKeyIdBytes = 8;

struct TKey {
    QByteArray Bytes;
    QByteArray Id;
};

// Depends on the key alone, so computers sharing a key file get the same id.
QByteArray IdOf(const QByteArray &AKey) {
    QByteArray id(kKeyIdBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(id.data()), size_t(id.size()),
                       reinterpret_cast<const unsigned char *>(AKey.constData()),
                       size_t(AKey.size()), nullptr, 0);
    return id;
}

QString MissingKeyText() {
    return QStringLiteral("Şifreli Bilgilerin Anahtar Dosyası Bulunamadı.! (%1)\r\nAnahtar "
                          "Dosyasını Firmanın Diğer Bir Bilgisayarından Bu Klasöre Kopyalayınız.")
        .arg(SecretKeyFile());
}

// The key of the file; with AMake a new one when there is no file.
TKey ReadKey(bool AMake) {
    static QMutex mutex; // workstations' threads making the key at once
    const QMutexLocker lock(&mutex);
    // Must come before any other libsodium call. It gives 1 when the library is already
    // initialised, so only negative results are errors.
    if (sodium_init() < 0)
        throw ESecretError(QStringLiteral("Şifreleme Kitaplığı Başlatılamadı.!"));
    const QString path = SecretKeyFile();
    const QByteArray name = QFile::encodeName(path);
    if (AMake) {
        // O_EXCL makes testing and creating one step, so an existing key is never overwritten. The
        // mutex covers only this process; another one may create the file first.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            QByteArray key(crypto_secretbox_KEYBYTES, '\0');
            crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
            const bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size();
            const bool closed = ::close(fd) == 0;
            // A partly written file is removed, because the next call would otherwise find it and
            // refuse it as damaged.
            if (!written || !closed) {
                ::unlink(name.constData());
                throw ESecretError(
                    QStringLiteral("Şifreli Bilgilerin Anahtar Dosyası Yazılamadı.! (%1)")
                        .arg(path));
            }
            return {key, IdOf(key)};
        }
        // An existing file is the normal case and falls through to the read below.
        if (errno != EEXIST)
            throw ESecretError(
                QStringLiteral("Şifreli Bilgilerin Anahtar Dosyası Oluşturulamadı.! (%1)")
                    .arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ESecretError(MissingKeyText());
    // Asks for one byte more than the key's 32, so a file that is too long gives 33 and is refused
    // like a short one.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        throw ESecretError(
            QStringLiteral("Şifreli Bilgilerin Anahtar Dosyası Bozuk.! (%1)").arg(path));
    return {key, IdOf(key)};
}
} // namespace

QString SecretKeyFile() {
    return ProgramFolder() + QStringLiteral("Talvo.key");
}

bool IsSealedSecret(const QString &AValue) {
    return AValue.startsWith(kPrefix);
}

QString SealSecret(const QString &AClear) {
    // Sealing a sealed value again changes nothing, so callers need not keep track.
    if (AClear.isEmpty() || IsSealedSecret(AClear))
        return AClear;
    const TKey key = ReadKey(true);
    const QByteArray clear = AClear.toUtf8();
    // A nonce must not repeat under one key, so each call draws a new one. The same text therefore
    // seals differently each time.
    QByteArray nonce(crypto_secretbox_NONCEBYTES, '\0');
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    // The box is 16 bytes longer than the text: "abc" gives 8 + 24 + 19 = 51 bytes, which is 68
    // base64 characters, or 73 with the prefix.
    QByteArray box(qsizetype(crypto_secretbox_MACBYTES) + clear.size(), '\0');
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(box.data()),
                          reinterpret_cast<const unsigned char *>(clear.constData()),
                          size_t(clear.size()),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(key.Bytes.constData()));
    return kPrefix + QString::fromLatin1((key.Id + nonce + box).toBase64());
}

QString OpenSecret(const QString &AStored) {
    if (!IsSealedSecret(AStored))
        return AStored;
    const QByteArray data = QByteArray::fromBase64(AStored.mid(kPrefix.size()).toLatin1());
    const qsizetype head = kKeyIdBytes + qsizetype(crypto_secretbox_NONCEBYTES);
    const QString damaged = QStringLiteral("Şifreli Bilgi Bozuk Olduğu İçin Açılamadı.!");
    // Needs at least 8 + 24 + 16 = 48 bytes, which also keeps the size of the clear buffer below
    // from going negative.
    if (data.size() < head + qsizetype(crypto_secretbox_MACBYTES))
        throw ESecretError(damaged);
    // Never makes a key here: a new one could not open a value that is already sealed.
    const TKey key = ReadKey(false);
    // Compared before opening, so a foreign key file gets its own message and not the one for
    // damage.
    if (data.left(kKeyIdBytes) != key.Id)
        throw ESecretError(QStringLiteral("Şifreli Bilgi Bu Bilgisayarın Anahtar Dosyasıyla "
                                          "Açılamıyor.! (%1)\r\nFirmanın Diğer "
                                          "Bilgisayarlarındaki Anahtar Dosyasını Kopyalayınız.")
                               .arg(SecretKeyFile()));
    const QByteArray box = data.mid(head);
    QByteArray clear(box.size() - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char *>(clear.data()),
            reinterpret_cast<const unsigned char *>(box.constData()), size_t(box.size()),
            reinterpret_cast<const unsigned char *>(data.constData() + kKeyIdBytes),
            reinterpret_cast<const unsigned char *>(key.Bytes.constData())) != 0)
        throw ESecretError(damaged);
    const QString text = QString::fromUtf8(clear);
    sodium_memzero(clear.data(), size_t(clear.size()));
    return text;
}

// Gives equal texts equal results, which sealed values cannot do. Pass the clear text; a sealed
// value would be hashed as it stands.
QString SecretLookupKey(const QString &AClear) {
    if (AClear.isEmpty())
        return AClear;
    const TKey key = ReadKey(true);
    // A key of its own for the hashes, derived from the sealing key, so that
    // no hash is ever computed under the key that seals.
    static_assert(crypto_kdf_KEYBYTES == crypto_secretbox_KEYBYTES);
    unsigned char subkey[crypto_generichash_KEYBYTES];
    // The number 1 and the eight-character context select the subkey. Changing either changes
    // every hash, and those stored earlier would no longer match.
    crypto_kdf_derive_from_key(subkey, sizeof subkey, 1, "TLVARAMA",
                               reinterpret_cast<const unsigned char *>(key.Bytes.constData()));
    const QByteArray clear = AClear.toUtf8();
    QByteArray hash(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(hash.data()), size_t(hash.size()),
                       reinterpret_cast<const unsigned char *>(clear.constData()),
                       size_t(clear.size()), subkey, sizeof subkey);
    sodium_memzero(subkey, sizeof subkey);
    return QString::fromLatin1(hash.toHex());
}
