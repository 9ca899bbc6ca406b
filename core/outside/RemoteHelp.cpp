#include "core/outside/RemoteHelp.h"
#include "core/config/Settings.h"
#include "core/platform/Processes.h"
#include "core/platform/Zip.h"
#include "core/ui/Message.h"
#include "core/ui/Prompt.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Section = QStringLiteral("UZAKYARDIM");

QString Setting(const QString &AKey, const QString &ADefault = {}) {
    const QString value = ReadIni(Section, AKey).trimmed();
    return value.isEmpty() ? ADefault : value;
}

// The program name comes from the settings file and becomes a path: only a
// plain file name inside the remote-help folder is taken.
bool IsPlainFileName(const QString &AName) {
    return !AName.isEmpty() && AName != QLatin1String(".") && AName != QLatin1String("..") &&
           !AName.contains(QLatin1Char('/')) && !AName.contains(QLatin1Char('\\'));
}

// "ammyy.Exe" keeps its previous copy as "ammyyOld.Exe".
QString OldCopyName(const QString &AProgramName) {
    const QFileInfo info(AProgramName);
    const QString suffix = info.suffix();
    return info.completeBaseName() + QStringLiteral("Old") +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

bool IsSha256Hex(const QString &AText) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex.match(AText).hasMatch();
}

void Warn(const QString &AText) {
    ShowMessageForm(AText, mtWarning);
}

} // namespace

QString RemoteHelpFolder() {
    return ProgramFolder() + QStringLiteral("UzakYardim/");
}

QString RemoteHelpPackage() {
    return ProgramFolder() + QStringLiteral("ammyy.zip");
}

bool DownloadRemoteHelp(const TDownloadControl &AControl) {
    const QString package = RemoteHelpPackage();
    QFile::remove(package);

    const QString programName = Setting(QStringLiteral("PROGRAM"), QStringLiteral("ammyy.Exe"));
    if (!IsPlainFileName(programName)) {
        Warn(QStringLiteral("Uzak Yardım Programının Adı Geçersiz.!"));
        return false;
    }
    const QString address = Setting(QStringLiteral("ADRES"));
    if (address.isEmpty()) {
        Warn(QStringLiteral("Uzak Yardım Programının İndirme Adresi Ayarlanmamış.!"));
        return false;
    }
    const QString checksum = Setting(QStringLiteral("SHA256")).toLower();
    if (!IsSha256Hex(checksum)) {
        Warn(QStringLiteral("Uzak Yardım Paketinin SHA-256 Özeti Ayarlanmamış.!"));
        return false;
    }

    QString error;
    switch (DownloadToFile(address, package, AControl, &error)) {
    case TDownloadResult::Ok:
        break;
    case TDownloadResult::Cancelled:
        return false; // the user asked for it; nothing to tell
    case TDownloadResult::Failed:
        Warn(QStringLiteral("Hata :") + error);
        return false;
    }

    // The package is read once: the bytes checked are the bytes unpacked.
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly)) {
        Warn(QStringLiteral("Hata :") + file.errorString());
        return false;
    }
    const QByteArray archive = file.readAll();
    file.close();
    if (QString::fromLatin1(
            QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()) != checksum) {
        QFile::remove(package);
        Warn(QStringLiteral("Uzak Yardım Paketi Doğrulanamadı. Paket Silindi.!"));
        return false;
    }

    const QString folder = RemoteHelpFolder();
    const QString program = folder + programName;
    const QString oldCopy = folder + OldCopyName(programName);
    QFile::remove(oldCopy);
    const bool keptOld = QFile::rename(program, oldCopy);
    QCoreApplication::processEvents();

    const TUnzipResult unpacked = UnzipSafe(archive, folder);
    if (!unpacked.Ok) {
        // What a failed unpack left under the program's name is not started
        // later either: the previous program takes its place again.
        if (keptOld) {
            QFile::remove(program);
            QFile::rename(oldCopy, program);
        }
        Prompt().SystemMessage(package + QStringLiteral(" Dosyasını Açarken Hata : ") +
                               unpacked.Error);
        return false;
    }

    if (!QFileInfo(program).isFile()) {
        Warn(programName + QStringLiteral(" Bulunamadı.!"));
        return false;
    }
    // Packages made on other systems carry no permission bits; this one was
    // checked, so its program may run.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner |
                                       QFileDevice::ExeUser);
    if (!StartProgram(program, {}, folder)) {
        Warn(QStringLiteral("Uzak Yardım Programı Başlatılamadı.!"));
        return false;
    }
    return true;
}
