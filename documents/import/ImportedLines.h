#pragma once
#include <QString>
#include <functional>

class QProgressBar;
class TDocumentGrid;
class TQuery;

// What a document form tells the one routine that turns the import's result
// rows into its lines: its grid and progress bar, its columns, the
// validation of its code column (as if the code had been typed) and its line
// arithmetic. A column below 0 is one the form does not have.
struct TImportedLineTarget {
    TDocumentGrid *Grid = nullptr;
    QProgressBar *Bar = nullptr;
    int CodeColumn = -1;
    int MiktarColumn = -1;
    int FiyatColumn = -1;
    int StokIDColumn = -1;
    // ISK1 to ISK6 go into six columns from this one.
    int Isk1Column = -1;
    int IskTutarColumn = -1;
    // The code typed into ARow: true when it found the stock and filled the
    // line; AValue as the cell is to show it.
    std::function<bool(int ARow, QString &AValue)> ValidateCode;
    // The line of ARow recomputed with the totals.
    std::function<void(int ARow)> CalculateRow;
};

// The rows of AQuery (BARKOD, MIKTAR, FIYAT and the optional ISK1 to ISK6
// and ISKTL) into lines from AActiveRow on, which follows the rows: the
// quantity, the barcode validated as typed, the discounts of a row that
// found a stock, its price when above 0; a row whose barcode found no stock
// is emptied and taken by the next one. Ends with "İşlem Tamamlandı", or
// "İmport Sırasında Hata : " and the error, the rows done until then kept;
// the grid is released and the bar reset either way. False on an error.
bool ImportedRowsIntoLines(TQuery &AQuery, const TImportedLineTarget &ATarget, int &AActiveRow);

// The import of a document form's "Ürün İmport": the result query closed,
// the dialog the company setting USEURUNIMPORTMSDE chooses opened through
// the documents' hook with AOwnerFormName, and its rows, when it gave any,
// into the form's lines. Nothing while no importer is installed.
void ImportDocumentLinesInto(QWidget *AParent, const QString &AOwnerFormName, bool AOlder,
                             const TImportedLineTarget &ATarget, int &AActiveRow);
