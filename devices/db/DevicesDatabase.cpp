#include "stock/devices/db/DevicesDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "stock/db/StockDatabase.h"
#include "stock/devices/db/BarkodBasimDatabase.h"
#include "stock/devices/db/BarkodEtiketDatabase.h"
#include "stock/devices/db/ImportDatabase.h"
#include "stock/devices/db/TeraziDatabase.h"

void RegisterDevicesDatabase() {
    if (!FirstRegistration(&RegisterDevicesDatabase))
        return;
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterBarkodEtiketDatabase();
    RegisterTeraziDatabase();
    RegisterImportDatabase();
    RegisterBarkodBasimDatabase();
}
