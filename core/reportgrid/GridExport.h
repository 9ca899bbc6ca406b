#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <Qt>
#include <vector>

// A report grid laid flat for printing and for the export files: the visible
// columns in the order the user sees them, then every row as the grid shows
// its texts (numbers already in their display format, group captions, group
// footers, detail lines and the grid footer).

enum class TGridRowKind {
    Data,         // a row of the result set
    Group,        // a group caption; Cells[0] holds the whole text
    GroupFooter,  // the summaries of the group above
    DetailHeader, // the captions of a detail level, from column 1 on
    Detail,       // a row of a detail level, from column 1 on
    Footer,       // the grid footer
};

struct TGridSheetRow {
    TGridRowKind Kind = TGridRowKind::Data;
    int Level = 0; // nesting depth: 0 for rows outside any group
    QStringList Cells;
    // The values behind the cells of a data row or a footer, where the grid
    // knows them: a spreadsheet gets numbers and dates as typed cells.
    QVariantList Values;
    // A footer's number formats where they are not its column's (a count
    // under an amount); empty texts keep the column's.
    QStringList Formats;
};

// A header band over the columns [FirstColumn, FirstColumn + ColumnCount).
struct TGridSheetBand {
    QString Caption;
    int FirstColumn = 0;
    int ColumnCount = 0;
};

struct TGridSheet {
    QStringList Captions;
    // Each column's number format as the grid shows it ("0,.#0"; empty: as
    // the value comes) and whether it shows dates with their time.
    QStringList Formats;
    std::vector<bool> WithTime;
    std::vector<int> Widths; // pixels on screen
    std::vector<Qt::Alignment> Alignments;
    std::vector<TGridSheetBand> Bands;
    std::vector<TGridSheetRow> Rows;

    // The width in columns: the captions, or a wider detail level.
    int ColumnCount() const;
};

// The formats of the report exports, in the order of the e-mail chooser.
enum class TGridExportFormat { Html = 0, Xlsx = 1, Text = 2, Xml = 3 };

// Writes the sheet as a file of the format; false (with the reason) when the
// file cannot be written. Every cell is written as the text the grid shows,
// except in a spreadsheet, which takes the numbers and dates of the data rows
// and the footers as numbers and dates in their format.
bool ExportGridSheet(const TGridSheet &ASheet, TGridExportFormat AFormat, const QString &AFileName,
                     QString *AError = nullptr);

bool WriteGridXlsx(const TGridSheet &ASheet, const QString &AFileName, QString *AError = nullptr);
// A number format of the program ("0,.#0": "," groups, the digits after "."
// are forced up to the last "0") as a spreadsheet number format ("#,##0.00").
QString SpreadsheetNumberFormat(const QString &AFormat);
bool WriteGridHtml(const TGridSheet &ASheet, const QString &AFileName, QString *AError = nullptr);
// Columns padded to their widest text, rows in lines; ASeparator between the
// cells and ABegin / AEnd around every line.
bool WriteGridText(const TGridSheet &ASheet, const QString &AFileName, QString *AError = nullptr,
                   const QString &ASeparator = QString(), const QString &ABegin = QString(),
                   const QString &AEnd = QString());
bool WriteGridXml(const TGridSheet &ASheet, const QString &AFileName, QString *AError = nullptr);
