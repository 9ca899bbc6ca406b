// The touch sale's row arithmetic on plain rows, cell by cell, with the texts
// the cells take under the Turkish settings.
#include "pos/sale/SaleArithmetic.h"
#include "pos/sale/SaleRows.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {
using namespace SaleCol;

// One row's input cells, by column.
using TCells = std::map<int, QString>;

// Checks the touch sale's arithmetic without a form or a database: cells are filled in as text,
// the rows are worked out, and the resulting cells and totals are compared as text or decimals.
// The table-driven cases go through Fill, a first calculation of the rows and then a recalculation
// with the document's discounts. The later tests cover the deposit figures and the sums that the
// rows object keeps while its cells change. Product rows count from 1 throughout, so a table's row
// count is one more than the number of its products.
struct TArithmeticCase {
    const char *Name;
    std::vector<TCells> Rows;
    // The percent comes first, then the amount. On a gross of 100 with 10 and 5, the row's share
    // is 10 + 5 = 15.
    TSaleDiscounts Discounts;
    // The cells expected, row by row (rows from 1).
    std::vector<TCells> Expected;
    // Compared as amount texts, with a decimal comma and two places.
    const char *Indirim;
    const char *Toplam;
};

// Takes a decimal point, unlike the cells, which use a comma. A text that does not parse silently
// becomes 0, so a mistyped figure shows up only as a wrong result.
TDecimal D(const char *AText) {
    return TDecimal::Parse(QLatin1String(AText)).value_or(TDecimal());
}

// A product row with a multiplier and a currency rate of 1. AMore is laid over these defaults, so
// a case can replace one of them, for instance with a rate of "2" or an empty one.
TCells Row(const char *AMiktar, const char *AFiyat, const char *AKdv, TCells AMore = {}) {
    TCells c{{StokID, QStringLiteral("1")},      {Miktar, QString::fromUtf8(AMiktar)},
             {Fiyat, QString::fromUtf8(AFiyat)}, {KDV, QString::fromUtf8(AKdv)},
             {BirimCarpan, QStringLiteral("1")}, {DovizKuru, QStringLiteral("1")}};
    for (const auto &[col, text] : AMore)
        c[col] = text;
    return c;
}

void Fill(TSaleRows &ARows, const std::vector<TCells> &ACells) {
    // One more than the products, since they are written from row 1 on.
    ARows.Reset(int(ACells.size()) + 1);
    for (size_t r = 0; r < ACells.size(); ++r)
        for (const auto &[col, text] : ACells[r])
            ARows.SetText(col, int(r) + 1, text);
}

