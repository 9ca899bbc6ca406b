#pragma once

// The branch card and the branch list.
void RegisterSubeForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallSubeHooks();
