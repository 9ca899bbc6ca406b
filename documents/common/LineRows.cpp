/*
 * Gives the line arithmetic one way to read and write document lines, held either as plain texts
 * or in the document model. Text rows store the formatted text and parse it again at each read;
 * document rows store typed values, already rounded as the format asks, so both give the
 * arithmetic the same figures. Cells outside the rows, or without a field, read as empty or 0 and
 * take no value. Document rows are found through an index of line pointers that RowCount()
 * rebuilds, so call it after lines come or go and before addressing a row.
 */
#include "documents/common/LineRows.h"
#include "core/document/Document.h"
#include "core/text/TextRoutines.h"

namespace {
const QString kAmountFormat = QStringLiteral("0,.#0");
const QString kCostFormat = QStringLiteral("0,.###0");
} // namespace

QString CellText(const TDecimal &AValue, TCellFormat AFormat) {
    switch (AFormat) {
    case TCellFormat::Amount:
        return FormatFloat(kAmountFormat, AValue);
    case TCellFormat::Cost:
        return FormatFloat(kCostFormat, AValue);
    case TCellFormat::RowNumber:
        return QString::number(AValue.ToInt64());
    case TCellFormat::Plain:
        break;
    }
    return FloatToStr(AValue);
}

TDecimal CellValue(const TDecimal &AValue, TCellFormat AFormat) {
    switch (AFormat) {
    case TCellFormat::Amount:
        // 2.345 is kept as 2.35, the number that the amount's text would give when read back.
        return AValue.Rounded(2);
    case TCellFormat::Cost:
        return AValue.Rounded(4);
    case TCellFormat::RowNumber:
        return TDecimal(AValue.ToInt64());
    case TCellFormat::Plain:
        break;
    }
    return AValue;
}

// ---------------------------------------------------------------------------

TTextLineRows::TTextLineRows(int AColCount, int ARowCount) : fColCount(AColCount) {
    SetRowCount(ARowCount);
}

void TTextLineRows::SetRowCount(int ARowCount) {
    // At least one row stays, because row 0 is the header. Remaining rows keep their cells and
    // expenses; the loop gives new rows their fColCount empty cells.
    fRows.resize(size_t(qMax(1, ARowCount)));
    for (TRow &row : fRows)
        row.Cells.resize(size_t(fColCount));
}

QString TTextLineRows::Text(int ACol, int ARow) const {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= fColCount)
        return QString();
    return fRows[size_t(ARow)].Cells[size_t(ACol)];
}

void TTextLineRows::SetText(int ACol, int ARow, const QString &AText) {
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= fColCount)
        return;
    fRows[size_t(ARow)].Cells[size_t(ACol)] = AText;
}

TDecimal TTextLineRows::Number(int ACol, int ARow) const {
    return TextToDecimalDef(Text(ACol, ARow), TDecimal());
}

void TTextLineRows::SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
    SetText(ACol, ARow, CellText(AValue, AFormat));
}

const TMasrafDetayList *TTextLineRows::Expenses(int ARow) const {
    if (ARow < 0 || ARow >= RowCount())
        return nullptr;
    // The caller gets no share in the list, so it must not keep the pointer past a SetExpenses or
    // SetRowCount that drops it.
    return fRows[size_t(ARow)].Masraf.get();
}

void TTextLineRows::SetExpenses(int ARow, std::shared_ptr<TMasrafDetayList> AList) {
    if (ARow >= 0 && ARow < RowCount())
        fRows[size_t(ARow)].Masraf = std::move(AList);
}

// ---------------------------------------------------------------------------

TPlaceFields::TPlaceFields(const QHash<int, QString> &AFields) {
    // A hash yields its places in no fixed order, so the vector grows whenever a larger one turns
    // up. Places 2 and 5 end as six slots, with 0, 1, 3 and 4 left as empty keys; a negative place
    // cannot be an index and is skipped.
    for (auto at = AFields.begin(); at != AFields.end(); ++at)
        if (at.key() >= 0) {
            if (size_t(at.key()) >= fFields.size())
                fFields.resize(size_t(at.key()) + 1);
            fFields[size_t(at.key())] = TColumnKey(at.value());
        }
}

TDocumentLineRows::TDocumentLineRows(TDocument &ADocument, const QHash<int, QString> &AColumns,
                                     TExpenses AExpenses, int ASet)
    : fDocument(ADocument), fColumns(AColumns), fExpenses(std::move(AExpenses)), fSet(ASet) {
    Index();
}

void TDocumentLineRows::Index() const {
    // The pointers lead into the document's own lines and are good only while that set stays as it
    // is. With lines A, B (deleted) and C, row 1 is A and row 2 is C.
    fShown.clear();
    for (TDocumentRow &line : fSet < 0 ? fDocument.Lines() : fDocument.Children(fSet))
        if (!line.IsDeleted())
            fShown.push_back(&line);
}

int TDocumentLineRows::RowCount() const {
    // Lines come and go between two runs of the arithmetic: counted afresh.
    Index();
    return int(fShown.size()) + 1;
}

TDocumentRow *TDocumentLineRows::Line(int ARow) const {
    if (ARow < 1 || size_t(ARow) > fShown.size())
        return nullptr;
    return fShown[size_t(ARow - 1)];
}

QString TDocumentLineRows::Text(int ACol, int ARow) const {
    const TDocumentRow *line = Line(ARow);
    const TColumnKey &column = fColumns[ACol];
    if (!line || column.IsEmpty())
        return QString();
    const QVariant value = line->Value(column);
    if (!value.isValid() || value.isNull())
        return QString();
    return IsDecimal(value) ? FloatToStr(value.value<TDecimal>()) : value.toString();
}

TDecimal TDocumentLineRows::Number(int ACol, int ARow) const {
    const TDocumentRow *line = Line(ARow);
    const TColumnKey &column = fColumns[ACol];
    if (!line || column.IsEmpty())
        return TDecimal();
    const QVariant value = line->Value(column);
    // A field holding text is parsed like a text cell, while other types convert directly;
    // whatever yields no number counts as 0.
    if (value.typeId() == QMetaType::QString)
        return TextToDecimalDef(value.toString(), TDecimal());
    return TDecimal::FromVariant(value).value_or(TDecimal());
}

void TDocumentLineRows::SetNumber(int ACol, int ARow, const TDecimal &AValue, TCellFormat AFormat) {
    TDocumentRow *line = Line(ARow);
    const TColumnKey &column = fColumns[ACol];
    if (line && !column.IsEmpty())
        line->Set(column, CellValue(AValue, AFormat));
}

const TMasrafDetayList *TDocumentLineRows::Expenses(int ARow) const {
    const TDocumentRow *line = Line(ARow);
    // The expense source is optional, and calling an empty std::function would throw, so it is
    // tested first.
    return line && fExpenses ? fExpenses(*line) : nullptr;
}
