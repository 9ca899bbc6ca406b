#include "accounts/db/CariB2BDatabase.h"
#include "core/db/Registration.h"

void RegisterCariB2BDatabase() {
    if (!FirstRegistration(&RegisterCariB2BDatabase))
        return;
}
