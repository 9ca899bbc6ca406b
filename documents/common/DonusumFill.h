#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"
#include "documents/common/LineRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TDocument;
class TDocumentGrid;
class TDocumentRow;

// How a document made from others is filled: from the rows of the sources'
// procedures into the target's header controls and line rows, as plain code
// over the rows, so that which column goes where is the same with a window
// and without one. Nothing here saves: the target's save writes the links.

// The line rows a fill writes: texts by column and row (row 0 the titles),
// and the serial numbers of a row.
class TFillRows {
public:
    virtual ~TFillRows() = default;
    virtual int RowCount() const = 0; // with the title row
    virtual void SetRowCount(int ACount) = 0;
    virtual QString Text(int ACol, int ARow) const = 0;
    virtual void SetText(int ACol, int ARow, const QString &AText) = 0;
    // A number, as the cell's text in AFormat unless the rows keep numbers.
    virtual void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
        SetText(ACol, ARow, CellText(AValue, AFormat));
    }
    virtual void SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) = 0;
};

// A document grid as such rows (the serial numbers on the row's first cell,
// where the forms keep them).
class TGridFillRows : public TFillRows {
public:
    explicit TGridFillRows(TDocumentGrid &AGrid) : fGrid(AGrid) {}
    int RowCount() const override;
    void SetRowCount(int ACount) override;
    QString Text(int ACol, int ARow) const override;
    void SetText(int ACol, int ARow, const QString &AText) override;
    void SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) override;

private:
    TDocumentGrid &fGrid;
};

// Rows held as texts: a fill without a window. The same rows are the line
// arithmetic's (Lines()).
class TTextFillRows : public TFillRows {
public:
    explicit TTextFillRows(int AColCount, int ARowCount = 11);
    int RowCount() const override { return fLines.RowCount(); }
    void SetRowCount(int ACount) override { fLines.SetRowCount(ACount); }
    QString Text(int ACol, int ARow) const override { return fLines.Text(ACol, ARow); }
    void SetText(int ACol, int ARow, const QString &AText) override;
    void SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) override;
    const TSeriList *SeriList(int ARow) const;
    TTextLineRows &Lines() { return fLines; }

private:
    TTextLineRows fLines;
    QHash<int, std::shared_ptr<TSeriList>> fSeri;
};

// The lines of a document of the document model as such rows: row r is the
// r-th line (made when a first value is written into it), each column place
// a field of the line named in AColumns (a place without a name takes
// nothing), a value typed as its field declares it; the serial numbers go
// into the line's child set ASeriSet (none: -1). The row count is the lines'
// own: a fill's spare rows are no lines.
class TDocumentFillRows : public TFillRows {
public:
    TDocumentFillRows(TDocument &ADocument, const QHash<int, QString> &AColumns, int ASeriSet = -1);
    int RowCount() const override;
    void SetRowCount(int) override {}
    QString Text(int ACol, int ARow) const override;
    void SetText(int ACol, int ARow, const QString &AText) override;
    // The exact number itself: the line keeps numbers, not texts.
    void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) override;
    void SetSeriList(int ARow, std::shared_ptr<TSeriList> AList) override;
    // The line of row ARow; null for a row no value was written into.
    TDocumentRow *Line(int ARow) const;

private:
    TDocument &fDocument;
    TPlaceFields fColumns;
    int fSeriSet;
};

// The places a conversion writes in the target's line rows; -1: the target
// has no such column.
struct TDonusumColumns {
    int No = 0, StokKodu = 1, ID = 2, IsDelete = 3, StokAdi = 4, Miktar = 5, Birim = 6;
    int Fiyat = 7, KDV = 8;
    std::array<int, 6> Isk{9, 10, 11, 12, 13, 14};
    int MalFazIsk = 15, IskTutar = 16, HariciIskYuzde = 17, HariciIskTutar = 18;
    int UrunIskTutar = 19, AltIskTutar = 20, AraToplam = 21, DovizKuru = 26, DovizID = 27;
    int SatinalmaFiyati = -1; // the source line's cost price
    int StokID = 30, BirimID = 31, BirimCarpan = 32, Vade = 34, IlkFiyat = 35;
    int MasrafTutari = -1;         // written "0"
    int DepoAdi = -1, DepoID = -1; // the source line's warehouse

    // The invoice's line grid, and the waybill's.
    static const TDonusumColumns &Invoice();
    static const TDonusumColumns &Waybill();
};

