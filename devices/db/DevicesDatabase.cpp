/*
 * Registers the database side of the devices folder: the stock and account databases first, then
 * the folder's own five, and last the default labels for a new company.
 */
#include "devices/db/DevicesDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Registration.h"
#include "devices/db/BarkodBasimDatabase.h"
#include "devices/db/BarkodEtiketDatabase.h"
#include "devices/db/BarkodSubeDatabase.h"
#include "devices/db/DefaultLabels.h"
#include "devices/db/ImportDatabase.h"
#include "devices/db/TeraziDatabase.h"
#include "stock/db/StockDatabase.h"

void RegisterDevicesDatabase() {
    // A repeated call returns here, so WriteDefaultLabels is added once.
    if (!FirstRegistration(&RegisterDevicesDatabase))
        return;
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterBarkodEtiketDatabase();
    RegisterTeraziDatabase();
    RegisterImportDatabase();
    RegisterBarkodBasimDatabase();
    RegisterBarkodSubeDatabase();
    AddCompanyDefaultRows(WriteDefaultLabels);
}
