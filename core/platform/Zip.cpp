/*
 * Unpacks a zip archive held in memory into one folder, in two passes. The first walks the
 * archive's entries, judges their names, link modes and declared sizes, and keeps what it learned
 * in a list; a refusal there leaves the disk untouched. The second follows that list, makes the
 * folders and streams each file into a temporary one that takes its final name at the end. A
 * failure returns at once with a text for the user, and the owning pointers close the open entry
 * and the archive on the way out.
 */
#include "core/platform/Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Discarding closes an archive without writing anything back, which suits one opened read-only.
// The early returns in UnzipSafe rely on it.
struct TZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct TZipFileClose {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using TZipPtr = std::unique_ptr<zip_t, TZipDiscard>;
using TZipFilePtr = std::unique_ptr<zip_file_t, TZipFileClose>;

// What the first pass learned about an entry, so that the second pass writes by the same facts
// that were judged.
struct TEntry {
    zip_uint64_t Index = 0;
    QString Name;     // as stored in the archive
    QString Relative; // the path below the folder
    bool IsDirectory = false;
    // Stays 0 unless the entry says it was made on Unix; no permission is changed then.
    mode_t ExecBits = 0;
    qint64 Size = -1; // as the archive declares it; -1 when it does not
};

// The result carries the text alone: Files is empty even when some files were already unpacked.
TUnzipResult Failure(const QString &AError) {
    TUnzipResult result;
    result.Error = AError;
    return result;
}

// Compares text only, so both paths must already be canonical. The slash added to the root keeps
// neighbours out: under the root /a/b, /a/b/c is inside and /a/bc is not.
bool Inside(const QString &ACanonicalPath, const QString &ACanonicalRoot) {
    return ACanonicalPath == ACanonicalRoot ||
           ACanonicalPath.startsWith(ACanonicalRoot + QLatin1Char('/'));
}

// The folder must exist and, once links on the way are resolved, still be
// inside the destination.
bool MakeFolderInside(const QString &AFolder, const QString &ACanonicalRoot) {
    if (!QDir().mkpath(AFolder))
        return false;
    // canonicalFilePath gives an empty text for a path that does not exist, so the folder is made
    // before it is resolved.
    return Inside(QFileInfo(AFolder).canonicalFilePath(), ACanonicalRoot);
}

// Rounds up, so that a total just past a limit does not read as equal to it: 1048576 bytes give 1,
// 1048577 give 2.
QString Megabytes(qint64 ABytes) {
    constexpr qint64 kMegabyte = 1024 * 1024;
    return QString::number(ABytes / kMegabyte + (ABytes % kMegabyte ? 1 : 0));
}

} // namespace

