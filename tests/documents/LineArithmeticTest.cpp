#include "documents/common/LineArithmetic.h"
#include "core/document/Document.h"
#include "core/text/TextRoutines.h"
#include "documents/common/LineRows.h"
#include "documents/common/UrunIskonto.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// The line and total arithmetic of the invoice lines (and the waybill's and
// order's places), worked on rows of texts as the line grid holds them. Every
// expected text below was worked out by hand from the formulas, in the order
// of the steps; the cases say how.
namespace {
constexpr int kCols = 46;

// Invoice places, by name, for the tables.
enum : int {
    cNo = 0,
    cStokKodu = 1,
    cIsDelete = 3,
    cStokAdi = 4,
    cMiktar = 5,
    cFiyat = 7,
    cKDV = 8,
    cIsk1 = 9,
    cIsk2,
    cIsk3,
    cIsk4,
    cIsk5,
    cIsk6,
    cMalFazIsk = 15,
    cIskTutar = 16,
    cHariciIskYuzde = 17,
    cHariciIskTutar = 18,
    cUrunIskTutar = 19,
    cAltIskTutar = 20,
    cAraToplam = 21,
    cKDVTutar = 22,
    cIndirimToplami = 23,
    cToplamTutar = 24,
    cDovizTutari = 25,
    cDovizKuru = 26,
    cMaliyetFiyati = 28,
    cStokID = 30,
    cBirimCarpan = 32,
    cHariciIskToplami = 36,
    cMasrafTutari = 37,
};

using TCells = std::map<int, QString>;

TDecimal D(const char *AText) {
    return TDecimal::Parse(QLatin1String(AText)).value();
}

// Rows of a document: each line's input cells (a stock and a multiplier of 1
// unless the line says otherwise).
TTextLineRows MakeRows(const std::vector<TCells> &ALines, int AColCount = kCols) {
    TTextLineRows rows(AColCount, int(ALines.size()) + 1);
    for (size_t i = 0; i < ALines.size(); ++i) {
        const int r = int(i) + 1;
        rows.SetText(cStokID, r, QString::number(100 + r));
        rows.SetText(cBirimCarpan, r, QStringLiteral("1"));
        for (const auto &[col, text] : ALines[i])
            rows.SetText(col, r, text);
    }
    return rows;
}

std::shared_ptr<TMasrafDetayList> Expense(const char *AKDVDahil, const char *AKDVTutar,
                                          const char *AToplamTutar, bool AIsMaliyet,
                                          const char *AIsToplam,
                                          std::shared_ptr<TMasrafDetayList> AList = nullptr) {
    if (!AList)
        AList = std::make_shared<TMasrafDetayList>();
    auto e = std::make_unique<TMasrafDetay>();
    e->fMasrafTipID = 1;
    e->fKDVDahil = QLatin1String(AKDVDahil);
    e->fKDVTutar = D(AKDVTutar);
    e->fToplamTutar = D(AToplamTutar);
    e->fIsMaliyet = AIsMaliyet;
    e->fIsToplam = QLatin1String(AIsToplam);
    AList->AddMasrafDetay(std::move(e));
    return AList;
}

struct TTotalsText {
    const char *AraToplam, *IndTutar, *KDVTutar, *ToplamTutar, *DovizToplam;
};

void ExpectTotals(const TDocumentTotals &ATotals, const TTotalsText &AExpected) {
    EXPECT_EQ(ATotals.AraToplam.ToString(), QLatin1String(AExpected.AraToplam));
    EXPECT_EQ(ATotals.IndTutar.ToString(), QLatin1String(AExpected.IndTutar));
    EXPECT_EQ(ATotals.KDVTutar.ToString(), QLatin1String(AExpected.KDVTutar));
    EXPECT_EQ(ATotals.ToplamTutar.ToString(), QLatin1String(AExpected.ToplamTutar));
    EXPECT_EQ(ATotals.DovizToplam.ToString(), QLatin1String(AExpected.DovizToplam));
}

struct TArithmeticCase {
    const char *Name;
    std::vector<TCells> Lines;
    TDocumentValues Values;
    // The expected texts of the computed cells, line by line.
    std::vector<TCells> Expected;
    TTotalsText Totals;
    // A line's own expenses (row, list) and the document's.
    int ExpenseRow = 0;
    std::shared_ptr<TMasrafDetayList> LineExpenses;
    std::shared_ptr<TMasrafDetayList> DocumentExpenses;
};

void PrintTo(const TArithmeticCase &ACase, std::ostream *AOut) {
    *AOut << ACase.Name;
}

TDocumentValues Values(TKDVDahil AKDVDahil = TKDVDahil::Haric) {
    TDocumentValues v;
    v.KDVDahil = AKDVDahil;
    return v;
}

// Two lines with every discount on the first (its currency rate 2.5) and the
// document's three discounts and discount amount.
std::vector<TCells> EveryDiscountLines() {
    return {{{cMiktar, "4"},
             {cFiyat, "250"},
             {cKDV, "18"},
             {cIsk1, "10"},
             {cIsk2, "10"},
             {cIsk3, "10"},
             {cIsk4, "5"},
             {cIsk5, "5"},
             {cIsk6, "20"},
             {cIskTutar, "6,338"},
             {cMalFazIsk, "1"},
             {cHariciIskYuzde, "5"},
             {cHariciIskTutar, "2,5"},
             {cUrunIskTutar, "3,485"},
             {cDovizKuru, "2,5"}},
            {{cMiktar, "2"}, {cFiyat, "500"}, {cKDV, "8"}}};
}

TDocumentValues EveryDiscountValues() {
    TDocumentValues v = Values();
    v.FatIsk = {D("10"), D("5"), D("2.5")};
    v.FatIskTL = D("100");
    return v;
}

std::vector<TArithmeticCase> Cases() {
    std::vector<TArithmeticCase> cases;
    {
        // 1 x 100 = 100; N = 100; K = 100 x 18 / 100 = 18; I = 0; T = 100 - 0 + 18.
        TArithmeticCase c{"VatAddedToThePrice",
                          {{{cMiktar, "1"}, {cFiyat, "100"}, {cKDV, "18"}}},
                          Values(TKDVDahil::Haric),
                          {{{cAraToplam, "100,00"},
                            {cKDVTutar, "18"},
                            {cIndirimToplami, "0"},
                            {cToplamTutar, "118"},
                            {cAltIskTutar, "0"},
                            {cMasrafTutari, "0"},
                            {cMaliyetFiyati, "100"},
                            {cHariciIskToplami, "0"},
                            {cDovizTutari, "100,00"},
                            {cNo, "1"}}},
                          {"100", "0", "18", "118", "0"}};
        cases.push_back(c);
    }
    {
        // K = 118 - 118 / (18 / 100 + 1) = 118 - 100 = 18; T = A - I = 118.
        TArithmeticCase c{"VatIncludedInThePrice",
                          {{{cMiktar, "1"}, {cFiyat, "118"}, {cKDV, "18"}}},
                          Values(TKDVDahil::Dahil),
                          {{{cAraToplam, "118,00"},
                            {cKDVTutar, "18"},
                            {cIndirimToplami, "0"},
                            {cToplamTutar, "118"},
                            {cMaliyetFiyati, "118"}}},
                          {"118", "0", "18", "118", "0"}};
        cases.push_back(c);
    }
    {
        // A list index of neither leaves VAT, discount and total at 0.
        TArithmeticCase c{"NoVatChoice",
                          {{{cMiktar, "2"}, {cFiyat, "50"}, {cKDV, "18"}}},
                          Values(TKDVDahil::None),
                          {{{cAraToplam, "100,00"},
                            {cKDVTutar, "0"},
                            {cIndirimToplami, "0"},
                            {cToplamTutar, "0"},
                            {cMaliyetFiyati, "50"}}},
                          {"100", "0", "0", "0", "0"}};
        cases.push_back(c);
    }
    {
        // Quantity 0: amount 0 and the cost price 0 with four decimals.
        TArithmeticCase c{"QuantityZero",
                          {{{cMiktar, "0"}, {cFiyat, "25"}, {cKDV, "18"}}},
                          Values(),
                          {{{cAraToplam, "0,00"},
                            {cMaliyetFiyati, "0,0000"},
                            {cKDVTutar, "0"},
                            {cToplamTutar, "0"},
                            {cDovizTutari, "0,00"}}},
                          {"0", "0", "0", "0", "0"}};
        cases.push_back(c);
    }
    {
        // External discount alone: A = 10 x 5 = 50; X = 50 - 50 x 10 / 100 = 45,
        // X = 45 - 0.5 x 10 = 40, H = 10. N stays 50: K = 9, T = 59; only the
        // cost drops: (50 - 10) / (1 x 10 + 0) = 4.
        TArithmeticCase c{"ExternalDiscountAloneLowersOnlyTheCost",
                          {{{cMiktar, "10"},
                            {cFiyat, "5"},
                            {cKDV, "18"},
                            {cHariciIskYuzde, "10"},
                            {cHariciIskTutar, "0,5"}}},
                          Values(),
                          {{{cAraToplam, "50,00"},
                            {cHariciIskToplami, "10"},
                            {cIndirimToplami, "0"},
                            {cKDVTutar, "9"},
                            {cToplamTutar, "59"},
                            {cMaliyetFiyati, "4"}}},
                          {"50", "0", "9", "59", "0"}};
        cases.push_back(c);
    }
    {
        // S = 0: a line of 100 and a return line of -100. No share of the
        // discount amount (50) and no expense share, not even of the line's own
        // cost-bearing expense; the percentage still applies.
        // Line 1: N = 100 - 10 = 90, AltIsk 10, cost 90 / 1 = 90, K = 16.2,
        // I = 10, T = 100 - 10 + 16.2 = 106.2, plus its own expense that goes
        // into the total (11.8 gross - 1.8 VAT = 10): 116.2.
        // Line 2: N = -100 + 10 = -90, AltIsk -10, cost -90 / -1 = 90,
        // K = -16.2, I = -10, T = -106.2.
        // Totals: VAT round2(16.2 - 16.2 + 1.8 + 9) = 10.8 (the line's and the
        // document's expense VAT); grand total round2(116.2 - 106.2 + 1.8 + 9).
        TArithmeticCase c{"LinesSummingToZeroShareNothing",
                          {{{cMiktar, "1"}, {cFiyat, "100"}, {cKDV, "18"}},
                           {{cMiktar, "-1"}, {cFiyat, "100"}, {cKDV, "18"}}},
                          Values(),
                          {{{cAraToplam, "100,00"},
                            {cAltIskTutar, "10"},
                            {cMasrafTutari, "0"},
                            {cMaliyetFiyati, "90"},
                            {cKDVTutar, "16,2"},
                            {cIndirimToplami, "10"},
                            {cToplamTutar, "116,2"}},
                           {{cAraToplam, "-100,00"},
                            {cAltIskTutar, "-10"},
                            {cMasrafTutari, "0"},
                            {cMaliyetFiyati, "90"},
                            {cKDVTutar, "-16,2"},
                            {cIndirimToplami, "-10"},
                            {cToplamTutar, "-106,2"}}},
                          {"0", "0", "10.8", "20.8", "0"}};
        c.Values.FatIsk = {D("10"), TDecimal(), TDecimal()};
        c.Values.FatIskTL = D("50");
        c.ExpenseRow = 1;
        c.LineExpenses = Expense("H", "1.8", "11.8", true, "1");
        c.DocumentExpenses = Expense("H", "9", "59", true, "1");
        cases.push_back(c);
    }
    {
        // Every discount at once. Line 1: A = 4 x 250 = 1000 (S = 2000 with
        // line 2). External: 1000 x 5 / 100 = 50, 2.5 x 4 = 10, H = 60.
        // N = 1000 -100 = 900 -90 = 810 -81 = 729 -36.45 = 692.55 -34.6275 =
        // 657.9225 -131.5845 = 526.338, - 6.338 = 520 = L. Invoice: -52 = 468,
        // -23.4 = 444.6, -11.115 = 433.485, - 100 x 1000 / 2000 = 383.485;
        // AltIsk = 520 - 383.485 = 136.515; - 3.485 = 380. Cost (380 - 60) /
        // (1 x 4 + 1) = 64. K = 380 x 18 / 100 = 68.4, I = 620, T = 448.4;
        // currency 1000 / 2.5 = 400.
        // Line 2: A = 1000, N = 900, 855, 833.625, 783.625; AltIsk 216.375;
        // cost 783.625 / 2 = 391.8125; K = 62.69, T = 1000 - 216.375 + 62.69.
        // Totals: round2(836.375) = 836.38, round2(131.09),
        // round2(1294.715) = 1294.72.
        TArithmeticCase c{"EveryDiscountAtOnce",
                          EveryDiscountLines(),
                          Values(),
                          {{{cAraToplam, "1.000,00"},
                            {cHariciIskToplami, "60"},
                            {cAltIskTutar, "136,515"},
                            {cMasrafTutari, "0"},
                            {cMaliyetFiyati, "64"},
                            {cKDVTutar, "68,4"},
                            {cIndirimToplami, "620"},
                            {cToplamTutar, "448,4"},
                            {cDovizTutari, "400,00"},
                            {cNo, "1"}},
                           {{cAraToplam, "1.000,00"},
                            {cHariciIskToplami, "0"},
                            {cAltIskTutar, "216,375"},
                            {cMaliyetFiyati, "391,8125"},
                            {cKDVTutar, "62,69"},
                            {cIndirimToplami, "216,375"},
                            {cToplamTutar, "846,315"},
                            {cDovizTutari, "1.000,00"},
                            {cNo, "2"}}},
                          {"2000", "836.38", "131.09", "1294.72", "0"}};
        c.Values = EveryDiscountValues();
        cases.push_back(c);
    }
    {
        // Expenses shared by the line's part: S = 300 (100 and 200). The
        // document's cost expense nets 60 (70.8 - 10.8), its total expense is
        // included in price (gross 23.6 goes in whole) and one of the second
        // line (gross 11.8, VAT 1.8, costs and totals: 10).
        // Line 1: M = 60 x 100 / 300 = 20; cost (100 + 20) / 1 = 120; N back
        // to 100: K = 18, T = 118 + 23.6 x 100 / 300, the quotient to 15
        // digits 7.86666666666667, the sum keeping all of them.
        // Line 2: M = 60 x 200 / 300 + 10 = 50; cost 250 / 2 = 125; K = 36,
        // T = 236 + 23.6 x 200 / 300 (15.7333333333333) + 10.
        // VAT total round2(18 + 36 + 1.8 + 3.6): the line's expense VAT and
        // the total expense's (the cost-only one adds none); grand total
        // round2(125.86666666666667 + 261.7333333333333 + 1.8) = 389.40 (the
        // included expense's VAT is in its gross already).
        TArithmeticCase c{"ExpensesByTheLinesPart",
                          {{{cMiktar, "1"}, {cFiyat, "100"}, {cKDV, "18"}},
                           {{cMiktar, "2"}, {cFiyat, "100"}, {cKDV, "18"}}},
                          Values(),
                          {{{cMasrafTutari, "20"},
                            {cMaliyetFiyati, "120"},
                            {cKDVTutar, "18"},
                            {cToplamTutar, "125,86666666666667"}},
                           {{cMasrafTutari, "50"},
                            {cMaliyetFiyati, "125"},
                            {cKDVTutar, "36"},
                            {cToplamTutar, "261,7333333333333"}}},
                          {"300", "0", "59.4", "389.4", "0"}};
        c.ExpenseRow = 2;
        c.LineExpenses = Expense("H", "1.8", "11.8", true, "1");
        c.DocumentExpenses = Expense("H", "10.8", "70.8", true, "0");
        Expense("E", "3.6", "23.6", false, "1", c.DocumentExpenses);
        cases.push_back(c);
    }
    {
        // 21 digits with 6 decimals: the amount and the total keep every
        // digit (a double would have made the total ...345,6875 and its
        // rounding ...345,69); the cost is a quotient of 15 digits.
        TArithmeticCase c{"TwentyOneDigitsKeptExactly",
                          {{{cMiktar, "1"}, {cFiyat, "123456789012345,678901"}, {cKDV, "0"}}},
                          Values(),
                          {{{cAraToplam, "123.456.789.012.345,68"},
                            {cToplamTutar, "123456789012345,678901"},
                            {cKDVTutar, "0"},
                            {cMaliyetFiyati, "123456789012346"}}},
                          {"123456789012345.68", "0", "0", "123456789012345.68", "0"}};
        cases.push_back(c);
    }
    return cases;
}

class LineArithmeticCases : public testing::TestWithParam<TArithmeticCase> {};

TEST_P(LineArithmeticCases, CellsAndTotalsAreTheWorkedOutTexts) {
    const TArithmeticCase &c = GetParam();
    TTextLineRows rows = MakeRows(c.Lines);
    if (c.LineExpenses)
        rows.SetExpenses(c.ExpenseRow, c.LineExpenses);
    TDocumentValues values = c.Values;
    values.Masraflar = c.DocumentExpenses.get();
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    // The lines as they were entered one by one, before the document's
    // discounts; then every line again, as leaving a discount edit does.
    TDocumentValues entered = Values(values.KDVDahil);
    for (int r = 1; r < rows.RowCount(); ++r)
        arithmetic.CalculateRow(r, entered);
    const TDocumentTotals totals = arithmetic.ReCalculateAllRow(values);
    for (size_t i = 0; i < c.Expected.size(); ++i)
        for (const auto &[col, text] : c.Expected[i])
            EXPECT_EQ(rows.Text(col, int(i) + 1), text) << "line " << i + 1 << ", column " << col;
    ExpectTotals(totals, c.Totals);
}

INSTANTIATE_TEST_SUITE_P(Invoice, LineArithmeticCases, testing::ValuesIn(Cases()),
                         [](const auto &AInfo) { return std::string(AInfo.param.Name); });

// The rounding amount goes in before the grand total is rounded, the
// increase after it: T = 0.125; round2(0.01 + 0.125) = 0.14 (half to even
// would give 0.12 without the rounding amount), + 0.005 = 0.145.
TEST(LineArithmetic, RoundingAmountBeforeAndIncreaseAfterTheRounding) {
    TTextLineRows rows = MakeRows({{{cMiktar, "1"}, {cFiyat, "0,125"}, {cKDV, "0"}}});
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    TDocumentValues values = Values();
    EXPECT_EQ(arithmetic.ReCalculateAllRow(values).ToplamTutar.ToString(), QLatin1String("0.12"));
    values.YuvarlamaTutari = D("0.01");
    values.ArttirimTutari = D("0.005");
    values.DovizKuru = D("2");
    const TDocumentTotals totals = arithmetic.CalculateTotal(values);
    EXPECT_EQ(totals.ToplamTutar.ToString(), QLatin1String("0.145"));
    EXPECT_EQ(totals.DovizToplam.ToString(), QLatin1String("0.0725"));
}

// A withholding of 50 % on a VAT total of 0.25 is 0.125, which goes to the
// even neighbour 0.12; the totals then carry it. Cancel changes nothing.
TEST(LineArithmetic, WithholdingRoundsItsTieToEven) {
    TTextLineRows rows = MakeRows({{{cMiktar, "1"}, {cFiyat, "1,25"}, {cKDV, "20"}}});
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    TDocumentValues values = Values();
    arithmetic.ReCalculateAllRow(values);
    TScriptedPrompt prompt;
    prompt.AnswerInput(std::nullopt);
    values.KDVTevkifati = D("0.05");
    EXPECT_FALSE(arithmetic.Tevkifat(prompt, values));
    EXPECT_EQ(values.KDVTevkifati, D("0.05"));

    prompt.AnswerInput(QStringLiteral("50"));
    const std::optional<TDocumentTotals> totals = arithmetic.Tevkifat(prompt, values);
    ASSERT_TRUE(totals);
    EXPECT_EQ(values.KDVTevkifati.ToString(), QLatin1String("0.12"));
    EXPECT_EQ(totals->KDVTutar.ToString(), QLatin1String("0.13"));
    EXPECT_EQ(totals->ToplamTutar.ToString(), QLatin1String("1.38"));
    const auto inputs = prompt.CallsOf(TPromptCall::TKind::InputBox);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[1].title, QStringLiteral("KDV Tevkifat Oranı"));
    EXPECT_EQ(inputs[1].text, QStringLiteral("KDV Tevkifat Oranını Giriniz"));
}

