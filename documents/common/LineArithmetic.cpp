/*
 * Works out the amounts of a trade document's lines and its totals, reading and writing cells
 * through the column numbers of TLineColumns. A line runs through Inputs, the discount chain in
 * Amounts and the VAT step, with expenses added in between for the cost price; CalculateRow writes
 * the results and CalculateTotal adds up the written columns, so rows have to be calculated before
 * totals. A line's part in document-wide amounts is its own amount over the sum of AraToplam, so
 * changing one line can shift the others. The discount panel uses the same chain on a
 * TIskontoPanel. Data rows start at 1.
 */
#include "documents/common/LineArithmetic.h"
#include "core/text/DecimalQuotient.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Prompt.h"

namespace {
const TDecimal kHundred(100);

// What the VAT choice makes of a line's net N out of its amount A at the rate V.
struct TVat {
    TDecimal K; // VAT
    TDecimal I; // discount total
    TDecimal T; // line total
};

TVat Vat(TKDVDahil AKDVDahil, const TDecimal &A, const TDecimal &N, const TDecimal &V) {
    TVat v;
    switch (AKDVDahil) {
    case TKDVDahil::Haric:
        // The net is without VAT, which comes on top: A = 100, N = 90, V = 20 gives K = 18, I = 10
        // and T = 100 - 10 + 18 = 108.
        v.K = TLineArithmetic::Quotient(N * V, kHundred);
        v.I = A - N;
        v.T = A - v.I + v.K;
        break;
    case TKDVDahil::Dahil:
        // The net already contains the VAT, which is taken out of it: N = 120 and V = 20 gives 120
        // - 120 / 1.2 = 20. The line total stays at the net.
        v.K = N - TLineArithmetic::Quotient(N, TLineArithmetic::Quotient(V, kHundred) + 1);
        v.I = A - N;
        v.T = A - v.I;
        break;
    // VAT, discount total and line total all stay zero.
    case TKDVDahil::None:
        break;
    }
    return v;
}
} // namespace

std::shared_ptr<TMasrafDetayList> MasrafDetayListOf(const TLineRows &AExpenseRows) {
    // The result is never null; without a usable row it is an empty list.
    auto list = std::make_shared<TMasrafDetayList>();
    const int count = AExpenseRows.RowCount();
    for (int r = 1; r < count; ++r) {
        const qint64 type = AExpenseRows.Number(11, r).ToInt64();
        // A row without a positive type ID is not taken as an expense.
        if (type < 1)
            continue;
        auto e = std::make_unique<TMasrafDetay>();
        e->fMasrafTipi = AExpenseRows.Text(1, r);
        // An empty "KDV Dahil" was worked out as a price with VAT: it stays one.
        const QString dahil = AExpenseRows.Text(2, r).trimmed();
        // One letter is enough, since CalculateRow compares with "E": a cell "Evet" is kept as
        // "E".
        e->fKDVDahil = dahil.isEmpty() ? QStringLiteral("E") : dahil.left(1);
        e->fKDV = AExpenseRows.Number(3, r);
        e->fMiktar = AExpenseRows.Number(4, r);
        e->fFiyat = AExpenseRows.Number(5, r);
        e->fAraToplam = AExpenseRows.Number(6, r);
        e->fKDVTutar = AExpenseRows.Number(7, r);
        e->fToplamTutar = AExpenseRows.Number(8, r);
        e->fAciklama = AExpenseRows.Text(9, r);
        e->fIsMaliyet = !AExpenseRows.Number(10, r).IsZero();
        e->fMasrafTipID = type;
        e->fIsDelete = AExpenseRows.Text(12, r).trimmed();
        e->fID = AExpenseRows.Number(13, r).ToInt64();
        e->fIsToplam = AExpenseRows.Text(14, r).trimmed();
        list->AddMasrafDetay(std::move(e));
    }
    return list;
}

