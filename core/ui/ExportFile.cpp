/*
 * Proposes a file name for an export, asks through Prompt() where to save it, and tells the user
 * where it went. AskExportFile returns just a path; nothing here writes the file.
 */
#include "core/ui/ExportFile.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ExportFileName(const QString &AName, const QString &AExtension) {
    QString name;
    // simplified() runs first so that tabs and line breaks turn into single spaces; the isPrint()
    // test alone would drop them and join the words on either side.
    for (const QChar c : AName.simplified())
        if (!QStringLiteral("\\/:*?\"<>|").contains(c) && c.isPrint())
            name += c;
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Rapor");
    return name + AExtension;
}

QString AskExportFile(const QString &ATitle, const QString &AFilter, const QString &AName,
                      const QString &AExtension) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString proposed = QDir(folder).filePath(ExportFileName(AName, AExtension));
    const QString chosen = Prompt().SaveFileName(ATitle, AFilter, proposed);
    if (chosen.isEmpty())
        return {};
    const QFileInfo info(chosen);
    if (info.fileName().endsWith(AExtension, Qt::CaseInsensitive))
        return chosen;
    // "Liste.txt" with AExtension ".xlsx" becomes "Liste.xlsx" in the same folder.
    return info.dir().filePath(info.completeBaseName() + AExtension);
}

void ShowExportSaved(const QString &AFile) {
    ShowMessageForm(
        QDir::toNativeSeparators(AFile) + QStringLiteral("\r\nİsimli Dosyaya Kaydedildi."), mtOk);
}
