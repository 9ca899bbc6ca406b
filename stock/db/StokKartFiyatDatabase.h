#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>

class TConnection;

// The stock's prices per price type and their history.
void RegisterStokKartFiyatDatabase();

// A price that a document (an insert price list, a price-change sheet, ...) gives
// a stock for a price type.
struct TStokFiyatChange {
    qint64 StokID = 0;
    qint64 FiyatTipID = 0;
    QVariant DovizID; // NULL keeps the row's currency
    TDecimal Fiyat;
    QVariant BelgeID;  // the document that sets the price
    QString BelgeKodu; // its code, as the history shows it
    QVariant HareketTipID;
    bool IsInsert = false; // an insert price list (else a price-change sheet)
};

// Sets the price in the caller's transaction: the stock's first row of the price
// type takes it (a row is added when there is none) and a history row records
// the old and the new price with the document. Returns the price row's ID.
qint64 SetStokFiyat(TConnection &conn, const TStokFiyatChange &change);
