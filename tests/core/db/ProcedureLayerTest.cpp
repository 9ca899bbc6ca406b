/*
 * Exercises the procedure layer on each test backend: registered procedures, queries, row readers
 * and transactions run on a database made for the single test. RegisterTestObjects first puts the
 * test tables and procedures into a schema and a catalogue shared by the whole process; the
 * fixture then makes the database, connects and sets a session user. The tests call procedures by
 * name and check result sets, return values, outputs, error rows and what is left in the tables.
 * The plain tests at the end check how dates turn into text and back, without a database.
 */
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <thread>

namespace {
using C = TColumnDef;
using T = TColumnType;

// A parameter declared here is optional with a NULL default unless the caller passes hasDefault as
// false. The last field marks an output, so outputs have to be written out as a TProcParamDef, as
// SP_TEST_OUT does.
TProcParamDef Param(const char *name, TParamType type, QVariant def = QVariant(),
                    bool hasDefault = true) {
    return TProcParamDef{QLatin1String(name), type, std::move(def), hasDefault, false};
}

// Objects only these tests use, declared beside the program's own ones.
void RegisterTestObjects() {
    // Each SetUp calls this, but the schema and the catalogue outlive a single test, so the
    // objects are added once per process. The flag has no lock: call this from the main thread
    // only.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The tests also read ID, CREATEDATE and the other audit columns, which the schema layer adds
    // to those listed here. The unique index on KOD is what makes a second insert of the same code
    // fail.
    TTableDef item{"TBL_TEST_ITEM",
                   {C{"KOD", T::Text, 20, true}, C{"AD", T::Text, 50},
                    C{"MIKTAR", T::Float, 0, false, 0}, C{"TARIH", T::DateTime},
                    DecimalColumn("TUTAR", 21, 6)},
                   {TIndexDef{{"KOD"}, true}}};
    TSchema::Company().AddTable(item);
    RegisterCrudProcedures(item, TProcCatalogue::Company());
    // Nothing in this table keeps NAME or NUMARA unique, so distinct numbers depend on the lock
    // taken by SP_TEST_NEXT_NUMBER.
    TSchema::Company().AddTable(
        TTableDef{"TBL_TEST_COUNTER", {C{"NAME", T::Text, 20}, C{"NUMARA", T::Integer}}, {}});

    auto &cat = TProcCatalogue::Company();
    // Tells how it saw its parameters: unset, NULL or a value.
    cat.Register({"SP_TEST_ECHO",
                  {Param("@A", TParamType::Integer, 7), Param("@B", TParamType::String),
                   Param("@REQUIRED", TParamType::String, {}, false)},
                  [](TProcContext &ctx) {
                      // The flags stand in columns of their own because the value alone cannot
                      // tell a default from a value that was sent.
                      TDataSet set({"A_UNSET", "A", "B_UNSET", "B_NULL", "REQUIRED"});
                      set.AddRow({ctx.IsUnset("@A") ? 1 : 0, ctx.Param("@A"),
                                  ctx.IsUnset("@B") ? 1 : 0, ctx.IsNull("@B") ? 1 : 0,
                                  ctx.Param("@REQUIRED")});
                      ctx.AddResult(std::move(set));
                      // This becomes the second result set, after the row added above; callers
                      // reach it with NextRecordset.
                      ctx.Select("SELECT KOD, AD FROM TBL_TEST_ITEM ORDER BY KOD");
                      ctx.SetReturn(42);
                  },
                  true});
    cat.Register({"SP_TEST_OUT",
                  {Param("@IN", TParamType::Integer),
                   TProcParamDef{"@DOUBLED", TParamType::Integer, {}, true, true}},
                  [](TProcContext &ctx) { ctx.SetOutput("@DOUBLED", ctx.Int("@IN") * 2); }});
    // Writes a row, then fails: nothing of it may remain.
    cat.Register(
        {"SP_TEST_INSERT_THEN_FAIL", {Param("@KOD", TParamType::String)}, [](TProcContext &ctx) {
             // The insert has to come before the error, or the rollback would have nothing to
             // undo.
             TableWriter::Insert(ctx.Conn, *TSchema::Company().Table("TBL_TEST_ITEM"),
                                 {{"KOD", ctx.Str("@KOD")}});
             ctx.Raise(QString::fromUtf8("Stok Miktarı Yetersiz.!"));
         }});
    // Reads the counter and writes it back one higher: unique only if the
    // read is locked against the other workstation.
    cat.Register(
        {"SP_TEST_NEXT_NUMBER", {Param("@NAME", TParamType::String)}, [](TProcContext &ctx) {
             // ForUpdate() gives the locking clause that suits the backend, so the same text runs
             // on both.
             TDataSet row = QueryToDataSet(
                 ctx.Conn,
                 "SELECT ID, NUMARA FROM TBL_TEST_COUNTER WHERE NAME = ?" + ctx.Conn.ForUpdate(),
                 {ctx.Str("@NAME")});
             // A name without a row starts at 1: the row is stored with 1 and 1 is returned, so
             // the next call reads 1 and returns 2.
             if (row.IsEmpty()) {
                 TableWriter::Insert(ctx.Conn, *TSchema::Company().Table("TBL_TEST_COUNTER"),
                                     {{"NAME", ctx.Str("@NAME")}, {"NUMARA", 1}});
                 ctx.SetReturn(1);
                 return;
             }
             const int next = row.FieldByName("NUMARA").AsInteger() + 1;
             ctx.Conn
                 .Exec("UPDATE TBL_TEST_COUNTER SET NUMARA = ? WHERE ID = ?",
                       {next, row.FieldByName("ID").Value()})
                 .finish();
             ctx.SetReturn(next);
         }});
    cat.Register(
        {"SP_TEST_LONG_JOB", {Param("@STEPS", TParamType::Integer, 3)}, [](TProcContext &ctx) {
             // Each step sends its message before it writes its row, so a listener at message i
             // finds i - 1 rows of this job. The test relies on that order.
             for (int i = 1; i <= ctx.Int("@STEPS"); ++i) {
                 // The message procedure runs on the job's own connection, so the listener is
                 // called in the middle of the job and not after it.
                 TStoredProc msg(&ctx.Conn);
                 msg.SetProcedureName("SP_OUTPUT_MESSAGE;1");
                 msg.ParamByName("@MESSAGE") = QString("Adım %1").arg(i);
                 msg.ExecProc();
                 TableWriter::Insert(ctx.Conn, *TSchema::Company().Table("TBL_TEST_ITEM"),
                                     {{"KOD", QString("J%1").arg(i)}});
             }
         }});
}

// Each test runs once per backend with its own database and connection, so row counts start from
// zero and tests do not see each other's rows.
class ProcedureLayer : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        // The tables must be declared before the test database is made.
        RegisterTestObjects();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // These values come back in the results: 3 as CREATEUSERID of inserted rows, KASIYER as
        // UserName of logged errors.
        conn->Session().UserID = 3;
        conn->Session().UserCode = "KASIYER";
    }
    // The argument is pasted into the SQL as it stands, so callers may add a WHERE clause to the
    // table name. It counts on the fixture's connection and therefore includes rows of a
    // transaction still open there.
    int Count(const QString &table) {
        TQuery q(conn.get());
        q.SetSQL("SELECT COUNT(*) AS N FROM " + table);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
    // Inserts through the generated procedure, whose return value is the new ID. A null ad leaves
    // @AD unset, while an empty but non-null text would be sent as a value.
    qint64 Insert(const QString &kod, const QString &ad = {}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_TEST_ITEM_INSERT;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@KOD") = kod;
        if (!ad.isNull())
            sp.ParamByName("@AD") = ad;
        sp.ExecProc();
        return sp.ReturnValue().toLongLong();
    }
    // Members are destroyed in reverse order, so the connection closes before its database goes
    // away. Keep db declared first.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(ProcedureLayer, UnsetTakesTheDefaultButNullStaysNull) {
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_TEST_ECHO;1");
    sp.Parameters.Refresh();
    sp.ParamByName("@required") = "x"; // names match without regard to case
    sp.Open();
    // Neither @A nor @B was sent: @A shows its default 7, and @B shows NULL because its declared
    // default is a null value.
    EXPECT_EQ(sp.FieldByName("A_UNSET").AsInteger(), 1);
    EXPECT_EQ(sp.FieldByName("a").AsInteger(), 7);
    EXPECT_EQ(sp.FieldByName("B_NULL").AsInteger(), 1);

    sp.Close();
    sp.Parameters.Refresh(); // values never survive a refresh
    sp.ParamByName("@REQUIRED") = "x";
    // Assigning an empty QVariant counts as sending NULL, so the default 7 must not step in. The
    // empty text for @B is a value too, neither unset nor NULL.
    sp.ParamByName("@A") = QVariant();
    sp.ParamByName("@B") = "";
    sp.Open();
    EXPECT_EQ(sp.FieldByName("A_UNSET").AsInteger(), 0);
    EXPECT_TRUE(sp.FieldByName("A").IsNull());
    EXPECT_EQ(sp.FieldByName("B_UNSET").AsInteger(), 0);
    EXPECT_EQ(sp.FieldByName("B_NULL").AsInteger(), 0);
}

