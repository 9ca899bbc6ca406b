#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "documents/common/LineColumns.h"
#include "documents/common/LineRows.h"

#include <QColor>
#include <array>
#include <functional>
#include <optional>

class TPrompt;

// What "KDV Dahil" says of the prices: VAT is added to them, they include it,
// or (a list index of neither) no VAT, discount or total is worked out. The
// forms' lists differ in order: see InvoiceKDVDahil and WaybillKDVDahil.
enum class TKDVDahil { Haric, Dahil, None };
// The invoice's list reads "Hayır", "Evet".
TKDVDahil InvoiceKDVDahil(int AItemIndex);
// The waybill's and the order's lists read "Evet", "Hayır".
TKDVDahil WaybillKDVDahil(int AItemIndex);

// The document's values the arithmetic reads: the header's three discount
// percentages and its discount amount, the VAT choice, the totals panel's
// inputs and the document's own expenses.
struct TDocumentValues {
    std::array<TDecimal, 3> FatIsk; // percent, one after the other
    TDecimal FatIskTL;              // shared by the lines' part of the amounts
    TKDVDahil KDVDahil = TKDVDahil::Haric;
    TDecimal YuvarlamaTutari; // added before the grand total is rounded
    TDecimal KDVTevkifati;    // the VAT withheld
    TDecimal ArttirimTutari;  // added after the grand total is rounded
    TDecimal DovizKuru;       // of the document's currency
    // The expenses of the whole document, as their grid holds them (each row
    // an entry: "KDV Dahil" "Evet" as "E", its type, delete mark, cost and
    // total switches); null for none.
    const TMasrafDetayList *Masraflar = nullptr;
};

// The totals panel.
struct TDocumentTotals {
    TDecimal AraToplam;
    TDecimal IndTutar;
    TDecimal KDVTutar;
    TDecimal ToplamTutar;
    TDecimal DovizToplam;
};

// The discount panel of one line: what the user enters (opened with the
// line's values) and what the panel works out from it.
struct TIskontoPanel {
    // Entered.
    TDecimal Miktar, BirimFiyat;
    std::array<TDecimal, 6> Isk;
    TDecimal IskTL, MalFazIsk, HariciIsk, HariciIskTL, UrunIskTutar, MasrafTutari;
    std::array<TDecimal, 3> FatIsk; // the header's, shown
    // Worked out.
    std::array<TDecimal, 6> IskTutar;
    std::array<TDecimal, 3> FatIskTutar;
    TDecimal HariciIskTutar, HariciIskToplam, SatirIskToplam, FatIskToplam, MalFazIskTutar;
    TDecimal MaliyetFiyati, IskToplam, MaliyetTutar, Tutar;
};

// What a line's amounts are worked out from: its quantity and price, its six
// compounding discounts and its discount amount, the free goods, the
// external discount (percent and amount per unit) and the product-on-product
// discount it received.
struct TLineInputs {
    TDecimal Miktar, Fiyat;
    std::array<TDecimal, 6> Isk;
    TDecimal IskTL, MalFazIsk, HariciIsk, HariciIskTL, UrunIskTutar;
};

// The amounts of one line on the way from its gross amount to its net, as
// the discount panel shows them; the line's cells keep only some.
struct TLineAmounts {
    TDecimal Tutar;                      // A: quantity x price
    TDecimal HariciIskTutar;             // the external percent of A
    TDecimal HariciIskToplam;            // E: the external discount in all
    std::array<TDecimal, 6> IskTutar;    // each line discount, compounding
    TDecimal SatirIskToplam;             // A - L: the line's own discounts
    std::array<TDecimal, 3> FatIskTutar; // each document percent discount
    TDecimal FatIskToplam;               // the line's share of the document discounts
    TDecimal Net;                        // N: after every discount
    TDecimal MalFazIskTutar;             // free goods x price
};

// The colour of a cost-difference cell: light red when the cost rose, light
// green when it fell, none (the row's own stripe) when it stayed.
std::optional<QColor> MaliyetFarkiColor(const TDecimal &AFark);

// The expenses of a document as their grid holds them (the 15 columns of
// the expense grids: name, "KDV Dahil", rate, quantity, price, net, VAT,
// gross, note, cost switch, type, delete mark, ID, total switch), every row
// with a type, shown or marked deleted, in grid order.
std::shared_ptr<TMasrafDetayList> MasrafDetayListOf(const TLineRows &AExpenseRows);

// How the line arithmetic takes its products and quotients. The document
// forms keep every product exact and every quotient to 15 significant
// digits; the touch sale works in fixed point with four decimals, so that
// each product and each quotient is rounded to four decimals, halves to the
// even neighbour, before the next step uses it (sums of such values stay
// exact by themselves).
enum class TLineRounding { Significant, FixedFour };

// The line and total arithmetic of the invoices, waybills, orders and their
// model lines, written once over rows and a column map. Every product is
// exact; every quotient has 15 significant digits (DivideSignificant); cells
// take the amount format "0,.#0" for the line amount and the currency amount,
// "0,.###0" for the cost price of a line without a quantity and the plain
// decimal text otherwise; the totals are rounded to two decimals, halves to
// the even neighbour.
//
// A form calls it as its grid's events ask: CalculateRow for the line that
// changed (and CalculateTotal when it returned true and the totals are to be
// shown), ReCalculateAllRow after a change of the document's discounts, VAT
// choice or expenses, CalculateIsk while the discount panel is open,
// Tevkifat for the withholding button. The form shows the returned totals.
class TLineArithmetic {
public:
    TLineArithmetic(TLineRows &ARows, const TLineColumns &AColumns);

