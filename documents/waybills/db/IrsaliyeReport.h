#pragma once

class TProcCatalogue;

// The stock card's waybill page, "SP_STOK_HAREKET_IRSALIYE_REPORT;1"
// ("@STOKID", "@DEPOID" when chosen, "@ILKTARIH", "@SONTARIH"; the movement
// report's columns and month sets): the stock's movements with every
// delivery counted at its waybill. The lines of the waybills that are not
// cancelled come in (purchase and sales return waybills in, sales and
// purchase return waybills out, free goods with them), and the movements of
// the invoices made from waybills go out, so that a delivery waybilled
// before a count and invoiced after it shows on the count's day, once.
void RegisterIrsaliyeReport(TProcCatalogue &ACat);

// Whether the waybill of this movement type brings goods in (purchase 7,
// sales return 10) or takes them out (sales 8, purchase return 9): +1, -1,
// 0 for no waybill type.
int IrsaliyeStockSign(int AHareketTipID);
