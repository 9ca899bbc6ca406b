#include "accounts/db/CariTopluDatabase.h"
#include "core/db/Registration.h"

void RegisterCariTopluDatabase() {
    if (!FirstRegistration(&RegisterCariTopluDatabase))
        return;
}
