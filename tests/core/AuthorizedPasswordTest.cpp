/*
 * Tests the confirmation of an action by an authorized user: the check of code, password and right
 * against the database, the delay that wrong passwords lengthen, the dialog joining both, and the
 * scope that replaces the dialog with a scripted answer. The check runs on the backends
 * TestBackends() returns, the dialog on SQLite with its messages caught by a scripted prompt.
 * AuthorizedPasswordDelay() is shared by all dialogs and outlives them, so both fixtures reset it
 * first; otherwise failures from one test would lengthen the waits expected in the next.
 */
#include "core/catalogue/AuthorizedPassword.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/ui/Message.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {
const QString kEmpty = QString::fromUtf8("Lütfen Yetkili Şifresini Girin.!");
const QString kWrong = QString::fromUtf8("Şifre Geçerli Değil.!");
const QString kNotAuthorized =
    QString::fromUtf8("Girmiş Olduğunu Şifreye Ait Kullanıcı Yetkili Değil.!");

// Users: an administrator, a user holding UPDATEYETKI, one whose grant is "0",
// and an inactive one who holds it.
class AuthorizedUsers : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        AuthorizedPasswordDelay().Reset();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The returned ID serves twice: as a number for the grants below and, turned into text, as
        // the right handed to the check.
        update = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                          {{"@NAME", "UPDATEYETKI"}, {"@DESCRIPTION", "Belge Düzenleme Yetkisi"}});
        lock = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                        {{"@NAME", "FORMLOCK"}, {"@DESCRIPTION", "Belge Kilitleme Yetkisi"}});
        // The administrator gets no grant row, so whatever he is allowed in the tests comes from
        // the admin flag alone.
        AddUser("YONETICI", "gizli-1", true, true);
        const qint64 ahmet = AddUser("AHMET", "ahmet-2", false, true);
        const qint64 mehmet = AddUser("MEHMET", "mehmet-3", false, true);
        const qint64 pasif = AddUser("PASIF", "pasif-4", false, false);
        Grant(ahmet, update, "1");
        // A row holding "0" is a different case from having no row, as AHMET has for FORMLOCK;
        // both must end in NotAuthorized.
        Grant(mehmet, update, "0");
        Grant(mehmet, lock, "1");
        // PASIF has a valid password and the right, which leaves the inactive flag as the one
        // reason to refuse him.
        Grant(pasif, update, "1");
    }
    // Stores the hash, while the check is later given the plain password. Returns the new user's
    // ID, which Grant() needs.
    qint64 AddUser(const QString &code, const QString &password, bool admin, bool active) {
        return CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                        {{"@USERCODE", code},
                         {"@DESCRIPTION", code},
                         {"@PASSWORD", HashPassword(password)},
                         {"@ADMIN", admin},
                         {"@AKTIF", active}});
    }
    void Grant(qint64 user, qint64 right, const QString &value) {
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", user}, {"@SETTINGSID", right}, {"@VALUE", value}});
    }
    // Members are destroyed in reverse order, so the connection goes before the database it was
    // opened on.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    qint64 update = 0, lock = 0;
};

// The outcomes have a precedence: a blank code or password gives Empty, then an unknown user, an
// inactive user or a mismatched password gives WrongPassword, and the right matters only after
// that. So YONETICI with "gizli-2" gets WrongPassword although an administrator needs no grant.
TEST_P(AuthorizedUsers, OnlyAnActiveUserWithTheRightPasswordAndTheRightConfirms) {
    const QString updateId = QString::number(update);
    const QString lockId = QString::number(lock);
    const QString missing; // a right name that does not exist has no ID
    struct Case {
        const char *Code, *Password;
        const QString *Right;
        TYetkiCheck Expected;
    } cases[] = {
        {"", "ahmet-2", &updateId, TYetkiCheck::Empty},
        {"   ", "ahmet-2", &updateId, TYetkiCheck::Empty},
        {"AHMET", "", &updateId, TYetkiCheck::Empty},
        {"AHMET", "  ", &updateId, TYetkiCheck::Empty},
        {"AHMET", "yanlis", &updateId, TYetkiCheck::WrongPassword},
        {"AHMET", " ahmet-2", &updateId, TYetkiCheck::WrongPassword}, // the password as typed
        {"YOK", "ahmet-2", &updateId, TYetkiCheck::WrongPassword},
        {"PASIF", "pasif-4", &updateId, TYetkiCheck::WrongPassword},
        {"MEHMET", "ahmet-2", &updateId, TYetkiCheck::WrongPassword}, // another user's password
        {"AHMET", "ahmet-2", &updateId, TYetkiCheck::Granted},
        {" AHMET ", "ahmet-2", &updateId, TYetkiCheck::Granted},
        {"AHMET", "ahmet-2", &lockId, TYetkiCheck::NotAuthorized},     // no grant row
        {"MEHMET", "mehmet-3", &updateId, TYetkiCheck::NotAuthorized}, // grant "0"
        {"MEHMET", "mehmet-3", &lockId, TYetkiCheck::Granted},
        {"AHMET", "ahmet-2", &missing, TYetkiCheck::NotAuthorized},
        {"YONETICI", "gizli-1", &lockId, TYetkiCheck::Granted},
        {"YONETICI", "gizli-1", &missing, TYetkiCheck::Granted},
        {"YONETICI", "gizli-2", &updateId, TYetkiCheck::WrongPassword},
    };
    // The code is trimmed but the password is not: " AHMET " is granted, whereas " ahmet-2" is
    // wrong. A password of blanks alone still counts as empty. EXPECT lets the remaining rows run
    // after a mismatch, and the message tells which row it was.
    for (const Case &c : cases)
        EXPECT_EQ(CheckAuthorizedUser(*conn, c.Code, c.Password, *c.Right), c.Expected)
            << c.Code << " / " << c.Password << " / " << c.Right->toStdString();
}

