#pragma once

// Registers the form factories of this folder with the form registry.
void RegisterChemicalForms();

// Installs the hooks this folder answers. Called once at start-up, after
// RegisterChemicalForms.
void InstallChemicalHooks();