// A declared date column reaches callers as a date on both databases (SQLite
// keeps it as text); a computed text stays a text.
TEST_P(ProcedureLayer, DateColumnsAreDatesOnBothDatabases) {
    const qint64 id = Insert("T");
    const TDataSet rows = QueryToDataSet(
        *conn,
        "SELECT I.CREATEDATE, I.KOD, '2026-01-02T03:04:05' AS TEXTDATE FROM TBL_TEST_ITEM I "
        "WHERE I.ID = ?",
        {id});
    ASSERT_EQ(rows.RecordCount(), 1);
    // The type is checked on the raw value, since an accessor such as AsDateTime could hide a text
    // behind a conversion.
    const QVariant created = rows.FieldByName("CREATEDATE").Value();
    EXPECT_EQ(created.typeId(), QMetaType::QDateTime);
    EXPECT_EQ(created.toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(rows.FieldByName("KOD").Value().typeId(), QMetaType::QString);
    EXPECT_EQ(rows.FieldByName("TEXTDATE").Value().typeId(), QMetaType::QString);
}

TEST_P(ProcedureLayer, SeveralResultSetsReturnValueAndOutputs) {
    // B goes in before A so that the ORDER BY of the second result set shows: Birinci has to come
    // first.
    Insert("B", "İkinci");
    Insert("A", "Birinci");
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_TEST_ECHO"); // the ";1" suffix is optional
    sp.ParamByName("@REQUIRED") = "r";
    sp.Open();
    // The two sets are the row of flags and the list of items. After the second one NextRecordset
    // returns false.
    EXPECT_EQ(sp.RecordsetCount(), 2);
    EXPECT_EQ(sp.FieldByName("REQUIRED").AsString(), "r");
    ASSERT_TRUE(sp.NextRecordset());
    ASSERT_EQ(sp.RecordCount(), 2);
    EXPECT_EQ(sp.FieldByName("ad").AsString(), QString::fromUtf8("Birinci"));
    sp.Next();
    EXPECT_EQ(sp.FieldByName("AD").AsString(), QString::fromUtf8("İkinci"));
    EXPECT_FALSE(sp.NextRecordset());
    // The return value can be read in two ways, and both must give the 42 set by the procedure.
    EXPECT_EQ(sp.ReturnValue().toInt(), 42);
    EXPECT_EQ(sp.ParamByName("@RETURN_VALUE").Value.toInt(), 42);

    TStoredProc out(conn.get());
    out.SetProcedureName("SP_TEST_OUT;1");
    out.ParamByName("@IN") = "21"; // texts convert to the declared type
    out.ExecProc();
    EXPECT_EQ(out.ParamByName("@DOUBLED").Value.toInt(), 42);
}

// One object goes through several failures in a row, so this also shows that a refused call leaves
// it usable for the next one.
TEST_P(ProcedureLayer, UnknownNamesAndMissingParametersAreErrorsThatNameThem) {
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_NO_SUCH_THING;1");
    try {
        sp.ExecProc();
        // FAIL() records the failure and returns from the test; it throws nothing, so the catch
        // below cannot swallow it.
        FAIL() << "an unknown procedure ran";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.contains("SP_NO_SUCH_THING")) << e.Message.toStdString();
    }
    sp.SetProcedureName("SP_TEST_ECHO;1");
    try {
        sp.ParamByName("@NOPE") = 1;
        FAIL() << "an undeclared parameter was accepted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.contains("@NOPE"));
    }
    try {
        // @REQUIRED is the one parameter of SP_TEST_ECHO declared without a default, so leaving it
        // unset is an error.
        sp.Open();
        FAIL() << "a required parameter was not asked for";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.Message.contains("@REQUIRED"));
    }
    sp.ParamByName("@REQUIRED") = "x";
    // With the required value in place, the only thing left to fail is the text "yedi", which does
    // not convert to the declared integer.
    sp.ParamByName("@A") = "yedi";
    EXPECT_THROW(sp.Open(), EDatabaseError);
}

