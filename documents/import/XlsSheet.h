#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The cells of one sheet of a spreadsheet file of the older format (.xls),
// row by row, every cell as text (a number in its shortest form, a date as
// "YYYY-MM-DD", an empty cell as an empty text); the first row is data like
// any other. Throws std::runtime_error, in the program's words, when the
// file cannot be read or has no sheet of that name.
std::vector<QStringList> ReadXlsSheet(const QString &AFileName, const QString &ASheetName);
