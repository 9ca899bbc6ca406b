#pragma once

// Declares the stock record TBL_STOK_MAIN with its procedures, and every table and
// procedure of the stock card's pages (barcodes, prices, related stocks, the
// sub-record pages and the stock movements).
void RegisterStokMainDatabase();
