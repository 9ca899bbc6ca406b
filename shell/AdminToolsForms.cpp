/*
 * Registers four administration forms by name and fills the login's UserLookup hook if nothing has
 * set it yet. The hook shows the user list modally and hands the chosen USERCODE back to the
 * login.
 */
#include "shell/AdminToolsForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/DataSet.h"
#include "core/ui/Prompt.h"
#include "shell/ErrorLog.h"
#include "shell/Login.h"
#include "shell/OtomatikKodTanim.h"
#include "shell/Password.h"
#include "shell/SettingsEditor.h"
#include "shell/UserAktifList.h"

void RegisterAdminToolsForms() {
    RegisterForm<TfrmChangePassword>(QStringLiteral("frmChangePassword"));
    RegisterForm<TfrmAyarTanim>(QStringLiteral("frmAyarTanim"));
    RegisterForm<TfrmOtomatikKodTanim>(QStringLiteral("frmOtomatikKodTanim"));
    RegisterForm<TfrmErrorLogs>(QStringLiteral("frmErrorLogs"));
    // The login picks its user code from the user list (active users only
    // while the login's lookup runs).
    if (!LoginHooks().UserLookup)
        LoginHooks().UserLookup = []() -> std::optional<QString> {
            // The callback writes to code by reference, which holds because RunModal returns
            // before either local goes away.
            TfrmlstUser list;
            QString code;
            list.SetParameters(nullptr, QString(),
                               TListTarget([&code](const QString &ACode) { code = ACode; }),
                               QStringLiteral("USERCODE"));
            // Cancelling and accepting without a code both give nullopt.
            if (RunModal(list) != QDialog::Accepted || code.isEmpty())
                return std::nullopt;
            return code;
        };
}
