/*
 * Holds the checks that several one-name cards have in common, written against a description of
 * the card instead of a particular class. A derived fixture supplies that description and creates
 * its form; the macro at the end turns each shared check into a test and runs it for every
 * backend. Before each test a fresh database, user, form record and action are set up, and the
 * global ones are cleared afterwards. The checks grant rights first, then add rows, then open the
 * form.
 */
#pragma once
// The checks the one-name code-table cards share (price groups, shelves,
// manufacturers): each card's test file runs them with its own names and texts.
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/forms/KodTanim.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "stock/StockForms.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace kodad {
// The session, the current user and the permission row all use this number. They must agree, or
// the rights granted would belong to someone else.
constexpr int kUser = 4;

// What a test knows of one card, written out as the card must show it.
struct TCard {
    // Compared with the class name in the meta-object, so it must match the spelling of the C++
    // class exactly.
    const char *ClassName; // "TfrmStokReyonTanim"
    const char *FormName;
    const char *Caption;
    const char *Table;      // "TBL_STOK_REYON"
    // Carries the number suffix used in calls. The failure check cuts it off, because the
    // catalogue is searched by the bare name.
    const char *InsertProc; // "SP_STOK_REYON_INSERT;1"
    const char *Param;      // "@REYONADI"
    const char *Column;     // "REYONADI"
    const char *EditName;   // "edtReyon"
    const char *EmptyMessage;
    // The text before the database error. The error is appended directly, so any line break or
    // label between the two must already be in here.
    const char *FailureMessage;
    // Compared as a whole list, so the order counts as well as the names.
    QStringList VisibleFields;
};

// Deletes the form when the test leaves its scope, also after a failed assertion. The QPointer
// turns null if the form is destroyed earlier, so it is not deleted twice.
template <class TForm> struct THolder {
    QPointer<TForm> Form;
    explicit THolder(TForm *AForm) : Form(AForm) {}
    ~THolder() { delete Form.data(); }
    TForm *operator->() const { return Form.data(); }
};

