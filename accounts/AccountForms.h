#pragma once

// Registers the forms of the current accounts, branches and warehouses.
void RegisterAccountForms();

// Installs the hooks through which lower folders (core, stock) open these
// forms. Called once at start-up, after every folder's forms are registered.
void InstallAccountsHooks();
