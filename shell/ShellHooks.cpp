/*
 * Fills the session hooks with the shell's login-row check and a modal user list that hands back
 * the ID and code of the chosen user.
 */
#include "shell/ShellHooks.h"
#include "core/forms/ListMain.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"
#include "shell/LoginRow.h"
#include "shell/UserAktifList.h"

#include <QDialog>

void InstallShellHooks() {
    TSessionHooks &session = Hooks().Session;
    session.LoginRowCheck = [](const QString &AWords) { return CheckLoginRow(AWords); };
    session.PickUser = [](QWidget *AParent, TConnection *AConn) -> std::optional<TLookupChoice> {
        TfrmlstUser list(AParent, AConn);
        TLookupChoice user;
        list.SetParameters(TListTarget([&user](const QString &AID) { user.ID = AID; }),
                           QStringLiteral("ID"),
                           TListTarget([&user](const QString &ACode) { user.Text = ACode; }),
                           QStringLiteral("USERCODE"));
        // A list closed without accepting counts as no choice, and so does an ID that is empty,
        // zero or not a number, as toInt() gives 0.
        if (RunModal(list) != QDialog::Accepted || user.ID.toInt() == 0)
            return std::nullopt;
        return user;
    };
}