// Base fixture for one card. The shared checks are plain methods here, so a derived fixture can
// call them from its own tests, and they reach the card through Card() and Create().
class KodAdFixture : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Asked for again at each use, so it should return one lasting description and not a reference
    // to a temporary.
    virtual const TCard &Card() const = 0;
    virtual TfrmKodAdTanim *Create(TConnection *AConn) const = 0;

    // The order matters: the connection needs the database, the form record needs the connection,
    // and the action needs the form record's ID. Card() is virtual and can be called here because
    // the derived object is complete by now; in a constructor it would not be.
    void SetUp() override {
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", Card().FormName}}));
        OnlyAction(Card().FormName, formId, &owner);
    }
    // The action list and current user are global and would otherwise reach into the next test.
    // The list is emptied while owner, which was handed to OnlyAction, still exists.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }
    // Makes sure the user exists before the permission row refers to it. Insert and update follow
    // the arguments, while browse, delete and print are granted regardless.
    void Grant(bool insert, bool update) {
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser},
                  {"@FORMID", formId},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", update},
                  {"@ISDELETE", true},
                  {"@ISPRINT", true}});
    }
    // Inserts through the card's own procedure with the name as its one parameter. The result
    // serves as the new row's ID.
    qint64 Add(const QString &AName) {
        return CallProc(*conn, Card().InsertProc, {{Card().Param, AName}});
    }
    // The stored names in ID order.
    QStringList Names() {
        TQuery q(conn.get());
        // Table and column names cannot be bound as parameters, so they are placed in the text.
        // Sorting by ID puts the newest row last and keeps a renamed row in its place.
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(Card().Column, Card().Table));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName(Card().Column).AsString();
        return rows;
    }
    TfrmKodAdTanim *NewForm() { return Create(conn.get()); }
    // A running total, so checks compare it with an earlier reading and not with a fixed number.
    int Alerts() { return module.AlertOk()->ShownCount(); }

    void TheCardShowsItsRowsAndDisablesSearchAndPrint() {
        Grant(true, true);
        Add("BİR");
        const qint64 last = Add("İKİ");
        THolder<TfrmKodAdTanim> form(NewForm());
        EXPECT_EQ(form->objectName(), QString::fromUtf8(Card().FormName));
        EXPECT_EQ(form->windowTitle(),
                  QString::fromUtf8(Card().Caption) + QStringLiteral(" [ Kayıt Sayısı : 2 ]"));
        EXPECT_EQ(form->edtID->text().toLongLong(), last);
        EXPECT_EQ(form->edtAd->objectName(), QString::fromUtf8(Card().EditName));
        EXPECT_EQ(form->edtAd->text(), QStringLiteral("İKİ"));
        EXPECT_EQ(form->edtAd->maxLength(), 20);
        EXPECT_FALSE(form->btnSearch->isEnabled());
        // Print stays disabled although Grant has just given the print right, so the card itself
        // switches it off.
        EXPECT_FALSE(form->btnPrint->isEnabled());
        EXPECT_EQ(form->grdList->VisibleFields(), Card().VisibleFields);
    }

    void ANameOfNothingOrOfSpacesIsRefused() {
        Grant(true, true);
        THolder<TfrmKodAdTanim> form(NewForm());
        // Nothing, spaces, and a tab with a space: all three count as blank.
        for (const char *name : {"", "   ", "\t "}) {
            SCOPED_TRACE(name);
            // Clears the prompts of the round before, so the single error box counted below
            // belongs to this save.
            prompt.Scripted().ClearCalls();
            form->btnNew->click();
            form->edtAd->setText(QString::fromLatin1(name));
            EXPECT_FALSE(form->btnSaveClick());
            ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
            EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
            EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(Card().EmptyMessage));
            EXPECT_EQ(form->edtAd->text(), QString::fromLatin1(name)) << "what was typed stays";
        }
        EXPECT_TRUE(Names().isEmpty());
        EXPECT_FALSE(conn->InTransaction());
    }

    void NewRowsAreSavedAsTypedChangedRowsKeepTheirPlace() {
        Grant(true, true);
        const qint64 first = Add("BİR");
        THolder<TfrmKodAdTanim> form(NewForm());
        // Raised by one in step with each save, so the two new names must bring exactly two more
        // alerts.
        int alerts = Alerts();
        // The second name has a space on both sides and must come back with them, from the table
        // as well as in the edit. Blanks are refused when they are all there is, but not trimmed
        // from a real name.
        for (const char *name : {"İKİ", " ÜÇ "}) { // sent untrimmed
            SCOPED_TRACE(name);
            form->btnNew->click();
            EXPECT_TRUE(form->edtAd->text().isEmpty());
            form->edtAd->setText(QString::fromUtf8(name));
            ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
            EXPECT_EQ(Names().last(), QString::fromUtf8(name));
            EXPECT_EQ(form->edtAd->text(), QString::fromUtf8(name)) << "on the new, last row";
            EXPECT_EQ(Alerts(), ++alerts);
        }
        // Back to the oldest row to test an update. BİR becomes ÇOK and stays first in ID order,
        // ahead of the two names added later.
        form->FindID(QString::number(first));
        form->edtAd->setText("ÇOK");
        ASSERT_TRUE(form->btnSaveClick());
        EXPECT_EQ(Names(), (QStringList{"ÇOK", "İKİ", " ÜÇ "}));
        EXPECT_EQ(form->edtID->text().toLongLong(), first) << "back on the changed row";
        // The bookmark must be gone once the card has returned to the changed row.
        EXPECT_FALSE(form->SavedBookmark.isValid());

        // A second form reads the rows afresh, so its count of 3 and its first row show what was
        // stored, not what the first form still held.
        THolder<TfrmKodAdTanim> again(NewForm());
        EXPECT_EQ(again->windowTitle(),
                  QString::fromUtf8(Card().Caption) + QStringLiteral(" [ Kayıt Sayısı : 3 ]"));
        again->btnFirst->click();
        EXPECT_EQ(again->edtAd->text(), QStringLiteral("ÇOK"));
        EXPECT_EQ(again->edtID->text().toLongLong(), first);
    }

    void ADatabaseFailureWritesNothingAndNamesTheCard() {
        Grant(true, true);
        THolder<TfrmKodAdTanim> form(NewForm());
        TProcCatalogue &cat = TProcCatalogue::Company();
        // Keeps the part before the semicolon: SP_STOK_REYON_INSERT;1 becomes
        // SP_STOK_REYON_INSERT.
        const QString procName = QString::fromUtf8(Card().InsertProc).section(';', 0, 0);
        const TProcDef saved = *cat.Find(procName);
        TProcDef failing = saved;
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES ('YARIM')").arg(Card().Table, Card().Column);
        // Writes a row and then raises, so that there is something to roll back. Failing at once
        // would leave the table empty even without a rollback. The lambda keeps its own copy of
        // the statement.
        failing.Body = [sql](TProcContext &ctx) {
            ctx.Conn.Exec(sql).finish();
            ctx.Raise("tablo kilitli");
        };
        cat.Register(failing);
        form->btnNew->click();
        form->edtAd->setText("YENİ");
        const bool ok = form->btnSaveClick();
        // The catalogue is shared, so the real procedure returns before the checks, and nothing
        // between the swap and this line leaves the test early.
        cat.Register(saved);
        EXPECT_FALSE(ok);
        EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QString::fromUtf8(Card().FailureMessage) + QStringLiteral("tablo kilitli"));
        EXPECT_TRUE(Names().isEmpty()) << "the half-done insert is rolled back";
        EXPECT_EQ(form->edtAd->text(), QStringLiteral("YENİ"));
        // The record was never saved, so it must not show an ID, while the typed name stays for
        // another try.
        EXPECT_TRUE(form->edtID->text().isEmpty());
        EXPECT_FALSE(conn->InTransaction());
    }

    void DeleteRemovesTheRowAndWritesNoChangeLogRow() {
        Grant(true, true);
        const qint64 first = Add("BİR");
        Add("İKİ");
        THolder<TfrmKodAdTanim> form(NewForm());
        // Set before the click, since the confirmation is asked during it. The card stands on the
        // last row, so İKİ is deleted and the card moves to BİR.
        prompt.Scripted().AnswerQuestion(true);
        form->btnDelete->click();
        EXPECT_EQ(Names(), QStringList{"BİR"});
        EXPECT_EQ(form->edtID->text().toLongLong(), first);
        EXPECT_EQ(form->edtAd->text(), QStringLiteral("BİR"));
        EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    }

    void TheRegistryOpensTheCardOnTheCompanyConnection() {
        Grant(true, true);
        Add("BİR");
        // The registry is given just a form name, so the card has to use the module's connection,
        // which is opened here on the same test database.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        RegisterStockForms();
        QPointer<QWidget> opened = FormRegistry().OpenForm(Card().FormName);
        auto *form = qobject_cast<TfrmKodAdTanim *>(opened.data());
        ASSERT_NE(form, nullptr);
        // The cast to the common base would accept any of these cards, so the actual class is
        // checked by name.
        EXPECT_STREQ(form->metaObject()->className(), Card().ClassName);
        EXPECT_EQ(form->edtAd->text(), QStringLiteral("BİR"));
        // The registry knows the open form by its name and must forget it once it is deleted, or
        // it would hand out a dead pointer.
        EXPECT_EQ(FormRegistry().Instance(Card().FormName), form);
        delete opened.data();
        EXPECT_EQ(FormRegistry().Instance(Card().FormName), nullptr);
        module.connDB->Close();
    }

    // Members are destroyed in reverse order, so the prompt script, being first, outlasts the
    // rest.
    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db, so the connection is gone before the test database it belongs to.
    std::unique_ptr<TConnection> conn;
    // Filled in SetUp with the ID of the card's form record, and used by Grant to tie the
    // permission row to that form.
    int formId = 0;
    QObject owner;
};
} // namespace kodad

