/*
 * Runs the user rights screens and the stored procedures behind them against a real test database,
 * once per backend. The fixture seeds an administrator, five forms and three special rights. Each
 * test then adds ordinary users, changes rights through a form or a procedure, and reads the
 * result back with GetFormRights, HasSpecialRight or a row count. Forms learn whose rights they
 * edit from the global SelectedUserID, so it has to be set before a form is constructed. Failure
 * cases delete a row over a second connection while the form still shows it.
 */
#include "shell/UserRights.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/catalogue/Rights.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "shell/UserTanim.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Fixture shared by all the tests. Members are destroyed in reverse order, so conn closes before
// the db it came from, and the actions die with owner before either of them.
class UserRightsTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The order matters: the connection needs the database, the administrator needs the
    // connection, and each action needs the ID its form gets from the insert. A failed ASSERT here
    // skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends user-scope INI settings to a temporary directory, so layouts saved by one run
        // can't leak into another or into the developer's own settings. It affects only QSettings
        // objects created afterwards, hence its place before any form exists.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The administrator is created before the forms and rights below, so its permission rows
        // can only come from the form and right inserts. Users added later by the tests get theirs
        // from the user insert.
        adminId = NewUser("ADMIN", true);
        conn->Session().UserID = int(adminId);
        CurrentUser = std::make_unique<TUser>(int(adminId), "ADMIN", "", "Yönetici", true);
        for (const char *form : {"frmUserHakTanim", "frmUserOzelYetkiTanim", "frmBirimTanim",
                                 "frmStokTanim", "frmKasaTanim"}) {
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(QLatin1String(form));
            // The ID returned by the insert is kept on the action, which lets FormId() translate a
            // form name into the database's key without another query.
            action->fFormID = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", form}}));
            actions << action;
        }
        ActionList().Assign(actions);
        // The default value "0" means an ordinary user starts without these rights, so a right
        // found later must have been granted by the test.
        for (const char *right : {"UPDATEYETKI", "FORMLOCK", "FIYATGORME"})
            CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                     {{"@NAME", right},
                      {"@DESCRIPTION", QString::fromLatin1(right) + " yetkisi"},
                      {"@DEFAULTVALUE", "0"}});
    }
    // These are globals that outlive the fixture. The action list is emptied first because the
    // actions it was given are deleted along with owner.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
        SelectedUserID = 0;
    }
    // Returns the new user's ID. The code doubles as the description, and every user gets the same
    // password, since no test logs in.
    qint64 NewUser(const char *ACode, bool AAdmin = false) {
        return CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                        {{"@USERCODE", ACode},
                         {"@DESCRIPTION", ACode},
                         {"@PASSWORD", HashPassword("s1")},
                         {"@ADMIN", AAdmin}});
    }
    // Runs a counting query with one bound value. The SQL must contain COUNT(*) in exactly that
    // spelling: it is rewritten to "COUNT(*) AS N" so the result can be read by the name N on
    // every backend.
    int Count(const char *ASql, qint64 AValue) {
        TQuery q(conn.get());
        q.SetSQL(QString(ASql).replace("COUNT(*)", "COUNT(*) AS N"));
        q.AddValue(AValue);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
    // Looks only at the five actions made in SetUp; a name outside them gives -1.
    int FormId(const char *AName) const {
        for (TKemviraAction *a : actions)
            if (a->FormName() == QLatin1String(AName))
                return a->fFormID;
        return -1;
    }
    // SelectedUserID is set first because the constructor receives only a parent and a connection,
    // not the user. The caller owns the returned form.
    template <class TForm> TForm *Open(qint64 AUser) {
        SelectedUserID = int(AUser);
        return new TForm(nullptr, conn.get());
    }
    TScriptedPrompt &Scripted() { return prompt.Scripted(); }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 adminId = 0;
    QObject owner;
    QList<TKemviraAction *> actions;
};

