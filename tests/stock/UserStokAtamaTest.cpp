// The users' assignment of a stock or an account: the list and save
// procedures, and the dialog's groups, ticks, save and refusals.
#include "stock/bulk/UserStokAtama.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "stock/StockForms.h"
#include "stock/bulk/StokVirman.h"
#include "stock/lookups/StokLists.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {
// Checks how users are linked to a stock or an account, first through the stored procedures and
// then through the dialog. Each test starts with an administrator, two groups and three users,
// writes links with Save or the dialog's button, and reads them back from the link tables with
// Linked. Two separate states decide who is let in: the session user of the connection for the
// procedures, and the global CurrentUser for the function that opens the dialog. Both refuse with
// the text below, so it is kept in one place.
const QString kAdminOnly = QStringLiteral(
    "Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme İşlemini Yapabilirler.!");

// The two kinds of record and their link tables.
struct TKind {
    // Passed to the procedures as @TIP and to the dialog as its kind; the two names after it go
    // into the SQL that Linked builds.
    const char *Tip;
    const char *Table;
    const char *Key;
};
// Tests that deal with stocks alone use kKinds[0], so the stock must stay first.
const TKind kKinds[] = {{"S", "TBL_USER_STOK", "STOKID"}, {"C", "TBL_USER_CARI", "CARIID"}};

// GoogleTest builds a new fixture object for each test and backend, so the IDs and the database
// below are not carried from one test to the next.
class UserStokAtamaTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The administrator has no group, and the user list is asked for by group, so this user
        // does not turn up in any expected list.
        admin = NewUser("YONETICI", "Yönetici", 0, true);
        // The save procedure refuses a session user who is not an administrator. Without this line
        // every Save in the tests would throw.
        conn->Session().UserID = int(admin);
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", true);
        kasa = CallProc(*conn, "SP_USER_GRUP_INSERT;1", {{"@GRUPADI", "KASA"}});
        depo = CallProc(*conn, "SP_USER_GRUP_INSERT;1", {{"@GRUPADI", "DEPO"}});
        // The groups come first because the users need their IDs. Ali and Can share KASA and Ece
        // is alone in DEPO, so leaving out one group visibly shortens the list.
        ali = NewUser("ALI", "Ali Kaya", kasa, false);
        can = NewUser("CAN", "Can Ak", kasa, false);
        ece = NewUser("ECE", "Ece Su", depo, false);
        record = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                          {{"@STOKKODU", "S1"}, {"@STOKADI", "Stok 1"}, {"@KISAADI", "S1"}});
        cari = NewTestCari(*conn, "C1", "Cari 1");
    }
    // CurrentUser is global and outlives the fixture, so it is reset here to keep this
    // administrator from leaking into a later test.
    void TearDown() override { CurrentUser.reset(); }

    // The query must name its result N. Values are bound to the question marks in order, and a
    // query without rows gives 0.
    qint64 Scalar(const QString &sql, std::vector<QVariant> binds = {}) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &b : binds)
            q.AddValue(b);
        q.Open();
        return q.Eof() ? 0 : q.FieldByName("N").AsLargeInt();
    }
    // Writes the table directly, without a procedure, so it also works before any session user is
    // set. A grup of 0 is stored as null, not as an ID.
    qint64 NewUser(const char *code, const QString &name, qint64 grup, bool isAdmin) {
        return TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                   {{"USERCODE", QString::fromLatin1(code)},
                                    {"DESCRIPTION", name},
                                    {"AKTIF", 1},
                                    {"ADMIN", isAdmin ? 1 : 0},
                                    {"GRUPID", grup ? QVariant(grup) : QVariant()}});
    }
    // The users linked to the record in a link table.
    std::set<qint64> Linked(const TKind &kind, qint64 id) {
        // A set drops duplicates, so it cannot show that a user was linked twice; the first test
        // counts the rows for that.
        std::set<qint64> users;
        TQuery q(conn.get());
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the constants of kKinds. Only the ID is bound.
        q.SetSQL(QStringLiteral("SELECT USERID FROM %1 WHERE %2 = ?")
                     .arg(QLatin1String(kind.Table), QLatin1String(kind.Key)));
        q.AddValue(id);
        q.Open();
        for (; !q.Eof(); q.Next())
            users.insert(q.FieldByName("USERID").AsLargeInt());
        return users;
    }
    // With aktif false the link row is removed, and nothing is added if there was none. A refusal
    // comes back as an EDatabaseError.
    void Save(const TKind &kind, qint64 id, qint64 user, bool aktif) {
        CallProc(*conn, "SP_USER_STOK_CARI_INSERT_UPDATE;1",
                 {{"@STOKCARIID", id}, {"@USERID", user}, {"@AKTIF", aktif}, {"@TIP", kind.Tip}});
    }
    // The stock or the account the kind's assignments are made for.
    qint64 RecordOf(const char *tip) const { return qstrcmp(tip, "C") == 0 ? cari : record; }
    // The dialog on the kind's record, or on AID.
    std::unique_ptr<TfrmUserCariStok> NewDialog(const char *tip = "S", qint64 AID = 0) {
        // An AID of 0 stands for the kind's usual record. A test passes its own ID to open one
        // kind with the other kind's number.
        return std::make_unique<TfrmUserCariStok>(QString::number(AID ? AID : RecordOf(tip)),
                                                  QString::fromLatin1(tip), conn.get());
    }
    // The grid's user codes with their ticks, as "CODE+" or "CODE-".
    static QStringList Rows(const TfrmUserCariStok &d) {
        QStringList rows;
        for (int r = 0; r < d.grdMain->rowCount(); ++r)
            rows << d.grdMain->item(r, TfrmUserCariStok::colUserCode)->text() +
                        (d.RowChecked(r) ? "+" : "-");
        return rows;
    }
    // Returns -1 for a code that is not listed, for instance because its group is unticked.
    int RowOf(const TfrmUserCariStok &d, const QString &code) {
        for (int r = 0; r < d.grdMain->rowCount(); ++r)
            if (d.grdMain->item(r, TfrmUserCariStok::colUserCode)->text() == code)
                return r;
        return -1;
    }

    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so it is destroyed first and the connection is gone before the database
    // it belongs to.
    std::unique_ptr<TConnection> conn;
    qint64 admin = 0, kasa = 0, depo = 0, ali = 0, can = 0, ece = 0, record = 0, cari = 0;
};

