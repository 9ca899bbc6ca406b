#pragma once

// The rows a document hands to the price-change sheet, one procedure per kind
// of document, each with "@BELGEID": the document's stocks, one row each in
// line order, with their cost prices with and without VAT, the stock's
// expense and profit percentages, the sales price type the sheet prices,
// the agreed purchase price without VAT and its VAT rate, and the supplier.
// - "SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE;1": an invoice;
// - "SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE;1": a purchase waybill;
// - "SP_FIYAT_DEGISIKLIK_FOYU_SIPARIS_BROWSE;1": a purchase order.
// A waybill or order line keeps no agreed price of its own: the price it was
// entered at (per base unit) stands for it.
void RegisterFiyatDegisiklikFoyuDatabase();
