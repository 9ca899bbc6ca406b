#pragma once
#include <QString>

// The file an export writes: the save dialog opens in the user's documents
// folder with a name proposed from what is exported (the form's caption), and
// the extension is the export's own whatever the name typed ends in. "" when
// the user cancelled.
QString AskExportFile(const QString &ATitle, const QString &AFilter, const QString &AName,
                      const QString &AExtension);
// The name proposed for AName: the characters a file name cannot hold left out.
QString ExportFileName(const QString &AName, const QString &AExtension);
// Tells the user where the export was saved.
void ShowExportSaved(const QString &AFile);
