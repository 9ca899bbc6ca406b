/*
 * Owns the program's four database connections and the query objects that forms borrow, and opens
 * the connections in a fixed order. Connection strings come from the DB section of the settings
 * file. Each successful opening stamps the current user on the connection through ApplySession.
 * SetLoggedInUser should come before ConnectAfterLogin, because the company connection string
 * takes the user code from it.
 */
#include "core/session/Module.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "core/widgets/AlertWindow.h"

#include <QSysInfo>

TdmdPrj *dmdPrj = nullptr;

namespace {
const QString kCheckSettings =
    QStringLiteral("\r\nLütfen Yönetim Programından Bağlantı Ayarlarını Kontrol Ediniz.!");
// The company and accounting-package connections run long jobs (carry-forward,
// day-end transfer) that must not time out.
constexpr int kLongCommandTimeout = 60000;
} // namespace

QString ConnectionMessages::Company() {
    return QStringLiteral("Veri Tabanına Bağlanılamadı.!") + kCheckSettings;
}
QString ConnectionMessages::Accounting() {
    return QStringLiteral("Muhasebe Veri Tabanına Bağlanılamadı.!") + kCheckSettings;
}
QString ConnectionMessages::HeadOffice() {
    return QStringLiteral("Merkez Veri Tabanına Bağlanılamadı.!") + kCheckSettings;
}
QString ConnectionMessages::Points() {
    return QStringLiteral("Puan Veri Tabanına Bağlanılamadı.!") + kCheckSettings;
}
QString ConnectionMessages::Reconnected() {
    return QStringLiteral("Veritabanına Tekrar Bağlanıldı.");
}

TdmdPrj::TdmdPrj(QObject *parent) : QObject(parent) {
    connDB = new TConnection(this);
    connETA = new TConnection(this);
    connMrk = new TConnection(this);
    connPuan = new TConnection(this);
    for (TConnection *c : {connDB, connETA, connMrk, connPuan})
        c->ConnectionTimeout = 8;
    connDB->CommandTimeout = kLongCommandTimeout;
    connETA->CommandTimeout = kLongCommandTimeout;
    // The shared objects are bound to their connection here, so the connections must already
    // exist.
    QryGenel = new TQuery(connDB);
    spDo = new TStoredProc(connDB);
    QryImport = new TQuery(connDB);
    // The first module created becomes the global one; a later instance leaves the pointer alone,
    // and the destructor clears it only for the instance it points to.
    if (!dmdPrj)
        dmdPrj = this;
}

TdmdPrj::~TdmdPrj() {
    // The borrowed objects go before the connections they work on are closed.
    delete QryGenel;
    delete spDo;
    delete QryImport;
    delete fAlert;
    connDB->Close();
    connETA->Close();
    if (dmdPrj == this)
        dmdPrj = nullptr;
}

TAlertWindow *TdmdPrj::AlertOk() {
    // Made on first use and then reused. The module keeps ownership, so callers must not delete
    // it.
    if (!fAlert)
        fAlert = new TAlertWindow(QStringLiteral("İşlem Tamamlandı"));
    return fAlert;
}

void TdmdPrj::SetLoggedInUser(int userId, const QString &userCode) {
    fUserID = userId;
    fUserCode = userCode;
    // Updates the session data of all four connections but reopens none; the application name
    // reaches the company connection only at the next OpenConnDB(true).
    for (TConnection *c : {connDB, connETA, connMrk, connPuan})
        ApplySession(c);
}

void TdmdPrj::ApplySession(TConnection *conn) {
    conn->Session().UserID = fUserID;
    conn->Session().UserCode = fUserCode;
    conn->Session().ComputerName = QSysInfo::machineHostName();
}

QString TdmdPrj::CompanyConnectionString(bool withApplicationName) const {
    const QString stored = ReadIni(QStringLiteral("DB"), QStringLiteral("CONNSTR"));
    // Before login the user code is empty, so the stored string is returned unchanged even when
    // the name is asked for.
    if (!withApplicationName || fUserCode.isEmpty())
        return stored;
    // The stored name is removed before the new one is appended: with user code 12 the result ends
    // in ";Application Name=12", whatever name the file held.
    return TConnectionInfo::WithoutApplicationName(stored) + QStringLiteral(";Application Name=") +
           fUserCode;
}

bool TdmdPrj::OpenConnDB(bool withApplicationName) {
    connDB->Close();
    connDB->ConnectionString = CompanyConnectionString(withApplicationName);
    QString error;
    if (!connDB->Open(&error)) {
        Prompt().SystemMessage(ConnectionMessages::Company());
        return false;
    }
    ApplySession(connDB);
    return true;
}

bool TdmdPrj::OpenOptional(TConnection *conn, const char *key, const QString &failure,
                           bool closeOnFailure) {
    const QString cs = ReadIni(QStringLiteral("DB"), QLatin1String(key));
    // An empty key returns before the connection is touched, so one that is already open stays
    // open.
    if (cs.isEmpty())
        return true;
    conn->Close();
    conn->ConnectionString = ReadIni(QStringLiteral("DB"), QLatin1String(key));
    if (!conn->Open()) {
        // Only the head-office connection asks for this; it is closed before the message appears.
        if (closeOnFailure)
            conn->Close();
        Prompt().SystemMessage(failure);
        return false;
    }
    ApplySession(conn);
    return true;
}

bool TdmdPrj::OpenConnETA() {
    return OpenOptional(connETA, "CONNSTRETA", ConnectionMessages::Accounting(), false);
}

bool TdmdPrj::OpenConnMrk() {
    return OpenOptional(connMrk, "CONNSTRMRK", ConnectionMessages::HeadOffice(), true);
}

bool TdmdPrj::OpenConnPuan() {
    return OpenOptional(connPuan, "CONNSTRPUAN", ConnectionMessages::Points(), false);
}

bool TdmdPrj::ConnectAfterLogin() {
    // The order matters: a failed company or accounting connection ends the sequence, and the
    // later ones are not tried.
    if (!OpenConnDB(true))
        return false;
    if (!OpenConnETA())
        return false;
    OpenConnMrk(); // a branch without its head office still works
    return OpenConnPuan();
}

bool TdmdPrj::Reconnect() {
    if (!OpenConnDB(true))
        return false;
    // The result is ignored, so a head-office failure shows its own message and the success
    // message can still follow. The accounting connection is not reopened here.
    OpenConnMrk();
    if (!OpenConnPuan())
        return false;
    Prompt().SystemMessage(ConnectionMessages::Reconnected());
    return true;
}