TEST_P(UserStokAtamaTest, ProceduresStoreAndListTheAssignmentPerKind) {
    // An assignment names a stock or an account that exists.
    const qint64 other =
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "S2"}, {"@STOKADI", "Stok 2"}, {"@KISAADI", "S2"}});
    const qint64 otherCari = NewTestCari(*conn, "C2", "Cari 2");
    for (const TKind &kind : kKinds) {
        SCOPED_TRACE(kind.Tip);
        const qint64 first = RecordOf(kind.Tip);
        // A second record of the same kind shows that a save touches only the record it names.
        const qint64 second = qstrcmp(kind.Tip, "C") == 0 ? otherCari : other;
        Save(kind, first, ali, true);
        Save(kind, first, ali, true); // ticked twice: still one row
        Save(kind, first, can, false);
        Save(kind, second, can, true);
        EXPECT_EQ(Linked(kind, first), (std::set<qint64>{ali}));
        // Counts Ali's rows over the whole table. He was saved twice for the first record and
        // never for the second, so 1 proves that the repeated save added no row.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE USERID = ?")
                             .arg(QLatin1String(kind.Table)),
                         {ali}),
                  1);

        TStoredProc sp(conn.get());
        sp.SetProcedureName("SP_USER_STOK_CARI_LIST");
        // Loads the parameter list of the procedure, which has to be there before ParamByName can
        // find the names below.
        sp.Parameters.Refresh();
        sp.ParamByName("@TIP") = kind.Tip;
        sp.ParamByName("@STOKCARIID") = QString::number(first);
        // The groups travel as one text of IDs joined by commas.
        sp.ParamByName("@GRUPIDS") = QString::number(kasa) + "," + QString::number(depo);
        sp.Open();
        QStringList rows;
        for (; !sp.Eof(); sp.Next())
            rows << sp.FieldByName("USERCODE").AsString() + "|" +
                        sp.FieldByName("USERNAME").AsString() + "|" +
                        sp.FieldByName("GRUPADI").AsString() + "|" +
                        (sp.FieldByName("AKTIF").AsBoolean() ? "1" : "0") + "|" +
                        QString::number(sp.FieldByName("USERID").AsLargeInt());
        // Users without a link are listed too, with 0 in the tick column. Can has 0 although he is
        // linked to the second record, because the tick belongs to the record asked for.
        EXPECT_EQ(rows, (QStringList{"ALI|Ali Kaya|KASA|1|" + QString::number(ali),
                                     "CAN|Can Ak|KASA|0|" + QString::number(can),
                                     "ECE|Ece Su|DEPO|0|" + QString::number(ece)}));

        // Unticking Ali removes the only link of the first record, while Can's link to the second
        // must survive.
        Save(kind, first, ali, false);
        EXPECT_TRUE(Linked(kind, first).empty());
        EXPECT_EQ(Linked(kind, second), (std::set<qint64>{can}));
    }
    // The kinds keep apart: the accounts' links do not touch the stocks'.
    EXPECT_EQ(Linked(kKinds[0], other), (std::set<qint64>{can}));
}

