#include "shell/db/ShellDatabase.h"
#include "shell/db/AdminServiceDatabase.h"
#include "shell/db/LoginDatabase.h"
#include "shell/db/OtomatikKodDatabase.h"

void RegisterShellDatabase()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each unit's registration below, one line each.
    RegisterLoginDatabase();
    RegisterOtomatikKodDatabase();
    RegisterAdminServiceDatabase();
}
