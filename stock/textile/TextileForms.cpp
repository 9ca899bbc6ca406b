/*
 * Provides the textile forms' registration and hook functions, which add nothing themselves.
 */
#include "stock/textile/TextileForms.h"
#include "core/db/Registration.h"

void RegisterTextileForms() {
    if (!FirstRegistration(&RegisterTextileForms))
        return;
}

void InstallTextileHooks() {}
