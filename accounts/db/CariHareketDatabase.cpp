#include "accounts/db/CariHareketDatabase.h"
#include "core/db/Registration.h"

void RegisterCariHareketDatabase() {
    if (!FirstRegistration(&RegisterCariHareketDatabase))
        return;
}
