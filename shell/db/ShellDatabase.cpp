/*
 * Gathers the registrations of the shell's database units behind one call that does its work only
 * the first time, so that a start-up routine need not know the units or guard against repeated
 * calls.
 */
#include "shell/db/ShellDatabase.h"
#include "core/db/Registration.h"
#include "shell/db/AdminServiceDatabase.h"
#include "shell/db/AdminToolsDatabase.h"
#include "shell/db/LoginDatabase.h"
#include "shell/db/MessageDatabase.h"
#include "shell/db/OtomatikKodDatabase.h"
#include "shell/db/PrintQueueDatabase.h"
#include "shell/db/UserAdminDatabase.h"

void RegisterShellDatabase() {
    if (!FirstRegistration(&RegisterShellDatabase))
        return;
    // Each unit's registration below, one line each.
    RegisterLoginDatabase();
    RegisterOtomatikKodDatabase();
    RegisterAdminServiceDatabase();
    RegisterUserAdminDatabase();
    RegisterAdminToolsDatabase();
    RegisterMessageDatabase();
    RegisterPrintQueueDatabase();
}
