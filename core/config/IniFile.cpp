#include "core/config/IniFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// The file as lines of raw bytes. Lines are kept as bytes so that a rewrite
// gives back every line it does not change exactly as it was, whatever the
// encoding of that line.
struct TIniText {
    bool bom = false;
    QList<QByteArray> lines;
};

TIniText Split(QByteArray bytes) {
    TIniText text;
    if (bytes.startsWith(kBom)) {
        text.bom = true;
        bytes.remove(0, kBom.size());
    }
    if (bytes.isEmpty())
        return text;
    text.lines = bytes.split('\n');
    if (text.lines.last().isEmpty()) // the file ends with a line break
        text.lines.removeLast();
    for (QByteArray &line : text.lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return text;
}

enum class TLineKind { Other, Section, Key };

struct TParsedLine {
    TLineKind kind = TLineKind::Other;
    QString name;  // section or key name, trimmed
    QString value; // value of a key line, trimmed
};

TParsedLine Parse(const QByteArray &raw) {
    TParsedLine p;
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return p;
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        p.kind = TLineKind::Section;
        p.name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return p;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return p;
    p.name = line.left(eq).trimmed();
    if (p.name.isEmpty())
        return p;
    p.kind = TLineKind::Key;
    p.value = line.mid(eq + 1).trimmed();
    return p;
}

bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the header of the first section named ASection, or -1. Later
// sections of the same name are never looked at, neither by reads nor by
// writes, so both always agree on which value counts.
qsizetype FindSection(const TIniText &text, const QString &ASection) {
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const TParsedLine p = Parse(text.lines[i]);
        if (p.kind == TLineKind::Section && SameName(p.name, ASection))
            return i;
    }
    return -1;
}

std::runtime_error WriteError(const QString &fileName, const QString &reason) {
    return std::runtime_error(QStringLiteral("Dosyaya yazılamadı: %1 (%2)")
                                  .arg(QDir::toNativeSeparators(fileName), reason)
                                  .toStdString());
}

QString ErrnoText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The real file behind a symbolic link, so that the replacement lands where
// the link points and the link itself stays.
QString TargetOf(const QString &fileName) {
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

} // namespace

TIniFile::TIniFile(const QString &fileName, TNewFileMode newFileMode)
    : fFileName(fileName), fNewFileMode(newFileMode) {}

QString TIniFile::ReadString(const QString &ASection, const QString &AKey) const {
    QFile file(fFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const TIniText text = Split(file.readAll());
    file.close();

    const qsizetype header = FindSection(text, ASection);
    if (header < 0)
        return QString();
    const QString key = AKey.trimmed();
    for (qsizetype i = header + 1; i < text.lines.size(); ++i) {
        const TParsedLine p = Parse(text.lines[i]);
        if (p.kind == TLineKind::Section)
            break;
        if (p.kind == TLineKind::Key && SameName(p.name, key))
            return p.value;
    }
    return QString();
}

void TIniFile::WriteString(const QString &ASection, const QString &AKey,
                           const QString &AValue) const {
    const QString section = ASection.trimmed();
    if (section.contains(QLatin1Char(']')) || section.contains(QLatin1Char('\r')) ||
        section.contains(QLatin1Char('\n')))
        throw std::invalid_argument(
            QStringLiteral("Geçersiz bölüm adı: %1").arg(ASection).toStdString());
    const QString key = AKey.trimmed();
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\r')) ||
        key.contains(QLatin1Char('\n')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('[')))
        throw std::invalid_argument(
            QStringLiteral("Geçersiz anahtar adı: %1").arg(AKey).toStdString());
    QString value = AValue;
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));

    const QString target = TargetOf(fFileName);
    const QFileInfo targetInfo(target);
    const bool exists = targetInfo.exists();

    TIniText text;
    if (exists) {
        QFile file(target);
        // Going on without the old content would wipe every other setting.
        if (!file.open(QIODevice::ReadOnly))
            throw WriteError(target, file.errorString());
        text = Split(file.readAll());
    }

    const qsizetype header = FindSection(text, section);
    if (header < 0) {
        if (!text.lines.isEmpty() && !text.lines.last().trimmed().isEmpty())
            text.lines.append(QByteArray());
        text.lines.append('[' + section.toUtf8() + ']');
        text.lines.append(key.toUtf8() + '=' + value.toUtf8());
    } else {
        qsizetype insertAt = header + 1;
        bool replaced = false;
        for (qsizetype i = header + 1; i < text.lines.size(); ++i) {
            const TParsedLine p = Parse(text.lines[i]);
            if (p.kind == TLineKind::Section)
                break;
            if (p.kind != TLineKind::Key)
                continue;
            if (SameName(p.name, key)) {
                // The key keeps its spelling and spacing up to the "=".
                QByteArray &raw = text.lines[i];
                raw = raw.left(raw.indexOf('=') + 1) + value.toUtf8();
                replaced = true;
                break;
            }
            insertAt = i + 1;
        }
        if (!replaced)
            text.lines.insert(insertAt, key.toUtf8() + '=' + value.toUtf8());
    }

    QByteArray bytes;
    if (text.bom)
        bytes += kBom;
    for (const QByteArray &line : std::as_const(text.lines))
        bytes += line + "\r\n";

    QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX"));
    // A new temporary file is readable and writable by its owner only, so a
    // private file is never visible to others, not even for a moment.
    if (!temp.open())
        throw WriteError(target, temp.errorString());
    const QFileDevice::Permissions permissions =
        exists ? targetInfo.permissions()
        : fNewFileMode == TNewFileMode::OwnerOnly
            ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                  QFileDevice::ReadOther;
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        throw WriteError(target, temp.errorString());
    if (::fsync(temp.handle()) != 0)
        throw WriteError(target, ErrnoText());
    if (!temp.setPermissions(permissions))
        throw WriteError(target, temp.errorString());
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        throw WriteError(target, ErrnoText()); // the temporary file removes itself
    temp.setAutoRemove(false);
}
