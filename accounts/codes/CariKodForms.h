#pragma once

// The account code table cards.
void RegisterCariKodForms();
// The calls other folders make into these forms, installed after every
// folder's forms are registered.
void InstallCariKodHooks();