// A line without a stock and a deleted line keep what they hold; the full
// recalculation skips them. The sums run over the rows given (a grid's shown
// rows; the document's rows leave deleted lines out).
TEST(LineArithmetic, RowsWithoutStockOrDeletedAreLeftAlone) {
    TTextLineRows rows = MakeRows({{{cMiktar, "1"}, {cFiyat, "10"}, {cKDV, "0"}},
                                   {{cMiktar, "3"},
                                    {cFiyat, "10"},
                                    {cIsDelete, "1"},
                                    {cAraToplam, "7,00"},
                                    {cToplamTutar, "7"}},
                                   {{cMiktar, "5"}, {cFiyat, "10"}, {cAraToplam, "1,00"}}});
    rows.SetText(cStokID, 3, QString());
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    EXPECT_FALSE(arithmetic.CalculateRow(2, Values()));
    EXPECT_FALSE(arithmetic.CalculateRow(3, Values()));
    const TDocumentTotals totals = arithmetic.ReCalculateAllRow(Values());
    EXPECT_EQ(rows.Text(cAraToplam, 2), QStringLiteral("7,00"));
    EXPECT_EQ(rows.Text(cToplamTutar, 3), QString());
    EXPECT_EQ(totals.AraToplam.ToString(), QLatin1String("18"));
    EXPECT_EQ(totals.ToplamTutar.ToString(), QLatin1String("17"));
}

