#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class TConnection;

// A full backup of a company database into a folder, and the "log shrink" that
// goes with it. Shared by the desktop program's backup window and the setup
// tool, which takes a backup before it updates a database.
//
// SQLite: the library's online backup copies the open database page by page
// into the new file (other connections may keep working meanwhile).
// PostgreSQL: pg_dump (custom format) is started with an argument list; the
// password reaches it through the PGPASSWORD variable of its own environment,
// never through its command line. The dump is taken on the machine this program
// runs on, so the folder is a folder of this machine.
//
// None of these routines throws: a failure comes back as text.

struct TBackupResult {
    bool Ok = false;
    QString File;     // the full path of the backup file (also set on failure)
    QString FileName; // its name alone
    QString DateText; // the date part of the name ("ddMMyyyy" in Turkey)
    QString TimeText; // the time part of the name ("HHmmss")
    QString Error;    // the database's or the dump program's text on failure
    bool Cancelled = false;
};

// Called while the backup runs with the share done (0..100, or -1 when the
// share is not known, as with pg_dump); returning false cancels. A cancelled
// backup leaves no file behind.
using TBackupProgress = std::function<bool(int percent)>;

// The names the backup works with: the logical name of the data file (the
// database's name: the SQLite file's base name, the PostgreSQL database) and
// of its log (the SQLite write-ahead log file's name, or "pg_wal").
QString DataFileLogicalName(TConnection &conn);
QString LogFileLogicalName(TConnection &conn);

// data name + "_" + the short date without its separator + "_" + the long time
// without its separator + ".BAK". Any character that may not stand in a file
// name ("/", "\", ":", control characters, ...) becomes "_".
QString BackupFileName(const QString &dataName, const QDateTime &when, QString *dateText = nullptr,
                       QString *timeText = nullptr);

// "" when AFolder is usable for a backup; otherwise the user's warning
// ("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"): empty after trimming,
// missing, not a folder, or not writable.
QString CheckBackupFolder(const QString &folder);

// Takes the backup of the database open on conn into folder. `when` names the
// file (the current time when invalid). An existing file of the same name is
// never overwritten.
TBackupResult BackupDatabase(TConnection &conn, const QString &folder,
                             const TBackupProgress &progress = {}, QDateTime when = {});

// The nearest this system has to shrinking the log file: on SQLite a
// checkpoint that writes the write-ahead log back into the database and cuts
// the log file to nothing (PRAGMA wal_checkpoint(TRUNCATE)); on PostgreSQL a
// CHECKPOINT, after which the server may recycle the old WAL segments (it needs
// the right to run CHECKPOINT). "" on success, else the database's text.
QString ShrinkDatabaseLog(TConnection &conn);

// The program pg_dump is started as: the key PGDUMP of section YEDEKLEME in
// "Ayarlar.ini" when given, else "pg_dump" found through PATH; a program set
// here takes the place of both.
QString PgDumpProgram();
void SetPgDumpProgram(const QString &program); // "" restores the default