TEST_P(UserStokAtamaTest, ProceduresRefuse) {
    struct TCase {
        const char *Name;
        // The marker is -1 and not 0, because 0 is itself a case: a connection without a session
        // user.
        int SessionUser; // -1: the administrator
        const char *Tip;
        qint64 User; // 0: Ali
        QString Error;
    };
    const qint64 clerk = NewUser("KASIYER", "Kasiyer", kasa, false);
    // Each case differs from a valid call in a single point, so the expected text can only come
    // from that point.
    const std::vector<TCase> cases{
        {"not an administrator", int(clerk), "S", 0, kAdminOnly},
        {"no session user", 0, "S", 0, kAdminOnly},
        {"unknown kind", -1, "X", 0, "Geçersiz tip: X"},
        {"unknown user", -1, "S", 999999, "Kullanıcı bulunamadı: 999999"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        conn->Session().UserID = c.SessionUser < 0 ? int(admin) : c.SessionUser;
        try {
            CallProc(*conn, "SP_USER_STOK_CARI_INSERT_UPDATE;1",
                     {{"@STOKCARIID", record},
                      {"@USERID", c.User ? c.User : ali},
                      {"@AKTIF", true},
                      {"@TIP", c.Tip}});
            // Reached only when the procedure did not throw, so a call that goes through counts as
            // a failure instead of passing unnoticed.
            ADD_FAILURE() << "saved";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.Message.contains(c.Error)) << e.Message.toStdString();
        }
    }
    conn->Session().UserID = int(admin);
    // None of the refused calls may have left a link on the stock.
    EXPECT_TRUE(Linked(kKinds[0], record).empty());
}

TEST_P(UserStokAtamaTest, DialogListsTheTickedGroupsUsers) {
    // Has to come before the dialog is built, because the dialog reads the ticks while it is being
    // created.
    Save(kKinds[0], record, can, true);
    auto d = NewDialog();
    EXPECT_EQ(d->windowTitle(), "Kullanıcı Ataması");
    ASSERT_EQ(d->lstGrup->count(), 2);
    for (int i = 0; i < d->lstGrup->count(); ++i)
        EXPECT_EQ(d->lstGrup->item(i)->checkState(), Qt::Checked);
    // All groups start ticked, so all three users are listed at once, and only Can carries the
    // stored link.
    EXPECT_EQ(Rows(*d), (QStringList{"ALI-", "CAN+", "ECE-"}));
    // The number column counts from 1, so row 1 shows "2". The user ID sits in a hidden column,
    // from which saving takes it.
    EXPECT_EQ(d->grdMain->item(1, TfrmUserCariStok::colNo)->text(), "2");
    EXPECT_EQ(d->grdMain->item(1, TfrmUserCariStok::colUserID)->text(), QString::number(can));
    EXPECT_TRUE(d->grdMain->isColumnHidden(TfrmUserCariStok::colUserID));

    // Unticking a group reloads the grid without its users.
    for (int i = 0; i < d->lstGrup->count(); ++i)
        if (d->lstGrup->item(i)->text() == "DEPO")
            d->lstGrup->item(i)->setCheckState(Qt::Unchecked);
    // Ece was the only user of DEPO. Can's tick is still there after the reload.
    EXPECT_EQ(Rows(*d), (QStringList{"ALI-", "CAN+"}));
    // The account of the same ID is another record.
    auto c = NewDialog("C", record);
    EXPECT_EQ(Rows(*c), (QStringList{"ALI-", "CAN-", "ECE-"}));
}

