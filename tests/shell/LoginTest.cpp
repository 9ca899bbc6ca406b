/*
 * Checks logging in from the database up to the window: the login sequence, the row in
 * TBL_USER_AKTIF that marks who is logged in where, the later checks of that row, the list of
 * databases and the dialog. A login writes a row with address, computer and a new token, and keeps
 * the same values in the program-wide session; CheckLoginRow later compares the two before an
 * operation. That login state, the retry delay and the hooks are global, so the fixtures reset
 * them before and after each test. Prompts are scripted, so tests can give answers and compare the
 * exact texts.
 */
#include "shell/Login.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/platform/Network.h"
#include "core/platform/Processes.h"
#include "core/session/Records.h"
#include "shell/LoginRow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {
using TValues = std::initializer_list<std::pair<const char *, QVariant>>;

// Two computers with different addresses and names. Logging in from one and then the other
// produces the conflict between two logins of the same user.
const TWorkstation kKasa1{QStringLiteral("10.0.0.11"), QStringLiteral("KASA-1")};
const TWorkstation kKasa2{QStringLiteral("10.0.0.22"), QStringLiteral("KASA-2")};

// Runs a stored procedure with named parameters and gives back its return value. Refresh has to
// come before ParamByName, because it loads the parameters the names are looked up in.
qint64 Call(TConnection &conn, const QString &proc, TValues values) {
    TStoredProc sp(&conn);
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : values)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

// A login row as the database holds it, read without the code under test.
struct TStoredRow {
    int UserID;
    QString IP, PcName, Token;
};

std::vector<TStoredRow> LoginRows(TConnection &conn) {
    TQuery q(&conn);
    // Ordered by ID so that the index of a row does not depend on the backend. With nobody logged
    // in the result is an empty vector.
    q.SetSQL("SELECT USERID, IPNO, PCNAME, TOKEN FROM TBL_USER_AKTIF ORDER BY ID");
    q.Open();
    std::vector<TStoredRow> rows;
    for (; !q.Eof(); q.Next())
        rows.push_back({q.FieldByName("USERID").AsInteger(), q.FieldByName("IPNO").AsString(),
                        q.FieldByName("PCNAME").AsString(), q.FieldByName("TOKEN").AsString()});
    return rows;
}

// Puts the program-wide login state back to "nobody logged in".
void ResetLoginState() {
    LoginAccepted = false;
    LoginUserListMode = false;
    CurrentUser.reset();
    CurrentLoginSession() = TLoginSession{};
    // Without this, refused logins of one test would lengthen the wait that the next test
    // measures.
    LoginRetryDelay().Reset();
    // Hooks set by a test capture its local variables by reference, so they must not outlive it. A
    // test that calls this in a loop has to set its hooks again afterwards.
    LoginHooks() = TLoginHooks{};
}

// A company database with three users, a program folder of its own and a
// scripted prompt.
class LoginBase {
protected:
    // The state is reset before anything else, so leftovers cannot reach the new database. The
    // three users cover an ordinary, an administrator and an inactive account; the last two
    // arguments are the admin and active flags.
    void Open(TTestBackend backend) {
        ResetLoginState();
        db = std::make_unique<TTestDatabase>(backend);
        conn = db->Connect();
        ahmet = AddUser("AHMET", "Ahmet Yılmaz", "ahmet-1", false, true);
        yonetici = AddUser("YONETICI", "Yönetici", "gizli-2", true, true);
        pasif = AddUser("PASIF", "Pasif Kullanıcı", "pasif-3", false, false);
    }
    // Stores the hash of the password, as the login expects, and returns the procedure's result as
    // the new user's ID.
    int AddUser(const QString &code, const QString &name, const QString &password, bool admin,
                bool active) {
        return int(Call(*conn, "SP_USER_MAIN_INSERT;1",
                        {{"@USERCODE", code},
                         {"@DESCRIPTION", name},
                         {"@PASSWORD", HashPassword(password)},
                         {"@ADMIN", admin},
                         {"@AKTIF", active}}));
    }
    // The connection string is fixed because the sequence works on the open connection it is
    // given; the string is just what gets remembered in the settings. Tests that check the
    // remembered value pass their own.
    TLoginOutcome Login(TConnection &c, const QString &code, const QString &password,
                        const TWorkstation &ws) {
        return RunLoginSequence(c, code, password,
                                QStringLiteral("Provider=SQLite;Data Source=x.db"), ws,
                                LoginRetryDelay());
    }

    TTempHome home;
    TPromptScope prompt;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so the connection is destroyed before its database.
    std::unique_ptr<TConnection> conn;
    int ahmet = 0, yonetici = 0, pasif = 0;
};

