#pragma once

// Registers the form factories of the cash, bank and cheque families.
void RegisterFinanceForms();

// Installs the hooks the finance folder answers. Called once at start-up,
// after RegisterFinanceForms.
void InstallFinanceHooks();
