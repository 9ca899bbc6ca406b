#include "stock/textile/db/TextileDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "stock/textile/db/ModelDatabase.h"
#include "stock/textile/db/ModelStokDatabase.h"
#include "stock/textile/db/TextileCodesDatabase.h"
#include "stock/textile/reports/TextileReports.h"

void RegisterTextileDatabase() {
    if (!FirstRegistration(&RegisterTextileDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterTextileCodesDatabase();
    RegisterModelDatabase();
    RegisterModelStokDatabase();
    RegisterTextileReportDatabase();
}
