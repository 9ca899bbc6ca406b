#include "finance/FinanceDatabase.h"
#include "core/db/Registration.h"
#include "documents/db/DocumentsDatabase.h"

void RegisterFinanceDatabase() {
    if (!FirstRegistration(&RegisterFinanceDatabase))
        return;
    RegisterDocumentsDatabase();
}
