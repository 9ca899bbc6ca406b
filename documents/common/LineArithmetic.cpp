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
        v.K = TLineArithmetic::Quotient(N * V, kHundred);
        v.I = A - N;
        v.T = A - v.I + v.K;
        break;
    case TKDVDahil::Dahil:
        v.K = N - TLineArithmetic::Quotient(N, TLineArithmetic::Quotient(V, kHundred) + 1);
        v.I = A - N;
        v.T = A - v.I;
        break;
    case TKDVDahil::None:
        break;
    }
    return v;
}
} // namespace

std::shared_ptr<TMasrafDetayList> MasrafDetayListOf(const TLineRows &AExpenseRows) {
    auto list = std::make_shared<TMasrafDetayList>();
    const int count = AExpenseRows.RowCount();
    for (int r = 1; r < count; ++r) {
        const qint64 type = AExpenseRows.Number(11, r).ToInt64();
        if (type < 1)
            continue;
        auto e = std::make_unique<TMasrafDetay>();
        e->fMasrafTipi = AExpenseRows.Text(1, r);
        e->fKDVDahil = AExpenseRows.Text(2, r).trimmed().left(1);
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

TDecimal TLineArithmetic::Round2(const TDecimal &AValue) {
    return AValue.Rounded(2, TRounding::HalfEven);
}

TDecimal TLineArithmetic::Quotient(const TDecimal &A, const TDecimal &B) {
    return DivideSignificant(A, B).value_or(TDecimal());
}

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
    for (int r = 1; r < count; ++r)
        sum += Cell(ACol, r);
    return sum;
}

std::optional<TDecimal> TLineArithmetic::CostPrice(const TDecimal &ANet, int ARow,
                                                   const TDecimal &AQuantity,
                                                   const TDecimal &AFree) const {
    // A unit without a multiplier and no free goods leave nothing to divide
    // by: the cost shows as for a line without a quantity.
    const TDecimal units = Cell(fColumns.BirimCarpan, ARow) * AQuantity + AFree;
    if (AQuantity.IsZero() || units.IsZero())
        return std::nullopt;
    const TDecimal cost = Quotient(ANet, units);
    return fColumns.CostDecimals >= 0 ? cost.Rounded(fColumns.CostDecimals, TRounding::HalfEven)
                                      : cost;
}

bool TLineArithmetic::CalculateRow(int ARow, const TDocumentValues &AValues) {
    const TLineColumns &c = fColumns;
    if (c.SkipsEmptyRows &&
        (fRows.IsEmpty(c.StokID, ARow) || (c.IsDelete >= 0 && !fRows.IsEmpty(c.IsDelete, ARow))))
        return false;
    const TMasrafDetayList none;
    const TMasrafDetayList *own = c.SharesExpenses ? fRows.Expenses(ARow) : nullptr;
    const TMasrafDetayList &list = own ? *own : none;

    const TDecimal Q = Cell(c.Miktar, ARow);
    const TDecimal P = Cell(c.Fiyat, ARow);
    const TDecimal V = Cell(c.KDV, ARow);
    const TDecimal A = Q * P;
    Put(c.AraToplam, ARow, A, TCellFormat::Amount);
    const TDecimal S = Sum(c.AraToplam);

    // The external discount lowers only the cost price.
    TDecimal X = A - Quotient(A * Cell(c.HariciIskYuzde, ARow), kHundred);
    X = X - Cell(c.HariciIskTutar, ARow) * Q;
    const TDecimal H = A - X;

    // The line's own discounts start again from the amount.
    TDecimal N = A;
    for (const int col : c.Isk)
        N = N - Quotient(N * Cell(col, ARow), kHundred);
    N = N - Cell(c.IskTutar, ARow);
    const TDecimal L = N;

    for (const TDecimal &f : AValues.FatIsk)
        N = N - Quotient(f * N, kHundred);
    // The discount amount by the line's part of the amounts, FT / S x A,
    // worked out as one quotient.
    if (!S.IsZero())
        N = N - Quotient(AValues.FatIskTL * A, S);
    Put(c.AltIskTutar, ARow, L - N);

    N = N - Cell(c.UrunIskTutar, ARow);

    TDecimal M;
    if (c.SharesExpenses && !S.IsZero()) {
        const TDecimal before = N;
        N = N + Quotient(KDVHaricMasrafMaliyetTutar(AValues) * A, S) + list.KDVHaricToplamTutar();
        M = N - before;
    }
    Put(c.MasrafTutari, ARow, M);

    const TDecimal F = Cell(c.MalFazIsk, ARow);
    if (const std::optional<TDecimal> cost = CostPrice(N - H, ARow, Q, F))
        Put(c.MaliyetFiyati, ARow, *cost);
    else
        Put(c.MaliyetFiyati, ARow, TDecimal(), TCellFormat::Cost);

    N = N - M; // the expenses do not stay in the discounted amount

    TVat v = Vat(AValues.KDVDahil, A, N, V);

    if (c.SharesExpenses) {
        // The document's expenses that go into the total, by the line's part.
        if (!S.IsZero() &&
            !Quotient(KDVHaricGenelToplamaDahilMaliyetTutar(AValues) * A, S).IsZero() &&
            AValues.Masraflar) {
            for (const auto &e : AValues.Masraflar->All()) {
                if (!e->IsCounted() || e->fIsToplam != QLatin1String("1"))
                    continue;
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
    Put(c.DovizTutari, ARow, TDecimal() < R ? Quotient(A, R) : A, TCellFormat::Amount);
    Put(c.No, ARow, TDecimal(ARow), TCellFormat::RowNumber);
    return true;
}

TDocumentTotals TLineArithmetic::CalculateTotal(const TDocumentValues &AValues) const {
    const TLineColumns &c = fColumns;
    TDocumentTotals t;
    t.IndTutar = Round2(Sum(c.IndirimToplami));
    t.AraToplam = Round2(Sum(c.AraToplam));
    switch (c.Totals) {
    case TLineColumns::TTotals::Plain:
        t.KDVTutar = Round2(Sum(c.KDVTutar));
        t.ToplamTutar = Round2(Sum(c.ToplamTutar));
        return t;
    case TLineColumns::TTotals::Invoice:
        t.KDVTutar =
            Round2(Sum(c.KDVTutar) - AValues.KDVTevkifati + MasrafKDVToplami(true, AValues));
        // The rounding amount goes in before the rounding, the increase after it.
        t.ToplamTutar = Round2(AValues.YuvarlamaTutari + Sum(c.ToplamTutar) - AValues.KDVTevkifati +
                               MasrafKDVToplami(false, AValues)) +
                        AValues.ArttirimTutari;
        break;
    case TLineColumns::TTotals::InvoiceModel:
        t.KDVTutar = Round2(Sum(c.KDVTutar) - AValues.KDVTevkifati);
        t.ToplamTutar = Round2(AValues.YuvarlamaTutari + Sum(c.ToplamTutar) - AValues.KDVTevkifati);
        break;
    }
    if (TDecimal() < AValues.DovizKuru)
        t.DovizToplam = Quotient(t.ToplamTutar, AValues.DovizKuru);
    return t;
}

TDocumentTotals TLineArithmetic::ReCalculateAllRow(const TDocumentValues &AValues) {
    {
        TLineUpdate bracket(fRows);
        const int count = fRows.RowCount();
        for (int r = 1; r < count; ++r)
            if (!fRows.IsEmpty(fColumns.StokID, r))
                CalculateRow(r, AValues);
    }
    return CalculateTotal(AValues);
}

TDocumentTotals TLineArithmetic::ChangeVatClass(
    const TDocumentValues &AValues,
    const std::function<std::optional<TDecimal>(const QString &)> &ARateOf,
    const std::function<void(int APosition, int AMaximum)> &AProgress) {
    {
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
    if (!answer)
        return std::nullopt;
    const TDecimal rate = TextToDecimalDef(*answer, TDecimal());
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
    p.SatirIskToplam = Cell(c.IndirimToplami, ARow) - Cell(c.AltIskTutar, ARow);
    p.FatIskToplam = Cell(c.AltIskTutar, ARow);
    p.FatIsk = AValues.FatIsk;
    p.Tutar = Cell(c.AraToplam, ARow);
    p.IskToplam = Cell(c.IndirimToplami, ARow);
    p.MaliyetTutar = Cell(c.ToplamTutar, ARow);
    return p;
}

void TLineArithmetic::CalculateIsk(int ARow, TIskontoPanel &APanel,
                                   const TDocumentValues &AValues) {
    const TLineColumns &c = fColumns;
    const TDecimal &Q = APanel.Miktar;
    const TDecimal A = Q * APanel.BirimFiyat;
    Put(c.AraToplam, ARow, A, TCellFormat::Amount);
    const TDecimal S = Sum(c.AraToplam);

    APanel.HariciIskTutar = Quotient(A * APanel.HariciIsk, kHundred);
    const TDecimal X = A - APanel.HariciIskTutar - APanel.HariciIskTL * Q;
    APanel.HariciIskToplam = A - X;
    const TDecimal &H = APanel.HariciIskToplam;

    TDecimal N = A;
    for (size_t k = 0; k < APanel.Isk.size(); ++k) {
        APanel.IskTutar[k] = Quotient(N * APanel.Isk[k], kHundred);
        N = N - APanel.IskTutar[k];
    }
    N = N - APanel.IskTL;
    const TDecimal L = N;
    APanel.SatirIskToplam = A - N;

    for (size_t k = 0; k < APanel.FatIsk.size(); ++k) {
        APanel.FatIskTutar[k] = Quotient(APanel.FatIsk[k] * N, kHundred);
        N = N - APanel.FatIskTutar[k];
    }
    if (!S.IsZero())
        N = N - Quotient(AValues.FatIskTL * A, S);
    APanel.FatIskToplam = L - N;

    N = N - APanel.UrunIskTutar;
    APanel.MalFazIskTutar = APanel.MalFazIsk * APanel.BirimFiyat;
    APanel.MaliyetFiyati = CostPrice(N - H, ARow, Q, APanel.MalFazIsk).value_or(TDecimal());

    const TVat v = Vat(AValues.KDVDahil, A, N, Cell(c.KDV, ARow));
    APanel.Tutar = A;
    APanel.IskToplam = v.I;
    APanel.MaliyetTutar = v.T;
}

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
