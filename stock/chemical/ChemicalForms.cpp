/*
 * Provides the entry points for chemical forms and hooks; neither adds any.
 */
#include "stock/chemical/ChemicalForms.h"
#include "core/db/Registration.h"

void RegisterChemicalForms() {
    if (!FirstRegistration(&RegisterChemicalForms))
        return;
}

void InstallChemicalHooks() {}
