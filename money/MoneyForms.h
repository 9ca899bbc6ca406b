#pragma once

// Registers the form factories of the money master data: currencies, cash
// boxes, banks, cost centres and gift vouchers.
void RegisterMoneyForms();

// Installs the hooks the money folder answers. Called once at start-up,
// after RegisterMoneyForms.
void InstallMoneyHooks();