bool IsSafeZipEntryName(const QString &AName) {
    if (AName.isEmpty())
        return false;
    QString name = AName;
    // Both slashes count as separators, so "a\..\b" splits into "a", ".." and "b" and is refused.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    const QString &first = parts.first();
    if (first.size() >= 2 && first.at(1) == QLatin1Char(':') && first.at(0).isLetter())
        return false; // a drive ("C:x", "C:/x")
    // Whole parts are compared: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const QString &part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

TUnzipResult UnzipSafe(const QByteArray &AArchive, const QString &ADestDir, qint64 AMaxUnpacked) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from AArchive, which must
    // stay unchanged until the archive is closed.
    zip_source_t *source =
        zip_source_buffer_create(AArchive.constData(), zip_uint64_t(AArchive.size()), 0, &error);
    TZipPtr archive;
    if (source) {
        // An archive that opens takes over the source; when opening fails the source is still ours
        // and has to be freed here.
        archive.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        if (!archive)
            zip_source_free(source);
    }
    if (!archive) {
        // The text belongs to the error object, so it is copied before zip_error_fini releases it.
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Failure(QStringLiteral("Zip arşivi açılamadı: %1").arg(text));
    }
    zip_error_fini(&error);

    // Every name and the sizes are judged before the first byte is written.
    std::vector<TEntry> entries;
    qint64 declared = 0;
    // An archive without entries passes both loops: the destination folder is made and the result
    // is Ok with no files.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        TEntry entry;
        entry.Index = zip_uint64_t(i);
        const char *name = zip_get_name(archive.get(), entry.Index, ZIP_FL_ENC_GUESS);
        if (!name)
            return Failure(QStringLiteral("Zip arşivi okunamadı: %1")
                               .arg(QString::fromLocal8Bit(zip_strerror(archive.get()))));
        entry.Name = QString::fromUtf8(name);
        if (!IsSafeZipEntryName(entry.Name))
            return Failure(
                QStringLiteral("Arşivde klasör dışına yazan bir dosya var: %1").arg(entry.Name));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), entry.Index, 0, &system, &attributes) ==
                0 &&
            system == ZIP_OPSYS_UNIX) {
            // For Unix entries the upper 16 bits hold the file mode. 0x81ED0000 gives 0x81ED,
            // octal 100755: a regular file with all three execute bits.
            const mode_t mode = mode_t(attributes >> 16);
            if (S_ISLNK(mode))
                return Failure(QStringLiteral("Arşivde bağlantı dosyası var: %1").arg(entry.Name));
            entry.IsDirectory = S_ISDIR(mode);
            entry.ExecBits = mode & (S_IXUSR | S_IXGRP | S_IXOTH);
        }
        QString relative = entry.Name;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // A trailing slash marks a folder too, which covers archives without Unix modes. This is
        // tested before cleanPath, which drops that slash.
        entry.IsDirectory = entry.IsDirectory || relative.endsWith(QLatin1Char('/'));
        entry.Relative = QDir::cleanPath(relative);
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A size that is missing or too large for qint64 leaves -1. That refuses the archive when
        // a limit is given, and otherwise switches off the size check while reading.
        if (zip_stat_index(archive.get(), entry.Index, 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_SIZE) &&
            stat.size <= zip_uint64_t(std::numeric_limits<qint64>::max()))
            entry.Size = qint64(stat.size);
        if (AMaxUnpacked >= 0) {
            // A few kilobytes of zeros can declare gigabytes: what the files
            // would fill counts, not what the archive weighs.
            if (entry.Size < 0)
                return Failure(
                    QStringLiteral("Arşivdeki dosyanın boyutu okunamadı: %1").arg(entry.Name));
            // Adds without overflowing: a sum past the largest qint64 stops at that value. With a
            // limit of 100 MB, entries of 60 and 50 MB are refused at the second; a total equal to
            // the limit passes.
            declared = entry.Size > std::numeric_limits<qint64>::max() - declared
                           ? std::numeric_limits<qint64>::max()
                           : declared + entry.Size;
            if (declared > AMaxUnpacked)
                return Failure(
                    QStringLiteral(
                        "Arşiv açıldığında en az %1 MB tutuyor; en fazla %2 MB olabilir.")
                        .arg(Megabytes(declared), Megabytes(AMaxUnpacked)));
        }
        entries.push_back(std::move(entry));
    }

    if (!QDir().mkpath(ADestDir))
        return Failure(QStringLiteral("Klasör oluşturulamadı: %1").arg(ADestDir));
    // Resolved only once the folder exists. The targets and the Inside checks all build on this
    // one canonical form.
    const QString root = QFileInfo(ADestDir).canonicalFilePath();

    TUnzipResult result;
    for (const TEntry &entry : entries) {
        const QString target = root + QLatin1Char('/') + entry.Relative;
        if (entry.IsDirectory) {
            if (!MakeFolderInside(target, root))
                return Failure(QStringLiteral("Klasör oluşturulamadı: %1").arg(entry.Name));
            continue;
        }
        // A file whose cleaned name is "." would have the destination folder itself as its target.
        if (entry.Relative == QLatin1String(".") ||
            !MakeFolderInside(QFileInfo(target).absolutePath(), root))
            return Failure(QStringLiteral("Klasör oluşturulamadı: %1").arg(entry.Name));
        // A link already standing under the name would carry the file elsewhere.
        if (QFileInfo(target).isSymLink() && !QFile::remove(target))
            return Failure(QStringLiteral("Dosya yazılamadı: %1").arg(entry.Name));

        TZipFilePtr in(zip_fopen_index(archive.get(), entry.Index, 0));
        if (!in)
            return Failure(
                QStringLiteral("Arşivdeki dosya okunamadı: %1 (%2)")
                    .arg(entry.Name, QString::fromLocal8Bit(zip_strerror(archive.get()))));
        // QSaveFile writes to a temporary file and discards it when destroyed without commit, so
        // each return below leaves an existing target as it was.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            return Failure(
                QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(entry.Name, out.errorString()));
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        qint64 written = 0;
        for (;;) {
            // The last read also compares the entry's checksum.
            const zip_int64_t n = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (n < 0)
                return Failure(
                    QStringLiteral("Arşivdeki dosya okunamadı: %1 (%2)")
                        .arg(entry.Name, QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (n == 0)
                break;
            written += n;
            // Checked before the block is written, so output never grows past the declared size.
            if (entry.Size >= 0 && written > entry.Size)
                return Failure(QStringLiteral("Arşivdeki dosya bildirdiği boyuttan büyük: %1")
                                   .arg(entry.Name));
            if (out.write(buffer.constData(), qint64(n)) != qint64(n))
                return Failure(
                    QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(entry.Name, out.errorString()));
        }
        if (!out.commit())
            return Failure(
                QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(entry.Name, out.errorString()));
        // Set after commit, when the file stands under its final name. The bits are added to the
        // permissions it already has, and none is taken away.
        if (entry.ExecBits) {
            QFileDevice::Permissions permissions = QFile::permissions(target);
            if (entry.ExecBits & S_IXUSR)
                permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
            if (entry.ExecBits & S_IXGRP)
                permissions |= QFileDevice::ExeGroup;
            if (entry.ExecBits & S_IXOTH)
                permissions |= QFileDevice::ExeOther;
            QFile::setPermissions(target, permissions);
        }
        // Only files are listed, not folders. A name that occurs twice in the archive is written
        // twice, the later content staying, and is listed twice.
        result.Files << entry.Relative;
    }
    result.Ok = true;
    return result;
}

// Reads the whole file into memory and sets no limit on the unpacked size; callers that need one
// use UnzipSafe directly.
TUnzipResult UnzipFileSafe(const QString &AZipFile, const QString &ADestDir) {
    QFile file(AZipFile);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(
            QStringLiteral("Dosya okunamadı: %1 (%2)").arg(AZipFile, file.errorString()));
    return UnzipSafe(file.readAll(), ADestDir);
}
