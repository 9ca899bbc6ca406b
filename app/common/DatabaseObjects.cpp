#include "app/common/DatabaseObjects.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/CoreDatabase.h"
#include "finance/FinanceDatabase.h"
#include "shell/db/ShellDatabase.h"
#include "stock/db/StockDatabase.h"

void RegisterDatabaseObjects() {
    RegisterCoreDatabase();
    RegisterShellDatabase();
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterFinanceDatabase();
}
