#include "accounts/db/CariMainDatabase.h"
#include "core/db/Registration.h"

void RegisterCariMainDatabase() {
    if (!FirstRegistration(&RegisterCariMainDatabase))
        return;
}
