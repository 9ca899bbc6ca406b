/*
 * Fans the registration and hook calls out to the three account report groups.
 */
#include "accounts/reports/CariRaporForms.h"

void RegisterCariRaporForms() {
    RegisterCariEkstreForms();
    RegisterCariBakiyeForms();
    RegisterCariStokForms();
}

void InstallCariRaporHooks() {
    InstallCariEkstreHooks();
    InstallCariBakiyeHooks();
    InstallCariStokHooks();
}
