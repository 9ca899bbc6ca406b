#pragma once
#include <QtGlobal>

class TConnection;

// The rows of the stock card's plain pages: the special-code values, the
// supplier codes, the branch settings and the features.
void RegisterStokKartSubDatabase();

// Removes every row of the card's pages that belongs to the stock (before the
// stock itself goes): barcodes, prices with their history, special codes,
// supplier codes, relations either way, branch settings and features.
void DeleteStokKartRows(TConnection &conn, qint64 stokId);
