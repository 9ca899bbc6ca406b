#pragma once
#include "core/forms/TanimPage.h"

#include <array>

class QTabWidget;
class QWidget;
class TfrmStokTanim;

// One page of the stock card's pgMain as the card drives it.
using TStokKartSheet = TTanimSheet;

// Indexes of pgMain.
enum TStokKartPageIndex {
    pgGenel = 0,
    pgBarkod = 1,
    pgFiyat = 2,
    pgOzelKod = 3,
    pgFirma = 4,
    pgIliski = 5,
    pgSube = 6,
    pgHareket = 7,
    pgSiparis = 8,
    pgOzellik = 9,
    pgIrsaliyeHareket = 10,
    pgCount = 11
};
using TStokKartSheets = std::array<TStokKartSheet, pgCount>;

// Builds pages 1 to 10 of the card into APages, in index order, and fills
// their entries of ASheets. Entry 0 (the general page) is the card's own.
void CreateStokKartPages(TfrmStokTanim &ACard, QTabWidget &APages, TStokKartSheets &ASheets);
