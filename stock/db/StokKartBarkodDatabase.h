#pragma once
#include <QString>

class TConnection;

// The stock's barcodes, the barcode types and the numbering of new codes.
void RegisterStokKartBarkodDatabase();

// The next free code of `length` characters that begins with `prefix` (digits
// only): the prefix, a running number and, for the EAN lengths 8 and 13, the
// check digit. A code that a barcode or a stock code already uses is skipped.
QString NextBarkod(TConnection &conn, const QString &prefix, int length);