// For a difference of new cost minus previous cost, as CalculateRow writes it: light red when the
// cost rose, light green when it fell, no colour when equal.
std::optional<QColor> MaliyetFarkiColor(const TDecimal &AFark) {
    if (TDecimal() < AFark)
        return QColor(0xFF, 0xB7, 0xB7);
    if (AFark < TDecimal())
        return QColor(0xCC, 0xFF, 0xCC);
    return std::nullopt;
}

// The invoice and waybill lists have their first two choices in opposite order, so the two
// functions cannot be swapped: index 0 is Haric here and Dahil on the waybill. Other indexes, -1
// included, give None.
TKDVDahil InvoiceKDVDahil(int AItemIndex) {
    return AItemIndex == 0 ? TKDVDahil::Haric
                           : (AItemIndex == 1 ? TKDVDahil::Dahil : TKDVDahil::None);
}

TKDVDahil WaybillKDVDahil(int AItemIndex) {
    return AItemIndex == 0 ? TKDVDahil::Dahil
                           : (AItemIndex == 1 ? TKDVDahil::Haric : TKDVDahil::None);
}

TLineArithmetic::TLineArithmetic(TLineRows &ARows, const TLineColumns &AColumns)
    : fRows(ARows), fColumns(AColumns) {}

// Ties go to the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36.
TDecimal TLineArithmetic::Round2(const TDecimal &AValue) {
    return AValue.Rounded(2, TRounding::HalfEven);
}

TDecimal TLineArithmetic::Quotient(const TDecimal &A, const TDecimal &B) {
    // No result turns into zero. A caller that has to tell the two apart must test the divisor
    // first, as UnitCost does.
    return DivideSignificant(A, B).value_or(TDecimal());
}

TDecimal TLineArithmetic::Product(const TDecimal &A, const TDecimal &B, TLineRounding ARounding) {
    if (ARounding == TLineRounding::Significant)
        return A * B;
    // In this mode each step of the chain is rounded to four decimals, not just the end result:
    // 0.333 x 0.333 gives 0.1109 instead of 0.110889.
    return TDecimal::Multiply(A, B, 4, TRounding::HalfEven);
}

TDecimal TLineArithmetic::Quotient(const TDecimal &A, const TDecimal &B, TLineRounding ARounding) {
    if (ARounding == TLineRounding::Significant)
        return Quotient(A, B);
    return TDecimal::Divide(A, B, 4, TRounding::HalfEven).value_or(TDecimal());
}

std::optional<TDecimal> TLineArithmetic::UnitCost(const TDecimal &ANet, const TDecimal &AUnits,
                                                  TLineRounding ARounding) {
    // No units means no cost at all, which differs from a cost of zero; CostPrice passes the
    // distinction on.
    if (AUnits.IsZero())
        return std::nullopt;
    return Quotient(ANet, AUnits, ARounding);
}

// A negative column number stands for a column the form does not have. It reads as zero here and
// Put ignores it, so the calculations need no test of their own for most columns.
TDecimal TLineArithmetic::Cell(int ACol, int ARow) const {
    return ACol < 0 ? TDecimal() : fRows.Number(ACol, ARow);
}

void TLineArithmetic::Put(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
    if (ACol >= 0)
        fRows.SetNumber(ACol, ARow, AValue, AFormat);
}

TDecimal TLineArithmetic::Sum(int ACol) const {
    TDecimal sum;
    const int count = fRows.RowCount();
    // No row is left out, so empty or deleted rows count with whatever their cell holds.
    for (int r = 1; r < count; ++r)
        sum += Cell(ACol, r);
    return sum;
}

std::optional<TDecimal> TLineArithmetic::CostPrice(const TDecimal &ANet, int ARow,
                                                   const TDecimal &AQuantity,
                                                   const TDecimal &AFree) const {
    // A unit without a multiplier and no free goods leave nothing to divide
    // by: the cost shows as for a line without a quantity.
    if (AQuantity.IsZero())
        return std::nullopt;
    // The quantity is converted by the unit's multiplier, while free goods are added as they are:
    // net 100, multiplier 12, quantity 2 and 1 free give 100 / 25 = 4.
    const std::optional<TDecimal> unit =
        UnitCost(ANet, Cell(fColumns.BirimCarpan, ARow) * AQuantity + AFree);
    if (!unit)
        return std::nullopt;
    const TDecimal &cost = *unit;
    // A negative CostDecimals leaves the cost unrounded.
    return fColumns.CostDecimals >= 0 ? cost.Rounded(fColumns.CostDecimals, TRounding::HalfEven)
                                      : cost;
}

