#pragma once

// The price types (TBL_FIYAT_TIP): one column of prices every stock item can
// carry, purchase "A" or sales "S", in one currency, for the item's first,
// second or third unit (BIRIMINDEX 0..2, -1 for none), with a VAT flag, a
// validity flag and default profit and expense percentages. The list adds the
// currency's DOVIZKODU and DOVIZADI and the unit choice as text BIRIMTIPI.
void RegisterFiyatTipDatabase();
