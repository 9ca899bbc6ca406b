#pragma once

// The account list and the small account lookups.
void RegisterCariListForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallCariListHooks();