// Permission rows are created from both sides: a new user gets one per existing form and right,
// and a new form or right gets one per existing user. Both directions are counted, then the
// cleanup on deletion.
TEST_P(UserRightsTest, TheDatabaseMakesOneRowPerFormAndRightForEveryUser) {
    // Counted rather than written as 5 and 3, so the test doesn't depend on what the schema
    // already holds. The check for more than zero keeps 0 == 0 from passing as success.
    const int forms = CountRows(*conn, "TBL_FORMS");
    const int rights = CountRows(*conn, "TBL_USER_SETTINGS");
    ASSERT_GT(forms, 0);
    const qint64 ali = NewUser("ALI");
    const char *perForm = "SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE USERID = ?";
    const char *perRight = "SELECT COUNT(*) FROM TBL_USER_SETTINGS_PERMISSION WHERE USERID = ?";
    EXPECT_EQ(Count(perForm, ali), forms);
    EXPECT_EQ(Count(perRight, ali), rights);
    EXPECT_EQ(Count(perForm, adminId), forms);
    // A new user has no right, the administrator every one.
    EXPECT_FALSE(GetFormRights(*conn, int(ali), FormId("frmBirimTanim")).IsBrowse);
    const TFormRights admin = GetFormRights(*conn, int(adminId), FormId("frmBirimTanim"));
    EXPECT_TRUE(admin.IsBrowse && admin.IsInsert && admin.IsUpdate && admin.IsDelete &&
                admin.IsPrint);

    const qint64 form = CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmYeniForm"}});
    const int users = CountRows(*conn, "TBL_USER_MAIN");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE FORMID = ?", form), users);
    const qint64 right = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                                  {{"@NAME", "YENIYETKI"}, {"@DEFAULTVALUE", "1"}});
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM TBL_USER_SETTINGS_PERMISSION WHERE SETTINGSID = ?", right),
        users);
    // A new right reaches existing users with its default: YENIYETKI was inserted with "1", so ALI
    // holds it at once, while FORMLOCK was inserted with "0" and stays off.
    EXPECT_TRUE(HasSpecialRight(*conn, TUser(int(ali), "ALI", "", "ALI", false), "YENIYETKI"));
    EXPECT_FALSE(HasSpecialRight(*conn, TUser(int(ali), "ALI", "", "ALI", false), "FORMLOCK"));

    // The rows of a deleted user go with it.
    CallProc(*conn, "SP_USER_MAIN_DELETE;1", {{"@ID", ali}});
    EXPECT_EQ(Count(perForm, ali), 0);
    EXPECT_EQ(Count(perRight, ali), 0);
}

