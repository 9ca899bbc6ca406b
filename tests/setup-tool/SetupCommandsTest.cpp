/*
 * Runs the setup command line inside the test process and checks its exit code, its printed text
 * and the database it leaves behind. The fixture hands out a connection string for a database that
 * does not exist yet, so its tests start with `db create` and go on to exec or script from there.
 * Stored data is read back through a separate TConnection, not taken from the tool's own words.
 * Two tests stand outside the backend parameter: one damages an SQLite file, the other covers
 * wrong usage and unreachable databases. Code 0 stands for success, 1 for a failed operation, 2
 * for a malformed command line.
 */
#include "setup-tool/SetupCommands.h"
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {
struct TRun {
    int Code;
    QString Out, Err;
};

// The streams write into r's own strings, so r is declared before them and outlives them.
TRun RunTool(const QStringList &args) {
    TRun r{};
    QTextStream out(&r.Out), err(&r.Err);
    r.Code = RunSetupCommand(args, out, err);
    return r;
}

// Everything the process wrote to its error stream, and every message of the
// program, while the tool ran: the user sees both in the terminal.
QStringList gMessages;
// qInstallMessageHandler takes a plain function pointer, which cannot carry state, so the texts go
// into the global list. The message type is dropped: debug output and warnings count alike.
void RecordMessage(QtMsgType, const QMessageLogContext &, const QString &text) {
    gMessages << text;
}

// Points descriptor 2 at a temporary file for one run, which also catches text that C libraries
// write below Qt. stderrText becomes the file's text followed by the recorded Qt messages.
TRun RunToolCapturingStderr(const QStringList &args, QString &stderrText) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("stderr.txt"));
    const int file = open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    // Text still buffered from before must leave now, or it would land in the file and pass for
    // the tool's output.
    fflush(stderr);
    // dup2 closes what descriptor 2 referred to, so a duplicate is kept for putting it back.
    const int saved = dup(2);
    dup2(file, 2);
    gMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
    const TRun r = RunTool(args);
    qInstallMessageHandler(previous);
    // Has to happen while descriptor 2 still points at the file; flushed later, the text would
    // reach the terminal and be missed here.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    QFile f(QString::fromLocal8Bit(path));
    stderrText = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : "<none>";
    stderrText += gMessages.join('\n');
    return r;
}

// pgName is filled for PostgreSQL only and tells TearDown whether there is a database to drop on a
// server.
class SetupCommands : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterDatabaseObjects();
        if (GetParam() == TTestBackend::SQLite) {
            // The folder yeni is not there in the fresh temporary directory, so creating the
            // database has to make the folder too.
            cs = "Provider=SQLite;Data Source=" + dir.path() + "/yeni/Firma.db";
        } else {
            // The process ID keeps parallel test processes apart on one server: process 4711 uses
            // talvo_cli_4711. Tests within a process share the name, which works because TearDown
            // drops the database after each.
            pgName = QString("talvo_cli_%1").arg(QCoreApplication::applicationPid());
            cs = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=" + pgName;
        }
    }
    void TearDown() override {
        if (pgName.isEmpty())
            return;
        TConnection server;
        // PostgreSQL cannot drop the database a session is connected to, so the drop runs from the
        // postgres database. FORCE ends sessions that are still attached.
        server.ConnectionString = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS \"" + pgName + "\" WITH (FORCE)");
    }
    // A new company writes its label designs into the program's folder.
    TTempHome home;
    QTemporaryDir dir;
    QString cs, pgName;
};

