#include "finance/FinanceDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "finance/money/db/BankaDatabase.h"
#include "finance/money/db/FisDatabase.h"
#include "finance/money/db/KasaDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterKasaDatabase();
    RegisterBankaDatabase();
    RegisterFisDatabase();
}
