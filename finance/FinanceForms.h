#pragma once

// Registers the form factories of the money documents: the cash, bank and
// card vouchers and the transfers.
void RegisterFinanceForms();

// Installs the hooks the finance folder answers. Called once at start-up,
// after RegisterFinanceForms.
void InstallFinanceHooks();
