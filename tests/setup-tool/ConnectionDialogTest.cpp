/*
 * Checks that the connection dialog takes a connection string apart into its fields, builds it
 * again from them, and refuses or tests what was entered. The prompt is scripted, so its messages
 * can be compared.
 */
#include "core/widgets/ConnectionDialog.h"
#include "setup-tool/SetupConnection.h"
#include "tests/setup-tool/SetupTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

class ConnectionDialog : public ::testing::Test {
protected:
    TTempHome home;
    TScriptedPrompt prompt;
    TPromptScope scope{prompt};
};

TEST_F(ConnectionDialog, IsPresetFromTheStringAndGivesItBackWithTheKeysItDoesNotEdit) {
    // Server and Initial Catalog are accepted as other names for Host and Database, and the string
    // returned uses the latter. The password keeps its own equals sign, so only the first one
    // separates key and value.
    TfrmConnection dialog("provider=postgresql;Server=db1;Port=6543;Initial Catalog=FIRMA;"
                          "User ID=u;Password=p=1;Application Name=Kasa");
    EXPECT_EQ(dialog.cmbProvider->currentText(), "PostgreSQL");
    EXPECT_EQ(dialog.edtHost->text(), "db1");
    EXPECT_EQ(dialog.edtPort->value(), 6543);
    EXPECT_EQ(dialog.edtDatabase->text(), "FIRMA");
    EXPECT_EQ(dialog.edtPassword->text(), "p=1");
    EXPECT_EQ(dialog.edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.ConnectionString(), "Provider=PostgreSQL;Host=db1;Port=6543;Database=FIRMA;"
                                         "User ID=u;Password=p=1;Application Name=Kasa");

    // Index 0 is SQLite. Host, port, user and password then drop out of the string, the path is
    // trimmed, and Application Name, which has no field, stays.
    dialog.cmbProvider->setCurrentIndex(0);
    dialog.edtDataSource->setText(" /srv/talvo/FIRMA.db ");
    EXPECT_EQ(dialog.ConnectionString(),
              "Provider=SQLite;Data Source=/srv/talvo/FIRMA.db;Application Name=Kasa");
}

TEST_F(ConnectionDialog, RefusesAValueThatWouldSplitTheString) {
    TfrmConnection dialog("Provider=PostgreSQL;Host=h");
    // Unchecked, the part after the semicolon would be read as a second Database key.
    dialog.edtPassword->setText("a;Database=postgres");
    dialog.btnOk->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.Messages(),
              QStringList({"Bağlantı Bilgilerinde ';' Karakteri Kullanılamaz.!"}));
    dialog.edtPassword->setText("a");
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ConnectionDialog, TheTestTellsWhetherTheConnectionOpens) {
    QDir().mkpath(home.FilePath("data"));
    struct TCase {
        // An existing directory counts as a source that opens; a missing file must fail.
        QString Source;
        const char *Message;
    } cases[] = {{home.FilePath("data"), "Bağlantı Başarılı."},
                 {home.FilePath("yok.db"), "Bağlantı Kurulamadı.!\r\nHata : "}};
    for (const TCase &c : cases) {
        prompt.ClearCalls();
        TfrmConnection dialog("Provider=SQLite;Data Source=" + c.Source, nullptr,
                              TestSetupConnection);
        dialog.btnTestClick();
        ASSERT_EQ(prompt.CallsOf(TPromptCall::TKind::SystemMessage).size(), 1u);
        EXPECT_TRUE(prompt.LastMessage().startsWith(QString::fromUtf8(c.Message)));
    }
    EXPECT_FALSE(QFile::exists(home.FilePath("yok.db"))) << "testing never makes a database";
}

} // namespace
