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
} // namespace
