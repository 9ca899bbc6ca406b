/*
 * Prints a flattened grid sheet on A4 pages, scaled so that its columns fill the width between the
 * margins. PrintGridSheet takes column widths from GridPrintWidths, turns them into left edges and
 * one scale, and derives rows per page and the page count from that scale. Only then does it draw,
 * page by page: header and footer in device units, the grid in unscaled pixels under a painter
 * transform. Measuring and drawing share GridFont, so a change to the font reaches both.
 */
#include "core/reportgrid/ReportGridPrint.h"
#include "core/reportgrid/GridExport.h"
#include "core/text/Regional.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace {
// The grid is drawn in screen pixels and scaled to the paper as a whole.
constexpr int kRowHeight = 18;
// Set in pixels, not points: a point size would be resolved against the printer's resolution and
// then enlarged again by the painter's scale.
constexpr int kFontPixels = 11;
constexpr int kIndent = 12;

// An inch is 25.4 mm, so at 1200 dpi a margin of 12.7 mm becomes 600 device units.
double MmToDevice(double AMm, const QPrinter &APrinter) {
    return AMm * APrinter.resolution() / 25.4;
}

bool IsFooter(TGridRowKind AKind) {
    return AKind == TGridRowKind::Footer || AKind == TGridRowKind::GroupFooter;
}

QFont GridFont(bool ABold) {
    QFont font;
    font.setPixelSize(kFontPixels);
    font.setBold(ABold);
    return font;
}
} // namespace

// Returns one width per caption, in unscaled pixels. Widths only grow here, and each kind of row
// is measured in the weight it is later drawn in, since bold text runs wider.
std::vector<int> GridPrintWidths(const TGridSheet &ASheet, const TGridPrintSettings &ASettings) {
    std::vector<int> widths = ASheet.Widths;
    // The captions decide the number of columns: surplus widths are dropped and missing ones start
    // at 100. The loops over columns below rely on this size.
    widths.resize(size_t(ASheet.Captions.size()), 100);
    // A value is never cut on paper (a date column with its time, a long
    // name): a column narrower than its widest text is widened to it, and the
    // scale to the page then takes the wider grid.
    const QFontMetrics plain(GridFont(false));
    const QFontMetrics bold(GridFont(true));
    constexpr int kPadding = 8;
    // Rows may hold fewer or more cells than there are columns, so both bounds are checked. The
    // padding covers the 3 pixels drawCells leaves free on each side of a text, with 2 to spare.
    auto fit = [&](const QStringList &ACells, int AFrom, const QFontMetrics &AMetrics) {
        for (int c = AFrom; c < int(widths.size()) && c < ACells.size(); ++c)
            widths[size_t(c)] =
                std::max(widths[size_t(c)], AMetrics.horizontalAdvance(ACells.at(c)) + kPadding);
    };
    fit(ASheet.Captions, 0, bold);
    for (const TGridSheetRow &row : ASheet.Rows) {
        switch (row.Kind) {
        case TGridRowKind::Data:
            fit(row.Cells, 0, plain);
            break;
        case TGridRowKind::Footer:
        case TGridRowKind::GroupFooter:
            // Footers left out of the print must not widen a column either.
            if (ASettings.Footers)
                fit(row.Cells, 0, bold);
            break;
        // Detail rows start at column 1, as in the drawing below; their first cell is neither
        // measured nor printed.
        case TGridRowKind::Detail:
            fit(row.Cells, 1, plain);
            break;
        case TGridRowKind::DetailHeader:
            fit(row.Cells, 1, bold);
            break;
        case TGridRowKind::Group:
            break; // a group row spans the whole grid
        }
    }
    return widths;
}

QString GridPrintPreviewCaption() {
    return QStringLiteral("Yazdırma Önizleme");
}

QString GridPageText(int APage, int APages) {
    return QStringLiteral("%1 / %2").arg(APage).arg(APages);
}