// The waybill's places and rules through the same code: prices include VAT
// at index 0 of its list, multiplier and external total in its own columns,
// no expense column. 10 x 5 with 2 free: cost 50 / 12 = 4.16666666666667;
// K = 50 - 50 / 1.18 = 50 - 42.3728813559322 (2500 / 59 to 15 digits).
TEST(LineArithmetic, WaybillPlacesThroughTheSameCode) {
    TTextLineRows rows(36, 2);
    rows.SetText(29, 1, QStringLiteral("7"));
    rows.SetText(31, 1, QStringLiteral("1"));
    rows.SetText(cMiktar, 1, QStringLiteral("10"));
    rows.SetText(cFiyat, 1, QStringLiteral("5"));
    rows.SetText(cKDV, 1, QStringLiteral("18"));
    rows.SetText(cMalFazIsk, 1, QStringLiteral("2"));
    rows.SetText(cHariciIskYuzde, 1, QStringLiteral("10"));
    TLineArithmetic arithmetic(rows, TLineColumns::Waybill());
    const TDocumentTotals totals = arithmetic.ReCalculateAllRow(Values(WaybillKDVDahil(0)));
    EXPECT_EQ(rows.Text(35, 1), QStringLiteral("5"));
    EXPECT_EQ(rows.Text(cMaliyetFiyati, 1), QStringLiteral("3,75"));
    EXPECT_EQ(rows.Text(cKDVTutar, 1), QStringLiteral("7,6271186440678"));
    EXPECT_EQ(rows.Text(cToplamTutar, 1), QStringLiteral("50"));
    EXPECT_EQ(rows.Text(30, 1), QString());
    EXPECT_EQ(totals.KDVTutar.ToString(), QLatin1String("7.63"));
    rows.SetText(cHariciIskYuzde, 1, QString());
    arithmetic.CalculateRow(1, Values(WaybillKDVDahil(0)));
    EXPECT_EQ(rows.Text(cMaliyetFiyati, 1), QStringLiteral("4,16666666666667"));
}

