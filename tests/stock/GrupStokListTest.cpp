/*
 * Runs the stock group list form against the test backends. Groups go in through the stored
 * procedure, the form is built on the same connection, and the checks read its grid and the
 * caller's edits. A form needs EnsureCreated before its grid or search edits are used.
 */
#include "core/db/Connection.h"
#include "core/widgets/ListGrid.h"
#include "stock/codes/GrupLists.h"
#include "tests/stock/StockListFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {
class GrupStokList : public StockListFixture {
protected:
    // Hands back the procedure's result, which the first test expects to find in the caller's ID
    // edit after Confirm.
    qint64 Add(const char *ANo, const char *AName, double AKar) {
        return CallProc(*conn, "SP_STOK_GRUP_INSERT;1",
                        {{"@GRUPNO", ANo}, {"@GRUPADI", AName}, {"@KARYUZDE", AKar}});
    }
};

TEST_P(GrupStokList, TheListShowsTheGroupsAndHandsTheChosenOneToTheCaller) {
    Add("10", "MEYVE", 10);
    const qint64 sebze = Add("20", "SEBZE", 12.5);
    TfrmlstGrupStok list(nullptr, conn.get());
    list.EnsureCreated();
    EXPECT_EQ(list.objectName(), QStringLiteral("frmlstGrupStok"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Stok Grup Listesi"));
    EXPECT_EQ(list.grdList->VisibleFields(), (QStringList{"GRUPNO", "GRUPADI", "KARYUZDE"}));
    ASSERT_EQ(list.grdList->RowCount(), 2);

    QLineEdit edtID, edtText;
    list.SetParameters(&edtID, "ID", &edtText, "GRUPADI");
    // Rows count from zero, so row 1 is SEBZE, the second group added.
    list.grdList->FocusRow(1, true);
    list.Confirm();
    EXPECT_EQ(list.result(), int(QDialog::Accepted));
    EXPECT_EQ(edtID.text().toLongLong(), sebze);
    EXPECT_EQ(edtText.text(), QStringLiteral("SEBZE"));
}

// The name's search edit finds the text anywhere in the name.
TEST_P(GrupStokList, TheNameSearchNarrowsTheList) {
    Add("10", "MEYVE", 0);
    Add("20", "SEBZE", 0);
    Add("30", "KURU MEYVE", 0);
    TfrmlstGrupStok list(nullptr, conn.get());
    list.EnsureCreated();
    QLineEdit *search = list.SearchEdit("GRUPADI");
    ASSERT_NE(search, nullptr);
    const struct {
        const char *Text;
        int Rows;
    } cases[] = {{"MEYVE", 2}, {"SEB", 1}, {"YOK", 0}, {"", 3}, {"K*MEY", 1}};
    // One list serves all cases, so a case also shows that the narrowing before it is undone: YOK
    // leaves no row, yet the next case expects three. K*MEY finds KURU MEYVE alone, because MEYVE
    // has no K before MEY.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        search->setText(QString::fromUtf8(c.Text));
        list.edtDefaultKeyDown(search, Qt::Key_Return);
        EXPECT_EQ(list.grdList->RowCount(), c.Rows);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GrupStokList, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
