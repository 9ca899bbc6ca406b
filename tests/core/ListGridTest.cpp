/*
 * Checks the list grid and its model by feeding them declared columns and a data set, then reading
 * back what a user would get: colours, cell texts, footer texts, widths, images, a PDF and an
 * Excel file. Many cases start from the same small column set and three rows, so a change to
 * either shifts the expected sums, texts and positions further down. Cases that store layouts run
 * on a fixture that first points the user settings at a temporary folder. Widgets and palettes are
 * used throughout, so a QApplication has to exist before the tests run.
 */
#include "core/widgets/ListGrid.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPalette>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Three rows of a stock-like result set; the names are the system's columns.
TDataSet Rows() {
    // AKTIF is a field of the data without a column in Columns(), which lets the tests tell a
    // field from a declared column.
    TDataSet d({"ID", "KOD", "AD", "FIYAT", "TARIH", "AKTIF"});
    // The rows are picked for their edge cases: this one has a midnight date, the second a NULL
    // price and a time with seconds, the third a NULL name and a NULL date.
    d.AddRow({1, "A1", QString::fromUtf8("Çay"), 1234.5, QDateTime(QDate(2024, 3, 7), QTime(0, 0)),
              true});
    d.AddRow({2, "A2", "Kahve", QVariant(), QDateTime(QDate(2024, 3, 8), QTime(14, 5, 9)), false});
    d.AddRow({3, "A3", QVariant(), 0.25, QVariant(), true});
    return d;
}

// Tests refer to these by logical index: 0 ID, 1 KOD, 2 AD, 3 FIYAT, 4 TARIH. ID is declared
// hidden and without a caption. FIYAT has one format for its cells and another for its footer sum.
std::vector<TListColumn> Columns() {
    return {TListColumn{"ID", "", 40, false, 1}, TListColumn{"KOD", "Kod", 90},
            TListColumn{"AD", "Ad", 150},
            TListColumn{"FIYAT", "Fiyat", 80, true, 0, "0,.##0", TSummaryKind::Sum, "0,.#0"},
            TListColumn{"TARIH", "Tarih", 120}};
}

// Asks for the colour the way a view does. A cell without a background gives an invalid QColor,
// which differs from all the colours expected below.
QColor Background(const TListGridModel &m, int row, int col) {
    return m.data(m.index(row, col), Qt::BackgroundRole).value<QColor>();
}

// Layouts go to a folder of the test's own.
class ListGridLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fDir.isValid());
        // The path applies to the whole process but only to QSettings objects made afterwards, so
        // it must be set before a grid opens its store.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fDir.path());
    }
    // Lives as long as one test, so a layout saved in one test cannot be found by the next.
    QTemporaryDir fDir;
};

} // namespace

TEST(ListGridModel, PaintsAlternateRowsChosenRowsAndTheFormsOwnColours) {
    TListGridModel m;
    m.SetColumns(Columns());
    TDataSet d(QStringList{"ID", "KOD"});
    // The IDs run from 10 to 14, so a mix-up between a row's index and its ID would show in the
    // colours.
    for (int i = 0; i < 5; ++i)
        d.AddRow({i + 10, QString("K%1").arg(i)});
    m.SetData(d);
    const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
    ASSERT_NE(tooltip, QColor(236, 242, 249)) << "the two row colours must be told apart";

    // Row index 0 is the first row, whatever its ID.
    EXPECT_EQ(Background(m, 0, 1), QColor(236, 242, 249));
    EXPECT_EQ(Background(m, 1, 1), tooltip);
    EXPECT_EQ(Background(m, 2, 2), QColor(236, 242, 249));
    EXPECT_EQ(Background(m, 3, 0), tooltip);

    // ID 11 is in row 1, a palette-coloured row, and row 4 is a light blue one, so the chosen
    // colour has to win over both alternating colours.
    m.SetRowChosen([&](int row) { return m.Value(row, "ID").toInt() == 11 || row == 4; });
    EXPECT_EQ(Background(m, 1, 1), QColor(138, 222, 247));
    EXPECT_EQ(Background(m, 4, 3), QColor(138, 222, 247));
    EXPECT_EQ(Background(m, 2, 1), QColor(236, 242, 249));

    // A hook decides the cells it gives a colour for; the others keep the base.
    m.SetCellColorHook([&](int row, const QString &field) {
        return row == 1 && field == "KOD" ? QColor(Qt::gray) : QColor();
    });
    // Row 1 is also a chosen row: the hook's grey beats the chosen colour, and where the hook
    // returns an invalid colour the cell falls back to the chosen one.
    EXPECT_EQ(Background(m, 1, 1), QColor(Qt::gray));
    EXPECT_EQ(Background(m, 1, 2), QColor(138, 222, 247));
    EXPECT_EQ(Background(m, 0, 1), QColor(236, 242, 249));
}

