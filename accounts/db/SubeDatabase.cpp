#include "accounts/db/SubeDatabase.h"
#include "core/db/Registration.h"

void RegisterSubeDatabase() {
    if (!FirstRegistration(&RegisterSubeDatabase))
        return;
}
