// The order's line arithmetic: the shared row routine over the order's line
// and model grids, its totals and the discount panel's amounts.
#include "documents/common/LineArithmetic.h"
#include "tests/support/Decimals.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {
// Runs the order's row and total arithmetic on small text grids and compares the cells it writes
// with fixed amounts. A case fills its grid through RowsOf and the document's values through
// ValuesOf; TLineArithmetic then recalculates the grid in place, and the results are read from
// that same grid and from the returned totals. The other tests hold the colours of a cost
// difference, the discount panel against its row, and the full recalculation against one done row
// by row. Lines start at row 1 in each grid, so a grid is made one row larger than its line count.
constexpr int kCols = 42;
// The order grids' places.
enum {
    pNo = 0,
    pMiktar = 5,
    pFiyat = 11,
    pKDV = 12,
    // A percentage, as is the next; they compound. 10 and 10 on 1000 take 100 and then 90,
    // together 190.
    pIsk1 = 13,
    pIsk2 = 14,
    // A quantity of free goods, not a rate. It enlarges the divisor of the cost: 10 at 12 with 2
    // free cost 120 / 12 = 10 each.
    pMalFazIsk = 19,
    // An amount off the whole line, not per unit: 3 x 10 less 10 leaves 20, a unit cost of 6.6667.
    pIskTutar = 20,
    // A percentage that lowers the cost alone: 10 x 100 with 10 here keeps its total of 1180,
    // while the cost falls from 100 to 90.
    pHariciYuzde = 21,
    // An amount per unit: 0.1234 on 10 units at 2 makes 1.234 for the line and a cost of (20 -
    // 1.234) / 10 = 1.8766.
    pHariciTutar = 22,
    // An amount taken off after the document discounts: 1000 less 100 less 50 leaves 850, on which
    // the VAT is 153.
    pUrunIsk = 23,
    // The line's part of the document's discounts. Rates compound, so three of 10 on 1000 give
    // 271; an amount is shared by gross, so 100 over lines of 300 and 100 gives 75 and 25.
    pAltIsk = 24,
    pTutar = 25,
    // Added to the price or taken out of it, as the document says: 118 at 18 percent gives 21.24
    // when VAT is added and 18 when it is included.
    pKDVTutar = 26,
    // Line, document and product discounts together; the external discount is left out.
    pIndirim = 27,
    pToplam = 28,
    // The amount before VAT divided by the line's rate: 30 at a rate of 2 is 15. A rate of 0 or
    // below must not be divided by, so the 30 stays.
    pDovizTutari = 29,
    pDovizKuru = 30,
    // Cost of one unit without VAT. With a quantity or a multiplier of 0 there is nothing to
    // divide by, and the cell shows 0,0000.
    pMaliyet = 32,
    pStokID = 33,
    pCarpan = 35,
    pOncekiMaliyet = 37,
    // The new cost less the previous one: 10 against 10.5 gives -0.5.
    pMaliyetFarki = 38,
    // The highest place, so kCols has to be at least 42.
    pHariciToplam = 41,
};

TDecimal D(const char *AText) {
    return DecimalOf(AText);
}

// The row comes first here, while the grid's calls take the column first; the two are swapped
// wherever a cell is passed on.
struct TCell {
    int Row;
    int Col;
    const char *Value; // a decimal with "."
};

// The cases fill this by position, so moving a member shifts the values of every case. A new
// member belongs at the end, with a default.
struct TCase {
    const char *Name;
    int Lines;
    std::vector<TCell> In; // beyond a stock, multiplier 1 and VAT 18 on every line
    std::array<const char *, 3> FatIsk{"0", "0", "0"};
    const char *FatIskTL = "0";
    TKDVDahil KDVDahil = TKDVDahil::Haric; // "Hayır"
    bool Model = false;
    std::vector<TCell> Out;
    // The cell texts where the format matters ("" an empty cell).
    std::vector<std::pair<TCell, const char *>> Texts = {};
    const char *Toplam = nullptr; // the order's grand total, when checked
};

