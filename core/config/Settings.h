#pragma once
#include <QString>

// The settings files of this workstation, all in the program folder. Each call
// opens the file for one read or one write, so a value the settings tool or
// another form wrote a moment ago is seen at once. A missing file, section or
// key reads as "" and the caller supplies its own default. A write that cannot
// be done (a folder without write access) throws std::runtime_error.

// The folder of the running program file, with a trailing "/". The environment
// variable TALVO_HOME, when it names a folder, takes its place (a test or a
// second installation gets its own settings that way).
QString ProgramFolder();

// "Ayarlar.ini": connections, folders, devices, printers, import layouts, list
// and form sizes. Created private to its owner, since it holds connection
// strings with their passwords.
QString ReadIni(const QString &ASection, const QString &AKey);
void WriteIni(const QString &ASection, const QString &AKey, const QString &AValue);

// "Graphic.ini": the column widths and layout version of each document grid.
QString ReadGraphicIni(const QString &ASection, const QString &AKey);
void WriteGraphicIni(const QString &ASection, const QString &AKey, const QString &AValue);

// "Masa.ini": the restaurant table layout.
QString ReadMasaIni(const QString &ASection, const QString &AKey);
void WriteMasaIni(const QString &ASection, const QString &AKey, const QString &AValue);

// The value that follows AKey (case-sensitive, AKey includes the "=") in a text
// of key=value pairs separated by ";", such as a connection string: the text up
// to the next ";" as it stands, or, for the last pair, the rest of the text with
// the blanks around it removed. "" when AKey does not occur.
QString ExtractKeyValue(const QString &AText, const QString &AKey);

// The 1-based position of the first ASub in AText that starts at or after
// AOffset (below 1 searches from the start); 0 when there is none, also for an
// empty ASub.
int PosFrom(const QString &ASub, const QString &AText, int AOffset);
