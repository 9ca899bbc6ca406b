/*
 * Drives the document grid as a form and its user do: cells are set by grid address, keys are sent
 * to the grid or its open editor, and the cells, the cursor, the row visibility and the recorded
 * signals are compared. Grid row 0 is the header, so grid row r is row r - 1 of the Qt model and
 * view, while columns are the same in both. Column 3 holds the deletion mark, which hides a line
 * and takes it out of the numbering in column 0. The form's hooks are tested where they can refuse
 * a cell, a text, a key or a move.
 */
#include "core/widgets/DocumentGrid.h"
#include "core/text/Regional.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/NumberEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The calls of one signal with their arguments.
struct TSignalLog {
    // One entry per emission, holding the arguments in the signal's own order, so at(0).at(1) is
    // the second argument of the first call.
    std::vector<QVariantList> Calls;
    int count() const { return int(Calls.size()); }
    const QVariantList &at(int i) const { return Calls.at(size_t(i)); }
};

template <typename... Args>
void Record(TDocumentGrid &g, void (TDocumentGrid::*signal)(Args...), TSignalLog &log) {
    // The lambda writes into the caller's log by reference, so calls made after Record show up in
    // it at once, including those from SetCells.
    QObject::connect(&g, signal, [&log](Args... a) {
        log.Calls.push_back(QVariantList{QVariant::fromValue(a)...});
    });
}

// A document grid as the forms set it up: No, Kod, ID (hidden, read-only),
// IsDelete (hidden, read-only), then the form's own columns.
void SetUpColumns(TDocumentGrid &g, int lines = 5) {
    g.SetColCount(7);
    // The row count includes the header, so five lines need six rows.
    g.SetRowCount(lines + 1);
    const QStringList captions{"No", "Kod", "ID", "IsDelete", "Miktar", "Tarih", "Not"};
    for (int c = 0; c < captions.size(); ++c)
        g.SetCells(c, 0, captions[c]);
    g.HideColumn(2);
    g.SetColumnReadOnly(2, true);
    g.HideColumn(3);
    g.SetColumnReadOnly(3, true);
    g.SetColumnEditor(4, TGridEditor::Number);
    g.SetColumnEditor(5, TGridEditor::Date);
}

// Reads from row 1 on, hidden lines included: a deleted line shows up as an empty text in column 0
// and is not missing from the list.
QStringList Column(const TDocumentGrid &g, int col) {
    QStringList l;
    for (int r = 1; r < g.RowCount(); ++r)
        l << g.Cells(col, r);
    return l;
}

void PressKey(QWidget *w, int key, const QString &text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // sendEvent delivers before it returns, so a test can check the grid on its next line; only
    // what the grid itself puts off needs processEvents.
    QApplication::sendEvent(w, &press);
}

// Opens the editor of a cell and gives it back.
template <typename TEditor> TEditor *OpenEditor(TDocumentGrid &g, int col, int row) {
    g.SelectCell(col, row);
    g.edit(g.model()->index(row - 1, col));
    // Qt makes cell editors children of the viewport. The search returns the first one of the
    // type, or null when the cell did not open, so an editor left from an earlier cell must be
    // gone first.
    return g.viewport()->findChild<TEditor *>();
}

} // namespace

TEST(DocumentGrid, AddressesTheHeaderAsRowZeroAndIgnoresCellsOutside) {
    TDocumentGrid g;
    SetUpColumns(g);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.model()->rowCount(), 5);
    EXPECT_EQ(g.model()->headerData(4, Qt::Horizontal).toString(), "Miktar");
    g.SetCells(1, 2, "A1");
    g.SetObjects(1, 2, 42);
    EXPECT_EQ(g.Cells(1, 2), "A1");
    EXPECT_EQ(g.Objects(1, 2).toInt(), 42);
    // There are 7 columns and 6 rows here; writing to column 9 or row 99 changes nothing, and
    // reading there gives an empty text or an invalid object instead of failing.
    g.SetCells(9, 2, "x");
    g.SetCells(1, 99, "x");
    EXPECT_EQ(g.Cells(9, 2), "");
    EXPECT_EQ(g.Cells(1, 99), "");
    EXPECT_FALSE(g.Objects(1, 99).isValid());
    EXPECT_EQ(g.ColWidth(0), TDocumentGrid::FixedColWidth);
    EXPECT_TRUE(g.IsHiddenColumn(2));
    EXPECT_EQ(g.verticalHeader()->defaultSectionSize(), TDocumentGrid::DefaultRowHeight);
    EXPECT_EQ(g.horizontalHeader()->height(), TDocumentGrid::HeaderRowHeight);
}