TEST_P(ProcedureLayer, ARaisedErrorKeepsItsTextAndItsErrorRowSurvivesTheRollback) {
    // The procedure runs inside the caller's transaction here, so the rollback must remove both
    // KEEP-NOT and X1, while the logged error has to stay.
    conn->BeginTrans();
    Insert("KEEP-NOT");
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_TEST_INSERT_THEN_FAIL;1");
    sp.ParamByName("@KOD") = "X1";
    try {
        sp.ExecProc();
        FAIL();
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message, QString::fromUtf8("Stok Miktarı Yetersiz.!"));
    }
    conn->RollbackTrans();
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 0);

    // Standalone: the procedure's own transaction is rolled back as well.
    sp.ParamByName("@KOD") = "X2";
    EXPECT_THROW(sp.ExecProc(), EDatabaseError);
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 0);

    TStoredProc errors(conn.get());
    errors.SetProcedureName("SP_ERRORS_LIST;1");
    errors.Open();
    // One row for each of the two failing calls. Both carry the same text, procedure and user, so
    // the checks below do not depend on the order of the rows.
    ASSERT_EQ(errors.RecordCount(), 2);
    EXPECT_EQ(errors.FieldByName("ErrorMessage").AsString(),
              QString::fromUtf8("Stok Miktarı Yetersiz.!"));
    EXPECT_EQ(errors.FieldByName("ErrorProcedure").AsString(), "SP_TEST_INSERT_THEN_FAIL");
    EXPECT_EQ(errors.FieldByName("UserName").AsString(), "KASIYER");
    EXPECT_TRUE(errors.FieldByName("Tarih").AsDateTime().isValid());
    // Column lookup ignores case, yet the column keeps its declared spelling. PostgreSQL folds
    // unquoted names to lower case, so the spelling has to be kept deliberately.
    EXPECT_EQ(errors.Data().Columns().at(errors.Data().ColumnIndex("ERRORMESSAGE")),
              "ErrorMessage");
}