// The line fields of the document model behind the places of a trade
// document's line rows (the conversion's and the arithmetic's), by the
// names the document forms bind them to: a conversion filled into a
// document without a window (TDocumentFillRows) and worked out over it
// (TDocumentLineRows).
QHash<int, QString> TradeLineFields(const TDonusumColumns &ADonusum,
                                    const struct TLineColumns &AArithmetic);

// The price a converted line starts from: for waybill lines ("IF") of a
// quantity above 0, unless the setting FATIRSDONUSUMBIRIMFIYAT is "2", the
// line's total by its quantity (so that the invoice line starts from what
// the waybill line came to, whatever its discounts); the unit price in
// every other case.
TDecimal DonusumFiyati(const QString &AKind, const TDecimal &AMiktar, const TDecimal &AToplamTutar,
                       const TDecimal &ABirimFiyati, const QString &AFatIrsDonusumBirimFiyat);

// One source line written: the row and the source line's IDs (its own and
// its document's; 0 when the procedure gave none).
struct TDonusumRow {
    int Row = 0;
    qint64 SourceID = 0;
    qint64 SourceLineID = 0;
};

// The lines of ALines (rows of "SP_DONUSUM_IRSALIYE_LIST;1" or
// "SP_DONUSUM_SIPARIS_LIST;1") into ARows: the rows get the record count + 2
// rows, record n fills row n (from 1) in the places of AColumns, the price by
// the rule above; every other cell stays as it was. ASeri, when given, is
// asked for the serial numbers of each source line (by its ID) and a list
// that is not empty goes onto the row. AAfterRow runs after each row (the
// row's arithmetic, the progress). Returns the rows written.
std::vector<TDonusumRow>
FillDonusumLines(const TDataSet &ALines, const QString &AKind, const TDonusumColumns &AColumns,
                 const QString &AFatIrsDonusumBirimFiyat, TFillRows &ARows,
                 const std::function<std::shared_ptr<TSeriList>(qint64 ALineID)> &ASeri = {},
                 const std::function<void(int ARow)> &AAfterRow = {});

// The conversion ARec becomes ADocument's, and each written row's line
// (ALineOf: the document's line of a row, null for none) is named as made
// from its source line, so that the save links the lines as well.
void LinkDonusumRows(TDocument &ADocument, const TDonusumRec &ARec,
                     const std::vector<TDonusumRow> &ARows,
                     const std::function<TDocumentRow *(int ARow)> &ALineOf);

// A value a fill gives a header control: its objectName and a text (an
// edit, a memo, an item of a drop-down list) or an exact number (a number
// edit).
struct THeaderValue {
    QString Control;
    QVariant Value; // QString, TDecimal or QDate (a date edit)
};

// Whose header a conversion fills: the invoice's (kinds "SF", "IF") or the
// waybill's ("SI").
enum class TDonusumHedef { Fatura, Irsaliye };

// The header of the source row ARow of AHeader (a row of
// "SP_SIPARIS_MAIN_LIST;1" or "SP_IRSALIYE_MAIN_LIST;1") as the target takes
// it, in the order the target writes it (the account first, so that its
// change handling runs before the rest is written over it). "KDV Dahil":
// orders and waybills store their list's item index ("Evet", "Hayır"), so a
// stored true means prices without VAT and reads "Hayır" on either target.
std::vector<THeaderValue> DonusumHeaderValues(const TDataSet &AHeader, TDonusumHedef AHedef,
                                              int ARow = 0);

// The text a stored "KDV Dahil" of an order or a waybill reads as.
QString DonusumKDVDahilText(bool AStoredISKDVDAHIL);

// Every value into the control of that name among AOwner's children, in
// order; a name no child has is skipped.
void ApplyHeaderValues(class QWidget &AOwner, const std::vector<THeaderValue> &AValues);

// Runs a fill of a form's document. When it fails, AUndo empties the form
// (no half-filled document stays, and no record a save would link), and the
// failure goes on to the caller as a database error with its own text.
void RunDocumentFill(const std::function<void()> &AFill, const std::function<void()> &AUndo);

// A fill's grid held for update and its progress bar counting, both given
// back when the fill ends, however it ends.
class TFillProgress {
public:
    TFillProgress(TDocumentGrid &AGrid, class QProgressBar *ABar, int AMaximum);
    ~TFillProgress();
    TFillProgress(const TFillProgress &) = delete;
    TFillProgress &operator=(const TFillProgress &) = delete;
    // One row further; pending window messages are let through.
    void Step();

private:
    TDocumentGrid &fGrid;
    QProgressBar *fBar;
};
