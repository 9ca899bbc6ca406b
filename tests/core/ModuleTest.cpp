/*
 * Drives the data module's connections, settings helpers and message boxes against a test
 * database, with the ini file in a temporary home and a scripted prompt that records what the user
 * would see. The fixture stores the company connection string before each test; the test then
 * connects through the module, often changing ini keys between calls, and compares the
 * connections' state with the recorded prompts. The last two tests do without the fixture: one
 * creates the embedded database, the other fills the numbered database list.
 */
#include "core/session/Module.h"
#include "app/common/DatabaseObjects.h"
#include "app/common/FirstRun.h"
#include "core/config/DbList.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/session/CompanySettings.h"
#include "core/ui/Message.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// A connection string that fails at once: nothing listens on port 1.
const QString kUnreachable =
    "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=p";

// Member order matters: the module is declared last, so it is destroyed first, while the prompt,
// the database and the home still exist.
class DataModule : public ::testing::Test {
protected:
    // Members are already constructed when this runs, so the module can learn the string only when
    // it opens a connection, not in its constructor.
    void SetUp() override { WriteIni("DB", "CONNSTR", db.ConnectionString()); }
    TTempHome home;
    TTestDatabase db;
    TPromptScope prompt;
    TdmdPrj module;
    TScriptedPrompt &Shown() { return prompt.Scripted(); }
};

TEST_F(DataModule, ApplicationNameIsRebuiltFromTheSettingsOnEveryReconnect) {
    ASSERT_TRUE(module.OpenConnDB(false));
    EXPECT_EQ(module.connDB->ConnectionString, db.ConnectionString());
    module.SetLoggedInUser(4, "MUDUR");
    // Twice on purpose: a name appended to the previous string instead of the stored one would
    // show up as two Application Name parts after the second pass.
    ASSERT_TRUE(module.Reconnect());
    ASSERT_TRUE(module.Reconnect());
    const QString cs = module.connDB->ConnectionString;
    EXPECT_TRUE(cs.endsWith(";Application Name=MUDUR")) << cs.toStdString();
    EXPECT_EQ(cs.count("Application Name"), 1);
    EXPECT_EQ(module.connDB->Session().UserCode, "MUDUR");
    EXPECT_EQ(module.connDB->Session().UserID, 4);
    // The reconnect command says so in the plain message box, each time.
    EXPECT_EQ(Shown().Messages(),
              QStringList({ConnectionMessages::Reconnected(), ConnectionMessages::Reconnected()}));

    // Even a stored string that already names an application gets the user's name once.
    WriteIni("DB", "CONNSTR", db.ConnectionString() + ";Application Name=ESKI");
    ASSERT_TRUE(module.OpenConnDB(true));
    // A count of one together with the ending MUDUR means that ESKI was replaced, not merely
    // followed by a second name.
    EXPECT_EQ(module.connDB->ConnectionString.count("Application Name"), 1);
    EXPECT_TRUE(module.connDB->ConnectionString.endsWith("=MUDUR"));
}

// SetUp writes CONNSTR only. An empty key means that the connection is not wanted, which is no
// failure: the result stays true and no prompt appears.
TEST_F(DataModule, EmptyOptionalKeysLeaveTheirConnectionsClosedAndSayNothing) {
    ASSERT_TRUE(module.ConnectAfterLogin());
    EXPECT_TRUE(module.connDB->Connected());
    EXPECT_FALSE(module.connETA->Connected());
    EXPECT_FALSE(module.connMrk->Connected());
    EXPECT_FALSE(module.connPuan->Connected());
    EXPECT_TRUE(Shown().Calls().empty());
}