TEST_P(ProcedureLayer, DatabaseErrorsCarryTheDatabaseText) {
    Insert("DUP");
    try {
        // The unique index on KOD refuses this one. The wording differs between databases, so the
        // test asks only for some text.
        Insert("DUP");
        FAIL() << "a duplicate code was stored";
    } catch (const EDatabaseError &e) {
        EXPECT_FALSE(e.Message.isEmpty());
    }
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 1);
    // An error raised by the database is logged in the same way as one raised by a procedure.
    EXPECT_EQ(Count("TBL_ERRORS"), 1);
}

TEST_P(ProcedureLayer, GeneratedProceduresStampTheAuditColumns) {
    const qint64 id = Insert("K1", "Ad");
    ASSERT_GT(id, 0);
    TStoredProc list(conn.get());
    list.SetProcedureName("SP_TEST_ITEM_LIST;1");
    list.ParamByName("@ID") = id;
    list.Open();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("CREATEUSERID").AsInteger(), 3);
    EXPECT_TRUE(list.FieldByName("CREATEDATE").AsDateTime().isValid());
    // An insert fills only the CREATE columns; the CHANGE columns stay NULL until the first
    // update.
    EXPECT_TRUE(list.FieldByName("CHANGEDATE").IsNull());
    EXPECT_EQ(list.FieldByName("MIKTAR").AsFloat(), 0.0); // the declared default

    // A different user makes the change, so a mix-up of the creating and the changing user would
    // show.
    conn->Session().UserID = 9;
    TStoredProc upd(conn.get());
    upd.SetProcedureName("SP_TEST_ITEM_UPDATE;1");
    upd.ParamByName("@ID") = id;
    upd.ParamByName("@MIKTAR") = 2.5;
    upd.ExecProc();
    // The same object is opened again with its @ID still set and reads the row afresh.
    list.Open();
    EXPECT_EQ(list.FieldByName("AD").AsString(), "Ad"); // unset: left as it was
    EXPECT_DOUBLE_EQ(list.FieldByName("MIKTAR").AsFloat(), 2.5);
    EXPECT_EQ(list.FieldByName("CHANGEUSERID").AsInteger(), 9);
    EXPECT_TRUE(list.FieldByName("CHANGEDATE").AsDateTime().isValid());

    TStoredProc del(conn.get());
    del.SetProcedureName("SP_TEST_ITEM_DELETE;1");
    del.ParamByName("@ID") = id;
    del.ExecProc();
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 0);
}

TEST_P(ProcedureLayer, FindIdNavigatesDeclaredTablesWithStructuredFilters) {
    std::vector<qint64> ids;
    // AD gets the first letter of the code, so the A and B rows alternate in ID order: ids[0],
    // ids[2] and ids[4] are A, ids[1] and ids[3] are B.
    for (const char *k : {"A1", "B1", "A2", "B2", "A3"})
        ids.push_back(Insert(k, QString(k).left(1)));
    // Returns the ID found and the number of rows that match the filter. An empty filter is not
    // sent at all, which leaves @FILTER unset.
    auto find = [&](qint64 current, const char *dir, const TFilter &filter = {}) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_FIND_ID;1");
        sp.ParamByName("@CURRENTID") = current;
        sp.ParamByName("@TABLENAME") = "TBL_TEST_ITEM";
        sp.ParamByName("@NEXTPRIOR") = dir;
        if (!filter.empty())
            sp.ParamByName("@FILTER") = QVariant::fromValue(filter);
        sp.Open();
        return std::pair{sp.FieldByName("ID").AsLargeInt(),
                         sp.FieldByName("RECORDCOUNT").AsInteger()};
    };
    // F and L take the first and the last row whatever the current ID is, P and N step from it,
    // and C stays on it.
    EXPECT_EQ(find(0, "F"), std::pair(ids[0], 5));
    EXPECT_EQ(find(0, "L").first, ids[4]);
    EXPECT_EQ(find(ids[2], "P").first, ids[1]);
    EXPECT_EQ(find(ids[2], "N").first, ids[3]);
    EXPECT_EQ(find(ids[0], "P").first, ids[0]); // stays on the first
    EXPECT_EQ(find(ids[4], "N").first, ids[4]); // stays on the last
    EXPECT_EQ(find(ids[2], "C").first, ids[2]);

    const TFilter onlyA{{"AD", "=", "A"}};
    // From A2 the prior row is B1, but the filter skips it and lands on A1. The count 3 covers the
    // A rows alone.
    EXPECT_EQ(find(ids[2], "P", onlyA), std::pair(ids[0], 3));
    EXPECT_EQ(find(ids[2], "N", onlyA).first, ids[4]);
    // IN takes a list as its value; the last row among B1 and B2 is ids[3].
    EXPECT_EQ(find(0, "L", {{"KOD", "IN", QVariantList{"B1", "B2"}}}).first, ids[3]);
    // A value is data, never SQL.
    EXPECT_EQ(find(0, "F", {{"AD", "=", "A' OR '1'='1"}}), std::pair(qint64(0), 0));

    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_FIND_ID;1");
    // Table names, field names and operators cannot be bound as values, so text that is not a
    // known name or operator must be refused before it reaches the SQL.
    sp.ParamByName("@TABLENAME") = "TBL_TEST_ITEM; DROP TABLE TBL_TEST_ITEM";
    EXPECT_THROW(sp.Open(), EDatabaseError);
    sp.ParamByName("@TABLENAME") = "TBL_TEST_ITEM";
    sp.ParamByName("@FILTER") = QVariant::fromValue(TFilter{{"1=1 OR KOD", "=", "x"}});
    EXPECT_THROW(sp.Open(), EDatabaseError);
    sp.ParamByName("@FILTER") = QVariant::fromValue(TFilter{{"KOD", "= 1 OR", "x"}});
    EXPECT_THROW(sp.Open(), EDatabaseError);
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 5);
}

