#include "shell/db/ShellDatabase.h"

void RegisterShellDatabase()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each unit's registration below, one line each.
}
