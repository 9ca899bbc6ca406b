/*
 * Tests the tools forms use around a document grid: text and spreadsheet files, deleting and
 * inserting lines, column sums, deletion by a criterion, stored column widths and the find dialog.
 * Export turns a grid into a TGridFile and writes it; import reads and checks the file first, then
 * asks the form for a new document, fills the grid and has the totals calculated. File names and
 * answers are handed to the scripted prompt before the call that asks for them. Refused cases
 * compare a snapshot of the grid from before and after.
 */
#include "core/forms/DocumentGridTools.h"
#include "core/config/Settings.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/NumberEdit.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtNumeric>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Has the same first five columns as a form's grid, with a check box in column 5. The widths 90
// and 200 matter to the tests: 90 is expected in the text file and again when a layout is
// restored.
void SetUpColumns(TDocumentGrid &g, int lines) {
    g.SetColCount(7);
    g.SetRowCount(lines + 1);
    const QStringList captions{"No", "Kod", "ID", "IsDelete", "Miktar", "Tamam", "Not"};
    for (int c = 0; c < captions.size(); ++c)
        g.SetCells(c, 0, captions[c]);
    for (int c : {2, 3}) {
        g.HideColumn(c);
        g.SetColumnReadOnly(c, true);
    }
    g.SetColumnEditor(4, TGridEditor::Number);
    g.SetColumnEditor(5, TGridEditor::CheckBox);
    g.SetColWidth(1, 90);
    g.SetColWidth(6, 200);
}

// A saved document: three lines with IDs, the second deleted, texts with the
// characters the file format has to carry.
void FillSavedDocument(TDocumentGrid &g) {
    SetUpColumns(g, 4);
    // The comma in C,3 and the line break and comma in the notes are there because the text format
    // itself uses commas and line breaks to separate its parts.
    const QStringList codes{"A1", "B2", "C,3", "D4"};
    // The fourth line has no ID, as a line not saved yet.
    const QStringList ids{"101", "102", "103", ""};
    const QStringList amounts{"1.234,50", "2", "-0,125", "7"};
    const QStringList notes{"satır\nbir", "silinen", "virgül, var", "çğıöşü ÇĞİÖŞÜ"};
    for (int r = 1; r <= 4; ++r) {
        g.SetCells(1, r, codes[r - 1]);
        g.SetCells(2, r, ids[r - 1]);
        g.SetCells(4, r, amounts[r - 1]);
        g.SetCells(5, r, r % 2 ? "1" : "0");
        g.SetCells(6, r, notes[r - 1]);
    }
    g.SetCells(3, 2, "1");
}

// What a new document of the form looks like, with something that must go.
void FillOtherDocument(TDocumentGrid &g) {
    SetUpColumns(g, 10);
    g.SetCells(1, 7, "ESKİ");
    // An ID left behind by the old document would tie an imported line to a record it does not
    // belong to.
    g.SetCells(2, 7, "555");
}

// The shown lines of a grid, every column but the line ID.
std::vector<QStringList> ShownLines(const TDocumentGrid &g) {
    // Line numbers can be compared too: saved rows 1, 3 and 4 are numbered 1, 2 and 3, just as the
    // three rows of the new document are.
    std::vector<QStringList> lines;
    for (int r = 1; r < g.RowCount(); ++r) {
        if (g.IsRowHidden(r))
            continue;
        QStringList l;
        for (int c = 0; c < g.ColCount(); ++c)
            if (c != GridIDColumn)
                l << g.Cells(c, r);
        lines.push_back(l);
    }
    return lines;
}

// Holds the row count, the texts with the header, and the widths. Objects and the marks of edited
// cells are not in it, so equal snapshots say nothing about those.
QStringList Snapshot(const TDocumentGrid &g) {
    QStringList s;
    s << QString::number(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            s << g.Cells(c, r);
    for (int c = 0; c < g.ColCount(); ++c)
        s << QString::number(g.ColWidth(c));
    return s;
}

class DocumentGridTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    QString Path(const QString &name) const { return fDir.filePath(name); }

    QTemporaryDir fDir;
    TPromptScope fScope;
    // Refers into fScope, so it has to be declared after it: members are initialised in the order
    // of their declaration.
    TScriptedPrompt &fPrompt = fScope.Scripted();
};

