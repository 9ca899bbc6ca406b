/*
 * Lists the users through a stored procedure and lets an administrator end a user's login from the
 * grid's pop-up menu. The constructor sets the procedure, columns and menu entry, and the
 * before-open hook narrows the rows in login mode. The menu handler checks the focused row, asks
 * for the administrator password, calls LogUserOff and reads the list again.
 */
#include "shell/UserAktifList.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"
#include "shell/Login.h"
#include "shell/Password.h"

#include <QAction>
#include <QMenu>

TfrmlstUser::TfrmlstUser(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstUser"));
    setWindowTitle(QStringLiteral("Kullanıcı Listesi"));
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_USER_MAIN_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("USERCODE"), QStringLiteral("Kullanıcı Kodu"), 120});
    AddColumn(TListColumn{QStringLiteral("DESCRIPTION"), QStringLiteral("Açıklama"), 200});
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), 150});
    AddColumn(TListColumn{QStringLiteral("IPNO"), QStringLiteral("IP Numarası"), 110});
    AddColumn(TListColumn{QStringLiteral("PCNAME"), QStringLiteral("Makina Adı"), 120});
    // The password hash comes with the user's row but has no column at all,
    // not even one the column chooser could show.
    for (const char *hidden : {"AKTIF", "ADMIN", "GRUPID", "TELEFON", "ISPROGRAMUPDATE",
                               "CREATEUSERCODE", "CHANGEDATE", "CHANGEUSERID"})
        AddColumn(TListColumn{QString::fromLatin1(hidden), QString(), 0, false, 1});

    // The grid's pop-up menu has this one entry.
    popGrid->clear();
    mnuKullaniciCikart = popGrid->addAction(QStringLiteral("Kullanıcıyı Sistemden Çıkart"));
    mnuKullaniciCikart->setObjectName(QStringLiteral("mnuKullaniciCikart"));
    connect(mnuKullaniciCikart, &QAction::triggered, this, &TfrmlstUser::mnuKullaniciCikartClick);
}

// The mode is looked at on each opening; outside it @AKTIF stays as the base left it. A procedure
// without that parameter opens unfiltered.
void TfrmlstUser::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    if (LoginUserListMode)
        if (TParameter *p = DataSet.Parameters.FindParam(QStringLiteral("@AKTIF")))
            p->SetValue(true);
}

// An exception from the procedure leaves the scope before Commit, so the deletion is not committed
// and the caller gets the error.
void LogUserOff(TConnection &AConn, int AUserID) {
    TTransactionScope trans(AConn);
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_USER_AKTIF_DELETE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@USERID")) = AUserID;
    sp.ExecProc();
    trans.Commit();
}

void TfrmlstUser::mnuKullaniciCikartClick() {
    const int row = grdList->FocusedRow();
    if (row < 0 || row >= grdList->RowCount())
        return;
    // A user who is not logged in has nothing to be thrown out of.
    if (grdList->Model()->Value(row, QStringLiteral("IPNO")).toString().isEmpty())
        return;
    // Taken before the password is asked, so the user logged off is the one focused at the click,
    // whatever the grid shows afterwards.
    const int userId = grdList->Model()->Value(row, QStringLiteral("ID")).toInt();
    if (!AskAdminPassword()) {
        ShowMessageForm(QStringLiteral("Kullanıcı Çıkartma Yetkiniz Yok.!"), mtWarning);
        return;
    }
    try {
        // A missing connection is raised as a database error, so it ends in the same error box as
        // a failing procedure.
        if (!spList->Connection())
            throw EDatabaseError(QStringLiteral("Veritabanı bağlantısı yok."));
        // Commits before the list is read again; an error from OpenList therefore leaves the user
        // logged off.
        LogUserOff(*spList->Connection(), userId);
        OpenList();
    } catch (const EDatabaseError &e) {
        Prompt().ErrorBox(e.Message);
        return;
    }
    ShowMessageForm(QStringLiteral("Kullanıcı Sistemden Çıkarıldı."), mtOk);
}
