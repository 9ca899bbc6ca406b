// A script batch is all or nothing: a statement that fails after others of its
// batch ran, or the end of the program in the middle of a batch, leaves
// nothing of that batch behind, and every failed batch is counted.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Script.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDriver>
#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ScriptAtomicity : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->ExecScript(QStringLiteral("CREATE TABLE TBL_PARTI (A INTEGER NOT NULL)"));
    }
    QList<int> Values() {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT A FROM TBL_PARTI ORDER BY A"));
        q.Open();
        QList<int> values;
        for (int r = 0; r < q.RecordCount(); ++r)
            values << q.Data().Row(r)[0].toInt();
        return values;
    }
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// The second and the fourth batch fail in their last statement, after the
// first ones of the batch ran.
const QString kScript = QStringLiteral("INSERT INTO TBL_PARTI VALUES (1);\n"
                                       "INSERT INTO TBL_PARTI VALUES (2)\n"
                                       "GO\n"
                                       "INSERT INTO TBL_PARTI VALUES (10);\n"
                                       "INSERT INTO TBL_PARTI VALUES (11);\n"
                                       "INSERT INTO TBL_YOK VALUES (12)\n"
                                       "GO\n"
                                       "INSERT INTO TBL_PARTI VALUES (20)\n"
                                       "GO\n"
                                       "INSERT INTO TBL_PARTI VALUES (30);\n"
                                       "UPDATE TBL_PARTI SET A = A + 100 WHERE A = 1;\n"
                                       "INSERT INTO TBL_PARTI VALUES (NULL)\n"
                                       "GO\n");

TEST_P(ScriptAtomicity, ABatchWhoseLaterStatementFailsIsCountedAndLeavesNothing) {
    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "inside the caller's transaction" : "on its own");
        conn->ExecScript(QStringLiteral("DELETE FROM TBL_PARTI"));
        if (inCallersTransaction)
            conn->BeginTrans();
        const TScriptResult r = RunScript(*conn, kScript);
        if (inCallersTransaction)
            conn->CommitTrans();
        EXPECT_EQ(r.Batches, 4);
        EXPECT_FALSE(r.Ok());
        ASSERT_EQ(r.Errors.size(), 2);
        ASSERT_EQ(r.FailedBatches.size(), 2);
        EXPECT_TRUE(r.ErrorTexts[0].contains(QStringLiteral("TBL_YOK"), Qt::CaseInsensitive))
            << r.ErrorTexts[0].toStdString();
        EXPECT_TRUE(r.FailedBatches[0].contains(QStringLiteral("VALUES (10)")));
        EXPECT_TRUE(r.FailedBatches[1].contains(QStringLiteral("VALUES (NULL)")));
        EXPECT_EQ(Values(), (QList<int>{1, 2, 20}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ScriptAtomicity, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

// Where the child process of the test writes what it saw before it ended.
int gReportFd = -1;

// The program ending in the middle of a batch: the statement tells how many
// of the batch's rows its connection sees, then the process is killed.
void KillInTheMiddle(sqlite3_context *context, int, sqlite3_value **argv) {
    const int seen = sqlite3_value_int(argv[0]);
    if (write(gReportFd, &seen, sizeof seen) != ssize_t(sizeof seen))
        sqlite3_result_error(context, "report", -1);
    raise(SIGKILL);
}

TEST(ScriptBatchKilled, ABatchEndedInTheMiddleLeavesNothingOnSQLite) {
    TTestDatabase db(TTestBackend::SQLite);
    {
        auto conn = db.Connect();
        conn->ExecScript(QStringLiteral("CREATE TABLE TBL_PARTI (A INTEGER NOT NULL)"));
    } // no connection of this process is open while the other one writes
    QString script;
    for (int i = 1; i <= 10; ++i)
        script += QStringLiteral("INSERT INTO TBL_PARTI VALUES (%1);\n").arg(i);
    script += QStringLiteral("SELECT OLDUR((SELECT COUNT(*) FROM TBL_PARTI));\n");
    for (int i = 11; i <= 20; ++i)
        script += QStringLiteral("INSERT INTO TBL_PARTI VALUES (%1);\n").arg(i);
    script += QStringLiteral("GO\n");

    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        gReportFd = report[1];
        auto conn = db.Connect();
        const QVariant handle = conn->Database().driver()->handle();
        sqlite3 *h = *static_cast<sqlite3 *const *>(handle.constData());
        sqlite3_create_function(h, "OLDUR", 1, SQLITE_UTF8, nullptr, KillInTheMiddle, nullptr,
                                nullptr);
        RunScript(*conn, script);
        _exit(3); // the batch ran to its end: the kill never came
    }
    close(report[1]);
    int seen = -1;
    const ssize_t got = read(report[0], &seen, sizeof seen);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended with " << status;
    ASSERT_EQ(got, ssize_t(sizeof seen));
    EXPECT_EQ(seen, 10) << "the batch was killed after its first ten rows";

    auto conn = db.Connect();
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_PARTI")), 0);
    // The database is whole and takes the same batch afterwards.
    EXPECT_TRUE(RunScript(*conn, QString(script).replace(
                                     QStringLiteral("SELECT OLDUR((SELECT COUNT(*) FROM "
                                                    "TBL_PARTI));\n"),
                                     QString()))
                    .Ok());
    EXPECT_EQ(CountRows(*conn, QStringLiteral("TBL_PARTI")), 20);
}

} // namespace
