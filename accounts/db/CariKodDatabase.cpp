#include "accounts/db/CariKodDatabase.h"
#include "core/db/Registration.h"

void RegisterCariKodDatabase() {
    if (!FirstRegistration(&RegisterCariKodDatabase))
        return;
}
