#include "setup-tool/SetupCommands.h"
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
struct TRun {
    int Code;
    QString Out, Err;
};

TRun RunTool(const QStringList &args) {
    TRun r{};
    QTextStream out(&r.Out), err(&r.Err);
    r.Code = RunSetupCommand(args, out, err);
    return r;
}

class SetupCommands : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterDatabaseObjects();
        if (GetParam() == TTestBackend::SQLite) {
            cs = "Provider=SQLite;Data Source=" + dir.path() + "/yeni/Firma.db";
        } else {
            pgName = QString("talvo_cli_%1").arg(QCoreApplication::applicationPid());
            cs = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=" + pgName;
        }
    }
    void TearDown() override {
        if (pgName.isEmpty())
            return;
        TConnection server;
        server.ConnectionString = qEnvironmentVariable("TALVO_TEST_PG") + ";Database=postgres";
        if (server.Open())
            server.ExecScript("DROP DATABASE IF EXISTS \"" + pgName + "\" WITH (FORCE)");
    }
    QTemporaryDir dir;
    QString cs, pgName;
};

TEST_P(SetupCommands, CreateMakesTheDatabaseWithAnAdministratorStoredAsAHash) {
    TRun first = RunTool({"db", "create", cs});
    ASSERT_EQ(first.Code, 0) << first.Err.toStdString();
    const QString marker = QString::fromUtf8("Yönetici (ADMIN) şifresi: ");
    const int at = first.Out.indexOf(marker);
    ASSERT_GE(at, 0) << first.Out.toStdString();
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
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
}

TEST_P(SetupCommands, ExecPrintsEverySetAndTheReturnValueAndFailsWithTheProcedureText) {
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    TRun ins = RunTool({"db", "exec", cs, "SP_SETTINGS_INSERT;1", "@NAME=MUHASEBE", "@VALUE=1",
                        "@DESCRIPTION=Muhasebe\tentegrasyonu"});
    ASSERT_EQ(ins.Code, 0) << ins.Err.toStdString();
    EXPECT_TRUE(ins.Out.startsWith("@RETURN_VALUE=")) << ins.Out.toStdString();
    EXPECT_NE(ins.Out.trimmed(), "@RETURN_VALUE=0");

    TRun list = RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "@NAME=muhasebe"});
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    const QStringList lines = list.Out.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].split('\t').contains("NAME")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("Muhasebe\\tentegrasyonu"));
    EXPECT_EQ(lines[2], "@RETURN_VALUE=0");

    TRun bad = RunTool({"db", "exec", cs, "SP_YOK;1"});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_TRUE(bad.Err.contains("SP_YOK"));
    EXPECT_EQ(RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "NAME=x"}).Code, 2);
    EXPECT_EQ(RunTool({"db", "exec", cs, "SP_SETTINGS_LIST;1", "@NOPE=x"}).Code, 1);
}

TEST_P(SetupCommands, ScriptRunsTheBatchesAndReportsTheFailedOnes) {
    ASSERT_EQ(RunTool({"db", "create", cs, "--admin-password", "x1"}).Code, 0);
    QFile f(dir.path() + "/DB.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_EQ(q.FieldByName("A").AsInteger(), 7);
    EXPECT_EQ(RunTool({"db", "script", cs, dir.path() + "/none.txt"}).Code, 1);
}

TEST(SetupCommandLine, WrongUsageAndUnreachableDatabases) {
    EXPECT_EQ(RunTool({}).Code, 2);
    EXPECT_EQ(RunTool({"db", "drop", "x"}).Code, 2);
    TRun r = RunTool(
        {"db", "exec", "Provider=SQLite;Data Source=/no/such/file.db", "SP_SETTINGS_LIST;1"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(QString::fromUtf8("Bağlanılamadı")));
    TRun bad = RunTool(
        {"db", "create", "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=a;b;User ID=u"});
    EXPECT_EQ(bad.Code, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SetupCommands, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