// Reads no cells, so CalculateRow and CalculateIsk share it. S is the sum of the amounts of the
// document's lines and may be zero, in which case the document's discount amount is not spread.
TLineAmounts TLineArithmetic::Amounts(const TLineInputs &AInputs, const TDecimal &S,
                                      const TDocumentValues &AValues, TLineRounding ARounding) {
    const auto mul = [ARounding](const TDecimal &A, const TDecimal &B) {
        return Product(A, B, ARounding);
    };
    const auto div = [ARounding](const TDecimal &A, const TDecimal &B) {
        return Quotient(A, B, ARounding);
    };
    TLineAmounts a;
    const TDecimal &Q = AInputs.Miktar;
    const TDecimal &A = a.Tutar = mul(Q, AInputs.Fiyat);

    // The external discount lowers only the cost price.
    a.HariciIskTutar = div(mul(A, AInputs.HariciIsk), kHundred);
    // The percentage applies to the whole amount, HariciIskTL to each unit: A = 100, Q = 10, 5
    // percent and 0.2 leave 100 - 5 - 2 = 93, so HariciIskToplam is 7. N below does not contain
    // it; the callers take it off for the cost price.
    const TDecimal X = A - a.HariciIskTutar - mul(AInputs.HariciIskTL, Q);
    a.HariciIskToplam = A - X;

    // The line's own discounts start again from the amount, one after the other.
    TDecimal N = A;
    // Each percentage applies to what the previous one left: 100 with 10 and 5 percent loses 10,
    // then 4.5, leaving 85.5.
    for (size_t k = 0; k < AInputs.Isk.size(); ++k) {
        a.IskTutar[k] = div(mul(N, AInputs.Isk[k]), kHundred);
        N = N - a.IskTutar[k];
    }
    N = N - AInputs.IskTL;
    // The starting point of the document's discounts, so that FatIskToplam holds those and not the
    // line's own.
    const TDecimal L = N;
    a.SatirIskToplam = A - N;

    // These are chained too. Going on from L = 85, 10 percent takes 8.5 and leaves 76.5; a
    // FatIskTL of 20 with A = 100 and S = 400 then takes 5, so FatIskToplam is 13.5.
    for (size_t k = 0; k < AValues.FatIsk.size(); ++k) {
        a.FatIskTutar[k] = div(mul(AValues.FatIsk[k], N), kHundred);
        N = N - a.FatIskTutar[k];
    }
    // The discount amount by the line's part of the amounts, FT / S x A,
    // worked out as one quotient.
    if (!S.IsZero())
        N = N - div(mul(AValues.FatIskTL, A), S);
    a.FatIskToplam = L - N;

    // Taken off after both subtotals, so neither SatirIskToplam nor FatIskToplam includes it.
    a.Net = N - AInputs.UrunIskTutar;
    // The value of the free goods at the line's price, for display. It does not reduce Net; free
    // goods lower the cost through the units in CostPrice.
    a.MalFazIskTutar = mul(AInputs.MalFazIsk, AInputs.Fiyat);
    return a;
}

TLineInputs TLineArithmetic::Inputs(int ARow) const {
    const TLineColumns &c = fColumns;
    TLineInputs in;
    in.Miktar = Cell(c.Miktar, ARow);
    in.Fiyat = Cell(c.Fiyat, ARow);
    for (size_t k = 0; k < in.Isk.size(); ++k)
        in.Isk[k] = Cell(c.Isk[k], ARow);
    in.IskTL = Cell(c.IskTutar, ARow);
    in.MalFazIsk = Cell(c.MalFazIsk, ARow);
    in.HariciIsk = Cell(c.HariciIskYuzde, ARow);
    in.HariciIskTL = Cell(c.HariciIskTutar, ARow);
    in.UrunIskTutar = Cell(c.UrunIskTutar, ARow);
    return in;
}

