/*
 * Searches a column of the report grid and lays the grid flat as a list of sheet rows. Sheet first
 * describes the columns and bands, then walks the groups from the top, giving each its caption,
 * its contents and its footer, and ends with the grid footer. Beside the shown texts, data and
 * footer rows carry typed values: data values go through SheetValue, while footers are read back
 * from their text by ShownNumber. The footer texts come from the model's summaries, so a text set
 * by a report rule reaches the sheet too.
 */
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridValues.h"
#include "core/text/ColumnCaptions.h"
#include "core/text/Regional.h"

#include <QLocale>
#include <algorithm>
#include <functional>

using namespace ReportGridValues;

namespace {
// Digits with at most one decimal separator, a leading minus and, where one
// is given, thousand separators before the decimal one: no exponent and no
// other text.
bool IsPlainNumber(const QString &AText, QChar ADecimal, QChar AThousand) {
    const QString text = AText.trimmed();
    int digits = 0;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('-') && i == 0)
            continue;
        else if (c == ADecimal && !point)
            point = true;
        else if (!AThousand.isNull() && c == AThousand && !point)
            continue;
        else
            return false;
    }
    // An empty text or a lone "-" passes the loop without a digit and is refused here.
    return digits > 0;
}

// What a spreadsheet cell of a column holds. A column declared as a date
// takes a date text (SQLite gives its date columns so, PostgreSQL as dates)
// as the date; a column with a number format takes a number text (a
// decimal as a database writes it) as the number: one sheet from both.
QVariant SheetValue(const QVariant &AValue, const TReportColumn &AColumn) {
    // Values that already have a type of their own go through unchanged; just texts are converted
    // below.
    if (AValue.typeId() != QMetaType::QString)
        return AValue;
    if (AColumn.Kind != TReportValueKind::Auto) {
        const QDateTime when = AsDateTime(AValue, AColumn.Kind);
        // A text that is no date stays as it is, so nothing is lost from the cell.
        return when.isValid() ? QVariant(when) : AValue;
    }
    // Without a number format the text stays a text, so a code such as "00123" keeps its leading
    // zeros.
    if (!AColumn.DisplayFormat.isEmpty() &&
        IsPlainNumber(AValue.toString(), QLatin1Char('.'), QChar()))
        if (const std::optional<TDecimal> number = TDecimal::Parse(AValue.toString()))
            return QVariant::fromValue(*number);
    return AValue;
}

// A footer as it is shown ("39.542.009,25", or a report rule's own figure)
// as the number it shows; nothing for a text that is no number.
QVariant ShownNumber(const QString &AText) {
    if (!IsPlainNumber(AText, DecimalSeparator(), ThousandSeparator()))
        return QVariant();
    // Thousand separators must go before the decimal one becomes a point; where the thousand
    // separator is itself a point, the other order would delete the decimal point. "39.542.009,25"
    // becomes "39542009,25" and then "39542009.25".
    QString text = AText.trimmed();
    text.remove(ThousandSeparator());
    text.replace(DecimalSeparator(), QLatin1Char('.'));
    const std::optional<TDecimal> number = TDecimal::Parse(text);
    return number ? QVariant::fromValue(*number) : QVariant();
}

// The number format of a footer cell: a count is a whole number whatever the
// column shows.
QString FooterFormat(const TReportColumn &AColumn, TReportSummaryKind AKind) {
    if (AKind == TReportSummaryKind::Count)
        return QStringLiteral("0");
    return AColumn.SummaryFormat.isEmpty() ? AColumn.DisplayFormat : AColumn.SummaryFormat;
}
} // namespace

// ---------------------------------------------------------------------------
// Searching and laying flat

int TReportGridModel::FindText(int AColumn, const QString &AText, int AFrom) const {
    // Looks for a shown text that begins with AText, ignoring case. AFrom is a position in the
    // shown order, but the result is a row number of the data, or -1.
    const int n = int(fOrder.size());
    if (n == 0 || AText.isEmpty() || AColumn < 0 || AColumn >= int(fColumns.size()))
        return -1;
    const QLocale locale;
    const QString wanted = locale.toUpper(AText);
    // A position outside the grid is moved to its nearest end, so the index below stays valid.
    const int from = std::clamp(AFrom, 0, n - 1);
    for (int k = 0; k < n; ++k) {
        // Wraps round the end: with n = 5 and from = 3 the positions tried are 3, 4, 0, 1, 2. The
        // starting position itself is tried first, so a search for the next match has to start one
        // further on.
        const int row = fOrder[size_t((from + k) % n)];
        if (locale.toUpper(DisplayText(row, AColumn)).startsWith(wanted))
            return row;
    }
    return -1;
}

