/*
 * Opens a workbook with the FreeXL library, finds one sheet by its exact name and copies its cells
 * out as text. A failing open, count, selection or read ends in an exception with a message for
 * the user. The sheet is made active before its size and cells are asked for, because those calls
 * work on the active sheet.
 */
#include "documents/import/XlsSheet.h"

#include <QFile>
#include <freexl.h>
#include <stdexcept>

namespace {
[[noreturn]] void Refuse(const QString &AText) {
    throw std::runtime_error(AText.toStdString());
}

struct THandle {
    const void *Handle = nullptr;
    // Refuse throws out of ReadXlsSheet at several points, and this destructor closes the file at
    // each of them.
    ~THandle() {
        if (Handle)
            freexl_close(Handle);
    }
};
} // namespace

std::vector<QStringList> ReadXlsSheet(const QString &AFileName, const QString &ASheetName) {
    THandle xls;
    if (freexl_open(QFile::encodeName(AFileName).constData(), &xls.Handle) != FREEXL_OK)
        Refuse(QStringLiteral("%1 Bir Excel Dosyası Olarak Okunamadı.!").arg(AFileName));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.Handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        Refuse(QStringLiteral("%1 Bir Excel Dosyası Olarak Okunamadı.!").arg(AFileName));
    int found = -1;
    for (unsigned short i = 0; i < sheets && found < 0; ++i) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(xls.Handle, i, &name) == FREEXL_OK && name &&
            QString::fromUtf8(name) == ASheetName)
            found = i;
    }
    if (found < 0 || freexl_select_active_worksheet(xls.Handle, (unsigned short)found) != FREEXL_OK)
        Refuse(QStringLiteral("Excel Dosyasında %1 Sayfası Yok.!").arg(ASheetName));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.Handle, &rows, &columns) != FREEXL_OK)
        Refuse(QStringLiteral("%1 Bir Excel Dosyası Olarak Okunamadı.!").arg(AFileName));
    std::vector<QStringList> cells;
    cells.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.Handle, r, c, &cell) != FREEXL_OK)
                Refuse(QStringLiteral("%1 Bir Excel Dosyası Olarak Okunamadı.!").arg(AFileName));
            switch (cell.type) {
            case FREEXL_CELL_INT:
                row << QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                // Fifteen significant digits hide the binary remainder of a double:
                // 0.30000000000000004 comes out as 0.3.
                row << QString::number(cell.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row << QString::fromUtf8(cell.value.text_value);
                break;
            // Empty cells and other types still add a text, so each row has as many entries as the
            // sheet has columns and a value's position is its column.
            default:
                row << QString();
            }
        }
        cells.push_back(std::move(row));
    }
    return cells;
}