// One row of the round trip: the pair of functions to test and the ending the export adds to the
// chosen name.
struct TFormat {
    const char *Name;
    bool (*Export)(const TDocumentGrid &);
    bool (*Import)(TDocumentGrid &, const TNewDocumentHook &, const TCalculateHook &);
    const char *Appended;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the pointers.
void PrintTo(const TFormat &AFormat, std::ostream *os) {
    *os << AFormat.Name;
}

class DocumentGridRoundTrip : public DocumentGridTools,
                              public ::testing::WithParamInterface<TFormat> {};

} // namespace

TEST_P(DocumentGridRoundTrip, ImportGivesANewDocumentWithTheShownLinesAndNoLineIDs) {
    const TFormat &format = GetParam();
    TDocumentGrid saved;
    FillSavedDocument(saved);
    const std::vector<QStringList> expected = ShownLines(saved);
    ASSERT_EQ(expected.size(), 3u);

    // The answer already ends in .txt, and the export adds its own ending to it, giving
    // belge.txt.Txt or belge.txt.xlsx.
    fPrompt.AnswerFile(Path("belge.txt"));
    ASSERT_TRUE(format.Export(saved));
    const QString file = Path("belge.txt") + format.Appended;
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();

    TDocumentGrid grid;
    FillOtherDocument(grid);
    int newDocuments = 0, totals = 0;
    fPrompt.AnswerFile(file);
    // The first hook stands for the form's question about a new document and returns true to go
    // on; the second counts the recalculation. Both must run exactly once.
    ASSERT_TRUE(format.Import(
        grid,
        [&] {
            ++newDocuments;
            return true;
        },
        [&] { ++totals; }));
    EXPECT_EQ(newDocuments, 1);
    EXPECT_EQ(totals, 1);
    EXPECT_TRUE(fPrompt.Messages().isEmpty()) << fPrompt.LastMessage().toStdString();

    // The grid had ten lines before, one of them with a text and an ID, so a count of four shows
    // that the old lines are gone.
    EXPECT_EQ(grid.RowCount(), 4) << "the header and the three shown lines";
    EXPECT_EQ(ShownLines(grid), expected);
    for (int r = 1; r < grid.RowCount(); ++r)
        EXPECT_EQ(grid.Cells(GridIDColumn, r), "") << "line " << r;
    EXPECT_EQ(grid.Cells(1, 0), "Kod");
    // The deleted line is left out of both sums: 1234.50 - 0.125 + 7 gives 1241.375.
    EXPECT_EQ(SumGridColumn(grid, 4), SumGridColumn(saved, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DocumentGridRoundTrip,
    ::testing::Values(TFormat{"Text", &ExportGridText, &ImportGridText, ".Txt"},
                      TFormat{"Xlsx", &ExportGridXlsx, &ImportGridXlsx, ".xlsx"}),
    [](const auto &i) { return std::string(i.param.Name); });

// The spreadsheet holds the lines' numbers and dates as typed cells, which it
// computes with, and reading it back gives the texts the grid showed.
TEST_F(DocumentGridTools, SpreadsheetNumbersAndDatesAreTypedCells) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    g.SetColumnEditor(6, TGridEditor::Date);
    g.SetCells(1, 1, "A1");
    g.SetCells(4, 1, "1.234,50");
    g.SetCells(6, 1, "07.03.2024");
    g.SetCells(1, 2, "B2");
    g.SetCells(4, 2, "-0,125");
    g.SetCells(6, 2, "tarih değil");
    const QString name = Path("typed.xlsx");
    ASSERT_TRUE(WriteGridXlsxFile(GridToFile(g), name));
    TGridFile raw;
    ASSERT_TRUE(ReadGridXlsxFile(name, raw));
    std::map<std::pair<int, int>, const TGridFileCell *> at;
    // The map points into raw.Cells, so raw must stay unchanged while it is in use.
    for (const TGridFileCell &c : raw.Cells)
        at[{c.Col, c.Row}] = &c;
    auto number = [&](int ACol, int ARow) {
        const auto it = at.find({ACol, ARow});
        // A missing cell gives -1e99, which equals none of the expected numbers and is not NaN, so
        // it cannot pass for a text cell.
        return it == at.end() ? -1e99 : it->second->Number;
    };
    EXPECT_DOUBLE_EQ(number(4, 1), 1234.5);
    EXPECT_DOUBLE_EQ(number(4, 2), -0.125);
    // Spreadsheet dates are day counts from 30 December 1899; 7 March 2024 is day 45358.
    EXPECT_DOUBLE_EQ(number(6, 1), double(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 7))));
    EXPECT_TRUE(qIsNaN(number(6, 2))) << "a text that is no date stays a text";
    EXPECT_TRUE(qIsNaN(number(4, 0))) << "the header row is text";
    EXPECT_TRUE(qIsNaN(number(1, 1)));

    TDocumentGrid back;
    SetUpColumns(back, 2);
    back.SetColumnEditor(6, TGridEditor::Date);
    LoadGridFile(back, raw);
    EXPECT_EQ(back.Cells(4, 1), "1.234,50");
    EXPECT_EQ(back.Cells(4, 2), "-0,125");
    EXPECT_EQ(back.Cells(6, 1), "07.03.2024");
    EXPECT_EQ(back.Cells(6, 2), "tarih değil");
}

