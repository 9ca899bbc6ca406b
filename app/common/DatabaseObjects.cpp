#include "app/common/DatabaseObjects.h"
#include "core/db/CoreDatabase.h"

void RegisterDatabaseObjects()
{
    RegisterCoreDatabase();
}
