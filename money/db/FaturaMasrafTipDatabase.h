#pragma once

// The invoice expense types (freight, insurance, customs ...) that an invoice
// or one of its lines may carry: TBL_FATURA_MASRAF_TIP with its VAT rate,
// default price and the two switches (the expense enters the goods' cost,
// the expense enters the invoice's grand total), and "SP_FATURA_MASRAF_TIP_LIST;1",
// "SP_FATURA_MASRAF_TIP_BROWSE;1", "SP_FATURA_MASRAF_TIP_INSERT;1",
// "SP_FATURA_MASRAF_TIP_UPDATE;1", "SP_FATURA_MASRAF_TIP_DELETE;1". The list
// and the browse add the rate's KDV to each row.
void RegisterFaturaMasrafTipDatabase();
