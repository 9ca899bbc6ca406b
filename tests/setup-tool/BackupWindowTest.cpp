/*
 * Runs the backup window against a test database, with a temporary home for the settings file and
 * a scripted prompt in place of the user. A test writes the settings, builds the window, queues
 * the answer to its question and then starts the backup. The outcome is read from fBok, the
 * messages, the folder and the settings file, where a finished backup leaves a note.
 */
#include "setup-tool/BackupWindow.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The entries of section NOTES as the file holds them.
QStringList Notes(const QString &iniFile) {
    // The file is read as plain text, so the tests see each entry exactly as it was written.
    const QString text = QString::fromUtf8(FileBytes(iniFile));
    const int at = text.indexOf("[NOTES]");
    if (at < 0)
        return {};
    QStringList notes;
    // The 7 is the length of "[NOTES]", so the text starts right after the heading. The rest of
    // that line is empty and is skipped like any blank line; the next heading ends the section.
    for (const QString &line : text.mid(at + 7).split(QRegularExpression("\r?\n"))) {
        if (line.startsWith('['))
            break;
        if (!line.trimmed().isEmpty())
            notes << line;
    }
    return notes;
}

class BackupWindow : public ::testing::Test {
protected:
    // Checked after each test: the window may ask nothing that was not scripted, and each queued
    // answer must have been used.
    void TearDown() override {
        EXPECT_TRUE(prompt.UnexpectedCalls().isEmpty())
            << prompt.UnexpectedCalls().join('|').toStdString();
        EXPECT_EQ(prompt.UnusedAnswers(), 0);
    }

    // The order of the members matters: each scope refers to the object declared before it, and
    // folder is made from home.
    TTempHome home;
    TScriptedPrompt prompt;
    TPromptScope scope{prompt};
    TTestPlatform platform;
    TPlatformScope platformScope{platform};
    TTestDatabase db;
    QString folder = home.FilePath("yedek");
};

TEST_F(BackupWindow, ABackupIsTakenIntoTheFolderAndNotedBeforeTheUpdate) {
    QDir().mkpath(folder);
    // The setting has to be written before the window is built, because the window fills its
    // folder field from it.
    WriteIni("DB", "BACKUPDIRECTORY", folder);
    Yonetim::TfrmBackup window(db.ConnectionString());
    EXPECT_EQ(window.edtBackupDir->text(), folder);
    EXPECT_FALSE(window.lblDataFile->text().isEmpty());
    EXPECT_TRUE(window.btnLogClear->isHidden());
    // The question comes up while btnBackupClick runs, so the answer must be waiting beforehand.
    prompt.AnswerQuestion(true);
    window.btnBackupClick();
    ASSERT_TRUE(window.fBok) << prompt.Messages().join('|').toStdString();

    const QStringList files = QDir(folder).entryList({"*.BAK"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString done = QString::fromUtf8("İsimli Dosyaya Veri Tabanı Yedeği Alındı.");
    // The message puts an empty line between file name and text, whereas the label joins them
    // directly.
    EXPECT_EQ(prompt.Messages(), QStringList({files[0] + "\r\n\r\n" + done}));
    EXPECT_EQ(window.lblInfo->text(), files[0] + done);
    const QStringList notes = Notes(home.FilePath("Ayarlar.ini"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(QRegularExpression("^[0-9]+_[0-9]{6}=").match(notes[0]).hasMatch())
        << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith("=" + folder + "/" + files[0] +
                                  QString::fromUtf8(" Dosyasına Güncelleme Öncesi Yedek Alındı.")));
}

// The folder is not created in this test, yet a No and a failed connection give no message about
// it, so both end before the folder is checked. An invalid folder gives the message, and its value
// is still written to the settings.
TEST_F(BackupWindow, NoBackupIsCountedWhenRefusedOrImpossible) {
    struct TCase {
        const char *Name;
        bool Connects, Yes;
        QString Folder;
        QStringList Messages;
        const char *WrittenFolder; // nullptr: the key stays unwritten
    } cases[] = {
        {"No to the question", true, false, folder, {}, nullptr},
        {"a folder that does not exist",
         true,
         true,
         home.FilePath("yok"),
         {"Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"},
         "yok"},
        {"an empty folder field",
         true,
         true,
         "  ",
         {"Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"},
         "  "},
        {"no connection", false, true, folder, {}, nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        prompt.ClearCalls();
        // A known old value makes it visible whether the window wrote the key in this case.
        WriteIni("DB", "BACKUPDIRECTORY", "ONCEKI");
        Yonetim::TfrmBackup window(c.Connects
                                       ? db.ConnectionString()
                                       : "Provider=SQLite;Data Source=" + home.FilePath("yok.db"));
        if (!c.Connects) {
            EXPECT_EQ(window.edtBackupDir->text(), "");
            EXPECT_EQ(window.lblDataFile->text(), "");
        }
        window.edtBackupDir->setText(c.Folder);
        prompt.AnswerQuestion(c.Yes);
        window.btnBackupClick();
        EXPECT_FALSE(window.fBok);
        EXPECT_EQ(prompt.Messages(), c.Messages);
        const QString written = ReadIni("DB", "BACKUPDIRECTORY");
        if (c.WrittenFolder)
            EXPECT_TRUE(written.endsWith(QString(c.WrittenFolder).trimmed()))
                << written.toStdString();
        else
            EXPECT_EQ(written, "ONCEKI");
        EXPECT_TRUE(Notes(home.FilePath("Ayarlar.ini")).isEmpty());
    }
}

// The dialog result does not tell whether a backup was made: after a No the window still closes
// with Accepted. Only fBok gives the answer.
TEST_F(BackupWindow, KapatLeavesWithCancelAndYedekAlWithOk) {
    Yonetim::TfrmBackup closed(db.ConnectionString());
    closed.btnClose->click();
    EXPECT_EQ(closed.result(), QDialog::Rejected);
    Yonetim::TfrmBackup refused(db.ConnectionString());
    prompt.AnswerQuestion(false);
    refused.btnBackup->click();
    EXPECT_EQ(refused.result(), QDialog::Accepted);
    EXPECT_FALSE(refused.fBok);
    EXPECT_FALSE(refused.ConnDB().Connected()) << "closing disconnects";
}

} // namespace
