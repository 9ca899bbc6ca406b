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
    session.PickUser = []() -> std::optional<TLogUser> {
        TfrmlstUser list;
        TLogUser user;
        list.SetParameters(TListTarget([&user](const QString &AID) { user.ID = AID.toInt(); }),
                           QStringLiteral("ID"),
                           TListTarget([&user](const QString &ACode) { user.UserCode = ACode; }),
                           QStringLiteral("USERCODE"));
        if (RunModal(list) != QDialog::Accepted || user.ID == 0)
            return std::nullopt;
        return user;
    };
}