TEST_F(DocumentGridTools, TextFileIsUtf16WithCountsWidthsAndEscapedCells) {
    TDocumentGrid g;
    SetUpColumns(g, 2);
    g.SetCells(1, 1, "a\r\nb");
    g.SetCells(6, 1, QString("n") + QChar(0));
    g.SetCells(4, 2, "3,5");
    const QString name = Path("x.txt");
    ASSERT_TRUE(WriteGridTextFile(GridToFile(g), name));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GE(bytes.size(), 2);
    // The bytes FF FE are the byte order mark of little-endian UTF-16. The decoder below uses it
    // to choose the order and leaves it out of the text.
    EXPECT_EQ(quint8(bytes[0]), 0xFF);
    EXPECT_EQ(quint8(bytes[1]), 0xFE);
    QStringDecoder decoder(QStringConverter::Utf16);
    const QString text = decoder.decode(bytes);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 8);
    // Columns come first, then rows with the header counted: two lines make three rows.
    EXPECT_EQ(lines[0], "7,3");
    EXPECT_EQ(lines[1], "cw 0,40");
    EXPECT_EQ(lines[2], "cw 1,90");
    // The hidden ID column is written with width 0.
    EXPECT_EQ(lines[3], "cw 2,0");
    EXPECT_TRUE(lines.contains("1,0,Kod"));
    // A line of the file is one record, so breaks inside a cell are replaced: carriage return by
    // tab, line feed by backspace, and the zero character by character 1. Reading turns them back.
    EXPECT_TRUE(lines.contains(QString("1,1,a\t") + QChar('\b') + "b"));
    EXPECT_TRUE(lines.contains(QString("6,1,n") + QChar(1)));
    TGridFile back;
    ASSERT_TRUE(ReadGridTextFile(name, back));
    TDocumentGrid g2;
    // One line is fewer than the file has, so loading must add a row before cell (4, 2) can be
    // filled.
    SetUpColumns(g2, 1);
    LoadGridFile(g2, back);
    EXPECT_EQ(g2.Cells(1, 1), "a\r\nb");
    EXPECT_EQ(g2.Cells(6, 1), QString("n") + QChar(0));
    EXPECT_EQ(g2.Cells(4, 2), "3,5");
    // Only the first two commas separate column and row; the rest belongs to the text, so this is
    // column 4, row 2 with 3,5.
    EXPECT_TRUE(lines.contains("4,2,3,5"));
    EXPECT_TRUE(lines.contains("0,2,2"));
}

