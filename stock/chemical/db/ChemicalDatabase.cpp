/*
 * Passes the chemical database's registration on to the accounts database, guarded by
 * FirstRegistration.
 */
#include "stock/chemical/db/ChemicalDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"

void RegisterChemicalDatabase() {
    if (!FirstRegistration(&RegisterChemicalDatabase))
        return;
    RegisterAccountsDatabase();
}
