/*
 * Drives the backup form against a SQLite test database, with a temporary folder as the target and
 * scripted answers in place of message boxes. A test calls Create(), queues its answer before the
 * click that asks for it, then reads the folder, the settings and the last message. The form is
 * not built in SetUp, so a test can write settings before it opens.
 */
#include "shell/Backup.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class BackupForm : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(TTestBackend::SQLite);
        conn = db->Connect();
        ASSERT_TRUE(folder.isValid());
    }
    // QPointer does not own the form, so it is deleted here, while the connection it was given
    // still exists. Pending deferred deletes are flushed before the checks, and the global
    // frmBackup must be null again so the next test starts without a form.
    void TearDown() override {
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmBackup, nullptr);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }
    void Create() { form = new TfrmBackup(conn.get()); }

    TTempHome home;
    TPromptScope prompt;
    QTemporaryDir folder;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    QPointer<TfrmBackup> form;
};
} // namespace

TEST_F(BackupForm, OpensWithTheRememberedFolderAndTheNames) {
    WriteIni("DB", "BACKUPDIRECTORY", folder.path());
    Create();
    EXPECT_EQ(frmBackup, form.data());
    EXPECT_EQ(form->edtBackupDir->text(), folder.path());
    EXPECT_EQ(form->pnlDataName->text(), conn->DatabaseName());
    EXPECT_TRUE(form->pnlLogName->text().endsWith("-wal"));
}

TEST_F(BackupForm, AnsweringNoLeavesTheSettingsFileUnchanged) {
    Create();
    form->edtBackupDir->setText(folder.path());
    prompt.Scripted().AnswerQuestion(false);
    form->btnBackupClick();
    // The key was never written in this test, so it reads back as empty text.
    EXPECT_EQ(ReadIni("DB", "BACKUPDIRECTORY"), "");
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(BackupForm, TheFolderIsRememberedEvenWhenItIsRefused) {
    Create();
    // This subfolder is never created, so the path is well formed but names no directory. The save
    // to the settings still happens.
    form->edtBackupDir->setText(folder.filePath("yok"));
    prompt.Scripted().AnswerQuestion(true);
    form->btnBackupClick();
    EXPECT_EQ(ReadIni("DB", "BACKUPDIRECTORY"), folder.filePath("yok"));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Lütfen Geçerli Bir Yedekleme Klasörü Belirtiniz.!"));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);
}

TEST_F(BackupForm, ABackupIsTakenAndNamedInTheStatusLineAndTheMessage) {
    Create();
    form->edtBackupDir->setText(folder.path());
    prompt.Scripted().AnswerQuestion(true);
    form->btnBackupClick();
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // Stops here on an empty folder, because first() below needs an element.
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(form->LastBackupFile(), QDir(folder.path()).filePath(files.first()));
    EXPECT_EQ(form->lblInfo->text(),
              files.first() + QStringLiteral("İsimli Dosyaya Veri Tabanı Yedeği Alındı."));
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              files.first() + QStringLiteral("\r\n\r\nİsimli Dosyaya Veri Tabanı Yedeği Alındı."));
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtOk);
}

TEST_F(BackupForm, TheLogShrinkAsksAndReportsItsEnd) {
    Create();
    // Answering No comes first, so the empty message list proves that nothing ran before the Yes.
    prompt.Scripted().AnswerQuestion(false);
    form->btnLogClearClick();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    prompt.Scripted().AnswerQuestion(true);
    form->btnLogClearClick();
    EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Log Temizleme İşlemi Tamamlandı."));
    EXPECT_FALSE(form->lblLogNote->text().isEmpty());
}
