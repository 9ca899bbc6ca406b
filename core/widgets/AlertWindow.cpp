/*
 * Shows a notice that fades in, waits and fades out without blocking the caller. Show starts the
 * fade-in and a single-shot timer together; the timer calls FadeOut, and the end of that fade
 * hides the window and emits Hidden. One animation object serves both directions.
 */
#include "core/widgets/AlertWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kFadeTime = 250;
}

TAlertWindow::TAlertWindow(const QString &text, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      fLabel(new QLabel(text, this)), fTimer(new QTimer(this)),
      fFade(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(QStringLiteral("AlertOk"));
    setAttribute(Qt::WA_ShowWithoutActivating);

    fLabel->setTextFormat(Qt::PlainText);
    fLabel->setAlignment(Qt::AlignCenter);
    QFont font = fLabel->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.5);
    fLabel->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 20);
    layout->addWidget(fLabel);
    setMinimumSize(260, 80);

    fTimer->setSingleShot(true);
    connect(fTimer, &QTimer::timeout, this, &TAlertWindow::FadeOut);
    fFade->setDuration(kFadeTime);
    connect(fFade, &QPropertyAnimation::finished, this, [this] {
        // finished comes after the fade-in too, so the end value tells which fade has ended.
        if (fFade->endValue().toDouble() == 0.0) {
            hide();
            emit Hidden();
        }
    });
}

TAlertWindow::~TAlertWindow() = default;

QString TAlertWindow::Text() const {
    return fLabel->text();
}

void TAlertWindow::Show() {
    // Stopping a running fade-out midway emits no finished, so a notice shown again is not hidden
    // by the earlier round.
    fFade->stop();
    fTimer->stop();
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A notice still visible keeps its opacity: caught at 0.4, it fades from 0.4 to 1 without a
    // flash.
    if (!isVisible())
        setWindowOpacity(0.0);
    show();
    fFade->setStartValue(windowOpacity());
    fFade->setEndValue(1.0);
    fFade->start();
    // The time includes the fade-in: with 1000 ms the notice is fully opaque for about 750 ms and
    // gone after about 1250.
    fTimer->start(fDisplayTime);
    ++fShownCount;
    emit Shown();
}

void TAlertWindow::FadeOut() {
    fFade->stop();
    fFade->setStartValue(windowOpacity());
    fFade->setEndValue(0.0);
    fFade->start();
}
