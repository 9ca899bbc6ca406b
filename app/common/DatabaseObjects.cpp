#include "app/common/DatabaseObjects.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/CoreDatabase.h"
#include "finance/FinanceDatabase.h"
#include "shell/db/ShellDatabase.h"
#include "stock/chemical/db/ChemicalDatabase.h"
#include "stock/db/StockDatabase.h"
#include "stock/devices/db/DevicesDatabase.h"
#include "stock/textile/db/TextileDatabase.h"

void RegisterDatabaseObjects() {
    RegisterCoreDatabase();
    RegisterShellDatabase();
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterTextileDatabase();
    RegisterDevicesDatabase();
    RegisterChemicalDatabase();
    RegisterFinanceDatabase();
}
