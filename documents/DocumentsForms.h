#pragma once

// Registers the form factories of this folder with the form registry.
void RegisterDocumentsForms();

// Installs the hooks this folder answers. Called once at start-up, after
// RegisterDocumentsForms.
void InstallDocumentsHooks();
