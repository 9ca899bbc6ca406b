#include "accounts/codes/CariKodForms.h"

void RegisterCariKodForms() {}

void InstallCariKodHooks() {}
