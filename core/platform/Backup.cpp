/*
 * Writes the company database into a dated backup file and, as a separate call, checkpoints its
 * log. BackupDatabase fixes the name, checks folder, connection and target, creates a private
 * partial file and lets BackupSqlite or BackupPostgres fill it. Both copiers return an empty text
 * for success and for a cancel alike, so the cancelled flag has to be read first. The progress
 * callback is asked repeatedly during the copy and stops it by returning false. SetPgDumpProgram
 * and PgDumpProgram share one override that goes before the settings.
 */
#include "core/platform/Backup.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/text/Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTimer>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QString &PgDumpOverride() {
    static QString program;
    return program;
}

// The copy holds everything the company database does, so it is readable by
// its owner alone from its first byte on, as the database is; both the
// SQLite copy and pg_dump write into the file as it is.
bool CreatePrivateFile(const QString &APath) {
    const QByteArray path = QFile::encodeName(APath);
    // O_EXCL refuses a file that already exists, so the caller removes a leftover first. Passing
    // the mode at creation leaves no moment with wider rights; the umask can only narrow it.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString FolderWarning() {
    return QStringLiteral("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!");
}

// The driver returns a variant holding a sqlite3 pointer, so its data is a pointer to that
// pointer. The type name is compared first, and another driver gives nullptr. The connection keeps
// ownership: the handle must not be closed here.
sqlite3 *SqliteHandle(TConnection &conn) {
    const QVariant handle = conn.Database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Pages copied per step: small enough that a cancel or a progress bar answers
// quickly, large enough that the copy is not slowed by its own bookkeeping.
constexpr int kPagesPerStep = 256;

QString BackupSqlite(TConnection &conn, const QString &target, const TBackupProgress &progress,
                     bool &cancelled) {
    sqlite3 *source = SqliteHandle(conn);
    if (!source)
        return QStringLiteral("SQLite bağlantısı kullanılamıyor.");
    sqlite3 *dest = nullptr;
    const QByteArray path = QFile::encodeName(target);
    // The empty file made by CreatePrivateFile is opened, so its owner-only rights stay in force.
    if (sqlite3_open_v2(path.constData(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString text = QString::fromUtf8(dest ? sqlite3_errmsg(dest) : "SQLite hatası");
        sqlite3_close(dest);
        return text;
    }
    QString error;
    sqlite3_backup *backup = sqlite3_backup_init(dest, "main", source, "main");
    if (!backup) {
        error = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            // Another user of the database holds a lock; the step is retried after 50 ms for as
            // long as that lasts or until progress returns false.
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                sqlite3_sleep(50);
            if (progress) {
                const int total = sqlite3_backup_pagecount(backup);
                const int left = sqlite3_backup_remaining(backup);
                // With 1000 pages in all, the first step leaves 744 and gives 25. Both counts are
                // updated by the step, so they are read after it. Progress is also asked after the
                // last step, so false at 100 still cancels.
                const int percent = total > 0 ? int(100LL * (total - left) / total) : 0;
                if (!progress(percent)) {
                    cancelled = true;
                    break;
                }
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        if (!cancelled && rc != SQLITE_DONE)
            error = QString::fromUtf8(sqlite3_errstr(rc));
        // Finish runs after a cancel or an error too, since it releases the backup; its own error
        // counts only if none was noted before. dest can be closed only after it.
        if (sqlite3_backup_finish(backup) != SQLITE_OK && error.isEmpty() && !cancelled)
            error = QString::fromUtf8(sqlite3_errmsg(dest));
    }
    sqlite3_close(dest);
    return error;
}

// Runs pg_dump as a child process and waits in a local event loop. No percentage is known here, so
// progress gets -1, about every 200 ms.
QString BackupPostgres(TConnection &conn, const QString &target, const TBackupProgress &progress,
                       bool &cancelled) {
    const TConnectionInfo info = TConnectionInfo::Parse(conn.ConnectionString);
    // With --no-password pg_dump fails where it would otherwise wait for a typed password.
    QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                     QStringLiteral("--file"), target};
    if (!info.Host.isEmpty())
        args << QStringLiteral("--host") << info.Host;
    args << QStringLiteral("--port") << QString::number(info.Port);
    if (!info.UserID.isEmpty())
        args << QStringLiteral("--username") << info.UserID;
    args << QStringLiteral("--dbname") << info.Database;

    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password reaches the child through its own environment only: a
    // command line can be read by every user of the machine.
    env.remove(QStringLiteral("PGPASSWORD"));
    // The variable is removed above even if it is not set again, so a password inherited from this
    // program's environment is not used.
    if (!info.Password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), info.Password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(conn.ConnectionTimeout));
    dump.setProcessEnvironment(env);
    dump.setProcessChannelMode(QProcess::SeparateChannels);
    dump.start(PgDumpProgram(), args, QIODevice::ReadOnly);
    if (!dump.waitForStarted(10000))
        return QStringLiteral("%1 başlatılamadı: %2").arg(PgDumpProgram(), dump.errorString());

    QEventLoop loop;
    QTimer tick;
    QObject::connect(&dump, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (progress && !progress(-1)) {
            cancelled = true;
            dump.kill();
        }
    });
    tick.start(200);
    // Asked once at once, so that even a short dump can be cancelled.
    if (progress && !progress(-1)) {
        cancelled = true;
        dump.kill();
    }
    // A dump that has already ended has sent its finished signal, and a loop started now would
    // wait for it without end.
    if (!cancelled && dump.state() != QProcess::NotRunning)
        loop.exec();
    tick.stop();
    dump.waitForFinished(5000);
    // Tested ahead of the exit status, because a killed process would read as a crash.
    if (cancelled)
        return {};
    const QString errors = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
    // Text on stderr alone is no failure; pg_dump can warn and still exit with 0.
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0)
        return errors.isEmpty() ? QStringLiteral("%1 hata ile sona erdi (çıkış kodu %2).")
                                      .arg(PgDumpProgram())
                                      .arg(dump.exitCode())
                                : errors;
    return {};
}