bool TLineArithmetic::CalculateRow(int ARow, const TDocumentValues &AValues) {
    return CalculateRow(ARow, AValues, nullptr);
}

bool TLineArithmetic::CalculateRow(int ARow, const TDocumentValues &AValues,
                                   TDecimal *ARunningSum) {
    const TLineColumns &c = fColumns;
    // A skipped row is left untouched, its number included, and the caller learns it from the
    // false.
    if (c.SkipsEmptyRows &&
        (fRows.IsEmpty(c.StokID, ARow) || (c.IsDelete >= 0 && !fRows.IsEmpty(c.IsDelete, ARow))))
        return false;
    const TMasrafDetayList none;
    // A row may have no list of its own; the empty one then adds nothing to the sums below.
    const TMasrafDetayList *own = c.SharesExpenses ? fRows.Expenses(ARow) : nullptr;
    const TMasrafDetayList &list = own ? *own : none;

    const TLineInputs in = Inputs(ARow);
    const TDecimal &Q = in.Miktar;
    const TDecimal V = Cell(c.KDV, ARow);
    // Must be read before the Put below overwrites it, as the running sum changes by the
    // difference.
    const TDecimal before = ARunningSum ? Cell(c.AraToplam, ARow) : TDecimal();
    const TDecimal A = Q * in.Fiyat;
    Put(c.AraToplam, ARow, A, TCellFormat::Amount);
    TDecimal S;
    // With a sum of 300, an old amount of 100 and a new one of 120, the sum becomes 320 without
    // going through the column again. The cell is read back instead of using A, so the result
    // agrees with what Sum reads.
    if (ARunningSum) {
        *ARunningSum = *ARunningSum - before + Cell(c.AraToplam, ARow);
        S = *ARunningSum;
    } else {
        S = Sum(c.AraToplam);
    }

    const TLineAmounts amounts = Amounts(in, S, AValues);
    const TDecimal &H = amounts.HariciIskToplam;
    Put(c.AltIskTutar, ARow, amounts.FatIskToplam);
    TDecimal N = amounts.Net;

    TDecimal M;
    // The document's expenses are shared by amount, the line's own added whole: document expenses
    // of 40 with A = 100 and S = 400 give 10, and 5 of its own makes M = 15.
    if (c.SharesExpenses && !S.IsZero()) {
        const TDecimal net = N;
        N = N + Quotient(KDVHaricMasrafMaliyetTutar(AValues) * A, S) + list.KDVHaricToplamTutar();
        M = N - net;
    }
    Put(c.MasrafTutari, ARow, M);

    const TDecimal F = Cell(c.MalFazIsk, ARow);
    // Here N still includes the expenses, so they raise the cost price, while the external
    // discount H lowers it. Without units a zero is written in the cost format.
    if (const std::optional<TDecimal> cost = CostPrice(N - H, ARow, Q, F))
        Put(c.MaliyetFiyati, ARow, *cost);
    else
        Put(c.MaliyetFiyati, ARow, TDecimal(), TCellFormat::Cost);
    // Reads back the cost cell written just above, so this has to stay after it.
    if (c.MaliyetFarki >= 0)
        Put(c.MaliyetFarki, ARow,
            (Cell(c.MaliyetFiyati, ARow) - Cell(c.OncekiMaliyet, ARow))
                .Rounded(4, TRounding::HalfEven));

    N = N - M; // the expenses do not stay in the discounted amount

    TVat v = Vat(AValues.KDVDahil, A, N, V);

    if (c.SharesExpenses) {
        // The document's expenses that go into the total, by the line's part.
        if (!S.IsZero() &&
            !Quotient(KDVHaricGenelToplamaDahilMaliyetTutar(AValues) * A, S).IsZero() &&
            AValues.Masraflar) {
            // Only counted expenses marked "1" go into the line total.
            for (const auto &e : AValues.Masraflar->All()) {
                if (!e->IsCounted() || e->fIsToplam != QLatin1String("1"))
                    continue;
                // An expense priced with VAT is shared in full, another one without its VAT: a
                // total of 120 with VAT 20 counts as 100, and a line with A / S = 100 / 400 gets
                // 25 of it.
                const TDecimal gross = e->fKDVDahil == QLatin1String("E")
                                           ? e->fToplamTutar
                                           : e->fToplamTutar - e->fKDVTutar;
                v.T = v.T + Quotient(gross * A, S);
            }
        }
        v.T = v.T + list.KDVHaricGenelToplamaDahilMaliyetTutar();
    }

    Put(c.ToplamTutar, ARow, v.T);
    Put(c.IndirimToplami, ARow, v.I);
    Put(c.KDVTutar, ARow, v.K);
    Put(c.HariciIskToplami, ARow, H);

    const TDecimal R = Cell(c.DovizKuru, ARow);
    // Without a positive rate the amount itself is written: 100 at a rate of 4 gives 25, at a rate
    // of 0 it stays 100.
    Put(c.DovizTutari, ARow, TDecimal() < R ? Quotient(A, R) : A, TCellFormat::Amount);
    Put(c.No, ARow, TDecimal(ARow), TCellFormat::RowNumber);
    return true;
}