TEST(ListGridModel, ShowsCellsInTheRegionalFormats) {
    TListGridModel m;
    m.SetColumns(Columns());
    m.SetData(Rows());
    struct Case {
        int row;
        const char *field;
        const char *text;
    } cases[] = {
        {0, "FIYAT", "1.234,500"},           // the column's format, Turkish separators
        {2, "FIYAT", "0,250"},               //
        {1, "FIYAT", ""},                    // NULL
        {0, "TARIH", "07.03.2024"},          // midnight: the date alone
        {1, "TARIH", "08.03.2024 14:05:09"}, //
        {2, "AD", ""},                       //
        {0, "AD", "Çay"},                    //
        {2, "ID", "3"},                      //
    };
    for (const Case &c : cases) {
        // The cases name fields because positions depend on the declared columns; the assertion
        // keeps a missing column from being used as an index.
        const int col = m.ColumnOfField(c.field);
        ASSERT_GE(col, 0) << c.field;
        EXPECT_EQ(m.DisplayText(c.row, col), QString::fromUtf8(c.text)) << c.row << " " << c.field;
    }
    // Booleans are check marks, not words.
    TListGridModel all;
    // No SetColumns() on this model, so its six columns and their captions come from the data set.
    all.SetData(Rows());
    const int aktif = all.ColumnOfField("AKTIF");
    ASSERT_GE(aktif, 0) << "without declared columns every field is shown";
    EXPECT_EQ(all.columnCount(), 6);
    EXPECT_EQ(all.headerData(aktif, Qt::Horizontal).toString(), "AKTIF");
    EXPECT_EQ(all.data(all.index(0, aktif), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(all.data(all.index(1, aktif), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(all.DisplayText(0, aktif), "");
    // ID was declared with an empty caption and falls back to its field name, while KOD shows the
    // caption it was given.
    EXPECT_EQ(m.headerData(m.ColumnOfField("ID"), Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(m.headerData(m.ColumnOfField("KOD"), Qt::Horizontal).toString(), "Kod");
}

TEST(ListGridModel, AppendsAndRemovesRowsKeepingHiddenFields) {
    TListGridModel m;
    m.SetColumns({TListColumn{"KOD", "Kod"}});
    // There are more fields than columns: ID and GIZLI travel with the row without being shown,
    // and AppendRow() takes its values in this order.
    m.SetFields({"ID", "KOD", "GIZLI"});
    m.AppendRow({7, "A"});
    m.AppendRow({8, "B", "x"});
    m.AppendRow({9, "C", "y"});
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_TRUE(m.Value(0, "GIZLI").isNull()) << "missing values are NULL";
    EXPECT_EQ(m.Value(2, "gizli").toString(), "y") << "fields by name without regard to case";
    // Set before the removal, since the point is where the cursor ends up: still on C, although C
    // moves from row 2 to row 1.
    m.Cursor().SetRecNo(2);
    m.RemoveRow(1);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.Value(1, "ID").toInt(), 9);
    EXPECT_EQ(m.Cursor().FieldByName("KOD").AsString(), "C") << "the cursor stays on its row";
    m.RemoveRow(5); // nothing to remove
    EXPECT_EQ(m.rowCount(), 2);
}

TEST(ListGrid, FooterSumsAndCountsAndAFormsOwnFooterValueLastsUntilTheRowsChange) {
    TListGrid grid;
    std::vector<TListColumn> cols = Columns();
    // Gives the footer three kinds of column at once: a count on KOD, a sum on FIYAT and nothing
    // on AD.
    cols[1].Summary = TSummaryKind::Count;
    grid.SetColumns(cols);
    grid.SetFooterVisible(true);
    grid.SetData(Rows());
    // 1234.5 + 0.25 = 1234.75; the NULL price adds nothing. The two decimals come from the footer
    // format, as the cells show three.
    EXPECT_EQ(grid.FooterText("FIYAT"), "1.234,75");
    EXPECT_EQ(grid.FooterText("KOD"), "3");
    EXPECT_EQ(grid.FooterText("AD"), "") << "no summary";

    grid.SetFooterText("AD", "toplam");
    EXPECT_EQ(grid.FooterText("AD"), "toplam");
    // Added through the model, not the grid, so the footer has to follow the model's changes: the
    // sum becomes 1234.75 + 10 = 1244.75, the count 4, and the form's own text goes.
    grid.Model()->AppendRow({4, "A4", "Su", 10.0});
    EXPECT_EQ(grid.FooterText("AD"), "");
    EXPECT_EQ(grid.FooterText("FIYAT"), "1.244,75");
    EXPECT_EQ(grid.FooterText("KOD"), "4");
}

TEST(ListGrid, DrawsTheEmptyTextOnlyOverAnEmptyGrid) {
    TListGrid grid;
    grid.resize(420, 200);
    grid.SetColumns(Columns());
    EXPECT_EQ(grid.EmptyText(), QString::fromUtf8("<Gösterilecek Veri Bulunamadı>"));
    grid.SetData(TDataSet(QStringList{"ID", "KOD", "AD", "FIYAT", "TARIH"}));

    // The text is painted and belongs to no cell, so it is detected by comparing two images. Size
    // and data must stay the same between the two grabs.
    const QImage withText = grid.grab().toImage();
    grid.SetEmptyText(QString());
    const QImage without = grid.grab().toImage();
    EXPECT_NE(withText, without) << "the empty grid shows its text";

    grid.SetData(Rows());
    // The text was cleared above; unless it is set again here, both images would lack it and their
    // equality would prove nothing.
    grid.SetEmptyText(QString::fromUtf8("<Gösterilecek Veri Bulunamadı>"));
    const QImage rowsWithText = grid.grab().toImage();
    grid.SetEmptyText(QString());
    const QImage rowsWithout = grid.grab().toImage();
    EXPECT_EQ(rowsWithText, rowsWithout) << "a grid with rows shows no empty text";
}

TEST(ListGrid, ReportsColumnMovesButNotTheFormsOwnColumnChanges) {
    TListGrid grid;
    int changes = 0;
    // Connected before the set-up calls so that a signal raised by one of them would be counted.
    QObject::connect(&grid, &TListGrid::ColumnsChanged, [&] { ++changes; });
    grid.SetColumns(Columns());
    grid.SetColumnVisible("KOD", false);
    grid.SetFieldColumnWidth("AD", 222);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(grid.FieldColumnWidth("AD"), 222);
    EXPECT_EQ(grid.VisibleFields(), (QStringList{"AD", "FIYAT", "TARIH"}));

    // moveSection() takes visual positions while 4 is the logical index of TARIH, hence the
    // conversion. The hidden ID and KOD take part in the move but are left out of VisibleFields().
    grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(4), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid.VisibleFields(), (QStringList{"TARIH", "AD", "FIYAT"}));
}

TEST(ListGrid, MultiSelectAndFocusedRow) {
    TListGrid grid;
    grid.SetColumns(Columns());
    grid.SetData(Rows());
    EXPECT_FALSE(grid.MultiSelect());
    grid.FocusRow(2, true);
    grid.FocusRow(1, true);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1})) << "one row at a time";
    grid.SetMultiSelect(true);
    // The Select flag adds to the selection without clearing it, so row 1 stays selected next to
    // row 2.
    grid.selectionModel()->select(grid.Model()->index(2, 1),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 2}));
    grid.FocusRow(0, false);
    EXPECT_EQ(grid.FocusedRow(), 0);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{1, 2})) << "focusing alone selects nothing";
}

