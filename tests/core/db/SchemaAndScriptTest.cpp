/*
 * Checks, on each backend that TestBackends() lists, how a schema is applied to a database and how
 * a script is split into batches and run. Before each test the fixture makes a fresh TTestDatabase
 * and connects to it, and the tests read results back through that same connection with Scalar.
 * The schema tests apply a declaration again over existing tables and data; the script test counts
 * batches, errors and progress calls, then sums the rows that survived.
 */
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/Script.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using C = TColumnDef;
using T = TColumnType;

class SchemaAndScript : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    // Reads row 0 without checking the row count, so the query must return at least one row, as an
    // aggregate does.
    int Scalar(const QString &sql) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        q.Open();
        return q.Data().Row(0)[0].toInt();
    }
    std::unique_ptr<TTestDatabase> db;
    // Declared after db so that it is destroyed first: members go in reverse order, and the
    // connection ends before its database.
    std::unique_ptr<TConnection> conn;
};

TEST_P(SchemaAndScript, UpgradeAddsWhatIsMissingAndRunsEachStepOnce) {
    // An older program knew the table with fewer columns and no upgrade steps;
    // the test database plays a database that program has never seen.
    conn->Exec("DELETE FROM TBL_DB_VERSION").finish();
    TSchema v1;
    v1.AddTable({"TBL_UPG_ITEM", {C{"KOD", T::Text, 20}}, {}});
    v1.AddSeed(
        [](TConnection &c) { c.Exec("INSERT INTO TBL_UPG_ITEM (KOD) VALUES ('SEED')").finish(); });
    ASSERT_TRUE(v1.Apply(*conn));
    EXPECT_FALSE(v1.Apply(*conn)); // not new the second time; the seed is not repeated
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_UPG_ITEM"), 1);

    // Declared before v2, whose upgrade step holds a reference to it.
    int runs = 0;
    TSchema v2;
    v2.AddTable({"TBL_UPG_ITEM",
                 {C{"KOD", T::Text, 20}, C{"FIYAT", T::Float, 0, false, 5}},
                 {TIndexDef{{"KOD"}, true}}});
    // The step writes FIYAT, which v1 never created, so Apply has to add missing columns before it
    // runs steps.
    v2.AddUpgrade({2, "fiyatlar", [&](TConnection &c) {
                       ++runs;
                       c.Exec("UPDATE TBL_UPG_ITEM SET FIYAT = 10").finish();
                   }});
    // False although this call changes the table: the result tells whether the database was new,
    // not whether anything was upgraded.
    EXPECT_FALSE(v2.Apply(*conn));
    EXPECT_FALSE(v2.Apply(*conn));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Scalar("SELECT CAST(FIYAT AS INTEGER) FROM TBL_UPG_ITEM"), 10);
    EXPECT_EQ(Scalar("SELECT VERSION FROM TBL_DB_VERSION"), 2);
    // The seeded row already holds 'SEED', so the insert fails only if v2 also added its unique
    // index to the existing table.
    EXPECT_THROW(conn->Exec("INSERT INTO TBL_UPG_ITEM (KOD) VALUES ('SEED')"), EDatabaseError);
}

TEST_P(SchemaAndScript, CreatingTheCompanyDatabaseTwiceChangesNothing) {
    conn->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('MUHASEBE', '1')").finish();
    conn->Close();
    const TSetupResult again = CreateOrUpgradeDatabase(db->ConnectionString());
    ASSERT_TRUE(again.Ok) << again.Error.toStdString();
    EXPECT_FALSE(again.Created);
    // Scalar reads through conn, which was closed above.
    conn = db->Connect();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_SETTINGS WHERE NAME = 'MUHASEBE'"), 1);
}

TEST_P(SchemaAndScript, ScriptBatchesEndAtExactGoLinesAndAFailureDoesNotStopTheRest) {
    const QString script = "/****** Object: Table TBL_S ******/\r\n"
                           "CREATE TABLE TBL_S (A INTEGER);\r\n"
                           "INSERT INTO TBL_S VALUES (1);\r\n"
                           "INSERT INTO TBL_S VALUES (2)\r\n"
                           "GO\r\n"
                           "INSERT INTO NO_SUCH_TABLE VALUES (1)\n"
                           "GO\n"
                           "go\n" // not a separator: part of the next batch, which then fails
                           "INSERT INTO TBL_S VALUES (3)\n"
                           "GO \r" // not a separator either
                           "INSERT INTO TBL_S VALUES (4)\r"
                           "GO\r"
                           "INSERT INTO TBL_S VALUES (5)\n"
                           "GO\n"
                           "INSERT INTO TBL_S VALUES (99)\n"; // after the last GO: never runs
    std::vector<int> progress;
    const TScriptResult r =
        RunScript(*conn, script, {}, [&](int done, int) { progress.push_back(done); });
    // The batches end at the first "GO", the one after NO_SUCH_TABLE, the one after VALUES (4) and
    // the one after VALUES (5).
    EXPECT_EQ(r.Batches, 4);
    ASSERT_EQ(r.Errors.size(), 2);
    EXPECT_TRUE(r.Errors[0].startsWith("Hata : "));
    EXPECT_TRUE(r.Errors[0].contains("NO_SUCH_TABLE"));
    // Failed batches 2 and 3 are reported as progress too.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4}));
    // 3 and 4 are absent because they belong to the failed third batch, and 99 because no GO
    // follows it, which leaves 8.
    EXPECT_EQ(Scalar("SELECT SUM(A) FROM TBL_S"), 1 + 2 + 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaAndScript, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