// Login tests that need just a connection and no window; they run on every backend.
class LoginDb : public LoginBase, public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override { Open(GetParam()); }
    void TearDown() override {
        // A prompt that no test step accounted for is a failure, even if the test's own
        // expectations were met.
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ResetLoginState();
    }
};

// ---------------------------------------------------------------------------
// The login sequence

TEST_P(LoginDb, WrongPasswordUnknownAndInactiveUserGetTheSameRefusal) {
    // One text for every reason of refusal, so the message does not reveal whether the code
    // exists, is inactive or had a wrong password.
    struct Case {
        const char *Code, *Password;
    } cases[] = {
        {"AHMET", "yanlis"},  {"AHMET", ""},        {"AHMET", "ahmet-1 "}, // the password as typed
        {"AHMET", "gizli-2"}, {"YOK", "ahmet-1"},   {"", "ahmet-1"},
        {"PASIF", "pasif-3"}, {"ahmet", "ahmet-1"}, {" AHMET", "ahmet-1"}, // the code as typed
    };
    // Each of the nine refusals must raise the shared failure count by exactly one, whatever its
    // reason, so it runs from 1 to 9.
    int failures = 0;
    for (const Case &c : cases) {
        prompt.Scripted().ClearCalls();
        EXPECT_EQ(Login(*conn, c.Code, c.Password, kKasa1), TLoginOutcome::Refused)
            << c.Code << " / " << c.Password;
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Kullanıcı Kodu Yada Şifresi Hatalı.!"})
            << c.Code;
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
        EXPECT_EQ(LoginRetryDelay().Failures(), ++failures);
    }
    // A refused login leaves no trace: no row, no current user and nothing remembered in the
    // settings.
    EXPECT_TRUE(LoginRows(*conn).empty());
    EXPECT_FALSE(LoginAccepted);
    EXPECT_FALSE(CurrentUser);
    EXPECT_TRUE(ReadIni("DB", "USERCODE").isEmpty());
    EXPECT_TRUE(ReadIni("DB", "CONNSTR").isEmpty());
}

TEST_P(LoginDb, ASuccessfulLoginWritesTheRowTheUserAndTheSettings) {
    // Two failures are entered first, so that the count of 0 checked further down shows that
    // success clears it.
    LoginRetryDelay().Failed();
    LoginRetryDelay().Failed();
    ASSERT_EQ(RunLoginSequence(*conn, "AHMET", "ahmet-1", "Provider=SQLite;Data Source=/d/sube.db",
                               kKasa1, LoginRetryDelay()),
              TLoginOutcome::Accepted);
    EXPECT_TRUE(prompt.Scripted().Calls().empty()); // no row elsewhere: nothing asked

    const auto rows = LoginRows(*conn);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].UserID, ahmet);
    EXPECT_EQ(rows[0].IP, "10.0.0.11");
    EXPECT_EQ(rows[0].PcName, "KASA-1");
    // The token is 32 lower-case hexadecimal digits. Its value differs at each login, so only the
    // form is checked here and the session's copy is compared with it below.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(rows[0].Token).hasMatch())
        << rows[0].Token.toStdString();
    const TLoginSession &s = CurrentLoginSession();
    EXPECT_EQ(s.UserID, ahmet);
    EXPECT_EQ(s.Token, rows[0].Token);
    EXPECT_EQ(s.IP, "10.0.0.11");

    ASSERT_TRUE(CurrentUser);
    EXPECT_EQ(CurrentUser->fUserID, ahmet);
    EXPECT_EQ(CurrentUser->fUserCode, "AHMET");
    EXPECT_EQ(CurrentUser->fDescription, "Ahmet Yılmaz");
    EXPECT_FALSE(CurrentUser->fIsAdmin);
    // The user record stays in memory for the whole session, without the password.
    EXPECT_TRUE(CurrentUser->fPassword.isEmpty());
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(ReadIni("DB", "USERCODE"), "AHMET");
    EXPECT_EQ(ReadIni("DB", "CONNSTR"), "Provider=SQLite;Data Source=/d/sube.db");
    EXPECT_EQ(LoginRetryDelay().Failures(), 0);
    // The connection's session also learns the user, which is where code working on this
    // connection finds out who is acting.
    EXPECT_EQ(conn->Session().UserID, ahmet);

    // The user list shows the row's address and computer beside the user.
    TStoredProc list(conn.get());
    list.SetProcedureName("SP_USER_MAIN_LIST;1");
    list.Parameters.Refresh();
    list.ParamByName("@USERCODE") = "AHMET";
    list.Open();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("IPNO").AsString(), "10.0.0.11");
    EXPECT_EQ(list.FieldByName("PCNAME").AsString(), "KASA-1");
    // Lists and grids read this set: the password hash is not in it.
    EXPECT_FALSE(list.Data().HasField("PASSWORD"));
}

