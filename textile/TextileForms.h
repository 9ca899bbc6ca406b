#pragma once

// Registers the form factories of this folder with the form registry.
void RegisterTextileForms();

// Installs the hooks this folder answers (lookups and actions the lower
// folders reach upward). Called once at start-up, after RegisterTextileForms.
void InstallTextileHooks();
