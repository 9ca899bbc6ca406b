/*
 * Drives the settings window's database buttons end to end: creating a company database, updating
 * one, and installing the accounting package. Each test writes the connection string to the ini
 * file, opens the window on it, queues the answers that the scripted prompt and platform will
 * give, and calls the button's click handler directly. The outcome is then read from outside the
 * window: the messages shown, the ini keys, the script log and the tables, mostly through a second
 * connection. Answers must be queued before the click, and the fixture's TearDown fails a test
 * that leaves one unused or meets an unexpected call. The damaged-file case has a suite of its own
 * because it edits SQLite pages.
 */
#include "app/common/DatabaseObjects.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/StoredProc.h"
#include "core/text/Codec.h"
#include "setup-tool/DatabaseScripts.h"
#include "setup-tool/Settings.h"
#include "setup-tool/SettingsWidgets.h"
#include "shell/Login.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Any std::exception from the count reads as a missing table, so a true result is the stronger
// evidence of the two.
bool HasTable(TConnection &conn, const QString &table) {
    try {
        CountRows(conn, table);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Undoes the saved form of the log. Only one final \r\n is cut, so an empty last entry survives:
// "a\r\n\r\n" becomes "a\r\n" and splits into "a" and "". A missing text gives an empty list
// rather than a list with one empty string, which is what split would return.
QStringList LogLines() {
    QString text = DecodeText(FileBytes(ScriptLogFileName()), TCodePage::Windows1254);
    if (text.endsWith("\r\n"))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split("\r\n");
}

// The database buttons of the settings window, on an SQLite data folder and on
// the PostgreSQL server's maintenance database.
class SettingsDatabase : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override { RegisterDatabaseObjects(); }
    // Runs after each test body while the members are still alive. It catches dialogs nobody
    // expected as well as questions that were expected but never asked.
    void TearDown() override {
        EXPECT_TRUE(prompt.UnexpectedCalls().isEmpty())
            << prompt.UnexpectedCalls().join('|').toStdString();
        EXPECT_EQ(prompt.UnusedAnswers(), 0);
    }

    std::unique_ptr<TfrmSettings> OpenOn(const QString &cs) {
        // The key has to be written first, because the window takes its connection from the ini
        // file when it is created and shown.
        WriteIni("DB", "CONNSTR", cs);
        auto form = std::make_unique<TfrmSettings>();
        form->FormShow();
        return form;
    }
    // "Oluştur" with "Yes" to its question.
    void Create(TfrmSettings &form, const QString &name) {
        form.edtDBName->setText(name);
        // The click handler asks its question before it returns, so the answer must already be
        // waiting.
        prompt.AnswerQuestion(true);
        form.btnCreateClick();
    }

    // Members are built in this order and destroyed in reverse. Each scope therefore follows the
    // object it refers to and ends before it, and the temporary home outlives everything below it.
    TTempHome home;
    TScriptedPrompt prompt;
    TPromptScope promptScope{prompt};
    TTestPlatform platform;
    TPlatformScope platformScope{platform};
    TTestServer server{GetParam() == TTestBackend::PostgreSQL};
};

TEST_P(SettingsDatabase, CreationMakesTheCompanyDatabaseRunsTheScriptAndListsIt) {
    // Three batches end with GO: the CREATE without its banner line, the bad statement, and the
    // INSERT of 1. The INSERT of 2 has no GO after it, so the table ends with one row and the log
    // holds only the second batch.
    WriteFile(home.FilePath("DB.TXT"), "/* Object: banner */ NOT SQL\r\n"
                                       "CREATE TABLE SCRIPT_A (X INTEGER)\r\n"
                                       "GO\r\n"
                                       "NOT A STATEMENT\r\n"
                                       "GO\r\n"
                                       "INSERT INTO SCRIPT_A (X) VALUES (1)\r\n"
                                       "GO\r\n"
                                       "INSERT INTO SCRIPT_A (X) VALUES (2)\r\n");
    // Occupies key 1, so the new database has to be listed under key 2 and the old entry is left
    // alone.
    WriteIni("DBLIST", "1", "ESKI~x");
    auto form = OpenOn(server.MasterConnectionString());
    EXPECT_EQ(form->edtDBName->text(), "MASTER");
    const QString name = server.NewName();
    Create(*form, name);

    const QStringList messages = prompt.Messages();
    ASSERT_EQ(messages.size(), 2) << messages.join('|').toStdString();
    EXPECT_EQ(messages[0], "Yeni Veri Tabanı Oluşturuldu.");
    EXPECT_EQ(prompt.LastMessageType(), mtOk);
    const QString cs = server.ConnectionString(name);
    EXPECT_EQ(form->edtConnStr->Text(), cs);
    EXPECT_EQ(form->edtDBName->text(), name) << "reconnected to the new database";
    EXPECT_EQ(ReadIni("DBLIST", "2"), name + "~" + cs);
    EXPECT_EQ(ReadIni("DB", "CONNSTR"), server.MasterConnectionString()) << "written by Kayıt only";
    EXPECT_TRUE(form->btnCreate->isEnabled());

    auto conn = server.Connect(name);
    EXPECT_EQ(CountRows(*conn, "SCRIPT_A"), 1) << "the last line after GO never runs";
    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 3) << log.join('|').toStdString();
    EXPECT_TRUE(log[0].startsWith("Hata : "));
    EXPECT_EQ(log.mid(1), QStringList({"NOT A STATEMENT", ""}));

    // The administrator's password is shown once and is the real one.
    const QString marker = QString::fromUtf8("Şifresi : ");
    // The password is cut out of the second message: it starts right after this marker and ends at
    // the first line end, or at the end of the text if there is none.
    const int at = messages[1].indexOf(marker);
    ASSERT_GE(at, 0) << messages[1].toStdString();
    const QString password = messages[1].mid(at + marker.size()).section("\r\n", 0, 0);
    EXPECT_TRUE(VerifyLogin(*conn, "ADMIN", password).has_value());
    // The password must not end up in the settings file, since the message is the place where the
    // user gets it.
    EXPECT_FALSE(FileBytes(home.FilePath("Ayarlar.ini")).contains(password.toUtf8()));
}

