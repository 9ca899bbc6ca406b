#include "accounts/reports/CariRaporForms.h"

void RegisterCariEkstreForms() {}

void InstallCariEkstreHooks() {}