TEST_P(UserStokAtamaTest, GroupButtonAndAktifHeaderAlternate) {
    auto d = NewDialog();
    // All groups are ticked at the start, so the first click unticks them and the caption changes
    // to what the next click will do.
    d->btnCheckClick();
    EXPECT_EQ(d->btnCheck->text(), "Tümünü Grupları Seç");
    EXPECT_EQ(d->grdMain->rowCount(), 0); // no group chosen, nobody listed
    for (int i = 0; i < d->lstGrup->count(); ++i)
        EXPECT_EQ(d->lstGrup->item(i)->checkState(), Qt::Unchecked);
    d->btnCheckClick();
    EXPECT_EQ(d->btnCheck->text(), "Seçimi Kaldır");
    EXPECT_EQ(d->grdMain->rowCount(), 3);

    // Ticks only Can, to get a mixed state. The first click on the header must then tick everyone
    // rather than turn each tick around, which would leave Can unticked.
    d->SetRowChecked(1, true);
    d->grdMainHeaderClick(TfrmUserCariStok::colAktif);
    EXPECT_EQ(Rows(*d), (QStringList{"ALI+", "CAN+", "ECE+"}));
    d->grdMainHeaderClick(TfrmUserCariStok::colUserCode); // no turn of its own
    EXPECT_EQ(Rows(*d), (QStringList{"ALI+", "CAN+", "ECE+"}));
    // Clears all ticks. Had the click on the user code column counted as a turn, this one would
    // tick them again.
    d->grdMainHeaderClick(TfrmUserCariStok::colAktif);
    EXPECT_EQ(Rows(*d), (QStringList{"ALI-", "CAN-", "ECE-"}));
    d->grdMainHeaderClick(TfrmUserCariStok::colAktif);
    EXPECT_EQ(Rows(*d), (QStringList{"ALI+", "CAN+", "ECE+"}));
}

TEST_P(UserStokAtamaTest, SaveWritesEveryListedUserAndReadsBack) {
    for (const TKind &kind : kKinds) {
        SCOPED_TRACE(kind.Tip);
        Save(kind, RecordOf(kind.Tip), ece, true); // to be cleared by the dialog
        // No comes first and must leave the stored link to Ece alone, so the second round starts
        // from the same state. Yes then replaces it: Ali is ticked and Ece is not, so the links go
        // from {ece} to {ali}.
        for (const bool yes : {false, true}) {
            auto d = NewDialog(kind.Tip);
            d->SetRowChecked(RowOf(*d, "ALI"), true);
            d->SetRowChecked(RowOf(*d, "ECE"), false);
            // Keeps the questions of earlier rounds out of the count, which must be exactly one
            // for each click on OK.
            prompt.Scripted().ClearCalls();
            prompt.Scripted().AnswerQuestion(yes);
            d->btnOkClick();
            const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_EQ(questions[0].title, "Uyarı");
            EXPECT_EQ(questions[0].text, "Kaydetmek İstiyor musunuz?");
            // The dialog is accepted only after Yes; after No its result must not claim a save.
            EXPECT_EQ(d->result() == QDialog::Accepted, yes);
            EXPECT_EQ(Linked(kind, RecordOf(kind.Tip)),
                      yes ? std::set<qint64>{ali} : std::set<qint64>{ece});
        }
        // A newly built dialog reads the ticks from the database, so this shows what was stored
        // and not what the earlier grid held.
        EXPECT_EQ(Rows(*NewDialog(kind.Tip)), (QStringList{"ALI+", "CAN-", "ECE-"}));
    }
}

