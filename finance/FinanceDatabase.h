#pragma once

// The tables and procedures of the money documents (vouchers and transfers)
// that are not the money master data's own.
void RegisterFinanceDatabase();
