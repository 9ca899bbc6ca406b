#include "documents/DocumentsForms.h"
#include "core/db/Registration.h"

void RegisterDocumentsForms() {
    if (!FirstRegistration(&RegisterDocumentsForms))
        return;
}

void InstallDocumentsHooks() {}