TEST_P(UserStokAtamaTest, AFailedSaveStoresNoRowAndKeepsTheTicks) {
    auto d = NewDialog();
    for (int r = 0; r < d->grdMain->rowCount(); ++r)
        d->SetRowChecked(r, true);
    // The last row names a user who has gone in the meantime.
    d->grdMain->item(2, TfrmUserCariStok::colUserID)->setText("999999");
    prompt.Scripted().AnswerQuestion(true);
    d->btnOkClick();
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Hata : "));
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains("Kullanıcı bulunamadı: 999999"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    // The dialog is not accepted and keeps its ticks, so the user can try again without marking
    // everyone anew.
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_TRUE(Linked(kKinds[0], record).empty());
    EXPECT_EQ(Rows(*d), (QStringList{"ALI+", "CAN+", "ECE+"}));
}

TEST_P(UserStokAtamaTest, CallersLetOnlyAdministratorsInWithARecord) {
    int shown = 0;
    QString tip, id;
    bool global = false;
    // Stands in for the user: notes what the dialog was opened with and closes it without saving.
    // The cast relies on TfrmUserCariStok being the only dialog these calls open.
    prompt.Scripted().AnswerEveryModal([&](QDialog &AModal) {
        auto &ADialog = static_cast<TfrmUserCariStok &>(AModal);
        ++shown;
        tip = ADialog.fTip;
        id = ADialog.fStokCariID;
        // The global pointer must name the dialog while it is open; the check after the loop wants
        // it null again.
        global = frmUserCariStok == &ADialog;
        return int(QDialog::Rejected);
    });
    struct TCase {
        const char *Name;
        bool Admin;
        QString ID;
        bool Shown;
    };
    for (const TCase &c : {TCase{"clerk", false, QString::number(record), false},
                           TCase{"no record", true, QString(), false},
                           TCase{"administrator", true, QString::number(record), true}}) {
        SCOPED_TRACE(c.Name);
        // Only the administrator flag changes between the cases. The connection's session user
        // stays the administrator, so the refusal must come from CurrentUser.
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", c.Admin);
        prompt.Scripted().ClearCalls();
        shown = 0;
        ShowUserCariStok(nullptr, c.ID, "C", conn.get());
        EXPECT_EQ(shown == 1, c.Shown);
        if (!c.Admin) {
            EXPECT_EQ(prompt.Scripted().LastMessage(), kAdminOnly);
            EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        } else {
            // Covers two cases: the administrator gets the dialog, and an empty ID opens nothing,
            // both without a message.
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
        }
    }
    // Only the last case opens the dialog, so these values come from it.
    EXPECT_EQ(tip, "C");
    EXPECT_EQ(id, QString::number(record));
    EXPECT_TRUE(global);
    EXPECT_EQ(frmUserCariStok, nullptr);

    // The stock list's command goes the same way, with the stock's kind.
    const TStokListCommands saved = StokListCommands();
    InstallStockHooks();
    ASSERT_TRUE(bool(StokListCommands().KullaniciIliskileri));
    CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", false);
    shown = 0;
    // The command takes the ID as a number. For a user who is not an administrator it must end in
    // the same refusal, with no dialog shown.
    StokListCommands().KullaniciIliskileri(nullptr, record);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(prompt.Scripted().LastMessage(), kAdminOnly);
    StokListCommands() = saved;
    // The handler refers to local variables of this test, while the prompt is a member of the
    // fixture and lives longer, so the handler is removed before they go out of scope.
    prompt.Scripted().AnswerEveryModal({});
}

// Runs every test once per backend. The lambda puts the backend's name into the test name in place
// of a bare index, so a failure shows at once which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, UserStokAtamaTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
