#include "accounts/bulk/CariBulkForms.h"

void RegisterCariBulkForms() {}

void InstallCariBulkHooks() {}