// The discount panel works the line's discounts from its own entries: the
// line of "EveryDiscountAtOnce" gives the same steps; with the sixth
// discount and the amount discount cleared N runs 1000, 900, 810, 729,
// 692.55, 657.9225 = L; invoice -65.79225 = 592.13025, -29.6065125 =
// 562.5237375, -14.0630934375 = 548.4606440625, -50 = 498.4606440625
// (invoice total 159.4618559375), -3.485 = 494.9756440625; cost (494.97...
// - 60) / 5 = 86.9951288125; discount total 1000 - 494.9756440625.
TEST(LineArithmetic, DiscountPanelWorksFromItsEntries) {
    TTextLineRows rows = MakeRows(EveryDiscountLines());
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    const TDocumentValues values = EveryDiscountValues();
    arithmetic.ReCalculateAllRow(values);

    TIskontoPanel panel = arithmetic.LoadIskonto(1, values);
    EXPECT_EQ(panel.SatirIskToplam.ToString(), QLatin1String("483.485"));
    arithmetic.CalculateIsk(1, panel, values);
    const char *steps[] = {"100", "90", "81", "36.45", "34.6275", "131.5845"};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(panel.IskTutar[k].ToString(), QLatin1String(steps[k])) << k;
    EXPECT_EQ(panel.SatirIskToplam.ToString(), QLatin1String("480"));
    EXPECT_EQ(panel.FatIskTutar[2].ToString(), QLatin1String("11.115"));
    EXPECT_EQ(panel.FatIskToplam.ToString(), QLatin1String("136.515"));
    EXPECT_EQ(panel.HariciIskTutar.ToString(), QLatin1String("50"));
    EXPECT_EQ(panel.HariciIskToplam.ToString(), QLatin1String("60"));
    EXPECT_EQ(panel.MalFazIskTutar.ToString(), QLatin1String("250"));
    EXPECT_EQ(panel.MaliyetFiyati.ToString(), QLatin1String("64"));
    EXPECT_EQ(panel.IskToplam.ToString(), QLatin1String("620"));
    EXPECT_EQ(panel.MaliyetTutar.ToString(), QLatin1String("448.4"));

    panel.Isk[5] = TDecimal();
    panel.IskTL = TDecimal();
    arithmetic.CalculateIsk(1, panel, values);
    EXPECT_EQ(panel.FatIskTutar[2].ToString(), QLatin1String("14.0630934375"));
    EXPECT_EQ(panel.FatIskToplam.ToString(), QLatin1String("159.4618559375"));
    EXPECT_EQ(panel.MaliyetFiyati.ToString(), QLatin1String("86.9951288125"));
    EXPECT_EQ(panel.IskToplam.ToString(), QLatin1String("505.0243559375"));

    // OK writes the entries into the line; the line then computes the same.
    arithmetic.WriteIskonto(1, panel);
    arithmetic.ReCalculateAllRow(values);
    EXPECT_EQ(rows.Text(cIsk6, 1), QStringLiteral("0"));
    EXPECT_EQ(rows.Text(cAltIskTutar, 1), QStringLiteral("159,4618559375"));
    EXPECT_EQ(rows.Text(cMaliyetFiyati, 1), QStringLiteral("86,9951288125"));
    EXPECT_EQ(rows.Text(cIndirimToplami, 1), QStringLiteral("505,0243559375"));
}