// Returns the number of pages printed, or 0 when painting on the printer could not start. Page
// size and orientation are set first because the page rectangle and everything computed from it
// depend on them.
int PrintGridSheet(QPrinter &APrinter, const TGridSheet &ASheet,
                   const TGridPrintSettings &ASettings) {
    APrinter.setPageSize(QPageSize(QPageSize::A4));
    APrinter.setPageOrientation(ASettings.Landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    // With the full page, the origin is the corner of the paper rather than of the printable area,
    // so the margins below count from the paper's edge.
    APrinter.setFullPage(true);

    // Footers are filtered out before paging, so that they take no room and do not count towards
    // the pages. The pointers refer to the caller's sheet.
    std::vector<const TGridSheetRow *> rows;
    for (const TGridSheetRow &row : ASheet.Rows)
        if (ASettings.Footers || !IsFooter(row.Kind))
            rows.push_back(&row);

    const std::vector<int> widths = GridPrintWidths(ASheet, ASettings);
    // Left edges with one extra entry for the right end: widths 100, 50, 80 give 0, 100, 150, 230.
    // The last entry is the grid's width, kept at 1 or more for the division below.
    std::vector<int> left(widths.size() + 1, 0);
    std::partial_sum(widths.begin(), widths.end(), left.begin() + 1);
    const int gridWidth = std::max(1, left.back());

    const QRect page = APrinter.pageLayout().fullRectPixels(APrinter.resolution());
    const double marginLeft = MmToDevice(ASettings.MarginLeft, APrinter);
    const double marginRight = MmToDevice(ASettings.MarginRight, APrinter);
    const double marginBottom = MmToDevice(ASettings.MarginBottom, APrinter);
    const double headerTop = MmToDevice(ASettings.HeaderOffset, APrinter);
    const double footerBottom = page.height() - MmToDevice(ASettings.FooterOffset, APrinter);
    const double width = page.width() - marginLeft - marginRight;
    // The scale works both ways: a wide grid shrinks and a narrow one is enlarged. Row height
    // follows it, so wider columns also mean more rows on a page.
    const double scale = width / gridWidth;

    QPainter painter;
    if (!painter.begin(&APrinter))
        return 0;
    QFont pageFont = painter.font();
    pageFont.setPointSizeF(8);
    // The font must be set on the open painter before it is measured, as the line height is needed
    // in the printer's units.
    painter.setFont(pageFont);
    const QStringList headerLines = ASettings.HeaderCentre.split(QLatin1Char('\n'));
    const int lineHeight = painter.fontMetrics().height();
    // The body starts at the top margin, or lower when the header lines plus one spare line need
    // more room. An empty header still splits into one line, so it reserves two.
    const double bodyTop = std::max(MmToDevice(ASettings.MarginTop, APrinter),
                                    headerTop + lineHeight * (headerLines.size() + 1));
    const double bodyHeight = page.height() - marginBottom - bodyTop;

    const int headerRows = ASheet.Bands.empty() ? 1 : 2;
    // A body 9000 units high at scale 5 holds 9000 / 5 / 18 = 100 rows, of which the captions take
    // one and bands another. At least one row is placed on each page, which keeps the divisor
    // above zero.
    const int perPage = std::max(1, int(bodyHeight / scale / kRowHeight) - headerRows);
    // Rounds up: 100 rows at 99 per page give (100 + 98) / 99 = 2 pages. A sheet without rows
    // still prints one page with its captions.
    const int pages = std::max(1, int((rows.size() + size_t(perPage) - 1) / size_t(perPage)));
    // Taken once, so that every page carries the same time.
    const QString printed =
        QDateTime::currentDateTime().toString(ShortDateFormat() + QStringLiteral(" HH:mm:ss"));

    const QFont gridFont = GridFont(false);
    const QFont boldFont = GridFont(true);
    const QColor line(160, 160, 160);
    const QColor shade(222, 226, 232);
    const QColor light(240, 240, 240);

    auto cellRect = [&](int AColumn, int AY) {
        return QRect(left[size_t(AColumn)], AY, widths[size_t(AColumn)], kRowHeight);
    };
    // Only right alignment is taken from the sheet, and only when AAligned is set; other cells,
    // and columns without an alignment entry, go to the left.
    auto drawCells = [&](const QStringList &ACells, int AY, int AFrom, bool AAligned) {
        for (int c = AFrom; c < int(widths.size()) && c < ACells.size(); ++c) {
            const QRect cell = cellRect(c, AY);
            const Qt::Alignment align = AAligned && c < int(ASheet.Alignments.size()) &&
                                                (ASheet.Alignments[size_t(c)] & Qt::AlignRight)
                                            ? Qt::AlignRight
                                            : Qt::AlignLeft;
            painter.drawText(cell.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter, ACells.at(c));
        }
    };

    for (int p = 0; p < pages; ++p) {
        // Beginning the painter has already opened the first page.
        if (p > 0)
            APrinter.newPage();
        // Page header and footer, in page units.
        painter.resetTransform();
        // The previous page leaves a grid font and the grid's scale on the painter; both are put
        // back before the header is drawn.
        painter.setFont(pageFont);
        painter.setPen(Qt::black);
        const QRectF headerRect(marginLeft, headerTop, width, lineHeight * headerLines.size());
        painter.drawText(headerRect, Qt::AlignHCenter | Qt::AlignTop, ASettings.HeaderCentre);
        painter.drawText(QRectF(marginLeft, headerTop, width, lineHeight),
                         Qt::AlignRight | Qt::AlignTop, printed);
        painter.drawText(QRectF(marginLeft, footerBottom - lineHeight, width, lineHeight),
                         Qt::AlignRight | Qt::AlignBottom, GridPageText(p + 1, pages));

        // The grid, in screen pixels scaled to the page width.
        painter.translate(marginLeft, bodyTop);
        painter.scale(scale, scale);
        int y = 0;
        painter.setFont(boldFont);
        if (!ASheet.Bands.empty()) {
            for (const TGridSheetBand &band : ASheet.Bands) {
                if (band.ColumnCount <= 0 || band.FirstColumn >= int(widths.size()))
                    continue;
                // A band reaching past the last column is cut there. With the edges 0, 100, 150,
                // 230, a band of two columns from column 1 spans 230 - 100 = 130 pixels.
                const int last = std::min(int(widths.size()), band.FirstColumn + band.ColumnCount);
                const QRect r(left[size_t(band.FirstColumn)], y,
                              left[size_t(last)] - left[size_t(band.FirstColumn)], kRowHeight);
                painter.fillRect(r, shade);
                painter.setPen(line);
                painter.drawRect(r);
                painter.setPen(Qt::black);
                painter.drawText(r, Qt::AlignCenter, band.Caption);
            }
            y += kRowHeight;
        }
        for (int c = 0; c < int(widths.size()); ++c) {
            const QRect cell = cellRect(c, y);
            painter.fillRect(cell, shade);
            painter.setPen(line);
            painter.drawRect(cell);
        }
        painter.setPen(Qt::black);
        drawCells(ASheet.Captions, y, 0, false);
        y += kRowHeight;

        // With 100 rows at 99 per page, the second page takes positions 99 up to, but not
        // including, 100.
        const size_t first = size_t(p) * size_t(perPage);
        const size_t last = std::min(rows.size(), first + size_t(perPage));
        for (size_t i = first; i < last; ++i) {
            const TGridSheetRow &row = *rows[i];
            const QRect full(0, y, gridWidth, kRowHeight);
            switch (row.Kind) {
            case TGridRowKind::Group:
                painter.fillRect(full, shade);
                painter.setFont(boldFont);
                painter.setPen(Qt::black);
                // Only the first cell of a group row is printed, moved in by 12 pixels per level.
                painter.drawText(full.adjusted(3 + kIndent * row.Level, 0, -3, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 row.Cells.isEmpty() ? QString() : row.Cells.front());
                break;
            case TGridRowKind::GroupFooter:
            case TGridRowKind::Footer:
                painter.fillRect(full, light);
                painter.setFont(boldFont);
                painter.setPen(Qt::black);
                drawCells(row.Cells, y, 0, true);
                // The grid footer alone gets a line along its top edge, which sets it off from the
                // group footers.
                if (row.Kind == TGridRowKind::Footer)
                    painter.drawLine(0, y, gridWidth, y);
                break;
            case TGridRowKind::DetailHeader:
                painter.setFont(boldFont);
                painter.setPen(Qt::black);
                drawCells(row.Cells, y, 1, false);
                break;
            case TGridRowKind::Detail:
                painter.setFont(gridFont);
                painter.setPen(Qt::black);
                drawCells(row.Cells, y, 1, false);
                break;
            case TGridRowKind::Data:
                painter.setFont(gridFont);
                painter.setPen(line);
                // Boxes are drawn for every column, even where the row has fewer cells.
                for (int c = 0; c < int(widths.size()); ++c)
                    painter.drawRect(cellRect(c, y));
                painter.setPen(Qt::black);
                drawCells(row.Cells, y, 0, true);
                break;
            }
            y += kRowHeight;
        }
    }
    painter.end();
    return pages;
}
