/*
 * Runs the dialog for changing one's own password and the administrator confirmation against the
 * backends that TestBackends() returns. The shared fixture inserts three users, makes AYSE the
 * session user and resets both delay counters. The dialog tests then fill the fields, press OK and
 * compare the messages the scripted prompt recorded. What was really stored is checked apart from
 * the dialog, by reading the PASSWORD column and by logging in through VerifyLogin. CurrentUser
 * and the delay counters outlive a single test, so SetUp and TearDown must reset them or a failure
 * would carry over.
 */
#include "shell/Password.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/db/Connection.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/session/Records.h"
#include "shell/Login.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
const QString kOld = QStringLiteral("Eski.Sifre1");

// Admin and Aktif are separate because the confirmation needs both: ESKIYON is an administrator
// but inactive, AYSE is active but no administrator, and YONETICI is both.
struct TUserRow {
    const char *Code;
    const char *Password;
    bool Admin;
    bool Aktif;
};

class PasswordBase : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        for (const TUserRow &u : {TUserRow{"AYSE", "Eski.Sifre1", false, true},
                                  TUserRow{"YONETICI", "Yon.123", true, true},
                                  TUserRow{"ESKIYON", "Pasif.9", true, false}})
            ids[QString::fromLatin1(u.Code)] =
                int(CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                             {{"@USERCODE", u.Code},
                              {"@DESCRIPTION", u.Code},
                              {"@PASSWORD", HashPassword(QString::fromUtf8(u.Password))},
                              {"@ADMIN", u.Admin},
                              {"@AKTIF", u.Aktif}}));
        ayse = ids.value("AYSE");
        // The change dialog gets no user ID through its constructor, so the session and
        // CurrentUser have to name the same user here.
        conn->Session().UserID = ayse;
        CurrentUser = std::make_unique<TUser>(ayse, "AYSE", "", "Ayşe", false);
        // One test expects Failures() to be exactly 1 after a single wrong attempt, which holds
        // only when counting starts from a reset counter.
        ChangePasswordDelay().Reset();
        AdminPasswordDelay().Reset();
    }
    void TearDown() override { CurrentUser.reset(); }

    // Reads the column directly, past the dialog. An unknown ID gives a null string instead of an
    // error, so two reads of a missing row would compare as equal.
    QString StoredHash(int AUserID) {
        TQuery q(conn.get());
        q.SetSQL("SELECT PASSWORD FROM TBL_USER_MAIN WHERE ID = ?");
        q.AddValue(AUserID);
        q.Open();
        return q.Eof() ? QString() : q.FieldByName("PASSWORD").AsString();
    }
    // Uses the whole login check instead of comparing hashes, so a changed password counts only if
    // the user can really log in with it.
    bool LogsIn(const QString &ACode, const QString &APassword) {
        return VerifyLogin(*conn, ACode, APassword).has_value();
    }

    TPromptScope prompt;
    // Members are destroyed in reverse order, so conn, declared after db, goes before the database
    // it is connected to.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QHash<QString, int> ids;
    int ayse = 0;
};

// ---------------------------------------------------------------------------
// The own password change

class ChangePassword : public PasswordBase {};

struct TChangeRefusal {
    const char *Name;
    QString Old, New, Repeat;
    QString Message;
};

