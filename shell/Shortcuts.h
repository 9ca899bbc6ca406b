#pragma once
#include <QDialog>

class QAction;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// "Uygulama Kısayolu": the outside program that the quick-sale screen's
// shortcut button starts on this workstation, and the button's caption, kept
// in section APP of "Ayarlar.ini" (UYGULAMA, UYGULAMAACIKLAMA). It frees itself
// when it closes.
class TfrmUygulamaKisayolu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUygulamaKisayolu(QWidget *parent = nullptr);
    ~TfrmUygulamaKisayolu() override;

    QLineEdit *edtAciklama;
    QLineEdit *edtUygulama;
    QAction *btnUygulama; // the browse button inside edtUygulama; F10 presses it too
    QPushButton *btnOk;
    QPushButton *btnClose;

    void btnUygulamaClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// The open dialog, nullptr when none is open.
extern TfrmUygulamaKisayolu *frmUygulamaKisayolu;

// Starts the chosen file so the user sees that the choice works: a program is
// started, any other file is opened with the program the desktop gives it.
bool OpenShortcutTarget(const QString &AFile);
