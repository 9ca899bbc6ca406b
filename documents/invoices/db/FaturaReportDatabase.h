#pragma once

// The reads around an invoice's save and the stock card's cost detail:
// - "SP_STOK_MALIYET_REPORT;1" ("@STOKID", "@ILKTARIH", "@SONTARIH"): the
//   purchase lines of a stock with their discounts, VAT inclusion, account and
//   invoice-discount share, registered over the stock folder's report, whose
//   rows of other documents it keeps;
// - "SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL;1" ("@STOKS": "id~price,id~price"):
//   the stocks whose given purchase price differs from their current one;
// - "SP_FATURA_LIMIT_KONTROL_REPORT;1" ("@BELGEID", "@FATURALIMITIAY"): the
//   account's invoices of the invoice's kind in its month against the monthly
//   limit, with the warning FATURAMESSAGE (empty within the limit).
void RegisterFaturaReportDatabase();