TEST_P(ChangePassword, RefusalsWarnAndChangeNothing) {
    // Each row is valid except for the field it tests. The first old password differs from kOld
    // only in case, and the second only by a trailing space, so the comparison must be exact.
    const std::vector<TChangeRefusal> cases{
        {"wrong old password", "eski.sifre1", "Yeni1", "Yeni1",
         "Önceki Şifrenizi Yanlış Girdiniz.!"},
        {"old password with a space more", kOld + " ", "Yeni1", "Yeni1",
         "Önceki Şifrenizi Yanlış Girdiniz.!"},
        {"empty new password", kOld, "", "", "Lütfen Yeni Şifrenizi Giriniz.!"},
        {"new password of spaces", kOld, "   ", "   ", "Lütfen Yeni Şifrenizi Giriniz.!"},
        {"repetition differs", kOld, "Yeni1", "Yeni2",
         "Yeni Şifrenizin Tekrarında Yanlış Şifre Girdiniz.!"},
        {"repetition differs in case", kOld, "Yeni1", "yeni1",
         "Yeni Şifrenizin Tekrarında Yanlış Şifre Girdiniz.!"},
    };
    const QString before = StoredHash(ayse);
    for (const TChangeRefusal &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.Scripted().ClearCalls();
        // A fresh dialog for each row: after a wrong old password a dialog waits and ignores
        // further presses, so a reused one would give no message for the next row.
        QPointer<TfrmChangePassword> dlg = new TfrmChangePassword(nullptr, conn.get());
        dlg->edtPassword->setText(c.Old);
        dlg->edtNewPassword->setText(c.New);
        dlg->edtNewPassword2->setText(c.Repeat);
        dlg->btnOkClick();
        // Comparing the whole list proves that exactly one message appeared, which is why the
        // calls are cleared at the start of each pass.
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{c.Message});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        EXPECT_EQ(StoredHash(ayse), before);
        EXPECT_EQ(frmChangePassword, dlg.data()); // the dialog stays open
        // A refused dialog stays open, so it has to be deleted by hand. Its destruction must also
        // clear the global pointer before the next pass builds another.
        delete dlg.data();
        EXPECT_EQ(frmChangePassword, nullptr);
    }
    EXPECT_TRUE(LogsIn("AYSE", kOld));
}

TEST_P(ChangePassword, TheOldPasswordStopsWorkingAndTheNewOneLogsIn) {
    const QString before = StoredHash(ayse);
    QPointer<TfrmChangePassword> dlg = new TfrmChangePassword(nullptr, conn.get());
    dlg->show();
    dlg->edtPassword->setText(kOld);
    dlg->edtNewPassword->setText("Yeni.Sifre2");
    dlg->edtNewPassword2->setText("Yeni.Sifre2");
    dlg->btnOkClick();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Şifre Değiştirildi."});
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
    // The closed dialog is freed by a deferred delete event. No event loop runs in the test, so
    // the event is delivered by hand before the pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull()); // closed and freed
    EXPECT_EQ(frmChangePassword, nullptr);

    const QString after = StoredHash(ayse);
    EXPECT_NE(after, before);
    // The stored value must not hold the typed password, alone or as part of a longer text.
    EXPECT_FALSE(after.contains("Yeni.Sifre2"));
    EXPECT_FALSE(LogsIn("AYSE", kOld));
    EXPECT_TRUE(LogsIn("AYSE", "Yeni.Sifre2"));

    TQuery q(conn.get());
    q.SetSQL("SELECT CHANGEUSERID FROM TBL_USER_MAIN WHERE ID = ?");
    q.AddValue(ayse);
    q.Open();
    EXPECT_EQ(q.FieldByName("CHANGEUSERID").AsInteger(), ayse);
    // Other users keep their passwords.
    EXPECT_TRUE(LogsIn("YONETICI", "Yon.123"));
}

TEST_P(ChangePassword, SpacesAroundTheNewPasswordAreKept) {
    // The repetition "ara" is accepted for "  ara  ", so outer spaces do not count in that
    // comparison. The hash is still made from the new password as typed, as the two checks below
    // show.
    EXPECT_EQ(ChangeOwnPassword(*conn, ayse, kOld, "  ara  ", "ara"), TPasswordChange::Changed);
    const QString hash = StoredHash(ayse);
    EXPECT_TRUE(VerifyPassword(hash, "  ara  "));
    EXPECT_FALSE(VerifyPassword(hash, "ara"));
    // The next change needs the password with its spaces.
    EXPECT_EQ(ChangeOwnPassword(*conn, ayse, "ara", "x", "x"), TPasswordChange::WrongOld);
    EXPECT_EQ(ChangeOwnPassword(*conn, ayse, "  ara  ", "x", "x"), TPasswordChange::Changed);
}