// VAT is contained in the price: 3,30 x 18 / 118 gives 0,5034. Row discounts compound, 100 to 90
// to 81. The currency amount divides by the rate, 3,30 / 2 = 1,65, and the unit cost by the
// multiplier, 5 / 12 = 0,4167. In the last case 0,125 shows as 0,13, so the two-place texts round
// a half up although the four-place steps round it to even. There the external discount lowers the
// cost, 3 to 2,7, but not the VAT, which is still taken from 0,999.
const TArithmeticCase kCases[] = {
    {"ThreeAtOneTenWithEighteenPercent",
     {Row("3", "1,10", "18")},
     {},
     {{{Tutar, "3,30"},
       {KDVTutar, "0,5034"},
       {IndTutar, "0"},
       {ToplamTutar, "3,3"},
       {ToplamTutarUzun, "3,3"},
       {AltIskTutar, "0"},
       {MaliyetFiyati, "1,1"},
       {DovizTutari, "3,30"},
       {MasrafTutari, "0"},
       {No, "1"}}},
     "0,00",
     "3,30"},
    {"TwoDiscountsCompound",
     {Row("1", "100", "8", {{Isk1, "10"}, {Isk1 + 1, "10"}})},
     {},
     {{{Tutar, "100,00"}, {IndTutar, "19"}, {ToplamTutarUzun, "81"}, {KDVTutar, "6"}}},
     "19,00",
     "81,00"},
    {"TheDiscountAmountGoesByGross",
     {Row("1", "30", "0"), Row("1", "70", "0")},
     {TDecimal(), TDecimal(10)},
     {{{AltIskTutar, "3"}, {ToplamTutarUzun, "27"}}, {{AltIskTutar, "7"}, {ToplamTutarUzun, "63"}}},
     "10,00",
     "90,00"},
    {"ThePercentThenTheAmount",
     {Row("2", "50", "0")},
     {TDecimal(10), TDecimal(5)},
     {{{AltIskTutar, "15"}, {ToplamTutarUzun, "85"}, {IndTutar, "15"}}},
     "15,00",
     "85,00"},
    {"NoQuantityAndDeletedRowsStayOutOfTheTotals",
     {Row("0", "10", "18"), Row("1", "10", "18", {{IsDelete, "1"}, {ID, "5"}}),
      Row("1", "4", "18")},
     {},
     {{{Tutar, "0,00"}, {MaliyetFiyati, "0,0000"}}, {{Tutar, "10,00"}}, {{Tutar, "4,00"}}},
     "0,00",
     "4,00"},
    {"ACurrencyRateOfNoneOrZeroLeavesTheGross",
     {Row("3", "1,10", "0", {{DovizKuru, ""}}), Row("3", "1,10", "0", {{DovizKuru, "0"}}),
      Row("3", "1,10", "0", {{DovizKuru, "2"}})},
     {},
     {{{DovizTutari, "3,30"}}, {{DovizTutari, "3,30"}}, {{DovizTutari, "1,65"}}},
     "0,00",
     "9,90"},
    {"AMultiplierOfZeroHasNoCost",
     {Row("2", "5", "0", {{BirimCarpan, "0"}}), Row("2", "5", "0", {{BirimCarpan, "12"}})},
     {},
     {{{MaliyetFiyati, "0,0000"}}, {{MaliyetFiyati, "0,4167"}}},
     "0,00",
     "20,00"},
    {"AComplimentaryRowTakesNoShareOfTheDiscountAmount",
     {Row("1", "100", "0", {{Isk1, "100"}}), Row("1", "50", "0")},
     {TDecimal(), TDecimal(10)},
     {{{IndTutar, "100"}, {ToplamTutarUzun, "0"}, {AltIskTutar, "0"}},
      {{AltIskTutar, "10"}, {ToplamTutarUzun, "40"}}},
     "110,00",
     "40,00"},
    {"EveryStepRoundsToFourDecimalsHalvesToEven",
     // 0,0001 x 50 / 100 is 0,00005: the discount goes to 0,0000.
     {Row("1", "0,0001", "0", {{Isk1, "50"}}), Row("1", "0,125", "0"),
      Row("0,333", "3", "18", {{HariciIskYuzde, "10"}})},
     {},
     {{{ToplamTutarUzun, "0,0001"}, {IndTutar, "0"}, {Tutar, "0,00"}},
      {{Tutar, "0,13"}, {ToplamTutar, "0,13"}, {ToplamTutarUzun, "0,125"}},
      {{Tutar, "1,00"},
       {HariciIskToplami, "0,0999"},
       {MaliyetFiyati, "2,7"},
       {KDVTutar, "0,1524"}}},
     "0,00",
     "1,12"},
};

class SaleArithmeticCase : public ::testing::TestWithParam<TArithmeticCase> {};

TEST_P(SaleArithmeticCase, RowsAndTotalsCellByCell) {
    const TArithmeticCase &c = GetParam();
    TSaleRows rows;
    Fill(rows, c.Rows);
    // Each row was worked out when it was filled; the document's discounts
    // then work every row out again.
    for (int r = 1; r < rows.RowCount(); ++r)
        SaleArithmetic::CalculateRow(rows, r, {});
    // The second braces leave the deposit deduction and the increase empty, so these totals come
    // from the rows and the discounts alone.
    const TSaleTotals totals = SaleArithmetic::RecalculateAllRows(rows, c.Discounts, {});
    // Only the cells a case lists are compared; the others may hold anything. The message names
    // the column, as its number alone would say little.
    for (size_t r = 0; r < c.Expected.size(); ++r)
        for (const auto &[col, text] : c.Expected[r])
            EXPECT_EQ(rows.Text(col, int(r) + 1), text)
                << "row " << r + 1 << ", column " << SaleColumnDefs()[size_t(col)].Name;
    EXPECT_EQ(SaleArithmetic::AmountText(totals.Indirim), QString::fromUtf8(c.Indirim));
    EXPECT_EQ(SaleArithmetic::AmountText(totals.Toplam), QString::fromUtf8(c.Toplam));
}

INSTANTIATE_TEST_SUITE_P(Cases, SaleArithmeticCase, ::testing::ValuesIn(kCases),
                         [](const auto &AInfo) { return std::string(AInfo.param.Name); });

// The deposit deduction comes off the rounded sum and the increase goes on it.
TEST(SaleTotals, TheDepositDeductionAndTheIncreaseFollowTheRoundedSum) {
    TSaleRows rows;
    // 10,005 lies exactly on a half cent. It has to become 10,01; rounding to even would give
    // 10,00 and a total of 8,75.
    Fill(rows, {Row("1", "10,005", "0")});
    const TSaleTotals t = SaleArithmetic::RecalculateAllRows(rows, {}, {D("2.5"), D("1.25")});
    EXPECT_EQ(t.Toplam, D("8.76")); // 10,01 - 2,50 + 1,25
}

