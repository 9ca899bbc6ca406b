// The order procedures: the header's, the list, insert, update and delete of
// every set below it, and the reads of other folders that look at orders.
#include "core/db/Registration.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/order/db/SiparisDeclarations.h"

void RegisterSiparisDatabase() {
    if (!FirstRegistration(&RegisterSiparisDatabase))
        return;
    DeclareSiparisTables();
}
