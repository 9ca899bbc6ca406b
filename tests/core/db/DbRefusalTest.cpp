// The databases' own refusals reach a caller in the system's words, the same
// on both databases; their own text (tables, constraints, codes, files) goes
// to the error log alone.
#include "core/db/DbRefusal.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {
using C = TColumnDef;
using T = TColumnType;

// The schema and the procedure catalogue are shared by the whole process while SetUp runs for each
// test, so the static flag keeps the objects from being registered twice. KOD is the column the
// tests provoke: it takes no NULL and its index is unique.
void RegisterRefusalObjects() {
    static bool done = false;
    if (done)
        return;
    done = true;
    TTableDef table{"TBL_TEST_REFUSAL",
                    {C{"KOD", T::Text, 20, true}, C{"AD", T::Text, 50}},
                    {TIndexDef{{"KOD"}, true}}};
    TSchema::Company().AddTable(table);
    RegisterCrudProcedures(table, TProcCatalogue::Company());
    // Writes what it is given as it is, so that the database itself refuses.
    TProcParamDef kod{"@KOD", TParamType::String, QVariant(), true, false};
    // Allowing a blank lets a NULL pass the procedure's own check and reach the table, where the
    // database refuses it. BlankText supplies the words for that refusal, and its "Test Kodu" also
    // turns up in the message for a code already in use.
    kod.Blank = TBlankRule::Allowed;
    kod.BlankText = QStringLiteral("Test Kodu Boş Geçilemez.!");
    TProcCatalogue::Company().Register(
        {"SP_TEST_REFUSAL_RAW", {kod}, [](TProcContext &ctx) {
             ctx.SetReturn(TableWriter::Insert(ctx.Conn,
                                               *TSchema::Company().Table("TBL_TEST_REFUSAL"),
                                               {{"KOD", ctx.Param("@KOD")}}));
         }});
}