TEST_P(ProcedureLayer, MessagesReachTheCallerWhileTheProcedureRuns) {
    QStringList seen;
    std::vector<int> rowsWhenSeen;
    // The handler runs a query on the connection that is busy with the job. That is how it sees
    // rows which are not committed yet.
    conn->OnMessage = [&](const QString &m) {
        seen << m;
        rowsWhenSeen.push_back(Count("TBL_TEST_ITEM")); // the job's rows so far
    };
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_TEST_LONG_JOB;1");
    sp.ParamByName("@STEPS") = 3;
    sp.ExecProc();
    EXPECT_EQ(seen, QStringList({QString::fromUtf8("Adım 1"), QString::fromUtf8("Adım 2"),
                                 QString::fromUtf8("Adım 3")}));
    // No row at the first message, one at the second and two at the third. A list of 3, 3, 3 would
    // mean the messages were held back to the end.
    EXPECT_EQ(rowsWhenSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 3);
}

TEST_P(ProcedureLayer, QueryBindsNamedAndPositionalValues) {
    Insert("Q1", "a:b");
    Insert("Q2", "c");
    TQuery q(conn.get());
    // The row Q1 matches through AD and Q2 through KOD, so two rows come back only if both names
    // were bound.
    q.SetSQL("SELECT KOD FROM TBL_TEST_ITEM WHERE AD = :AD OR KOD = :kod ORDER BY KOD");
    // The name may be given with or without the colon and in either case. The colon inside the
    // value must not be taken for a placeholder.
    q.Bind(":AD", "a:b");
    q.Bind("KOD", "Q2");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    q.SetSQL("UPDATE TBL_TEST_ITEM SET AD = ? WHERE KOD = ?");
    // Quotes, a colon and the trailing blank must all come back unchanged in the last check.
    q.AddValue("x ':y' ");
    q.AddValue("Q1");
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), 1);
    // No value is bound for this text: ':none' stands inside a quoted literal and must not count
    // as a placeholder.
    q.SetSQL("SELECT AD FROM TBL_TEST_ITEM WHERE KOD = 'Q1' AND AD <> ':none'");
    q.Open();
    EXPECT_EQ(q.FieldByName("AD").AsString(), "x ':y' ");
}

