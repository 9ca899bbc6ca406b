#pragma once

// Registers the form factories of the stock items with the form registry,
// one line per form.
void RegisterStockForms();

// Installs the calls the stock forms make to one another across the folder's
// parts (the stock list's popup commands); the hooks of other folders are
// theirs to install. Called once at start-up, after RegisterStockForms.
void InstallStockHooks();
