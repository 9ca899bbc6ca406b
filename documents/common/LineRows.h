#pragma once
#include "core/document/ColumnKey.h"
#include "core/session/Records.h"
#include "core/text/Decimal.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDocument;
class TDocumentRow;

// How a computed value is written into its cell: the plain decimal text, an
// amount with thousands and exactly two decimals ("0,.#0"), a cost price of
// exactly four decimals ("0,.###0"), or a row number.
enum class TCellFormat { Plain, Amount, Cost, RowNumber };

// The text of a value in a format, with the regional separators.
QString CellText(const TDecimal &AValue, TCellFormat AFormat);
// The value a cell of that text holds: what reading the text back gives
// (an amount rounded to two decimals, a cost price to four, halves away from
// zero as the text shows them).
TDecimal CellValue(const TDecimal &AValue, TCellFormat AFormat);

// The lines of a document as the line arithmetic sees them, addressed as the
// document forms address their grids: row 0 is the header, the lines are the
// rows 1 to RowCount() - 1, and a cell is found by its column place. Every
// cell reads as a number (thousand separators removed; empty or no number:
// 0). A grid of texts, the document model's lines and a test's table are all
// such rows.
class TLineRows {
public:
    virtual ~TLineRows() = default;
    // With the header row, as a grid counts.
    virtual int RowCount() const = 0;
    virtual QString Text(int ACol, int ARow) const = 0;
    virtual TDecimal Number(int ACol, int ARow) const = 0;
    virtual void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) = 0;
    // The line's own expenses (on its expense cell); null for none.
    virtual const TMasrafDetayList *Expenses(int ARow) const = 0;
    // One update bracket around a run over many rows: the rows repaint once.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}

    bool IsEmpty(int ACol, int ARow) const { return Text(ACol, ARow).trimmed().isEmpty(); }
};

// The update bracket, closed also when a step fails.
class TLineUpdate {
public:
    explicit TLineUpdate(TLineRows &ARows) : fRows(ARows) { fRows.BeginUpdate(); }
    ~TLineUpdate() { fRows.EndUpdate(); }
    TLineUpdate(const TLineUpdate &) = delete;
    TLineUpdate &operator=(const TLineUpdate &) = delete;

private:
    TLineRows &fRows;
};

// Lines held as texts, as a grid holds them, with an expense list per line:
// the arithmetic without a window (model lines kept apart, the tests).
class TTextLineRows : public TLineRows {
public:
    // AColCount columns, ARowCount rows with the header.
    TTextLineRows(int AColCount, int ARowCount);

    int RowCount() const override { return int(fRows.size()); }
    int ColCount() const { return fColCount; }
    void SetRowCount(int ARowCount);
    QString Text(int ACol, int ARow) const override;
    void SetText(int ACol, int ARow, const QString &AText);
    TDecimal Number(int ACol, int ARow) const override;
    void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) override;
    const TMasrafDetayList *Expenses(int ARow) const override;
    void SetExpenses(int ARow, std::shared_ptr<TMasrafDetayList> AList);

private:
    struct TRow {
        std::vector<QString> Cells;
        std::shared_ptr<TMasrafDetayList> Masraf;
    };
    int fColCount;
    std::vector<TRow> fRows;
};

// The fields of the places of rows, by place: a map made flat once, read
// for every cell. An unnamed place reads as an empty key.
class TPlaceFields {
public:
    explicit TPlaceFields(const QHash<int, QString> &AFields);
    const TColumnKey &operator[](int APlace) const {
        static const TColumnKey none;
        return APlace >= 0 && size_t(APlace) < fFields.size() ? fFields[size_t(APlace)] : none;
    }

private:
    std::vector<TColumnKey> fFields;
};

// The lines of a document of the document model (core/document) as rows: row
// r is the r-th line not marked deleted (the rows a grid shows with its
// delete filter on), and each column place the arithmetic uses is a field of
// the line, named in the map (places without a name read empty and take no
// value). Values go into the line typed, as CellValue gives them, so that a
// form whose grid is backed by the document and code without a window read
// the same numbers. With ASet the rows are those of that child set of the
// header instead (the model lines).
class TDocumentLineRows : public TLineRows {
public:
    using TExpenses = std::function<const TMasrafDetayList *(const TDocumentRow &ALine)>;

    TDocumentLineRows(TDocument &ADocument, const QHash<int, QString> &AColumns,
                      TExpenses AExpenses = {}, int ASet = -1);

    int RowCount() const override;
    QString Text(int ACol, int ARow) const override;
    TDecimal Number(int ACol, int ARow) const override;
    void SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) override;
    const TMasrafDetayList *Expenses(int ARow) const override;

    // The line behind row ARow; null outside the rows.
    TDocumentRow *Line(int ARow) const;

private:
    void Index() const;
    TDocument &fDocument;
    TPlaceFields fColumns;
    TExpenses fExpenses;
    int fSet;
    mutable std::vector<TDocumentRow *> fShown; // the lines by row, from row 1
};