class DbRefusal : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterRefusalObjects();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    // The message the call fails with; "" when it does not fail.
    QString Failure(const char *AProc, TProcValues AValues) {
        // Only EDatabaseError becomes a message. Another kind of exception leaves the helper and
        // fails the test, so it cannot pass for a refusal.
        try {
            CallProc(*conn, AProc, AValues);
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }
    QString LastLogged() {
        TQuery q(conn.get());
        // The highest ID comes first, so the first row is the latest entry. An empty log gives an
        // empty string.
        q.SetSQL("SELECT ERRORMESSAGE FROM TBL_ERRORS ORDER BY ID DESC");
        q.Open();
        return q.Eof() ? QString() : q.FieldByName("ERRORMESSAGE").AsString();
    }
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

// What no user should ever read: the databases' own words.
void ExpectNoRawText(const QString &AMessage) {
    // The search ignores case and covers the wording of both databases, the table prefix and
    // PostgreSQL's codes for a duplicate key (23505) and a NULL (23502).
    for (const char *raw : {"constraint", "TBL_", "UNIQUE", "NOT NULL", "null value", "23505",
                            "23502", "duplicate key", "violates"})
        EXPECT_FALSE(AMessage.contains(QLatin1String(raw), Qt::CaseInsensitive))
            << AMessage.toStdString();
}

TEST_P(DbRefusal, NotNullAndUniqueKeysAreSaidAsTheCardsSayThem) {
    const qint64 first = CallProc(*conn, "SP_TEST_REFUSAL_INSERT;1", {{"@KOD", "K1"}});
    const qint64 second = CallProc(*conn, "SP_TEST_REFUSAL_INSERT;1", {{"@KOD", "K2"}});
    // The message names the row that already holds the code, so the expected text needs the ID the
    // first insert returned: with ID 1 it ends in "(K1, Kayıt ID : 1)". The second row exists to
    // be updated into that conflict.
    const QString taken =
        QStringLiteral(" Başka Bir Kayıtta Kullanılıyor.! (K1, Kayıt ID : %1)").arg(first);
    const struct {
        const char *Name;
        const char *Proc;
        TProcValues Values;
        QString Expected;
        bool Logged; // a refusal of the database, its own text kept in the log
    } cases[] = {
        {"a code in use, inserted",
         "SP_TEST_REFUSAL_RAW;1",
         {{"@KOD", "K1"}},
         "Bu Test Kodu" + taken,
         true},
        {"a code in use, taken by an update",
         "SP_TEST_REFUSAL_UPDATE;1",
         {{"@ID", second}, {"@KOD", "K1"}},
         "Bu KOD Bilgisi" + taken,
         true},
        {"a NULL the column does not take",
         "SP_TEST_REFUSAL_RAW;1",
         {{"@KOD", QVariant()}},
         QStringLiteral("Test Kodu Boş Geçilemez.!"),
         true},
        {"a required value left out",
         "SP_TEST_REFUSAL_INSERT;1",
         {{"@AD", "X"}},
         QStringLiteral("KOD Bilgisi Boş Geçilemez.!"),
         false},
        {"a required value blank",
         "SP_TEST_REFUSAL_INSERT;1",
         {{"@KOD", "  "}},
         QStringLiteral("KOD Bilgisi Boş Geçilemez.!"),
         false},
        {"a required value made NULL by an update",
         "SP_TEST_REFUSAL_UPDATE;1",
         {{"@ID", second}, {"@KOD", QVariant()}},
         QStringLiteral("KOD Bilgisi Boş Geçilemez.!"),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Counted anew for each case, because earlier cases have already added entries to the same
        // log.
        const int logged = CountRows(*conn, "TBL_ERRORS");
        const QString message = Failure(c.Proc, c.Values);
        EXPECT_EQ(message, c.Expected);
        ExpectNoRawText(message);
        if (c.Logged) {
            // This has to hold before the log is read: exactly one new entry means that LastLogged
            // returns the text of this call and not that of an earlier case.
            ASSERT_EQ(CountRows(*conn, "TBL_ERRORS"), logged + 1);
            EXPECT_NE(LastLogged(), message) << "the log keeps the database's own text";
            // An empty log text would also differ from the message and satisfy the line above, so
            // it is ruled out separately.
            EXPECT_FALSE(LastLogged().isEmpty());
        }
    }
    // An update that leaves the code out keeps it.
    EXPECT_EQ(Failure("SP_TEST_REFUSAL_UPDATE;1", {{"@ID", second}, {"@AD", "Y"}}), QString());
    EXPECT_EQ(CountRows(*conn, "TBL_TEST_REFUSAL"), 2) << "nothing of a refused call stays";
}

TEST_P(DbRefusal, ADeleteOfAMissingRecordSaysSo) {
    const qint64 id = CallProc(*conn, "SP_TEST_REFUSAL_INSERT;1", {{"@KOD", "K1"}});
    // The same ID is deleted twice. The first call succeeds, and the second finds no row and has
    // to say so instead of passing silently.
    EXPECT_EQ(Failure("SP_TEST_REFUSAL_DELETE;1", {{"@ID", id}}), QString());
    EXPECT_EQ(Failure("SP_TEST_REFUSAL_DELETE;1", {{"@ID", id}}),
              QStringLiteral("Silinmek İstenen Kayıt Bulunamadı.! (ID : %1)\r\nKayıt Başka Bir "
                             "Kullanıcı Tarafından Silinmiş Olabilir.")
                  .arg(id));
}

INSTANTIATE_TEST_SUITE_P(Backends, DbRefusal, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

// A full disk, provoked by a database that may not grow.
TEST(DbRefusalSqlite, AFullDiskIsSaidInASentence) {
    RegisterRefusalObjects();
    TTestDatabase db(TTestBackend::SQLite);
    auto conn = db.Connect();
    // The limit is set to the number of pages the file already has, so inserts succeed only while
    // those pages have room left.
    QSqlQuery &pages = conn->Exec("PRAGMA page_count");
    ASSERT_TRUE(pages.next());
    const int count = pages.value(0).toInt();
    // Exec hands back a reference to a query, and finishing it ends the read before the next
    // statement changes the page limit.
    pages.finish();
    conn->ExecScript(QStringLiteral("PRAGMA max_page_count = %1").arg(count));
    QString message;
    // Each pass uses a new code, so the unique index cannot be what refuses the row. The loop ends
    // at the first failure; if 5000 rows all fitted, the message would stay empty and the
    // comparison below would fail.
    for (int i = 0; i < 5000 && message.isEmpty(); ++i) {
        try {
            CallProc(*conn, "SP_TEST_REFUSAL_INSERT;1",
                     {{"@KOD", QStringLiteral("K%1").arg(i)}, {"@AD", QString(50, 'x')}});
        } catch (const EDatabaseError &e) {
            message = e.Message;
        }
    }
    EXPECT_EQ(message, DiskFullText());
}

// A connection the server ended.
class DbRefusalServer : public DbRefusal {};

TEST_P(DbRefusalServer, ALostConnectionIsSaidInASentence) {
    QSqlQuery &pid = conn->Exec("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.next());
    // The process number has to be asked on the connection that is to die. A second connection
    // then ends that process, since the first could not end itself and still receive a normal
    // answer.
    const qint64 backend = pid.value(0).toLongLong();
    pid.finish();
    auto other = db->Connect();
    QSqlQuery &end = other->Exec("SELECT pg_terminate_backend(?)", {backend});
    end.finish();
    // The first use of the connection after its server process is gone, and so the call that meets
    // the loss.
    EXPECT_EQ(Failure("SP_TEST_REFUSAL_INSERT;1", {{"@KOD", "K1"}}), ConnectionLostText());
}

INSTANTIATE_TEST_SUITE_P(Backends, DbRefusalServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
// ServerBackends may give an empty list, and GoogleTest would otherwise report a parameterized
// test without instances as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DbRefusalServer);

// What the databases say of kinds no test can bring about on purpose.
TEST(DatabaseFailure, EachKindOfBothDatabases) {
    // The cases differ in what there is to go by. "57P01" contains a letter, so its number is 0
    // and the state has to identify it; the closed connection has neither number nor state, which
    // leaves only the text. SQLite passes its result code as the number, and 787 is the extended
    // code for a foreign key, 3 * 256 + 19.
    const struct {
        TProvider Provider;
        const char *Text;
        int Number;
        const char *State;
        TDbRefusal Kind;
    } cases[] = {
        {TProvider::PostgreSQL,
         "could not extend file \"base/16384/2619\": No space left on device", 53100, "53100",
         TDbRefusal::DiskFull},
        {TProvider::PostgreSQL, "server closed the connection unexpectedly", 0, "",
         TDbRefusal::ConnectionLost},
        {TProvider::PostgreSQL, "terminating connection due to administrator command", 0, "57P01",
         TDbRefusal::ConnectionLost},
        {TProvider::SQLite, "database or disk is full", 13, "", TDbRefusal::DiskFull},
        {TProvider::SQLite, "disk I/O error", 10, "", TDbRefusal::ConnectionLost},
        {TProvider::SQLite, "FOREIGN KEY constraint failed", 787, "", TDbRefusal::ForeignKey},
        {TProvider::SQLite, "no such table: TBL_X", 1, "", TDbRefusal::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        const EDatabaseError e = DatabaseFailure(c.Provider, QString::fromUtf8(c.Text), c.Number,
                                                 QString::fromLatin1(c.State));
        EXPECT_EQ(e.Refusal, c.Kind);
        // An unrecognised failure keeps the database's text as its message, so the checks below,
        // which demand that this text be absent, do not apply to it.
        if (c.Kind == TDbRefusal::None) {
            EXPECT_EQ(e.Message, QString::fromUtf8(c.Text)) << "anything else stays as it was";
            continue;
        }
        // For a recognised kind the raw text moves to DatabaseText, where it stays available for
        // the log, and the message must not contain it.
        EXPECT_EQ(e.DatabaseText, QString::fromUtf8(c.Text));
        EXPECT_FALSE(e.Message.contains(QString::fromUtf8(c.Text)));
        // The line above only catches the whole text; this one also catches a message that quotes
        // just the file path from the disk-full case.
        EXPECT_FALSE(e.Message.contains("base/16384"));
    }
}
} // namespace
