#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Registration.h"

void RegisterCariRaporDatabase() {
    if (!FirstRegistration(&RegisterCariRaporDatabase))
        return;
    RegisterCariEkstreDatabase();
    RegisterCariBakiyeRaporDatabase();
    RegisterCariStokRaporDatabase();
    RegisterCariKarRaporDatabase();
    RegisterCariRotaDatabase();
}
