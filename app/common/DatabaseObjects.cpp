#include "app/common/DatabaseObjects.h"
#include "core/db/CoreDatabase.h"
#include "shell/db/ShellDatabase.h"

void RegisterDatabaseObjects() {
    RegisterCoreDatabase();
    RegisterShellDatabase();
}