TEST_P(AuthorizedUsers, TheRequestedRightIsReadByItsName) {
    const TRequestedRight r = ReadRequestedRight(*conn, "UPDATEYETKI");
    EXPECT_EQ(r.ID, QString::number(update));
    EXPECT_EQ(r.Description, QString::fromUtf8("Belge Düzenleme Yetkisi"));
    // An unknown name and an empty one both yield an empty ID, the value the table above passes as
    // a missing right: refused for AHMET, granted to the administrator.
    for (const char *name : {"YOKYETKI", ""}) {
        const TRequestedRight none = ReadRequestedRight(*conn, name);
        EXPECT_TRUE(none.ID.isEmpty()) << name;
        EXPECT_TRUE(none.Description.isEmpty()) << name;
    }
}

// Names the instances after their backend instead of a running index, so a failure shows which
// database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, AuthorizedUsers, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

// The delay is 500 ms doubled per further failure and capped: the fifth gives 500 * 16 = 8000, and
// the sixth stays there instead of reaching 16000.
TEST(RetryDelay, GrowsFromHalfASecondDoublingUpToEightSeconds) {
    TRetryDelay delay;
    EXPECT_EQ(delay.DelayMs(), 0);
    const int expected[] = {500, 1000, 2000, 4000, 8000, 8000, 8000};
    for (int ms : expected) {
        delay.Failed();
        EXPECT_EQ(delay.DelayMs(), ms) << delay.Failures();
    }
    // Brings the count to 107. Doubling without a limit would overflow a 32-bit int at the 24th
    // failure, so the cap has to hold however high the count goes.
    for (int i = 0; i < 100; ++i)
        delay.Failed();
    EXPECT_EQ(delay.DelayMs(), 8000);
    delay.Reset();
    EXPECT_EQ(delay.DelayMs(), 0);
    // Reset() clears the count and not just the current delay, so the next failure starts at 500
    // again.
    delay.Failed();
    EXPECT_EQ(delay.DelayMs(), 500);
}

