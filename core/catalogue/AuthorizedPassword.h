#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;
class TConnection;

// Confirming a special right by another user: when the logged-in user lacks a
// right, a user who holds it (or an administrator) identifies himself at the
// same workstation with his user code and password, and the operation goes ahead
// once. No user is ever looked up by a password alone.

// The requested right as the dialog shows it; both texts are empty when no
// right has the name.
struct TRequestedRight {
    QString ID;
    QString Description;
};
TRequestedRight ReadRequestedRight(TConnection &conn, const QString &AYetkiName);

enum class TYetkiCheck {
    Granted,
    Empty,         // user code or password empty
    WrongPassword, // no active user with the code, or the password does not verify
    NotAuthorized  // the password is right but the user lacks the right
};
// The check behind "Tamam": the user is read by code among the active users and
// the password verified against the stored hash; administrators confirm any
// right, other users only a right they hold (AYetkiID: the right's ID).
// Database errors reach the caller.
TYetkiCheck CheckAuthorizedUser(TConnection &conn, const QString &AUserCode,
                                const QString &APassword, const QString &AYetkiID);
// The warning for a refusal; empty for Granted.
QString YetkiCheckMessage(TYetkiCheck ACheck);

// Repeated wrong passwords slow the next try down: 0.5 s after the first, then
// doubling up to 8 s. The count is kept for the whole run, so closing and
// reopening the dialog does not start it afresh; a confirmation resets it.
class TRetryDelay {
public:
    static constexpr int FirstDelayMs = 500;
    static constexpr int MaxDelayMs = 8000;

    void Failed() { ++fFailures; }
    void Reset() { fFailures = 0; }
    int Failures() const { return fFailures; }
    // How long the next try waits after the latest failure; 0 before any.
    int DelayMs() const;

private:
    int fFailures = 0;
};
TRetryDelay &AuthorizedPasswordDelay();

// The dialog "Yetkili Şifresi". It is accepted only after a successful check;
// Esc and "İptal" reject it. After a wrong password "Tamam" stays disabled until
// the retry delay has passed, without blocking the window.
class TfrmYetkiliPassword : public QDialog {
    Q_OBJECT
public:
    // Reads the requested right at once; AConn defaults to the company connection.
    explicit TfrmYetkiliPassword(const QString &AYetkiName, TConnection *AConn = nullptr,
                                 QWidget *parent = nullptr);

    QLineEdit *edtYetki;
    QLineEdit *edtYetkiID;
    QLineEdit *edtUserCode;
    QLineEdit *edtPassword;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnKeyBoard;

    // True while a wrong password holds "Tamam" back.
    bool Waiting() const;
    // Ends the wait at once, as if the delay had passed.
    void FinishWaiting();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();
    void btnKeyBoardClick();

    TConnection *fConn;
    TRetryDelay &fDelay;
    QTimer *fRetryTimer;
};

// How the program asks for an authorised user's password. The default shows
// TfrmYetkiliPassword on the company connection; tests of other forms install
// their own answer.
class TAuthorizedPasswordAsker {
public:
    virtual ~TAuthorizedPasswordAsker() = default;
    // True only when an authorised user confirmed the right.
    virtual bool Ask(const QString &AYetkiName) = 0;
};
TAuthorizedPasswordAsker &AuthorizedPasswordAsker();
// nullptr restores the dialog.
void SetAuthorizedPasswordAsker(TAuthorizedPasswordAsker *AAsker);

// The calling pattern of every form: ask, and go ahead only on true.
bool AskAuthorizedPassword(const QString &AYetkiName);

// Installs an answer for as long as it lives and then restores the previous asker.
class TAuthorizedPasswordScope : public TAuthorizedPasswordAsker {
public:
    explicit TAuthorizedPasswordScope(std::function<bool(const QString &AYetkiName)> AAnswer);
    ~TAuthorizedPasswordScope() override;
    TAuthorizedPasswordScope(const TAuthorizedPasswordScope &) = delete;
    TAuthorizedPasswordScope &operator=(const TAuthorizedPasswordScope &) = delete;

    bool Ask(const QString &AYetkiName) override;
    const QStringList &Asked() const { return fAsked; } // the right names, in order

private:
    std::function<bool(const QString &)> fAnswer;
    TAuthorizedPasswordAsker *fPrevious;
    QStringList fAsked;
};
