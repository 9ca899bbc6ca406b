#pragma once
#include <QString>

// What the document forms ask of the stock records while a line is typed:
// the stock a typed code stands for, the row a line is filled from, and the
// units with their prices. Registered after the stock lists.
void RegisterStokFindProcedures();

// A scale label's code: a prefix of the TERAZIBARKOD setting (its entries'
// first two characters, as the stock card checks a weighed stock's barcodes),
// five digits of the item and five of the value, and the EAN-13 check digit.
// The stock is the one with the barcode of the first seven characters; the
// value is the weight in grams for a weighed stock, the count for one sold by
// the piece and the amount in hundredths for one sold by amount.
struct TScaleCode {
    QString ItemCode; // the barcode to look up
    int Value = 0;
};
bool ParseScaleCode(const QString &ASetting, const QString &ACode, TScaleCode &AOut);
