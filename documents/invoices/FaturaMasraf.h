#pragma once
// The arithmetic of the invoice's expense grids (the header's and a line's),
// on their 15 columns: a row's net, VAT and gross amounts out of its
// quantity, price and rate, the panel's totals, and the invoice's expense
// amount out of the header rows and the lines' own lists. Plain code over
// the rows the arithmetic reads, so that it is tested without a window.
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "documents/common/LineRows.h"

#include <functional>
#include <vector>

// The columns of both expense grids.
namespace MasrafColumn {
enum {
    No = 0,
    Adi = 1,
    KDVDahil = 2,
    KDV = 3,
    Miktar = 4,
    Fiyat = 5,
    AraToplam = 6,
    KDVTutar = 7,
    ToplamTutar = 8,
    Aciklama = 9,
    IsMaliyet = 10,
    MasrafTipID = 11,
    IsDelete = 12,
    ID = 13,
    IsToplam = 14,
    Count = 15
};
} // namespace MasrafColumn

// Whether a row's "KDV Dahil" says its price includes VAT: an empty cell
// does, as does any text beginning with "E".
bool MasrafKDVDahil(const QString &AKDVDahil);

// The row's amounts: net ("Ara Toplam", as an amount), VAT and gross (plain)
// out of its quantity, price and rate.
void CalculateMasrafSatiri(TLineRows &ARows, int ARow);

// The panel's four totals: the net, VAT and gross amounts of the rows shown
// and the gross amount reflected in the cost (rows with a type, no delete
// mark and the cost switch on).
struct TMasrafToplamlari {
    TDecimal AraToplam;
    TDecimal KDVTutari;
    TDecimal ToplamTutar;
    TDecimal MaliyetTutar;
};
TMasrafToplamlari MasrafToplamlari(const TLineRows &ARows,
                                   const std::function<bool(int ARow)> &AShown);

// The invoice's expense amount ("Masraf Tutarı"): the gross amounts of the
// header rows with a type, no delete mark and the total switch on, and of
// the entries of the lines' lists without a delete mark added to the total.
// The caller passes the lists of the lines that are not deleted.
TDecimal FaturaMasrafTutari(const TLineRows &AHeaderRows,
                            const std::vector<const TMasrafDetayList *> &ALineLists);
