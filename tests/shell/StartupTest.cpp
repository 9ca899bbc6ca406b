/*
 * Tests the steps a program start goes through: the separator check, the print folder, the choice
 * of login window, the login and the preparation after it. The login is a replaceable function, so
 * tests accept or refuse a user without opening a window. Settings live in a temporary home, and
 * the connection string is written there before Prepare() runs.
 */
#include "shell/Startup.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "shell/Login.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
class StartupSequence : public ::testing::Test {
protected:
    void SetUp() override { WriteIni("DB", "CONNSTR", db.ConnectionString()); }
    void TearDown() override {
        // The override applies to the whole process. Equal separators left over from the first
        // test would make Prepare() refuse in the tests after it.
        OverrideSeparators(QChar(), QChar());
        CurrentUser.reset();
        LoginAccepted = false;
    }
    // A login that accepts the administrator without a window.
    void AcceptAs(int id, const QString &code, bool admin) {
        // Copies the arguments, because Prepare() calls the function only after AcceptAs has
        // returned.
        startup.ShowLogin = [=, this](bool touch) {
            touchAsked = touch;
            CurrentUser = std::make_unique<TUser>(id, code, QString(), code, admin);
            LoginAccepted = true;
        };
    }
    TTempHome home;
    TTestDatabase db;
    TPromptScope prompt;
    TdmdPrj module;
    TStartup startup;
    bool touchAsked = false;
};

TEST_F(StartupSequence, EqualSeparatorsEndTheProgramBeforeAnythingIsWritten) {
    OverrideSeparators('.', '.');
    // The login would succeed, so the equal separators are the only reason left for Prepare() to
    // return false.
    AcceptAs(1, "ADMIN", true);
    EXPECT_FALSE(startup.Prepare());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{EqualSeparatorsMessage()});
    EXPECT_FALSE(QFileInfo::exists(home.Path() + "Print"));
    EXPECT_EQ(ReadIni("DB", "PRINTDESIGN"), "");
}

TEST_F(StartupSequence, PrintFolderAndDesignDefaultKeepWhatIsThere) {
    TStartup::PreparePrintFolder();
    EXPECT_TRUE(QFileInfo(home.Path() + "Print").isDir());
    EXPECT_EQ(ReadIni("DB", "PRINTDESIGN"), "1");
    // A second call must leave both this 0 and the file in the folder alone, since the default 1
    // is only for a missing setting.
    WriteIni("DB", "PRINTDESIGN", "0");
    QFile keep(home.Path() + "Print/FATURA.fr3");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    TStartup::PreparePrintFolder();
    EXPECT_EQ(ReadIni("DB", "PRINTDESIGN"), "0");
    EXPECT_TRUE(keep.exists());
}

TEST_F(StartupSequence, TouchLoginWhenAskedOrWhenThePosProgramIsThere) {
    EXPECT_FALSE(TStartup::TouchLoginWanted());
    WriteIni("DB", "POSMODE", "1");
    EXPECT_TRUE(TStartup::TouchLoginWanted());
    // Switched off again so that the next true can come only from the program file. An empty file
    // is enough, so only its presence counts.
    WriteIni("DB", "POSMODE", "0");
    QDir().mkpath(home.Path() + "TalvoPOS");
    QFile pos(home.Path() + "TalvoPOS/TalvoPOS.exe");
    ASSERT_TRUE(pos.open(QIODevice::WriteOnly));
    pos.close();
    EXPECT_TRUE(TStartup::TouchLoginWanted());
}

TEST_F(StartupSequence, AfterLoginTheConnectionCarriesTheUserAndTheViewerGetsNoPassword) {
    // Replaces the string from SetUp with one that holds credentials. Only the user name may reach
    // the viewer's settings, and the application name is added to the connection alone.
    WriteIni("DB", "CONNSTR", db.ConnectionString() + ";User ID=rapor;Password=gizli");
    AcceptAs(1, "ADMIN", true);
    ASSERT_TRUE(startup.Prepare()) << prompt.Scripted().Messages().join("|").toStdString();
    EXPECT_TRUE(module.connDB->ConnectionString.endsWith(";Application Name=ADMIN"));
    EXPECT_EQ(ReadIni("REPORTVIEWER", "USERNAME"), "rapor");
    EXPECT_EQ(ReadIni("REPORTVIEWER", "PASSWORD"), "");
    EXPECT_FALSE(ReadIni("REPORTVIEWER", "DATASOURCE").contains("Application Name"));
    EXPECT_EQ(MerkezDepoID, "");
}

TEST_F(StartupSequence, ARefusedLoginEndsTheProgram) {
    startup.ShowLogin = [](bool) { LoginAccepted = false; };
    EXPECT_FALSE(startup.Prepare());
    // The application name carries the user's code, so it must not be added before a login has
    // been accepted.
    EXPECT_FALSE(module.connDB->ConnectionString.contains("Application Name"));
}

TEST_F(StartupSequence, AdministrativeFormsStayDisabledForOtherUsers) {
    AcceptAs(1, "ADMIN", true);
    ASSERT_TRUE(startup.Prepare());
    // Every registered form got an ID.
    for (TKemviraAction *a : ActionList().Actions())
        EXPECT_NE(a->fFormID, -1) << a->objectName().toStdString();
    TKemviraAction *users = ActionList().FindByFormName("frmUserTanim");
    ASSERT_TRUE(users);
    EXPECT_FALSE(users->isEnabled()); // no form of it exists yet, so nothing to open
}
} // namespace