QString SafeFileNamePart(QString AText) {
    for (QChar &c : AText)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return AText;
}

} // namespace

QString DataFileLogicalName(TConnection &conn) {
    return conn.DatabaseName();
}

QString LogFileLogicalName(TConnection &conn) {
    if (conn.Provider() == TProvider::PostgreSQL)
        return QStringLiteral("pg_wal");
    const TConnectionInfo info = TConnectionInfo::Parse(conn.ConnectionString);
    return QFileInfo(info.DataSource).fileName() + QStringLiteral("-wal");
}

// With a format of dd.MM.yyyy and a dot as separator the date shrinks to eight digits and 14:05:09
// becomes 140509, so data name X gives X_, the eight digits and _140509.BAK.
QString BackupFileName(const QString &dataName, const QDateTime &when, QString *dateText,
                       QString *timeText) {
    QString date = when.date().toString(ShortDateFormat());
    const QChar separator = DateSeparator();
    if (!separator.isNull())
        date.remove(separator);
    // The long time always has hours, minutes and seconds; its separator goes.
    const QString time = when.time().toString(QStringLiteral("HHmmss"));
    if (dateText)
        *dateText = SafeFileNamePart(date);
    if (timeText)
        *timeText = time;
    // The whole name goes through the replacement, so a slash in the data name cannot lead into
    // another folder.
    return SafeFileNamePart(dataName + QLatin1Char('_') + date + QLatin1Char('_') + time +
                            QStringLiteral(".BAK"));
}

QString CheckBackupFolder(const QString &folder) {
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty())
        return FolderWarning();
    const QFileInfo info(trimmed);
    if (!info.exists() || !info.isDir() || !info.isWritable())
        return FolderWarning();
    return {};
}

