#pragma once

// What the cash and bank vouchers settle of the invoices: their lines'
// FATURAID declared a reference to the invoice (an invoice with collections
// is not deleted before them) and "SP_FATURA_MAIN_ODEME_BROWSE;1", the
// invoices with the amount their cash, bank and card vouchers leave open. Registered with the
// invoice tables.
void RegisterFaturaOdemeProcedures();