// Drives the form as a user would: find a row by the search list, tick boxes, save, and compare
// both the stored rights and what the form shows afterwards.
TEST_P(UserRightsTest, AUsersFormRightsAreChangedAndReadBack) {
    const qint64 ali = NewUser("ALI");
    std::unique_ptr<TfrmUserHakTanim> form(Open<TfrmUserHakTanim>(ali));
    EXPECT_EQ(form->EditedUserID(), ali);
    ASSERT_EQ(form->grdList->RowCount(), CountRows(*conn, "TBL_FORMS"));
    // Rows are made by the database, so the form offers neither adding nor deleting them. The same
    // is checked again after FormShow, which could otherwise switch the buttons back on.
    for (QPushButton *b : {form->btnNew, form->btnDelete, form->btnCancel, form->btnPrint})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    form->FormShow();
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());

    // The search moves to the chosen row.
    Scripted().AnswerEveryModal([](QDialog &AModal) {
        auto &AList = static_cast<TfrmlstMain &>(AModal);
        AList.EnsureCreated();
        AList.OpenList();
        for (int i = 0; i < AList.grdList->RowCount(); ++i)
            if (AList.grdList->Model()->Value(i, "FORM").toString() == "frmStokTanim") {
                AList.grdList->FocusRow(i, true);
                AList.Confirm();
                return int(QDialog::Accepted);
            }
        return int(QDialog::Rejected);
    });
    form->btnSearchClick();
    ASSERT_EQ(form->edtFormAdi->text(), QStringLiteral("frmStokTanim"));
    EXPECT_EQ(form->edtUserCode->text(), QStringLiteral("ALI"));
    EXPECT_EQ(form->edtFormID->text().toInt(), FormId("frmStokTanim"));
    // Remembered so the loop can tell that a save, which may reload the list, comes back to this
    // row and not to the first one.
    const QString row = form->edtID->text();

    struct TCase {
        bool Browse, Insert, Update, Delete, Print;
    };
    // The second case is the exact opposite of the first, so every flag is stored once as true and
    // once as false. Because the values alternate, mixing up two neighbouring flags such as Insert
    // and Update would also show.
    for (const TCase &c :
         {TCase{true, false, true, false, true}, TCase{false, true, false, true, false},
          TCase{true, true, true, true, true}}) {
        form->cbBrowse->setChecked(c.Browse);
        form->cbInsert->setChecked(c.Insert);
        form->cbUpdate->setChecked(c.Update);
        form->cbDelete->setChecked(c.Delete);
        form->cbPrint->setChecked(c.Print);
        ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
        EXPECT_EQ(form->edtID->text(), row) << "the save returns to the edited row";
        const TFormRights r = GetFormRights(*conn, int(ali), FormId("frmStokTanim"));
        EXPECT_EQ(r.IsBrowse, c.Browse);
        EXPECT_EQ(r.IsInsert, c.Insert);
        EXPECT_EQ(r.IsUpdate, c.Update);
        EXPECT_EQ(r.IsDelete, c.Delete);
        EXPECT_EQ(r.IsPrint, c.Print);
        EXPECT_EQ(form->cbInsert->isChecked(), c.Insert) << "the row is shown as stored";
    }
    // Three saves on frmStokTanim must leave the user's other forms alone, and each save shows one
    // confirmation, which makes three.
    EXPECT_FALSE(GetFormRights(*conn, int(ali), FormId("frmBirimTanim")).IsBrowse);
    EXPECT_EQ(module.AlertOk()->ShownCount(), 3);
}

// VELI is an administrator and so starts with every right. ALI's form is applied with Insert
// unticked, so if the update reached other users, VELI would lose Insert and the check in the loop
// would fail.
TEST_P(UserRightsTest, ApplyingToAllFormsChangesEveryRowOfTheUserOnly) {
    const qint64 ali = NewUser("ALI");
    const qint64 veli = NewUser("VELI", true);
    std::unique_ptr<TfrmUserHakTanim> form(Open<TfrmUserHakTanim>(ali));
    const QString row = form->edtID->text();
    form->cbBrowse->setChecked(true);
    form->cbInsert->setChecked(false);
    form->cbUpdate->setChecked(true);
    form->cbDelete->setChecked(false);
    form->cbPrint->setChecked(true);
    form->btnTumFormlaraUygula->click();
    EXPECT_EQ(form->edtID->text(), row);
    for (TKemviraAction *a : actions) {
        const TFormRights r = GetFormRights(*conn, int(ali), a->fFormID);
        EXPECT_TRUE(r.IsBrowse && r.IsUpdate && r.IsPrint && !r.IsInsert && !r.IsDelete)
            << a->FormName().toStdString();
        EXPECT_TRUE(GetFormRights(*conn, int(veli), a->fFormID).IsInsert);
    }
    // "Görme" unchecked takes the see right off every form.
    form->cbBrowse->setChecked(false);
    // The first round went through the button; this one calls the method directly to see its
    // result as well. Afterwards the progress bar has to be back at 0, ready for the next run.
    EXPECT_TRUE(form->ApplyToAll());
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE USERID = ? AND ISBROWSE <> 0", ali),
        0);
    EXPECT_EQ(form->pbApply->value(), 0);
}

