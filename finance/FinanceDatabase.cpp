#include "finance/FinanceDatabase.h"
#include "core/db/Registration.h"
#include "documents/db/DocumentsDatabase.h"
#include "finance/cheques/db/EvrakDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterDocumentsDatabase();
    RegisterEvrakDatabase();
}
