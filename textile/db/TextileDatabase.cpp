/*
 * Registers the accounts database first, then the textile codes, models, model stock and reports;
 * a repeated call stops at the guard and registers nothing again.
 */
#include "textile/db/TextileDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "textile/db/ModelDatabase.h"
#include "textile/db/ModelStokDatabase.h"
#include "textile/db/TextileCodesDatabase.h"
#include "textile/reports/TextileReports.h"

void RegisterTextileDatabase() {
    if (!FirstRegistration(&RegisterTextileDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterTextileCodesDatabase();
    RegisterModelDatabase();
    RegisterModelStokDatabase();
    RegisterTextileReportDatabase();
}
