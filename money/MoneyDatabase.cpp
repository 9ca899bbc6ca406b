#include "finance/FinanceDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "finance/cheques/db/HediyeCekDatabase.h"
#include "finance/db/MasrafMerkeziDatabase.h"
#include "finance/money/db/BankaDatabase.h"
#include "finance/money/db/FisDatabase.h"
#include "finance/money/db/KasaDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterMasrafMerkeziDatabase();
    RegisterKasaDatabase();
    RegisterBankaDatabase();
    RegisterFisDatabase();
    RegisterHediyeCekDatabase();
}