TEST_P(LoginDb, ARowOfAnotherLoginIsReplacedOnlyAfterYes) {
    ASSERT_EQ(Login(*conn, "AHMET", "ahmet-1", kKasa1), TLoginOutcome::Accepted);
    const QString firstToken = LoginRows(*conn).at(0).Token;

    // The same user on a second computer.
    ResetLoginState();
    // The second connection, together with the reset state, plays a second program: memory starts
    // empty while the row of the first login is still in the database.
    auto conn2 = db->Connect();
    prompt.Scripted().ClearCalls();
    // Answering no must end in Declined, which is neither a refusal nor a login.
    prompt.Scripted().AnswerQuestion(false);
    EXPECT_EQ(Login(*conn2, "AHMET", "ahmet-1", kKasa2), TLoginOutcome::Declined);
    const auto questions = prompt.Scripted().CallsOf(TPromptCall::TKind::Question);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "UYARI");
    EXPECT_EQ(questions[0].text,
              "UYARI !!!\r\n\r\nIP NO  : 10.0.0.11\r\n\r\nPC ADI : KASA-1\r\n\r\n"
              "KULLANICI SİSTEMDE AKTİFDİR.!\r\n\r\nGİRİŞ YAPMAK İSTİYOR MUSUNUZ ?");
    // Read through the first connection. After the no, the old row has to be intact down to its
    // token, because the other computer is still working with it.
    auto rows = LoginRows(*conn);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].IP, "10.0.0.11");
    EXPECT_EQ(rows[0].Token, firstToken);
    EXPECT_FALSE(LoginAccepted);
    EXPECT_FALSE(CurrentUser);
    EXPECT_TRUE(CurrentLoginSession().Token.isEmpty());

    // The same login again, now with yes. The row is replaced, not added: still one row, with the
    // new address and a new token.
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_EQ(Login(*conn2, "AHMET", "ahmet-1", kKasa2), TLoginOutcome::Accepted);
    rows = LoginRows(*conn);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].IP, "10.0.0.22");
    EXPECT_EQ(rows[0].PcName, "KASA-2");
    EXPECT_NE(rows[0].Token, firstToken);
    EXPECT_EQ(rows[0].Token, CurrentLoginSession().Token);
    EXPECT_TRUE(LoginAccepted);
}

TEST_P(LoginDb, CheckLoginRowRefusesOnceAnAdministratorDeletedTheRow) {
    ASSERT_EQ(Login(*conn, "AHMET", "ahmet-1", kKasa1), TLoginOutcome::Accepted);
    // A copy, since it stands for what the running program remembers while the row is removed.
    const TLoginSession session = CurrentLoginSession();
    const TLoginOperation operations[] = {TLoginOperation::Save, TLoginOperation::Delete,
                                          TLoginOperation::Report};
    // With the matching row in place the three operations pass without a prompt, so a check costs
    // the user nothing in normal work.
    for (TLoginOperation op : operations)
        EXPECT_TRUE(CheckLoginRow(*conn, ahmet, session, kKasa1.IP, LoginOperationWords(op)));
    EXPECT_TRUE(prompt.Scripted().Calls().empty());

    // Without @IPNO the procedure removes the user's row whatever its address, as an administrator
    // does.
    Call(*conn, "SP_USER_AKTIF_DELETE;1", {{"@USERID", ahmet}});
    const QString expected[] = {
        "SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\nKAYIT İŞLEMİ YAPILAMAZ.!!!",
        "SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\nSİLME İŞLEMİ YAPILAMAZ.!!!",
        "SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\nRAPOR ALINAMAZ.!!!"};
    // The index pairs the two arrays, so their order must stay the same. Only the last line of the
    // message depends on the operation.
    for (int i = 0; i < 3; ++i) {
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(
            CheckLoginRow(*conn, ahmet, session, kKasa1.IP, LoginOperationWords(operations[i])));
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{expected[i]});
        EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
    }
}

// Reports that there is no internet, without depending on the machine the test runs on.
class TOfflineState : public TInternetState {
public:
    bool Connected() override { return false; }
};

