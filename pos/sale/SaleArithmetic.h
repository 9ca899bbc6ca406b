#pragma once
#include "core/text/Decimal.h"

class TSaleRows;

// The header's values a sale row's amounts depend on: the invoice discount
// percent ("Fat.İsk.%") and amount ("Fat.İsk.TL").
struct TSaleDiscounts {
    TDecimal FatIsk1;
    TDecimal FatIskTL;
};

// What the totals add to the rows: the deposit deduction and the increase
// ("Arttırım").
struct TSaleTotalInputs {
    TDecimal DepozitoIndTutar;
    TDecimal ArtTutar;
};

// "İndirim" and "Toplam".
struct TSaleTotals {
    TDecimal Indirim;
    TDecimal Toplam;
};

// The arithmetic of the touch sale's rows, in fixed point with four decimals:
// every product and quotient is rounded to four decimals, halves to the even
// neighbour (the document lines' own routine with that rounding, where the
// steps are theirs). The amounts shown with two decimals ("Tutar", "Toplam
// Tutar", "Döviz Tutarı", the totals) round halves away from zero.
//
// The invoice discount amount is spread over the rows by their gross amounts,
// out of the rows that share it (TSaleRows::ShareBase): a complimentary row
// and a deleted one take no share of it.
namespace SaleArithmetic {
// The result columns of one row from its input columns; "No" := ARow.
void CalculateRow(TSaleRows &ARows, int ARow, const TSaleDiscounts &ADiscounts);
// Over the rows with a stock, a quantity above 0 and no delete mark.
TSaleTotals CalculateTotals(const TSaleRows &ARows, const TSaleTotalInputs &AInputs);
// Every row with a stock, in one update of the rows, then the totals.
TSaleTotals RecalculateAllRows(TSaleRows &ARows, const TSaleDiscounts &ADiscounts,
                               const TSaleTotalInputs &AInputs);

// The cell texts: the amount format "0,.#0", the cost format "0,.###0" and
// the plain fixed-point text, with the regional separators.
QString AmountText(const TDecimal &AValue);
QString CostText(const TDecimal &AValue);
QString PlainText(const TDecimal &AValue);
// Two decimals, halves away from zero.
TDecimal Round2(const TDecimal &AValue);
} // namespace SaleArithmetic
