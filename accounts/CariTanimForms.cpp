#include "accounts/CariTanimForms.h"

void RegisterCariTanimForms() {}

void InstallCariTanimHooks() {}