// Adds up cells already written and rounds the sums, not the single lines.
TDocumentTotals TLineArithmetic::CalculateTotal(const TDocumentValues &AValues) const {
    const TLineColumns &c = fColumns;
    TDocumentTotals t;
    t.IndTutar = Round2(Sum(c.IndirimToplami));
    t.AraToplam = Round2(Sum(c.AraToplam));
    switch (c.Totals) {
    case TLineColumns::TTotals::Plain:
        t.KDVTutar = Round2(Sum(c.KDVTutar));
        t.ToplamTutar = Round2(Sum(c.ToplamTutar));
        // Returns before the foreign currency total, which these forms do not work out here.
        return t;
    case TLineColumns::TTotals::Invoice:
        // The withheld VAT lowers both the VAT and the grand total.
        t.KDVTutar =
            Round2(Sum(c.KDVTutar) - AValues.KDVTevkifati + MasrafKDVToplami(true, AValues));
        // The rounding amount goes in before the rounding, the increase after it.
        t.ToplamTutar = Round2(AValues.YuvarlamaTutari + Sum(c.ToplamTutar) - AValues.KDVTevkifati +
                               MasrafKDVToplami(false, AValues)) +
                        AValues.ArttirimTutari;
        break;
    case TLineColumns::TTotals::InvoiceModel:
        // Like Invoice, but without the VAT of the expenses and without the increase.
        t.KDVTutar = Round2(Sum(c.KDVTutar) - AValues.KDVTevkifati);
        t.ToplamTutar = Round2(AValues.YuvarlamaTutari + Sum(c.ToplamTutar) - AValues.KDVTevkifati);
        break;
    }
    // Divides the total after its rounding; the quotient itself is not rounded to two decimals.
    if (TDecimal() < AValues.DovizKuru)
        t.DovizToplam = Quotient(t.ToplamTutar, AValues.DovizKuru);
    return t;
}

TDocumentTotals TLineArithmetic::ReCalculateAllRow(const TDocumentValues &AValues) {
    {
        // The inner block ends this bracket before CalculateTotal reads the columns.
        TLineUpdate bracket(fRows);
        const int count = fRows.RowCount();
        // CalculateRow only adjusts this sum by each row's difference, so it has to start as the
        // full sum of the column.
        TDecimal sum = Sum(fColumns.AraToplam);
        for (int r = 1; r < count; ++r)
            if (!fRows.IsEmpty(fColumns.StokID, r))
                CalculateRow(r, AValues, &sum);
    }
    return CalculateTotal(AValues);
}