TEST_F(ListGridLayout, KeepsOrderWidthsAndVisibilityPerForm) {
    {
        // This grid is gone before the next one restores, so only the stored layout can carry its
        // state over.
        TListGrid grid;
        grid.SetColumns(Columns());
        grid.SetColumnVisible("AD", false);
        grid.SetColumnVisible("ID", true);
        grid.SetFieldColumnWidth("KOD", 133);
        // Logical index 3 is FIYAT. With ID shown and AD hidden, the visible order to be restored
        // is FIYAT, ID, KOD, TARIH.
        grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(3), 0);
        grid.SaveLayout("frmlstDeneme");
    }
    TListGrid other;
    other.SetColumns(Columns());
    EXPECT_FALSE(other.RestoreLayout("frmlstBaska")) << "another form has no layout yet";
    EXPECT_EQ(other.VisibleFields(), (QStringList{"KOD", "AD", "FIYAT", "TARIH"}));

    int changes = 0;
    QObject::connect(&other, &TListGrid::ColumnsChanged, [&] { ++changes; });
    ASSERT_TRUE(other.RestoreLayout("frmlstDeneme"));
    EXPECT_EQ(changes, 0) << "restoring is no move by the user";
    EXPECT_EQ(other.VisibleFields(), (QStringList{"FIYAT", "ID", "KOD", "TARIH"}));
    EXPECT_EQ(other.FieldColumnWidth("KOD"), 133);
    EXPECT_FALSE(other.IsColumnVisible("AD"));

    // A layout of an older program with a field this grid no longer has.
    {
        auto store = OpenGridLayoutStore();
        // Written by hand in the layout's key scheme: the order under the form's name, and a width
        // under form and field.
        store->setValue("frmlstEski/Order", QStringList{"ESKI", "TARIH", "KOD"});
        store->setValue("frmlstEski/ESKI/Width", 300);
        store->setValue("frmlstEski/TARIH/Width", 77);
        // Writes the values out before the grid below opens the store to read them.
        store->sync();
    }
    TListGrid old;
    old.SetColumns(Columns());
    ASSERT_TRUE(old.RestoreLayout("frmlstEski"));
    // ESKI is skipped, TARIH and KOD lead as stored, and the columns the stored order does not
    // mention follow as declared. ID stays hidden because nothing was stored about its visibility.
    EXPECT_EQ(old.VisibleFields(), (QStringList{"TARIH", "KOD", "AD", "FIYAT"}));
    EXPECT_EQ(old.FieldColumnWidth("TARIH"), 77);
}

