#include "documents/DocumentsForms.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Registration.h"
#include "documents/common/AnlasmaLists.h"

void RegisterDocumentsForms() {
    if (!FirstRegistration(&RegisterDocumentsForms))
        return;
    RegisterForm<TfrmlstSatinalmaAnlasmaKontrol>(QStringLiteral("frmlstSatinalmaAnlasmaKontrol"));
}

void InstallDocumentsHooks() {}
