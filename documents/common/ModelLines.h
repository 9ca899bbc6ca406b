#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "documents/common/LineArithmetic.h"
#include "documents/common/LineEntry.h"

#include <QColor>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProgressBar;
class QWidget;
class TConnection;
class TDocumentGrid;
class TDocumentRow;
class TStoredProc;

// A model row's variant quantities ride on its quantity cell.
Q_DECLARE_METATYPE(std::shared_ptr<TModelDetayList>)

// The model lines of the trade documents (invoice, order, waybill): one row
// per textile model in a model grid, its quantity split over the model's
// variants in the quantity matrix, priced by the shared line arithmetic with
// the model grid's column map, and expanded into ordinary stock lines (one
// per variant) before the lines are saved. Written once over a grid and a
// column map; each form gives what its kind does differently (the price, the
// first discount, its own columns, how a stock line is filled).

// Where a model grid keeps a row's values, and what a stock line made of a
// row takes from it. The arithmetic's places (quantity, price, VAT,
// discounts, amounts, rate, model ID, multiplier) are those of Arithmetic.
struct TModelColumns {
    const TLineColumns *Arithmetic = nullptr;
    int Kodu = 1;
    int ID = 2;
    int IsDelete = 3;
    int Adi = 4;
    int Birim = -1;
    int DovizID = -1;
    int BirimID = -1;
    int PlasiyerID = -1;
    int Vade = -1;
    int IlkFiyat = -1;
    // The discount places a new row starts at "0" (the first discount is the
    // kind's, the discount amount "0,.#0").
    std::vector<int> Zeros;
    // The places each stock line made of a row takes from it (the model ID
    // never).
    std::vector<int> Copied;
    int ColCount = 0;

    const TLineColumns &A() const { return *Arithmetic; }
    int ModelID() const { return Arithmetic->StokID; }
    int Miktar() const { return Arithmetic->Miktar; }

    static const TModelColumns &Invoice();
    static const TModelColumns &Order();
    static const TModelColumns &Waybill();
};

// What a model row is filled with beyond the model card's row, as the kind
// settles it.
struct TModelFill {
    qint64 FiyatTipID = 0;
    TDecimal Kur;       // the document's rate
    QString DovizID;    // the document's currency
    QString PlasiyerID; // the header's salesman
    // The unit a typed code belonged to; the model's first unit otherwise.
    std::optional<TBirim> Birim;
    // The model's price in the document's terms, before the rate and the
    // multiplier (the card's FIYAT unless given).
    std::function<TDecimal(TStoredProc &AModel)> Price;
    // The first discount (0 unless given).
    std::function<TDecimal(TStoredProc &AModel)> Isk1;
    // The price the row holds stays (a request's price).
    bool KeepPrice = false;
    // The kind's own places of the new row.
    std::function<void(int ARow, TStoredProc &AModel)> Extra;
};

// A typed cell of a model row: refused (the edit goes), taken as it is, or
// taken and the row to be worked out again.
enum class TModelEntry { Refused, Taken, Calculate };

// How a model row expands into stock lines: the line grid (filtered by its
// deletion mark), its places and the fill of one line by its stock (which
// leaves the line without its stock when it cannot fill it).
struct TModelExpansion {
    TDocumentGrid *Lines = nullptr;
    int LineKodu = 1;
    int LineID = 2;
    int LineIsDelete = 3;
    int LineMiktar = 5;
    int LineStokID = -1;
    std::function<void(int ARow, const QString &AStokID)> FillLine;
};

// What an expansion did: nothing (no model row with variants), or the stock
// lines made, or a failure (its text; the lines made by the run are gone).
struct TModelExpansionResult {
    bool Ran = false;
    QString Failure;
};

class TModelLines {
public:
    TModelLines(TDocumentGrid &AGrid, const TModelColumns &AColumns, TConnection &AConn,
                QWidget *AParent);

    const TModelColumns &Columns() const { return fColumns; }
    TDocumentGrid &Grid() const { return fGrid; }

    // The arithmetic of row ARow, of the totals, of every row with a model
    // and the totals.
    void CalculateRow(int ARow, const TDocumentValues &AValues);
    TDocumentTotals CalculateTotal(const TDocumentValues &AValues) const;
    TDocumentTotals ReCalculateAll(const TDocumentValues &AValues);

    // The sum of the variants' quantities of a row; 0 without a list.
    TDecimal Miktar(int ARow) const;
    // Whether a row holds a model.
    bool HasModels() const;

    // Row ARow filled from the model card ("SP_MODEL_MAIN_LIST;1" by ID and
    // price type), with an empty variant list, then a new empty row after
    // the grid's last; false (warned "Seçilen Model Sistemde Kayıtlı
    // Değil.!") for an unknown model.
    bool Fill(int ARow, const QString &AModelID, const TModelFill &AFill);

