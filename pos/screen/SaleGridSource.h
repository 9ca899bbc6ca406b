#pragma once
#include "core/widgets/DocumentGrid.h"
#include "pos/sale/SaleRows.h"

// The screen's grid over the sale's rows: every cell of a data row is the
// rows' own (the grid holds no copy), grid row r shows row r, and the grid's
// rows follow the rows' inserts, removals and resets.
class TSaleGridSource : public TGridLineSource, public ISaleRowsObserver {
public:
    TSaleGridSource(TSaleRows &ARows, TDocumentGrid &AGrid);
    ~TSaleGridSource() override;

    QString LineText(int ACol, int ALine, bool AShown) const override;
    void SetLineText(int ACol, int ARow, const QString &AText) override;

    void RowsInserted(int ARow, int ACount) override;
    void RowsRemoved(int ARow, int ACount) override;
    void RowChanged(int ARow) override;
    void RowsReset() override;

private:
    void Relabel(int AFrom);
    TSaleRows &fRows;
    TDocumentGrid &fGrid;
};
