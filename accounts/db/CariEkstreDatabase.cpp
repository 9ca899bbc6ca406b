#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Registration.h"

void RegisterCariEkstreDatabase() {
    if (!FirstRegistration(&RegisterCariEkstreDatabase))
        return;
}