TEST_F(DataModule, FailuresShowTheirMessagesAndOnlyTheHeadOfficeLetsStartUpGoOn) {
    struct Case {
        const char *key;
        QString message;
        bool startupGoesOn;
    };
    // The flag is the result expected from ConnectAfterLogin: a failing head office is reported
    // but still gives true, while accounting and points give false.
    const Case cases[] = {{"CONNSTRMRK", ConnectionMessages::HeadOffice(), true},
                          {"CONNSTRETA", ConnectionMessages::Accounting(), false},
                          {"CONNSTRPUAN", ConnectionMessages::Points(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Blanks all three keys before setting one, or the unreachable string of the previous case
        // would still be there and add its own message.
        for (const char *k : {"CONNSTRMRK", "CONNSTRETA", "CONNSTRPUAN"})
            WriteIni("DB", k, "");
        WriteIni("DB", c.key, kUnreachable);
        Shown().ClearCalls();
        EXPECT_EQ(module.ConnectAfterLogin(), c.startupGoesOn);
        EXPECT_EQ(Shown().Messages(), QStringList{c.message});
        EXPECT_EQ(Shown().Calls().at(0).kind, TPromptCall::TKind::SystemMessage);
    }
    EXPECT_FALSE(module.connMrk->Connected());

    // The reconnect command goes past a failing head office to the points database.
    for (const char *k : {"CONNSTRETA", "CONNSTRPUAN"})
        WriteIni("DB", k, "");
    // The head office stays unreachable while the points key gets the working test database, so an
    // open connPuan proves that the failure did not end the sequence.
    WriteIni("DB", "CONNSTRMRK", kUnreachable);
    WriteIni("DB", "CONNSTRPUAN", db.ConnectionString());
    Shown().ClearCalls();
    EXPECT_TRUE(module.Reconnect());
    EXPECT_EQ(Shown().Messages(),
              QStringList({ConnectionMessages::HeadOffice(), ConnectionMessages::Reconnected()}));
    EXPECT_TRUE(module.connPuan->Connected());
}

TEST_F(DataModule, ACompanyConnectionThatFailsIsReported) {
    WriteIni("DB", "CONNSTR", "Provider=SQLite;Data Source=" + home.FilePath("none.db"));
    EXPECT_FALSE(module.OpenConnDB(false));
    EXPECT_EQ(Shown().Messages(),
              QStringList{QString::fromUtf8("Veri Tabanına Bağlanılamadı.!\r\nLütfen Yönetim "
                                            "Programından Bağlantı Ayarlarını Kontrol Ediniz.!")});
    // SQLite by default creates a missing file when it opens one. A wrong path has to fail without
    // leaving an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(home.FilePath("none.db")));
}

TEST_F(DataModule, CompanySettingsDefaultsAndTempValues) {
    ASSERT_TRUE(module.OpenConnDB(false));
    TConnection &c = *module.connDB;
    c.Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('BARKODTIME', '900')").finish();
    EXPECT_EQ(GetSetting("BARKODTIME"), "900");
    EXPECT_EQ(GetSetting("YOK_BOYLE_AYAR"), "");

    EXPECT_TRUE(SaveTempValue("SAYIM", 5));
    // Saving the same name again overwrites: one row is left and it holds 6, not 5.
    EXPECT_TRUE(SaveTempValue("SAYIM", 6));
    TQuery q(&c);
    EXPECT_EQ(TableRecordCount(q, "TBL_TEMP_VALUE"), 1);
    EXPECT_EQ(TableRecordCount(q, "TBL_TEMP_VALUE", {{"VALUE", "=", 6}}), 1);
    EXPECT_EQ(TableRecordCount(q, "TBL_ERRORS"), 0);
    // SQL appended to the table name ends in an exception instead of a count.
    EXPECT_THROW(TableRecordCount(q, "TBL_TEMP_VALUE WHERE 1=1; --"), EDatabaseError);

    // No default registered or stored: every field empty.
    const TDefaults d = GetDefaults("D");
    EXPECT_TRUE(d.fID.isEmpty() && d.fKod.isEmpty() && d.fAd.isEmpty());
    EXPECT_TRUE(Shown().Calls().empty());
}

TEST_F(DataModule, FailedStatementsAreShownWithTheStatementToCopy) {
    ASSERT_TRUE(module.OpenConnDB(false));
    // The input box that offers the statement for copying gets no text back; the result of
    // ExecSqlChecked is false all the same.
    Shown().AnswerInput(std::nullopt);
    TQuery q(module.connDB);
    EXPECT_FALSE(ExecSqlChecked(q, "UPDATE TBL_NOPE SET A = ?", {1}));
    ASSERT_EQ(Shown().Calls().size(), 2u);
    EXPECT_TRUE(Shown().Calls()[0].text.startsWith("SQL Cümlesinde Hata : "));
    EXPECT_EQ(Shown().Calls()[1].kind, TPromptCall::TKind::InputBox);
    EXPECT_EQ(Shown().Calls()[1].title, "Hata");
    // No setting called X was inserted here, so true means that the statement ran, not that it
    // changed a row.
    EXPECT_TRUE(ExecSqlChecked(q, "UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = ?", {"1", "X"}));
}

TEST(FirstRun, CreatesTheEmbeddedDatabaseOnceAndEntersItInTheSettings) {
    RegisterDatabaseObjects();
    TTempHome home;
    const TFirstRunResult r = PrepareEmbeddedDatabase();
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_TRUE(r.Created);
    EXPECT_GE(r.AdminPassword.size(), 12);
    const QString cs = ReadIni("DB", "CONNSTR");
    EXPECT_EQ(cs, "Provider=SQLite;Data Source=" + home.Path() + "data/Talvo.db");
    EXPECT_TRUE(QFileInfo::exists(home.Path() + "data/Talvo.db"));
    EXPECT_EQ(QFileInfo(r.DatabaseFile), QFileInfo(home.Path() + "data/Talvo.db"));
    EXPECT_EQ(ReadIni("DBLIST", "1"), "Talvo~" + cs);

    // The second run finds the database in place: it succeeds, creates nothing, has no password to
    // hand out and adds no second list entry.
    const TFirstRunResult again = PrepareEmbeddedDatabase();
    EXPECT_TRUE(again.Ok);
    EXPECT_FALSE(again.Created);
    EXPECT_TRUE(again.AdminPassword.isEmpty());
    EXPECT_EQ(ReadIni("DBLIST", "2"), "");
}

// Entries sit under numbered keys as name~string. With 1 and 3 taken, B goes to 2 and D to 4; C is
// refused although its string differs, because the name alone decides.
TEST(DbList, FillsTheFirstGapAndNeverListsANameTwice) {
    TTempHome home;
    WriteIni("DBLIST", "1", "A~cs1");
    WriteIni("DBLIST", "3", "C~cs3");
    EXPECT_TRUE(AddDbListEntry("B", "cs2"));
    EXPECT_EQ(ReadIni("DBLIST", "2"), "B~cs2");
    EXPECT_FALSE(AddDbListEntry("C", "other"));
    EXPECT_TRUE(AddDbListEntry("D", "cs4"));
    EXPECT_EQ(ReadIni("DBLIST", "4"), "D~cs4");
    // Keys 1 to 4 are in use by now, so this fills the list up to 100 and the new name E finds no
    // free key.
    for (int i = 5; i <= 100; ++i)
        WriteIni("DBLIST", QString::number(i), QString("N%1~x").arg(i));
    EXPECT_FALSE(AddDbListEntry("E", "full"));
}
} // namespace