TEST(DocumentGrid, DeletionMarkHidesTheRowAndTheLineNumbersSkipIt) {
    TDocumentGrid g;
    SetUpColumns(g);
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "4", "5"}));

    g.SetCells(3, 2, "1");
    EXPECT_TRUE(g.IsRowHidden(2));
    EXPECT_TRUE(g.isRowHidden(1)); // the view's row of grid row 2
    EXPECT_EQ(Column(g, 0), QStringList({"1", "", "2", "3", "4"}));
    EXPECT_FALSE(g.IsCellEditable(1, 2));

    // Marks set inside an update take effect at its end.
    g.BeginUpdate();
    g.SetCells(3, 4, "1");
    // View row 3 is grid row 4, whose mark has been written but not yet applied.
    EXPECT_FALSE(g.isRowHidden(3));
    g.EndUpdate();
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "", "2", "", "3"}));

    // With the filter off every line is shown and counted.
    g.SetFilterActive(false);
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "4", "5"}));
    g.SetFilterActive(true);
    EXPECT_TRUE(g.isRowHidden(1));

    // A mark taken back shows the line again.
    g.SetCells(3, 2, "");
    EXPECT_FALSE(g.isRowHidden(1));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "", "4"}));
}

TEST(DocumentGrid, RowsCarryTheirCellsAndObjectsWhenRowsAreInsertedAndRemoved) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    for (int r = 1; r <= 3; ++r) {
        g.SetCells(1, r, QString("K%1").arg(r));
        g.SetObjects(4, r, r * 10);
    }
    g.SetCells(3, 3, "1");
    // Two empty rows go in before row 2, so the old rows 2 and 3 become 4 and 5. The object 20 is
    // then found in row 4, and the deletion mark in row 5, which is view row 4.
    g.InsertRows(2, 2);
    EXPECT_EQ(Column(g, 1), QStringList({"K1", "", "", "K2", "K3"}));
    EXPECT_EQ(g.Objects(4, 4).toInt(), 20);
    EXPECT_TRUE(g.IsRowHidden(5)) << "the hidden line moved with its mark";
    EXPECT_TRUE(g.isRowHidden(4));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "4", ""}));

    // Takes out K1 and the two empty rows, which leaves K2 and K3 as rows 1 and 2.
    g.RemoveRows(1, 3);
    EXPECT_EQ(Column(g, 1), QStringList({"K2", "K3"}));
    EXPECT_EQ(g.Objects(4, 1).toInt(), 20);
    EXPECT_TRUE(g.isRowHidden(1));

    g.ClearRows();
    EXPECT_EQ(g.RowCount(), 1);
    EXPECT_EQ(g.Cells(1, 0), "Kod") << "the header stays";
    // Rows added after clearing have to come up blank; old texts or objects must not show again.
    g.SetRowCount(11);
    EXPECT_EQ(g.Cells(1, 1), "");
    EXPECT_FALSE(g.Objects(4, 1).isValid());
}

TEST(DocumentGrid, EnterMovesToTheNextEditableCellAndAppendsALineAtTheEnd) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    g.SetColumnEditor(6, TGridEditor::None); // "Not" not editable
    g.SetColumnReadOnly(5, true);            // nor the date
    g.SetCells(3, 2, "1");                   // line 2 deleted
    TSignalLog appended;
    Record(g, &TDocumentGrid::RowAppended, appended);

    g.SelectCell(1, 1);
    struct TStep {
        int col, row;
    };
    // Kod and Miktar are the editable columns; the deleted line is passed over.
    const std::vector<TStep> expected{{4, 1}, {1, 3}, {4, 3}, {1, 4}, {4, 4}};
    for (const TStep &step : expected) {
        PressKey(&g, Qt::Key_Return);
        EXPECT_EQ(g.Col(), step.col);
        EXPECT_EQ(g.Row(), step.row);
    }
    EXPECT_EQ(g.RowCount(), 5);
    ASSERT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.at(0).at(0).toInt(), 4);
    // Rows 1, 3 and 4 are counted and row 2 is not, so the new row 4 gets number 3.
    EXPECT_EQ(g.Cells(0, 4), "3");

    // The form's hook keeps a cell from being edited, and Enter passes it.
    g.OnCanEditCell = [](int col, int) { return col != 4; };
    g.SelectCell(1, 1);
    PressKey(&g, Qt::Key_Return);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 3);
}

