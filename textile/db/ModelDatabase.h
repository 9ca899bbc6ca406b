#pragma once
#include <QString>

class TConnection;

// The textile models and their variants, each variant a stock card of its own.
void RegisterModelDatabase();

// The stock code and name of a variant, built from the model and its colour,
// size and dimension rows (each part may be empty).
struct TVaryantAd {
    QString StokKodu;
    QString StokAdi;
};
TVaryantAd VaryantAdi(const QString &AModelKodu, const QString &AModelAdi, const QString &ARenkKod,
                      const QString &ARenkAdi, const QString &ABedenNo, const QString &AKavalaNo);