TTextLineRows RowsOf(const TCase &ACase) {
    TTextLineRows rows(kCols, ACase.Lines + 1);
    for (int r = 1; r <= ACase.Lines; ++r) {
        rows.SetText(pStokID, r, QStringLiteral("7"));
        rows.SetText(pCarpan, r, QStringLiteral("1"));
        rows.SetText(pKDV, r, QStringLiteral("18"));
    }
    // Comes after the defaults above so that a case can replace them, as those with VAT 0 or
    // multiplier 0 do.
    for (const TCell &c : ACase.In)
        rows.SetNumber(c.Col, c.Row, D(c.Value), TCellFormat::Plain);
    return rows;
}

TDocumentValues ValuesOf(const TCase &ACase) {
    TDocumentValues v;
    for (size_t k = 0; k < 3; ++k)
        v.FatIsk[k] = D(ACase.FatIsk[k]);
    v.FatIskTL = D(ACase.FatIskTL);
    v.KDVDahil = ACase.KDVDahil;
    // The document's own rate stays 1; the case about rates sets them line by line in pDovizKuru.
    v.DovizKuru = D("1");
    return v;
}

// The cases the order's arithmetic must hold to, each on fresh grids.
TEST(OrderArithmetic, RowAndTotalCases) {
    // Where the amount discount is shared out, pTutar is filled beforehand: the first row's share
    // depends on the second row's amount, which has not been recalculated yet. If the amounts add
    // up to 0 there is no share to work out and the discount is skipped. The last two cases fix
    // the rounding of the grand total: a tie goes to the even digit, so 0.125 gives 0.12 and 0.375
    // gives 0.38, while the line's cell keeps all three decimals.
    const TCase cases[] = {
        {"line discounts compound",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "1000"}, {1, pIsk1, "10"}, {1, pIsk2, "10"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pTutar, "1000"},
          {1, pIndirim, "190"},
          {1, pAltIsk, "0"},
          {1, pKDVTutar, "145.8"},
          {1, pToplam, "955.8"},
          {1, pMaliyet, "810"}}},
        {"three document discounts of 10 compound to 729",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "1000"}},
         {"10", "10", "10"},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pAltIsk, "271"}, {1, pIndirim, "271"}, {1, pToplam, "860.22"}}},
        {"the amount discount is spread by gross share",
         2,
         {{1, pMiktar, "3"},
          {1, pFiyat, "100"},
          {1, pTutar, "300"},
          {2, pMiktar, "1"},
          {2, pFiyat, "100"},
          {2, pTutar, "100"}},
         {},
         "100",
         TKDVDahil::Haric,
         false,
         {{1, pAltIsk, "75"}, {2, pAltIsk, "25"}, {1, pIndirim, "75"}, {2, pToplam, "88.5"}},
         {},
         "354"},
        {"the amount discount is skipped when every amount is 0; quantity 0",
         1,
         {{1, pMiktar, "0"}, {1, pFiyat, "5"}},
         {},
         "100",
         TKDVDahil::Haric,
         false,
         {{1, pAltIsk, "0"}, {1, pIndirim, "0"}, {1, pKDVTutar, "0"}, {1, pToplam, "0"}},
         {{{1, pTutar, ""}, "0,00"}, {{1, pMaliyet, ""}, "0,0000"}},
         "0"},
        {"the external discount lowers only the cost",
         1,
         {{1, pMiktar, "10"}, {1, pFiyat, "100"}, {1, pHariciYuzde, "10"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pIndirim, "0"},
          {1, pKDVTutar, "180"},
          {1, pToplam, "1180"},
          {1, pHariciToplam, "100"},
          {1, pMaliyet, "90"}}},
        {"the external amount is per unit",
         1,
         {{1, pMiktar, "10"}, {1, pFiyat, "2"}, {1, pHariciTutar, "0.1234"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pHariciToplam, "1.234"}, {1, pMaliyet, "1.8766"}}},
        {"the product-on-product discount comes after the document discounts",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "1000"}, {1, pUrunIsk, "50"}},
         {"10", "0", "0"},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pAltIsk, "100"}, {1, pIndirim, "150"}, {1, pKDVTutar, "153"}, {1, pToplam, "1003"}}},
        {"VAT included",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "118"}},
         {},
         "0",
         TKDVDahil::Dahil,
         false,
         {{1, pKDVTutar, "18"}, {1, pToplam, "118"}, {1, pIndirim, "0"}}},
        {"VAT added",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "118"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pKDVTutar, "21.24"}, {1, pToplam, "139.24"}},
         {},
         "139.24"},
        {"a line rate of 0 or below leaves the local amount; 2 halves it",
         3,
         {{1, pMiktar, "3"},
          {1, pFiyat, "10"},
          {1, pDovizKuru, "0"},
          {2, pMiktar, "3"},
          {2, pFiyat, "10"},
          {2, pDovizKuru, "-1"},
          {3, pMiktar, "3"},
          {3, pFiyat, "10"},
          {3, pDovizKuru, "2"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pDovizTutari, "30"}, {2, pDovizTutari, "30"}, {3, pDovizTutari, "15"}}},
        {"multiplier 0 without free goods shows a cost of 0",
         1,
         {{1, pMiktar, "5"}, {1, pFiyat, "10"}, {1, pCarpan, "0"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pToplam, "59"}},
         {{{1, pMaliyet, ""}, "0,0000"}}},
        {"free goods share the cost; the cost is rounded to four decimals",
         2,
         {{1, pMiktar, "10"},
          {1, pFiyat, "12"},
          {1, pMalFazIsk, "2"},
          {2, pMiktar, "3"},
          {2, pFiyat, "10"},
          {2, pIskTutar, "10"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pMaliyet, "10"}, {2, pMaliyet, "6.6667"}}},
        {"the model grid's cost is unrounded and shows no difference",
         1,
         {{1, pMiktar, "3"}, {1, pFiyat, "10"}, {1, pIskTutar, "10"}, {1, pOncekiMaliyet, "1"}},
         {},
         "0",
         TKDVDahil::Haric,
         true,
         {{1, pMaliyet, "6.66666666666667"}},
         {{{1, pMaliyetFarki, ""}, ""}}},
        {"the cost difference: the same, up a little, down",
         3,
         {{1, pMiktar, "1"},
          {1, pFiyat, "10"},
          {1, pOncekiMaliyet, "10"},
          {2, pMiktar, "1"},
          {2, pFiyat, "10"},
          {2, pOncekiMaliyet, "9.9999"},
          {3, pMiktar, "1"},
          {3, pFiyat, "10"},
          {3, pOncekiMaliyet, "10.5"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pMaliyetFarki, "0"}, {2, pMaliyetFarki, "0.0001"}, {3, pMaliyetFarki, "-0.5"}}},
        {"a total of 0.125 shows 0.12",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "0.125"}, {1, pKDV, "0"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pToplam, "0.125"}},
         {},
         "0.12"},
        {"a total of 0.375 shows 0.38",
         1,
         {{1, pMiktar, "1"}, {1, pFiyat, "0.375"}, {1, pKDV, "0"}},
         {},
         "0",
         TKDVDahil::Haric,
         false,
         {{1, pToplam, "0.375"}},
         {},
         "0.38"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTextLineRows rows = RowsOf(c);
        // The column set decides more than places: with the model's, the cost stays unrounded and
        // the cost difference stays blank.
        TLineArithmetic arithmetic(rows,
                                   c.Model ? TLineColumns::OrderModel() : TLineColumns::Order());
        const TDocumentTotals totals = arithmetic.ReCalculateAllRow(ValuesOf(c));
        // Compared as numbers, so the number of decimals shown does not matter here.
        for (const TCell &out : c.Out)
            EXPECT_EQ(rows.Number(out.Col, out.Row), D(out.Value))
                << "row " << out.Row << " place " << out.Col << ": "
                << rows.Text(out.Col, out.Row).toStdString();
        // Compared as text, because 0,00 and 0,0000 are the same number and a blank cell could not
        // be told from a zero.
        for (const auto &[cell, text] : c.Texts)
            EXPECT_EQ(rows.Text(cell.Col, cell.Row), QString::fromUtf8(text))
                << "row " << cell.Row << " place " << cell.Col;
        if (c.Toplam)
            EXPECT_EQ(totals.ToplamTutar, D(c.Toplam));
        // RowsOf leaves this place unfilled, so the numbers are not input of the case.
        for (int r = 1; r <= c.Lines; ++r)
            EXPECT_EQ(rows.Text(pNo, r), QString::number(r));
    }
}

