/*
 * Tests two kinds of lock through their stored procedures, on each available database backend. One
 * kind is a flag on a single document, kept as one row per table stem and document number together
 * with the user who last changed it; the other closes a date range for a form. The fixture's
 * helpers write users and forms straight into their tables and call the procedures for the locks
 * themselves. The user recorded with a document lock is taken from the connection's session, so a
 * test sets that before it locks or unlocks.
 */
#include "core/db/DocumentLockDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class DocumentLockDatabaseTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The initialisation follows the declaration order of the members, and db is declared first
    // because conn is opened from it. Destruction runs the other way round, connection first.
    DocumentLockDatabaseTest() : db(GetParam()), conn(db.Connect()) {}

    // The description, not the code, is what a lock row later shows as USERNAME.
    qint64 AddUser(const QString &code, const QString &description) {
        return TableWriter::Insert(
            *conn, *TSchema::Company().Table("TBL_USER_MAIN"),
            {{"USERCODE", code}, {"DESCRIPTION", description}, {"AKTIF", 1}});
    }
    // The type decides whether the bulk lock takes the form in: the tests use 1 for document forms
    // and 0 for a definition card.
    qint64 AddForm(const QString &name, const QString &caption, int tip) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_FORMS"),
                                   {{"FORMADI", name}, {"ACIKLAMA", caption}, {"TIP", tip}});
    }
    void SetLock(const QString &stem, const QString &id, bool lock) {
        CallProc(*conn, "SP_LOCKED_FORMS_INSERT;1",
                 {{"@TABLENAME", stem}, {"@BELGEID", id}, {"@ISLOCK", lock}});
    }
    // ISLOCK, USERNAME and CREATEDATE of the lock row (an empty set when none).
    TDataSet ReadLock(const QString &stem, const QString &id) {
        // The name must be set before Refresh, and Refresh must run before the parameters are
        // given values.
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_LOCKED_FORMS_LIST;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@TABLENAME") = stem;
        sp.ParamByName("@BELGEID") = id;
        sp.Open();
        return sp.Data();
    }
    // Returns the identifier of the new row, which the update and delete procedures take as @ID.
    qint64 AddDateLock(qint64 formId, QDate first, QDate last) {
        return CallProc(*conn, "SP_EVRAK_KILIT_INSERT;1",
                        {{"@FORMID", formId}, {"@ILKTARIH", first}, {"@SONTARIH", last}});
    }
    // The result is the number of lock rows covering the day, so 0 means the day is open. The date
    // travels as text and is read by the procedure, which throws when it cannot make sense of it.
    int LockHits(qint64 formId, const QString &date) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_EVRAK_KILIT_KONTROL;1");
        sp.Parameters.Refresh();
        sp.ParamByName("@FORMID") = formId;
        sp.ParamByName("@TARIH") = date;
        sp.Open();
        return sp.RecordCount();
    }
    TDataSet ListDateLocks() {
        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_EVRAK_KILIT_LIST;1");
        sp.Parameters.Refresh();
        sp.Open();
        return sp.Data();
    }
    static QString Short(QDate d) { return d.toString("dd.MM.yyyy"); }

    TTestDatabase db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(DocumentLockDatabaseTest, LockIsSetReadAndRemovedPerDocument) {
    const qint64 ayse = AddUser("AYSE", "Ayşe Kaya");
    const qint64 mehmet = AddUser("MEHMET", "Mehmet Demir");

    EXPECT_TRUE(ReadLock("EVRAK_KILIT", "5").IsEmpty());

    // The session's user is what the procedure writes into the lock, so it has to be set before
    // the call.
    conn->Session().UserID = int(ayse);
    // One second is taken off so that a stored time with its fraction cut away does not look older
    // than the start of the test.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    SetLock("EVRAK_KILIT", "5", true);
    TDataSet row = ReadLock("EVRAK_KILIT", "5");
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_TRUE(row.FieldByName("ISLOCK").AsBoolean());
    EXPECT_EQ(row.FieldByName("USERNAME").AsString(), QString("Ayşe Kaya"));
    const QDateTime when = row.FieldByName("CREATEDATE").AsDateTime();
    EXPECT_TRUE(when.isValid());
    EXPECT_GE(when, before);

    // Another document of the table and the same number in another table are free.
    EXPECT_TRUE(ReadLock("EVRAK_KILIT", "6").IsEmpty());
    EXPECT_TRUE(ReadLock("FORMS", "5").IsEmpty());

    // The stem is the table's, whatever case the caller writes it in.
    EXPECT_TRUE(ReadLock("evrak_kilit", "5").FieldByName("ISLOCK").AsBoolean());

    // Unlocking does not delete the row: it stays with ISLOCK false and now names the user who
    // unlocked it. A reader must therefore look at the flag and not merely at whether a row
    // exists.
    conn->Session().UserID = int(mehmet);
    SetLock("EVRAK_KILIT", "5", false);
    row = ReadLock("EVRAK_KILIT", "5");
    ASSERT_EQ(row.RecordCount(), 1);
    EXPECT_FALSE(row.FieldByName("ISLOCK").AsBoolean());
    EXPECT_EQ(row.FieldByName("USERNAME").AsString(), QString("Mehmet Demir"));

    // Locking again after an unlock keeps one row per document.
    SetLock("EVRAK_KILIT", "5", true);
    EXPECT_TRUE(ReadLock("EVRAK_KILIT", "5").FieldByName("ISLOCK").AsBoolean());
    EXPECT_EQ(CountRows(*conn, "TBL_LOCKED_FORMS"), 1);
}