// Without a stored layout the first rows size the undeclared columns to their
// content, caption included and within bounds; declared widths, later fills
// and a restored layout are left as they are.
TEST_F(ListGridLayout, TheFirstRowsSizeUndeclaredColumnsToTheirContent) {
    const QString longName(80, QLatin1Char('W'));
    auto fill = [&](TListGrid &AGrid) {
        AGrid.SetColumns({TListColumn{"KOD", "Kod", 90}, TListColumn{"AD", "Ad"},
                          TListColumn{"BARKOD", QString::fromUtf8("Barkod Numarası Uzun Başlık")},
                          TListColumn{"X", "X"}});
        TDataSet empty({"KOD", "AD", "BARKOD", "X"});
        // The empty fill must not use up the one automatic sizing, or the rows that follow would
        // leave the widths unsized.
        AGrid.SetData(empty); // no rows: nothing to size by yet
        TDataSet d({"KOD", "AD", "BARKOD", "X"});
        d.AddRow({"K1", longName, "8690000000012", "1"});
        d.AddRow({"K2", "Kısa", "8690000000029", "2"});
        AGrid.SetData(d);
    };
    TListGrid grid;
    fill(grid);
    EXPECT_EQ(grid.FieldColumnWidth("KOD"), 90) << "a declared width stays";
    EXPECT_EQ(grid.FieldColumnWidth("AD"), TListGrid::kMaxAutoWidth) << "within the maximum";
    const int barkod = grid.FieldColumnWidth("BARKOD");
    EXPECT_GE(barkod, grid.fontMetrics().horizontalAdvance(
                          QString::fromUtf8("Barkod Numarası Uzun Başlık")));
    EXPECT_GE(grid.FieldColumnWidth("X"), TListGrid::kMinAutoWidth);

    // Sixty digits would widen BARKOD if the sizing ran a second time.
    TDataSet wider({"KOD", "AD", "BARKOD", "X"});
    wider.AddRow({"K3", "A", QString(60, QLatin1Char('9')), "3"});
    grid.SetData(wider);
    EXPECT_EQ(grid.FieldColumnWidth("BARKOD"), barkod) << "a later fill keeps the widths";

    grid.SetFieldColumnWidth("AD", 77);
    grid.SaveLayout("frmDeneme");
    TListGrid again;
    again.SetColumns({TListColumn{"KOD", "Kod", 90}, TListColumn{"AD", "Ad"},
                      TListColumn{"BARKOD", "Barkod"}, TListColumn{"X", "X"}});
    // Restored before the first rows arrive, because the sizing happens on that first fill:
    // longName would otherwise push AD to the maximum.
    ASSERT_TRUE(again.RestoreLayout("frmDeneme"));
    TDataSet d({"KOD", "AD", "BARKOD", "X"});
    d.AddRow({"K1", longName, "8690000000012", "1"});
    again.SetData(d);
    EXPECT_EQ(again.FieldColumnWidth("AD"), 77) << "the stored layout wins";
}

