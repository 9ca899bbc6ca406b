#include "accounts/db/CariKartDatabase.h"
#include "core/db/Registration.h"

void RegisterCariKartDatabase() {
    if (!FirstRegistration(&RegisterCariKartDatabase))
        return;
}
