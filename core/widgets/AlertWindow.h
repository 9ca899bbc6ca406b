#pragma once
#include <QString>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QTimer;

// A short notice in the middle of the screen ("İşlem Tamamlandı" after a save)
// that fades in, stays a second and fades out by itself. It is no dialog: it
// neither waits nor takes the focus, and it does not stay on top of others.
class TAlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAlertWindow(const QString &text = QStringLiteral("İşlem Tamamlandı"),
                          QWidget *parent = nullptr);
    ~TAlertWindow() override;

    QString Text() const;

    // Shows the notice; it hides itself 1000 ms later. Showing it again while
    // it is up starts the second anew.
    void Show();

    // How often Show was called, for those who need to know it was shown.
    int ShownCount() const { return fShownCount; }

    // The time it stays up after Show (1000 ms); a test may shorten it.
    void SetDisplayTime(int ms) { fDisplayTime = ms; }

signals:
    void Shown();
    void Hidden();

private:
    void FadeOut();

    QLabel *fLabel;
    QTimer *fTimer;
    QPropertyAnimation *fFade;
    int fShownCount = 0;
    int fDisplayTime = 1000;
};