TEST(DocumentGrid, EnterWithoutAnyEditableColumnAddsNoLine) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    for (int c = 1; c < g.ColCount(); ++c)
        g.SetColumnReadOnly(c, true);
    g.SelectCell(1, 2);
    // No cell can take the cursor, not even in a new line, so the step reports failure and the
    // count stays at the header and two lines.
    EXPECT_FALSE(g.AdvanceCell());
    EXPECT_EQ(g.RowCount(), 3);
}

TEST(DocumentGrid, NumberCellsAreEditedAndKeptInTheRegionalFormat) {
    ASSERT_EQ(DecimalSeparator(), QChar(','));
    struct TCase {
        QString format, stored, editText, typed, result;
    };
    // The editor shows the number without thousands dots. The format is applied when the edit
    // ends: 2345,756 becomes 2.345,76 and 1.000.000 gets two decimals. An empty cell stays empty,
    // and without a format the text is kept as typed.
    const std::vector<TCase> cases{
        {"0,.#0", "1.234,50", "1234,5", "2345,756", "2.345,76"},
        {"", "1234,5", "1234,5", "-0,25", "-0,25"},
        {"0,.#0", "", "", "", ""},
        {"0,.#0", "7", "7", "1.000.000", "1.000.000,00"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE((c.format + " / " + c.typed).toStdString());
        TDocumentGrid g;
        SetUpColumns(g, 2);
        g.SetColumnFormat(4, c.format);
        g.show();
        TSignalLog changed;
        Record(g, &TDocumentGrid::CellChanged, changed);
        // The log is already connected here, so the single call expected below also shows that a
        // cell set by the form does not emit CellChanged.
        g.SetCells(4, 1, c.stored);
        auto *editor = OpenEditor<TNumberEdit>(g, 4, 1);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.editText);
        editor->setText(c.typed);
        PressKey(editor, Qt::Key_Return);
        EXPECT_EQ(g.Cells(4, 1), c.result);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.at(0).at(0).toInt(), 4);
        // The queued events are handled before the cursor is checked.
        QApplication::processEvents();
        EXPECT_EQ(g.Col(), 5) << "Enter went on to the date";
        EXPECT_EQ(g.Row(), 1);
    }
}

TEST(DocumentGrid, DotAndCommaTypedIntoACellAreTheDecimalSeparator) {
    ASSERT_EQ(DecimalSeparator(), QChar(','));
    for (const int col : {4, 1}) { // a number and a text cell
        SCOPED_TRACE(col);
        TDocumentGrid g;
        SetUpColumns(g, 1);
        g.show();
        auto *editor = OpenEditor<QLineEdit>(g, col, 1);
        ASSERT_NE(editor, nullptr);
        editor->clear();
        PressKey(editor, Qt::Key_1, "1");
        PressKey(editor, Qt::Key_Period, ".");
        PressKey(editor, Qt::Key_5, "5");
        EXPECT_EQ(editor->text(), "1,5");
    }
    // The key that starts the edit counts as well.
    TDocumentGrid g;
    SetUpColumns(g, 1);
    g.show();
    g.SelectCell(1, 1);
    g.setFocus();
    // No editor is open yet: the key opens one, and its first character must already be the comma.
    PressKey(&g, Qt::Key_Period, ".");
    auto *editor = g.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), ",");
}

