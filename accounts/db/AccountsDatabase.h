#pragma once

// Registers the tables and procedures of the current accounts, branches and
// warehouses, in the order their joins and references need.
void RegisterAccountsDatabase();
