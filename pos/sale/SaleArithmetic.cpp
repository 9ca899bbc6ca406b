/*
 * Turns the input cells of a sale row into its result cells and sums the rows into the sale's
 * totals. CalculateRow reads the cells at four decimals, has the document lines' arithmetic work
 * out discounts and net amount, and writes the results back into the same row as text.
 * CalculateTotals takes its sums from the rows' own running totals, so the rows have to be
 * calculated before it is called. RecalculateAllRows keeps that order for the whole sale.
 */
#include "pos/sale/SaleArithmetic.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineArithmetic.h"
#include "pos/sale/SaleRows.h"

namespace {
constexpr TLineRounding kFixed = TLineRounding::FixedFour;
const TDecimal kHundred(100);

TDecimal Mul(const TDecimal &A, const TDecimal &B) {
    return TLineArithmetic::Product(A, B, kFixed);
}

TDecimal Div(const TDecimal &A, const TDecimal &B) {
    return TLineArithmetic::Quotient(A, B, kFixed);
}

// A cell as the four-decimal value the arithmetic reads.
TDecimal Cell(const TSaleRows &ARows, int ACol, int ARow) {
    return ARows.Number(ACol, ARow).Rounded(4, TRounding::HalfEven);
}
} // namespace

namespace SaleArithmetic {

QString AmountText(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.#0"), AValue);
}

QString CostText(const TDecimal &AValue) {
    return FormatFloat(QStringLiteral("0,.###0"), AValue);
}

QString PlainText(const TDecimal &AValue) {
    return FloatToStr(AValue.Normalised());
}

// For example 0.125 becomes 0.13 here, where rounding halves to the even neighbour would give
// 0.12.
TDecimal Round2(const TDecimal &AValue) {
    return AValue.Rounded(2, TRounding::HalfAwayFromZero);
}

void CalculateRow(TSaleRows &ARows, int ARow, const TSaleDiscounts &ADiscounts) {
    using namespace SaleCol;
    TLineInputs in;
    in.Miktar = Cell(ARows, Miktar, ARow);
    in.Fiyat = Cell(ARows, Fiyat, ARow);
    for (int k = 0; k < 6; ++k)
        in.Isk[size_t(k)] = Cell(ARows, Isk1 + k, ARow);
    in.IskTL = Cell(ARows, IskTutar, ARow);
    in.MalFazIsk = Cell(ARows, MalFazIsk, ARow);
    in.HariciIsk = Cell(ARows, HariciIskYuzde, ARow);
    in.HariciIskTL = Cell(ARows, HariciIskTutar, ARow);
    in.UrunIskTutar = Cell(ARows, UrunIskTutar, ARow);

    // The gross amount, shown rounded; the share base follows the cell.
    const TDecimal A = Mul(in.Miktar, in.Fiyat);
    // Only the cell gets two decimals. A keeps its four for the discount and currency cells below.
    ARows.SetText(Tutar, ARow, AmountText(Round2(A)));

    TDocumentValues values;
    values.FatIsk = {ADiscounts.FatIsk1, TDecimal(), TDecimal()};
    // A row outside the share base takes no part of the discount amount.
    values.FatIskTL = ARows.TakesShare(ARow) ? ADiscounts.FatIskTL : TDecimal();
    const TLineAmounts amounts = TLineArithmetic::Amounts(in, ARows.ShareBase(), values, kFixed);
    const TDecimal &H = amounts.HariciIskToplam;
    const TDecimal &F = amounts.Net;
    ARows.SetText(AltIskTutar, ARow, PlainText(amounts.FatIskToplam));
    ARows.SetText(MasrafTutari, ARow, QStringLiteral("0"));

    // Stock units the net cost is spread over: 2 packs of 12 with 1 in MalFazIsk make 25 units.
    const TDecimal units = Mul(Cell(ARows, BirimCarpan, ARow), in.Miktar) + in.MalFazIsk;
    if (const std::optional<TDecimal> cost = TLineArithmetic::UnitCost(F - H, units, kFixed))
        ARows.SetText(MaliyetFiyati, ARow, PlainText(*cost));
    else
        ARows.SetText(MaliyetFiyati, ARow, CostText(TDecimal()));

    // The prices hold their VAT.
    const TDecimal V = Cell(ARows, KDV, ARow);
    // The VAT is taken out of the net amount: with F 118 and V 18, 118 * 100 / 118 is 100, which
    // leaves 18 as VAT.
    ARows.SetText(KDVTutar, ARow, PlainText(F - Div(Mul(F, kHundred), kHundred + V)));
    ARows.SetText(IndTutar, ARow, PlainText(A - F));
    ARows.SetText(ToplamTutar, ARow, PlainText(Round2(F)));
    ARows.SetText(ToplamTutarUzun, ARow, PlainText(F));
    ARows.SetText(HariciIskToplami, ARow, PlainText(H));

    const std::optional<TDecimal> rate = TextToDecimal(ARows.Text(DovizKuru, ARow));
    // A rate that is missing, unreadable, zero or negative is never divided by; the gross amount
    // then stands as it is.
    const TDecimal doviz = rate && TDecimal() < *rate ? Div(A, *rate) : A;
    ARows.SetText(DovizTutari, ARow, AmountText(Round2(doviz)));
    ARows.SetText(No, ARow, QString::number(ARow));
}

TSaleTotals CalculateTotals(const TSaleRows &ARows, const TSaleTotalInputs &AInputs) {
    // The sums the rows keep as their cells change: every counted row's
    // "İnd.Tutar" and "ToplamTutarUzun".
    TSaleTotals t;
    t.Indirim = Round2(ARows.IndTotal());
    t.Toplam = Round2(ARows.NetTotal()) - AInputs.DepozitoIndTutar + AInputs.ArtTutar;
    return t;
}

TSaleTotals RecalculateAllRows(TSaleRows &ARows, const TSaleDiscounts &ADiscounts,
                               const TSaleTotalInputs &AInputs) {
    {
        // The update ends with this block, before the totals are read.
        TSaleRowsUpdate update(ARows);
        for (int r = 1; r < ARows.RowCount(); ++r)
            if (ARows.IsFilled(r))
                CalculateRow(ARows, r, ADiscounts);
    }
    return CalculateTotals(ARows, AInputs);
}

} // namespace SaleArithmetic
