#pragma once
// A grid cell of a document form typed and left as the grid does it.
#include "core/widgets/DocumentGrid.h"

#include <QString>

// The cell selected, the validation, then the text into the cell and the
// change. False when the validation refused the text.
template <class TForm> bool TypeCell(TForm &AForm, int ACol, int ARow, const QString &AText) {
    AForm.grdMain->SelectCell(ACol, ARow);
    QString value = AText;
    if (!AForm.grdMain->OnCellValidate(ACol, ARow, value))
        return false;
    AForm.grdMain->SetCells(ACol, ARow, value);
    emit AForm.grdMain->CellChanged(ACol, ARow);
    return true;
}