// The row reader and the data sets built on it give what the driver gives
// for plain columns, and dates and decimals as their types.
TEST_P(ProcedureLayer, TheRowReaderReadsWhatTheDriverReads) {
    const QDateTime when(QDate(2026, 3, 1), QTime(14, 5, 6, 789));
    // The decimal has 21 digits, more than a double can hold, so a detour through floating point
    // would change it. AD is stored as NULL for the null checks.
    conn->Exec("INSERT INTO TBL_TEST_ITEM (KOD, AD, MIKTAR, TARIH, TUTAR) VALUES (?, ?, ?, ?, ?)",
               {QString::fromUtf8("İĞŞ-çöü"), QVariant(), 2.5, when,
                QVariant::fromValue(*TDecimal::Parse("123456789012345.123456"))})
        .finish();
    // SUM has no declared column to take its type from, yet must still come out as a decimal.
    // Grouping by ID leaves a single row, so TOPLAM equals TUTAR and N is 1.
    const QString sql = "SELECT ID, KOD, AD, MIKTAR, TARIH, TUTAR, SUM(TUTAR) AS TOPLAM, "
                        "COUNT(*) AS N FROM TBL_TEST_ITEM WHERE TARIH >= ? GROUP BY ID, KOD, AD, "
                        "MIKTAR, TARIH, TUTAR";
    // The bound moment equals the stored one, so the row is found only if both are written alike
    // down to the millisecond.
    const std::vector<QVariant> binds{QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 789))};
    QSqlQuery &q = conn->Exec(sql, binds);
    ASSERT_TRUE(q.next());
    // The values are copied out and the query finished before the same text is read again through
    // the row reader.
    std::vector<QVariant> driver;
    for (int i = 0; i < 8; ++i)
        driver.push_back(q.value(i));
    q.finish();

    TRowReader r = conn->Read(sql, binds);
    ASSERT_TRUE(r.Next());
    ASSERT_EQ(r.ColumnCount(), 8);
    // PostgreSQL returns the unquoted alias in lower case, hence the comparison in upper case.
    EXPECT_EQ(r.ColumnName(6).toUpper(), "TOPLAM");
    // ID, KOD, MIKTAR and N must match the driver in type and value. The NULL, the date and the
    // decimals are checked apart below.
    for (const int i : {0, 1, 3, 7}) {
        EXPECT_EQ(r.Value(i).typeId(), driver[size_t(i)].typeId()) << i;
        EXPECT_EQ(r.Value(i), driver[size_t(i)]) << i;
    }
    EXPECT_TRUE(r.IsNull(2));
    EXPECT_TRUE(r.Value(2).isNull());
    EXPECT_EQ(r.Value(1).toString(), QString::fromUtf8("İĞŞ-çöü"));
    EXPECT_EQ(r.DateTime(4), when);
    EXPECT_EQ(r.Decimal(5).ToString(), "123456789012345.123456");
    EXPECT_EQ(r.Decimal(6).ToString(), "123456789012345.123456");
    EXPECT_EQ(r.Int64(7), 1);
    EXPECT_FALSE(r.Next());

    const TDataSet set = QueryToDataSet(*conn, sql, binds);
    ASSERT_EQ(set.RecordCount(), 1);
    EXPECT_EQ(set.FieldByName("TARIH").Value().typeId(), QMetaType::QDateTime);
    EXPECT_EQ(set.FieldByName("TARIH").AsDateTime(), when);
    EXPECT_TRUE(IsDecimal(set.FieldByName("TUTAR").Value()));
    EXPECT_TRUE(IsDecimal(set.FieldByName("TOPLAM").Value()));
    EXPECT_TRUE(set.FieldByName("AD").IsNull());
    EXPECT_EQ(set.FieldByName("KOD").Value(), driver[1]);
}

// A text that repeats in its column is held once for the rows that repeat
// it, also where other texts come between, and a NULL stays apart from an
// empty text beside it. A column of more distinct texts than are looked up
// (the names after the first rows) still reads every value as it is.
TEST_P(ProcedureLayer, RepeatedTextsAreSharedAndNullsStayNulls) {
    std::vector<QVariant> texts{"ELMA",     "ELMA", QVariant(), "",    "",
                                QVariant(), "ELMA", "ARMUT",    "ELMA"};
    // Adds 90 distinct texts with ARMUT at every tenth place, starting at index 9. With the nine
    // texts above and the last ELMA that makes 110 rows.
    for (int i = 0; i < 100; ++i)
        texts.push_back(i % 10 == 0 ? QStringLiteral("ARMUT") : QStringLiteral("AD %1").arg(i));
    texts.push_back(QStringLiteral("ELMA"));
    int n = 0;
    for (const QVariant &t : texts)
        conn->Exec("INSERT INTO TBL_TEST_ITEM (KOD, AD) VALUES (?, ?)",
                   {QStringLiteral("K%1").arg(n++), t})
            .finish();
    // Ordering by ID gives the rows in the order of the inserts, so row r belongs to texts[r].
    const TDataSet set = QueryToDataSet(*conn, "SELECT AD FROM TBL_TEST_ITEM ORDER BY ID", {});
    ASSERT_EQ(set.RecordCount(), int(texts.size()));
    for (int r = 0; r < set.RecordCount(); ++r) {
        EXPECT_EQ(set.Value(r, "AD").IsNull(), texts[size_t(r)].isNull()) << r;
        EXPECT_EQ(set.Value(r, "AD").AsString(), texts[size_t(r)].toString()) << r;
    }
    // Compares the addresses of the character buffers: two equal pointers mean that the rows share
    // one text and not merely equal copies.
    const auto data = [&](int ARow) { return set.Value(ARow, "AD").AsString().constData(); };
    EXPECT_EQ(data(0), data(1));
    EXPECT_EQ(data(0), data(6));
    EXPECT_EQ(data(0), data(8));
    EXPECT_EQ(data(7), data(9));
    EXPECT_EQ(set.Value(4, "AD").AsString(), QString(""));
}