// The dialog itself, offscreen, with its warnings going to a scripted prompt.
class YetkiliPasswordDialog : public ::testing::Test {
protected:
    void SetUp() override {
        AuthorizedPasswordDelay().Reset();
        db = std::make_unique<TTestDatabase>(TTestBackend::SQLite);
        conn = db->Connect();
        const qint64 update =
            CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                     {{"@NAME", "UPDATEYETKI"}, {"@DESCRIPTION", "Belge Düzenleme Yetkisi"}});
        // Neither user is given @AKTIF, so these tests rely on a user inserted without it being
        // active. AHMET holds the right; MEHMET has a valid password but no grant.
        const qint64 ahmet = CallProc(
            *conn, "SP_USER_MAIN_INSERT;1",
            {{"@USERCODE", "AHMET"}, {"@PASSWORD", HashPassword("ahmet-2")}, {"@ADMIN", false}});
        CallProc(
            *conn, "SP_USER_MAIN_INSERT;1",
            {{"@USERCODE", "MEHMET"}, {"@PASSWORD", HashPassword("mehmet-3")}, {"@ADMIN", false}});
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", ahmet}, {"@SETTINGSID", update}, {"@VALUE", "1"}});
    }
    // Uses show() rather than exec(), which would block: the test goes on at once, clicks the
    // buttons itself and reads result() afterwards. The dialog works on the fixture's connection,
    // so it must not outlive the test body.
    std::unique_ptr<TfrmYetkiliPassword> Open(const QString &right = "UPDATEYETKI") {
        auto dlg = std::make_unique<TfrmYetkiliPassword>(right, conn.get());
        dlg->show();
        return dlg;
    }
    static void Type(TfrmYetkiliPassword &dlg, const QString &code, const QString &password) {
        dlg.edtUserCode->setText(code);
        dlg.edtPassword->setText(password);
    }
    // Delivers the key press straight to the widget and returns once it is handled, so the test
    // needs neither keyboard focus nor an event loop.
    static void Key(QWidget *w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // Expects each recorded call to be a warning message, then returns the texts in the order they
    // appeared. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QStringList Warnings() const {
        QStringList texts;
        for (const TPromptCall &m : prompt.Calls()) {
            EXPECT_EQ(m.kind, TPromptCall::TKind::Message) << m.text.toStdString();
            EXPECT_EQ(m.type, mtWarning) << m.text.toStdString();
            texts << m.text;
        }
        return texts;
    }

    TScriptedPrompt prompt;
    // Built from the prompt, so it must be declared after it; that order also ends the scope
    // before the prompt is destroyed.
    TPromptScope scope{prompt};
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_F(YetkiliPasswordDialog, ShowsTheRequestedRight) {
    auto dlg = Open();
    EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Yetkili Şifresi"));
    EXPECT_EQ(dlg->edtYetki->text(), QString::fromUtf8("Belge Düzenleme Yetkisi"));
    EXPECT_FALSE(dlg->edtYetki->isEnabled());
    // The dialog is already on show, so a false isVisible() means the ID field itself is hidden.
    // It is filled all the same, as the next line checks.
    EXPECT_FALSE(dlg->edtYetkiID->isVisible());
    EXPECT_FALSE(dlg->edtYetkiID->text().isEmpty());
    EXPECT_EQ(dlg->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg->edtPassword->maxLength(), 150);

    // An unknown right does not stop the dialog from opening; it only leaves both fields empty.
    auto none = Open("YOKYETKI");
    EXPECT_TRUE(none->edtYetki->text().isEmpty());
    EXPECT_TRUE(none->edtYetkiID->text().isEmpty());
}

TEST_F(YetkiliPasswordDialog, RefusalsWarnAndKeepTheDialogOpen) {
    auto dlg = Open();
    Type(*dlg, "AHMET", "");
    dlg->btnOk->click();
    Type(*dlg, "MEHMET", "mehmet-3");
    dlg->btnOk->click();
    // The wrong password has to come last: it disables OK for a while, and click() on a disabled
    // button does nothing, so a later refusal would go unseen.
    Type(*dlg, "YOK", "ahmet-2");
    dlg->btnOk->click();
    EXPECT_EQ(Warnings(), QStringList({kEmpty, kNotAuthorized, kWrong}));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);

    // Ends the wait without real time passing, so that OK can be pressed again.
    dlg->FinishWaiting();
    Type(*dlg, "AHMET", "ahmet-2");
    dlg->btnOk->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    // Still the three refusals: a confirmation shows no message of its own.
    EXPECT_EQ(prompt.Calls().size(), 3u);
}

TEST_F(YetkiliPasswordDialog, AWrongPasswordHoldsOkBackForAGrowingWhile) {
    auto dlg = Open();
    Type(*dlg, "AHMET", "yanlis");
    dlg->btnOk->click();
    EXPECT_TRUE(dlg->Waiting());
    EXPECT_FALSE(dlg->btnOk->isEnabled());
    EXPECT_EQ(AuthorizedPasswordDelay().DelayMs(), 500);

    // Enter while waiting does nothing, not even a warning.
    Key(dlg->edtPassword, Qt::Key_Return);
    EXPECT_EQ(prompt.Calls().size(), 1u);
    EXPECT_TRUE(dlg->isVisible());

    dlg->FinishWaiting();
    EXPECT_TRUE(dlg->btnOk->isEnabled());
    // The fields still hold the wrong password, so this is a second failure and the delay goes
    // from 500 to 1000.
    dlg->btnOk->click();
    EXPECT_EQ(AuthorizedPasswordDelay().DelayMs(), 1000);

    // A refusal with the right password is no guess: it neither waits nor counts.
    dlg->FinishWaiting();
    Type(*dlg, "MEHMET", "mehmet-3");
    dlg->btnOk->click();
    EXPECT_FALSE(dlg->Waiting());
    // Still the two wrong passwords; MEHMET's refusal added nothing.
    EXPECT_EQ(AuthorizedPasswordDelay().Failures(), 2);

    // Closing and opening the dialog again does not start the count afresh.
    dlg->reject();
    auto again = Open();
    Type(*again, "AHMET", "yanlis");
    again->btnOk->click();
    // Third failure, counted across two dialogs: 500 * 4 = 2000.
    EXPECT_EQ(AuthorizedPasswordDelay().DelayMs(), 2000);
    EXPECT_TRUE(again->Waiting());

    // A confirmation ends it.
    again->FinishWaiting();
    Type(*again, "AHMET", "ahmet-2");
    again->btnOk->click();
    EXPECT_EQ(again->result(), QDialog::Accepted);
    EXPECT_EQ(AuthorizedPasswordDelay().Failures(), 0);
}

