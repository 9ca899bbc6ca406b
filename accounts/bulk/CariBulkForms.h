#pragma once

// The bulk account assignments and the supplier bulk form.
void RegisterCariBulkForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallCariBulkHooks();