// On SQLite a reader inside another's loop over the same text gets a
// statement of its own (PostgreSQL streams, and allows no second statement
// meanwhile); a failure ends the reader and leaves the connection usable.
TEST_P(ProcedureLayer, ReadersNestAndAFailureLeavesTheConnectionUsable) {
    for (const char *kod : {"N1", "N2", "N3"})
        Insert(kod);
    const QString sql = "SELECT KOD FROM TBL_TEST_ITEM WHERE KOD >= ? ORDER BY KOD";
    if (conn->Provider() == TProvider::SQLite) {
        QStringList pairs;
        // The outer reader gives N2 and N3, the inner one N1 to N3 each time, hence six pairs. If
        // both shared a statement, the inner loop would disturb the outer one.
        TRowReader outer = conn->Read(sql, {"N2"});
        while (outer.Next()) {
            TRowReader inner = conn->Read(sql, {"N1"});
            while (inner.Next())
                pairs << outer.Value(0).toString() + inner.Value(0).toString();
        }
        EXPECT_EQ(pairs, (QStringList{"N2N1", "N2N2", "N2N3", "N3N1", "N3N2", "N3N3"}));
    }

    // The smallest whole number has no absolute value in 64 bits.
    EXPECT_THROW(
        {
            TRowReader failing = conn->Read("SELECT ABS(CAST(? AS BIGINT)) AS X",
                                            {qint64(std::numeric_limits<qint64>::min())});
            failing.Next();
        },
        EDatabaseError);
    // A new transaction shows that the failure left nothing open or aborted on the connection.
    conn->BeginTrans();
    Insert("N4");
    TRowReader again = conn->Read(sql, {"N4"});
    ASSERT_TRUE(again.Next());
    EXPECT_EQ(again.Value(0).toString(), "N4");
    // Reading to the end finishes the streamed statement before the commit uses the same
    // connection.
    EXPECT_FALSE(again.Next());
    conn->CommitTrans();
    EXPECT_EQ(Count("TBL_TEST_ITEM"), 4);
}

TEST_P(ProcedureLayer, TwoWorkstationsTakeNumbersWithoutDuplicates) {
    constexpr int kPerStation = 40;
    // The counter row exists, as a document series does before anyone takes a number.
    conn->Exec("INSERT INTO TBL_TEST_COUNTER (NAME, NUMARA) VALUES ('FATURA', 0)").finish();
    // Each thread fills a vector of its own, so no lock is needed; they are read after both joins.
    std::vector<int> a, b;
    auto station = [&](std::vector<int> *out) {
        // Each thread opens its own connection, because a Qt database connection may be used only
        // in the thread that created it.
        auto c = db->Connect();
        for (int i = 0; i < kPerStation; ++i) {
            TStoredProc sp(c.get());
            sp.SetProcedureName("SP_TEST_NEXT_NUMBER;1");
            sp.ParamByName("@NAME") = "FATURA";
            sp.ExecProc();
            out->push_back(sp.ReturnValue().toInt());
        }
    };
    std::thread t1(station, &a), t2(station, &b);
    t1.join();
    t2.join();
    // The set drops duplicates, so 80 entries mean that no number was given out twice. With 80 as
    // the highest, the numbers are exactly 1 to 80 without a gap.
    std::set<int> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    EXPECT_EQ(int(all.size()), 2 * kPerStation);
    EXPECT_EQ(*all.rbegin(), 2 * kPerStation);
}

