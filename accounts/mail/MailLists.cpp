/*
 * Sets up a single-pick list of the mail groups that shows only the group name and carries the ID
 * and the record stamps hidden.
 */
#include "accounts/mail/MailLists.h"
#include "core/db/StoredProc.h"

TfrmlstGrupMail::TfrmlstGrupMail(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstGrupMail"));
    setWindowTitle(QStringLiteral("Mail Grup Listesi"));
    // Without AConn the list keeps the connection it already has.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_MAIL_GRUP_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")});
    for (const char *audit : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AddColumn(TListColumn{QString::fromLatin1(audit), QString(), 0, false, 1});
}
