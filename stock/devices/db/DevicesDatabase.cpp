/*
 * Registers the accounts database on the first call and does nothing on later ones.
 */
#include "stock/devices/db/DevicesDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"

void RegisterDevicesDatabase() {
    if (!FirstRegistration(&RegisterDevicesDatabase))
        return;
    RegisterAccountsDatabase();
}