TEST_F(DocumentGridTools, ExportAppendsTheExtensionEvenToANameEndingInIt) {
    TDocumentGrid g;
    SetUpColumns(g, 1);
    fPrompt.AnswerFile(Path("a.txt"));
    ASSERT_TRUE(ExportGridText(g));
    EXPECT_TRUE(QFile::exists(Path("a.txt.Txt")));
    EXPECT_FALSE(QFile::exists(Path("a.txt")));
    // An empty name stands for a cancelled dialog, for which the export returns false.
    fPrompt.AnswerFile("");
    EXPECT_FALSE(ExportGridText(g)) << "cancelled";
}

TEST_F(DocumentGridTools, MalformedTextFilesAreRefusedAndTheDocumentStays) {
    struct TCase {
        const char *Why;
        QString Content;
    };
    // The first line must give two positive counts within the row limit. The lines after it must
    // be a width or a cell with proper numbers, and a single bad line refuses the whole file, even
    // after a good one.
    const std::vector<TCase> cases{
        {"empty", ""},
        {"no counts", "cw 1,10\r\n1,1,x\r\n"},
        {"zero columns", "0,5\r\n"},
        {"zero rows", "5,0\r\n"},
        {"one count", "5\r\n"},
        {"counts not numbers", "a,b\r\n"},
        {"too many rows", QString("5,%1\r\n").arg(GridFileMaxRows + 1)},
        {"negative width", "5,3\r\ncw 1,-4\r\n"},
        {"width not a number", "5,3\r\ncw 1,x\r\n"},
        {"row not a number", "5,3\r\n1,x,text\r\n"},
        {"cell without text part", "5,3\r\n1,2\r\n"},
        {"negative column", "5,3\r\n-1,1,text\r\n"},
        {"garbage line", "5,3\r\n1,1,ok\r\nbozuk satır\r\n"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Why);
        // The position of the case in the list goes into the name, so each case writes a file of
        // its own.
        const QString name = Path(QString("bozuk%1.txt").arg(&c - cases.data()));
        {
            // The inner block closes the file, so its content is on disk before the import reads
            // it.
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
            f.write(enc.encode(c.Content));
        }
        TDocumentGrid g;
        FillSavedDocument(g);
        const QStringList before = Snapshot(g);
        bool asked = false;
        fPrompt.ClearCalls();
        fPrompt.AnswerFile(name);
        EXPECT_FALSE(ImportGridText(g,
                                    [&] {
                                        asked = true;
                                        return true;
                                    },
                                    {}));
        // The file has to be checked before the form is asked; otherwise the user could give up
        // the open document for a file that cannot be loaded.
        EXPECT_FALSE(asked) << "no new document for a refused file";
        EXPECT_EQ(Snapshot(g), before);
        ASSERT_EQ(fPrompt.CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_EQ(fPrompt.LastMessage(), CorruptGridFileText(name));
        EXPECT_TRUE(fPrompt.LastMessage().startsWith("File contains no data or corrupt file "));
    }
}

TEST_F(DocumentGridTools, CellsOutsideTheCountsOrTheGridAreLeftOut) {
    const QString name = Path("dar.txt");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The file claims 20 columns and 3 rows. Column 15 fits those counts but not the grid, and
        // row 5 lies beyond the count, so both are skipped without refusing the file.
        f.write(enc.encode("20,3\r\ncw 1,77\r\ncw 15,5\r\n1,1,A\r\n15,1,far\r\n1,5,low\r\n"
                           "2,1,900\r\n5,2,N\r\n5,1,x\r\n"));
    }
    TDocumentGrid g;
    SetUpColumns(g, 10);
    fPrompt.AnswerFile(name);
    ASSERT_TRUE(ImportGridText(g, [] { return true; }, {}));
    EXPECT_EQ(g.ColCount(), 7) << "the form keeps its columns";
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 1), "A");
    EXPECT_EQ(g.ColWidth(1), 77);
    EXPECT_EQ(g.Cells(2, 1), "") << "line IDs are dropped";
    // A check box takes N as 0, while the x in the line above it becomes 1.
    EXPECT_EQ(g.Cells(5, 2), "0") << "an \"N\" check box is not ticked";
    EXPECT_EQ(g.Cells(5, 1), "1") << "any other text is ticked";
}

