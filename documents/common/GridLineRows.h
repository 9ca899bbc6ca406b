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
