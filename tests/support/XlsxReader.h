#pragma once
// Reads back what the program's spreadsheet export wrote: the cells of the
// first sheet and how each is typed, so a test sees what a spreadsheet
// program will make of them.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

// The bytes of one entry of a zip archive; empty when it is not there.
QByteArray ZipEntry(const QString &AArchive, const char *AEntry);

// The cells of the first sheet by reference ("B3"), texts resolved, the
// number format of each typed cell, and the merged ranges.
struct TXlsx {
    std::map<QString, QString> Cells;
    std::map<QString, QString> Types;   // "s" a shared text, "" a number
    std::map<QString, QString> Formats; // the number format code of a cell's style
    QStringList Merged;
};
TXlsx ReadXlsx(const QString &AFile);