TEST_P(LoginDb, CheckLoginRowRefusesTheEarlierLoginAfterASecondOne) {
    ASSERT_EQ(Login(*conn, "AHMET", "ahmet-1", kKasa1), TLoginOutcome::Accepted);
    const TLoginSession first = CurrentLoginSession();
    const QString words = LoginOperationWords(TLoginOperation::Save);

    // In the second case address and computer are the same as in the first login, so the token
    // alone tells the two programs apart.
    struct Case {
        const char *Name;
        TWorkstation Second;
    } cases[] = {{"another computer", kKasa2}, {"a second program on this computer", kKasa1}};
    for (const Case &c : cases) {
        ResetLoginState();
        auto conn2 = db->Connect();
        // Each round finds a row left by an earlier login, so the question comes up and needs a
        // yes.
        prompt.Scripted().AnswerQuestion(true);
        ASSERT_EQ(Login(*conn2, "AHMET", "ahmet-1", c.Second), TLoginOutcome::Accepted) << c.Name;
        const TLoginSession second = CurrentLoginSession();
        // The refusal names the computer in the stored row, which is the later login, not the one
        // being refused.
        const QString refusal = QStringLiteral("IP NO  : ") + c.Second.IP +
                                "\r\nPC ADI : " + c.Second.PcName +
                                "\r\n\r\nBELİRTİLEN MAKİNADAN\r\nKULLANICI BİLGİNİZ İLE\r\n"
                                "SİSTEME GİRİŞ YAPILMIŞ\r\n\r\nKAYIT İŞLEMİ YAPILAMAZ.!!!";

        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(CheckLoginRow(*conn, ahmet, first, kKasa1.IP, words)) << c.Name;
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{refusal}) << c.Name;
        // Being off the internet does not let the earlier login write again.
        TOfflineState offline;
        SetInternetState(&offline);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(CheckLoginRow(*conn, ahmet, first, kKasa1.IP, words)) << c.Name;
        // The program holds a pointer to a local object here, so it is taken back before the
        // object goes out of scope.
        SetInternetState(nullptr);
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{refusal}) << c.Name;

        // The later login matches the stored row in token and address and passes silently.
        prompt.Scripted().ClearCalls();
        EXPECT_TRUE(CheckLoginRow(*conn2, ahmet, second, c.Second.IP, words)) << c.Name;
        EXPECT_TRUE(prompt.Scripted().Calls().empty()) << c.Name;
    }
}

TEST_P(LoginDb, CheckLoginRowShowsADatabaseErrorAndRefuses) {
    ASSERT_EQ(Login(*conn, "AHMET", "ahmet-1", kKasa1), TLoginOutcome::Accepted);
    prompt.Scripted().ClearCalls();
    // Closing the connection makes the query fail. An unreadable row counts as a refusal, and the
    // error is shown in an error box rather than as the message about being logged off.
    conn->Close();
    EXPECT_FALSE(CheckLoginRow(*conn, ahmet, CurrentLoginSession(), kKasa1.IP,
                               LoginOperationWords(TLoginOperation::Report)));
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::Message).empty());
}

TEST_P(LoginDb, TheLoginRowIsOnePerUserAndTheExitDeletesOnlyItsOwnAddress) {
    ASSERT_EQ(Login(*conn, "AHMET", "ahmet-1", kKasa1), TLoginOutcome::Accepted);
    // The user already has a row, so a second insert fails in the database itself and does not
    // depend on the program having asked first.
    EXPECT_THROW(Call(*conn, "SP_USER_AKTIF_INSERT;1",
                      {{"@USERID", ahmet}, {"@IPNO", "10.0.0.99"}, {"@PCNAME", "X"}}),
                 EDatabaseError);
    EXPECT_EQ(LoginRows(*conn).size(), 1u);
    // A second user from the other computer gives the two rows needed for the deletions below.
    ASSERT_EQ(Login(*conn, "YONETICI", "gizli-2", kKasa2), TLoginOutcome::Accepted);

    // The main window of another computer leaving does not log Ahmet off here.
    Call(*conn, "SP_USER_AKTIF_DELETE;1", {{"@USERID", ahmet}, {"@IPNO", "10.0.0.22"}});
    EXPECT_EQ(LoginRows(*conn).size(), 2u);
    Call(*conn, "SP_USER_AKTIF_DELETE;1", {{"@USERID", ahmet}, {"@IPNO", "10.0.0.11"}});
    const auto rows = LoginRows(*conn);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].UserID, yonetici);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginDb, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });

TEST(LoginRowRule, OnlyTheRowThisProgramWroteFromThisAddressLetsTheOperationGoOn) {
    // LoginRowRefusal works on values alone, so the rule can be tested without a database: it
    // returns the text of the refusal, or an empty string when the operation may go on.
    const TLoginSession mine{7, "10.0.0.11", "KASA-1", "aaaa0000aaaa0000aaaa0000aaaa0000"};
    const QString words = LoginOperationWords(TLoginOperation::Delete);
    const QString gone = "SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\n" + words;
    // Builds the expected text from the address and computer of the stored row, not from those of
    // the session.
    auto elsewhere = [&](const char *ip, const char *pc) {
        return QStringLiteral("IP NO  : ") + ip + "\r\nPC ADI : " + pc +
               "\r\n\r\nBELİRTİLEN MAKİNADAN\r\nKULLANICI BİLGİNİZ İLE\r\nSİSTEME GİRİŞ "
               "YAPILMIŞ\r\n\r\n" +
               words;
    };
    struct Case {
        const char *Name;
        std::optional<TLoginRow> Row;
        TLoginSession Session;
        // The address this computer has now, separate from the one in the session, because it can
        // change after the login.
        QString CurrentIP, Expected;
    } cases[] = {
        {"own row", TLoginRow{"10.0.0.11", "KASA-1", mine.Token}, mine, "10.0.0.11", ""},
        {"no row", std::nullopt, mine, "10.0.0.11", gone},
        {"another token, same address", TLoginRow{"10.0.0.11", "KASA-1", "bbbb"}, mine, "10.0.0.11",
         elsewhere("10.0.0.11", "KASA-1")},
        {"another address", TLoginRow{"10.0.0.22", "KASA-2", "bbbb"}, mine, "10.0.0.11",
         elsewhere("10.0.0.22", "KASA-2")},
        {"own token, but this computer has another address now",
         TLoginRow{"10.0.0.11", "KASA-1", mine.Token}, mine, "10.0.0.33",
         elsewhere("10.0.0.11", "KASA-1")},
        {"never logged in, row without a token", TLoginRow{"10.0.0.11", "KASA-1", ""},
         TLoginSession{}, "10.0.0.11", elsewhere("10.0.0.11", "KASA-1")},
    };
    // Token and current address both have to match. The last case has an empty token on both
    // sides; two empty values are equal, yet must not pass as a login.
    for (const Case &c : cases)
        EXPECT_EQ(LoginRowRefusal(c.Row, c.Session, c.CurrentIP, words), c.Expected) << c.Name;
}

TEST(LoginRowRule, TokensAreHexadecimalAndNeverRepeat) {
    // A set drops duplicates, so 200 entries after 200 calls show that no token came twice.
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString t = NewSessionToken();
        ASSERT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(t).hasMatch()) << t.toStdString();
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(LoginRowRule, NobodyLoggedInIsRefusedAsLoggedOff) {
    ResetLoginState();
    TPromptScope prompt;
    // This form of the check takes the user and session from the program-wide state. With nobody
    // logged in it refuses without needing a connection.
    EXPECT_FALSE(CheckLoginRow(TLoginOperation::Save));
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{"SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\nKAYIT "
                          "İŞLEMİ YAPILAMAZ.!!!"});
}

// ---------------------------------------------------------------------------
// The database choice

TEST(LoginDatabaseList, TheCurrentDatabaseComesFirstThenTheUsableEntriesInKeyOrder) {
    TTempHome home;
    const QString current = "Provider=SQLite;Data Source=/d/MERKEZ.db";
    // With no stored list the database in use is still offered, so the choice is not empty.
    EXPECT_EQ(DatabaseList("MERKEZ", current).size(), 1u); // no DBLIST section at all

    // Written out of key order: the keys decide the order, not the file.
    WriteIni("DBLIST", "100", "SON~Provider=SQLite;Data Source=/d/son.db");
    // Only the first tilde separates name and connection string; the one inside the password
    // stays, giving "Password=a~b".
    WriteIni("DBLIST", "7", "SUBE2~Provider=PostgreSQL;Host=h;Database=sube2;Password=a~b");
    // Same name as the current database but another path. The entry is dropped and the current
    // connection string is kept.
    WriteIni("DBLIST", "1", "MERKEZ~Provider=SQLite;Data Source=/yedek/MERKEZ.db");
    WriteIni("DBLIST", "2", "SUBE1~Provider=SQLite;Data Source=/d/sube1.db");
    // The entries under 3 to 6 lack the tilde, the name, the connection string or everything. They
    // are skipped without stopping the later ones.
    WriteIni("DBLIST", "3", "tilde olmayan kayit");
    WriteIni("DBLIST", "4", "~Provider=SQLite;Data Source=/d/adsiz.db");
    WriteIni("DBLIST", "5", "BOS~");
    WriteIni("DBLIST", "6", "");
    // Well formed but still left out: key 100 is taken, key 101 is not.
    WriteIni("DBLIST", "101", "FAZLA~Provider=SQLite;Data Source=/d/fazla.db");

    const auto list = DatabaseList("MERKEZ", current);
    QStringList names, strings;
    for (const TDatabaseEntry &e : list) {
        names << e.Name;
        strings << e.ConnectionString;
    }
    EXPECT_EQ(names, (QStringList{"MERKEZ", "SUBE1", "SUBE2", "SON"}));
    EXPECT_EQ(strings, (QStringList{current, "Provider=SQLite;Data Source=/d/sube1.db",
                                    "Provider=PostgreSQL;Host=h;Database=sube2;Password=a~b",
                                    "Provider=SQLite;Data Source=/d/son.db"}));
}

// ---------------------------------------------------------------------------
// The login window

