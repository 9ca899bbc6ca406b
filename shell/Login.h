#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TConnection;
class TQuery;
class TRetryDelay;
class TStoredProc;
struct TLoginRow;
struct TWorkstation;

// True once a login succeeded; start-up goes on to the main window only then.
extern bool LoginAccepted;
// True only while the login's user lookup is open: the user list then shows
// active users alone.
extern bool LoginUserListMode;

// ---------------------------------------------------------------------------
// The database choice

// One company database the login offers.
struct TDatabaseEntry {
    QString Name;
    QString ConnectionString;
};

// The current database first, then the entries "1" to "100" of section DBLIST
// ("name~connection string"), in that order. An empty value, an entry without
// a name or a connection string (a value without "~" has no name) and an entry
// named like the current database are left out.
// Fills a database choice from the list above, the current database first.
void FillDatabaseCombo(class QComboBox *ACombo, const TConnection &AConn);
std::vector<TDatabaseEntry> DatabaseList(const QString &ACurrentName,
                                         const QString &ACurrentConnectionString);

// The text of a failed connection to a chosen database.
QString ChosenDatabaseFailedMessage();

// ---------------------------------------------------------------------------
// The login sequence, shared by the normal and the touch login

// The user a login found, as the user list returns it.
struct TLoginUser {
    int ID = 0;
    QString UserCode;
    QString Description;
    bool Admin = false;
};

// The refusal of a wrong password, an unknown and an inactive user alike.
QString WrongLoginMessage();

// Reads the active user with the code as typed and verifies the password
// against the stored hash. Nothing for an unknown or inactive user and for a
// wrong password; the three take the same time, so the answer's speed does not
// tell whether a code exists. Database errors raise EDatabaseError.
std::optional<TLoginUser> VerifyLogin(TConnection &AConn, const QString &AUserCode,
                                      const QString &APassword);

// The question before a login replaces a row of another login.
QString ActiveElsewhereQuestion(const TLoginRow &ARow);

enum class TLoginOutcome {
    Accepted, // the row is written, the user is set and LoginAccepted is true
    Refused,  // wrong code or password: warned, the retry delay has grown
    Declined  // the user did not want to replace the row of another login
};

// One press of "Tamam": verifies the user, asks about a row of another login,
// writes this workstation's login row, remembers the code and the chosen
// database's connection string in the settings file and makes the logged-in
// user. Messages go through the installed prompt. Database errors raise
// EDatabaseError and a settings file that cannot be written std::runtime_error;
// the steps done until then stay done.
TLoginOutcome RunLoginSequence(TConnection &AConn, const QString &AUserCode,
                               const QString &APassword, const QString &AConnectionString,
                               const TWorkstation &AWorkstation, TRetryDelay &ADelay);

// The retry delay of both logins, for the whole run.
TRetryDelay &LoginRetryDelay();

// ---------------------------------------------------------------------------
// Where other parts plug into the normal login. Every hook is empty until the
// part that owns it sets it; an empty hook does nothing.

class TfrmUserPass;

// What installing a waiting program update at login came to.
enum class TUpdateAtLogin {
    NothingWaiting, // the login window closes as usual
    Installed,      // LoginAccepted is false again; the window closes
    Failed          // the login is made, but the window stays open
};

struct TLoginHooks {
    // The user list for the code's lookup button: the chosen user's code, or
    // nothing when cancelled.
    std::function<std::optional<QString>()> UserLookup;
    // The program-update delivery: the link check (on showing, after a lookup,
    // after a change of database), a click on the link, and the installation of
    // a package waiting for the user who just logged in.
    std::function<void(TfrmUserPass &)> ShowUpdateLink;
    std::function<void(TfrmUserPass &)> UpdateLinkClicked;
    std::function<TUpdateAtLogin(TfrmUserPass &, int AUserID)> InstallUpdateAtLogin;
};
TLoginHooks &LoginHooks();

// ---------------------------------------------------------------------------
// The login window

class TfrmUserPass : public QDialog {
    Q_OBJECT
public:
    // AConn defaults to the company connection of the data module. The window
    // frees itself when it closes.
    explicit TfrmUserPass(TConnection *AConn = nullptr, QWidget *parent = nullptr);
    ~TfrmUserPass() override;

    QComboBox *cbxDBName;
    QLineEdit *edtUserCode;
    QAction *btnUserCodeLookup; // the lookup button inside edtUserCode
    QLineEdit *edtPassword;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QLabel *lblUpdate; // the program-update link; its property "Tag" is 1 while updating
    std::unique_ptr<TStoredProc> spDo;
    std::unique_ptr<TQuery> QryGenel;

    TConnection *Connection() const { return fConn; }
    // The connection string of the chosen database.
    QString ChosenConnectionString() const;

    // True while a wrong password holds "Tamam" back, and the length of that
    // wait; FinishWaiting ends it at once, as if it had passed.
    bool Waiting() const;
    int WaitMs() const;
    void FinishWaiting();

    void FillDatabaseList();
    void cbxDBNameChange(int AIndex);
    void btnSaveClick();
    void btnUserCodeLookupClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void RunShowUpdateLink();
    void StartSetupTool();

    TConnection *fConn;
    QTimer *fRetryTimer;
};

// The open login window, nullptr when none is open.
extern TfrmUserPass *frmUserPass;

// The settings and database-setup tool that Ctrl+Y starts from the program
// folder when it is there.
QString SetupToolFileName();