// The shared checks as tests of one card's fixture.
#define KODAD_SHARED_TESTS(Fixture)                                                                \
    TEST_P(Fixture, TheCardShowsItsRowsAndDisablesSearchAndPrint) {                                \
        TheCardShowsItsRowsAndDisablesSearchAndPrint();                                            \
    }                                                                                              \
    TEST_P(Fixture, ANameOfNothingOrOfSpacesIsRefused) {                                           \
        ANameOfNothingOrOfSpacesIsRefused();                                                       \
    }                                                                                              \
    TEST_P(Fixture, NewRowsAreSavedAsTypedChangedRowsKeepTheirPlace) {                             \
        NewRowsAreSavedAsTypedChangedRowsKeepTheirPlace();                                         \
    }                                                                                              \
    TEST_P(Fixture, ADatabaseFailureWritesNothingAndNamesTheCard) {                                \
        ADatabaseFailureWritesNothingAndNamesTheCard();                                            \
    }                                                                                              \
    TEST_P(Fixture, DeleteRemovesTheRowAndWritesNoChangeLogRow) {                                  \
        DeleteRemovesTheRowAndWritesNoChangeLogRow();                                              \
    }                                                                                              \
    TEST_P(Fixture, TheRegistryOpensTheCardOnTheCompanyConnection) {                               \
        TheRegistryOpensTheCardOnTheCompanyConnection();                                           \
    }                                                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Fixture, ::testing::ValuesIn(TestBackends()),               \
                             [](const auto &i) { return std::string(BackendName(i.param)); })
