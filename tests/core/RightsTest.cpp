/*
 * Checks special rights, form rights and log rows, once for each backend that TestBackends()
 * returns. The fixture gives a test its own TTestDatabase and a connection whose session belongs
 * to user 7; its helpers add forms, permissions and grants through stored procedures, and the
 * tests then ask the rights functions about TUser objects built by hand. The longer overloads
 * receive connection, user and visibility as arguments, while the short ones depend on
 * CurrentUser, an open TdmdPrj and the installed visibility function, which are program-wide state
 * that a test has to put back. The log tests follow WriteLog through its own transaction, through
 * a caller's, and through a failure.
 */
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>

namespace {
class Rights : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // WriteLog takes no user argument; the log test expects this 7 back in USERID, so changing
        // it here breaks that test.
        conn->Session().UserID = 7;
        conn->Session().UserCode = "KASIYER";
    }
    qint64 AddForm(const QString &name) {
        return CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}});
    }
    // The five flags are positional: browse, insert, update, delete, print. A call such as (10,
    // kasa, false, false, false, true, false) therefore grants deletion alone.
    void AddFormRights(qint64 userId, qint64 formId, bool browse, bool insert, bool update,
                       bool del, bool print) {
        // Ensuring the user first lets tests pick ids such as 10 or 101 without creating them
        // beforehand.
        EnsureUser(*conn, userId);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", userId},
                  {"@FORMID", formId},
                  {"@ISBROWSE", browse},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", update},
                  {"@ISDELETE", del},
                  {"@ISPRINT", print}});
    }
    // The default value is "0", so a right that exists but was never granted to a user is expected
    // to be refused.
    qint64 AddSpecialRight(const QString &name) {
        return CallProc(
            *conn, "SP_USER_SETTINGS_INSERT;1",
            {{"@NAME", name}, {"@DESCRIPTION", name + " açıklaması"}, {"@DEFAULTVALUE", "0"}});
    }
    // The value is passed on as text, which lets a test store something like " 1" and see how
    // strictly it is compared.
    void Grant(qint64 userId, qint64 settingsId, const QString &value) {
        EnsureUser(*conn, userId);
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", userId}, {"@SETTINGSID", settingsId}, {"@VALUE", value}});
    }

    // Members are destroyed in reverse order, so db has to stay above conn: the connection then
    // goes before the database it is connected to.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(Rights, SpecialRightsHoldForAdministratorsAndForAGrantOfExactlyOne) {
    const qint64 update = AddSpecialRight("UPDATEYETKI");
    const qint64 lock = AddSpecialRight("FORMLOCK");
    const qint64 unlock = AddSpecialRight("FORMUNLOCK");
    const qint64 plu = AddSpecialRight("PLUNOYETKI");
    Grant(10, update, "1");
    Grant(10, lock, "0");
    // The leading space makes this different from "1". Trimming the value or converting it to a
    // number would turn the refusal expected below into a grant.
    Grant(10, unlock, " 1");
    Grant(11, plu, "1"); // someone else's grant
    // User 12 is the administrator below. The stored "0" shows that administrator status wins over
    // a grant row that says no.
    Grant(12, update, "0");

    const TUser user(10, "AHMET", "", "Ahmet", false);
    const TUser admin(12, "ADMIN", "", "Yönetici", true);
    // SAYIMGERIYETKI is never added to the database: an ordinary user is refused it, while an
    // administrator holds it, as he does even the empty name.
    struct Case {
        const TUser *User;
        const char *Name;
        bool Expected;
    } cases[] = {
        {&user, "UPDATEYETKI", true},     {&user, "FORMLOCK", false},
        {&user, "FORMUNLOCK", false},     {&user, "PLUNOYETKI", false},
        {&user, "SAYIMGERIYETKI", false}, {&admin, "SAYIMGERIYETKI", true},
        {&admin, "UPDATEYETKI", true},    {&admin, "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasSpecialRight(*conn, *c.User, c.Name), c.Expected)
            << c.User->fUserCode.toStdString() << " " << c.Name;

    // An administrator needs no database at all.
    TConnection closed;
    EXPECT_TRUE(HasSpecialRight(closed, admin, "UPDATEYETKI"));
    // An ordinary user's right has to be looked up, so a connection that was never opened raises
    // an error instead of answering with a plain refusal.
    EXPECT_THROW(HasSpecialRight(closed, user, "UPDATEYETKI"), EDatabaseError);
}

TEST_P(Rights, BrowseAndDeleteNeedTheCatalogueTheRowAndAVisibleAction) {
    const qint64 stok = AddForm("frmStokTanim");
    const qint64 cari = AddForm("frmCariTanim");
    const qint64 kasa = AddForm("frmKasaTanim");
    AddForm("frmBankaTanim"); // no rights rows at all
    // The three rows differ on purpose: browse without delete, everything, and delete without
    // browse. The last one proves that neither check implies the other.
    AddFormRights(10, stok, true, false, false, false, false);
    AddFormRights(10, cari, true, true, true, true, true);
    AddFormRights(10, kasa, false, false, false, true, false);
    // This row refuses the administrator everything, so the administrator case for frmStokTanim
    // fails if the form checks ever start to favour him.
    AddFormRights(12, stok, false, false, false, false, false);

    // frmSubeTanim has a visible action but is never added as a form, and frmGizli has an action
    // that is switched off. Each isolates one reason for refusal.
    const std::map<QString, bool> actions{{"frmStokTanim", true}, {"frmCariTanim", true},
                                          {"frmKasaTanim", true}, {"frmBankaTanim", true},
                                          {"frmSubeTanim", true}, {"frmGizli", false}};
    // There are three answers: nullopt when no action belongs to the form, false when its action
    // is hidden, true when it is visible. The lambda refers to the map above, which must outlive
    // it.
    TFormActionVisibility visibility = [&](const QString &form) -> std::optional<bool> {
        const auto it = actions.find(form);
        if (it == actions.end())
            return std::nullopt;
        return it->second;
    };
    // An empty function means that no actions are known. The checks have to notice this and answer
    // false instead of calling it.
    const TFormActionVisibility noCatalogue;

    const TUser user(10, "AHMET", "", "Ahmet", false);
    const TUser admin(12, "ADMIN", "", "Yönetici", true);
    struct Case {
        const TUser *User;
        const char *Form;
        const TFormActionVisibility *Visibility;
        bool Browse, Delete;
    } cases[] = {
        {&user, "frmStokTanim", &visibility, true, false},
        {&user, "frmCariTanim", &visibility, true, true},
        {&user, "frmKasaTanim", &visibility, false, true},
        {&user, "frmBankaTanim", &visibility, false, false}, // no rights row
        {&user, "frmSubeTanim", &visibility, false, false},  // not in the form catalogue
        {&user, "frmCariTanim", &noCatalogue, false, false}, // no action for the form
        {&user, "frmstoktanim", &visibility, false, false},  // form names are exact
        {&admin, "frmStokTanim", &visibility, false, false}, // no shortcut for administrators
        {&admin, "frmSubeTanim", &visibility, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CanBrowseForm(*conn, *c.User, c.Form, *c.Visibility), c.Browse) << c.Form;
        EXPECT_EQ(CanDeleteForm(*conn, *c.User, c.Form, *c.Visibility), c.Delete) << c.Form;
    }

    // A form switched off at start-up cannot be reached, whatever its row says.
    const qint64 gizli = AddForm("frmGizli");
    // With all five flags set, the hidden action is the one thing left that can cause the refusals
    // below.
    AddFormRights(10, gizli, true, true, true, true, true);
    EXPECT_FALSE(CanBrowseForm(*conn, user, "frmGizli", visibility));
    EXPECT_FALSE(CanDeleteForm(*conn, user, "frmGizli", visibility));
}

TEST_P(Rights, ProgramWideRoutinesUseTheLoggedInUserAndTheInstalledActions) {
    const qint64 stok = AddForm("frmStokTanim");
    AddFormRights(10, stok, true, false, false, true, false);
    const qint64 update = AddSpecialRight("UPDATEYETKI");
    Grant(10, update, "1");

    TdmdPrj module;
    // The short overloads take no connection. Opening the module on the same database lets them
    // find the rows just written through conn.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    // Moving the pointer out leaves CurrentUser null, which is the state of nobody being logged
    // in. It comes after the ASSERT above, so an early return there cannot lose the user.
    std::unique_ptr<TUser> before = std::move(CurrentUser);

    EXPECT_FALSE(HasSpecialRight("UPDATEYETKI")); // nobody logged in
    EXPECT_FALSE(CanBrowseForm("frmStokTanim"));

    CurrentUser = std::make_unique<TUser>(10, "AHMET", "", "Ahmet", false);
    EXPECT_TRUE(HasSpecialRight("UPDATEYETKI"));
    EXPECT_FALSE(HasSpecialRight("FORMLOCK"));
    EXPECT_FALSE(CanBrowseForm("frmStokTanim")); // no action catalogue yet
    // The function stays installed for the whole program until another replaces it, hence the call
    // with an empty one further down.
    SetFormActionVisibility([](const QString &form) -> std::optional<bool> {
        if (form == "frmStokTanim")
            return true;
        return std::nullopt;
    });
    EXPECT_TRUE(CanBrowseForm("frmStokTanim"));
    EXPECT_TRUE(CanDeleteForm("frmStokTanim"));
    // Besides proving that the refusal comes back, this keeps the lambda from staying installed
    // for later tests.
    SetFormActionVisibility({});
    EXPECT_FALSE(CanDeleteForm("frmStokTanim"));

    // User 99 has no rows and FORMLOCK was not added in this test, so the right can come from the
    // administrator flag alone.
    CurrentUser = std::make_unique<TUser>(99, "ADMIN", "", "Yönetici", true);
    EXPECT_TRUE(HasSpecialRight("FORMLOCK"));
    CurrentUser = std::move(before);
}

TEST_P(Rights, FormRightsOnlyEverDisableTheButtonsTheyGovern) {
    const qint64 form = AddForm("frmBirimTanim");
    // The first four fields are the stored rights, the last four the expected button states. Save
    // and Cancel need insert or update: the second row has update alone and the third insert
    // alone, and both keep them enabled. Mail follows Print.
    struct Case {
        bool Insert, Update, Delete, Print;
        bool New, Save, Del, Prn;
    } cases[] = {
        {true, true, true, true, true, true, true, true},
        {false, true, false, true, false, true, false, true},
        {true, false, true, false, true, true, true, false},
        {false, false, false, false, false, false, false, false},
    };
    qint64 user = 100;
    for (const Case &c : cases) {
        // Each case gets its own user, 101 to 104, so a lookup finds exactly the row written for
        // that case.
        ++user;
        AddFormRights(user, form, true, c.Insert, c.Update, c.Delete, c.Print);
        const TFormRights rights = GetFormRights(*conn, int(user), int(form));
        EXPECT_EQ(rights.IsUpdate, c.Update);

        QWidget frm;
        // ApplyFormRights receives just the form, so the object names are what tell the buttons
        // apart. The form is their parent and deletes them at the end of each round.
        auto button = [&](const char *name) {
            auto *b = new QPushButton(&frm);
            b->setObjectName(name);
            return b;
        };
        QPushButton *btnNew = button("btnNew"), *btnSave = button("btnSave"),
                    *btnCancel = button("btnCancel"), *btnDelete = button("btnDelete"),
                    *btnPrint = button("btnPrint"), *btnMail = button("btnMail");
        // A button the design keeps disabled stays so, whatever the rights.
        QPushButton *btnLog = button("btnLog");
        btnLog->setEnabled(false);
        ApplyFormRights(&frm, rights);
        EXPECT_EQ(btnNew->isEnabled(), c.New);
        EXPECT_EQ(btnSave->isEnabled(), c.Save);
        EXPECT_EQ(btnCancel->isEnabled(), c.Save);
        EXPECT_EQ(btnDelete->isEnabled(), c.Del);
        EXPECT_EQ(btnPrint->isEnabled(), c.Prn);
        EXPECT_EQ(btnMail->isEnabled(), c.Prn);
        EXPECT_FALSE(btnLog->isEnabled());

        btnSave->setEnabled(false);
        // Copying the rights straight onto the buttons would switch btnSave on again here, since
        // all five flags are true.
        ApplyFormRights(&frm, TFormRights{true, true, true, true, true});
        EXPECT_FALSE(btnSave->isEnabled()) << "narrowing never enables";
    }
    // Without a row every right is refused.
    const TFormRights none = GetFormRights(*conn, 555, int(form));
    // The form itself exists; what is missing is a row for user 555.
    EXPECT_FALSE(none.IsBrowse || none.IsInsert || none.IsUpdate || none.IsDelete || none.IsPrint);
}

TEST_P(Rights, ALogRowOfItsOwnIsCommittedWithTheSessionUser) {
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);
    ASSERT_TRUE(WriteLog(*conn, 42, "U", "STK-001", "STK-002"));
    EXPECT_FALSE(conn->InTransaction());
    // The same code is passed as old and new, yet the check below expects YENIKOD empty: for "D"
    // the new code is dropped.
    EXPECT_TRUE(WriteLog(*conn, 42, "D", "STK-002", "STK-002"));
    EXPECT_TRUE(WriteLog(*conn, 43, "I", "", QString(60, 'X')));

    auto other = db->Connect(); // committed: another workstation sees the rows
    TQuery q(other.get());
    // Ordering by ID returns the rows in the order they were written, which the Next() steps below
    // rely on.
    q.SetSQL("SELECT * FROM TBL_LOG ORDER BY ID");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    EXPECT_EQ(q.FieldByName("FORMID").AsInteger(), 42);
    EXPECT_EQ(q.FieldByName("ISLEMTIPI").AsString(), "U");
    EXPECT_EQ(q.FieldByName("ONCEKIKOD").AsString(), "STK-001");
    EXPECT_EQ(q.FieldByName("YENIKOD").AsString(), "STK-002");
    EXPECT_EQ(q.FieldByName("USERID").AsInteger(), 7);
    EXPECT_TRUE(q.FieldByName("ISLEMTARIHI").AsDateTime().isValid());
    q.Next();
    EXPECT_EQ(q.FieldByName("ISLEMTIPI").AsString(), "D");
    EXPECT_EQ(q.FieldByName("ONCEKIKOD").AsString(), "STK-002");
    EXPECT_TRUE(q.FieldByName("YENIKOD").AsString().isEmpty()) << "a deletion keeps no new code";
    q.Next();
    // Sixty characters were passed and fifty are stored: an overlong code is shortened and does
    // not make the log row fail.
    EXPECT_EQ(q.FieldByName("YENIKOD").AsString(), QString(50, 'X'));
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_P(Rights, ALogRowJoinsTheCallersTransaction) {
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);
    conn->BeginTrans();
    // This row plays the part of the caller's own save. It has to vanish together with the log row
    // on rollback.
    CallProc(*conn, "SP_TEMP_VALUE_INSERT_UPDATE;1", {{"@TIP", "KAYIT"}, {"@VALUE", 1}});
    ASSERT_TRUE(WriteLog(*conn, 42, "I", "", "K-1"));
    EXPECT_TRUE(conn->InTransaction()) << "the caller commits its own transaction";
    // Counting on the same connection sees the row although it is not committed yet.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 1);
    conn->RollbackTrans();
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_TEMP_VALUE"), 0);
}