TEST_F(DocumentGridTools, ImportStopsWhenTheFormKeepsItsDocument) {
    TDocumentGrid saved;
    FillSavedDocument(saved);
    ASSERT_TRUE(WriteGridTextFile(GridToFile(saved), Path("b.Txt")));
    TDocumentGrid g;
    FillOtherDocument(g);
    const QStringList before = Snapshot(g);
    fPrompt.AnswerFile(Path("b.Txt"));
    // The file is good here, so it is only the hook's false that stops the import, before it
    // touches the grid.
    EXPECT_FALSE(ImportGridText(g, [] { return false; }, {}));
    EXPECT_EQ(Snapshot(g), before);
}

TEST_F(DocumentGridTools, NoSpreadsheetIsRefusedAndTheDocumentStays) {
    const QString name = Path("sahte.xlsx");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir zip değil");
    }
    TDocumentGrid g;
    FillSavedDocument(g);
    const QStringList before = Snapshot(g);
    fPrompt.AnswerFile(name);
    // The spreadsheet reader refuses content that is no zip archive with the same message as the
    // text reader, and the hook's true does not help.
    EXPECT_FALSE(ImportGridXlsx(g, [] { return true; }, {}));
    EXPECT_EQ(Snapshot(g), before);
    EXPECT_EQ(fPrompt.LastMessage(), CorruptGridFileText(name));
}

TEST(DocumentGridLines, DeletingASavedLineHidesItAndAnUnsavedOneGoes) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    g.SetCells(1, 1, "saved");
    g.SetCells(2, 1, "101");
    g.SetCells(1, 2, "new");
    DeleteGridLine(g, 1);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(3, 1), "1");
    EXPECT_TRUE(g.IsRowHidden(1));
    DeleteGridLine(g, 2);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(1, 2), "");
    EXPECT_EQ(g.Cells(0, 2), "1");

    TDocumentGrid last;
    SetUpColumns(last, 1);
    last.SetCells(1, 1, "x");
    // Removing the only line does not leave an empty grid: GridEmptyLines blank lines take its
    // place, plus the header row.
    DeleteGridLine(last, 1);
    EXPECT_EQ(last.RowCount(), GridEmptyLines + 1);
    EXPECT_EQ(last.Cells(1, 1), "");
    InsertGridLine(last, 1);
    EXPECT_EQ(last.RowCount(), GridEmptyLines + 2);
    EXPECT_EQ(last.Cells(0, GridEmptyLines + 1), QString::number(GridEmptyLines + 1));
}

TEST(DocumentGridLines, SumsLeaveDeletedLinesOut) {
    TDocumentGrid g;
    SetUpColumns(g, 4);
    const QStringList amounts{"1.000,50", "2", "abc", "4"};
    for (int r = 1; r <= 4; ++r)
        g.SetCells(4, r, amounts[r - 1]);
    g.SetCells(3, 4, "1");
    // 1000.50 and 2 are added, abc counts as nothing, and the 4 is in a deleted line.
    EXPECT_EQ(SumGridColumn(g, 4), DecimalOf("1002.5"));
    // Adding 2 gives a sum of 17 digits, more than a double can be relied on to keep, so the sum
    // has to be decimal.
    g.SetCells(4, 1, "99.999.999.999.999,99");
    EXPECT_EQ(SumGridColumn(g, 4), DecimalOf("100000000000001.99")) << "every digit";
}