// The document model's lines as rows: the arithmetic writes typed values into
// the lines and reads them back as the texts do.
TEST(LineArithmetic, DocumentLinesComputeAsTheGridsTexts) {
    class TKind : public TDocumentKind {
    public:
        TKind() : TDocumentKind(QStringLiteral("TBL_SATIR_DENEME")) {
            Lines(QStringLiteral("TBL_SATIR_DENEME_DETAY"), QStringLiteral("BELGEID"));
        }
    };
    const QHash<int, QString> names = {
        {cMiktar, "MIKTAR"},          {cFiyat, "FIYAT"},          {cKDV, "KDV"},
        {cIsk1, "ISKONTO1"},          {cUrunIskTutar, "URUNISK"}, {cAltIskTutar, "ALTISK"},
        {cAraToplam, "TUTAR"},        {cKDVTutar, "KDVTUTARI"},   {cIndirimToplami, "INDIRIM"},
        {cToplamTutar, "TOPLAM"},     {cDovizTutari, "DOVIZ"},    {cMaliyetFiyati, "MALIYET"},
        {cStokID, "STOKID"},          {cBirimCarpan, "CARPAN"},   {cMasrafTutari, "MASRAF"},
        {cHariciIskToplami, "HARICI"}};
    const TKind kind;
    TDocument document(kind);
    TTextLineRows texts(kCols, 3);
    const std::vector<std::map<QString, const char *>> lines = {
        {{"MIKTAR", "3"}, {"FIYAT", "33.335"}, {"KDV", "18"}, {"ISKONTO1", "12.5"}},
        {{"MIKTAR", "0"}, {"FIYAT", "7"}, {"KDV", "8"}}};
    for (size_t i = 0; i < lines.size(); ++i) {
        TDocumentRow &line = document.AddLine();
        line.Set(QStringLiteral("STOKID"), qint64(7));
        line.Set(QStringLiteral("CARPAN"), D("1"));
        texts.SetText(cStokID, int(i) + 1, QStringLiteral("7"));
        texts.SetText(cBirimCarpan, int(i) + 1, QStringLiteral("1"));
        for (const auto &[name, value] : lines[i]) {
            line.Set(name, D(value));
            texts.SetNumber(names.key(name), int(i) + 1, D(value), TCellFormat::Plain);
        }
    }
    TDocumentLineRows rows(document, names);
    TDocumentValues values = Values();
    values.FatIsk = {D("3"), TDecimal(), TDecimal()};
    values.FatIskTL = D("1.5");
    const TDocumentTotals fromLines =
        TLineArithmetic(rows, TLineColumns::Invoice()).ReCalculateAllRow(values);
    const TDocumentTotals fromTexts =
        TLineArithmetic(texts, TLineColumns::Invoice()).ReCalculateAllRow(values);
    for (int r = 1; r <= 2; ++r)
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            EXPECT_EQ(rows.Number(it.key(), r), texts.Number(it.key(), r))
                << "line " << r << " " << it.value().toStdString();
    EXPECT_TRUE(IsDecimal(document.Lines()[0].Value(QStringLiteral("TOPLAM"))));
    // 3 x 33.335 = 100.005, kept in the line as its cell shows it: 100.01.
    EXPECT_EQ(document.Lines()[0].Decimal(QStringLiteral("TUTAR")).ToString(),
              QLatin1String("100.01"));
    EXPECT_EQ(document.Lines()[1].Decimal(QStringLiteral("MALIYET")).ToString(),
              QLatin1String("0"));
    EXPECT_EQ(fromLines.ToplamTutar, fromTexts.ToplamTutar);
    EXPECT_EQ(fromLines.KDVTutar, fromTexts.KDVTutar);
}
// The product-on-product discount: the free line of 30 shared over the lines
// of 100 and 200 in proportion (10 and 20), added up over repeated uses; only
// the second ticked takes all 30; with every tick cleared "Uygula" keeps the
// shares last shown and "Tamam" adds them. VAT 0: each line's total is its
// amount less what it was given.
TEST(LineArithmetic, ProductOnProductDiscountSharesByTheTickedAmounts) {
    TTextLineRows rows = MakeRows({{{cStokKodu, "BEDAVA"}, {cMiktar, "3"}, {cFiyat, "10"}},
                                   {{cStokKodu, "A"}, {cMiktar, "1"}, {cFiyat, "100"}},
                                   {{cStokKodu, "B"}, {cMiktar, "2"}, {cFiyat, "100"}},
                                   {{cStokKodu, "BOS"}, {cMiktar, "0"}, {cFiyat, "5"}}});
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    const TDocumentValues values = Values();
    arithmetic.ReCalculateAllRow(values);
    TUrunIskonto panel(arithmetic, cStokKodu, cStokAdi);
    auto given = [&](int ARow) { return rows.Text(cUrunIskTutar, ARow); };

    ASSERT_TRUE(panel.Open(1));
    EXPECT_EQ(panel.Tutar().ToString(), QLatin1String("30"));
    ASSERT_EQ(panel.Rows().size(), 2u); // the line without an amount is left out
    EXPECT_EQ(panel.Rows()[0].No, 2);
    EXPECT_EQ(panel.Rows()[1].IndirimTutari.ToString(), QLatin1String("20"));
    panel.Tamam(values);
    EXPECT_EQ(given(2), QStringLiteral("10"));
    EXPECT_EQ(given(3), QStringLiteral("20"));
    EXPECT_EQ(given(1), QString()); // the free line keeps its amount
    EXPECT_EQ(rows.Text(cToplamTutar, 3), QStringLiteral("180"));

    ASSERT_TRUE(panel.Open(1));
    const TDocumentTotals twice = panel.Tamam(values);
    EXPECT_EQ(given(2), QStringLiteral("20"));
    EXPECT_EQ(given(3), QStringLiteral("40"));
    EXPECT_EQ(twice.ToplamTutar.ToString(), QLatin1String("270")); // 30 + 80 + 160

    ASSERT_TRUE(panel.Open(1));
    panel.Rows()[0].Onay = false;
    panel.Tamam(values);
    EXPECT_EQ(given(2), QStringLiteral("20"));
    EXPECT_EQ(given(3), QStringLiteral("70"));

    ASSERT_TRUE(panel.Open(1));
    panel.OnayHeaderClick(); // the first click clears every tick
    EXPECT_FALSE(panel.Rows()[0].Onay || panel.Rows()[1].Onay);
    panel.Uygula();
    EXPECT_EQ(panel.Rows()[1].IndirimTutari.ToString(), QLatin1String("20"));
    panel.Tamam(values);
    EXPECT_EQ(given(2), QStringLiteral("30"));
    EXPECT_EQ(given(3), QStringLiteral("90"));
    panel.OnayHeaderClick();
    EXPECT_TRUE(panel.Rows()[0].Onay && panel.Rows()[1].Onay);

    EXPECT_FALSE(panel.Open(4)); // no amount to give

    TScriptedPrompt prompt;
    prompt.AnswerQuestion(false);
    EXPECT_FALSE(panel.Temizle(prompt, values));
    EXPECT_EQ(given(3), QStringLiteral("90"));
    prompt.AnswerQuestion(true);
    ASSERT_TRUE(panel.Temizle(prompt, values));
    EXPECT_EQ(given(2), QStringLiteral("0"));
    EXPECT_EQ(rows.Text(cToplamTutar, 3), QStringLiteral("200"));
    EXPECT_EQ(prompt.CallsOf(TPromptCall::TKind::Question).back().text,
              QStringLiteral("Ürüne Ürün İskontolarını Temizlemek İstiyor musunuz?"));
}
// The line's expense totals count the entries with a type and no delete mark:
// cost 11.8 - 1.8 and 5.9 - 0.9; total 11.8 - 1.8 and 23.6 - 3.6; VAT of the
// total ones whose price excludes VAT (1.8), of all of them with ISKDV.
TEST(LineArithmetic, ExpenseListTotalsCountTypedEntriesNotDeleted) {
    auto list = Expense("H", "1.8", "11.8", true, "1");
    Expense("E", "3.6", "23.6", false, "1", list);
    Expense("H", "0.9", "5.9", true, "0", list);
    Expense("H", "100", "200", true, "1", list)->Items(3).fIsDelete = QStringLiteral("1");
    Expense("H", "100", "200", true, "1", list)->Items(4).fMasrafTipID = 0;
    EXPECT_EQ(list->KDVHaricToplamTutar().ToString(), QLatin1String("15"));
    EXPECT_EQ(list->KDVHaricGenelToplamaDahilMaliyetTutar().ToString(), QLatin1String("30"));
    EXPECT_EQ(list->KDVTutari(false).ToString(), QLatin1String("1.8"));
    EXPECT_EQ(list->KDVTutari(true).ToString(), QLatin1String("5.4"));
}
// The order's places: price, VAT and the discounts further right, the cost
// rounded to four decimals (halves to even): 3 x 10 with 4 free is 30 / 7 =
// 4.28571428571429 -> 4.2857; prices include VAT at index 0: K = 30 - 30 /
// 1.18 = 30 - 25.4237288135593 (1500 / 59 to 15 digits).
TEST(LineArithmetic, OrderPlacesThroughTheSameCode) {
    TTextLineRows rows(42, 2);
    rows.SetText(33, 1, QStringLiteral("7"));
    rows.SetText(35, 1, QStringLiteral("1"));
    rows.SetText(cMiktar, 1, QStringLiteral("3"));
    rows.SetText(11, 1, QStringLiteral("10"));
    rows.SetText(12, 1, QStringLiteral("18"));
    rows.SetText(19, 1, QStringLiteral("4"));
    TLineArithmetic arithmetic(rows, TLineColumns::Order());
    const TDocumentTotals totals = arithmetic.ReCalculateAllRow(Values(WaybillKDVDahil(0)));
    EXPECT_EQ(rows.Text(25, 1), QStringLiteral("30,00"));
    EXPECT_EQ(rows.Text(32, 1), QStringLiteral("4,2857"));
    EXPECT_EQ(rows.Text(26, 1), QStringLiteral("4,5762711864407"));
    EXPECT_EQ(rows.Text(28, 1), QStringLiteral("30"));
    EXPECT_EQ(rows.Text(41, 1), QStringLiteral("0"));
    EXPECT_EQ(rows.Text(cAraToplam, 1), QString()); // the invoice's places stay empty
    EXPECT_EQ(totals.KDVTutar.ToString(), QLatin1String("4.58"));
}