class TRecordingStarter : public TProgramStarter {
public:
    // Records the call as "program | arguments | folder" and reports success, so a test can check
    // what would be started without starting a process.
    bool Start(const QString &AProgram, const QStringList &AArguments,
               const QString &AWorkingDir) override {
        Started << AProgram + " | " + AArguments.join(' ') + " | " + AWorkingDir;
        return true;
    }
    QStringList Started;
};

// sendEvent delivers directly, so the widget has handled the press and the release when this
// returns and the test can check the result at once.
void SendKey(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
             const QString &text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

void SendEnter(QWidget *target) {
    SendKey(target, Qt::Key_Return, Qt::NoModifier, "\r");
}

// Lets the windows that closed free themselves.
void FreeClosedWindows() {
    // Closing only requests the deletion, and no event loop runs in these tests, so the request
    // has to be delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tests of the window itself. They run on SQLite alone, as the database side is covered per
// backend above.
class LoginDialog : public LoginBase, public ::testing::Test {
protected:
    void SetUp() override { Open(TTestBackend::SQLite); }
    void TearDown() override {
        // The pointer is null if the window has already freed itself, and deleting null does
        // nothing. Destroying the window must also clear the global frmUserPass.
        delete form.data();
        FreeClosedWindows();
        EXPECT_EQ(frmUserPass, nullptr);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        ResetLoginState();
    }
    // Creates the window on the heap, since it deletes itself after closing, and sets the global
    // pointer to it. Showing and activating it lets focus and visibility be checked.
    void Create(bool show = true) {
        form = new TfrmUserPass(conn.get());
        frmUserPass = form;
        if (show) {
            form->show();
            QApplication::setActiveWindow(form);
        }
    }
    void Type(const QString &code, const QString &password) {
        form->edtUserCode->setText(code);
        form->edtPassword->setText(password);
    }
    // Becomes null when the window is destroyed, which is how the tests see that it has freed
    // itself.
    QPointer<TfrmUserPass> form;
};

TEST_F(LoginDialog, OpensWithTheDatabasesTheLastCodeAndTheFocusOnThePassword) {
    WriteIni("DB", "USERCODE", "AHMET");
    WriteIni("DBLIST", "1", "SUBE~Provider=SQLite;Data Source=/d/sube.db");
    int linkChecks = 0;
    // Set before Create, because opening the window already asks for the update link once.
    LoginHooks().ShowUpdateLink = [&](TfrmUserPass &) { ++linkChecks; };
    Create();
    EXPECT_EQ(form->objectName(), "frmUserPass");
    EXPECT_EQ(form->windowTitle(), "Kullanıcı Girişi");
    ASSERT_EQ(form->cbxDBName->count(), 2);
    EXPECT_EQ(form->cbxDBName->itemText(0), conn->DatabaseName());
    // The item shows the name and carries the connection string as its data.
    EXPECT_EQ(form->cbxDBName->itemData(0).toString(), db->ConnectionString());
    EXPECT_EQ(form->cbxDBName->itemText(1), "SUBE");
    EXPECT_EQ(form->cbxDBName->currentIndex(), 0);
    EXPECT_TRUE(conn->Connected()); // filling the choice does not reconnect
    EXPECT_EQ(form->edtUserCode->text(), "AHMET");
    EXPECT_EQ(form->edtPassword->echoMode(), QLineEdit::Password);
    // A remembered code leaves just the password to type, so the focus goes there.
    EXPECT_EQ(form->focusWidget(), form->edtPassword);
    EXPECT_FALSE(form->lblUpdate->isVisible());
    EXPECT_EQ(linkChecks, 1);

    // Without a remembered code the code edit takes the focus; Enter moves on.
    delete form.data();
    WriteIni("DB", "USERCODE", "");
    Create();
    EXPECT_EQ(form->focusWidget(), form->edtUserCode);
    SendEnter(form->edtUserCode);
    EXPECT_EQ(form->focusWidget(), form->edtPassword);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
}

TEST_F(LoginDialog, WrongPasswordsHoldTamamBackForAGrowingWhile) {
    Create();
    Type("AHMET", "yanlis");
    // The wait doubles with every failure in a row: 500, 1000, then 2000 ms.
    for (int wait : {500, 1000, 2000}) {
        prompt.Scripted().ClearCalls();
        SendEnter(form->edtPassword); // Enter in the password presses "Tamam"
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{WrongLoginMessage()});
        EXPECT_TRUE(form->Waiting());
        EXPECT_EQ(form->WaitMs(), wait);
        EXPECT_FALSE(form->btnSave->isEnabled());
        // The rejected password is selected, so typing replaces it.
        EXPECT_EQ(form->edtPassword->selectedText(), "yanlis");
        EXPECT_EQ(form->focusWidget(), form->edtPassword);
        // While it waits, Enter and "Tamam" do nothing, even with the right password.
        prompt.Scripted().ClearCalls();
        form->edtPassword->setText("ahmet-1");
        SendEnter(form->edtPassword);
        form->btnSaveClick();
        EXPECT_TRUE(prompt.Scripted().Calls().empty());
        EXPECT_FALSE(LoginAccepted);
        // The wrong password is put back so that the next round fails again and reaches the next
        // wait.
        form->edtPassword->setText("yanlis");
        // Ends the wait at once, so the test does not have to sit through it.
        form->FinishWaiting();
        EXPECT_TRUE(form->btnSave->isEnabled());
    }
    form->edtPassword->setText("ahmet-1");
    SendEnter(form->edtPassword);
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(LoginRetryDelay().DelayMs(), 0);
    // The window is closed but not yet freed, so its result and edits can still be read. It goes
    // once the deferred deletion is delivered below.
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->edtPassword->text().isEmpty()); // the password is not kept
    FreeClosedWindows();
    EXPECT_FALSE(form);
    EXPECT_EQ(frmUserPass, nullptr);
}

