/*
 * Passes the first-registration guard and enters nothing in a catalogue.
 */
#include "finance/money/db/FisDatabase.h"
#include "core/db/Registration.h"

void RegisterFisDatabase() {
    if (!FirstRegistration(&RegisterFisDatabase))
        return;
}