TEST(DocumentGrid, DateCellsUseTheRegionalShortDate) {
    TDocumentGrid g;
    SetUpColumns(g, 1);
    g.show();
    g.SetCells(5, 1, "07.03.2024");
    auto *editor = OpenEditor<TDateEdit>(g, 5, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Date(), QDate(2024, 3, 7));
    editor->SetDate(QDate(2025, 12, 31));
    PressKey(editor, Qt::Key_Return);
    // The expected text is built with the regional format, so it follows the setting and not the
    // way the date was first written.
    EXPECT_EQ(g.Cells(5, 1), QDate(2025, 12, 31).toString(ShortDateFormat()));
}

TEST(DocumentGrid, ARefusedValidationLeavesTheCellAsItWas) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    g.show();
    g.SetCells(1, 1, "OLD");
    // The text comes by reference, so the hook can change it while accepting or refusing. BAD is
    // refused untouched, EMPTY is refused and cleared, and anything else is accepted in capitals.
    g.OnCellValidate = [](int, int, QString &value) {
        if (value == "BAD")
            return false;
        if (value == "EMPTY") {
            value.clear();
            return false;
        }
        value = value.toUpper();
        return true;
    };
    TSignalLog changed;
    Record(g, &TDocumentGrid::CellChanged, changed);
    auto *editor = OpenEditor<QLineEdit>(g, 1, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText("BAD");
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(g.Cells(1, 1), "OLD");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(g.Row(), 1) << "a refused text does not move on";
    // The check comes after the queued events, because the editor must also outlive them with the
    // refused text.
    QApplication::processEvents();
    EXPECT_EQ(editor->text(), "BAD") << "still in editing with the typed text";

    editor->setText("EMPTY");
    PressKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.Cells(1, 1), "OLD");
    EXPECT_TRUE(g.IsEditing());
    EXPECT_EQ(editor->text(), "") << "the editor shows what the validation left";

    editor->setText("new");
    PressKey(editor, Qt::Key_Return);
    EXPECT_EQ(g.Cells(1, 1), "NEW") << "the hook may change the text";
    EXPECT_EQ(changed.count(), 1);
}

TEST(DocumentGrid, TheFormHearsKeysOfTheGridAndOfItsEditorsOnce) {
    TDocumentGrid g;
    SetUpColumns(g, 1);
    g.SetColumnEditor(6, TGridEditor::DropDown, {"A", "B"});
    g.show();
    QStringList heard;
    g.OnKeyDown = [&](QKeyEvent *e) {
        // The letter records where the key was heard: e while an editor is open, g for the grid
        // itself. F10 has no text, so it is heard as a plain g.
        heard << e->text() + (g.IsEditing() ? "e" : "g");
        // True means the form has used up the key, so x must not reach the editor, while y does.
        return e->text() == "x";
    };
    g.SelectCell(1, 1);
    PressKey(&g, Qt::Key_F10);
    for (const int col : {1, 6}) {
        auto *editor = OpenEditor<QWidget>(g, col, 1);
        ASSERT_NE(editor, nullptr);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            line = combo->lineEdit();
        ASSERT_NE(line, nullptr);
        line->clear();
        PressKey(line, Qt::Key_X, "x");
        PressKey(line, Qt::Key_Y, "y");
        EXPECT_EQ(line->text(), "y") << "a key the form handled is not typed";
        g.CancelEdit();
        // Qt deletes closed editors later, through a posted event. Sending it now keeps the next
        // OpenEditor from finding the old editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(heard, QStringList({"g", "xe", "ye", "xe", "ye"}));
}

TEST(DocumentGrid, CheckBoxCellsToggleBetweenOneAndZero) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    g.SetColumnEditor(6, TGridEditor::CheckBox);
    TSignalLog changed;
    Record(g, &TDocumentGrid::CellChanged, changed);
    g.SelectCell(6, 1);
    PressKey(&g, Qt::Key_Space);
    EXPECT_EQ(g.Cells(6, 1), "1");
    // The cell text 1 is also what the view gets as its check state.
    EXPECT_EQ(g.model()->data(g.model()->index(0, 6), Qt::CheckStateRole).toInt(), Qt::Checked);
    PressKey(&g, Qt::Key_Space);
    EXPECT_EQ(g.Cells(6, 1), "0");
    EXPECT_EQ(changed.count(), 2);

    g.SetColumnReadOnly(6, true);
    // The cell is at 0 from the second press; a toggle that ignored the read-only flag would make
    // it 1.
    PressKey(&g, Qt::Key_Space);
    EXPECT_EQ(g.Cells(6, 1), "0") << "a read-only check box stays";
}

