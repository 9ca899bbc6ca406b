/*
 * Reads and writes single values in three INI files and picks values out of key=value texts. Each
 * read or write function builds a fresh TIniFile through a small helper, whose path comes from
 * ProgramFolder, so no file object or cached path is shared between calls. The text search works
 * apart from the files and counts positions from 1, with 0 for not found.
 */
#include "core/config/Settings.h"
#include "core/config/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString WithSlash(const QString &folder) {
    QString f = QDir::fromNativeSeparators(folder);
    // File names are appended straight to this result, so it must end in a slash; the root "/"
    // stays as it is.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

TIniFile Ayarlar() {
    return TIniFile(ProgramFolder() + QStringLiteral("Ayarlar.ini"),
                    TIniFile::TNewFileMode::OwnerOnly);
}

TIniFile Graphic() {
    return TIniFile(ProgramFolder() + QStringLiteral("Graphic.ini"));
}

TIniFile Masa() {
    return TIniFile(ProgramFolder() + QStringLiteral("Masa.ini"));
}

} // namespace

QString ProgramFolder() {
    const QString home = qEnvironmentVariable("TALVO_HOME");
    // A relative TALVO_HOME is resolved against the current directory, so its meaning follows
    // where the program was started.
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists the running file is still known.
    return WithSlash(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
}

QString ReadIni(const QString &ASection, const QString &AKey) {
    return Ayarlar().ReadString(ASection, AKey);
}

void WriteIni(const QString &ASection, const QString &AKey, const QString &AValue) {
    Ayarlar().WriteString(ASection, AKey, AValue);
}

QString ReadGraphicIni(const QString &ASection, const QString &AKey) {
    return Graphic().ReadString(ASection, AKey);
}

void WriteGraphicIni(const QString &ASection, const QString &AKey, const QString &AValue) {
    Graphic().WriteString(ASection, AKey, AValue);
}

QString ReadMasaIni(const QString &ASection, const QString &AKey) {
    return Masa().ReadString(ASection, AKey);
}

void WriteMasaIni(const QString &ASection, const QString &AKey, const QString &AValue) {
    Masa().WriteString(ASection, AKey, AValue);
}

QString ExtractKeyValue(const QString &AText, const QString &AKey) {
    const int at = PosFrom(AKey, AText, 1);
    if (at == 0)
        return QString();
    // In "Host=a;Port=5", "Host=" is found at 1, so its value starts at 6 and the ";" at 7 gives
    // length 1: "a". "Port=" is found at 8, its value starts at 13 with no ";" after it, and
    // mid(12) takes "5".
    const int start = at + int(AKey.size()); // 1-based position of the value
    const int end = PosFrom(QStringLiteral(";"), AText, start);
    if (end == 0)
        return AText.mid(start - 1).trimmed();
    return AText.mid(start - 1, end - start);
}

int PosFrom(const QString &ASub, const QString &AText, int AOffset) {
    if (ASub.isEmpty())
        return 0;
    const qsizetype from = AOffset < 1 ? 0 : qsizetype(AOffset) - 1;
    // An offset past the end finds nothing, which is how an empty last value comes out as "".
    if (from >= AText.size())
        return 0;
    const qsizetype at = AText.indexOf(ASub, from, Qt::CaseSensitive);
    return at < 0 ? 0 : int(at) + 1;
}