TEST_F(DocumentGridTools, CriterionDeleteMarksTheLinesThatMeetTheOperator) {
    // Line 4 is empty and never marked; "abc" reads as 0, "1.000" as 1000.
    const QStringList values{"1", "2,5", "3", "", "abc", "1.000"};
    struct TCase {
        TCriterionOperator Op;
        std::set<int> Rows;
    };
    const std::vector<TCase> cases{
        {TCriterionOperator::Equal, {2}},
        {TCriterionOperator::Less, {1, 5}},
        {TCriterionOperator::Greater, {3, 6}},
        {TCriterionOperator::LessEqual, {1, 2, 5}},
        {TCriterionOperator::GreaterEqual, {2, 3, 6}},
        {TCriterionOperator::NotEqual, {1, 3, 5, 6}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(CriterionOperatorTexts().at(int(c.Op)).toStdString());
        TDocumentGrid g;
        SetUpColumns(g, 6);
        for (int r = 1; r <= 6; ++r)
            g.SetCells(6, r, values[r - 1]); // a text column
        TCriterionPanel panel(g, nullptr);
        panel.SetOperator(c.Op);
        panel.ValueEdit()->SetValue(2.5);
        // Column 6 has to be current before the panel opens, since no column is passed to it.
        g.SelectCell(6, 1);
        panel.Popup();
        // Accept asks before it deletes, so the answer must be waiting by then.
        fPrompt.AnswerQuestion(true);
        panel.Accept();
        std::set<int> marked;
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(3, r) == "1") {
                marked.insert(r);
                EXPECT_TRUE(g.IsRowHidden(r));
            }
        EXPECT_EQ(marked, c.Rows);
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST_F(DocumentGridTools, CriterionDeleteAnsweredNoChangesNothing) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    for (int r = 1; r <= 3; ++r)
        g.SetCells(4, r, "5");
    const QStringList before = Snapshot(g);
    g.SelectCell(4, 1);
    fPrompt.AnswerQuestion(false);
    // Each of the three lines would meet the criterion, so the unchanged snapshot is due to the
    // answer alone.
    EXPECT_FALSE(CriterionDelete(g, TCriterionOperator::Equal, 5));
    EXPECT_EQ(Snapshot(g), before);
    ASSERT_EQ(fPrompt.CallsOf(TPromptCall::TKind::Question).size(), 1u);
    EXPECT_EQ(fPrompt.CallsOf(TPromptCall::TKind::Question)[0].title, "Uyarı");
    EXPECT_EQ(
        fPrompt.CallsOf(TPromptCall::TKind::Question)[0].text,
        "Vermiş Olduğunuz Kriterlere Ait Satırlar Silinecek.\r\nDevam Etmek İstiyor musunuz?");
}

namespace {
class DocumentGridLayout : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fHome.IsValid()); }
    // The grid as the form designs it.
    static void Design(TDocumentGrid &g) {
        SetUpColumns(g, 2);
        g.SetColWidth(4, 70);
        // The tag keeps column 6 out of both the chooser's list and the stored widths.
        g.SetColumnTag(6, 1); // outside the column tools
    }
    TTempHome fHome;
};
} // namespace

