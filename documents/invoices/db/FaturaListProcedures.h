#pragma once

// The invoice list's procedure "SP_FATURA_MAIN_BROWSE;1" and the two reports
// of one saved invoice, "SP_FATURA_MAIN_GRAMAJ_REPORT;1" (the gramage per
// stock) and "SP_FATURA_MAIN_KDVMATRAH_REPORT;1" (the VAT base, the VAT and
// the total per stock and rate), with the index the list's code search runs
// on. Registered with the invoice tables.
void RegisterFaturaListProcedures();

// The name the document lock rows give the invoices (TBL_LOCKED_FORMS).
inline constexpr const char *kFaturaLockStem = "FATURA_MAIN";
