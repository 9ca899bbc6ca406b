#pragma once
#include <QObject>
#include <QString>

class TConnection;
class TQuery;
class TStoredProc;
class TAlertWindow;

// The one data module: the company, accounting-package, head-office and
// loyalty-points connections and the objects many forms borrow for the length of
// one operation. None of them is re-entrant.
class TdmdPrj : public QObject {
    Q_OBJECT
public:
    explicit TdmdPrj(QObject *parent = nullptr);
    ~TdmdPrj() override;

    TConnection *connDB;
    TConnection *connETA;
    TConnection *connMrk;
    TConnection *connPuan;
    TQuery *QryGenel;
    TStoredProc *spDo;
    TQuery *QryImport;

    // The short notice "İşlem Tamamlandı" that fades out by itself.
    TAlertWindow *AlertOk();

    // The logged-in user; from then on connDB carries ";Application Name=" and the code.
    void SetLoggedInUser(int userId, const QString &userCode);
    QString LoggedInUserCode() const { return fUserCode; }

    // The opening steps of each connection, with the messages of their failures
    // in the plain system message box. The optional connections are left alone
    // (and count as done) while their key is empty.
    bool OpenConnDB(bool withApplicationName);
    bool OpenConnETA();
    bool OpenConnMrk();
    bool OpenConnPuan();

    // After login: connDB again with the user, then ETA, head office and points.
    // False when the program must end (company, accounting or points failed).
    bool ConnectAfterLogin();
    // The menu command "Veritabanı Bağlantısını Yenile".
    bool Reconnect();

    // The company connection string as it is opened: the settings-file value,
    // plus the application name once a user has logged in (never twice).
    QString CompanyConnectionString(bool withApplicationName) const;

private:
    bool OpenOptional(TConnection *conn, const char *key, const QString &failure,
                      bool closeOnFailure);
    void ApplySession(TConnection *conn);

    TAlertWindow *fAlert = nullptr;
    int fUserID = 0;
    QString fUserCode;
};

extern TdmdPrj *dmdPrj;

// The texts of the connection failures.
namespace ConnectionMessages {
QString Company();
QString Accounting();
QString HeadOffice();
QString Points();
QString Reconnected();
} // namespace ConnectionMessages