    // Recomputes the line of row ARow; false when it was left alone (a row
    // without a stock or marked deleted, where the kind skips them).
    bool CalculateRow(int ARow, const TDocumentValues &AValues);
    // The totals from the rows.
    TDocumentTotals CalculateTotal(const TDocumentValues &AValues) const;
    // Every line with a stock, in one update bracket; then the totals. The
    // sum of the gross amounts follows the rows as they change, so that the
    // run takes time in step with the rows.
    TDocumentTotals ReCalculateAllRow(const TDocumentValues &AValues);

    // The VAT class changed: every line with a stock takes its stock's rate
    // of the new class (ARateOf, given the stock ID; nothing keeps the line's
    // rate) and is recomputed, in one update bracket, AProgress told the
    // position of each row and 0 at the end; then the totals. The bracket
    // closes and the progress returns to 0 also when ARateOf raises (the
    // failure goes on to the caller).
    TDocumentTotals
    ChangeVatClass(const TDocumentValues &AValues,
                   const std::function<std::optional<TDecimal>(const QString &)> &ARateOf,
                   const std::function<void(int APosition, int AMaximum)> &AProgress = {});

    // The withholding: asks for the rate ("KDV Tevkifat Oranı"); nothing on
    // cancel. Otherwise AValues.KDVTevkifati becomes the rate's part of the
    // VAT total without withholding, rounded, and the totals with it are
    // returned.
    std::optional<TDocumentTotals> Tevkifat(TPrompt &APrompt, TDocumentValues &AValues) const;

    // The discount panel for row ARow: its entries stand for the line's
    // cells (the VAT rate and the unit multiplier are the line's); the line's
    // amount is written into its row.
    void CalculateIsk(int ARow, TIskontoPanel &APanel, const TDocumentValues &AValues);
    // The panel opened on row ARow: its entries from the line, the header's
    // discounts shown, the results as the line holds them.
    TIskontoPanel LoadIskonto(int ARow, const TDocumentValues &AValues) const;
    // OK of the panel: its entries and the invoice discount total into the
    // line (the caller then recomputes every line).
    void WriteIskonto(int ARow, const TIskontoPanel &APanel);

    // The document's expenses: net of the ones reflected in the cost, net of
    // the ones added to the total, and the VAT added to the total (of every
    // expense whose price excludes VAT; with ISKDV of every one), of the
    // lines' own expenses too.
    TDecimal KDVHaricMasrafMaliyetTutar(const TDocumentValues &AValues) const;
    TDecimal KDVHaricGenelToplamaDahilMaliyetTutar(const TDocumentValues &AValues) const;
    TDecimal MasrafKDVToplami(bool ISKDV, const TDocumentValues &AValues) const;

    // The amounts of a line of the inputs, S being the sum of the gross
    // amounts of all lines (the document amount discount is shared by A / S;
    // not at all when S is 0): the one routine behind the rows and the panel.
    static TLineAmounts Amounts(const TLineInputs &AInputs, const TDecimal &S,
                                const TDocumentValues &AValues,
                                TLineRounding ARounding = TLineRounding::Significant);
    // The cost price of a line: its net less the external discount over the
    // units it holds (the unit multiplier times the quantity, plus the free
    // goods); nothing when there are no units to divide by.
    static std::optional<TDecimal> UnitCost(const TDecimal &ANet, const TDecimal &AUnits,
                                            TLineRounding ARounding = TLineRounding::Significant);
    // A product and a quotient (0 when B is 0) as the rounding takes them.
    static TDecimal Product(const TDecimal &A, const TDecimal &B, TLineRounding ARounding);
    static TDecimal Quotient(const TDecimal &A, const TDecimal &B, TLineRounding ARounding);

    // Rounded to two decimals, halves to the even neighbour.
    static TDecimal Round2(const TDecimal &AValue);
    // A / B to 15 significant digits; 0 when B is 0.
    static TDecimal Quotient(const TDecimal &A, const TDecimal &B);

    const TLineColumns &Columns() const { return fColumns; }
    TLineRows &Rows() const { return fRows; }

private:
    // CalculateRow with the sum of the gross amounts kept as a running
    // total over a run of rows (null: summed afresh).
    bool CalculateRow(int ARow, const TDocumentValues &AValues, TDecimal *ARunningSum);
    TLineInputs Inputs(int ARow) const;
    TDecimal Sum(int ACol) const;
    TDecimal Cell(int ACol, int ARow) const;
    void Put(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat = TCellFormat::Plain);
    // Nothing for a line without a quantity (or without units to divide by).
    std::optional<TDecimal> CostPrice(const TDecimal &ANet, int ARow, const TDecimal &AQuantity,
                                      const TDecimal &AFree) const;
    TLineRows &fRows;
    const TLineColumns &fColumns;
};