    // A typed cell: the code looked up (AModelID gets the model), the name
    // through the model list, the quantity always the variants' sum, the
    // price and the amount in the document's currency (AConvert: by the
    // rate AKur, taken with the currency ADovizID; an unchanged cell is not
    // converted again), the discount amount formatted.
    TModelEntry Validate(int ACol, int ARow, QString &AValue, const TDecimal &AKur,
                         const QString &ADovizID, bool AConvert,
                         const std::function<void(const QString &AModelID)> &AModelID);

    // The quantity matrix of row ARow (a row with a model): true when its OK
    // took the quantities (the quantity cell shows their sum).
    bool EditQuantities(int ARow);
    // Several models from the model list, each into its row through ATake,
    // from AActiveRow on (moved on per model unless a single model is taken
    // while merging is off); the progress in ABar.
    void ChooseModels(QProgressBar &ABar, int &AActiveRow, bool AMerge,
                      const std::function<void(const QString &AModelID)> &ATake);

    // The unit drop-down of row ARow (the model's units of side AAlisSatis)
    // and the unit chosen there, with its ID, multiplier and price.
    void FillUnits(int ARow, const QString &AAlisSatis);
    bool TakeUnit(int ARow, int AIndex);

    // The discount panel of row ARow: opened, worked out, written back.
    TIskontoPanel LoadIskonto(int ARow, const TDocumentValues &AValues) const;
    void CalculateIsk(int ARow, TIskontoPanel &APanel, const TDocumentValues &AValues);
    void WriteIskonto(int ARow, const TIskontoPanel &APanel);

    // "Model Kartına Git": the model card of row ARow, or "Belgeyi Görme
    // Yetkiniz Yok.!" without the right to see it.
    void OpenCard(int ARow);

    // What a loaded row does not store, from what it does: the amount, the
    // base price and a cost price of the stored values (the row's first
    // recomputation replaces it with the arithmetic's).
    void ShowStoredAmounts();

    // A row with free goods or a product-on-product discount stands out; the
    // other rows take the stripes.
    QColor CellColor(int ACol, int ARow) const;
    static QColor MalFazlasiColor();

    // The expansion into stock lines: every line with a code replaced (a
    // stored one marked deleted, a new one removed), then a line per variant
    // of each row not marked deleted whose list sums above 0, filled by its
    // stock and given the row's copied places. A variant that cannot be
    // filled, or lines that would not sum to the row's quantity, take back
    // the run's lines.
    TModelExpansionResult Expand(const TModelExpansion &AExpansion);

    // Copy as new: the rows marked deleted go, the others lose their IDs,
    // so that the next save inserts them.
    void CopyAsNew();

    // The rows into the document's model set ASet (their variant rows in
    // AVariantSet) and back: AFields maps grid places to the set's columns
    // (code, name, model ID and number apart); ASetCell writes a cell's
    // text into a column (a plain Set unless given).
    using TCellSetter =
        std::function<void(TDocumentRow &ARow, const QString &AColumn, const QString &AText)>;
    void Take(TDocumentRow &ADocument, int ASet, int AVariantSet,
              const QHash<int, QString> &AFields, const TCellSetter &ASetCell = {});
    void Show(const TDocumentRow &ADocument, int ASet, int AVariantSet,
              const QHash<int, QString> &AFields);

private:
    TDocumentGrid &fGrid;
    const TModelColumns &fColumns;
    TConnection &fConn;
    QWidget *fParent;
};

// A model grid laid out on its line grid: the same editors and read-only
// columns, its own captions of the code and the name, the quantity as a
// button for the matrix, the unit (and with AKDVChoice the VAT rate) as
// drop-downs.
void SetUpModelGrid(TDocumentGrid &AModels, const TDocumentGrid &ALines,
                    const TModelColumns &AColumns, bool AKDVChoice);

// The stored amounts of lines as TModelLines::ShowStoredAmounts shows them.
void ShowStoredLineAmounts(TLineRows &ARows, const TLineColumns &AColumns, int AIlkFiyat);

// A stored value as a grid cell shows it: numbers as plain decimal text,
// flags as "1"/"0".
QString GridCellText(const QVariant &AValue);

// The stored rows of a set kept (matched by ID), the new ones dropped: the
// grid gives them again.
void DropNewRows(std::vector<TDocumentRow> &ARows);
// The row a grid row stands for: its stored row (marked deleted or taken
// back by its deletion mark), or a new one; null for a deleted or foreign
// row.
TDocumentRow *StoredOrNewRow(TDocumentRow &AParent, int ASet, const QString &AID, bool ADeleted);
