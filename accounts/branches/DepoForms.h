#pragma once

// The warehouse, hall and unit cards and their lookups.
void RegisterDepoForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallDepoHooks();
