#include "accounts/branches/SubeForms.h"

void RegisterSubeForms() {}

void InstallSubeHooks() {}
