#include "finance/FinanceDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "finance/money/db/FisDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterFisDatabase();
}
