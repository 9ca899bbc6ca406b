#pragma once
#include <QString>
#include <functional>

class QProgressBar;
class TDocumentGrid;
class TfrmGridTanim;
class TQuery;

// The columns of a document form's grid that imported rows fill; a column
// below 0 is one the form does not have. ISK1 to ISK6 go into six columns
// from Isk1.
struct TImportedLineColumns {
    int Code = -1;
    int Miktar = -1;
    int Fiyat = -1;
    int StokID = -1;
    int Isk1 = -1;
    int IskTutar = -1;
};

// What a document form tells the one routine that turns the import's result
// rows into its lines: its grid and progress bar, its columns, the
// validation of its code column (as if the code had been typed) and its line
// arithmetic.
struct TImportedLineTarget {
    TDocumentGrid *Grid = nullptr;
    QProgressBar *Bar = nullptr;
    TImportedLineColumns Columns;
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

// A document form's "Ürün İmport": the result query closed, the dialog the
// company setting USEURUNIMPORTMSDE chooses opened through the documents'
// hook with the form's name, and its rows, when it gave any, into the form's
// lines from its active row on. Nothing while no importer is installed.
void ImportDocumentLinesInto(TfrmGridTanim &AForm, const TImportedLineColumns &AColumns,
                             std::function<bool(int ARow, QString &AValue)> AValidateCode,
                             std::function<void(int ARow)> ACalculateRow);
