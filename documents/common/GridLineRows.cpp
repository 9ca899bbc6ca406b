#include "documents/common/GridLineRows.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DocumentGrid.h"

int TGridLineRows::RowCount() const {
    return fGrid.RowCount();
}

QString TGridLineRows::Text(int ACol, int ARow) const {
    return fGrid.Cells(ACol, ARow);
}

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