TEST_F(LoginDialog, AnotherDatabaseIsConnectedBeforeItsUsersCanLogIn) {
    // A second database with a user the first one does not have, so a login shows which of the two
    // is being asked.
    TTestDatabase sube(TTestBackend::SQLite);
    {
        // The inner block ends this connection before the dialog opens its own to the same
        // database.
        auto c = sube.Connect();
        Call(*c, "SP_USER_MAIN_INSERT;1",
             {{"@USERCODE", "SUBEKUL"},
              {"@DESCRIPTION", "Şube"},
              {"@PASSWORD", HashPassword("sube-9")},
              {"@AKTIF", true}});
    }
    // The first entry points to a path that cannot be opened, the second to the real database.
    // With the current one in front they become items 1 and 2.
    WriteIni("DBLIST", "1", "BOZUK~Provider=SQLite;Data Source=/yok/bozuk.db");
    WriteIni("DBLIST", "2", "SUBE~" + sube.ConnectionString());
    int linkChecks = 0;
    LoginHooks().ShowUpdateLink = [&](TfrmUserPass &) { ++linkChecks; };
    Create();
    ASSERT_EQ(form->cbxDBName->count(), 3);
    // Opening the window counted once; from here only the changes of database are counted.
    linkChecks = 0;

    // Choosing an item reconnects immediately. A failed attempt gives one message and disables the
    // login controls, but the choice itself stays available.
    form->cbxDBName->setCurrentIndex(1);
    EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::SystemMessage).size(), 1u);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              "Veri Tabanına Bağlanılamadı.!\r\nLütfen Uyarı Yönetim Programından Bağlantı "
              "Ayarlarını Kontrol Ediniz.!");
    for (QWidget *w :
         std::initializer_list<QWidget *>{form->edtUserCode, form->edtPassword, form->btnSave})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(linkChecks, 0);
    prompt.Scripted().ClearCalls();
    Type("AHMET", "ahmet-1");
    // Calling the handler directly goes past the disabled button, so it shows that the handler
    // itself refuses to work without a connection.
    form->btnSaveClick();
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_FALSE(LoginAccepted);

    // A working choice enables the controls again and looks for the update link once, now in the
    // new database.
    form->cbxDBName->setCurrentIndex(2);
    for (QWidget *w :
         std::initializer_list<QWidget *>{form->edtUserCode, form->edtPassword, form->btnSave})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(linkChecks, 1);
    EXPECT_TRUE(conn->Connected());
    EXPECT_EQ(conn->ConnectionString, sube.ConnectionString());
    // The users are those of the chosen database now.
    form->btnSaveClick();
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{WrongLoginMessage()});
    // The refusal above started a wait, during which the next press would be ignored.
    form->FinishWaiting();
    Type("SUBEKUL", "sube-9");
    form->btnSaveClick();
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(ReadIni("DB", "CONNSTR"), sube.ConnectionString());
    EXPECT_EQ(ReadIni("DB", "USERCODE"), "SUBEKUL");
    EXPECT_EQ(LoginRows(*conn).size(), 1u);
    // The chosen database is local to this test and is destroyed before the fixture's connection,
    // so the connection is closed here.
    conn->Close();
}