TGridSheet TReportGridModel::Sheet(const std::vector<int> &AColumns,
                                   const TExpanded &AExpanded) const {
    TGridSheet sheet;
    // Column numbers out of range are dropped; the caller's order is kept, and the cells of data
    // and footer rows follow this list.
    std::vector<int> columns;
    for (int c : AColumns)
        if (c >= 0 && c < int(fColumns.size()))
            columns.push_back(c);
    // Stands in for the first shown row's value when the grid is empty and the alignment has no
    // value to go by.
    const QVariant noSample;
    for (int c : columns) {
        const TReportColumn &column = fColumns[size_t(c)];
        sheet.Captions << ColumnCaption(c);
        sheet.Formats << column.DisplayFormat;
        sheet.WithTime.push_back(column.Kind == TReportValueKind::DateTime);
        sheet.Widths.push_back(column.Width > 0 ? column.Width : 100);
        sheet.Alignments.push_back(
            AlignmentOf(column, fOrder.empty() ? noSample : RawValue(fOrder.front(), c)));
    }
    if (!fBands.empty()) {
        for (size_t i = 0; i < columns.size(); ++i) {
            const int band = fColumns[size_t(columns[i])].Band;
            const QString caption =
                band >= 0 && band < int(fBands.size()) ? fBands[size_t(band)].Caption : QString();
            // Neighbours in the same band share one entry. Columns with bands 0, 0, -1, 0 give
            // three entries: two columns, one without a caption, and band 0 again. Columns without
            // a band get an entry too, so the entries cover the whole width.
            if (!sheet.Bands.empty() && i > 0 && fColumns[size_t(columns[i - 1])].Band == band) {
                ++sheet.Bands.back().ColumnCount;
                continue;
            }
            sheet.Bands.push_back(TGridSheetBand{caption, int(i), 1});
        }
    }
    // Without a callback everything counts as open.
    auto open = [&](const QModelIndex &AIndex) { return !AExpanded || AExpanded(AIndex); };
    const bool groupFooters = HasGroupSummaries();
    const int depth = int(fLevelFields.size());

    // Adds one data row and, when it is open, its detail rows below a header of their own.
    auto emitRow = [&](int ARow) {
        TGridSheetRow line;
        line.Kind = TGridRowKind::Data;
        line.Level = depth;
        for (int c : columns) {
            const QVariant value = RawValue(ARow, c);
            line.Cells << RowValueText(ARow, value, c);
            line.Values << SheetValue(value, fColumns[size_t(c)]);
        }
        sheet.Rows.push_back(std::move(line));
        const std::vector<int> &details = DetailRows(ARow);
        if (details.empty() || !open(IndexOfRow(ARow)))
            return;
        TGridSheetRow header;
        header.Kind = TGridRowKind::DetailHeader;
        header.Level = depth + 1;
        // The empty first cell indents the details by one column; each detail row begins with the
        // same empty cell.
        header.Cells << QString();
        std::vector<std::pair<int, const TReportColumn *>> detailColumns;
        for (const TReportColumn &column : fDetail.Columns)
            if (column.Visible) {
                // A field missing from the detail data gives a negative index. The column keeps
                // its caption and its cells stay empty, so header and details still line up.
                detailColumns.emplace_back(fDetail.Data.ColumnIndex(column.FieldName), &column);
                header.Cells << (column.Caption.isEmpty() ? DefaultColumnCaption(column.FieldName)
                                                          : column.Caption);
            }
        sheet.Rows.push_back(std::move(header));
        for (int d : details) {
            TGridSheetRow detail;
            detail.Kind = TGridRowKind::Detail;
            detail.Level = depth + 1;
            detail.Cells << QString();
            for (const auto &[field, column] : detailColumns)
                detail.Cells << (field < 0
                                     ? QString()
                                     : FormatValue(fDetail.Data.Row(d)[size_t(field)], *column));
            sheet.Rows.push_back(std::move(detail));
        }
    };
    // Held in a std::function because the lambda has to call itself for the child groups.
    std::function<void(int)> emitGroup = [&](int AGroup) {
        const TGroupNode &node = fGroups[size_t(AGroup)];
        TGridSheetRow caption;
        caption.Kind = TGridRowKind::Group;
        caption.Level = node.Level;
        caption.Cells << GroupText(AGroup);
        sheet.Rows.push_back(std::move(caption));
        if (open(IndexOfGroup(AGroup))) {
            // A group with children leaves the rows to them; just the innermost groups write rows.
            // First to Last is a range of positions in fOrder, with Last excluded, not a range of
            // row numbers.
            if (!node.Children.empty())
                for (int child : node.Children)
                    emitGroup(child);
            else
                for (int p = node.First; p < node.Last; ++p)
                    emitRow(fOrder[size_t(p)]);
        }
        // A group's footer shows whether the group is open or not.
        if (groupFooters) {
            TGridSheetRow footer;
            footer.Kind = TGridRowKind::GroupFooter;
            footer.Level = node.Level + 1;
            for (int c : columns) {
                footer.Cells << GroupFooterText(AGroup, c);
                // Read from the text and not from the computed value, since a rule may have
                // replaced the text.
                footer.Values << ShownNumber(footer.Cells.last());
                footer.Formats << FooterFormat(fColumns[size_t(c)],
                                               fColumns[size_t(c)].GroupFooter);
            }
            sheet.Rows.push_back(std::move(footer));
        }
    };
    if (fLevelFields.isEmpty())
        for (int row : fOrder)
            emitRow(row);
    else
        for (int g : fTopGroups)
            emitGroup(g);

    // Looks at the columns laid out, so a footer on a column left out adds no row.
    const bool footer = std::any_of(columns.begin(), columns.end(), [&](int c) {
        return fColumns[size_t(c)].Footer != TReportSummaryKind::None;
    });
    if (footer) {
        TGridSheetRow line;
        line.Kind = TGridRowKind::Footer;
        for (int c : columns) {
            line.Cells << FooterText(c);
            line.Values << ShownNumber(line.Cells.last());
            line.Formats << FooterFormat(fColumns[size_t(c)], fColumns[size_t(c)].Footer);
        }
        sheet.Rows.push_back(std::move(line));
    }
    return sheet;
}
