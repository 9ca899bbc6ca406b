#include "money/MoneyDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "money/db/BankaDatabase.h"
#include "money/db/FisDatabase.h"
#include "money/db/HediyeCekDatabase.h"
#include "money/db/KasaDatabase.h"
#include "money/db/MasrafMerkeziDatabase.h"

void RegisterMoneyDatabase() {
    if (!FirstRegistration(&RegisterMoneyDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterMasrafMerkeziDatabase();
    RegisterKasaDatabase();
    RegisterBankaDatabase();
    RegisterFisDatabase();
    RegisterHediyeCekDatabase();
}
