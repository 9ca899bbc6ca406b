#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Registration.h"

void RegisterCariBakiyeRaporDatabase() {
    if (!FirstRegistration(&RegisterCariBakiyeRaporDatabase))
        return;
}