TEST_F(DocumentGridLayout, AHiddenColumnStaysHiddenAfterReopening) {
    {
        TDocumentGrid g;
        Design(g);
        ApplyStoredColumnWidths(g, "frmTest", 3); // first run: nothing stored yet
        TColumnChooserPanel chooser(g, "frmTest", nullptr);
        chooser.Popup();
        QListWidget *list = chooser.List();
        QStringList captions;
        for (int i = 0; i < list->count(); ++i) {
            captions << list->item(i)->text();
            if (list->item(i)->text() == "Miktar")
                list->item(i)->setCheckState(Qt::Unchecked);
            if (list->item(i)->text() == "ID")
                list->item(i)->setCheckState(Qt::Checked);
        }
        // The line number column and the tagged last column are not offered, while the hidden ID
        // and IsDelete are.
        EXPECT_EQ(captions, QStringList({"Kod", "ID", "IsDelete", "Miktar", "Tamam"}));
        chooser.Accept();
        EXPECT_FALSE(chooser.isVisible());
        // Unticking sets the width to 0 and also makes the column read-only, so Enter does not
        // stop in a column nobody sees.
        EXPECT_EQ(g.ColWidth(4), 0);
        EXPECT_TRUE(g.IsColumnReadOnly(4));
        EXPECT_EQ(g.ColWidth(2), 50) << "a column shown again gets 50";
        EXPECT_TRUE(StoreColumnWidths(g, "frmTest")); // the form closes
    }
    // Widths are stored under the form's name with the column index as key, and 0 stands for
    // hidden.
    EXPECT_EQ(ReadGraphicIni("frmTest", "4"), "0");
    EXPECT_EQ(ReadGraphicIni("frmTest", "6"), "") << "a tagged column is never stored";
    // Without a stored version equal to the one passed below, the widths would count as belonging
    // to an older layout and be replaced by the design.
    WriteGraphicIni("frmTest", "Version", "3");

    TDocumentGrid reopened;
    Design(reopened);
    ApplyStoredColumnWidths(reopened, "frmTest", 3);
    // The design gives column 4 a width of 70, so it is the stored 0 that hides it and makes it
    // read-only again.
    EXPECT_TRUE(reopened.IsHiddenColumn(4));
    EXPECT_TRUE(reopened.IsColumnReadOnly(4));
    EXPECT_FALSE(reopened.IsCellEditable(4, 1));
    EXPECT_EQ(reopened.ColWidth(2), 50);
    EXPECT_EQ(reopened.ColWidth(1), 90);
}

TEST_F(DocumentGridLayout, ANewLayoutVersionRestoresTheDesignWidths) {
    WriteGraphicIni("frmTest", "1", "300");
    WriteGraphicIni("frmTest", "4", "0");
    WriteGraphicIni("frmTest", "Version", "1");

    TDocumentGrid g;
    Design(g);
    // Stored version 1 differs from 2, so the stored 300 and 0 are not applied. The design widths
    // 90 and 70 are written over them together with the new version.
    ApplyStoredColumnWidths(g, "frmTest", 2);
    EXPECT_EQ(g.ColWidth(1), 90);
    EXPECT_EQ(g.ColWidth(4), 70);
    EXPECT_FALSE(g.IsColumnReadOnly(4));
    EXPECT_TRUE(g.IsColumnReadOnly(2)) << "a design-hidden column stays read-only";
    EXPECT_EQ(ReadGraphicIni("frmTest", "Version"), "2");
    EXPECT_EQ(ReadGraphicIni("frmTest", "1"), "90");
    EXPECT_EQ(ReadGraphicIni("frmTest", "4"), "70");

    // The same version again takes what is stored.
    WriteGraphicIni("frmTest", "4", "33");
    TDocumentGrid again;
    Design(again);
    // The versions now match, so the stored 33 wins over the design's 70.
    ApplyStoredColumnWidths(again, "frmTest", 2);
    EXPECT_EQ(again.ColWidth(4), 33);
}

TEST_F(DocumentGridLayout, NothingIsAppliedWithoutStoredWidthsOrOnTheExemptForm) {
    struct TCase {
        const char *Form;
        bool Stored;
    };
    // The first form has nothing stored, and not even a version is written for it. The second has
    // a width of 300 under the matching version and still keeps its design width of 90.
    for (const TCase &c : {TCase{"frmBos", false}, TCase{"frmKimyaUrunTakip", true}}) {
        SCOPED_TRACE(c.Form);
        if (c.Stored) {
            WriteGraphicIni(c.Form, "1", "300");
            WriteGraphicIni(c.Form, "Version", "9");
        }
        TDocumentGrid g;
        Design(g);
        ApplyStoredColumnWidths(g, c.Form, 9);
        EXPECT_EQ(g.ColWidth(1), 90);
        EXPECT_EQ(ReadGraphicIni(c.Form, "Version"), c.Stored ? "9" : "");
    }
}