// All rows are updated in one transaction. One row is missing, so its update fails, and the
// updates already made for the other forms must be rolled back with it.
TEST_P(UserRightsTest, AFailingRowUndoesTheWholeApplyToAll) {
    const qint64 ali = NewUser("ALI");
    std::unique_ptr<TfrmUserHakTanim> form(Open<TfrmUserHakTanim>(ali));
    // More than two rows guarantees that others remain besides the one deleted below; without them
    // there would be nothing to undo.
    ASSERT_GT(form->grdList->RowCount(), 2);
    // Another workstation takes the last form's row away while the list is on screen.
    TQuery last(conn.get());
    last.SetSQL("SELECT MAX(ID) AS M FROM TBL_USER_PERMISSION WHERE USERID = ?");
    last.AddValue(ali);
    last.Open();
    // A separate connection is used so the form isn't told about the deletion and still tries to
    // update the missing row.
    const auto other = db->Connect();
    other
        ->Exec("DELETE FROM TBL_USER_PERMISSION WHERE ID = ?", {last.FieldByName("M").AsLargeInt()})
        .finish();
    for (QCheckBox *b :
         {form->cbBrowse, form->cbInsert, form->cbUpdate, form->cbDelete, form->cbPrint})
        b->setChecked(true);
    EXPECT_FALSE(form->ApplyToAll());
    ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::SystemMessage).size(), 1u);
    EXPECT_TRUE(Scripted().LastMessage().startsWith("Hata : "));
    // ALI started with no rights and every box was ticked, so a single row with ISBROWSE set would
    // mean that part of the work had been kept.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE USERID = ? AND ISBROWSE <> 0", ali),
        0);
    EXPECT_FALSE(conn->InTransaction());
    // One row fewer than there are forms shows that the list is read again after the failure and
    // no longer offers the deleted row.
    EXPECT_EQ(form->grdList->RowCount(), CountRows(*conn, "TBL_FORMS") - 1);
}

// Grants a single right through the save button, then all of them through the apply button, and
// finally takes all of them away with the box unticked.
TEST_P(UserRightsTest, SpecialRightsAreGrantedOneByOneOrAllAtOnce) {
    const qint64 ali = NewUser("ALI");
    const TUser user(int(ali), "ALI", "", "ALI", false);
    std::unique_ptr<TfrmUserOzelYetkiTanim> form(Open<TfrmUserOzelYetkiTanim>(ali));
    ASSERT_EQ(form->grdList->RowCount(), CountRows(*conn, "TBL_USER_SETTINGS"));
    form->btnFirstClick();
    ASSERT_FALSE(form->edtSettings->text().isEmpty());
    // The name is taken from the browse row before saving, because HasSpecialRight looks a right
    // up by NAME.
    const QString name = form->spBrowse->FieldByName("NAME").AsString();
    EXPECT_FALSE(form->chkYetkili->isChecked());
    form->chkYetkili->setChecked(true);
    ASSERT_TRUE(form->btnSaveClick()) << Scripted().LastMessage().toStdString();
    EXPECT_TRUE(form->chkYetkili->isChecked());
    EXPECT_TRUE(HasSpecialRight(*conn, user, name));
    // Exactly that one of every right the company has.
    int granted = 0;
    const TDataSet rights =
        QueryToDataSet(*conn, QStringLiteral("SELECT NAME FROM TBL_USER_SETTINGS"), {});
    // Goes through every right in the table rather than the three seeded ones, so a save that also
    // touched a neighbouring right would raise the total above 1.
    for (int i = 0; i < rights.RecordCount(); ++i)
        granted += HasSpecialRight(*conn, user, rights.Value(i, QStringLiteral("NAME")).AsString())
                       ? 1
                       : 0;
    EXPECT_EQ(granted, 1);

    form->chkYetkili->setChecked(true);
    form->btnTumYetkilereUygula->click();
    for (const char *r : {"UPDATEYETKI", "FORMLOCK", "FIYATGORME"})
        EXPECT_TRUE(HasSpecialRight(*conn, user, r)) << r;
    form->chkYetkili->setChecked(false);
    EXPECT_TRUE(form->ApplyToAll());
    for (const char *r : {"UPDATEYETKI", "FORMLOCK", "FIYATGORME"})
        EXPECT_FALSE(HasSpecialRight(*conn, user, r)) << r;
}

