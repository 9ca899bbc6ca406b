/*
 * Tests a frameless notice that counts how often it is shown and later fades out and hides by
 * itself. Most checks read the window straight after construction or Show(), with no event loop
 * running. Only the fade needs one: the last test runs a local loop, which the Hidden signal or a
 * guard timer ends.
 */
#include "core/widgets/AlertWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(AlertWindow, ShowsTheNoticeInTheMiddleOfTheScreenWithoutTakingOver) {
    TAlertWindow alert;
    EXPECT_EQ(alert.Text(), QString::fromUtf8("İşlem Tamamlandı"));
    EXPECT_EQ(alert.ShownCount(), 0);
    int shownSignals = 0;
    QObject::connect(&alert, &TAlertWindow::Shown, [&] { ++shownSignals; });

    alert.Show();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(alert.ShownCount(), 1);
    EXPECT_EQ(shownSignals, 1);
    EXPECT_TRUE(alert.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(alert.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Integer rectangle centres round, so each axis may be off by one pixel: 1 + 1 = 2.
    EXPECT_LE((alert.frameGeometry().center() - middle).manhattanLength(), 2);

    QLabel *label = alert.findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter));

    alert.Show(); // again while up
    EXPECT_EQ(alert.ShownCount(), 2);
}

TEST(AlertWindow, CarriesTheTextItWasMadeWith) {
    TAlertWindow alert(QString::fromUtf8("Kayıt Tamamlandı.!"));
    EXPECT_EQ(alert.Text(), QString::fromUtf8("Kayıt Tamamlandı.!"));
}

TEST(AlertWindow, HidesByItselfAfterFadingOut) {
    TAlertWindow alert;
    alert.SetDisplayTime(0);
    QEventLoop loop;
    bool hidden = false;
    QObject::connect(&alert, &TAlertWindow::Hidden, [&] {
        hidden = true;
        loop.quit();
    });
    QTimer guard; // ends the wait should the notice never go
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);

    alert.Show();
    loop.exec();
    // Still false when the guard ended the loop, so a notice that stays up fails here after ten
    // seconds instead of hanging the run.
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(alert.isVisible());
    EXPECT_DOUBLE_EQ(alert.windowOpacity(), 0.0);
}

} // namespace