TEST(DocumentGridLines, DeletingASavedLineHidesItAlsoWithTheFilterOffAndDropsItsEditor) {
    TDocumentGrid g;
    SetUpColumns(g, 3);
    g.SetCells(2, 2, "102");
    g.SetCells(1, 2, "saved");
    g.SetFilterActive(false); // as a new document leaves it
    g.show();
    g.SelectCell(1, 2);
    // Model row 1 and column 1 are the Kod cell of grid row 2, the line deleted below.
    g.edit(g.model()->index(1, 1));
    auto *editor = g.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(g.IsEditing());
    editor->setText("typed");
    // The editor must close without writing its text; otherwise typed would end up in a line that
    // is hidden and kept for its record.
    DeleteGridLine(g, 2);
    EXPECT_TRUE(g.IsRowHidden(2));
    EXPECT_TRUE(g.isRowHidden(1));
    EXPECT_FALSE(g.IsEditing());
    EXPECT_EQ(g.Cells(1, 2), "saved") << "the editor's text is dropped";
}

TEST_F(DocumentGridTools, FindDialogWalksTheMatchesAndSaysWhenThereAreNoMore) {
    TDocumentGrid g;
    SetUpColumns(g, 4);
    g.SetCells(1, 1, "Elma");
    g.SetCells(6, 1, "elma suyu");
    g.SetCells(1, 2, "elma"); // deleted: never found
    g.SetCells(3, 2, "1");
    g.SetCells(2, 3, "elma"); // hidden column: never found
    g.SetCells(4, 4, "ELMA");
    struct TCase {
        const char *Why;
        TGridFindOptions Options;
        int StartCol;
        std::vector<std::pair<int, int>> Found; // col, row
    };
    // The four flags are, in order, forward, current column only, match case and whole cell. With
    // match case only elma suyu fits; with whole cell it drops out, while Elma and ELMA stay.
    const std::vector<TCase> cases{
        {"forward", {}, 1, {{1, 1}, {6, 1}, {4, 4}}},
        {"backward", {false, false, false, false}, 1, {{4, 4}, {6, 1}, {1, 1}}},
        {"match case", {true, false, true, false}, 1, {{6, 1}}},
        {"whole cell", {true, false, false, true}, 1, {{1, 1}, {4, 4}}},
        {"current column", {true, true, false, false}, 6, {{6, 1}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Why);
        g.SelectCell(c.StartCol, 1);
        // A new dialog for each case makes the search start afresh. Going forward, the cursor's
        // own cell (1, 1) is the first match; going backward, the last match (4, 4) comes first.
        TGridFindDialog dialog(g, nullptr);
        dialog.TextEdit()->setText("elma");
        dialog.SetOptions(c.Options);
        fPrompt.ClearCalls();
        for (const auto &[col, row] : c.Found) {
            ASSERT_TRUE(dialog.FindNext());
            EXPECT_EQ(g.Col(), col);
            EXPECT_EQ(g.Row(), row);
        }
        EXPECT_TRUE(fPrompt.Messages().isEmpty());
        // After at least one match the message says there are no more; a search that never matched
        // gets a different text, checked at the end.
        EXPECT_FALSE(dialog.FindNext());
        EXPECT_EQ(fPrompt.LastMessage(), "Daha Fazla Sonuç Bulunamadı");
    }
    TGridFindDialog dialog(g, nullptr);
    dialog.TextEdit()->setText("armut");
    EXPECT_FALSE(dialog.FindNext());
    EXPECT_EQ(fPrompt.LastMessage(), "Aradığınız Bilgi Bulunamadı");
}
