/*
 * Checks four code lists with one table-driven test: units, price groups, shelves and producers.
 * For each list it stores two rows through the list's insert procedure, opens the list on them,
 * checks captions and columns, and confirms the second row. The choice must arrive in two plain
 * line edits, which stand in for the controls of a calling card.
 */
#include "stock/codes/CodeLists.h"
#include "core/db/Connection.h"
#include "core/widgets/ListGrid.h"
#include "tests/stock/StockListFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
class CodeLists : public StockListFixture {};

// Each list shows its table's rows with the visible columns, and a choice
// writes the row's ID and text into the caller's edits.
TEST_P(CodeLists, EachListShowsItsColumnsAndHandsTheChosenRowToTheCaller) {
    // The lists are different classes, so Make builds the right one and the loop handles it
    // through the common base TfrmlstMain.
    struct Case {
        const char *FormName;
        const char *Caption;
        std::function<TfrmlstMain *(TConnection *)> Make;
        const char *InsertProc;
        const char *Param;
        const char *TextField;
        QStringList Visible;
        const char *FirstCaption; // readable where the list names no caption
    } cases[] = {
        {"frmlstBirim",
         "Birim Listesi",
         [](TConnection *c) { return new TfrmlstBirim(nullptr, c); },
         "SP_BIRIM_INSERT;1",
         "@BIRIM",
         "BIRIM",
         {"BIRIM", "EFATURAKODU"},
         "Birim"},
        {"frmlstFiyatGrup",
         "Fiyat Grup Listesi",
         [](TConnection *c) { return new TfrmlstFiyatGrup(nullptr, c); },
         "SP_STOK_FIYAT_GRUP_INSERT;1",
         "@GRUPADI",
         "GRUPADI",
         {"GRUPADI"},
         "Grup Adı"},
        {"frmlstReyon",
         "Reyon Listesi",
         [](TConnection *c) { return new TfrmlstReyon(nullptr, c); },
         "SP_STOK_REYON_INSERT;1",
         "@REYONADI",
         "REYONADI",
         {"REYONADI", "REYONKODU"},
         "Reyon Adı"},
        {"frmlstUretici",
         "Üretici Listesi",
         [](TConnection *c) { return new TfrmlstUretici(nullptr, c); },
         "SP_STOK_URETICI_INSERT;1",
         "@URETICIADI",
         "URETICIADI",
         {"URETICIADI"},
         "Üretici Adı"},
    };
    // All cases share one database, but each fills its own list through its own procedure, so the
    // count of exactly two rows holds every time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.FormName);
        CallProc(*conn, c.InsertProc, {{c.Param, "BİRİNCİ"}});
        const qint64 second = CallProc(*conn, c.InsertProc, {{c.Param, "İKİNCİ"}});
        std::unique_ptr<TfrmlstMain> list(c.Make(conn.get()));
        // Called before the first look at the list, so that its grid and rows are there to be
        // checked.
        list->EnsureCreated();
        EXPECT_EQ(list->objectName(), QString::fromLatin1(c.FormName));
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(list->grdList->VisibleFields(), c.Visible);
        const int first = list->grdList->ColumnOfField(c.Visible.first());
        // Stops before a negative column could be used to look up the heading.
        ASSERT_GE(first, 0);
        EXPECT_EQ(list->grdList->Model()->headerData(first, Qt::Horizontal).toString(),
                  QString::fromUtf8(c.FirstCaption));
        ASSERT_EQ(list->grdList->RowCount(), 2);

        QLineEdit edtID;
        QLineEdit edtText;
        // Names the field for each edit: the row's ID goes to the first and its text to the
        // second. This must be set before Confirm, which does the writing.
        list->SetParameters(&edtID, "ID", &edtText, c.TextField);
        // Rows count from 0, so this is İKİNCİ. Choosing the second row shows that the focused row
        // is handed over and not simply the first.
        list->grdList->FocusRow(1, true);
        list->Confirm();
        EXPECT_EQ(list->result(), int(QDialog::Accepted));
        EXPECT_EQ(edtID.text().toLongLong(), second);
        EXPECT_EQ(edtText.text(), QStringLiteral("İKİNCİ"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CodeLists, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
