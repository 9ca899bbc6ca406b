/*
 * Registers the purchasing tables and procedures behind a first-call guard, with the accounts
 * database ahead of the two parts that refer to its tables.
 */
#include "purchasing/db/PurchasingDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "purchasing/db/SatinalmaAnlasmaDatabase.h"
#include "purchasing/db/SatinalmaFiyatDatabase.h"

void RegisterPurchasingDatabase() {
    if (!FirstRegistration(&RegisterPurchasingDatabase))
        return;
    // What the lists and agreements name.
    RegisterAccountsDatabase();
    RegisterSatinalmaAnlasmaDatabase();
    RegisterSatinalmaFiyatDatabase();
}
