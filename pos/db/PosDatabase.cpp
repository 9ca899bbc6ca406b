/*
 * Registers the POS folder's database parts, the accounts first, and works out weekday mask bits.
 */
#include "pos/db/PosDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/Registration.h"
#include "pos/db/HizliSatisDatabase.h"
#include "pos/db/KisayolDatabase.h"
#include "pos/db/KrediTipDatabase.h"
#include "pos/db/PromosyonDatabase.h"

int PromosyonGunBiti(int ADayOfWeek) {
    // Qt counts Monday 1 to Sunday 7: 7 % 7 = 0 gives 1, Saturday's 6 gives 64.
    return 1 << (ADayOfWeek % 7);
}

void RegisterPosDatabase() {
    if (!FirstRegistration(&RegisterPosDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterPromosyonDatabase();
    RegisterKrediTipDatabase();
    RegisterKisayolDatabase();
    RegisterHizliSatisDatabase();
}
