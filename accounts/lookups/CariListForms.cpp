#include "accounts/lookups/CariListForms.h"

void RegisterCariListForms() {}

void InstallCariListHooks() {}