TEST_P(SettingsDatabase, CreationIsRefusedBeforeAnythingIsMade) {
    // An earlier log with known content. If a refused creation started a script run, saving its
    // log would replace these bytes.
    WriteFile(ScriptLogFileName(), "önceki");
    TTestDatabase company(GetParam());
    const QString missing = "Provider=SQLite;Data Source=" + home.FilePath("yok.db");
    struct TCase {
        const char *Name;
        QString ConnStr;
        QString DbName;
        QString Message;
    };
    // A database that exists before the click, to show that creation does not take over a name
    // already in use.
    const QString existing =
        TConnectionInfo::Parse(server.CreateEmptyDatabase()).DatabaseName(); // held already
    const QString master = server.MasterConnectionString();
    // The cases go from the connection to the name. A missing or company connection is refused
    // first; then reserved names, compared without regard to case or outer blanks, so " MASTER "
    // equals master; then a blank name. The last three pass those checks and fail in the creation
    // itself, so only the start of the message is compared and the reason after the line end stays
    // free.
    const std::vector<TCase> cases{
        {"no connection", missing, "FIRMA", "Lütfen Önce master Veri Tabanına Bağlantı Kurun.!"},
        {"a company database", company.ConnectionString(), "FIRMA",
         "Yeni Bir firma Açabilmek İçin master Veri Tabanına Bağlantı Kurmalısınız.!"},
        {"master", master, "master", "Veri Tabanı Adı master Olamaz!"},
        {"master with blanks", master, " MASTER ", "Veri Tabanı Adı master Olamaz!"},
        {"the maintenance database", master, "postgres", "Veri Tabanı Adı master Olamaz!"},
        {"empty", master, "   ", "Oluşturulacak Veri Tabanı Adını Girmelisiniz.!"},
        {"a path", master, "../FIRMA", "Veri Tabanı Oluşturulamadı.!\r\n"},
        {"a quote", master, "A\"B", "Veri Tabanı Oluşturulamadı.!\r\n"},
        {"an existing database", master, existing, "Veri Tabanı Oluşturulamadı.!\r\n"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.ClearCalls();
        // A new window per case, so nothing a refused attempt left in the controls reaches the
        // next one.
        auto form = OpenOn(c.ConnStr);
        Create(*form, c.DbName);
        ASSERT_EQ(prompt.Messages().size(), 1) << prompt.Messages().join('|').toStdString();
        EXPECT_TRUE(prompt.LastMessage().startsWith(c.Message))
            << prompt.LastMessage().toStdString();
        EXPECT_TRUE(form->btnCreate->isEnabled());
        EXPECT_EQ(ReadIni("DBLIST", "1"), "");
        EXPECT_EQ(FileBytes(ScriptLogFileName()), QString::fromUtf8("önceki").toUtf8());
    }
    // With SQLite the name becomes a file name, so "../FIRMA" would have landed one folder above
    // the data folder.
    if (GetParam() == TTestBackend::SQLite)
        EXPECT_FALSE(QFile::exists(QDir(server.Folder()).absoluteFilePath("../FIRMA.db")));

    prompt.ClearCalls();
    auto form = OpenOn(master);
    form->edtDBName->setText(server.NewName());
    prompt.AnswerQuestion(false);
    form->btnCreateClick();
    EXPECT_TRUE(prompt.Messages().isEmpty()) << "No to the question does nothing";
}

TEST_P(SettingsDatabase, AFullDatabaseListTakesNoEntryAndSaysNothing) {
    // Fills keys 1 to 100, the whole range of the list, so there is no gap for the new database.
    // The creation still succeeds and the window still switches to it; only the list stays as it
    // was.
    for (int i = 1; i <= 100; ++i)
        WriteIni("DBLIST", QString::number(i), QString("F%1~x").arg(i));
    auto form = OpenOn(server.MasterConnectionString());
    const QString name = server.NewName();
    Create(*form, name);
    EXPECT_EQ(prompt.Messages().first(), "Yeni Veri Tabanı Oluşturuldu.");
    EXPECT_EQ(form->edtDBName->text(), name);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(ReadIni("DBLIST", QString::number(i)), QString("F%1~x").arg(i));
}

TEST_P(SettingsDatabase, UpdateTakesTheBackupFirstThenUpgradesAndRunsTheUpdateScript) {
    WriteFile(home.FilePath("DBUPDATE.TXT"), "/* Object: banner */ NOT SQL\r\n"
                                             "GO\r\n"
                                             "CREATE TABLE UPD_A (X INTEGER)\r\n"
                                             "GO\r\n");
    TTestDatabase company(GetParam());
    {
        // The block closes this connection before the window opens its own on the same database.
        auto conn = company.Connect();
        conn->ExecScript("DROP TABLE TBL_ERRORS"); // as if made by an older program
    }
    auto form = OpenOn(company.ConnectionString());

    // First round: the question is answered with Yes but the backup reports failure, and the
    // handler has to stop there. The absent log file shows that no script run was reached.
    platform.BackupAnswers.push_back(false);
    prompt.AnswerQuestion(true);
    form->btnUpdateClick();
    EXPECT_EQ(platform.BackupConnections, QStringList({company.ConnectionString()}));
    EXPECT_TRUE(prompt.Messages().isEmpty()) << "no backup, no update, no message";
    EXPECT_FALSE(QFile::exists(ScriptLogFileName()));

    // Second round in the same window: the earlier refusal must not block a later attempt.
    platform.BackupAnswers.push_back(true);
    prompt.AnswerQuestion(true);
    form->btnUpdateClick();
    EXPECT_EQ(prompt.Messages(), QStringList({"Güncelleme İşlemi Tamamlandı."}));
    // A fresh connection, so the tables are seen as stored and not through the window's own
    // session.
    auto conn = company.Connect();
    EXPECT_TRUE(HasTable(*conn, "TBL_ERRORS")) << "the schema was brought up to date";
    EXPECT_TRUE(HasTable(*conn, "UPD_A"));
    const QStringList log = LogLines();
    // The script has two batches, the banner and the CREATE. Only the banner fails, and an update
    // logs the error text without the batch's lines, which makes one entry.
    ASSERT_EQ(log.size(), 1) << "the banner line is sent in an update";
    EXPECT_FALSE(log[0].startsWith("Hata : "));
}

TEST_P(SettingsDatabase, UpdateIsRefusedAfterTheBackupWithoutACompanyDatabase) {
    struct TCase {
        QString ConnStr;
        const char *Message;
    } cases[] = {
        {server.MasterConnectionString(), "master Veri Tabanına Güncelleme Yapılamaz.!"},
        {"Provider=SQLite;Data Source=" + home.FilePath("yok.db"),
         "Lütfen Önce Veri Tabanına İle Bağlantı Kurun.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        prompt.ClearCalls();
        platform.BackupConnections.clear();
        auto form = OpenOn(c.ConnStr);
        // The backup succeeds here, so the refusal can only come from the connection checks behind
        // it.
        platform.BackupAnswers.push_back(true);
        prompt.AnswerQuestion(true);
        form->btnUpdateClick();
        EXPECT_EQ(platform.BackupConnections.size(), 1) << "the backup comes before the checks";
        EXPECT_EQ(prompt.Messages(), QStringList({QString::fromUtf8(c.Message)}));
        EXPECT_FALSE(QFile::exists(ScriptLogFileName()));
    }
}

TEST_P(SettingsDatabase, TheAccountingInstallerRefusesAWrongPackageNumberBeforeConnecting) {
    auto form = OpenOn(server.MasterConnectionString());
    // A working connection string, so that a window still unconnected afterwards proves the number
    // was checked first.
    form->edtConnEtaStr->SetText(server.CreateEmptyDatabase());
    // Only 1 and 2 are package numbers. The list covers a number beyond them, a non-number, Cancel
    // (nullopt), the offered default 0 and an empty text, which all end in the same message.
    for (const std::optional<QString> &answer :
         std::initializer_list<std::optional<QString>>{"3", "x", std::nullopt, "0", ""}) {
        SCOPED_TRACE(answer.value_or("cancel").toStdString());
        prompt.ClearCalls();
        prompt.AnswerQuestion(true);
        prompt.AnswerInput(answer);
        form->btnUpdateEtaClick();
        EXPECT_EQ(prompt.Messages(), QStringList({"Lütfen Geçerli Bir Numara Giriniz.! Örn.: 1"}));
        EXPECT_FALSE(form->ConnEta().Connected());
    }
    const auto inputs = prompt.CallsOf(TPromptCall::TKind::InputBox);
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back().title, "Kemvira");
    EXPECT_EQ(inputs.back().text, "Veri Tabanı Tip Numarasını Giriniz(1-(ETA), 2-(MİKRO))");
    EXPECT_EQ(inputs.back().lines, QStringList({"0"})) << "the default answer";
    EXPECT_FALSE(QFile::exists(ScriptLogFileName()));

    prompt.ClearCalls();
    // Now the number is right and the connection string is empty, so the handler gets past the
    // number check and fails at connecting.
    form->edtConnEtaStr->SetText("");
    prompt.AnswerQuestion(true);
    prompt.AnswerInput("1");
    form->btnUpdateEtaClick();
    EXPECT_TRUE(prompt.LastMessage().startsWith("Muhasebe Veri Tabanına Bağlanılamadı.! Hata : "));
    EXPECT_FALSE(QFile::exists(ScriptLogFileName()));
}

TEST_P(SettingsDatabase, TheAccountingInstallerLogsWhatASecondRunFindsInstalled) {
    // SecondRunErrors is the number of log lines a repeated installation leaves: the first run on
    // an empty database logs nothing, while the second finds objects in place and reports them, 4
    // for package 1 and 3 for package 2.
    struct TCase {
        const char *Answer;
        int SecondRunErrors;
        const char *Procedure;
    } cases[] = {{"1", 4, "SP_MUHHAR_INSERT"}, {"2", 3, "SP_MUHFIS_INSERT"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Answer);
        auto form = OpenOn(server.MasterConnectionString());
        // Each package gets an empty database of its own, otherwise the first package's objects
        // could spoil the count of the second.
        form->edtConnEtaStr->SetText(server.CreateEmptyDatabase());
        for (int run = 0; run < 2; ++run) {
            prompt.ClearCalls();
            prompt.AnswerQuestion(true);
            prompt.AnswerInput(QString(c.Answer));
            form->btnUpdateEtaClick();
            // Errors in single batches do not change the closing message, so both runs end with
            // the same words and only the log tells them apart.
            EXPECT_EQ(prompt.Messages(),
                      QStringList({"Muhasebe Veritabanı Güncelleme İşlemi Tamamlandı."}));
            const QStringList log = LogLines();
            EXPECT_EQ(log.size(), run == 0 ? 0 : c.SecondRunErrors) << log.join('|').toStdString();
        }
        // The connection stays open with the package's procedures.
        ASSERT_TRUE(form->ConnEta().Connected());
        // Uses the window's own connection, which must still be open. Refreshing the parameters
        // has to find the procedure by its name with the ";1" suffix.
        TStoredProc sp(&form->ConnEta());
        sp.SetProcedureName(QString(c.Procedure) + ";1");
        EXPECT_NO_THROW(sp.Parameters.Refresh());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsDatabase, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// The company file of an update is read through first: a damaged one is
// neither upgraded nor scripted over, and the user is told why.
class SettingsDatabaseFile : public SettingsDatabase {};

TEST_P(SettingsDatabaseFile, UpdateIsRefusedOnADamagedFileAndLeavesItAsItWas) {
    WriteFile(home.FilePath("DBUPDATE.TXT"), "CREATE TABLE UPD_A (X INTEGER)\r\nGO\r\n");
    TTestDatabase company(GetParam());
    // For SQLite the data source is the path of the database file, which the test later edits as
    // raw bytes.
    const QString file = TConnectionInfo::Parse(company.ConnectionString()).DataSource;
    int pageSize = 0, page = 0;
    {
        auto conn = company.Connect();
        pageSize = QueryToDataSet(*conn, "PRAGMA page_size", {}).Row(0)[0].toInt();
        page = QueryToDataSet(*conn,
                              "SELECT rootpage FROM sqlite_master WHERE name = 'TBL_USER_MAIN'", {})
                   .Row(0)[0]
                   .toInt();
    }
    // Page 1 starts with the SQLite file header, so damage at its first byte would spoil the
    // header and not a table. A result of 0 from a failed lookup is stopped here too, before it
    // gives a negative offset.
    ASSERT_GT(page, 1);
    QByteArray bytes = FileBytes(file);
    // Pages count from 1, so page n begins at (n - 1) * pageSize; page 5 of 4096 bytes begins at
    // 16384. The first byte of a table's root page names its kind, and the file can still be
    // opened with this one wrong.
    bytes[qsizetype(page - 1) * pageSize] = char(0x7f); // no kind of page any more
    WriteFile(file, bytes);
    auto form = OpenOn(company.ConnectionString());

    platform.BackupAnswers.push_back(true);
    prompt.AnswerQuestion(true);
    form->btnUpdateClick();
    ASSERT_EQ(prompt.Messages().size(), 1) << prompt.Messages().join('|').toStdString();
    EXPECT_TRUE(prompt.Messages()[0].startsWith(
        "Veri Tabanı Güncellenemedi.!\r\nVeri Tabanı Dosyası Bozuk, Üzerinde İşlem Yapılmadı.!"))
        << prompt.Messages()[0].toStdString();
    EXPECT_TRUE(prompt.Messages()[0].contains(file));
    EXPECT_FALSE(QFile::exists(ScriptLogFileName()));
    // Destroys the window, and its connection with it, before the file is compared, so that
    // anything written on closing would be noticed as well.
    form.reset();
    EXPECT_TRUE(FileBytes(file) == bytes) << "the file was changed";
}

INSTANTIATE_TEST_SUITE_P(SQLite, SettingsDatabaseFile, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

} // namespace
