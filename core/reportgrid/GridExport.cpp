/*
 * Turns a flat grid sheet into one of four export files. ExportGridSheet picks the writer; the
 * HTML, text and XML writers build the whole document in memory and hand it to WriteTextFile,
 * while the spreadsheet writer fills a libxlsxwriter workbook that reaches the disk when it is
 * closed. The writers emit the header bands if there are any, then the captions, then the rows in
 * sheet order, and treat a row by its kind. Rows and per-column lists may be shorter than the
 * sheet is wide, so lookups by column check the length first.
 */
#include "core/reportgrid/GridExport.h"
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

namespace {
// A column past the end of Alignments counts as not right-aligned, so a sheet may leave alignments
// out and detail rows may run wider than the main columns.
bool IsRight(const TGridSheet &ASheet, int AColumn) {
    return AColumn < int(ASheet.Alignments.size()) &&
           (ASheet.Alignments[size_t(AColumn)] & Qt::AlignRight);
}

// A missing cell reads as empty text, so callers can loop over the full sheet width without a
// check of their own. This also covers a group row without cells.
QString Cell(const TGridSheetRow &ARow, int AColumn) {
    return AColumn < ARow.Cells.size() ? ARow.Cells.at(AColumn) : QString();
}

// These names become the Kind attribute of the XML export, so renaming one changes the format for
// whatever reads those files.
const char *KindName(TGridRowKind AKind) {
    switch (AKind) {
    case TGridRowKind::Data:
        return "Data";
    case TGridRowKind::Group:
        return "Group";
    case TGridRowKind::GroupFooter:
        return "GroupFooter";
    case TGridRowKind::DetailHeader:
        return "DetailHeader";
    case TGridRowKind::Detail:
        return "Detail";
    case TGridRowKind::Footer:
        return "Footer";
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return "Data";
}

// Writes through a temporary file, so a failed export never leaves half a file
// under the name the user chose.
bool WriteTextFile(const QString &AFileName, const QByteArray &AContent, QString *AError) {
    QSaveFile file(AFileName);
    // The steps run in order and stop at the first failure; a short write counts as one. Until
    // commit() succeeds the target keeps its earlier content, and returning without it discards
    // the temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(AContent) != AContent.size() ||
        !file.commit()) {
        if (AError)
            *AError = file.errorString();
        return false;
    }
    return true;
}
} // namespace

// The part before the point only decides about grouping, the part after it about the digits.
// "0.0#" has no comma, so it starts as "0"; of its two digits the first is forced, which gives
// "0.0#". An empty format stays empty, meaning that none is set.
QString SpreadsheetNumberFormat(const QString &AFormat) {
    const QString format = AFormat.trimmed();
    if (format.isEmpty())
        return QString();
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    const QString decimals = point < 0 ? QString() : format.mid(point + 1);
    QString code = whole.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    qsizetype digits = 0;
    for (const QChar c : decimals)
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            ++digits;
    // lastIndexOf gives -1 without a "0", so forced becomes 0 and every digit stays optional:
    // "0.##" remains "0.##". For the decimals "#0" it is 2, so both digits are forced and become
    // "00".
    const qsizetype forced = decimals.lastIndexOf(QLatin1Char('0')) + 1;
    if (digits > 0)
        code += QLatin1Char('.') + QString(forced, QLatin1Char('0')) +
                QString(std::max<qsizetype>(0, digits - forced), QLatin1Char('#'));
    return code;
}

// Group rows are left out because their one text spans the whole sheet. The result is 0 for a
// sheet with neither captions nor cells, which is why the writers that lay out columns raise it to
// 1.
int TGridSheet::ColumnCount() const {
    int count = int(Captions.size());
    for (const TGridSheetRow &row : Rows)
        if (row.Kind != TGridRowKind::Group)
            count = std::max(count, int(row.Cells.size()));
    return count;
}