TEST(DocumentGrid, DropDownCellsReportTheObjectOfTheChosenItem) {
    TDocumentGrid g;
    SetUpColumns(g, 1);
    g.SetColumnEditor(6, TGridEditor::DropDown);
    g.AddComboItem(6, "ADET", 11);
    g.AddComboItem(6, "KOLI", 12);
    g.show();
    TSignalLog chosen;
    Record(g, &TDocumentGrid::ComboObjectChanged, chosen);
    auto *combo = OpenEditor<QComboBox>(g, 6, 1);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // Choosing an item is not enough; the Return that follows writes the text to the cell and
    // reports the choice.
    combo->setCurrentIndex(1);
    PressKey(combo, Qt::Key_Return);
    EXPECT_EQ(g.Cells(6, 1), "KOLI");
    ASSERT_EQ(chosen.count(), 1);
    // Arguments 2 and 3 are the item's index and its object: KOLI is item 1 with object 12.
    EXPECT_EQ(chosen.at(0).at(2).toInt(), 1);
    EXPECT_EQ(chosen.at(0).at(3).toInt(), 12);
}

TEST(DocumentGrid, ButtonCellsEmitTheirCell) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    g.SetColumnEditor(6, TGridEditor::Button);
    g.show();
    TSignalLog clicked;
    Record(g, &TDocumentGrid::ButtonClicked, clicked);
    auto *editor = OpenEditor<QLineEdit>(g, 6, 2);
    ASSERT_NE(editor, nullptr);
    auto *button = editor->findChild<QAbstractButton *>();
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_EQ(clicked.count(), 1);
    // The cell is reported in grid addresses, so row 2 is the second line and not the model's row
    // 2.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 6);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 2);
}

TEST(DocumentGrid, HiddenAndReadOnlyColumnsAreNotEditable) {
    TDocumentGrid g;
    SetUpColumns(g, 1);
    EXPECT_TRUE(g.IsCellEditable(1, 1));
    EXPECT_FALSE(g.IsCellEditable(0, 1)) << "line numbers";
    EXPECT_FALSE(g.IsCellEditable(2, 1)) << "ID";
    EXPECT_FALSE(g.IsCellEditable(1, 0)) << "header";
    g.HideColumn(6);
    EXPECT_FALSE(g.IsCellEditable(6, 1));
    EXPECT_TRUE(g.isColumnHidden(6));
    g.SetColWidth(6, 80);
    // The width of 80 was given to a hidden column; hiding it once more must keep that width for
    // UnHideColumn.
    g.HideColumn(6);
    g.UnHideColumn(6);
    EXPECT_EQ(g.ColWidth(6), 80) << "shown again at the width it had";
    EXPECT_TRUE(g.IsCellEditable(6, 1));
}

TEST(DocumentGrid, SortingPutsEmptyCellsLastAndAlternatesTheDirection) {
    TDocumentGrid g;
    SetUpColumns(g, 5);
    const QStringList values{"10", "", "9", "1.000", "2,5"};
    for (int r = 1; r <= 5; ++r) {
        g.SetCells(4, r, values[r - 1]);
        g.SetObjects(1, r, values[r - 1]);
    }
    g.SetCells(3, 3, "1"); // the "9" line is deleted
    // The column is a number column and sorts by value, so 1.000 counts as a thousand and comes
    // after 10. The empty cell stays last in both directions.
    g.SortByColumn(4);
    EXPECT_TRUE(g.LastSortAscending());
    EXPECT_EQ(Column(g, 4), QStringList({"2,5", "9", "10", "1.000", ""}));
    EXPECT_EQ(g.Objects(1, 1).toString(), "2,5") << "objects move with their lines";
    EXPECT_TRUE(g.IsRowHidden(2)) << "the mark moves with its line";
    EXPECT_EQ(Column(g, 0), QStringList({"1", "", "2", "3", "4"}));
    // A second sort of the same column turns the direction round; only ResetSortDirection makes
    // the next one ascending again.
    g.SortByColumn(4);
    EXPECT_FALSE(g.LastSortAscending());
    EXPECT_EQ(Column(g, 4), QStringList({"1.000", "10", "9", "2,5", ""}));
    g.ResetSortDirection();
    g.SortByColumn(4);
    EXPECT_TRUE(g.LastSortAscending());
}