// Both rights forms share TfrmUserRightsBase, so one loop covers them. They differ in the table
// they save to and in the opening words of their error text.
TEST_P(UserRightsTest, ASaveOfARowThatIsGoneIsRefusedWithTheFormsText) {
    const qint64 ali = NewUser("ALI");
    struct TCase {
        const char *Name;
        std::function<TfrmUserRightsBase *()> Create;
        const char *Table;
        const char *Refusal;
    };
    const std::vector<TCase> cases{
        {"form rights", [&] { return Open<TfrmUserHakTanim>(ali); }, "TBL_USER_PERMISSION",
         "Kullanıcı Yetkileri Kaydedilemedi.!\r\nHata : "},
        {"special rights", [&] { return Open<TfrmUserOzelYetkiTanim>(ali); },
         "TBL_USER_SETTINGS_PERMISSION", "Kullanıcı Özel Yetkileri Kaydedilemedi.!\r\nHata : "},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Calls are recorded across the whole test, so without this the second case would find two
        // error boxes instead of one.
        Scripted().ClearCalls();
        std::unique_ptr<TfrmUserRightsBase> form(c.Create());
        const qint64 row = form->edtID->text().toLongLong();
        // An empty or non-numeric ID would convert to 0. A positive value proves the form stands
        // on a real row, so the DELETE below removes something.
        ASSERT_GT(row, 0);
        const auto other = db->Connect();
        // A table name can't be a bound parameter, so it is put into the text from the literals
        // above; only the ID is bound.
        other
            ->Exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(QLatin1String(c.Table)), {row})
            .finish();
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        const QString text = Scripted().LastMessage();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.Refusal))) << text.toStdString();
        // The text must be longer than the fixed part, meaning the reason for the failure follows
        // "Hata : ".
        EXPECT_GT(text.size(), QString::fromUtf8(c.Refusal).size());
        EXPECT_FALSE(conn->InTransaction());
    }
}

// The update takes the row ID together with its user and form, and all three must agree. Each case
// keeps the row ID and makes just one of the other two wrong.
TEST_P(UserRightsTest, TheUpdateProceduresOnlyChangeTheFlagsOfTheUsersOwnRow) {
    const qint64 ali = NewUser("ALI");
    const qint64 veli = NewUser("VELI");
    TQuery q(conn.get());
    q.SetSQL("SELECT ID, FORMID FROM TBL_USER_PERMISSION WHERE USERID = ? ORDER BY ID");
    q.AddValue(veli);
    q.Open();
    const qint64 row = q.FieldByName("ID").AsLargeInt();
    const qint64 formId = q.FieldByName("FORMID").AsLargeInt();
    struct TCase {
        const char *Name;
        qint64 User, Form;
    };
    // The first case pairs VELI's row with ALI; the second keeps VELI but adds 1000 to the form
    // ID, so form 5 would become 1005. Both must throw, and the check after the loop confirms that
    // the row kept its old flags.
    for (const TCase &c :
         {TCase{"another user's row", ali, formId}, TCase{"another form", veli, formId + 1000}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(
            CallProc(*conn, "SP_USER_PERMISSION_UPDATE;1",
                     {{"@ID", row}, {"@USERID", c.User}, {"@FORMID", c.Form}, {"@ISBROWSE", true}}),
            EDatabaseError);
    }
    EXPECT_FALSE(GetFormRights(*conn, int(veli), int(formId)).IsBrowse);
    EXPECT_THROW(CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_UPDATE;1",
                          {{"@ID", 1}, {"@USERID", veli}, {"@SETTINGSID", 1}, {"@VALUE", "EVET"}}),
                 EDatabaseError);
}