bool ExportGridSheet(const TGridSheet &ASheet, TGridExportFormat AFormat, const QString &AFileName,
                     QString *AError) {
    switch (AFormat) {
    case TGridExportFormat::Html:
        return WriteGridHtml(ASheet, AFileName, AError);
    case TGridExportFormat::Xlsx:
        return WriteGridXlsx(ASheet, AFileName, AError);
    case TGridExportFormat::Text:
        return WriteGridText(ASheet, AFileName, AError);
    case TGridExportFormat::Xml:
        return WriteGridXml(ASheet, AFileName, AError);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Spreadsheet

bool WriteGridXlsx(const TGridSheet &ASheet, const QString &AFileName, QString *AError) {
    // The library takes the path as a plain char string, so the name is first put into the
    // encoding of the file system.
    const QByteArray name = QFile::encodeName(AFileName);
    lxw_workbook *book = workbook_new(name.constData());
    if (!book) {
        if (AError)
            *AError = QStringLiteral("%1 yazılamadı").arg(AFileName);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    // Each call adds another format to the workbook, which owns it; the pointers stay valid until
    // workbook_close. A background of 0 means no fill.
    auto format = [book](bool bold, bool right, uint32_t background) {
        lxw_format *f = workbook_add_format(book);
        if (bold)
            format_set_bold(f);
        if (right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        if (background)
            format_set_bg_color(f, background);
        return f;
    };
    lxw_format *plain = format(false, false, 0);
    lxw_format *right = format(false, true, 0);
    lxw_format *caption = format(true, false, 0xD9D9D9);
    lxw_format *group = format(true, false, 0xEDEDED);
    lxw_format *summary = format(true, false, 0);
    lxw_format *summaryRight = format(true, true, 0);

    const int columns = std::max(1, ASheet.ColumnCount());
    // The sheet's widths are pixels, the library's are characters, counted here as 7 pixels each:
    // 140 pixels become 20, while 14 pixels would give 2 and are raised to 4.
    for (int c = 0; c < int(ASheet.Widths.size()); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             std::max(4.0, ASheet.Widths[size_t(c)] / 7.0), nullptr);

    // Writes a string cell whatever the text looks like, so "007" keeps its zeros.
    auto write = [&](lxw_row_t r, int c, const QString &text, lxw_format *f) {
        worksheet_write_string(sheet, r, lxw_col_t(c), text.toUtf8().constData(), f);
    };
    // A number in its column's format, a date as a date: the sheet computes
    // with them. False for anything else, which goes as its text.
    std::map<std::pair<QString, bool>, lxw_format *> numberFormats;
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format *dateTimeFormat = workbook_add_format(book);
    format_set_num_format(dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
    // A footer's own format where it has one, else the column's; footers bold.
    auto numberFormat = [&](const TGridSheetRow &row, int c) {
        QString program = c < row.Formats.size() ? row.Formats.at(c) : QString();
        if (program.isEmpty() && c < ASheet.Formats.size())
            program = ASheet.Formats.at(c);
        const bool bold = row.Kind == TGridRowKind::Footer || row.Kind == TGridRowKind::GroupFooter;
        // The key holds the converted format, not the program's: "0,.#0" and "0,.00" both become
        // "#,##0.00" and share one cell format. Bold belongs to the key because it is set on the
        // format object. Without the map every number would add a format to the workbook.
        const std::pair<QString, bool> key{SpreadsheetNumberFormat(program), bold};
        auto it = numberFormats.find(key);
        if (it != numberFormats.end())
            return it->second;
        lxw_format *f = workbook_add_format(book);
        format_set_align(f, LXW_ALIGN_RIGHT);
        if (bold)
            format_set_bold(f);
        // With no number format set, the cell keeps the spreadsheet's general format.
        if (!key.first.isEmpty())
            format_set_num_format(f, key.first.toUtf8().constData());
        return numberFormats.emplace(key, f).first->second;
    };
    // False means that nothing was written and the caller has to write the cell's text. A row
    // without Values therefore goes out entirely as text.
    auto writeTyped = [&](lxw_row_t r, const TGridSheetRow &row, int c) {
        if (c >= row.Values.size())
            return false;
        const QVariant &value = row.Values.at(c);
        // A spreadsheet's numbers are doubles: a decimal they hold exactly (up
        // to 15 digits, as the spreadsheet shows them) is a number, a longer one
        // its exact text, so no digit is lost.
        if (IsDecimal(value)) {
            const TDecimal d = value.value<TDecimal>().Normalised();
            if (d.MantissaDigits().size() > 15)
                return false;
            worksheet_write_number(sheet, r, lxw_col_t(c), d.ToDouble(), numberFormat(row, c));
            return true;
        }
        // Strings, booleans and empty variants end in the default branch and are left to the
        // caller as text.
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            worksheet_write_number(sheet, r, lxw_col_t(c), value.toDouble(), numberFormat(row, c));
            return true;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            if (!when.isValid())
                return false;
            // Without a WithTime entry a column shows no time. The time is then zeroed, not just
            // hidden, so a value at 14:30 is stored as midnight and equals other cells of the same
            // day.
            const bool withTime = c < int(ASheet.WithTime.size()) && ASheet.WithTime[size_t(c)];
            lxw_datetime cell{when.date().year(),
                              uint8_t(when.date().month()),
                              uint8_t(when.date().day()),
                              uint8_t(withTime ? when.time().hour() : 0),
                              uint8_t(withTime ? when.time().minute() : 0),
                              withTime ? when.time().second() : 0.0};
            worksheet_write_datetime(sheet, r, lxw_col_t(c), &cell,
                                     withTime ? dateTimeFormat : dateFormat);
            return true;
        }
        default:
            return false;
        }
    };
    // libxlsxwriter refuses to merge a range of a single cell, so a count of 1 is written as a
    // plain cell. With first 2 and count 3 the columns 2 to 4 are merged.
    auto span = [&](lxw_row_t r, int first, int count, const QString &text, lxw_format *f) {
        if (count > 1)
            worksheet_merge_range(sheet, r, lxw_col_t(first), r, lxw_col_t(first + count - 1),
                                  text.toUtf8().constData(), f);
        else
            write(r, first, text, f);
    };

    // One counter runs through header and body. The band row takes a line only when there are
    // bands, so the captions land in row 0 or 1.
    lxw_row_t r = 0;
    if (!ASheet.Bands.empty()) {
        for (const TGridSheetBand &band : ASheet.Bands)
            if (band.ColumnCount > 0)
                span(r, band.FirstColumn, band.ColumnCount, band.Caption, caption);
        ++r;
    }
    for (int c = 0; c < ASheet.Captions.size(); ++c)
        write(r, c, ASheet.Captions.at(c), caption);
    ++r;

    for (const TGridSheetRow &row : ASheet.Rows) {
        // The level becomes the outline depth, by which a spreadsheet folds rows. Excel knows at
        // most 7 such levels, so a level of 9 is stored as 7.
        if (row.Level > 0) {
            lxw_row_col_options options{};
            options.level = uint8_t(std::min(row.Level, 7));
            worksheet_set_row_opt(sheet, r, LXW_DEF_ROW_HEIGHT, nullptr, &options);
        }
        switch (row.Kind) {
        case TGridRowKind::Group:
            span(r, 0, columns, Cell(row, 0), group);
            break;
        case TGridRowKind::GroupFooter:
        case TGridRowKind::Footer:
        case TGridRowKind::DetailHeader:
            // An empty text writes no cell, even if a value stands behind it. Detail captions skip
            // the right alignment because they name the detail's own columns, not the main column
            // at the same index.
            for (int c = 0; c < row.Cells.size(); ++c)
                if (!row.Cells.at(c).isEmpty() && !writeTyped(r, row, c))
                    write(r, c, row.Cells.at(c),
                          row.Kind != TGridRowKind::DetailHeader && IsRight(ASheet, c)
                              ? summaryRight
                              : summary);
            break;
        case TGridRowKind::Data:
        case TGridRowKind::Detail:
            for (int c = 0; c < row.Cells.size(); ++c) {
                if (row.Cells.at(c).isEmpty())
                    continue;
                // The typed write is tried first and the text is the fallback. A number's right
                // alignment comes from numberFormat, so it holds in detail rows too, where texts
                // stay plain.
                if (writeTyped(r, row, c))
                    continue;
                write(r, c, row.Cells.at(c),
                      row.Kind == TGridRowKind::Data && IsRight(ASheet, c) ? right : plain);
            }
            break;
        }
        // Every sheet row takes exactly one line, even when all its cells are empty.
        ++r;
    }
    // Closing assembles and writes the file and frees the workbook with its formats, so neither
    // may be used afterwards. A path that cannot be written shows up here.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        if (AError)
            *AError = QString::fromUtf8(lxw_strerror(error));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// HTML

bool WriteGridHtml(const TGridSheet &ASheet, const QString &AFileName, QString *AError) {
    const int columns = std::max(1, ASheet.ColumnCount());
    QString html;
    // The class names must match those written below: r for right-aligned cells, g for group rows,
    // s for group footers, f for the grid footer and h for detail captions.
    html += QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n"
        "table { border-collapse: collapse; font-family: sans-serif; font-size: 9pt; }\n"
        "th, td { border: 1px solid #A0A0A0; padding: 2px 4px; }\n"
        "th { background: #D9D9D9; }\n"
        "td.r { text-align: right; }\n"
        "tr.g td { background: #EDEDED; font-weight: bold; }\n"
        "tr.s td, tr.f td, tr.h td { font-weight: bold; }\n"
        "</style>\n</head>\n<body>\n<table>\n<thead>\n");
    if (!ASheet.Bands.empty()) {
        html += QStringLiteral("<tr>");
        // The first column not yet covered by a band. A band at column 2 over 3 columns first gets
        // an empty header cell spanning 2, then its own spanning 3, and next becomes 5. This
        // relies on bands in ascending order without overlap.
        int next = 0;
        for (const TGridSheetBand &band : ASheet.Bands) {
            if (band.ColumnCount <= 0)
                continue;
            if (band.FirstColumn > next)
                html += QStringLiteral("<th colspan=\"%1\"></th>").arg(band.FirstColumn - next);
            // The caption is filled in last, since a further arg() would also replace a "%1"
            // inside it.
            html += QStringLiteral("<th colspan=\"%1\">%2</th>")
                        .arg(band.ColumnCount)
                        .arg(band.Caption.toHtmlEscaped());
            next = band.FirstColumn + band.ColumnCount;
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("<tr>");
    for (const QString &text : ASheet.Captions)
        html += QStringLiteral("<th>") + text.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");

    for (const TGridSheetRow &row : ASheet.Rows) {
        if (row.Kind == TGridRowKind::Group) {
            // Each level adds 16 pixels to the normal padding of 4, so level 2 is indented by 36.
            // The text again goes in last.
            html += QStringLiteral("<tr class=\"g\"><td colspan=\"%1\" style=\"padding-left: "
                                   "%2px\">%3</td></tr>\n")
                        .arg(columns)
                        .arg(4 + 16 * row.Level)
                        .arg(Cell(row, 0).toHtmlEscaped());
            continue;
        }
        const char *cls = row.Kind == TGridRowKind::GroupFooter    ? " class=\"s\""
                          : row.Kind == TGridRowKind::Footer       ? " class=\"f\""
                          : row.Kind == TGridRowKind::DetailHeader ? " class=\"h\""
                                                                   : "";
        html += QStringLiteral("<tr") + QLatin1String(cls) + QStringLiteral(">");
        // Detail levels have columns of their own, so the alignment of the main columns does not
        // apply to them.
        const bool aligned =
            row.Kind != TGridRowKind::Detail && row.Kind != TGridRowKind::DetailHeader;
        // Runs over the sheet's width, not the row's, so short rows are filled up with empty
        // cells.
        for (int c = 0; c < columns; ++c) {
            html += aligned && IsRight(ASheet, c) ? QStringLiteral("<td class=\"r\">")
                                                  : QStringLiteral("<td>");
            html += Cell(row, c).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return WriteTextFile(AFileName, html.toUtf8(), AError);
}

// ---------------------------------------------------------------------------
// Text

bool WriteGridText(const TGridSheet &ASheet, const QString &AFileName, QString *AError,
                   const QString &ASeparator, const QString &ABegin, const QString &AEnd) {
    const int columns = std::max(1, ASheet.ColumnCount());
    std::vector<int> widths(size_t(columns), 0);
    // Widths count QChars, the same unit the padding below uses. Group captions are not measured:
    // they run across the columns, and a long one would only widen the first.
    auto measure = [&](const QStringList &cells) {
        for (int c = 0; c < cells.size() && c < columns; ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], int(cells.at(c).size()));
    };
    measure(ASheet.Captions);
    for (const TGridSheetRow &row : ASheet.Rows)
        if (row.Kind != TGridRowKind::Group)
            measure(row.Cells);

    // Without a separator a blank keeps neighbouring columns apart.
    const QString gap = ASeparator.isEmpty() ? QStringLiteral(" ") : ASeparator;
    // With widths 4 and 6 and the second column right-aligned, "ab" and "12" become "ab" with two
    // blanks, the gap, then four blanks and "12".
    auto line = [&](const QStringList &cells, bool aligned) {
        QString text = ABegin;
        for (int c = 0; c < columns; ++c) {
            const QString cell = c < cells.size() ? cells.at(c) : QString();
            const int width = widths[size_t(c)];
            text += aligned && IsRight(ASheet, c) ? cell.rightJustified(width)
                                                  : cell.leftJustified(width);
            if (c + 1 < columns)
                text += gap;
        }
        // Padding at the end of a line is noise.
        while (text.endsWith(QLatin1Char(' ')) && text.size() > ABegin.size())
            text.chop(1);
        // AEnd is added after the trimming, so its own blanks survive, just as the length check
        // keeps those of ABegin.
        return text + AEnd + QStringLiteral("\r\n");
    };

    QString out;
    if (!ASheet.Bands.empty()) {
        QStringList bands;
        for (const TGridSheetBand &band : ASheet.Bands)
            if (band.ColumnCount > 0)
                bands << band.Caption;
        // Band captions are only listed in one line, not placed above their columns.
        out += ABegin + bands.join(QStringLiteral(" | ")) + AEnd + QStringLiteral("\r\n");
    }
    out += line(ASheet.Captions, false);
    for (const TGridSheetRow &row : ASheet.Rows) {
        if (row.Kind == TGridRowKind::Group) {
            // Two blanks per level, so level 2 starts after four. The line bypasses the column
            // padding.
            out += ABegin + QString(2 * row.Level, QLatin1Char(' ')) + Cell(row, 0) + AEnd +
                   QStringLiteral("\r\n");
            continue;
        }
        out += line(row.Cells,
                    row.Kind != TGridRowKind::Detail && row.Kind != TGridRowKind::DetailHeader);
    }
    return WriteTextFile(AFileName, out.toUtf8(), AError);
}

// ---------------------------------------------------------------------------
// XML

bool WriteGridXml(const TGridSheet &ASheet, const QString &AFileName, QString *AError) {
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Grid"));
    if (!ASheet.Bands.empty()) {
        xml.writeStartElement(QStringLiteral("Bands"));
        // Bands without columns are written as well, whereas the other writers skip them.
        for (const TGridSheetBand &band : ASheet.Bands) {
            xml.writeStartElement(QStringLiteral("Band"));
            xml.writeAttribute(QStringLiteral("Caption"), band.Caption);
            xml.writeAttribute(QStringLiteral("FirstColumn"), QString::number(band.FirstColumn));
            xml.writeAttribute(QStringLiteral("ColumnCount"), QString::number(band.ColumnCount));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("Columns"));
    for (int c = 0; c < ASheet.Captions.size(); ++c) {
        xml.writeStartElement(QStringLiteral("Column"));
        xml.writeAttribute(QStringLiteral("Index"), QString::number(c));
        xml.writeAttribute(QStringLiteral("Caption"), ASheet.Captions.at(c));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Rows"));
    for (const TGridSheetRow &row : ASheet.Rows) {
        xml.writeStartElement(QStringLiteral("Row"));
        xml.writeAttribute(QStringLiteral("Kind"), QLatin1String(KindName(row.Kind)));
        // The level goes out unchanged, without the spreadsheet's limit of 7.
        xml.writeAttribute(QStringLiteral("Level"), QString::number(row.Level));
        // Empty cells are left out, so a reader must place cells by their Column attribute and not
        // by counting: "a", "", "c" gives the columns 0 and 2.
        for (int c = 0; c < row.Cells.size(); ++c) {
            if (row.Cells.at(c).isEmpty())
                continue;
            xml.writeStartElement(QStringLiteral("Cell"));
            xml.writeAttribute(QStringLiteral("Column"), QString::number(c));
            // writeCharacters escapes markup characters, so the text is passed as it is.
            xml.writeCharacters(row.Cells.at(c));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return WriteTextFile(AFileName, content, AError);
}
