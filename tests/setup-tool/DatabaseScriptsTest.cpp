/*
 * Checks how a database script is decoded, cut into batches, executed and logged. One test feeds
 * the same text to ReadScriptFile in several encodings. The parameterised suite runs
 * RunScriptBatches on a database of each backend, once per script variant, and compares the batch
 * count, the tables left behind and the log lines. The last test compares the saved log byte for
 * byte.
 */
#include "setup-tool/DatabaseScripts.h"
#include "core/db/Connection.h"
#include "core/db/Query.h"
#include "core/text/Codec.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Takes a failed row count as proof that the table is missing, so any other std::exception also
// reads as "no table".
bool HasTable(TConnection &conn, const QString &table) {
    try {
        CountRows(conn, table);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TEST(ScriptFile, TheEncodingFollowsTheMarkOrElseTheBytes) {
    TTempHome home;
    // Letters such as ğ and ş take two bytes in UTF-8 but one in Windows-1254, so a wrong choice
    // of decoder changes the text and the comparison fails.
    const QString text = QString::fromUtf8("-- Şube ğüşıöç İ\nSELECT 1\nGO\n");
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    struct TCase {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"UTF-16 with a mark", QByteArray(utf16.encode(text))},
        {"UTF-8 without a mark", text.toUtf8()},
        {"the Turkish code page", EncodeText(text, TCodePage::Windows1254)},
    };
    for (const TCase &c : cases) {
        // The creation script's name resolves to DB.TXT inside the temporary home, so each pass
        // overwrites the file the next read opens.
        WriteFile(home.FilePath("DB.TXT"), c.Bytes);
        QString read, error;
        ASSERT_TRUE(ReadScriptFile(CreationScriptFileName(), read, error)) << c.Name;
        EXPECT_EQ(read, text) << c.Name;
    }
    QString read, error;
    EXPECT_FALSE(ReadScriptFile(home.FilePath("YOK.TXT"), read, error));
    EXPECT_FALSE(error.isEmpty());
}

class ScriptRunner : public ::testing::TestWithParam<TTestBackend> {
protected:
    TTestDatabase db{GetParam()};
    std::unique_ptr<TConnection> conn = db.Connect();
};

TEST_P(ScriptRunner, CreationDropsBannerLinesAndLogsAFailingBatchWithItsLines) {
    // A bare GO ends four batches. The third holds NOT A STATEMENT and the indented GO, which ends
    // nothing; it fails and logs the error, its two lines and an empty one, hence 4 entries. The
    // failed batch still counts and the run goes on, so both INSERTs arrive.
    const QString script = "/* Object: banner */ NOT SQL\r\n"
                           "CREATE TABLE SCRIPT_A (X INTEGER)\r\n"
                           "GO\r\n"
                           "-- a comment goes with the next batch\r\n"
                           "INSERT INTO SCRIPT_A (X) VALUES (1)\r\n"
                           "GO\r\n"
                           "NOT A STATEMENT\r\n"
                           " GO\r\n"
                           "GO\r\n"
                           "INSERT INTO SCRIPT_A (X) VALUES (2)\n"
                           "GO\r\n"
                           "CREATE TABLE SCRIPT_NEVER (X INTEGER)\r\n";
    QStringList log;
    EXPECT_EQ(RunScriptBatches(*conn, script, TScriptVariant::Creation, log), 4);
    EXPECT_EQ(CountRows(*conn, "SCRIPT_A"), 2);
    EXPECT_FALSE(HasTable(*conn, "SCRIPT_NEVER")) << "lines after the last GO never run";
    ASSERT_EQ(log.size(), 4) << log.join('|').toStdString();
    EXPECT_TRUE(log[0].startsWith("Hata : ") && log[0].size() > 7);
    EXPECT_EQ(log.mid(1), QStringList({"NOT A STATEMENT", " GO", ""}));
}

TEST_P(ScriptRunner, UpdateSendsEveryLineAndLogsTheErrorTextAlone) {
    // The banner alone is batch one and fails, the CREATE together with the lower-case go is batch
    // two and fails as a whole, and batch three succeeds: 3 batches, 2 log lines.
    const QString script = "/* Object: banner */ NOT SQL\r\n"
                           "GO\r\n"
                           "CREATE TABLE UPD_A (X INTEGER)\r\n"
                           "go\r\n"
                           "GO\r\n"
                           "CREATE TABLE UPD_B (X INTEGER)\r\n"
                           "GO\r\n";
    QStringList log;
    EXPECT_EQ(RunScriptBatches(*conn, script, TScriptVariant::Update, log), 3);
    ASSERT_EQ(log.size(), 2) << log.join('|').toStdString();
    for (const QString &line : log) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.startsWith("Hata : "));
    }
    EXPECT_FALSE(HasTable(*conn, "UPD_A")) << "\"go\" is no batch end";
    EXPECT_TRUE(HasTable(*conn, "UPD_B"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ScriptRunner, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST(ScriptLog, IsSavedInTheTurkishCodePageWithWindowsLineEnds) {
    TTempHome home;
    SaveScriptLog({"Hata : şğü", "SELECT 1", ""});
    // A line end follows every entry, the last included, so the empty third entry shows as a
    // second \r\n in a row.
    EXPECT_EQ(
        FileBytes(ScriptLogFileName()),
        EncodeText(QString::fromUtf8("Hata : şğü\r\nSELECT 1\r\n\r\n"), TCodePage::Windows1254));
    SaveScriptLog({});
    EXPECT_TRUE(QFileInfo::exists(ScriptLogFileName()));
    EXPECT_TRUE(FileBytes(ScriptLogFileName()).isEmpty()) << "an empty run leaves an empty file";
}

} // namespace
