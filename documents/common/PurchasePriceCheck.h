#pragma once
#include "core/text/Decimal.h"
#include "documents/common/LineRows.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QProgressBar>
#include <array>
#include <functional>
#include <vector>

class TConnection;
class TDocumentGrid;

// Where the purchase price check finds a line's values in the rows of one kind
// of document, and the rules in which the kinds differ. The places are the
// grids' column indexes; -1: the kind has no such column.
struct TPurchasePriceColumns {
    int Fiyat = 7;
    int KDV = 8;
    std::array<int, 6> Isk{9, 10, 11, 12, 13, 14};
    int MalFazIsk = 15;
    // The supplier's current purchase price, kept beside the line's price.
    int SatinalmaFiyati = 29;
    int StokID = 30;
    int BirimCarpan = 32;
    int Vade = 34;
    int IlkFiyat = 35;
    // The order's cost columns: the line's cost price, its cost as it was
    // before the check, and their difference. After a checked line the cost
    // so far becomes the previous cost (their difference 0).
    int MaliyetFiyati = -1;
    int OncekiMaliyetFiyati = -1;
    int MaliyetFarki = -1;

    // The movement types whose lines are checked; empty: every type.
    std::vector<int> CheckedTypes;
    // The movement types whose price-type price gets the line's VAT when the
    // document's prices include VAT; empty: every type.
    std::vector<int> VatFallbackTypes;
    // A line priced without agreement keeps its first discount.
    bool FallbackKeepsIsk1 = true;
    // The invoice asks for the agreed price of its movement type; the
    // waybill and the order ask without one.
    bool SendsHareketTipID = true;

    bool Checks(int AHareketTipID) const;
    bool AddsVatToFallback(int AHareketTipID) const;

    // The invoice's line grid (purchases, sales and their returns checked;
    // the purchase invoice's fallback with VAT).
    static const TPurchasePriceColumns &Invoice();
    // The waybill's line grid (every kind checked; the purchase waybill's
    // fallback with VAT; no purchase-price column).
    static const TPurchasePriceColumns &Waybill();
    // The order's line and model grids (both order kinds checked; the
    // fallback with VAT whenever the prices include it; the previous cost
    // kept).
    static const TPurchasePriceColumns &Order();
};

// The document's header values the check sends and reads. IDs 0: none.
struct TPurchasePriceHeader {
    QDate BelgeTarihi;
    qint64 CariID = 0;
    qint64 DepoID = 0;
    qint64 CariAdresID = 0;
    qint64 FiyatTipID = 0;
    TDecimal DovizKuru; // of the document's currency
    bool IsVadeli = false;
    bool IsKDVDahil = false; // the prices include VAT ("Evet")
    int HareketTipID = 0;
    // The order's company choice: a line without an agreed price takes the
    // stock's last cost ("SP_SIPARIS_SON_MALIYET;1") instead of the price
    // type's price.
    bool IsSiparisMaliyet = false;
};

// What the check of one line found.
enum class TPurchasePriceResult {
    Skipped, // a movement type that is not checked: the line is untouched
    Agreed,  // a supplier's price list gave the price
    Fallback // none did: the price type's price
};

// The purchase price check of document lines, over rows and a column map:
// the supplier's agreed price and discounts ("SP_SATINALMA_FIYAT_KONTROL;1")
// replace the line's, the line marked in orange; without one the line takes
// the price of the header's price type ("SP_STOK_FIYAT_LIST;1") in the row's
// banding colour. In the price-only mode nothing but the purchase-price
// column and its colour changes. The failure of a procedure goes on to the
// caller, the line keeping what was written so far.
class TPurchasePriceCheck {
public:
    TPurchasePriceCheck(TConnection &AConn, TLineRows &ARows,
                        const TPurchasePriceColumns &AColumns);

    // The line computation after each checked line (with AutoCalcTotal) and
    // the totals after all lines.
    std::function<void(int ARow, bool AutoCalcTotal)> OnCalculateRow;
    std::function<void()> OnCalculateTotal;
    // The colour of a cell the check marks.
    std::function<void(int ACol, int ARow, const QColor &AColor)> OnColor;
    // The run over all lines: the position of each row, 0 at the end; the
    // form lets pending window messages through here.
    std::function<void(int APosition, int AMaximum)> OnProgress;
    // After a checked line of a map with cost columns: the line's cost cells
    // are to be coloured.
    std::function<void(int ARow)> OnMaliyetColor;

    // One line. Types the map does not check leave it untouched.
    TPurchasePriceResult Check(int ARow, const TPurchasePriceHeader &AHeader, bool AutoCalcTotal,
                               bool AOnlyFiyat);
    // Every line with a stock, in one update bracket, then the totals; only
    // when the document has an account and a warehouse (otherwise nothing is
    // changed). True when any line found an agreed price.
    bool CheckAll(const TPurchasePriceHeader &AHeader, bool AOnlyFiyat);

    // The orange of a line with an agreed price, and the banding colour of a
    // row without one (the grid's alternating colours).
    static QColor AgreedColor();
    static QColor BandingColor(int ARow);

private:
    TDecimal FallbackPrice(int ARow, const TPurchasePriceHeader &AHeader) const;
    // The stock's last cost for the order (0 without one).
    TDecimal LastCost(int ARow, const TPurchasePriceHeader &AHeader) const;
    // The cost so far becomes the previous cost.
    void KeepPreviousCost(int ARow);
    void Paint(int ARow, const QColor &AColor, bool AOnlyFiyat);

    TConnection &fConn;
    TLineRows &fRows;
    const TPurchasePriceColumns &fColumns;
};

// The check over a document form's lines: each line computed as the form
// computes it (by its grid row), the totals, the progress on the form's bar
// with pending window messages let through, and the colours handed to the
// form with the grid row they belong to.
template <class TForm>
TPurchasePriceCheck
FormPurchasePriceCheck(TForm &AForm, const TPurchasePriceColumns &AColumns,
                       std::function<void(int ACol, int AGridRow, const QColor &AColor)> AOnColor) {
    TPurchasePriceCheck check(AForm.Connection(), AForm.LineRows(), AColumns);
    check.OnColor = [&AForm, AOnColor](int ACol, int ARow, const QColor &AColor) {
        AOnColor(ACol, AForm.GridRow(ARow), AColor);
    };
    check.OnCalculateRow = [&AForm](int ARow, bool AutoCalcTotal) {
        AForm.CalculateRow(AForm.GridRow(ARow), AutoCalcTotal);
    };
    check.OnCalculateTotal = [&AForm] { AForm.CalculateTotal(); };
    check.OnProgress = [&AForm](int APosition, int AMaximum) {
        AForm.pBar->setMaximum(AMaximum);
        AForm.pBar->setValue(APosition);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    return check;
}

// The run over all lines of a form's grid, the grid frozen for it and its
// lines shown again afterwards, also when a check fails. True when any line
// found an agreed price.
bool CheckAllInGrid(TPurchasePriceCheck &ACheck, TDocumentGrid &AGrid,
                    const TPurchasePriceHeader &AHeader, bool AOnlyFiyat);
