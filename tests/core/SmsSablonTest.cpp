/*
 * Checks the SMS templates kept per kind, first through SmsSablonOf and then through the editor
 * form, once for each database backend. Each test gets its own database and connection, and a
 * scripted prompt answers the form's questions. TearDown fails a test in which a prompt appeared
 * that was not scripted.
 */
#include "core/outside/SmsSablon.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
class SmsSablonTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    void TearDown() override {
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
    }
    // Writes through the stored procedure directly, so the lookup can be tested without the form
    // and its question.
    void Store(const QString &ATip, const QString &ASablon) {
        CallProc(*conn, "SP_SMS_SABLON_INSERT_UPDATE;1", {{"@TIP", ATip}, {"@SABLON", ASablon}});
    }

    TPromptScope prompt;
    // Members are destroyed in reverse order, so the connection goes before the database it was
    // opened on.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

const QString kDefaultC =
    QStringLiteral("Sayın [CARIADI], [TARIH] Tarihi itibariyle [TUTAR] TL.Borcunuz Bulunmaktadır.");
} // namespace

TEST_P(SmsSablonTest, AKindKeepsOneTemplateAndAStoredEmptyOneStaysEmpty) {
    EXPECT_EQ(SmsSablonOf(*conn, "C"), kDefaultC);
    EXPECT_EQ(SmsSablonOf(*conn, "X"), QString());

    Store("C", "Sayın [CARIADI]");
    Store("F", "Fatura [TUTAR]");
    Store("C", "Borç [TUTAR] / [TUTAR]");
    // Three stores but two kinds: the second "C" replaced the first instead of adding a row.
    EXPECT_EQ(CountRows(*conn, "TBL_SMS_SABLON"), 2);
    EXPECT_EQ(SmsSablonOf(*conn, "C"), "Borç [TUTAR] / [TUTAR]");
    EXPECT_EQ(SmsSablonOf(*conn, "F"), "Fatura [TUTAR]");

    // The row still exists, so the lookup returns its empty text and does not fall back to the
    // default it gave before the first store.
    Store("C", "");
    EXPECT_EQ(SmsSablonOf(*conn, "C"), QString());
}

TEST_P(SmsSablonTest, TheEditorShowsTheKindsTextsAndSavesOnlyWhenConfirmed) {
    {
        // QPointer becomes null if the form is destroyed on its own, which turns the delete below
        // into a no-op instead of a double delete.
        QPointer<TfrmSmsSablon> form = new TfrmSmsSablon("C", nullptr, conn.get());
        EXPECT_EQ(form->lblInfo->text(),
                  QStringLiteral("*** PARAMETRELER ***\n* [CARIADI] Cari Adı\n* [TARIH] Günün "
                                 "Tarihi\n* [TUTAR] Borç Tutarı"));
        EXPECT_EQ(form->edtSablon->toPlainText(), kDefaultC);
        form->edtSablon->setPlainText("Sayın [CARIADI], ödeme bekliyoruz.");
        // The answer has to be queued before the click, because the question is asked inside the
        // handler. After a "no" the table must still be empty.
        prompt.Scripted().AnswerQuestion(false);
        form->btnKaydetClick();
        EXPECT_EQ(CountRows(*conn, "TBL_SMS_SABLON"), 0);
        prompt.Scripted().AnswerQuestion(true);
        form->btnKaydetClick();
        EXPECT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).back().text,
                  QStringLiteral("Şablonu Kaydetmek İstiyor musunuz?"));
        EXPECT_EQ(SmsSablonOf(*conn, "C"), "Sayın [CARIADI], ödeme bekliyoruz.");
        delete form.data();
    }
    // A stored template replaces the default; a kind of its own keeps nothing of "C".
    QPointer<TfrmSmsSablon> again = new TfrmSmsSablon("C", nullptr, conn.get());
    EXPECT_EQ(again->edtSablon->toPlainText(), "Sayın [CARIADI], ödeme bekliyoruz.");
    delete again.data();
    // A kind without built-in texts opens with both the parameter list and the template empty.
    QPointer<TfrmSmsSablon> other = new TfrmSmsSablon("Z", nullptr, conn.get());
    EXPECT_TRUE(other->lblInfo->text().isEmpty());
    EXPECT_TRUE(other->edtSablon->toPlainText().isEmpty());
    delete other.data();
}

INSTANTIATE_TEST_SUITE_P(Backends, SmsSablonTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
