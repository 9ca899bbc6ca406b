#include "accounts/HizliCariForms.h"

void RegisterHizliCariForms() {}

void InstallHizliCariHooks() {}
