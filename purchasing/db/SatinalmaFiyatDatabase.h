#pragma once

// The supplier price lists: TBL_SATINALMA_FIYAT_MAIN and
// TBL_SATINALMA_FIYAT_DETAY with their LIST, INSERT, UPDATE and DELETE
// procedures, and "SP_SATINALMA_FIYAT_KONTROL;1": the agreed price and
// discounts of a stock for a document. Of the lists valid for the supplier on
// the document's date and of its payment kind, one for the document's
// warehouse comes before one for every warehouse, one for its address before
// one for every address, then the one that started last; the price and the
// cost price come in the caller's VAT basis.
void RegisterSatinalmaFiyatDatabase();
