#include "accounts/db/DepoDatabase.h"
#include "core/db/Registration.h"

void RegisterDepoDatabase() {
    if (!FirstRegistration(&RegisterDepoDatabase))
        return;
}
