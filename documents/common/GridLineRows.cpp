/*
 * Lets the line arithmetic work on a grid's cells as texts, and translates between grid rows and
 * arithmetic rows. The translation goes through the document's lines, since the two row numberings
 * can differ. Row 0 is the title in both, which lets 0 mean no match.
 */
#include "documents/common/GridLineRows.h"
#include "core/document/Document.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"

int TGridLineRows::RowCount() const {
    return fGrid.RowCount();
}

QString TGridLineRows::Text(int ACol, int ARow) const {
    return fGrid.Cells(ACol, ARow);
}

// A cell that cannot be read as a number yields a default TDecimal instead of an error.
TDecimal TGridLineRows::Number(int ACol, int ARow) const {
    return TextToDecimalDef(Text(ACol, ARow), TDecimal());
}

void TGridLineRows::SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
    fGrid.SetCells(ACol, ARow, CellText(AValue, AFormat));
}

void TGridLineRows::BeginUpdate() {
    fGrid.BeginUpdate();
}

void TGridLineRows::EndUpdate() {
    fGrid.EndUpdate();
}

int ArithmeticRowOf(const TDocumentGrid &AGrid, const TDocumentLineRows &ARows,
                    const std::vector<TDocumentRow> &ALines, int AGridRow) {
    const int line = AGrid.RowLine(AGridRow);
    if (line < 0 || line >= int(ALines.size()))
        return 0;
    // Lines are matched by address, so ALines must be the very vector ARows works over; a copy
    // would match nothing.
    for (int r = 1; r < ARows.RowCount(); ++r)
        if (ARows.Line(r) == &ALines[size_t(line)])
            return r;
    return 0;
}

int GridRowOf(const TDocumentGrid &AGrid, const TDocumentLineRows &ARows,
              const std::vector<TDocumentRow> &ALines, int AArithmeticRow) {
    const TDocumentRow *wanted = ARows.Line(AArithmeticRow);
    if (!wanted)
        return 0;
    for (int r = 1; r < AGrid.RowCount(); ++r) {
        const int line = AGrid.RowLine(r);
        if (line >= 0 && line < int(ALines.size()) && &ALines[size_t(line)] == wanted)
            return r;
    }
    return 0;
}