// The stem names a table, so it has to match one in the schema before it is used, for reading as
// well as for writing. A name that already carries the TBL_ prefix is not a stem and is refused
// too.
TEST_P(DocumentLockDatabaseTest, TableNamesOutsideTheSchemaAreRefused) {
    const QString bad[] = {"NO_SUCH_TABLE", "EVRAK_KILIT; DELETE FROM TBL_FORMS", "TBL_EVRAK_KILIT",
                           ""};
    for (const QString &stem : bad) {
        SCOPED_TRACE(stem.toStdString());
        EXPECT_THROW(SetLock(stem, "1", true), EDatabaseError);
        EXPECT_THROW(ReadLock(stem, "1"), EDatabaseError);
    }
    EXPECT_EQ(CountRows(*conn, "TBL_LOCKED_FORMS"), 0);
}

// A document number of nothing but blanks counts as missing and must leave no row behind.
TEST_P(DocumentLockDatabaseTest, LockingNeedsADocument) {
    EXPECT_THROW(SetLock("EVRAK_KILIT", " ", true), EDatabaseError);
    EXPECT_EQ(CountRows(*conn, "TBL_LOCKED_FORMS"), 0);
}

TEST_P(DocumentLockDatabaseTest, DateLockCoversItsRangeWithBothBounds) {
    const qint64 fatura = AddForm("frmFaturaKayitAlis", "Alış Faturası", 1);
    const qint64 irsaliye = AddForm("frmIrsaliyeKayitAlis", "Alış İrsaliyesi", 1);
    AddDateLock(fatura, QDate(2026, 3, 10), QDate(2026, 3, 20));
    // First and last day may be the same, which locks exactly one day.
    AddDateLock(fatura, QDate(2026, 5, 1), QDate(2026, 5, 1));

    // The date is text in the forms a caller may hand over: day.month.year with or without leading
    // zeros or surrounding blanks, and ISO with or without a time. The days just before and after
    // each range show that both bounds belong to it and nothing beyond.
    struct Case {
        qint64 Form;
        QString Date;
        bool Locked;
    };
    const Case cases[] = {
        {fatura, "09.03.2026", false},
        {fatura, "10.03.2026", true},
        {fatura, "15.03.2026", true},
        {fatura, "20.03.2026", true},
        {fatura, "21.03.2026", false},
        {irsaliye, "15.03.2026", false},
        {fatura, "30.04.2026", false},
        {fatura, "01.05.2026", true},
        {fatura, "02.05.2026", false},
        {fatura, "1.5.2026", true},
        {fatura, " 20.03.2026 ", true},
        {fatura, "2026-03-10", true},
        {fatura, "2026-03-20T00:00:00.000", true},
        {fatura, "2026-03-21", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Date.toStdString());
        EXPECT_EQ(LockHits(c.Form, c.Date) > 0, c.Locked);
    }
}

// An unreadable date must raise an error, because an empty result would mean that the day is open
// and the document could be changed.
TEST_P(DocumentLockDatabaseTest, UnreadableDateIsRefusedNamingIt) {
    const qint64 form = AddForm("frmFaturaKayitSatis", "Satış Faturası", 1);
    AddDateLock(form, QDate(2026, 1, 1), QDate(2026, 12, 31));
    for (const QString &text : {QString("  .  .    "), QString(""), QString("31.02.2026"),
                                QString("15.03.26"), QString("bugün"), QString("15/03/2026")}) {
        SCOPED_TRACE(text.toStdString());
        // The message itself is checked, so the exception is caught by hand. Reaching ADD_FAILURE
        // means the text was accepted; it is not fatal, and the remaining texts are still tried.
        try {
            LockHits(form, text);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(QString("Geçersiz tarih"))) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains(text)) << e.Message.toStdString();
        }
    }
}