TEST_F(YetkiliPasswordDialog, EnterInThePasswordPressesOkAndEscCancels) {
    auto dlg = Open();
    Type(*dlg, "AHMET", "ahmet-2");
    Key(dlg->edtUserCode, Qt::Key_Return); // Enter elsewhere presses nothing
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(prompt.Calls().empty());
    Key(dlg->edtPassword, Qt::Key_Return);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    auto esc = Open();
    // Filled with data that would be accepted, so Rejected shows that Escape cancels without
    // running the check.
    Type(*esc, "AHMET", "ahmet-2");
    Key(esc->edtPassword, Qt::Key_Escape);
    EXPECT_FALSE(esc->isVisible());
    EXPECT_EQ(esc->result(), QDialog::Rejected);

    auto cancel = Open();
    cancel->btnCancel->click();
    EXPECT_EQ(cancel->result(), QDialog::Rejected);
}

TEST_F(YetkiliPasswordDialog, ADatabaseErrorGrantsNothingAndKeepsTheDialogOpen) {
    // Takes the usual procedures and puts a raising one in place of the grant list, so a single
    // step of the check fails.
    TProcCatalogue catalogue = TProcCatalogue::Company();
    catalogue.Register(TProcDef{"SP_USER_SETTINGS_PERMISSION_LIST",
                                {TProcParamDef{"@USERID", TParamType::Integer},
                                 TProcParamDef{"@NAME", TParamType::String},
                                 TProcParamDef{"@SETTINGSID", TParamType::Integer}},
                                [](TProcContext &ctx) { ctx.Raise("Bağlantı koptu"); },
                                true});
    auto dlg = Open();
    // Switched after Open(), when the dialog has already read the right, so the error strikes at
    // the click. Code and password are correct: the failed lookup alone keeps the dialog from
    // accepting.
    conn->SetCatalogue(&catalogue);
    Type(*dlg, "AHMET", "ahmet-2");
    dlg->btnOk->click();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    // An error box is another kind of call than a warning, so the recorded call is read directly;
    // Warnings() would report it as a failure.
    EXPECT_EQ(prompt.Calls()[0].kind, TPromptCall::TKind::ErrorBox);
    EXPECT_EQ(prompt.LastMessage(), QString::fromUtf8("Bağlantı koptu"));
}

// Scopes nest: the innermost one answers and records the questions, and its end hands over to the
// one around it. FORMLOCK is therefore true in the outer scope, false in the inner one, and the
// inner question is missing from the outer list. Comparing addresses at the end proves that the
// very same asker is back.
TEST(AuthorizedPasswordAsker, TestsScriptTheAnswerAndTheDialogComesBack) {
    TAuthorizedPasswordAsker *dialog = &AuthorizedPasswordAsker();
    {
        TAuthorizedPasswordScope outer([](const QString &right) { return right == "FORMLOCK"; });
        EXPECT_TRUE(AskAuthorizedPassword("FORMLOCK"));
        {
            TAuthorizedPasswordScope inner([](const QString &) { return false; });
            EXPECT_FALSE(AskAuthorizedPassword("FORMLOCK"));
            EXPECT_EQ(inner.Asked(), QStringList({"FORMLOCK"}));
        }
        EXPECT_FALSE(AskAuthorizedPassword("UPDATEYETKI"));
        EXPECT_EQ(outer.Asked(), QStringList({"FORMLOCK", "UPDATEYETKI"}));
    }
    EXPECT_EQ(&AuthorizedPasswordAsker(), dialog);
}
} // namespace
