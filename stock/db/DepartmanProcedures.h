#pragma once

// The POS departments (TBL_KDV_DEPARTMAN): the register's department number
// (1 to 99), its VAT rate by row ID and the two ledger codes of its POS sales
// and returns. The list joins the rate's percentage as KDV.
void RegisterDepartmanDatabase();
