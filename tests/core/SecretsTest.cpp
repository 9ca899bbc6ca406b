#include "core/config/Secrets.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
TEST(Secrets, SealedValuesOpenOnlyWhole) {
    TTempHome home;
    EXPECT_FALSE(QFile::exists(SecretKeyFile()));
    const QString clear = QStringLiteral("Şifre;1 \"x\"");
    const QString sealed = SealSecret(clear);
    EXPECT_TRUE(IsSealedSecret(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("Şifre")));
    EXPECT_NE(SealSecret(clear), sealed) << "each seal has a nonce of its own";
    EXPECT_EQ(OpenSecret(sealed), clear);
    EXPECT_EQ(SealSecret(sealed), sealed) << "sealed once only";
    EXPECT_EQ(SealSecret(QString()), QString());
    EXPECT_EQ(OpenSecret(QStringLiteral("acik")), QStringLiteral("acik")) << "not yet moved";

    // A value changed in the database, or cut short, is refused, never opened to something else.
    QString changed = sealed;
    changed[changed.size() - 3] =
        changed[changed.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const QString &damaged : {changed, sealed.left(12)}) {
        try {
            OpenSecret(damaged);
            ADD_FAILURE() << "opened " << damaged.toStdString();
        } catch (const ESecretError &e) {
            EXPECT_EQ(e.Message, QStringLiteral("Şifreli Bilgi Bozuk Olduğu İçin Açılamadı.!"));
        }
    }
}

// The lookup hash finds a value by what is typed: the same for the same text
// under one key, another for another text or under another company's key, and
// never the clear text or the sealing itself.
TEST(Secrets, TheLookupKeyIsKeyedAndStable) {
    QString first;
    {
        TTempHome home;
        const QString number = QStringLiteral("4543123456789012");
        first = SecretLookupKey(number);
        EXPECT_EQ(SecretLookupKey(number), first);
        EXPECT_EQ(first.size(), 64);
        EXPECT_FALSE(first.contains(QStringLiteral("4543")));
        EXPECT_NE(SecretLookupKey(QStringLiteral("4543123456789013")), first);
        EXPECT_EQ(SecretLookupKey(QString()), QString());
        EXPECT_TRUE(QFile::exists(SecretKeyFile())) << "made like the sealing's";
    }
    TTempHome other;
    EXPECT_NE(SecretLookupKey(QStringLiteral("4543123456789012")), first);
}
} // namespace