// The share base and the totals' sums kept as the cells change are the sums a
// full count gives, through fills, edits, complimentary marks, deletions and
// removals; the rows worked out one by one against them give what a full
// recalculation does.
TEST(SaleTotals, TheRunningSumsAreTheFullSums) {
    // The fixed seed repeats the same 400 steps on each run, so a step number in a failure leads
    // back to the same state.
    QRandomGenerator random(20240611);
    TSaleRows rows;
    rows.Reset(1);
    // The gross sum counted afresh: rows marked deleted and rows with a first discount of 100, the
    // complimentary ones, are left out. The discount amount is shared out over this base.
    auto fullSum = [&] {
        TDecimal sum;
        for (int r = 1; r < rows.RowCount(); ++r)
            if (rows.Text(IsDelete, r) != "1" && !(rows.Number(Isk1, r) == TDecimal(100)))
                sum += rows.Number(Tutar, r);
        return sum;
    };
    const TSaleDiscounts discounts{TDecimal(5), TDecimal(7)};
    for (int step = 0; step < 400; ++step) {
        // Three of the six actions add a row, so the table tends to grow. One is also added while
        // there are fewer than two products, so a removal never empties the table.
        const int action = int(random.bounded(6));
        if (action <= 2 || rows.RowCount() < 3) {
            const int row = rows.AddRow();
            // Quantities run from 1 to 8 and prices from 0,01 to 49,99. The point is turned into a
            // comma because the cells are read in the Turkish form.
            for (const auto &[col, text] :
                 Row(QByteArray::number(random.bounded(1, 9)).constData(),
                     QByteArray::number(random.bounded(1, 5000) / 100.0, 'f', 2)
                         .replace('.', ',')
                         .constData(),
                     "18"))
                rows.SetText(col, row, text);
            SaleArithmetic::CalculateRow(rows, row, discounts);
        } else {
            // Picks among the product rows only: with a row count of 5 the result is 1 to 4.
            const int row = 1 + int(random.bounded(rows.RowCount() - 1));
            // Action 3 switches the complimentary mark, 4 sets or clears the deletion mark, and 5
            // changes the quantity one time in three. Otherwise 5 falls through to the removal,
            // after which the index names the next row, or none if the last one went.
            if (action == 3)
                rows.SetText(Isk1, row, rows.IsComplimentary(row) ? "0" : "100");
            else if (action == 4)
                rows.SetText(IsDelete, row, random.bounded(2) ? "1" : "");
            else if (action == 5 && random.bounded(3) == 0)
                rows.SetText(Miktar, row, random.bounded(2) ? "0" : "2");
            else
                rows.RemoveRow(row);
            if (row < rows.RowCount())
                SaleArithmetic::CalculateRow(rows, row, discounts);
        }
        // Checked after each step, so a sum that drifts is caught at the change that caused it and
        // not at the end.
        ASSERT_EQ(rows.ShareBase(), fullSum()) << "step " << step;
        // The totals count a row only if it has a product, no deletion mark and a quantity above
        // zero. Complimentary rows do count here, unlike in the share base.
        TDecimal ind, net;
        for (int r = 1; r < rows.RowCount(); ++r)
            if (!rows.Text(StokID, r).isEmpty() && rows.Text(IsDelete, r).isEmpty() &&
                TDecimal() < rows.Number(Miktar, r)) {
                ind += rows.Number(IndTutar, r);
                net += rows.Number(ToplamTutarUzun, r);
            }
        ASSERT_EQ(rows.IndTotal(), ind) << "step " << step;
        ASSERT_EQ(rows.NetTotal(), net) << "step " << step;
    }
    // The copy is filled cell by cell, so its running sums come from SetText alone and not from
    // the history of edits. It has to be taken before the recalculation below changes the rows.
    TSaleRows copy;
    copy.Reset(rows.RowCount());
    for (int r = 1; r < rows.RowCount(); ++r)
        for (int c = 0; c < Count; ++c)
            copy.SetText(c, r, rows.Text(c, r));
    SaleArithmetic::RecalculateAllRows(rows, discounts, {});
    // Working each row out once more changes nothing: the amounts stand.
    for (int r = 1; r < copy.RowCount(); ++r)
        if (copy.IsFilled(r))
            SaleArithmetic::CalculateRow(copy, r, discounts);
    SaleArithmetic::RecalculateAllRows(copy, discounts, {});
    // Compares every column as text, so a difference in a cell's form, such as "3,3" against
    // "3,30", fails as well.
    for (int r = 1; r < rows.RowCount(); ++r)
        for (int c = 0; c < Count; ++c)
            ASSERT_EQ(rows.Text(c, r), copy.Text(c, r)) << r << "/" << c;
}
} // namespace
