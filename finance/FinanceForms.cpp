#include "finance/FinanceForms.h"
#include "core/db/Registration.h"

void RegisterFinanceForms() {
    if (!FirstRegistration(&RegisterFinanceForms))
        return;
}

void InstallFinanceHooks() {}
