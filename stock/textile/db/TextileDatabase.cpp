/*
 * Passes registration on to the accounts database, unless FirstRegistration reports a repeated
 * call.
 */
#include "stock/textile/db/TextileDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"

void RegisterTextileDatabase() {
    if (!FirstRegistration(&RegisterTextileDatabase))
        return;
    RegisterAccountsDatabase();
}