TEST_P(ChangePassword, AWrongOldPasswordHoldsTamamBack) {
    QPointer<TfrmChangePassword> dlg = new TfrmChangePassword(nullptr, conn.get());
    dlg->edtPassword->setText("yanlis");
    dlg->edtNewPassword->setText("Yeni1");
    dlg->edtNewPassword2->setText("Yeni1");
    dlg->btnOkClick();
    EXPECT_TRUE(dlg->Waiting());
    EXPECT_FALSE(dlg->btnOk->isEnabled());
    EXPECT_EQ(ChangePasswordDelay().Failures(), 1);
    // A press while waiting checks nothing.
    dlg->edtPassword->setText(kOld);
    // Drops the warning of the first press, so that an empty list proves the second press stayed
    // silent even with the right old password.
    prompt.Scripted().ClearCalls();
    dlg->btnOkClick();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    // Ends the wait at once, without the test having to sit it out. The same dialog then accepts
    // the change, and the success sets the failure count back to 0.
    dlg->FinishWaiting();
    dlg->btnOkClick();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Şifre Değiştirildi."});
    EXPECT_EQ(ChangePasswordDelay().Failures(), 0);
    // The deferred delete has not been delivered here. Deleting the dialog directly also removes
    // its pending event, and a null pointer would do no harm.
    delete dlg.data();
}

// ---------------------------------------------------------------------------
// The administrator confirmation

class AdminPassword : public PasswordBase {};

struct TAdminCase {
    const char *Name;
    QString Code, Password;
    QString Message; // "" when confirmed
};

TEST_P(AdminPassword, ConfirmsOnlyAnActiveAdministratorByCodeAndPassword) {
    // Blank input, including spaces only, asks for the password. Every other refusal gives one and
    // the same text, so the message does not reveal whether the code, the password, the right or
    // the active state failed.
    const std::vector<TAdminCase> cases{
        {"empty code", "", "Yon.123", "Lütfen Yönetici Şifresini Girin.!"},
        {"empty password", "YONETICI", "", "Lütfen Yönetici Şifresini Girin.!"},
        {"password of spaces", "YONETICI", "  ", "Lütfen Yönetici Şifresini Girin.!"},
        {"password alone, no code", " ", "Yon.123", "Lütfen Yönetici Şifresini Girin.!"},
        {"unknown code", "KIMSE", "Yon.123", "Şifre Geçerli Değil.!"},
        {"wrong password", "YONETICI", "yon.123", "Şifre Geçerli Değil.!"},
        {"another user's code with the administrator's password", "AYSE", "Yon.123",
         "Şifre Geçerli Değil.!"},
        {"a user who is no administrator", "AYSE", kOld, "Şifre Geçerli Değil.!"},
        {"an inactive administrator", "ESKIYON", "Pasif.9", "Şifre Geçerli Değil.!"},
        {"an active administrator", "YONETICI", "Yon.123", ""},
    };
    for (const TAdminCase &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.Scripted().ClearCalls();
        TfrmAdminPassword dlg(nullptr, conn.get());
        dlg.edtUserCode->setText(c.Code);
        dlg.edtPassword->setText(c.Password);
        dlg.btnOkClick();
        if (c.Message.isEmpty()) {
            EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(prompt.Scripted().Messages(), QStringList{c.Message});
            EXPECT_NE(dlg.result(), QDialog::Accepted);
        }
        // Ends a wait that a refusal may have started before the dialog leaves scope. It runs
        // after the confirmed row too.
        dlg.FinishWaiting();
    }
}

TEST_P(AdminPassword, EnterInThePasswordPressesTamam) {
    TfrmAdminPassword dlg(nullptr, conn.get());
    dlg.edtUserCode->setText("YONETICI");
    dlg.edtPassword->setText("Yon.123");
    // Emits the signal directly instead of sending a key press, so this checks the connection from
    // the field to the confirmation and not Qt's key handling.
    emit dlg.edtPassword->returnPressed();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_P(AdminPassword, TheInstalledAnswerStandsInForTheDialog) {
    {
        // Scopes nest: the inner answer replaces this one and its end brings this one back. The
        // questions at the start and the end reach the outer scope, so it counts 2, and the inner
        // one counts 1.
        TAdminPasswordScope yes([] { return true; });
        EXPECT_TRUE(AskAdminPassword());
        {
            TAdminPasswordScope no([] { return false; });
            EXPECT_FALSE(AskAdminPassword());
            EXPECT_EQ(no.Asked(), 1);
        }
        EXPECT_TRUE(AskAdminPassword());
        EXPECT_EQ(yes.Asked(), 2);
    }
}

// The backend name becomes part of the test name. GoogleTest takes only letters, digits and
// underscores there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Backends, ChangePassword, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// Parameterised tests run only through an instantiation of their own suite, so AdminPassword needs
// this one besides that of ChangePassword.
INSTANTIATE_TEST_SUITE_P(Backends, AdminPassword, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
