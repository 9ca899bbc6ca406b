#pragma once
#include "core/forms/ListMain.h"

class QAction;
class TConnection;

// "Kullanıcı Listesi": the users with the address and computer name of their
// login rows, so it is also the list of who is logged in. From the login's
// lookup it lists active users only. An administrator throws a user out of
// the system from its pop-up menu: the user's login row goes, and his next
// save, delete or report run is refused by the login-row check.
class TfrmlstUser : public TfrmlstMain {
    Q_OBJECT
public:
    explicit TfrmlstUser(QWidget *parent = nullptr, TConnection *AConn = nullptr);

    QAction *mnuKullaniciCikart;

    // "Kullanıcıyı Sistemden Çıkart" on the focused row.
    void mnuKullaniciCikartClick();

protected:
    void spListBeforeOpen(TStoredProc &DataSet) override;
};

// Deletes every login row of the user in a transaction of its own.
void LogUserOff(TConnection &AConn, int AUserID);