TEST_F(LoginDialog, CtrlYStartsTheSetupToolFromTheProgramFolderWhenItIsThere) {
    // Replaces the starter of the whole program with a local object, so it must be taken back
    // before the test ends.
    TRecordingStarter starter;
    SetProgramStarter(&starter);
    Create();
    SendKey(form->edtUserCode, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(starter.Started.isEmpty()); // no tool in the folder

    // An empty file is enough: its presence in the program folder decides whether the key does
    // anything.
    QFile tool(home.FilePath("TalvoYonetim"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // Ctrl has to be the only modifier. With Shift or Alt added nothing starts, and the key works
    // from each of the three controls.
    struct Case {
        QWidget *Target;
        Qt::KeyboardModifiers Mods;
        bool Starts;
    } cases[] = {
        {form->edtUserCode, Qt::ControlModifier | Qt::ShiftModifier, false},
        {form->edtUserCode, Qt::ControlModifier | Qt::AltModifier, false},
        {form->edtPassword, Qt::NoModifier, false},
        {form->edtUserCode, Qt::ControlModifier, true},
        {form->cbxDBName, Qt::ControlModifier, true},
        {form->edtPassword, Qt::ControlModifier, true},
    };
    int expected = 0;
    for (const Case &c : cases) {
        SendKey(c.Target, Qt::Key_Y, c.Mods);
        // A running total, since the recorded starts are not cleared: 0, 0, 0, 1, 2, 3 over the
        // six cases.
        expected += c.Starts ? 1 : 0;
        EXPECT_EQ(starter.Started.size(), expected) << c.Target->objectName().toStdString();
    }
    SetProgramStarter(nullptr);
    // There are no arguments, so two blanks stand between the bars. The working folder is the
    // program folder.
    EXPECT_EQ(starter.Started.value(0), home.FilePath("TalvoYonetim") + " |  | " + home.Path());
}

TEST_F(LoginDialog, TheUserLookupRunsInUserListMode) {
    bool modeDuringLookup = false;
    // The hook reads this variable by reference, so changing it later changes what the next lookup
    // answers.
    std::optional<QString> answer = "YONETICI";
    int linkChecks = 0;
    LoginHooks().UserLookup = [&]() {
        // The mode must be on only while the lookup runs, so it is noted inside the hook and
        // checked again after each call, including the cancelled one.
        modeDuringLookup = LoginUserListMode;
        return answer;
    };
    Create();
    // Set after the window was opened, so the check made on opening is not counted and only the
    // lookup's own remains.
    LoginHooks().ShowUpdateLink = [&](TfrmUserPass &) { ++linkChecks; };
    form->edtUserCode->setText("AHMET");
    form->edtPassword->setText("eski");
    form->btnUserCodeLookup->trigger();
    EXPECT_TRUE(modeDuringLookup);
    EXPECT_FALSE(LoginUserListMode);
    EXPECT_EQ(form->edtUserCode->text(), "YONETICI");
    EXPECT_EQ(form->edtPassword->selectedText(), "eski");
    EXPECT_EQ(form->focusWidget(), form->edtPassword);
    EXPECT_EQ(linkChecks, 1);

    // A cancelled lookup changes nothing: the code stays and the link is not looked for again.
    answer.reset(); // cancelled
    form->btnUserCodeLookup->trigger();
    EXPECT_FALSE(LoginUserListMode);
    EXPECT_EQ(form->edtUserCode->text(), "YONETICI");
    EXPECT_EQ(linkChecks, 1);
}

TEST_F(LoginDialog, AnUpdateInstalledAtLoginUndoesTheAcceptanceAFailedOneKeepsTheWindow) {
    // For each answer of the update hook: whether the login still counts, and whether the window
    // stays open. Only a failed update keeps it open, and then the login remains valid.
    struct Case {
        TUpdateAtLogin Result;
        bool Accepted, Open;
    } cases[] = {{TUpdateAtLogin::NothingWaiting, true, false},
                 {TUpdateAtLogin::Installed, false, false},
                 {TUpdateAtLogin::Failed, true, true}};
    for (const Case &c : cases) {
        // This also clears the hooks, so the update hook has to be set again in each round.
        ResetLoginState();
        int askedFor = 0;
        LoginHooks().InstallUpdateAtLogin = [&](TfrmUserPass &, int AUserID) {
            askedFor = AUserID;
            EXPECT_TRUE(LoginAccepted); // the login is made before the update is looked for
            return c.Result;
        };
        Create();
        Type("AHMET", "ahmet-1");
        // The first round leaves its row in the database, so later logins are asked about it. An
        // answer is scripted only when the question will come.
        if (!LoginRows(*conn).empty())
            prompt.Scripted().AnswerQuestion(true);
        form->btnSave->click();
        EXPECT_EQ(askedFor, ahmet);
        EXPECT_EQ(LoginAccepted, c.Accepted) << int(c.Result);
        EXPECT_EQ(form->isVisible(), c.Open) << int(c.Result);
        if (c.Open) {
            // "Kapat" then goes on as after a login.
            form->btnCancel->click();
            EXPECT_FALSE(form->isVisible());
            EXPECT_TRUE(LoginAccepted);
        }
        // Each round must free its window before the next creates one, because the global pointer
        // refers to a single window.
        FreeClosedWindows();
        EXPECT_FALSE(form);
    }
}
} // namespace
