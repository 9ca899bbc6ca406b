#pragma once
#include <QStringList>

// Declares the stock record TBL_STOK_MAIN with its procedures, and every table and
// procedure of the stock card's pages (barcodes, prices, related stocks, the
// sub-record pages and the stock movements).
void RegisterStokMainDatabase();

// The columns of TBL_STOK_MAIN that "SP_STOK_MAIN_INSERT;1" and
// "SP_STOK_MAIN_UPDATE;1" write, each through "@" + the column, in the order
// of the declaration.
QStringList StokMainSavedColumns();