// Writes tell the rows they changed and an insert its new ID (0 when the key
// was there); work left for the commit runs once, in the transaction, and a
// failing one rolls the transaction back; the memo lasts one transaction.
TEST_P(ProcedureLayer, WritesTellTheirRowsAndWorkWaitsForTheCommit) {
    const qint64 id = conn->WriteInsert(
        "INSERT INTO TBL_TEST_ITEM (KOD, AD) VALUES (?, ?) ON CONFLICT (KOD) DO NOTHING",
        {"W1", "Bir"});
    EXPECT_GT(id, 0);
    EXPECT_EQ(Count("TBL_TEST_ITEM WHERE ID = " + QString::number(id) + " AND KOD = 'W1'"), 1);
    EXPECT_EQ(conn->WriteInsert(
                  "INSERT INTO TBL_TEST_ITEM (KOD, AD) VALUES (?, ?) ON CONFLICT (KOD) DO NOTHING",
                  {"W1", "Yine"}),
              0);
    Insert("W2");
    // LIKE 'W%' matches W1 and W2, hence 2. The delete after it matches nothing and reports 0
    // without an error.
    EXPECT_EQ(conn->Write("UPDATE TBL_TEST_ITEM SET AD = ? WHERE KOD LIKE 'W%'", {"Ad"}), 2);
    EXPECT_EQ(conn->Write("DELETE FROM TBL_TEST_ITEM WHERE KOD = ?", {"YOK"}), 0);
    EXPECT_THROW(conn->Write("INSERT INTO TBL_TEST_ITEM (KOD) VALUES (?)", {"W1"}), EDatabaseError);

    int runs = 0;
    conn->BeginTrans();
    conn->TransactionMemo().insert("A", 1);
    // The key lets work be queued once: the second call with K returns false and drops its
    // function, so runs ends at 1. The insert of W3 happens inside the commit's own transaction.
    EXPECT_TRUE(conn->BeforeCommit("K", [&] {
        ++runs;
        Insert("W3");
    }));
    EXPECT_FALSE(conn->BeforeCommit("K", [&] { ++runs; }));
    EXPECT_TRUE(conn->HasBeforeCommit("K"));
    conn->CommitTrans();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Count("TBL_TEST_ITEM WHERE KOD = 'W3'"), 1);
    EXPECT_TRUE(conn->TransactionMemo().isEmpty());
    EXPECT_FALSE(conn->HasBeforeCommit("K"));

    conn->BeginTrans();
    Insert("W4");
    // The error thrown by the work has to reach the caller of CommitTrans with its text unchanged,
    // and W4 must be gone with the transaction.
    conn->BeforeCommit("F", [] { throw EDatabaseError("Olmadı"); });
    try {
        conn->CommitTrans();
        // ADD_FAILURE does not return, so the checks on the state after the commit still run.
        ADD_FAILURE() << "the commit went through";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message, "Olmadı");
    }
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(Count("TBL_TEST_ITEM WHERE KOD = 'W4'"), 0);

    conn->BeginTrans();
    conn->BeforeCommit("R", [&] { ++runs; });
    conn->RollbackTrans();
    // An empty transaction follows, so work left over from the rollback would run here and raise
    // runs to 2.
    conn->BeginTrans();
    conn->CommitTrans();
    EXPECT_EQ(runs, 1) << "work of a rolled back transaction is dropped";
}

// The text SQLite keeps of a date is the driver's, also where the quick way
// gives way to Qt's own (other time specs, years beyond four digits).
TEST(SqliteDateText, IsTheDriversText) {
    const QDate d(2026, 12, 17);
    // The first three are local times with four-digit years. The rest cover a year that needs
    // leading zeros, one with five digits, UTC, a fixed offset and an invalid date.
    for (const QDateTime &dt :
         {QDateTime(d, QTime(9, 5, 1, 250)), QDateTime(d, QTime(0, 0)),
          QDateTime(d, QTime(23, 59, 59, 999)), QDateTime(QDate(7, 1, 2), QTime(1, 2, 3, 4)),
          QDateTime(QDate(12026, 1, 1), QTime(1, 0)), QDateTime(d, QTime(9, 5), Qt::UTC),
          QDateTime(d, QTime(9, 5), Qt::OffsetFromUTC, 3 * 3600), QDateTime()})
        EXPECT_EQ(SqliteDateText(dt), dt.toString(Qt::ISODateWithMs)) << qPrintable(dt.toString());
    // The text carries whole milliseconds, so the bounds are widened by one on each side.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const QDateTime now = QDateTime::fromString(SqliteNowText(), Qt::ISODateWithMs);
    EXPECT_TRUE(now >= before && now <= QDateTime::currentDateTime().addMSecs(1))
        << qPrintable(SqliteNowText());
}

// The stored layouts are read digit by digit; anything else ISO allows still reads.
TEST(IsoDateText, TheFixedLayoutsAndTheRest) {
    const QDate d(2026, 3, 1);
    // A date alone means the start of that day, blanks around it are ignored, .7 means 700
    // milliseconds, and Z gives UTC. Dates that do not exist, such as 30 February or month 13,
    // give an invalid value.
    const std::vector<std::pair<const char *, QDateTime>> cases{
        {"2026-03-01T14:05:06.789", QDateTime(d, QTime(14, 5, 6, 789))},
        {"2026-03-01T14:05:06", QDateTime(d, QTime(14, 5, 6))},
        {"2026-03-01 14:05:06", QDateTime(d, QTime(14, 5, 6))},
        {" 2026-03-01 ", d.startOfDay()},
        {"2026-03-01T14:05:06.7", QDateTime(d, QTime(14, 5, 6, 700))},
        {"2026-03-01T14:05:06Z", QDateTime(d, QTime(14, 5, 6), Qt::UTC)},
        {"2026-02-30T00:00:00", QDateTime()},
        {"2026-13-01T10:00:00", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto &[text, expected] : cases) {
        // Both overloads must agree: one takes a QString, the other raw characters with their
        // length.
        EXPECT_EQ(DateTimeFromIsoText(QString::fromLatin1(text)), expected) << text;
        EXPECT_EQ(DateTimeFromIsoText(text, qsizetype(qstrlen(text))), expected) << text;
    }
}

// The backend name becomes part of each test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, ProcedureLayer, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
