/*
 * Tests backing up an open database into a dated .BAK file and reading the copy back. The fixture
 * supplies three currencies, an empty target folder and a fixed time, which makes file names
 * predictable. A SQLite copy is opened as it is, while a PostgreSQL dump goes through RestorePg()
 * into a temporary database that DropPg() removes. The pg_dump tests put shell scripts in place of
 * the program with SetPgDumpProgram(), a setting that outlasts the test and that TearDown()
 * therefore clears.
 */
#include "core/platform/Backup.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Day, month, year and then the time, each padded with zeros: 5 March 2024 at 14:30:05 gives
// 05032024 and 143005. The two output pointers may be left out. Slashes and colons in the name
// turn into underscores while dots stay, so "../a/b:c" becomes ".._a_b_c".
TEST(BackupFileName, NameDateAndTimeWithoutTheirSeparators) {
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 30, 5));
    QString date, time;
    EXPECT_EQ(BackupFileName("FIRMA 2024", when, &date, &time), "FIRMA 2024_05032024_143005.BAK");
    EXPECT_EQ(date, "05032024");
    EXPECT_EQ(time, "143005");
    // A name is never a path.
    EXPECT_EQ(BackupFileName("../a/b:c", when), ".._a_b_c_05032024_143005.BAK");
}

// The result is the warning to show, or an empty string when the folder will do. Refused are an
// empty path, blanks, a missing folder and a plain file; blanks around a good path are ignored.
TEST(CheckBackupFolder, RefusesWhatIsNoWritableFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("dosya"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString warning = QStringLiteral("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!");
    EXPECT_EQ(CheckBackupFolder(""), warning);
    EXPECT_EQ(CheckBackupFolder("   "), warning);
    EXPECT_EQ(CheckBackupFolder(dir.filePath("yok")), warning);
    EXPECT_EQ(CheckBackupFolder(dir.filePath("dosya")), warning);
    EXPECT_EQ(CheckBackupFolder(dir.path()), "");
    EXPECT_EQ(CheckBackupFolder("  " + dir.path() + " "), "");
}

namespace {

class BackupTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // Inserted out of alphabetical order; Codes() sorts, so the tests expect EUR, GBP, USD.
        for (const char *code : {"USD", "EUR", "GBP"})
            CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", code}, {"@DOVIZADI", code}});
    }
    void TearDown() override { SetPgDumpProgram(QString()); }

    // The currency codes of a database, in order.
    static QStringList Codes(TConnection &c) {
        TQuery q(&c);
        q.SetSQL("SELECT DOVIZKODU FROM TBL_DOVIZ_MAIN ORDER BY DOVIZKODU");
        q.Open();
        QStringList codes;
        for (; !q.Eof(); q.Next())
            codes << q.FieldByName("DOVIZKODU").AsString();
        return codes;
    }

    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::Files); }

    TTempHome home;
    QTemporaryDir folder;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    // One-digit parts throughout, so the expected name _05032024_090807 also checks the padding.
    const QDateTime when{QDate(2024, 3, 5), QTime(9, 8, 7)};
};

// Restores a PostgreSQL dump into a new database of the test server; "" when
// it could not.
QString RestorePg(const QString &dumpFile, const QString &database) {
    const TConnectionInfo server = TConnectionInfo::Parse(qEnvironmentVariable("TALVO_TEST_PG"));
    TConnection admin;
    // The new database does not exist yet, so the command to create it is sent from the server's
    // standard "postgres" database.
    admin.ConnectionString = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=postgres";
    if (!admin.Open())
        return {};
    admin.ExecScript(QStringLiteral("CREATE DATABASE \"%1\"").arg(database));
    QProcess restore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // pg_restore has no option that takes a password value; it reads this variable, so it does not
    // stop to prompt. --no-owner leaves the restored objects to the connecting user, so the roles
    // of the source need not exist.
    env.insert("PGPASSWORD", server.Password);
    restore.setProcessEnvironment(env);
    restore.start("pg_restore",
                  {"--no-owner", "--host", server.Host, "--port", QString::number(server.Port),
                   "--username", server.UserID, "--dbname", database, dumpFile});
    // Covers a run over 60 seconds as well as a failed one. ADD_FAILURE records the program's
    // output, and the empty result makes the caller stop.
    if (!restore.waitForFinished(60000) || restore.exitCode() != 0) {
        ADD_FAILURE() << restore.readAllStandardError().toStdString();
        return {};
    }
    return qEnvironmentVariable("TALVO_TEST_PG") + ";Database=" + database;
}

// PostgreSQL cannot drop the database a session is connected to, hence the separate connection.
// FORCE ends sessions still open on it, and IF EXISTS accepts one that was never created.
void DropPg(const QString &database) {
    TConnection admin;
    admin.ConnectionString = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=postgres";
    if (admin.Open())
        admin.ExecScript(
            QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
}

} // namespace

