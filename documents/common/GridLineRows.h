#pragma once
#include "documents/common/LineRows.h"

class TDocumentGrid;

// A document grid whose cells hold the rows as texts (the model lines, the
// expense grids), as the arithmetic's rows: numbers read with the regional
// reader, results written back in their cell formats. Its rows are the
// grid's, hidden (deleted) ones included, as the arithmetic reads them.
class TGridLineRows : public TLineRows {
public:
    explicit TGridLineRows(TDocumentGrid &AGrid) : fGrid(AGrid) {}
    int RowCount() const override;
    QString Text(int ACol, int ARow) const override;
    TDecimal Number(int ACol, int ARow) const override;
    void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) override;
    const TMasrafDetayList *Expenses(int) const override { return nullptr; }
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    TDocumentGrid &fGrid;
};

// Between the rows of a document's line grid and its arithmetic's rows over
// the same lines (deleted lines are no rows of the arithmetic): the
// arithmetic's row of a grid row and the grid row of an arithmetic row, 0
// for none.
int ArithmeticRowOf(const TDocumentGrid &AGrid, const TDocumentLineRows &ARows,
                    const std::vector<TDocumentRow> &ALines, int AGridRow);
int GridRowOf(const TDocumentGrid &AGrid, const TDocumentLineRows &ARows,
              const std::vector<TDocumentRow> &ALines, int AArithmeticRow);
