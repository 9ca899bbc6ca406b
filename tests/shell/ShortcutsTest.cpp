/*
 * Tests the dialog that keeps an external program and its caption in the settings and starts a
 * program as soon as it is chosen. The home folder is temporary, the prompt supplies the file
 * choice and the starter records each start. TearDown checks for each test that the dialog's
 * global pointer is cleared and that no unexpected prompt came up.
 */
#include "shell/Shortcuts.h"
#include "core/config/Settings.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
class ShortcutDialog : public ::testing::Test {
protected:
    void SetUp() override { form = new TfrmUygulamaKisayolu; }
    void TearDown() override {
        // Does nothing if the dialog has already been freed. A deferred delete that is still
        // pending is delivered next, before the global pointer is checked.
        delete form.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmUygulamaKisayolu, nullptr);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    }
    TTempHome home;
    TPromptScope prompt;
    TRecordingStarter starter;
    QPointer<TfrmUygulamaKisayolu> form;
};
} // namespace

TEST_F(ShortcutDialog, TamamKeepsTheProgramAndTheCaption) {
    form->edtAciklama->setText("KART\r\n ÖDEME");
    form->edtUygulama->setText("/opt/pos/kart");
    form->btnOk->click();
    EXPECT_EQ(ReadIni("APP", "UYGULAMA"), "/opt/pos/kart");
    // A line break would start another line of the settings file.
    EXPECT_FALSE(ReadIni("APP", "UYGULAMAACIKLAMA").isEmpty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(ShortcutDialog, KapatWritesNothing) {
    form->edtUygulama->setText("/opt/pos/kart");
    form->btnClose->click();
    EXPECT_EQ(ReadIni("APP", "UYGULAMA"), "");
    EXPECT_EQ(ReadIni("APP", "UYGULAMAACIKLAMA"), "");
}

TEST_F(ShortcutDialog, AChosenProgramIsStartedAtOnce) {
    const QString program = home.FilePath("terazi");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    prompt.Scripted().AnswerFile(program);
    form->btnUygulama->trigger();
    EXPECT_EQ(form->edtUygulama->text(), program);
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, program);

    // An empty answer is what a cancelled file choice looks like. The field keeps its path and the
    // number of starts stays 1.
    prompt.Scripted().AnswerFile("");
    form->btnUygulama->trigger(); // cancelled: nothing changes
    EXPECT_EQ(form->edtUygulama->text(), program);
    EXPECT_EQ(starter.Calls.size(), 1u);
}