TEST_P(BackupTest, TheBackupRestoresIntoADatabaseWithTheSameRows) {
    const TBackupResult r = BackupDatabase(*conn, folder.path(), {}, when);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.FileName, conn->DatabaseName() + "_05032024_090807.BAK");
    EXPECT_EQ(r.File, QDir(folder.path()).filePath(r.FileName));
    EXPECT_EQ(FilesInFolder(), QStringList{r.FileName}); // no partial file left
    // The "user" flags repeat the owner's for the owner: only the rest counts.
    EXPECT_EQ(QFile::permissions(r.File) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "the copy is as private as the database";

    // Rows written after the backup are not in it.
    CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "JPY"}, {"@DOVIZADI", "Yen"}});

    TConnection restored;
    QString restoredPg;
    if (GetParam() == TTestBackend::SQLite) {
        // The SQLite backup is itself a database file and needs no restore step.
        restored.ConnectionString = "Provider=SQLite;Data Source=" + r.File;
    } else {
        // The process ID keeps test runs going on at the same time from sharing a database name.
        restoredPg = QStringLiteral("talvo_restore_%1").arg(QCoreApplication::applicationPid());
        restored.ConnectionString = RestorePg(r.File, restoredPg);
        ASSERT_FALSE(restored.ConnectionString.isEmpty());
    }
    QString error;
    ASSERT_TRUE(restored.Open(&error)) << error.toStdString();
    EXPECT_EQ(Codes(restored), (QStringList{"EUR", "GBP", "USD"}));
    // Compares a second table too, so a copy holding just the currencies would not pass.
    EXPECT_EQ(CountRows(restored, "TBL_USER_MAIN"), CountRows(*conn, "TBL_USER_MAIN"));
    restored.Close();
    if (!restoredPg.isEmpty())
        DropPg(restoredPg);
}

TEST_P(BackupTest, AnExistingFileIsNeverOverwritten) {
    // Both backups use the same time and so the same file name, which forces the clash. Comparing
    // the bytes before and after shows that the refused attempt left the first copy intact.
    ASSERT_TRUE(BackupDatabase(*conn, folder.path(), {}, when).Ok);
    const QString file = QDir(folder.path()).filePath(BackupFileName(conn->DatabaseName(), when));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();

    const TBackupResult again = BackupDatabase(*conn, folder.path(), {}, when);
    EXPECT_FALSE(again.Ok);
    EXPECT_FALSE(again.Error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
}

TEST_P(BackupTest, ACancelledBackupLeavesNoFile) {
    int calls = 0;
    // Returning false from the progress callback cancels the backup. No time is passed, so the
    // file name is not known here and the test looks for an empty folder instead.
    const TBackupResult r = BackupDatabase(*conn, folder.path(), [&](int) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_GE(calls, 1);
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_P(BackupTest, AFolderThatIsNoFolderIsRefusedBeforeAnythingIsWritten) {
    const TBackupResult r = BackupDatabase(*conn, folder.filePath("yok"), {}, when);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, QStringLiteral("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"));
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_P(BackupTest, TheLogShrinkRunsOnTheOpenDatabase) {
    // An empty string means success.
    EXPECT_EQ(ShrinkDatabaseLog(*conn), "");
    EXPECT_EQ(Codes(*conn).size(), 3); // the connection is still usable
}

// pg_dump is used for PostgreSQL only.
class PgDumpTest : public BackupTest {};

TEST_P(PgDumpTest, PgDumpGetsThePasswordThroughItsEnvironmentOnly) {
    const QString log = folder.filePath("args.log");
    const QString wrapper = home.FilePath("pg_dump_wrapper");
    QFile script(wrapper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The wrapper logs one argument per line, then the password variable as the last line, and
    // hands over to the real pg_dump with the same arguments. arg() replaces both %1 marks with
    // the log path and leaves the %s of printf alone.
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n"
                                "echo \"PGPASSWORD=${PGPASSWORD}\" >> '%1'\nexec pg_dump \"$@\"\n")
                     .arg(log)
                     .toUtf8());
    script.close();
    // A script can be started as a program only with the execute permission.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetPgDumpProgram(wrapper);

    const TBackupResult r = BackupDatabase(*conn, folder.path(), {}, when);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString password = TConnectionInfo::Parse(conn->ConnectionString).Password;
    // contains() is true for an empty string, so the search below means something only with a real
    // password.
    ASSERT_FALSE(password.isEmpty());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), "PGPASSWORD=" + password);
    // Stops before the last line, the one place where the password is expected.
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_FALSE(lines[i].contains(password)) << lines[i].toStdString();
    QFile dump(r.File);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // "PGDMP" opens a dump in pg_dump's custom format, which pg_restore can read; a plain SQL dump
    // does not start with it.
    EXPECT_EQ(dump.read(5), "PGDMP");
}

TEST_P(PgDumpTest, AFailingDumpReportsItsErrorAndLeavesNoFile) {
    // Kept outside the backup folder, so that folder must be empty at the end.
    const QString failing = home.FilePath("pg_dump_failing");
    QFile script(failing);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes to its fourth argument as the output file, so the test depends on the order in which
    // BackupDatabase() passes the options. The half-written file must be removed, and the line on
    // the error output becomes the reported error without its line break.
    script.write("#!/bin/sh\necho 'pg_dump: error: connection refused' >&2\n"
                 "echo partial > \"$4\"\nexit 1\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetPgDumpProgram(failing);
    const TBackupResult r = BackupDatabase(*conn, folder.path(), {}, when);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "pg_dump: error: connection refused");
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, BackupTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// PgDumpTest inherits the fixture but not the tests of BackupTest, which belong to that suite's
// name, so they are not run twice.
INSTANTIATE_TEST_SUITE_P(Backends, PgDumpTest, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// ServerBackends() may return nothing; GoogleTest would then report the suite without instances as
// a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PgDumpTest);
