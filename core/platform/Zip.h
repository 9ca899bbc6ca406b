#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Unpacking zip archives that come from outside (downloaded packages, files of
// other programs) into one folder, and nowhere else.
//
// Every entry name is checked before anything is written: a name that is
// empty, absolute ("/x", "\x", "C:x"), holds a ".." part (with either slash as
// the separator) or belongs to a link entry refuses the whole archive, and
// nothing of it is written. Each file appears under its name only when it was
// read whole and its checksum in the archive agreed, so a damaged entry never
// leaves half a file; files unpacked before a failure stay. Existing files of
// the same name are replaced. Files marked executable in the archive are made
// executable; no other permission bit is taken from it.

struct TUnzipResult {
    bool Ok = false;
    QString Error;     // why it failed, in the user's language
    QStringList Files; // the files written, as paths relative to the folder
};

// AArchive is the whole archive in memory, so what was checked (for example
// against a checksum) is exactly what is unpacked.
//
// An entry that unpacks to more than the size it declares is refused as it is
// read. With AMaxUnpacked (bytes) the sizes the entries declare must together
// stay within it, or the archive is refused before anything is written.
constexpr qint64 kNoUnpackLimit = -1;
TUnzipResult UnzipSafe(const QByteArray &AArchive, const QString &ADestDir,
                       qint64 AMaxUnpacked = kNoUnpackLimit);
TUnzipResult UnzipFileSafe(const QString &AZipFile, const QString &ADestDir);

// Whether an entry name stays inside the folder by the rule above (link
// entries are judged apart from their names).
bool IsSafeZipEntryName(const QString &AName);
