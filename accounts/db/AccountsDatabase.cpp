#include "accounts/db/AccountsDatabase.h"
#include "accounts/db/CariB2BDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "accounts/db/CariKartDatabase.h"
#include "accounts/db/CariKodDatabase.h"
#include "accounts/db/CariMainDatabase.h"
#include "accounts/db/CariRaporDatabase.h"
#include "accounts/db/CariTopluDatabase.h"
#include "accounts/db/DepoDatabase.h"
#include "accounts/db/MailDatabase.h"
#include "accounts/db/SubeDatabase.h"
#include "core/db/Registration.h"

void RegisterAccountsDatabase() {
    if (!FirstRegistration(&RegisterAccountsDatabase))
        return;
    // Code tables before the accounts that reference them, branches before
    // the warehouses that belong to them.
    RegisterCariKodDatabase();
    RegisterCariMainDatabase();
    RegisterSubeDatabase();
    RegisterDepoDatabase();
    RegisterMailDatabase();
    RegisterCariTopluDatabase();
    RegisterCariKartDatabase();
    RegisterCariHareketDatabase();
    RegisterCariB2BDatabase();
    RegisterCariRaporDatabase();
    RegisterSubeRaporDatabase();
}
