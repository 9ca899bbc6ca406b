#pragma once
#include <array>

// Where the line arithmetic finds a line's values in the rows of one kind of
// document, and the rules in which the kinds differ. The places are the
// grids' column indexes; -1: the kind has no such column.
struct TLineColumns {
    enum class TTotals {
        // The rounded sums of the four amount columns.
        Plain,
        // The invoice's: the rounding amount, the VAT withholding, the
        // expenses' VAT, the increase amount and the currency total too.
        Invoice,
        // The invoice's model lines: the rounding amount, the withholding and
        // the currency total, without expenses and increase.
        InvoiceModel,
    };

    int No = 0;
    int IsDelete = 3;
    int Miktar = 5;
    int Fiyat = 7;
    int KDV = 8;
    std::array<int, 6> Isk{9, 10, 11, 12, 13, 14};
    int MalFazIsk = 15;
    int IskTutar = 16;
    int HariciIskYuzde = 17;
    int HariciIskTutar = 18;
    int UrunIskTutar = 19;
    int AltIskTutar = 20;
    int AraToplam = 21;
    int KDVTutar = 22;
    int IndirimToplami = 23;
    int ToplamTutar = 24;
    int DovizTutari = 25;
    int DovizKuru = 26;
    int MaliyetFiyati = 28;
    int StokID = 30;
    int BirimCarpan = 32;
    int HariciIskToplami = 36;
    int MasrafTutari = 37;
    // The reference cost and the cost difference (the cost price less the
    // reference, to four decimals); -1: the kind shows no difference.
    int OncekiMaliyet = -1;
    int MaliyetFarki = -1;

    // A row without a stock or marked deleted is left as it is (the invoice
    // lines); otherwise the callers pass only rows that hold a stock.
    bool SkipsEmptyRows = true;
    // The expenses are shared out over the lines; without, the expense
    // column (where there is one) is written 0.
    bool SharesExpenses = true;
    // Decimals the cost price is rounded to (halves to even); -1: all.
    int CostDecimals = -1;
    TTotals Totals = TTotals::Invoice;

    // The invoice's line grid.
    static const TLineColumns &Invoice();
    // The invoice's model grid: the same places, its own rules.
    static const TLineColumns &InvoiceModel();
    // The waybill's line and model grids.
    static const TLineColumns &Waybill();
    // The order's line grid, and its model grid: the same places, the cost
    // price unrounded and no cost difference.
    static const TLineColumns &Order();
    static const TLineColumns &OrderModel();
};
