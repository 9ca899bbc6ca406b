#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "pos/sale/SaleColumns.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

// What the screen's grid is told of changes to the rows, so that it shows
// them without holding a copy.
class ISaleRowsObserver {
public:
    virtual ~ISaleRowsObserver() = default;
    virtual void RowsInserted(int ARow, int ACount) = 0;
    virtual void RowsRemoved(int ARow, int ACount) = 0;
    // Any cell of the row, or its features.
    virtual void RowChanged(int ARow) = 0;
    // Every row at once (a new document, a copy put back).
    virtual void RowsReset() = 0;
};

// The rows of a touch sale, addressed as the screen's grid addresses them:
// row 0 is the header (the column captions), the sale's rows start at 1, and
// every cell holds a text in the regional format. A row may carry the list
// of the features chosen for it. The rows are the sale: the grid only shows
// them, and posting reads them.
//
// The sum of the "Tutar" cells of the rows that take a share of the invoice
// discount amount is kept as the cells change, so that working every row out
// again takes time in step with the rows.
class TSaleRows {
public:
    // The header row alone.
    TSaleRows();

    // With the header row, as a grid counts.
    int RowCount() const { return int(fRows.size()); }
    QString Text(int ACol, int ARow) const;
    void SetText(int ACol, int ARow, const QString &AText);
    // The cell as a number (thousand separators removed); 0 for an empty cell
    // or one that is no number.
    TDecimal Number(int ACol, int ARow) const;
    bool IsEmpty(int ACol, int ARow) const { return Text(ACol, ARow).trimmed().isEmpty(); }

    std::shared_ptr<TStokOzellikList> Ozellik(int ARow) const;
    void SetOzellik(int ARow, std::shared_ptr<TStokOzellikList> AList);

    // A row holds a stock exactly when its "StokID" is not empty.
    bool IsFilled(int ARow) const { return !IsEmpty(SaleCol::StokID, ARow); }
    // A saved row deleted on the screen ("IsDelete" "1"), kept for posting.
    bool IsDeleted(int ARow) const;
    // "İsk1" 100: the item is given away.
    bool IsComplimentary(int ARow) const;

    // Empty rows before ARow (1 to RowCount(); RowCount() appends).
    void InsertRows(int ARow, int ACount);
    void RemoveRow(int ARow);
    // One empty row at the end; its number.
    int AddRow();
    // Every cell and the features of the row emptied.
    void ClearRow(int ARow);
    // The header and ARowCount - 1 empty rows.
    void Reset(int ARowCount);

    // The first row without a stock; 0 when every row has one.
    int FirstWithoutStock() const;
    // The first row whose code cell is empty; 0 when there is none.
    int FirstEmptyCode() const;
    // The last row that holds a stock; 0 when none does.
    int LastWithStock() const;

    // The gross amounts ("Tutar") of the rows that share the invoice discount
    // amount: every row but the deleted and the complimentary ones.
    const TDecimal &ShareBase() const { return fShareBase; }
    bool TakesShare(int ARow) const;
    // The sums of "İnd.Tutar" and of "ToplamTutarUzun" over the rows the
    // totals count: a stock, a quantity above 0 and no delete mark. Kept as
    // the cells change, like the share base.
    const TDecimal &IndTotal() const { return fIndTotal; }
    const TDecimal &NetTotal() const { return fNetTotal; }
    bool CountsInTotals(int ARow) const;

    // Counts the changes of the rows: a copy kept of them is stale when it
    // differs.
    quint64 Generation() const { return fGeneration; }

    // Changes of one row of many reach the observer; one after EndUpdate.
    void SetObserver(ISaleRowsObserver *AObserver) { fObserver = AObserver; }
    void BeginUpdate() { ++fUpdating; }
    void EndUpdate();

private:
    struct TRow {
        std::array<QString, SaleCol::Count> Cells;
        std::shared_ptr<TStokOzellikList> Ozellik;
        TDecimal Share;    // what the row adds to fShareBase
        TDecimal Ind, Net; // what it adds to fIndTotal and fNetTotal
    };
    bool Valid(int ACol, int ARow) const;
    void Recount(int ARow);
    void Forget(const TRow &ARow);
    void Changed(int ARow);

    std::vector<TRow> fRows;
    TDecimal fShareBase, fIndTotal, fNetTotal;
    ISaleRowsObserver *fObserver = nullptr;
    int fUpdating = 0;
    bool fChangedWhileUpdating = false;
    quint64 fGeneration = 0;
};

// Suspends the observer over a run of changes, also when a step fails.
class TSaleRowsUpdate {
public:
    explicit TSaleRowsUpdate(TSaleRows &ARows) : fRows(ARows) { fRows.BeginUpdate(); }
    ~TSaleRowsUpdate() { fRows.EndUpdate(); }
    TSaleRowsUpdate(const TSaleRowsUpdate &) = delete;
    TSaleRowsUpdate &operator=(const TSaleRowsUpdate &) = delete;

private:
    TSaleRows &fRows;
};