TBackupResult BackupDatabase(TConnection &conn, const QString &folder,
                             const TBackupProgress &progress, QDateTime when) {
    TBackupResult result;
    if (!when.isValid())
        when = QDateTime::currentDateTime();
    // Filled in before the checks, so a failed result still tells which file was meant.
    result.FileName =
        BackupFileName(DataFileLogicalName(conn), when, &result.DateText, &result.TimeText);
    // An empty folder would turn into the current one here; CheckBackupFolder below turns it down
    // before anything is written.
    const QString dir = QDir(folder.trimmed()).absolutePath();
    result.File = QDir(dir).filePath(result.FileName);

    if (const QString warning = CheckBackupFolder(folder); !warning.isEmpty()) {
        result.Error = warning;
        return result;
    }
    if (!conn.Connected()) {
        result.Error = QStringLiteral("Veri tabanı bağlantısı açık değil.");
        return result;
    }
    // Names are exact to the second, so a second run with the same time stops here and leaves the
    // first backup alone.
    if (QFileInfo::exists(result.File)) {
        result.Error = QStringLiteral("%1 dosyası zaten var.").arg(result.File);
        return result;
    }

    // The copy is written under a name of its own and gets the backup's name
    // only when it is whole, so a failed or cancelled run leaves no file that
    // looks like a backup.
    const QString partial = result.File + QStringLiteral(".part");
    // A leftover of a broken run would make CreatePrivateFile fail.
    QFile::remove(partial);
    if (!CreatePrivateFile(partial)) {
        result.Error = QStringLiteral("%1 dosyası oluşturulamadı.").arg(result.File);
        return result;
    }
    bool cancelled = false;
    QString error;
    switch (conn.Provider()) {
    case TProvider::SQLite:
        error = BackupSqlite(conn, partial, progress, cancelled);
        break;
    case TProvider::PostgreSQL:
        error = BackupPostgres(conn, partial, progress, cancelled);
        break;
    case TProvider::None:
        error = QStringLiteral("Veri tabanı türü bilinmiyor.");
        break;
    }
    if (cancelled) {
        QFile::remove(partial);
        result.Cancelled = true;
        result.Error = QStringLiteral("Yedekleme İptal Edildi.");
        return result;
    }
    if (!error.isEmpty()) {
        QFile::remove(partial);
        result.Error = error;
        return result;
    }
    // QFile::rename never replaces an existing file.
    if (!QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner) ||
        !QFile::rename(partial, result.File)) {
        // Also reached when a file of the final name has appeared since the check above.
        QFile::remove(partial);
        result.Error = QStringLiteral("%1 dosyası oluşturulamadı.").arg(result.File);
        return result;
    }
    result.Ok = true;
    return result;
}

// Returns an empty text on success. Only database errors become a text; other exceptions pass
// through.
QString ShrinkDatabaseLog(TConnection &conn) {
    try {
        if (conn.Provider() == TProvider::PostgreSQL) {
            // Not a statement the server can prepare: it goes as plain text.
            conn.ExecScript(QStringLiteral("CHECKPOINT"));
            return {};
        }
        // TRUNCATE moves the log's content into the database file and then cuts the log to zero
        // bytes.
        QSqlQuery &q = conn.Exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // The first column is 1 when another connection kept the checkpoint from
        // finishing.
        const bool busy = q.next() && q.value(0).toInt() != 0;
        q.finish();
        if (busy)
            return QStringLiteral("Veri tabanı başka bir bağlantıda kullanıldığı için günlük "
                                  "dosyası boşaltılamadı.");
        return {};
    } catch (const EDatabaseError &e) {
        return e.Message;
    }
}

// The override wins, then the setting; the bare name pg_dump is looked up through PATH.
QString PgDumpProgram() {
    if (!PgDumpOverride().isEmpty())
        return PgDumpOverride();
    const QString configured =
        ReadIni(QStringLiteral("YEDEKLEME"), QStringLiteral("PGDUMP")).trimmed();
    return configured.isEmpty() ? QStringLiteral("pg_dump") : configured;
}

// An empty text drops the override, and the setting counts again.
void SetPgDumpProgram(const QString &program) {
    PgDumpOverride() = program;
}