TEST_P(SetupCommands, CreateMakesTheDatabaseWithAnAdministratorStoredAsAHash) {
    TRun first = RunTool({"db", "create", cs});
    ASSERT_EQ(first.Code, 0) << first.Err.toStdString();
    const QString marker = QString::fromUtf8("Yönetici (ADMIN) şifresi: ");
    const int at = first.Out.indexOf(marker);
    ASSERT_GE(at, 0) << first.Out.toStdString();
    // Takes all output behind the marker, so the password has to be the last thing printed;
    // trimmed() removes the line break.
    const QString password = first.Out.mid(at + marker.size()).trimmed();
    EXPECT_GE(password.size(), 12);

    TConnection conn;
    conn.ConnectionString = cs;
    ASSERT_TRUE(conn.Open());
    TQuery q(&conn);
    q.SetSQL("SELECT PASSWORD, ADMIN, AKTIF FROM TBL_USER_MAIN WHERE USERCODE = 'ADMIN'");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    const QString stored = q.FieldByName("PASSWORD").AsString();
    // Three views of the same hash: the clear text does not occur in it, its prefix names
    // Argon2id, and it verifies the printed password but not one with a character more.
    EXPECT_FALSE(stored.contains(password));
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_TRUE(VerifyPassword(stored, password));
    EXPECT_FALSE(VerifyPassword(stored, password + "x"));
    EXPECT_EQ(q.FieldByName("ADMIN").AsInteger(), 1);
    conn.Close();

    // Again: an upgrade, no second administrator and no password printed.
    TRun second = RunTool({"db", "create", cs, "--admin-password", "Gizli-123"});
    EXPECT_EQ(second.Code, 0);
    EXPECT_FALSE(second.Out.contains(marker));
    ASSERT_TRUE(conn.Open());
    q.SetSQL("SELECT COUNT(*) AS N FROM TBL_USER_MAIN");
    q.Open();
    // The count covers the whole table, so 1 also rules out a second user under another code.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

TEST_P(SetupCommands, ExecPrintsEverySetAndTheReturnValueAndFailsWithTheProcedureText) {
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    // The description holds a real tab character, which the listing below has to print without
    // breaking its columns.
    TRun ins = RunTool({"db", "exec", cs, "SP_SETTINGS_INSERT;1", "@NAME=MUHASEBE", "@VALUE=1",
                        "@DESCRIPTION=Muhasebe\tentegrasyonu"});
    ASSERT_EQ(ins.Code, 0) << ins.Err.toStdString();
    EXPECT_TRUE(ins.Out.startsWith("@RETURN_VALUE=")) << ins.Out.toStdString();
    EXPECT_NE(ins.Out.trimmed(), "@RETURN_VALUE=0");

    // The name was stored in upper case and is asked for in lower case; the row has to be found
    // all the same.
    TRun list = RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "@NAME=muhasebe"});
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    const QStringList lines = list.Out.split('\n');
    // Header, one row and the return value make three lines; the check guards the indexing below.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].split('\t').contains("NAME")) << lines[0].toStdString();
    // The tab comes out as a backslash and a t, since a raw one would look like a column
    // separator.
    EXPECT_TRUE(lines[1].contains("Muhasebe\\tentegrasyonu"));
    EXPECT_EQ(lines[2], "@RETURN_VALUE=0");

    TRun bad = RunTool({"db", "exec", cs, "SP_YOK;1"});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(bad.Err.contains("SP_YOK"));
    // Without the leading @ the argument itself is malformed, code 2. @NOPE is well formed but
    // unknown to the procedure, so the call fails with code 1.
    EXPECT_EQ(RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "NAME=x"}).Code, 2);
    EXPECT_EQ(RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "@NOPE=x"}).Code, 1);
}

TEST_P(SetupCommands, ScriptRunsTheBatchesAndReportsTheFailedOnes) {
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    QFile f(dir.path() + "/DB.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // GO has to be recognised as a separator although the lines end in carriage return and line
    // feed.
    f.write(
        "CREATE TABLE TBL_SCRIPTED (A INTEGER)\r\nGO\r\nINSERT INTO TBL_NONE VALUES (1)\r\nGO\r\n"
        "INSERT INTO TBL_SCRIPTED VALUES (7)\r\nGO\r\n");
    f.close();
    TRun r = RunTool({"db", "script", cs, f.fileName()});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("TBL_NONE"));
    TConnection conn;
    conn.ConnectionString = cs;
    ASSERT_TRUE(conn.Open());
    TQuery q(&conn);
    q.SetSQL("SELECT A FROM TBL_SCRIPTED");
    q.Open();
    // The 7 comes from the batch after the failed one, so a failure does not stop the script.
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 7);
    EXPECT_EQ(RunTool({"db", "script", cs, dir.path() + "/none.txt"}).Code, 1);
}

// A batch whose last statement fails after the others of it ran: nothing of
// it stays, and the tool says so and ends with the failure's code.
TEST_P(SetupCommands, ScriptCountsABatchThatFailsAfterItsFirstStatements) {
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    QFile f(dir.path() + "/DB.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE TBL_SCRIPTED (A INTEGER)\r\nGO\r\n"
            "INSERT INTO TBL_SCRIPTED VALUES (1);\r\nINSERT INTO TBL_SCRIPTED VALUES (2);\r\n"
            "INSERT INTO TBL_NONE VALUES (3)\r\nGO\r\n"
            "INSERT INTO TBL_SCRIPTED VALUES (7)\r\nGO\r\n");
    f.close();
    const TRun r = RunTool({"db", "script", cs, f.fileName()});
    EXPECT_EQ(r.Code, 1);
    // The first number counts the failed batch as well: three were run, one of them with an error.
    EXPECT_EQ(r.Out, QString::fromUtf8("3 batch çalıştırıldı, 1 hata.\n"));
    EXPECT_TRUE(r.Err.startsWith("Hata : ")) << r.Err.toStdString();
    // PostgreSQL folds unquoted names to lower case, so its message may say tbl_none.
    EXPECT_TRUE(r.Err.contains("TBL_NONE", Qt::CaseInsensitive)) << r.Err.toStdString();
    TConnection conn;
    conn.ConnectionString = cs;
    ASSERT_TRUE(conn.Open());
    TQuery q(&conn);
    q.SetSQL("SELECT SUM(A) AS S, COUNT(*) AS N FROM TBL_SCRIPTED");
    q.Open();
    // Had the failed batch kept its first two inserts, there would be 3 rows with the sum 10
    // instead of 1 row with 7.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("S").AsInteger(), 7);
}

