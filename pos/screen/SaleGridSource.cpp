/*
 * Feeds the grid's cell text from the sale's rows and turns the rows' change notices into grid
 * inserts, removals and repaints. The constructor hooks both sides before loading the rows already
 * there, and the destructor unhooks both. Row 0 is the exception: a reset copies its texts into
 * the grid's own cells.
 */
#include "pos/screen/SaleGridSource.h"

TSaleGridSource::TSaleGridSource(TSaleRows &ARows, TDocumentGrid &AGrid)
    : fRows(ARows), fGrid(AGrid) {
    for (int c = 1; c < SaleCol::Count; ++c)
        fGrid.SetColumnSourced(c, true);
    fGrid.SetLineSource(this);
    fRows.SetObserver(this);
    RowsReset();
}

TSaleGridSource::~TSaleGridSource() {
    fRows.SetObserver(nullptr);
    fGrid.SetLineSource(nullptr);
}

QString TSaleGridSource::LineText(int ACol, int ALine, bool AShown) const {
    QString text = fRows.Text(ACol, ALine);
    // A name with its features shows on two lines.
    if (AShown && ACol == SaleCol::StokAdi)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

void TSaleGridSource::SetLineText(int ACol, int ARow, const QString &AText) {
    while (fRows.RowCount() <= ARow)
        fRows.AddRow();
    fRows.SetText(ACol, ARow, AText);
}

void TSaleGridSource::Relabel(int AFrom) {
    // Row 0 never gets a line number, so a change at 0 still starts at 1. Inserting 2 rows at 3
    // shifts all that follow, hence the renumbering to the end.
    for (int r = qMax(AFrom, 1); r < fGrid.RowCount(); ++r)
        fGrid.SetRowLine(r, r);
}

void TSaleGridSource::RowsInserted(int ARow, int ACount) {
    fGrid.InsertRows(ARow, ACount);
    Relabel(ARow);
    fGrid.RefreshLines();
}

void TSaleGridSource::RowsRemoved(int ARow, int ACount) {
    fGrid.RemoveRows(ARow, ACount);
    Relabel(ARow);
    fGrid.RefreshLines();
}

void TSaleGridSource::RowChanged(int ARow) {
    fGrid.RefreshLine(ARow);
}

void TSaleGridSource::RowsReset() {
    fGrid.SetRowCount(fRows.RowCount());
    for (int c = 0; c < SaleCol::Count && c < fGrid.ColCount(); ++c)
        fGrid.SetCells(c, 0, fRows.Text(c, 0));
    Relabel(1);
    fGrid.RefreshLines();
}
