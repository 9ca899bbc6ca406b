/*
 * Prepares everything a code card needs before it can be opened and clears the global parts again
 * afterwards. SetUp works in a fixed order: folders, schema registration, database and connection,
 * user, and last the form's row, whose ID feeds both the action and the rights. A derived fixture
 * supplies the form's name and adds its own rows after calling this SetUp. The unnamed namespace
 * gives each test source its own copy of these types.
 */
#pragma once
// The fixture the code cards' tests share: a fresh company database, a user
// with every right on the card's form, its catalogue action, a temporary
// program folder and a scripted prompt.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/Query.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr int kUser = 4;

// Owns a card for the length of a scope. Form is public so that a test can also pass the card
// itself on, as in *form.Form.
template <class TForm> struct THolder {
    QPointer<TForm> Form;
    explicit THolder(TForm *AForm) : Form(AForm) {}
    ~THolder() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
};

class CardFixture : public ::testing::TestWithParam<TTestBackend> {
protected:
    virtual const char *FormName() const = 0;
    void SetUp() override {
        // A failed assertion ends this function at once, and the test body is then not run.
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // Sends user settings in INI format to the temporary folder, so no test reads or changes
        // the real ones. Qt applies the path only to QSettings objects created afterwards, so this
        // comes before any card.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", FormName()}}));
        OnlyAction(FormName(), formId, &owner);
        GrantEveryRight(*conn, kUser, formId);
    }
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }
    void SetMuhasebe(const char *AValue) {
        // Inserts the setting the first time and updates it later, so a test may switch from "0"
        // to "1" without leaving two rows of the same name.
        TQuery q(conn.get());
        q.SetSQL("SELECT ID FROM TBL_SETTINGS WHERE NAME = 'MUHASEBE'");
        q.Open();
        if (q.Eof())
            CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "MUHASEBE"}, {"@VALUE", AValue}});
        else
            conn->Exec("UPDATE TBL_SETTINGS SET VALUE = ? WHERE NAME = 'MUHASEBE'",
                       {QString::fromLatin1(AValue)})
                .finish();
    }
    // The columns of one stored row, joined by "|"; "<null>" for NULL.
    QString Row(const char *ATable, qint64 AID, const QStringList &AColumns) {
        TQuery q(conn.get());
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // they come from the tests themselves.
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE ID = %3")
                     .arg(AColumns.join(','), QString::fromLatin1(ATable))
                     .arg(AID));
        q.Open();
        if (q.Eof())
            return QStringLiteral("<none>");
        QStringList values;
        for (const QString &c : AColumns) {
            const TField f = q.FieldByName(c);
            values << (f.IsNull() ? QStringLiteral("<null>") : f.AsString());
        }
        return values.join('|');
    }
    int Alerts() { return module.AlertOk()->ShownCount(); }
    QString LastMessage() { return prompt.Scripted().LastMessage(); }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    // Declared after the database, so the connection is destroyed first.
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    QObject owner;
};
} // namespace