// Creating again upgrades; the user is told the outcome, not the server's
// notices about every object that is already there.
TEST_P(SetupCommands, CreatingAndUpgradingPrintNoNotices) {
    // Both rounds pass the same arguments; the first name only labels failures. What differs is
    // that the second round finds the database in place.
    const std::pair<const char *, const char *> steps[] = {
        {"create", "Veri tabanı oluşturuldu.\n"}, {"upgrade", "Veri tabanı güncellendi.\n"}};
    for (const auto &[step, told] : steps) {
        QString stderrText;
        const TRun r =
            RunToolCapturingStderr({"db", "create", cs, "--admin-password", "x1"}, stderrText);
        ASSERT_EQ(r.Code, 0) << step << ": " << r.Err.toStdString();
        EXPECT_EQ(r.Out, QString::fromUtf8(told)) << step;
        EXPECT_EQ(r.Err, QString()) << step;
        // libpq writes server notices to the process's stderr by default, so r.Err alone would not
        // show them.
        EXPECT_FALSE(stderrText.contains("NOTICE", Qt::CaseInsensitive))
            << step << ": " << stderrText.toStdString();
        EXPECT_FALSE(stderrText.contains("already exists", Qt::CaseInsensitive))
            << step << ": " << stderrText.toStdString();
    }
}

// A damaged company file is neither upgraded nor reported as done: the tool
// names the damage and leaves the file as it found it.
TEST(SetupCommandCreate, ADamagedDatabaseFileIsRefusedAndLeftAsItWas) {
    RegisterDatabaseObjects();
    QTemporaryDir dir;
    const QString file = dir.filePath("Firma.db");
    const QString cs = "Provider=SQLite;Data Source=" + file;
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    int pageSize = 0, usersPage = 0;
    {
        // The block closes the connection before the file is read as raw bytes below.
        TConnection conn;
        conn.ConnectionString = cs;
        ASSERT_TRUE(conn.Open());
        TQuery q(&conn);
        q.SetSQL("PRAGMA page_size");
        q.Open();
        pageSize = q.Data().Row(0)[0].toInt();
        q.SetSQL("SELECT rootpage FROM sqlite_master WHERE name = 'TBL_USER_MAIN'");
        q.Open();
        usersPage = q.Data().Row(0)[0].toInt();
    }
    ASSERT_GT(pageSize, 0);
    // Page 1 of an SQLite file holds the schema table, so a user table has its root further on.
    ASSERT_GT(usersPage, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();

    struct TCase {
        const char *Name;
        QByteArray Bytes;
    };
    // Pages count from 1, so page p starts at (p - 1) * pageSize: page 5 of 4096 bytes starts at
    // byte 16384. The first byte of a table page is its type.
    QByteArray brokenPage = whole;
    // The users' table page no longer says what kind of page it is.
    brokenPage[qsizetype(usersPage - 1) * pageSize] = char(0x7f);
    QByteArray scrambled = whole;
    // Spares the page's first 8 bytes, so its header still looks right and the damage shows only
    // in the content. For page 5 of 4096 bytes this fills 16392 to 20479.
    for (qsizetype i = qsizetype(usersPage - 1) * pageSize + 8; i < qsizetype(usersPage) * pageSize;
         ++i)
        scrambled[i] = char(0xa5);
    const std::vector<TCase> cases{
        {"a page of a table broken", brokenPage},
        {"a table's page overwritten", scrambled},
        {"cut in the middle", whole.left(whole.size() / 2)},
        {"no database at all", QByteArray(4 * 4096, 'x')},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A log left from an earlier round belongs to other contents, and SQLite could replay it
        // over the bytes written below.
        for (const char *suffix : {"-wal", "-shm"})
            QFile::remove(file + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Bytes);
        f.close();
        const TRun r = RunTool({"db", "create", cs, "--admin-password", "x1"});
        EXPECT_EQ(r.Code, 1);
        EXPECT_TRUE(r.Err.startsWith(QString::fromUtf8(
            "Veri tabanı oluşturulamadı.! Hata : Veri Tabanı Dosyası Bozuk, Üzerinde İşlem "
            "Yapılmadı.!")))
            << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(file)) << r.Err.toStdString();
        EXPECT_FALSE(r.Out.contains(QString::fromUtf8("güncellendi"))) << r.Out.toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE, so a mismatch does not print the whole binary file.
        EXPECT_TRUE(f.readAll() == c.Bytes) << "the file was changed";
        f.close();
    }
}

TEST(SetupCommandLine, WrongUsageAndUnreachableDatabases) {
    EXPECT_EQ(RunTool({}).Code, 2);
    EXPECT_EQ(RunTool({"db", "drop", "x"}).Code, 2);
    TRun r = RunTool(
        {"db", "exec", "Provider=SQLite;Data Source=/no/such/file.db", "SP_SETTINGS_LIST;1"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8("Bağlanılamadı")));
    // The string has a stray part without an equals sign and a port where no server is expected.
    // Only code 1 is asked for, not which of the two gets reported.
    TRun bad = RunTool(
        {"db", "create", "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=a;b;User ID=u"});
    EXPECT_EQ(bad.Code, 1);
}

// googletest takes only letters, digits and underscores in these names, so BackendName must return
// nothing else.
INSTANTIATE_TEST_SUITE_P(Backends, SetupCommands, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
