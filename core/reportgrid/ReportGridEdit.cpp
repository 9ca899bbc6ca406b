/*
 * Turns typed text into decimals and writes edits into a report grid's data. setData reads the
 * text through ReadEdit and passes the number to the edit hook, if one is set, or else to
 * SetValue. SetValue gathers edits in fPendingEdits, and ApplyEdits rebuilds the data set with
 * them, at once or when the outermost EndUpdate is reached. Detail data is kept apart and rebuilt
 * on each successful SetDetailValue.
 */
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridValues.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"

QString ReportGridValues::EditText(const QVariant &AValue) {
    if (IsNull(AValue))
        return QString();
    const std::optional<TDecimal> number = TDecimal::FromVariant(AValue);
    return number ? FloatToStr(number->Normalised()) : AValue.toString();
}

std::optional<TDecimal> TReportGridModel::ReadEdit(int AColumn, const QString &AText) const {
    if (AColumn < 0 || AColumn >= int(fColumns.size()))
        return std::nullopt;
    const TReportColumn &column = fColumns[size_t(AColumn)];
    QString text = AText.trimmed();
    // The order matters. With '.' for thousands and ',' for decimals, "1.234,5" becomes "1234,5"
    // and then "1234.5"; replacing first would give "1.234.5" and then "12345".
    text.remove(ThousandSeparator());
    text.replace(DecimalSeparator(), QLatin1Char('.'));
    // An emptied cell is a zero, as a numeric field the user clears reads.
    std::optional<TDecimal> value =
        text.isEmpty() ? std::optional<TDecimal>(TDecimal()) : TDecimal::Parse(text);
    if (!value)
        return std::nullopt;
    // A precision of 0 or less sets no limit. The fit is tested on the number as typed, before
    // rounding to the scale.
    if (column.EditPrecision > 0) {
        if (!value->FitsIn(column.EditPrecision, column.EditScale))
            return std::nullopt;
        value = value->Rounded(column.EditScale);
    }
    return value;
}

bool TReportGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = DataRow(index);
    const QString &field = fColumns[size_t(index.column())].FieldName;
    const std::optional<TDecimal> number = ReadEdit(index.column(), value.toString());
    if (row < 0 || !number)
        return false;
    // A hook takes the edit over: its result is returned and setData stores nothing itself.
    if (fEditHook)
        return fEditHook(row, field, *number);
    return SetValue(row, field, QVariant::fromValue(*number));
}

bool TReportGridModel::SetValue(int ARow, const QString &AFieldName, const QVariant &AValue) {
    const int field = fData.ColumnIndex(AFieldName);
    if (field < 0 || ARow < 0 || ARow >= fData.RecordCount())
        return false;
    // A second edit of the same cell before the rebuild replaces the first. Inside an update the
    // data still holds the old value when this returns true.
    fPendingEdits[{ARow, field}] = AValue;
    if (fUpdating == 0)
        ApplyEdits();
    return true;
}

void TReportGridModel::BeginUpdate() {
    ++fUpdating;
}

void TReportGridModel::EndUpdate() {
    if (fUpdating > 0 && --fUpdating == 0)
        ApplyEdits();
}

void TReportGridModel::ApplyEdits() {
    if (fPendingEdits.empty())
        return;
    // The rows of a result set are fixed once added; the changed set is made
    // once for all the edits gathered.
    TDataSet changed(fData.Columns());
    auto edit = fPendingEdits.begin();
    std::vector<int> rows;
    for (int r = 0; r < fData.RecordCount(); ++r) {
        std::vector<QVariant> values = fData.Row(r);
        // A single pass is enough because the edits come sorted by row: those for row r are at the
        // front when r is reached.
        if (edit != fPendingEdits.end() && edit->first.first == r) {
            rows.push_back(r);
            for (; edit != fPendingEdits.end() && edit->first.first == r; ++edit)
                values[size_t(edit->first.second)] = edit->second;
        }
        changed.AddRow(std::move(values));
    }
    fPendingEdits.clear();
    const bool grouped = !fLevelFields.isEmpty();
    if (grouped)
        emit layoutAboutToBeChanged();
    fData = std::move(changed);
    // Both are computed from the new data, so they follow the move, and they come before the
    // signals that make views read again.
    ResetGroupSummaries();
    ComputeFooter();
    if (grouped)
        emit layoutChanged();
    const int last = std::max(0, columnCount() - 1);
    for (int r : rows)
        emit dataChanged(IndexOfRow(r, 0), IndexOfRow(r, last));
    emit SummariesChanged();
}

bool TReportGridModel::SetDetailValue(int ADetailRow, const QString &AFieldName,
                                      const QVariant &AValue) {
    const TDataSet &data = fDetail.Data;
    const int field = data.ColumnIndex(AFieldName);
    if (!fHasDetail || field < 0 || ADetailRow < 0 || ADetailRow >= data.RecordCount())
        return false;
    TDataSet changed(data.Columns());
    for (int r = 0; r < data.RecordCount(); ++r) {
        std::vector<QVariant> values = data.Row(r);
        if (r == ADetailRow)
            values[size_t(field)] = AValue;
        changed.AddRow(std::move(values));
    }
    // data refers to fDetail.Data, so the copy has to be complete before this replaces it.
    fDetail.Data = std::move(changed);
    return true;
}