// The VAT class change gives every line with a stock its stock's rate and
// recomputes it; the update bracket closes and the progress returns to 0
// also when reading a rate fails.
TEST(LineArithmetic, VatClassChangeClosesItsBracketWhenAReadFails) {
    class TCountedRows : public TTextLineRows {
    public:
        using TTextLineRows::TTextLineRows;
        void BeginUpdate() override { ++Open; }
        void EndUpdate() override { --Open; }
        int Open = 0;
    };
    TCountedRows rows(kCols, 4);
    for (int r = 1; r <= 2; ++r) {
        rows.SetText(cStokID, r, QString::number(r));
        rows.SetText(cBirimCarpan, r, QStringLiteral("1"));
        rows.SetText(cMiktar, r, QStringLiteral("1"));
        rows.SetText(cFiyat, r, QStringLiteral("100"));
        rows.SetText(cKDV, r, QStringLiteral("18"));
    }
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    std::vector<int> progress;
    const auto note = [&](int APosition, int) { progress.push_back(APosition); };
    const TDocumentTotals totals = arithmetic.ChangeVatClass(
        Values(),
        [](const QString &AStokID) { return std::optional<TDecimal>(AStokID == "1" ? 8 : 1); },
        note);
    EXPECT_EQ(rows.Text(cKDV, 1), QStringLiteral("8"));
    EXPECT_EQ(rows.Text(cToplamTutar, 2), QStringLiteral("101"));
    EXPECT_EQ(totals.KDVTutar.ToString(), QLatin1String("9"));
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 0}));

    progress.clear();
    EXPECT_THROW(arithmetic.ChangeVatClass(
                     Values(),
                     [](const QString &AStokID) -> std::optional<TDecimal> {
                         if (AStokID == "2")
                             throw EConvertError(QStringLiteral("okunamadı"));
                         return TDecimal(20);
                     },
                     note),
                 EConvertError);
    EXPECT_EQ(rows.Open, 0);
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(rows.Text(cKDVTutar, 1), QStringLiteral("20"));
}

