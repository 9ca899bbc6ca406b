/*
 * Ties the backup, support request and shortcut windows to fixed names in the form registry. The
 * backup action opens its window through the same name, so the string must match in both
 * functions.
 */
#include "shell/AdminServiceForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "shell/Backup.h"
#include "shell/Shortcuts.h"
#include "shell/Support.h"
#include "shell/UpdateDelivery.h"

void RegisterAdminServiceForms() {
    // Passing nullptr leaves TfrmBackup to take the data module's connection.
    RegisterFormFactory(QStringLiteral("frmBackup"),
                        [](QWidget *p) { return new TfrmBackup(nullptr, p); });
    RegisterFormFactory(QStringLiteral("frmDestek"),
                        [](QWidget *p) { return new TfrmDestek(nullptr, p); });
    RegisterForm<TfrmUygulamaKisayolu>(QStringLiteral("frmUygulamaKisayolu"));
    RegisterUpdateDelivery();
    InstallAdminServiceActions();
}

void InstallAdminServiceActions() {
    // An action missing from the list is skipped without an error.
    if (TKemviraAction *backup = ActionList().FindByName(QStringLiteral("actBackup")))
        backup->SetHandler([](TKemviraAction &) {
            FormRegistry().OpenForm(QStringLiteral("frmBackup"), TFormWindow::Plain);
        });
}
