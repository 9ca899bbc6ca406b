#include "accounts/reports/CariRaporForms.h"

void RegisterCariBakiyeForms() {}

void InstallCariBakiyeHooks() {}