TDocumentTotals TLineArithmetic::ChangeVatClass(
    const TDocumentValues &AValues,
    const std::function<std::optional<TDecimal>(const QString &)> &ARateOf,
    const std::function<void(int APosition, int AMaximum)> &AProgress) {
    {
        // Sets the progress back to 0 when the block is left, also when ARateOf or a calculation
        // throws.
        struct TProgressReset {
            const std::function<void(int, int)> &Progress;
            int Maximum;
            ~TProgressReset() {
                if (Progress)
                    Progress(0, Maximum);
            }
        };
        TLineUpdate bracket(fRows);
        const int count = fRows.RowCount();
        const TProgressReset reset{AProgress, count};
        for (int r = 1; r < count; ++r) {
            if (AProgress)
                AProgress(r, count);
            if (fRows.IsEmpty(fColumns.StokID, r))
                continue;
            // A stock without a rate keeps the VAT it had; its row is calculated again all the
            // same.
            if (const std::optional<TDecimal> rate = ARateOf(fRows.Text(fColumns.StokID, r)))
                Put(fColumns.KDV, r, *rate);
            CalculateRow(r, AValues);
        }
    }
    return CalculateTotal(AValues);
}

std::optional<TDocumentTotals> TLineArithmetic::Tevkifat(TPrompt &APrompt,
                                                         TDocumentValues &AValues) const {
    const std::optional<QString> answer =
        APrompt.InputBox(QStringLiteral("KDV Tevkifat Oranı"),
                         QStringLiteral("KDV Tevkifat Oranını Giriniz"), QString());
    // Cancelled: AValues keeps its former withholding.
    if (!answer)
        return std::nullopt;
    // Text that is no number counts as 0 and so removes the withholding.
    const TDecimal rate = TextToDecimalDef(*answer, TDecimal());
    // Cleared first because invoice totals subtract it. With a VAT of 200 and a rate of 50 the
    // result is 100; asked again without clearing, the rate would apply to the remaining 100 and
    // give 50.
    AValues.KDVTevkifati = TDecimal();
    const TDocumentTotals before = CalculateTotal(AValues);
    AValues.KDVTevkifati = Round2(Quotient(before.KDVTutar * rate, kHundred));
    return CalculateTotal(AValues);
}

TDecimal TLineArithmetic::KDVHaricMasrafMaliyetTutar(const TDocumentValues &AValues) const {
    return AValues.Masraflar ? AValues.Masraflar->KDVHaricToplamTutar() : TDecimal();
}

TDecimal
TLineArithmetic::KDVHaricGenelToplamaDahilMaliyetTutar(const TDocumentValues &AValues) const {
    return AValues.Masraflar ? AValues.Masraflar->KDVHaricGenelToplamaDahilMaliyetTutar()
                             : TDecimal();
}

// Covers the lines' own lists and the document's list together; ISKDV is handed on unchanged to
// each.
TDecimal TLineArithmetic::MasrafKDVToplami(bool ISKDV, const TDocumentValues &AValues) const {
    TDecimal sum;
    const int count = fRows.RowCount();
    for (int r = 1; r < count; ++r)
        if (const TMasrafDetayList *list = fRows.Expenses(r))
            sum += list->KDVTutari(ISKDV);
    if (AValues.Masraflar)
        sum += AValues.Masraflar->KDVTutari(ISKDV);
    return sum;
}

// ---------------------------------------------------------------------------
// The discount panel

