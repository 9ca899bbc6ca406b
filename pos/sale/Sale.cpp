/*
 * Keeps the rows of one sale together with what follows from them: totals, the active row, the
 * price type's name and the pole-display text. Amounts are worked out by SaleArithmetic over Rows,
 * and the view is told only after Totals holds the new result. Row 0 is the header, so item rows
 * run from 1 to RowCount() - 1.
 */
#include "pos/sale/Sale.h"
#include "core/db/StoredProc.h"
#include "core/outside/RegisterFiles.h"
#include "core/text/TextRoutines.h"

using namespace SaleCol;

TSaleSeams &DefaultSaleSeams() {
    // Built on the first call and shared: a TSale made with it holds a reference, so a later
    // change here reaches that sale too.
    static TSaleSeams seams;
    return seams;
}

void SaleBeeps() {
    TBeeper &beeper = Beeper();
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            beeper.Pause(100);
        beeper.Beep(1000, 200);
    }
}

// All four arguments are kept as references and must outlive the sale.
TSale::TSale(TConnection &AConn, const TSaleSettings &ASettings, const TSaleSeams &ASeams,
             ISaleView &AView)
    : fConn(AConn), fSettings(ASettings), fSeams(ASeams), fView(AView) {
    ClearRows();
}

void TSale::CalculateRow(int ARow, bool ATotals) {
    SaleArithmetic::CalculateRow(Rows, ARow, Discounts());
    // When ATotals is false, Totals stays stale until CalculateTotals or RecalculateAllRows runs.
    if (ATotals)
        CalculateTotals();
}

void TSale::CalculateTotals() {
    Totals = SaleArithmetic::CalculateTotals(Rows, TotalInputs());
    fView.ShowTotals();
}

void TSale::RecalculateAllRows() {
    Totals = SaleArithmetic::RecalculateAllRows(Rows, Discounts(), TotalInputs());
    fView.ShowTotals();
}

void TSale::ClearRows() {
    Rows.Reset(11);
    iActiveRow = 1;
}

void TSale::Renumber() {
    TSaleRowsUpdate update(Rows);
    for (int r = 1; r < Rows.RowCount(); ++r)
        Rows.SetText(No, r, QString::number(r));
}

void TSale::SelectCode(int ARow) {
    // Zero or a negative row asks for the entry row, which may append one.
    if (ARow <= 0)
        ARow = EntryRow();
    iActiveRow = ARow;
    fView.SelectCodeCell(ARow);
}

int TSale::EntryRow() {
    if (const int row = Rows.FirstWithoutStock(); row > 0)
        return row;
    // Every row holds an item: the next one goes below them, never over the
    // first.
    const int row = Rows.AddRow();
    Rows.SetText(No, row, QString::number(row));
    return row;
}

void TSale::EnsureEmptyLastRow() {
    const int last = Rows.RowCount() - 1;
    // Below 1 only the header is left; a name in StokAdi is enough to count the row as used.
    if (last < 1 || Rows.IsFilled(last) || !Rows.IsEmpty(StokAdi, last)) {
        const int row = Rows.AddRow();
        Rows.SetText(No, row, QString::number(row));
    }
}

void TSale::SetFiyatTipID(const QString &AFiyatTipID) {
    if (AFiyatTipID.trimmed().isEmpty())
        return;
    FiyatTipID = AFiyatTipID.trimmed();
    TStoredProc sp(&fConn);
    sp.SetProcedureName(QStringLiteral("SP_FIYAT_TIP_LIST;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@ID")) = FiyatTipID.toLongLong();
    sp.Open();
    // An unknown ID leaves the name empty while FiyatTipID keeps the new value.
    FiyatTipAdi = sp.IsEmpty() ? QString() : sp.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
    fView.ShowFiyatTip();
}

QStringList TSale::PoleLines(const TSaleRows &ARows, int ARow, int AWidth, bool ACancel) {
    auto fit = [](const QString &AText, int ALength) {
        return AText.left(ALength).leftJustified(ALength, QLatin1Char(' '));
    };
    QString name = ARows.Text(StokAdi, ARow);
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const QString miktar = (ACancel ? QStringLiteral("-") : QString()) + ARows.Text(Miktar, ARow);
    const QString tutar = ARows.Text(Tutar, ARow).left(8);
    // Quantity 7, space 1 and unit 4 take 12 columns; at AWidth 20 the amount gets the other 8.
    return {fit(name, AWidth), fit(miktar, 7) + QLatin1Char(' ') + fit(ARows.Text(Birim, ARow), 4) +
                                   tutar.rightJustified(qMax(0, AWidth - 12), QLatin1Char(' '))};
}

void TSale::SendRowToPoleDisplay(int ARow, bool ACancel) {
    const QStringList lines = PoleLines(Rows, ARow, fSettings.GostergeUzunlugu, ACancel);
    fSeams.PoleDisplay->SendToPoleDisplay(lines.value(0), lines.value(1));
}