// The cost-difference cell's three colours.
TEST(OrderArithmetic, CostDifferenceColours) {
    // Only the sign counts: even the smallest rise of four decimals is coloured.
    EXPECT_EQ(MaliyetFarkiColor(D("0.0001")), QColor(0xFF, 0xB7, 0xB7));
    EXPECT_EQ(MaliyetFarkiColor(D("-0.5")), QColor(0xCC, 0xFF, 0xCC));
    // No difference means no colour at all, not a neutral one.
    EXPECT_EQ(MaliyetFarkiColor(TDecimal()), std::nullopt);
}

// The discount panel shows the amounts the row routine works out on the way.
TEST(OrderArithmetic, PanelShowsTheRowRoutinesAmounts) {
    TLineInputs in;
    in.Miktar = D("10");
    in.Fiyat = D("100");
    in.Isk = {D("10"), D("10"), TDecimal(), TDecimal(), TDecimal(), TDecimal()};
    in.HariciIskTL = D("0.1234");
    in.MalFazIsk = D("2");
    TDocumentValues values;
    values.FatIsk = {D("5"), TDecimal(), TDecimal()};
    // Needs no grid: the gross of 10 x 100 is passed in beside the inputs.
    const TLineAmounts a = TLineArithmetic::Amounts(in, D("1000"), values);
    EXPECT_EQ(a.IskTutar[0], D("100"));
    EXPECT_EQ(a.IskTutar[1], D("90"));
    EXPECT_EQ(a.SatirIskToplam, D("190"));
    // 5 percent of the 810 left after the line discounts, not of the gross 1000.
    EXPECT_EQ(a.FatIskTutar[0], D("40.5"));
    EXPECT_EQ(a.FatIskToplam, D("40.5"));
    EXPECT_EQ(a.HariciIskToplam, D("1.234"));
    // 1000 - 190 - 40.5. The external discount and the free goods are not taken off here.
    EXPECT_EQ(a.Net, D("769.5"));
    // The free quantity valued at the list price, 2 x 100.
    EXPECT_EQ(a.MalFazIskTutar, D("200"));

    // The panel of a row computes what the row does.
    TTextLineRows rows(kCols, 2);
    rows.SetText(pStokID, 1, QStringLiteral("7"));
    rows.SetText(pCarpan, 1, QStringLiteral("1"));
    rows.SetText(pKDV, 1, QStringLiteral("18"));
    rows.SetNumber(pMiktar, 1, in.Miktar, TCellFormat::Plain);
    rows.SetNumber(pFiyat, 1, in.Fiyat, TCellFormat::Plain);
    rows.SetNumber(pIsk1, 1, D("10"), TCellFormat::Plain);
    rows.SetNumber(pIsk2, 1, D("10"), TCellFormat::Plain);
    rows.SetNumber(pHariciTutar, 1, in.HariciIskTL, TCellFormat::Plain);
    rows.SetNumber(pMalFazIsk, 1, in.MalFazIsk, TCellFormat::Plain);
    TLineArithmetic arithmetic(rows, TLineColumns::Order());
    arithmetic.ReCalculateAllRow(values);
    // LoadIskonto makes the panel for row 1 and CalculateIsk then works out its amounts, so the
    // checks below come after both.
    TIskontoPanel panel = arithmetic.LoadIskonto(1, values);
    arithmetic.CalculateIsk(1, panel, values);
    EXPECT_EQ(panel.SatirIskToplam, a.SatirIskToplam);
    EXPECT_EQ(panel.HariciIskToplam, a.HariciIskToplam);
    EXPECT_EQ(panel.MaliyetFiyati, rows.Number(pMaliyet, 1));
    // Despite its name this member equals the line's total, not an amount of cost.
    EXPECT_EQ(panel.MaliyetTutar, rows.Number(pToplam, 1));
    EXPECT_EQ(panel.IskToplam, rows.Number(pIndirim, 1));
}

