/*
 * Exercises the touch login window: the list of active users, the numeric pad and the login
 * itself, on a SQLite database holding two active users and an inactive one. Tests open the window
 * with Create and press pad keys through Tap, so input takes the same way as a finger on the key.
 * The outcome is read from program-wide state such as LoginAccepted, CurrentUser and the login
 * session, from the settings and from the table of active sessions. As that state outlives a
 * window, ResetLoginState clears it before and after every test.
 */
#include "shell/TouchLogin.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Records.h"
#include "shell/Login.h"
#include "shell/LoginRow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {
using TValues = std::initializer_list<std::pair<const char *, QVariant>>;

// Refresh loads the parameter list of the procedure first, so that the values can then be set by
// name. The procedure's return value is handed back; for an inserted user it is the new USERID.
qint64 Call(TConnection &conn, const QString &proc, TValues values) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : values)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

// The password is stored hashed, while the tests type the plain text on the pad.
qint64 AddUser(TConnection &conn, const QString &code, const QString &name, const QString &password,
               bool active) {
    return Call(conn, "SP_USER_MAIN_INSERT;1",
                {{"@USERCODE", code},
                 {"@DESCRIPTION", name},
                 {"@PASSWORD", HashPassword(password)},
                 {"@AKTIF", active}});
}

// Without this a failed attempt in one test would leave its retry delay, and a successful one its
// user and session, to the next test.
void ResetLoginState() {
    LoginAccepted = false;
    CurrentUser.reset();
    CurrentLoginSession() = TLoginSession{};
    LoginRetryDelay().Reset();
    LoginHooks() = TLoginHooks{};
}

// Finds a key by its caption, so the tests do not depend on positions in the pad. An unknown
// caption is reported as a failure and gives -1.
int KeyIndex(const QString &caption) {
    const auto &keys = TTouchKeyboard::NumericKeys();
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].Caption == caption)
            return i;
    ADD_FAILURE() << "no key " << caption.toStdString();
    return -1;
}

class TouchLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLoginState();
        db = std::make_unique<TTestDatabase>(TTestBackend::SQLite);
        conn = db->Connect();
        ayse = AddUser(*conn, "AYSE", "Ayşe Kasa", "1234", true);
        AddUser(*conn, "PASIF", "Pasif Kasiyer", "5555", false);
        mehmet = AddUser(*conn, "MEHMET", "Mehmet Kasa", "9876", true);
    }
    void TearDown() override {
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The program-wide pointer must not outlive the window it was set to in Create.
        EXPECT_EQ(frmUserPassDokunmatik, nullptr);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ResetLoginState();
    }
    void Create() {
        form = new TfrmUserPassDokunmatik(conn.get());
        frmUserPassDokunmatik = form;
        // Shown and activated because the tests follow the keyboard focus, and because the last
        // check of the login test, that the window is hidden, means something only if it was
        // visible before.
        form->show();
        QApplication::setActiveWindow(form);
    }
    QStringList ListedNames() const {
        QStringList names;
        const QAbstractItemModel *m = form->grdUser->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 0).data().toString();
        return names;
    }
    // click() presses the button without giving it the focus, so the focused control stays the
    // target of the key.
    void Tap(const QString &caption) { form->kbNumeric->Button(KeyIndex(caption))->click(); }
    // Takes any text whose characters are each a key caption of their own.
    void TapDigits(const QString &digits) {
        for (QChar c : digits)
            Tap(QString(c));
    }

    TTempHome home;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QPointer<TfrmUserPassDokunmatik> form;
    qint64 ayse = 0, mehmet = 0;
};