TEST_P(DocumentLockDatabaseTest, LockRowsAreWrittenChangedAndDeleted) {
    const qint64 form = AddForm("frmDepoFisKayitGiris", "Depo Giriş Fişi", 1);
    const qint64 other = AddForm("frmDepoFisKayitCikis", "Depo Çıkış Fişi", 1);
    const qint64 id = AddDateLock(form, QDate(2026, 2, 1), QDate(2026, 2, 28));
    ASSERT_GT(id, 0);
    TDataSet list = ListDateLocks();
    ASSERT_EQ(list.RecordCount(), 1);
    // FORM is the caption looked up from the form's row, not its technical name.
    EXPECT_EQ(list.FieldByName("FORM").AsString(), QString("Depo Giriş Fişi"));
    EXPECT_EQ(list.FieldByName("ILKTARIH").AsDateTime().date(), QDate(2026, 2, 1));
    EXPECT_EQ(list.FieldByName("SONTARIH").AsDateTime().date(), QDate(2026, 2, 28));

    // A time of day given with a date does not narrow the locked day.
    CallProc(*conn, "SP_EVRAK_KILIT_UPDATE;1",
             {{"@ID", id},
              {"@FORMID", other},
              {"@ILKTARIH", QDateTime(QDate(2026, 4, 1), QTime(15, 30))},
              {"@SONTARIH", QDateTime(QDate(2026, 4, 2), QTime(9, 0))}});
    list = ListDateLocks();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("FORMID").AsLargeInt(), other);
    EXPECT_EQ(list.FieldByName("FORM").AsString(), QString("Depo Çıkış Fişi"));
    // The update moved the lock to the other form, so the first one must be free on a day that was
    // locked before.
    EXPECT_EQ(LockHits(form, Short(QDate(2026, 2, 10))), 0);
    EXPECT_EQ(LockHits(other, "01.04.2026"), 1);
    // The range ends at 09:00 on this day, yet the whole day counts as locked.
    EXPECT_EQ(LockHits(other, "02.04.2026"), 1);

    // Updating a row that does not exist is an error and not a silent change of nothing.
    EXPECT_THROW(CallProc(*conn, "SP_EVRAK_KILIT_UPDATE;1",
                          {{"@ID", id + 100},
                           {"@FORMID", other},
                           {"@ILKTARIH", QDate(2026, 4, 1)},
                           {"@SONTARIH", QDate(2026, 4, 2)}}),
                 EDatabaseError);

    CallProc(*conn, "SP_EVRAK_KILIT_DELETE;1", {{"@ID", id}});
    EXPECT_EQ(CountRows(*conn, "TBL_EVRAK_KILIT"), 0);
    EXPECT_EQ(LockHits(other, "01.04.2026"), 0);
}

TEST_P(DocumentLockDatabaseTest, ApplyToAllLocksEveryDocumentFormOnce) {
    const qint64 docs[] = {AddForm("frmFaturaKayitAlis", "Alış Faturası", 1),
                           AddForm("frmKasaFisKayitOdeme", "Kasa Ödemesi", 1),
                           AddForm("frmSayimKayit", "Sayım İrsaliyesi", 1)};
    const qint64 card = AddForm("frmBirimTanim", "Birim Tanımları", 0);
    // A range of its own on a form that also gets the bulk lock; it must outlive both the bulk
    // insert and the bulk delete.
    const qint64 keep = AddDateLock(docs[0], QDate(2025, 1, 1), QDate(2025, 1, 31));
    // The second form already has exactly the range of the bulk call, so that call must not add it
    // again.
    AddDateLock(docs[1], QDate(2026, 6, 1), QDate(2026, 6, 30));

    auto all = [&](const char *proc) {
        CallProc(*conn, proc,
                 {{"@ILKTARIH", QDate(2026, 6, 1)}, {"@SONTARIH", QDate(2026, 6, 30)}});
    };
    // The second run must change nothing: one hit per form below proves that no range was doubled.
    all("SP_EVRAK_KILIT_TOPLU_INSERT_UPDATE;1");
    all("SP_EVRAK_KILIT_TOPLU_INSERT_UPDATE;1");
    for (qint64 f : docs) {
        EXPECT_EQ(LockHits(f, "01.06.2026"), 1) << f;
        EXPECT_EQ(LockHits(f, "30.06.2026"), 1) << f;
        EXPECT_EQ(LockHits(f, "01.07.2026"), 0) << f;
    }
    EXPECT_EQ(LockHits(card, "15.06.2026"), 0);
    // The January range kept from before plus one June range for each of the three document forms;
    // the card of type 0 gets none.
    EXPECT_EQ(CountRows(*conn, "TBL_EVRAK_KILIT"), 4);

    // The bulk delete goes by the range given and takes away the three June rows, including the
    // one that was entered singly. The row for January 2025 remains and still locks its days.
    all("SP_EVRAK_KILIT_TOPLU_DELETE;1");
    for (qint64 f : docs)
        EXPECT_EQ(LockHits(f, "15.06.2026"), 0) << f;
    const TDataSet rest = ListDateLocks();
    ASSERT_EQ(rest.RecordCount(), 1);
    EXPECT_EQ(rest.FieldByName("ID").AsLargeInt(), keep);
    EXPECT_EQ(LockHits(docs[0], "15.01.2025"), 1);
}

// The backend's name is appended to each test's name, which tells the runs on the different
// databases apart.
INSTANTIATE_TEST_SUITE_P(Backends, DocumentLockDatabaseTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