TIskontoPanel TLineArithmetic::LoadIskonto(int ARow, const TDocumentValues &AValues) const {
    // Copies stored results and calculates nothing. The amounts of the single discount steps and
    // the cost price are not set here; CalculateIsk fills them.
    const TLineColumns &c = fColumns;
    TIskontoPanel p;
    p.BirimFiyat = Cell(c.Fiyat, ARow);
    p.Miktar = Cell(c.Miktar, ARow);
    for (size_t k = 0; k < p.Isk.size(); ++k)
        p.Isk[k] = Cell(c.Isk[k], ARow);
    p.IskTL = Cell(c.IskTutar, ARow);
    p.MalFazIsk = Cell(c.MalFazIsk, ARow);
    p.UrunIskTutar = Cell(c.UrunIskTutar, ARow);
    p.MasrafTutari = Cell(c.MasrafTutari, ARow);
    p.HariciIsk = Cell(c.HariciIskYuzde, ARow);
    p.HariciIskTL = Cell(c.HariciIskTutar, ARow);
    p.HariciIskToplam = Cell(c.HariciIskToplami, ARow);
    // The stored discount total includes the document's share, so that is taken off: 28.5 - 13.5 =
    // 15.
    p.SatirIskToplam = Cell(c.IndirimToplami, ARow) - Cell(c.AltIskTutar, ARow);
    p.FatIskToplam = Cell(c.AltIskTutar, ARow);
    p.FatIsk = AValues.FatIsk;
    p.Tutar = Cell(c.AraToplam, ARow);
    p.IskToplam = Cell(c.IndirimToplami, ARow);
    // Despite its name this field holds the line total, here as in CalculateIsk.
    p.MaliyetTutar = Cell(c.ToplamTutar, ARow);
    return p;
}

void TLineArithmetic::CalculateIsk(int ARow, TIskontoPanel &APanel,
                                   const TDocumentValues &AValues) {
    const TLineColumns &c = fColumns;
    const TDecimal &Q = APanel.Miktar;
    const TDecimal A = Q * APanel.BirimFiyat;
    // Written to the grid before the sum, because Sum reads the cells and would otherwise count
    // the line's old amount. It is the one cell this method changes.
    Put(c.AraToplam, ARow, A, TCellFormat::Amount);
    const TDecimal S = Sum(c.AraToplam);

    TLineInputs in{Q,
                   APanel.BirimFiyat,
                   APanel.Isk,
                   APanel.IskTL,
                   APanel.MalFazIsk,
                   APanel.HariciIsk,
                   APanel.HariciIskTL,
                   APanel.UrunIskTutar};
    TDocumentValues shown = AValues;
    // The percentages come from the panel, while the discount amount FatIskTL stays the
    // document's.
    shown.FatIsk = APanel.FatIsk;
    const TLineAmounts a = Amounts(in, S, shown);
    APanel.HariciIskTutar = a.HariciIskTutar;
    APanel.HariciIskToplam = a.HariciIskToplam;
    APanel.IskTutar = a.IskTutar;
    APanel.SatirIskToplam = a.SatirIskToplam;
    APanel.FatIskTutar = a.FatIskTutar;
    APanel.FatIskToplam = a.FatIskToplam;
    APanel.MalFazIskTutar = a.MalFazIskTutar;
    // Based on the discounted net, without the expense share CalculateRow adds; no units shows as
    // zero.
    APanel.MaliyetFiyati =
        CostPrice(a.Net - a.HariciIskToplam, ARow, Q, APanel.MalFazIsk).value_or(TDecimal());

    const TVat v = Vat(AValues.KDVDahil, A, a.Net, Cell(c.KDV, ARow));
    APanel.Tutar = A;
    APanel.IskToplam = v.I;
    APanel.MaliyetTutar = v.T;
}

// Stores the entries along with the expense and document discount amounts, but not the line's
// totals; CalculateRow has to follow to bring those up to date. Price and quantity are not
// written, as the panel does not let them be changed.
void TLineArithmetic::WriteIskonto(int ARow, const TIskontoPanel &APanel) {
    const TLineColumns &c = fColumns;
    for (size_t k = 0; k < APanel.Isk.size(); ++k)
        Put(c.Isk[k], ARow, APanel.Isk[k]);
    Put(c.MalFazIsk, ARow, APanel.MalFazIsk);
    Put(c.IskTutar, ARow, APanel.IskTL);
    Put(c.HariciIskYuzde, ARow, APanel.HariciIsk);
    Put(c.HariciIskTutar, ARow, APanel.HariciIskTL);
    Put(c.UrunIskTutar, ARow, APanel.UrunIskTutar);
    Put(c.MasrafTutari, ARow, APanel.MasrafTutari);
    Put(c.AltIskTutar, ARow, APanel.FatIskToplam);
}