// The pad acts on the control that has the focus. A key that took the focus itself would lose its
// own target, hence NoFocus on all of them.
TEST_F(TouchLogin, ThePadHasItsSeventeenKeysInOrderAndNoneTakesTheFocus) {
    Create();
    const QStringList expected{"Num Lock", "Aşağı", "Yukarı", "Sil", "7", "8",     "9", "+", "4",
                               "5",        "6",     "1",      "2",   "3", "Enter", "0", "."};
    // Stops the test on a different count, as the loop would otherwise ask for keys that do not
    // exist.
    ASSERT_EQ(form->kbNumeric->KeyCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(form->kbNumeric->Button(i)->text(), expected[i]);
        EXPECT_EQ(form->kbNumeric->Button(i)->focusPolicy(), Qt::NoFocus) << i;
    }
}

TEST_F(TouchLogin, ListsOnlyTheActiveUsersByName) {
    Create();
    EXPECT_EQ(form->objectName(), "frmUserPassDokunmatik");
    EXPECT_EQ(form->windowTitle(), "Kullanıcı Girişi");
    EXPECT_EQ(form->grdUser->model()->columnCount(), 1);
    EXPECT_EQ(form->grdUser->model()->headerData(0, Qt::Horizontal).toString(), "Kullanıcı Adı");
    EXPECT_EQ(ListedNames(), (QStringList{"Ayşe Kasa", "Mehmet Kasa"}));
    EXPECT_EQ(form->CurrentUserCode(), "AYSE");
}

// A remembered code moves the focus to the password even when that user is no longer listed; with
// nothing remembered the user is still to be chosen, so the focus stays elsewhere.
TEST_F(TouchLogin, TheRememberedUserIsChosenAndThePasswordFocused) {
    struct Case {
        const char *Remembered, *Current;
        bool PasswordFocused;
    } cases[] = {
        {"MEHMET", "MEHMET", true},
        {"PASIF", "AYSE", true}, // no longer active: the first row, the password still focused
        {"", "AYSE", false},
    };
    for (const Case &c : cases) {
        // Has to precede Create, since the window looks up the remembered code while opening.
        WriteIni("DB", "USERCODE", c.Remembered);
        Create();
        EXPECT_EQ(form->CurrentUserCode(), c.Current) << c.Remembered;
        EXPECT_EQ(form->focusWidget() == form->edtPassword, c.PasswordFocused) << c.Remembered;
        // The next round opens its own window; the guarded pointer is null after this.
        delete form.data();
    }
}