// Only one special rights form may be open at a time. A QPointer becomes null when its widget is
// destroyed, so first.isNull() proves that the earlier form was really deleted and not just
// hidden.
TEST_P(UserRightsTest, OpeningTheSpecialRightsForAnotherUserReplacesTheOpenForm) {
    const qint64 ali = NewUser("ALI");
    const qint64 veli = NewUser("VELI");
    QPointer<QWidget> first = OpenUserRightsForm("frmUserOzelYetkiTanim", ali, conn.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FormRegistry().Instance("frmUserOzelYetkiTanim"), first.data());
    QPointer<QWidget> second = OpenUserRightsForm("frmUserOzelYetkiTanim", veli, conn.get());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first.isNull());
    auto *form = static_cast<TfrmUserOzelYetkiTanim *>(second.data());
    EXPECT_EQ(form->EditedUserID(), veli);
    EXPECT_EQ(form->edtUserCode->text(), QStringLiteral("VELI"));
    // The form works on the fixture's connection, so it has to go before TearDown and the closing
    // of that connection.
    delete second.data();
}

// The users are given different rights on purpose: ALI has one that VELI lacks, and VELI has one
// that ALI lacks. A correct copy therefore has to remove rights as well as add them.
TEST_P(UserRightsTest, CopyingRightsGivesTheTargetTheSourcesRights) {
    const qint64 ali = NewUser("ALI");
    const qint64 veli = NewUser("VELI");
    // ALI already has a row for this form from the user insert, so the procedure has to change
    // that row. The count below would be one too high if it added a second one.
    CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
             {{"@USERID", ali},
              {"@FORMID", FormId("frmStokTanim")},
              {"@ISBROWSE", true},
              {"@ISPRINT", true}});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_USER_PERMISSION WHERE USERID = ?", ali),
              CountRows(*conn, "TBL_FORMS"))
        << "an insert of an existing pair changes that row";
    CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
             {{"@USERID", veli}, {"@FORMID", FormId("frmBirimTanim")}, {"@ISBROWSE", true}});
    // Sets every special right of the source user directly, so that the copy of the second
    // permission table can be checked through FORMLOCK.
    TQuery q(conn.get());
    q.SetSQL("UPDATE TBL_USER_SETTINGS_PERMISSION SET VALUE = '1' WHERE USERID = ?");
    q.AddValue(ali);
    q.ExecSQL();

    CallProc(*conn, "SP_USER_PERMISSION_SETTINGS_TOPLU_UPDATE;1",
             {{"@SOURCEUSERID", ali}, {"@TARGETUSERID", veli}});
    for (TKemviraAction *a : actions) {
        const TFormRights s = GetFormRights(*conn, int(ali), a->fFormID);
        const TFormRights t = GetFormRights(*conn, int(veli), a->fFormID);
        EXPECT_EQ(s.IsBrowse, t.IsBrowse) << a->FormName().toStdString();
        EXPECT_EQ(s.IsPrint, t.IsPrint) << a->FormName().toStdString();
        EXPECT_EQ(s.IsInsert, t.IsInsert) << a->FormName().toStdString();
    }
    EXPECT_TRUE(GetFormRights(*conn, int(veli), FormId("frmStokTanim")).IsPrint);
    // VELI's own right on frmBirimTanim is gone because ALI never had it.
    EXPECT_FALSE(GetFormRights(*conn, int(veli), FormId("frmBirimTanim")).IsBrowse);
    EXPECT_TRUE(HasSpecialRight(*conn, TUser(int(veli), "VELI", "", "VELI", false), "FORMLOCK"));
    // Copying a user's rights onto the same user is refused with an error instead of being
    // accepted as a change without effect.
    EXPECT_THROW(CallProc(*conn, "SP_USER_PERMISSION_SETTINGS_TOPLU_UPDATE;1",
                          {{"@SOURCEUSERID", ali}, {"@TARGETUSERID", ali}}),
                 EDatabaseError);
}

// Runs each test once per backend returned by TestBackends(). The backend name becomes the test
// name's suffix, so it must be unique and made of characters GoogleTest accepts there, without
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Backends, UserRightsTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