// The full recalculation keeps the sum of the amounts as it goes and gives
// exactly what each row's own calculation does, rows without a stock still
// counted in the sums.
TEST(OrderArithmetic, RunningSumGivesTheSameRows) {
    const int lines = 40;
    auto fill = [&] {
        TTextLineRows rows(kCols, lines + 1);
        for (int r = 1; r <= lines; ++r) {
            // Rows 7, 14, 21, 28 and 35 stay without a stock. They are not recalculated, but their
            // amounts weigh in the shares of the other rows.
            if (r % 7 != 0)
                rows.SetText(pStokID, r, QStringLiteral("7"));
            rows.SetText(pCarpan, r, QStringLiteral("1"));
            rows.SetText(pKDV, r, QStringLiteral("8"));
            // Every fifth row gets quantity 0, so its amount drops to 0 during the run and the sum
            // has to follow.
            rows.SetNumber(pMiktar, r, TDecimal(r % 5), TCellFormat::Plain);
            rows.SetNumber(pFiyat, r, D("3.335") * TDecimal(r), TCellFormat::Plain);
            // Differs from quantity times price, 3 against 3.335 in row 1. Each recalculated row
            // therefore changes the sum that the next row's share rests on.
            rows.SetNumber(pTutar, r, TDecimal(r * 3), TCellFormat::Plain);
            rows.SetNumber(pIsk1, r, TDecimal(r % 3), TCellFormat::Plain);
        }
        return rows;
    };
    TDocumentValues values;
    values.FatIsk = {D("2.5"), TDecimal(), TDecimal()};
    // An amount discount is what ties the rows together; with rates alone the sum of amounts would
    // not affect a row.
    values.FatIskTL = D("17.3");
    TTextLineRows all = fill();
    TTextLineRows each = fill();
    const TDocumentTotals fast =
        TLineArithmetic(all, TLineColumns::Order()).ReCalculateAllRow(values);
    TLineArithmetic one(each, TLineColumns::Order());
    // Has to go from the first row to the last, since a row's share depends on which amounts have
    // been renewed before it.
    for (int r = 1; r <= lines; ++r)
        if (!each.IsEmpty(pStokID, r))
            one.CalculateRow(r, values);
    const TDocumentTotals slow = one.CalculateTotal(values);
    for (int r = 1; r <= lines; ++r)
        for (int c = 0; c < kCols; ++c)
            ASSERT_EQ(all.Text(c, r), each.Text(c, r)) << "row " << r << " place " << c;
    EXPECT_EQ(fast.ToplamTutar, slow.ToplamTutar);
    EXPECT_EQ(fast.IndTutar, slow.IndTutar);
    // Shows that the discount was really written, as two untouched grids would also have matched.
    EXPECT_FALSE(all.IsEmpty(pAltIsk, 1));
}
} // namespace