TEST_F(TouchLogin, ThePadTypesIntoThePasswordAndDrivesTheFocusedControl) {
    Create();
    form->grdUser->setFocus();
    ASSERT_EQ(form->focusWidget(), form->grdUser);

    // Down and up move through the users while the grid has the focus.
    Tap("Aşağı");
    EXPECT_EQ(form->CurrentUserCode(), "MEHMET");
    Tap("Yukarı");
    EXPECT_EQ(form->CurrentUserCode(), "AYSE");
    // The arrow keys went to the grid and left no trace in the password.
    EXPECT_TRUE(form->edtPassword->text().isEmpty());

    // A digit goes to the password even while the grid has the focus.
    Tap("7");
    EXPECT_EQ(form->edtPassword->text(), "7");
    EXPECT_EQ(form->focusWidget(), form->edtPassword);
    EXPECT_EQ(form->CurrentUserCode(), "AYSE");
    TapDigits("80");
    Tap(".");
    // 7, then 80, then the point give "780."; two deletions from the end leave "78".
    EXPECT_EQ(form->edtPassword->text(), "780.");
    Tap("Sil");
    Tap("Sil");
    EXPECT_EQ(form->edtPassword->text(), "78");

    // Enter moves on to the next control and types nothing.
    Tap("Enter");
    // Enter works like a move to the next field and does not submit, so no login and no prompt may
    // follow.
    EXPECT_NE(form->focusWidget(), form->edtPassword);
    EXPECT_EQ(form->edtPassword->text(), "78");
    EXPECT_FALSE(LoginAccepted);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

TEST_F(TouchLogin, TheChosenRowLogsInWithThePasswordFromThePad) {
    Create();
    form->edtPassword->setFocus();
    Tap("Aşağı"); // the grid does not have the focus: the current row stays
    EXPECT_EQ(form->CurrentUserCode(), "AYSE");
    form->grdUser->setFocus();
    Tap("Aşağı");
    ASSERT_EQ(form->CurrentUserCode(), "MEHMET");

    // A password that is valid for another user, which shows that the check goes by the chosen
    // row.
    TapDigits("1234"); // Ayşe's password, not Mehmet's
    form->btnSave->click();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{WrongLoginMessage()});
    EXPECT_TRUE(form->Waiting());
    // The first wrong attempt costs half a second, during which the login button is disabled.
    EXPECT_EQ(form->WaitMs(), 500);
    EXPECT_FALSE(form->btnSave->isEnabled());
    // The refused text stays but is selected, so the next digit replaces it and nothing has to be
    // deleted first.
    EXPECT_EQ(form->edtPassword->selectedText(), "1234");
    EXPECT_FALSE(LoginAccepted);

    // Ends the waiting time at once, so the test need not sleep.
    form->FinishWaiting();
    TapDigits("9876"); // replaces the selected text
    ASSERT_EQ(form->edtPassword->text(), "9876");
    form->btnSave->click();
    EXPECT_TRUE(LoginAccepted);
    ASSERT_TRUE(CurrentUser);
    EXPECT_EQ(CurrentUser->fUserID, mehmet);
    EXPECT_EQ(CurrentUser->fDescription, "Mehmet Kasa");
    EXPECT_EQ(ReadIni("DB", "USERCODE"), "MEHMET");
    EXPECT_EQ(ReadIni("DB", "CONNSTR"), db->ConnectionString());
    TQuery q(conn.get());
    q.SetSQL("SELECT USERID, TOKEN FROM TBL_USER_AKTIF");
    q.Open();
    // One login leaves one session row, whose token equals the one kept in memory.
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("USERID").AsLargeInt(), mehmet);
    EXPECT_EQ(q.FieldByName("TOKEN").AsString(), CurrentLoginSession().Token);
    // A successful login hides the window but does not destroy it.
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TouchLogin, AnotherDatabaseShowsItsOwnActiveUsers) {
    TTestDatabase sube(TTestBackend::SQLite);
    {
        // This connection closes at the end of the block, before the window opens the same
        // database.
        auto c = sube.Connect();
        AddUser(*c, "SUBE1", "Şube Kasiyeri", "4444", true);
        AddUser(*c, "SUBE2", "Şube Pasif", "4444", false);
    }
    // An entry has the form name~connection string. This one names a file in a folder that is not
    // there, so connecting must fail.
    WriteIni("DBLIST", "1", "BOZUK~Provider=SQLite;Data Source=/yok/bozuk.db");
    WriteIni("DBLIST", "2", "SUBE~" + sube.ConnectionString());
    Create();
    // The two entries of the list plus the current database at index 0.
    ASSERT_EQ(form->cbxDBName->count(), 3);

    form->cbxDBName->setCurrentIndex(1);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Veri Tabanına Bağlanılamadı.!\r\nLütfen Uyarı Yönetim Programından Bağlantı "
              "Ayarlarını Kontrol Ediniz.!");
    // After a failed connection nothing may be typed or sent, and the users of the previous
    // database must disappear from the list.
    EXPECT_FALSE(form->edtPassword->isEnabled());
    EXPECT_FALSE(form->btnSave->isEnabled());
    EXPECT_TRUE(ListedNames().isEmpty());

    form->cbxDBName->setCurrentIndex(2);
    // Choosing a database that answers makes the window usable again.
    EXPECT_TRUE(form->edtPassword->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_EQ(ListedNames(), QStringList{"Şube Kasiyeri"});
    TapDigits("4444");
    form->btnSave->click();
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(ReadIni("DB", "CONNSTR"), sube.ConnectionString());
    // sube is a local variable and goes before TearDown deletes the window, so the connection the
    // window uses is closed first.
    conn->Close();
}
} // namespace
