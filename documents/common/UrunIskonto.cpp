/*
 * Spreads the amount of one line over the other lines as discounts. Open comes first: it copies
 * the amount and the other lines into fRows, and the ticks are then changed on that copy. Uygula
 * computes the shares from the ticks, and Tamam writes them into the line grid and recalculates.
 * The copy remembers lines by row number, so the grid's rows must not move between Open and Tamam.
 */
#include "documents/common/UrunIskonto.h"
#include "core/ui/Prompt.h"

TUrunIskonto::TUrunIskonto(TLineArithmetic &AArithmetic, int AStokKodu, int AStokAdi)
    : fArithmetic(AArithmetic), fStokKoduCol(AStokKodu), fStokAdiCol(AStokAdi) {}

bool TUrunIskonto::Open(int ARow) {
    TLineRows &rows = fArithmetic.Rows();
    const TLineColumns &c = fArithmetic.Columns();
    if (rows.IsEmpty(c.StokID, ARow) || rows.Number(c.AraToplam, ARow).IsZero())
        return false;
    fStokKodu = rows.Text(fStokKoduCol, ARow);
    fStokAdi = rows.Text(fStokAdiCol, ARow);
    fTutar = rows.Number(c.AraToplam, ARow);
    fRows.clear();
    const int count = rows.RowCount();
    for (int r = 1; r < count; ++r) {
        if (r == ARow || rows.IsEmpty(c.StokID, r) || rows.Number(c.AraToplam, r).IsZero())
            continue;
        TRow row;
        row.No = r;
        row.StokKodu = rows.Text(fStokKoduCol, r);
        row.StokAdi = rows.Text(fStokAdiCol, r);
        row.AraToplam = rows.Number(c.AraToplam, r);
        fRows.push_back(row);
    }
    Uygula();
    return true;
}

void TUrunIskonto::Uygula() {
    // With a Tutar of 30 and ticked amounts of 100 and 200, the sum is 300 and the shares are 10
    // and 20.
    TDecimal ticked;
    for (const TRow &row : fRows)
        if (row.Onay)
            ticked += row.AraToplam;
    // The sum is the divisor below, so zero has to leave here.
    if (ticked.IsZero())
        return;
    // amount x Tutar / ticked as one quotient: the shares add up to the
    // amount given away in every digit a quotient keeps.
    for (TRow &row : fRows)
        if (!row.AraToplam.IsZero())
            row.IndirimTutari =
                row.Onay ? TLineArithmetic::Quotient(row.AraToplam * fTutar, ticked) : TDecimal();
}

TDocumentTotals TUrunIskonto::Tamam(const TDocumentValues &AValues) {
    // Shared out again, so that ticks changed since the last Uygula count.
    Uygula();
    TLineRows &rows = fArithmetic.Rows();
    const int col = fArithmetic.Columns().UrunIskTutar;
    for (const TRow &row : fRows)
        rows.SetNumber(col, row.No, rows.Number(col, row.No) + row.IndirimTutari,
                       TCellFormat::Plain);
    return fArithmetic.ReCalculateAllRow(AValues);
}

void TUrunIskonto::OnayHeaderClick() {
    // A row without a stock code keeps its tick, while the tag flips all the same.
    for (TRow &row : fRows)
        if (!row.StokKodu.isEmpty())
            row.Onay = fTag == 1;
    fTag = fTag == 1 ? 0 : 1;
}

std::optional<TDocumentTotals> TUrunIskonto::Temizle(TPrompt &APrompt,
                                                     const TDocumentValues &AValues) {
    // The question comes before any change; an empty result tells the caller that the lines are as
    // they were.
    if (!APrompt.Question(QStringLiteral("Uyarı"),
                          QStringLiteral("Ürüne Ürün İskontolarını Temizlemek İstiyor musunuz?")))
        return std::nullopt;
    TLineRows &rows = fArithmetic.Rows();
    const int count = rows.RowCount();
    // Row 0 holds the titles. The rows are cleared whether or not they have a stock.
    for (int r = 1; r < count; ++r)
        rows.SetNumber(fArithmetic.Columns().UrunIskTutar, r, TDecimal(), TCellFormat::Plain);
    return fArithmetic.ReCalculateAllRow(AValues);
}