TEST_P(Rights, AFailedLogRowRollsBackTheWholeSave) {
    // This database's log refuses every row.
    TProcCatalogue catalogue = TProcCatalogue::Company();
    // Registering under the name SP_LOG_INSERT in this local catalogue makes WriteLog run a body
    // that always raises.
    catalogue.Register(TProcDef{"SP_LOG_INSERT",
                                {TProcParamDef{"@FORMID", TParamType::Integer, {}, false, false},
                                 TProcParamDef{"@ISLEMTIPI", TParamType::String, {}, false, false},
                                 TProcParamDef{"@ONCEKIKOD", TParamType::String},
                                 TProcParamDef{"@YENIKOD", TParamType::String}},
                                [](TProcContext &ctx) { ctx.Raise("Log tablosu dolu"); }});
    conn->SetCatalogue(&catalogue);
    TScriptedPrompt prompt;
    TPromptScope scope(prompt);

    conn->BeginTrans();
    CallProc(*conn, "SP_TEMP_VALUE_INSERT_UPDATE;1", {{"@TIP", "KAYIT"}, {"@VALUE", 1}});
    // A failure is reported by returning false, not by throwing, and the caller's transaction is
    // already rolled back by then. A caller must therefore check the result before it commits.
    EXPECT_FALSE(WriteLog(*conn, 42, "U", "A", "B"));
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(CountRows(*conn, "TBL_TEMP_VALUE"), 0)
        << "the caller's save is gone with the log row";
    ASSERT_EQ(prompt.CallsOf(TPromptCall::TKind::Message).size(), 1u);
    // The message is a fixed prefix followed by the text that the procedure raised.
    EXPECT_EQ(prompt.LastMessage(), QString::fromUtf8("Log Kayıt Hata : Log tablosu dolu"));
    EXPECT_EQ(prompt.LastMessageType(), mtError);

    // On its own transaction the failure leaves nothing either.
    EXPECT_FALSE(WriteLog(*conn, 42, "D", "A", ""));
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    // The calls were not cleared in between, so the second failure adds one message to the first.
    EXPECT_EQ(prompt.CallsOf(TPromptCall::TKind::Message).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Rights, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
