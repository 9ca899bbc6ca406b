#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;
class TConnection;
class TRetryDelay;

// Passwords outside the users form: a user changes his own password, and an
// administrator confirms with his user code and password an operation that
// other users may not do. Passwords are kept only as salted hashes; no text
// of a password is ever written to a log, a message or the screen.

// ---------------------------------------------------------------------------
// The own password change

enum class TPasswordChange {
    Changed,
    WrongOld,     // the old password does not verify against the stored hash
    EmptyNew,     // the new password is empty after trimming
    RepeatDiffers // the trimmed new password differs from the trimmed repetition
};
// The warning for a refusal; empty for Changed.
QString PasswordChangeMessage(TPasswordChange AResult);
// The checks in order and, when they pass, the new password's salted hash
// (of the password as typed, spaces included) stored in one transaction on
// AConn. A failed write is rolled back and raises EDatabaseError.
TPasswordChange ChangeOwnPassword(TConnection &AConn, int AUserID, const QString &AOldPassword,
                                  const QString &ANewPassword, const QString &ANewPassword2);
// The prefix of the error box after a failed write.
QString PasswordChangeFailedMessage();

// Wrong old passwords slow the next try down as wrong logins do; the count is
// kept for the whole run.
TRetryDelay &ChangePasswordDelay();

// "Şifre Değiştirme": the logged-in user changes his own password. The
// dialog frees itself when it closes.
class TfrmChangePassword : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection.
    explicit TfrmChangePassword(QWidget *parent = nullptr, TConnection *AConn = nullptr);
    ~TfrmChangePassword() override;

    QLineEdit *edtPassword;
    QLineEdit *edtNewPassword;
    QLineEdit *edtNewPassword2;
    QPushButton *btnOk;
    QPushButton *btnClose;

    void btnOkClick();
    // True while a wrong old password holds "Tamam" back; FinishWaiting ends
    // the wait at once, as if it had passed.
    bool Waiting() const;
    void FinishWaiting();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;

private:
    TConnection *fConn;
    QTimer *fRetryTimer;
};

// The open password change dialog, nullptr when none is open.
extern TfrmChangePassword *frmChangePassword;

// ---------------------------------------------------------------------------
// The administrator confirmation

enum class TAdminCheck {
    Confirmed,
    Empty,   // user code or password empty after trimming
    NotValid // no active user with the code, a wrong password or no administrator
};
QString AdminCheckMessage(TAdminCheck ACheck);
// Reads the active user by code as the login does and verifies the password
// against the stored hash. Database errors raise EDatabaseError.
TAdminCheck CheckAdminPassword(TConnection &AConn, const QString &AUserCode,
                               const QString &APassword);
TRetryDelay &AdminPasswordDelay();

// "Yönetici Şifresi", shown modally; accepted only after a confirmation.
class TfrmAdminPassword : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdminPassword(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QLineEdit *edtUserCode;
    QLineEdit *edtPassword;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    void btnOkClick();
    bool Waiting() const;
    void FinishWaiting();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    TConnection *fConn;
    QTimer *fRetryTimer;
};

// How the program asks for the administrator confirmation. The default shows
// TfrmAdminPassword on the company connection; tests install their own answer.
class TAdminPasswordAsker {
public:
    virtual ~TAdminPasswordAsker() = default;
    virtual bool Ask() = 0; // true only when an administrator confirmed
};
TAdminPasswordAsker &AdminPasswordAsker();
// nullptr restores the dialog.
void SetAdminPasswordAsker(TAdminPasswordAsker *AAsker);
bool AskAdminPassword();

// Installs an answer for as long as it lives, then restores the previous asker.
class TAdminPasswordScope : public TAdminPasswordAsker {
public:
    explicit TAdminPasswordScope(std::function<bool()> AAnswer);
    ~TAdminPasswordScope() override;
    TAdminPasswordScope(const TAdminPasswordScope &) = delete;
    TAdminPasswordScope &operator=(const TAdminPasswordScope &) = delete;

    bool Ask() override;
    int Asked() const { return fAsked; }

private:
    std::function<bool()> fAnswer;
    TAdminPasswordAsker *fPrevious;
    int fAsked = 0;
};
