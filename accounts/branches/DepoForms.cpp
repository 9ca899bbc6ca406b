#include "accounts/branches/DepoForms.h"

void RegisterDepoForms() {}

void InstallDepoHooks() {}