TEST(ListGrid, PrintsOverAsManyA4PagesAsTheRowsNeed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto pages = [&](int rows) {
        TListGrid grid;
        grid.SetColumns(Columns());
        TDataSet d(QStringList{"ID", "KOD", "AD", "FIYAT", "TARIH"});
        for (int i = 0; i < rows; ++i)
            d.AddRow({i, QString("K%1").arg(i), "Ad", i * 1.0, QVariant()});
        grid.SetData(d);
        // The row count is part of the name, so the two runs write separate files.
        const QString file = dir.filePath(QString("liste%1.pdf").arg(rows));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(12.7, 12.7, 12.7, 12.7),
                                          QPageLayout::Millimeter));
        grid.Print(printer, "TEST LISTESI");
        QFile pdf(file);
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly));
        // Counts the page objects in the raw PDF. The line break in the pattern keeps the "/Type
        // /Pages" node of the page tree out of the count.
        return int(pdf.readAll().count("/Type /Page\n"));
    };
    const int few = pages(3);
    const int many = pages(400);
    EXPECT_EQ(few, 1);
    // A loose lower bound, because the rows that fit on a page depend on the font.
    EXPECT_GT(many, 3);
}

TEST(ListGrid, ExportsTheVisibleColumnsWithTheValuesInTheirOwnTypes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TListGrid grid;
    std::vector<TListColumn> cols = Columns();
    cols.push_back(TListColumn{"AKTIF", "Aktif"});
    grid.SetColumns(cols);
    grid.SetData(Rows());
    grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(2), 0);
    const QString file = dir.filePath("liste.xls");
    ASSERT_TRUE(grid.ExportToExcel(file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QList<QStringList> rows;
    // Rebuilds the sheet as lists of strings: Row starts a list, Cell adds an empty entry, and
    // Data fills that entry as type:text. A cell without Data therefore reads as "".
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("Row"))
            rows.append(QStringList());
        else if (xml.name() == QLatin1String("Cell"))
            rows.last() << QString();
        else if (xml.name() == QLatin1String("Data")) {
            // Read before readElementText(), which moves the reader on to the end of the element.
            // The lookup goes by namespace, so the prefix used in the file does not matter.
            const QString type = xml.attributes()
                                     .value("urn:schemas-microsoft-com:office:spreadsheet", "Type")
                                     .toString();
            rows.last().last() = type + ":" + xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(rows.size(), 4) << "the caption row and every row";
    EXPECT_EQ(rows[0], (QStringList{"String:Ad", "String:Kod", "String:Fiyat", "String:Tarih",
                                    "String:Aktif"}))
        << "visible columns in view order";
    // The price is the raw 1234.5 and not the displayed "1.234,500", so a spreadsheet can
    // calculate with it.
    EXPECT_EQ(rows[1], (QStringList{QString::fromUtf8("String:Çay"), "String:A1", "Number:1234.5",
                                    "DateTime:2024-03-07T00:00:00.000", "Boolean:1"}));
    // AD was moved to the front, so index 0 is now AD and index 2 is FIYAT.
    EXPECT_EQ(rows[2][2], "") << "NULL stays empty";
    EXPECT_EQ(rows[3][0], "");
    EXPECT_EQ(rows[3][2], "Number:0.25");

    // The folder "yok" was not created, so the file cannot be written, and the export has to
    // report that through its result.
    EXPECT_FALSE(grid.ExportToExcel(dir.filePath("yok/liste.xls")));
}