TEST(DocumentGrid, PaintsTheActiveRowAndAlternateRows) {
    // The TColor value of RGB(236, 242, 249) as the forms write it.
    EXPECT_EQ(TDocumentGrid::ColorFromTColor(16380652), QColor(236, 242, 249));
    // The lowest byte is red and the highest of the three is blue, so 16380652, or F9F2EC in hex,
    // gives red EC, green F2 and blue F9.
    EXPECT_EQ(TDocumentGrid::ColorFromTColor(0x0000FF), QColor(255, 0, 0));
    TDocumentGrid g;
    SetUpColumns(g, 4);
    g.SelectCell(1, 3);
    auto bg = [&](int col, int row) {
        return g.model()->data(g.model()->index(row - 1, col), Qt::BackgroundRole).value<QColor>();
    };
    EXPECT_EQ(bg(1, 3), TDocumentGrid::ActiveRowColor());
    EXPECT_EQ(bg(4, 2), TDocumentGrid::EvenRowColor());
    EXPECT_EQ(bg(4, 1), TDocumentGrid::OddRowColor());
    g.SelectCell(1, 1);
    // Row 3 is odd, so it goes back to the odd colour once the cursor has left it.
    EXPECT_EQ(bg(1, 3), TDocumentGrid::OddRowColor());

    // A cell the user edited shows the modified colour; one the form filled does not.
    g.SetColumnEditor(6, TGridEditor::CheckBox);
    g.SetCells(1, 2, "filled");
    g.SelectCell(6, 2);
    PressKey(&g, Qt::Key_Space);
    EXPECT_TRUE(g.IsCellModified(6, 2));
    EXPECT_FALSE(g.IsCellModified(1, 2));
    EXPECT_EQ(bg(6, 2), TDocumentGrid::ColorFromTColor(TDocumentGrid::ModifiedCellColorValue));
    g.InsertRows(1, 1);
    EXPECT_TRUE(g.IsCellModified(6, 3)) << "the mark moves with its line";
    g.ClearModified();
    EXPECT_FALSE(g.IsCellModified(6, 3));
}

TEST(DocumentGrid, TheFormsHookCanKeepTheCursorInItsCell) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    g.SelectCell(1, 1);
    TSignalLog rows;
    Record(g, &TDocumentGrid::RowChanged, rows);
    // Returning false keeps the cursor where it is. The refused move to row 3 must not emit
    // RowChanged either, so the log holds only the move to row 2.
    g.OnCellChanging = [](int, int, int, int newRow) { return newRow != 3; };
    g.SelectCell(1, 3);
    EXPECT_EQ(g.Row(), 1);
    g.SelectCell(1, 2);
    EXPECT_EQ(g.Row(), 2);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).at(0).toInt(), 2);
}

TEST(DocumentGrid, TenThousandLinesWithDeletionMarksAreNumberedOverTheShownOnes) {
    TDocumentGrid g;
    SetUpColumns(g, 10000);
    g.BeginUpdate();
    // Rows 1, 4, 7 and so on up to 10000 are marked, which makes 3334. Inside the update their
    // effect waits for EndUpdate.
    for (int r = 1; r < g.RowCount(); r += 3)
        g.SetCells(3, r, "1");
    g.EndUpdate();
    int shown = 0;
    for (int r = 1; r < g.RowCount(); ++r)
        if (!g.isRowHidden(r - 1)) {
            ++shown;
            // Counting the shown rows independently proves the numbering has no gap or repeat
            // across the hidden ones.
            ASSERT_EQ(g.Cells(0, r), QString::number(shown));
        }
    EXPECT_EQ(shown, 10000 - 3334);
}