// The document's expenses as their grid holds them: a cost-only row without
// VAT in its price, a total row with VAT in it, a deleted row and a row
// without a type. Line of 100 (S = 100): cost share 50, the total row's
// gross 11.8 in whole; VAT total round2(18 + 1.8), grand total
// round2(118 + 11.8): the cost-only expense adds no VAT, the included one's
// is in its gross already.
TEST(LineArithmetic, DocumentExpensesFromTheirGrid) {
    TTextLineRows grid(15, 6);
    const std::vector<std::vector<const char *>> cells = {
        {"1", "NAKLİYE", "Hayır", "18", "1", "50", "50,00", "9", "59", "", "1", "4", "", "", "0"},
        {"2", "SİGORTA", "Evet", "18", "1", "11,8", "10,00", "1,8", "11,8", "", "0", "5", "", "",
         "1"},
        {"3", "ESKİ", "Hayır", "18", "1", "100", "100,00", "18", "118", "", "1", "4", "1", "9",
         "1"},
        {"4", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}};
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t col = 0; col < cells[r].size(); ++col)
            grid.SetText(int(col), int(r) + 1, QString::fromUtf8(cells[r][col]));
    const std::shared_ptr<TMasrafDetayList> list = MasrafDetayListOf(grid);
    ASSERT_EQ(list->Count(), 3); // every typed row, the deleted one too
    EXPECT_EQ(list->Items(1).fKDVDahil, QStringLiteral("E"));
    EXPECT_EQ(list->Items(2).fID, 9);

    TTextLineRows rows = MakeRows({{{cMiktar, "1"}, {cFiyat, "100"}, {cKDV, "18"}}});
    TLineArithmetic arithmetic(rows, TLineColumns::Invoice());
    TDocumentValues values = Values();
    values.Masraflar = list.get();
    const TDocumentTotals totals = arithmetic.ReCalculateAllRow(values);
    EXPECT_EQ(rows.Text(cMasrafTutari, 1), QStringLiteral("50"));
    EXPECT_EQ(rows.Text(cMaliyetFiyati, 1), QStringLiteral("150"));
    EXPECT_EQ(rows.Text(cToplamTutar, 1), QStringLiteral("129,8"));
    EXPECT_EQ(totals.KDVTutar.ToString(), QLatin1String("19.8"));
    EXPECT_EQ(totals.ToplamTutar.ToString(), QLatin1String("129.8"));
    EXPECT_EQ(arithmetic.MasrafKDVToplami(false, values).ToString(), QLatin1String("0"));
}
} // namespace
