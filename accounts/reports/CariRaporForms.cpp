#include "accounts/reports/CariRaporForms.h"

void RegisterCariRaporForms() {
    RegisterCariEkstreForms();
    RegisterCariBakiyeForms();
}

void InstallCariRaporHooks() {
    InstallCariEkstreHooks();
    InstallCariBakiyeHooks();
}
