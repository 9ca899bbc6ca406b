/*
 * Drives a report grid through its stages: rows and columns go into a model that groups, sorts,
 * filters, sums and searches them, the model or the view turns them into a flat sheet, and the
 * sheet goes to a file writer or a printer. Nearly every model and view test shares the small data
 * set and column list built by the first helpers, so the expected texts and totals depend on those
 * rows. Row numbers taken from the model are positions in the data set counted from 0, whatever
 * order is shown. Exported files land in temporary folders and are read back to check them.
 */
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGridFilter.h"
#include "core/reportgrid/ReportGridHeader.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridPrint.h"
#include "core/reportgrid/ReportGridView.h"
#include "tests/support/XlsxReader.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {
// Midnight of a day in January 2024, so ADay must lie between 1 and 31. The fixed month keeps the
// date texts and day counts expected further down predictable.
QDateTime Day(int ADay) {
    return QDateTime(QDate(2024, 1, ADay), QTime(0, 0));
}

// Six rows of three warehouses; MIKTAR of row 4 is missing.
TDataSet Stock() {
    // The values of a row follow the order of these names, and StockColumns lists the fields in
    // the same order. Changing an amount here shifts the totals many tests expect: TUTAR adds up
    // to 158.5, and to 33 in warehouse A (10 + 30.25 - 7.25).
    TDataSet d({"DEPO", "TIP", "STOK", "MIKTAR", "TUTAR", "ADET", "TARIH"});
    d.AddRow({"A", "x", "s1", 1.5, 10.0, 1, Day(3)});
    d.AddRow({"B", "x", "s2", 2.0, 20.5, 2, Day(1)});
    d.AddRow({"A", "y", "s3", 3.0, 30.25, 3, Day(2)});
    // Index 3 when counted from 0, and the only row of warehouse C. It has no date either, so C is
    // a group whose quantities are all missing.
    d.AddRow({"C", "y", "s4", QVariant(), 5.0, 4, QVariant()});
    d.AddRow({"B", "x", "s5", 4.5, 100.0, 5, Day(5)});
    d.AddRow({"A", "x", "s6", 0.5, -7.25, 6, Day(4)});
    return d;
}

// Tests reach into the returned list by position (2 is STOK, 3 MIKTAR, 4 TUTAR, 5 ADET), so a
// column inserted before the end would quietly move their settings to another field.
std::vector<TReportColumn> StockColumns() {
    auto c = [](const char *field, const char *caption) {
        TReportColumn column;
        column.FieldName = QLatin1String(field);
        column.Caption = QString::fromUtf8(caption);
        return column;
    };
    std::vector<TReportColumn> columns{
        c("DEPO", "Depo"),   c("TIP", "Tip"),   c("STOK", "Stok"),  c("MIKTAR", "Miktar"),
        c("TUTAR", "Tutar"), c("ADET", "Adet"), c("TARIH", "Tarih")};
    // Only TUTAR gets a format. It is why its sums read with two decimals and a comma, such as
    // "33,00", while ADET shows a bare "10".
    columns[4].DisplayFormat = QStringLiteral("0,.#0");
    return columns;
}

// Looks the position up by field name, so that a test need not repeat the order of StockColumns.
int Column(const TReportGridModel &m, const char *field) {
    return m.ColumnOfField(QLatin1String(field));
}

// The values of a field in the order shown.
QStringList Shown(const TReportGridModel &m, const char *field) {
    // Order() gives row numbers of the data set in the order shown, groups and sorting included,
    // and each is turned into its field's value. A missing value becomes an empty string, which
    // the sorting test relies on.
    QStringList values;
    for (int row : m.Order())
        values << m.Value(row, QLatin1String(field)).toString();
    return values;
}

// Every index of the tree must lead back to its parent, or a view walks off it.
void CheckTree(const TReportGridModel &m, const QModelIndex &parent, int &visited) {
    // Walks depth first and adds every child to visited, which the caller sets to 0 and may
    // compare with a count worked out by hand. Callers pass an invalid index to start at the root.
    const int rows = m.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex child = m.index(r, 0, parent);
        // A failed ASSERT leaves only this call of the function; the levels above go on with their
        // next child.
        ASSERT_TRUE(child.isValid()) << "row " << r;
        EXPECT_EQ(child.row(), r);
        // Index equality covers row, column and internal id, so the model has to hand back exactly
        // the index that was used to descend, in column 0.
        EXPECT_EQ(m.parent(child), parent);
        // The last column must name the same parent as column 0, since a view may ask from a cell
        // in whichever column it stands.
        EXPECT_EQ(m.index(r, m.columnCount() - 1, parent).parent(), parent);
        ++visited;
        CheckTree(m, child, visited);
    }
    // One past the last child must give an invalid index. For a leaf rows is 0, so this also
    // checks that asking it for a first child yields nothing.
    EXPECT_FALSE(m.index(rows, 0, parent).isValid());
}
} // namespace

// ---------------------------------------------------------------------------
// Grouping and summaries

TEST(ReportGridModel, GroupsByOneColumnInValueOrderKeepingTheRowOrderInside) {
    TReportGridModel m;
    m.SetColumns(StockColumns());
    // Filled before grouping, so GroupBy has to regroup rows that are already there. The nested
    // test below sets its groups first and fills afterwards.
    ASSERT_TRUE(m.SetData(Stock()));
    m.GroupBy("DEPO");
    ASSERT_EQ(m.TopGroups().size(), 3u);
    QStringList texts;
    QList<int> counts;
    for (int g : m.TopGroups()) {
        texts << m.GroupText(g);
        counts << m.GroupRowCount(g);
    }
    EXPECT_EQ(texts, QStringList({"Depo : A", "Depo : B", "Depo : C"}));
    EXPECT_EQ(counts, QList<int>({3, 2, 1}));
    // A holds rows 0, 2 and 5, B rows 1 and 4, C row 3. With no sort set, each group lists its
    // rows in data order.
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s3", "s6", "s2", "s5", "s4"}));

    // Turning the group order round moves whole groups only: B still reads s2 before s5.
    m.SetGroupOrder("DEPO", Qt::DescendingOrder);
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s4", "s2", "s5", "s1", "s3", "s6"}));
    // The rows of a group follow the sort order.
    m.SetSortFields({{"TUTAR", Qt::DescendingOrder}});
    // The groups stay descending while TUTAR orders the rows inside them: B gives 100 then 20.5,
    // and A gives 30.25, 10 and -7.25.
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s4", "s5", "s2", "s3", "s1", "s6"}));
}

TEST(ReportGridModel, NestsGroupsInTheOrderOfTheGroupedFields) {
    TReportGridModel m;
    m.SetColumns(StockColumns());
    // Set before there are rows, so the fields have to be kept and applied by the fill that
    // follows.
    m.SetGroupFields({"DEPO", "TIP"});
    ASSERT_TRUE(m.SetData(Stock()));
    ASSERT_EQ(m.TopGroups().size(), 3u);
    // Groups are handled by number; TopGroups and GroupChildren hand out the numbers that the
    // other group calls take.
    const int a = m.TopGroups()[0];
    const std::vector<int> inA = m.GroupChildren(a);
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(m.GroupText(inA[0]), "Tip : x");
    EXPECT_EQ(m.GroupRowCount(inA[0]), 2);
    EXPECT_EQ(m.GroupText(inA[1]), "Tip : y");
    // Levels count from 0 at the outermost group, so a group inside a warehouse is at level 1.
    EXPECT_EQ(m.GroupLevel(inA[1]), 1);
    EXPECT_EQ(m.GroupParent(inA[1]), a);
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s6", "s3", "s2", "s5", "s4"}));
    // Taking away the outer level makes the inner one the only level. The rows are then gathered
    // across warehouses, x with s1, s2, s5 and s6, y with s3 and s4, again in data order.
    m.Ungroup("DEPO");
    EXPECT_EQ(m.ActiveGroupFields(), QStringList({"TIP"}));
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s2", "s5", "s6", "s3", "s4"}));
}

// One summary kind on one field with the two texts it must give. An empty Format leaves
// SummaryFormat empty, and the TUTAR case then still comes out with the two decimals of the
// column's DisplayFormat.
struct SummaryCase {
    const char *Field;
    TReportSummaryKind Kind;
    const char *Format;
    const char *GroupA; // the group of warehouse A
    const char *Footer;
};

class ReportGridSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ReportGridSummary, GroupFooterAndFooterShowTheKindOverTheirRows) {
    const SummaryCase &c = GetParam();
    std::vector<TReportColumn> columns = StockColumns();
    TReportGridModel m;
    // Set once without summaries just so that Column can find the field's position, then again
    // below with the footer kinds filled in.
    m.SetColumns(columns);
    const int column = Column(m, c.Field);
    // The two settings are separate: Footer is the total under the whole grid, GroupFooter the one
    // of each group. Both get the same kind, so one case checks both.
    columns[size_t(column)].Footer = c.Kind;
    columns[size_t(column)].GroupFooter = c.Kind;
    columns[size_t(column)].SummaryFormat = QLatin1String(c.Format);
    m.SetColumns(columns);
    m.SetGroupFields({"DEPO"});
    ASSERT_TRUE(m.SetData(Stock()));
    EXPECT_EQ(m.GroupFooterText(m.TopGroups()[0], column), QString::fromUtf8(c.GroupA));
    EXPECT_EQ(m.FooterText(column), QString::fromUtf8(c.Footer));
}

// Quantities of A are 1.5, 3 and 0.5, giving 5 / 3 = 1.667; over the grid it is 11.5 / 5 = 2.3,
// five values for six rows. Count works otherwise: it counts rows, so MIKTAR gives 6 although one
// quantity is missing. Minimum and maximum also work on dates and texts.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportGridSummary,
    ::testing::Values(SummaryCase{"TUTAR", TReportSummaryKind::Sum, "", "33,00", "158,50"},
                      SummaryCase{"ADET", TReportSummaryKind::Sum, "", "10", "21"},
                      SummaryCase{"MIKTAR", TReportSummaryKind::Count, "", "3", "6"},
                      SummaryCase{"MIKTAR", TReportSummaryKind::Min, "", "0,5", "0,5"},
                      SummaryCase{"MIKTAR", TReportSummaryKind::Max, "", "3", "4,5"},
                      // The missing quantity counts in no average.
                      SummaryCase{"MIKTAR", TReportSummaryKind::Average, "0,.##0", "1,667",
                                  "2,300"},
                      SummaryCase{"TARIH", TReportSummaryKind::Max, "", "04.01.2024", "05.01.2024"},
                      SummaryCase{"STOK", TReportSummaryKind::Min, "", "s1", "s1"}));

// Amounts beyond a double's digits: sums, averages and extremes to the last
// digit, in the groups and the footer.
TEST(ReportGridModel, SummariesOfAmountsKeepEveryDigit) {
    // The numbers of B have 21 digits, more than a double can hold, and differ only in the last
    // one. Going through a double anywhere would lose that digit and with it the difference
    // between minimum and maximum.
    TDataSet d({"DEPO", "NET"});
    for (const auto &[depo, net] :
         {std::pair{"A", "99999999999999.99"}, std::pair{"A", "0.01"},
          std::pair{"B", "123456789012345.123456"}, std::pair{"B", "123456789012345.123457"}})
        d.AddRow({depo, QVariant::fromValue(*TDecimal::Parse(QLatin1String(net)))});
    // The amounts add up to 100000000000000 in A and 246913578024690.246913 in B. Their sum
    // divided by four rows gives 86728394506172.56172825, two decimals more than the input, so an
    // average may not be cut to the scale of its values.
    const struct {
        TReportSummaryKind Kind;
        const char *GroupA, *Footer;
    } cases[] = {
        {TReportSummaryKind::Sum, "100000000000000", "346913578024690,246913"},
        {TReportSummaryKind::Average, "50000000000000", "86728394506172,56172825"},
        {TReportSummaryKind::Min, "0,01", "0,01"},
        {TReportSummaryKind::Max, "99999999999999,99", "123456789012345,123457"},
    };
    // Each kind gets a fresh model over the same data, so nothing is carried from one kind to the
    // next. The columns have no DisplayFormat, which is why the texts show all digits and no
    // thousands separators.
    for (const auto &c : cases) {
        TReportColumn depo, net;
        depo.FieldName = QStringLiteral("DEPO");
        net.FieldName = QStringLiteral("NET");
        net.Footer = net.GroupFooter = c.Kind;
        TReportGridModel m;
        m.SetColumns({depo, net});
        m.SetGroupFields({"DEPO"});
        ASSERT_TRUE(m.SetData(d));
        EXPECT_EQ(m.GroupFooterText(m.TopGroups()[0], 1), QString::fromUtf8(c.GroupA))
            << int(c.Kind);
        EXPECT_EQ(m.FooterText(1), QString::fromUtf8(c.Footer)) << int(c.Kind);
    }
}

TEST(ReportGridModel, EmptyResultShowsZeroSumsAndCountsAndNoAverage) {
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].Footer = TReportSummaryKind::Sum;
    columns[5].Footer = TReportSummaryKind::Count;
    columns[3].Footer = TReportSummaryKind::Average;
    TReportGridModel m;
    m.SetColumns(columns);
    // Only the column names are taken over, so the fill succeeds with no rows. That is an empty
    // result, not a failed fill, and SetData returns true.
    ASSERT_TRUE(m.SetData(TDataSet(Stock().Columns())));
    EXPECT_EQ(m.FooterText(4), "0,00");
    EXPECT_EQ(m.FooterText(5), "0");
    // With no values there is nothing to divide by, so the average is an empty text rather than a
    // zero, while the sum above still shows "0,00" in its column's format.
    EXPECT_EQ(m.FooterText(3), "");
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(ReportGridModel, FooterRulesWriteTheirOwnTextsPerGroupAndLevel) {
    std::vector<TReportColumn> columns = StockColumns();
    columns[3].Footer = columns[3].GroupFooter = TReportSummaryKind::Sum;
    columns[4].Footer = columns[4].GroupFooter = TReportSummaryKind::Sum;
    // ORAN has no field in the data and no summary kind. Its column exists to give the rule a
    // place to write, so its footers stay empty wherever the rule writes nothing.
    columns.push_back(TReportColumn{"ORAN", "Oran"});
    TReportGridModel m;
    m.SetColumns(columns);
    // A ratio of two sums for the footer and the top groups only.
    m.AddFooterRule([](TReportSummaryScope &scope) {
        // The level is negative for the footer of the grid, 0 for an outermost group and above 0
        // for nested ones. Returning here leaves the nested footers without a ratio.
        if (scope.Level() > 0)
            return;
        // Value gives the summary of the column over the rows of the scope. Both fields therefore
        // carry a Sum as Footer and as GroupFooter, which makes this a ratio of sums and not an
        // average of row ratios.
        const double cost = scope.Value("MIKTAR").toDouble();
        const double amount = scope.Value("TUTAR").toDouble();
        // Warehouse C has no quantity, so its sum is 0 and the guard gives "100" instead of
        // dividing by zero. The text is shown as written: QString::number uses a point, hence
        // "6.60" and not "6,60".
        scope.SetText("ORAN",
                      cost == 0 ? QStringLiteral("100") : QString::number(amount / cost, 'f', 2));
    });
    m.SetGroupFields({"DEPO", "TIP"});
    ASSERT_TRUE(m.SetData(Stock()));
    const int oran = Column(m, "ORAN");
    const int a = m.TopGroups()[0];
    EXPECT_EQ(m.GroupFooterText(a, oran), "6.60");               // 33 / 5
    EXPECT_EQ(m.GroupFooterText(m.TopGroups()[2], oran), "100"); // no quantity in C
    EXPECT_EQ(m.GroupFooterText(m.GroupChildren(a)[0], oran), "");
    EXPECT_EQ(m.FooterText(oran), "13.78"); // 158.5 / 11.5
}

TEST(ReportGridModel, SortsTextsInTurkishOrderAndNullsFirst) {
    TDataSet d({"AD"});
    for (const char *name : {"Su", "Çay", "İnce", "Cam", "Ilık", "Şeker"})
        d.AddRow({QString::fromUtf8(name)});
    // A missing name among real ones. In the expected lists it is the empty string before the
    // first comma, or after the last one when descending.
    d.AddRow({QVariant()});
    TReportGridModel m;
    ASSERT_TRUE(m.SetData(d));
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(Shown(m, "AD"),
              QString::fromUtf8(",Cam,Çay,Ilık,İnce,Su,Şeker").split(QLatin1Char(',')));
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(Shown(m, "AD"),
              QString::fromUtf8("Şeker,Su,İnce,Ilık,Çay,Cam,").split(QLatin1Char(',')));
}

TEST(ReportGridModel, EveryIndexOfTheTreeLeadsBackToItsParent) {
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].GroupFooter = TReportSummaryKind::Sum;
    TReportGridModel m;
    m.SetColumns(columns);
    m.SetGroupFields({"DEPO", "TIP"});
    // Both detail rows point at s1, yet they add a single child to the tree, because one host
    // stands for all the details of a master row.
    TDataSet detail({"RTID", "ACIKLAMA"});
    detail.AddRow({"s1", "birinci"});
    detail.AddRow({"s1", "ikinci"});
    m.SetDetail({detail, "STOK", "RTID", {TReportColumn{"ACIKLAMA", "Açıklama"}}});
    ASSERT_TRUE(m.SetData(Stock()));
    int visited = 0;
    // The groups are A, B and C on top and A/x, A/y, B/x and C/y below, seven in all. With seven
    // footers, six rows and one host the walk must see 21 indexes.
    CheckTree(m, QModelIndex(), visited);
    // 3 + 4 groups with a footer each, 6 rows, 1 detail host.
    EXPECT_EQ(visited, 2 * 7 + 6 + 1);
    // Group footers stand beside their groups, so they show with the group closed.
    const QModelIndex first = m.index(0, 0);
    EXPECT_EQ(m.RowKind(first), TReportRowKind::Group);
    EXPECT_EQ(m.RowKind(m.index(1, 0)), TReportRowKind::GroupFooter);
    EXPECT_EQ(m.GroupOf(m.index(1, 0)), m.GroupOf(first));
    const int s1 = 0;
    // Row 0 is in warehouse A with TIP x, so its parent is the first inner group of the first
    // outer group.
    EXPECT_EQ(m.IndexOfRow(s1).parent(), m.IndexOfGroup(m.GroupChildren(m.TopGroups()[0])[0]));
}

TEST(ReportGridModel, DetailRowsFollowTheirMasterRow) {
    TDataSet master({"ID", "BELGE"});
    master.AddRow({12, "F-1"});
    master.AddRow({15, "F-2"});
    master.AddRow({31, "F-3"});
    TDataSet detail({"ID", "RTID", "ACIKLAMA", "TUTAR"});
    // The key is deliberately a double here and an integer in the other rows and in the master.
    // Details are linked by value, not by type.
    detail.AddRow({1, 15.0, "vida", 2.5});
    detail.AddRow({2, 12, "somun", 1.0});
    detail.AddRow({3, 15, "pul", 0.5});
    TReportColumn amount{"TUTAR", "Tutar"};
    amount.DisplayFormat = "0,.#0";
    TReportGridModel m;
    m.SetColumns({TReportColumn{"ID", "No"}, TReportColumn{"BELGE", "Belge"}});
    m.SetDetail({detail, "ID", "RTID", {TReportColumn{"ACIKLAMA", "Açıklama"}, amount}});
    ASSERT_TRUE(m.SetData(master));
    // The argument is a master row number and the results are detail row numbers: master row 1 has
    // ID 15, which detail rows 0 and 2 name. They keep the order of the detail data.
    EXPECT_EQ(m.DetailRows(1), std::vector<int>({0, 2})); // 15 and 15.0 meet
    // No detail names 31, so that row has no child at all, not an empty host.
    EXPECT_EQ(m.rowCount(m.IndexOfRow(2)), 0);
    EXPECT_EQ(m.RowKind(m.index(0, 0, m.IndexOfRow(1))), TReportRowKind::DetailHost);

    // The sheet flattens the tree: after a master row with details come a caption line (kind 3)
    // and its detail lines (kind 4), both starting with an empty cell as indent. Kind 0 is a plain
    // data row.
    const TGridSheet sheet = m.Sheet({0, 1});
    QStringList lines;
    for (const TGridSheetRow &row : sheet.Rows)
        lines << QString::number(int(row.Kind)) + ":" + row.Cells.join("|");
    EXPECT_EQ(lines, QStringList({"0:12|F-1", "3:|Açıklama|Tutar", "4:|somun|1,00", "0:15|F-2",
                                  "3:|Açıklama|Tutar", "4:|vida|2,50", "4:|pul|0,50", "0:31|F-3"}));
    // A closed row keeps its detail off the printout.
    const TGridSheet closed = m.Sheet({0, 1}, [](const QModelIndex &) { return false; });
    EXPECT_EQ(closed.Rows.size(), 3u);
}

TEST(ReportGridModel, FindsTextFromAPositionWithoutRegardToTurkishCase) {
    TDataSet d({"AD"});
    for (const char *name : {"ışık", "İnce", "ilaç", "İnci"})
        d.AddRow({QString::fromUtf8(name)});
    TReportGridModel m;
    ASSERT_TRUE(m.SetData(d));
    // The last argument is the row where the search starts, and that row is itself tried: the
    // search from 3 below finds row 3. The result is a row number, or -1 when a full round finds
    // nothing.
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("inc"), 0), 1);
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("inc"), 2), 3);
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("İNC"), 3), 3);
    // The dotless capital is another letter.
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("INC"), 0), -1);
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("IŞ"), 2), 0); // wraps around
    EXPECT_EQ(m.FindText(0, QString::fromUtf8("x"), 0), -1);
}

TEST(ReportGridModel, StoppingTheWorkEmptiesANewFillAndKeepsTheOldGroups) {
    TReportGridModel m;
    m.SetColumns(StockColumns());
    ASSERT_TRUE(m.SetData(Stock()));
    m.GroupBy("DEPO");
    int calls = 0;
    // Returning true lets the work go on and false stops it. The first call passes and the second
    // stops, so the work is broken off midway and not before it begins.
    m.SetProgress([&](qint64, qint64) { return ++calls < 2; });
    // Level 0 would have made TIP the outer group. As the regrouping is stopped, the wanted and
    // the active fields must both fall back to DEPO, or they would no longer match the groups
    // shown.
    m.GroupBy("TIP", 0);
    EXPECT_EQ(m.GroupFields(), QStringList({"DEPO"}));
    EXPECT_EQ(m.ActiveGroupFields(), QStringList({"DEPO"}));
    EXPECT_EQ(m.TopGroups().size(), 3u);
    // Reset so that the fill too is let through once and stopped at its second call. A stopped
    // fill returns false and keeps no rows, neither the new ones nor the old.
    calls = 0;
    EXPECT_FALSE(m.SetData(Stock()));
    EXPECT_EQ(m.RowCount(), 0);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_GT(calls, 0);
}

// ---------------------------------------------------------------------------
// Exports

namespace {
// Input for several writer tests. The caption and the added STOK value contain markup characters,
// so a writer that does not escape them shows it. The sheet is used after the model that made it
// is gone.
TGridSheet GroupedSheet() {
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].Footer = columns[4].GroupFooter = TReportSummaryKind::Sum;
    columns[2].Caption = QStringLiteral("Stok <Adı> & Kodu");
    TReportGridModel m;
    m.SetColumns(columns);
    m.SetGroupFields({"DEPO"});
    TDataSet d = Stock();
    // A second row for C: its sum becomes 5 + 1234.5 = 1239.5 and the grid's 158.5 + 1234.5 =
    // 1393. An amount above a thousand also shows the separators.
    d.AddRow({"C", "y", "<b>kalın</b>", 1.0, 1234.5, 7, Day(9)});
    m.SetData(d);
    // Depo hidden: the sheet holds the shown columns only.
    return m.Sheet({2, 4, 6});
}
} // namespace

TEST(GridExport, SpreadsheetHoldsCaptionsGroupsTextsAndFooters) {
    QTemporaryDir dir;
    const QString file = dir.filePath("rapor.xlsx");
    QString error;
    ASSERT_TRUE(WriteGridXlsx(GroupedSheet(), file, &error)) << error.toStdString();
    // Row 1 holds the captions. A takes rows 2 to 6 (group, three rows, footer), B rows 7 to 10, C
    // rows 11 to 14, and the grid's footer is row 15. The references below follow from this.
    const TXlsx x = ReadXlsx(file);
    EXPECT_EQ(x.Cells.at("A1"), "Stok <Adı> & Kodu");
    EXPECT_EQ(x.Cells.at("B1"), "Tutar");
    EXPECT_EQ(x.Cells.at("A2"), "Depo : A");
    EXPECT_TRUE(x.Merged.contains("A2:C2"));
    EXPECT_EQ(x.Cells.at("A3"), "s1");
    // Type "s" marks a shared string; a number has no type attribute, which is read back as an
    // empty text.
    EXPECT_EQ(x.Types.at("A3"), "s");
    // Numbers and dates of the rows are typed cells in the column's format.
    EXPECT_EQ(x.Cells.at("B3"), "10");
    EXPECT_EQ(x.Types.at("B3"), "");
    EXPECT_EQ(x.Formats.at("B3"), "#,##0.00");
    // Spreadsheets store a date as days since 30 December 1899, so 3 January 2024 is 45294. Only
    // the format makes it look like a date.
    EXPECT_EQ(x.Cells.at("C3"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 3))));
    EXPECT_EQ(x.Formats.at("C3"), "dd.mm.yyyy");
    // The footers are numbers too, in the column's format: the footer of A
    // after its three rows, of C, and the grid's.
    for (const auto &[ref, value] :
         {std::pair{"B6", "33"}, std::pair{"B14", "1239.5"}, std::pair{"B15", "1393"}}) {
        EXPECT_EQ(x.Cells.at(ref), value) << ref;
        EXPECT_EQ(x.Types.at(ref), "") << ref;
        EXPECT_EQ(x.Formats.at(ref), "#,##0.00") << ref;
    }
    EXPECT_EQ(x.Cells.at("A11"), "Depo : C");
    EXPECT_EQ(x.Cells.at("B13"), "1234.5");
    // Row 15 is the last one, so nothing may be written below the grid's footer.
    EXPECT_EQ(x.Cells.count("A16"), 0u);
}

// Whatever a database gave for a column declared as a date or as a number
// (SQLite its dates as texts), the sheet holds a date or a number; a count
// is a whole number and a footer rule's own figure a number as well.
TEST(GridExport, DeclaredDatesAndNumbersAreTypedCellsWhateverTheDatabaseGave) {
    TReportColumn kod{"KOD", "Belge Kodu"};
    kod.Footer = TReportSummaryKind::Count;
    TReportColumn vade{"VADE", "Vade Tarihi"};
    vade.Kind = TReportValueKind::DateTime;
    TReportColumn gun{"GUN", "Gün"};
    gun.Kind = TReportValueKind::Date;
    TReportColumn tutar{"TUTAR", "Tutar"};
    tutar.DisplayFormat = QStringLiteral("0,.#0");
    tutar.Footer = TReportSummaryKind::Sum;
    TReportColumn aciklama{"ACIKLAMA", "Açıklama"};
    TReportGridModel m;
    m.SetColumns({kod, vade, gun, tutar, aciklama});
    // Replaces the sum of 12.5 + 7.25 in the grid's footer with a text of the rule's own. The
    // writer has to read it the Turkish way, points for thousands and a comma for decimals, to
    // reach -39542009.25.
    m.AddFooterRule([](TReportSummaryScope &AScope) {
        if (AScope.Level() < 0)
            AScope.SetText("TUTAR", QStringLiteral("-39.542.009,25"));
    });
    TDataSet d({"KOD", "VADE", "GUN", "TUTAR", "ACIKLAMA"});
    // The two rows give the same fields in different types: VADE as text and as date-time, GUN as
    // date and as text, TUTAR as decimal and as text. ACIKLAMA holds a text that looks like a date
    // and one that looks like a number.
    d.AddRow({"B1", "2024-03-05T14:30:00", QDate(2024, 3, 6),
              QVariant::fromValue(*TDecimal::Parse("12.5")), "2024-01-01"});
    d.AddRow({"B2", QDateTime(QDate(2024, 3, 7), QTime(0, 0)), "2024-03-08", "7.25", "12.5"});
    m.SetData(d);
    QTemporaryDir dir;
    const QString file = dir.filePath("tipler.xlsx");
    ASSERT_TRUE(WriteGridXlsx(m.Sheet({0, 1, 2, 3, 4}), file));
    const TXlsx x = ReadXlsx(file);
    // The day number of 5 March 2024, 45356. The time of day is the fraction after it: 14:30 adds
    // 14.5 / 24.
    const qint64 day0 = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5));
    // A null Value or Format means that this part is not compared. The date cells leave Value out,
    // and two of them are compared as doubles after the loop.
    const struct {
        const char *Ref, *Value, *Type, *Format;
    } cells[] = {
        {"B2", nullptr, "", "dd.mm.yyyy hh:mm:ss"}, // a text from SQLite
        {"B3", nullptr, "", "dd.mm.yyyy hh:mm:ss"}, // a date from PostgreSQL
        {"C2", nullptr, "", "dd.mm.yyyy"},
        {"C3", nullptr, "", "dd.mm.yyyy"},
        {"D2", "12.5", "", "#,##0.00"},
        {"D3", "7.25", "", "#,##0.00"},
        // a column with no type of its own keeps the texts as texts
        {"E2", "2024-01-01", "s", nullptr},
        {"E3", "12.5", "s", nullptr},
        {"A4", "2", "", "0"},
        {"D4", "-39542009.25", "", "#,##0.00"},
    };
    for (const auto &c : cells) {
        // Checked first because at() throws for a missing reference, which would end the test
        // without naming the cell.
        ASSERT_TRUE(x.Cells.count(c.Ref)) << c.Ref;
        if (c.Value)
            EXPECT_EQ(x.Cells.at(c.Ref), QLatin1String(c.Value)) << c.Ref;
        EXPECT_EQ(x.Types.at(c.Ref), QLatin1String(c.Type)) << c.Ref;
        if (c.Format)
            EXPECT_EQ(x.Formats.at(c.Ref), QLatin1String(c.Format)) << c.Ref;
    }
    EXPECT_DOUBLE_EQ(x.Cells.at("B2").toDouble(), day0 + (14.5 / 24));
    EXPECT_DOUBLE_EQ(x.Cells.at("C3").toDouble(), day0 + 3);
}

TEST(GridExport, ProgramNumberFormatsBecomeSpreadsheetFormats) {
    // A comma before the point asks for thousands groups. A 0 among the decimals fixes all places
    // up to it, so ".#0" becomes ".00" and ".##0" becomes ".000", while ".###" keeps its places
    // optional. An empty format stays empty.
    const std::pair<const char *, const char *> cases[] = {
        {"0,.#0", "#,##0.00"}, {"0,.###", "#,##0.###"}, {"0.00", "0.00"}, {"0", "0"},
        {"0,", "#,##0"},       {"0,.##0", "#,##0.000"}, {"", ""},
    };
    for (const auto &[program, sheet] : cases)
        EXPECT_EQ(SpreadsheetNumberFormat(QLatin1String(program)), QLatin1String(sheet)) << program;
}

TEST(GridExport, HtmlEscapesTextsAndSpansGroups) {
    QTemporaryDir dir;
    const QString file = dir.filePath("rapor.html");
    ASSERT_TRUE(WriteGridHtml(GroupedSheet(), file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<th>Stok &lt;Adı&gt; &amp; Kodu</th>"));
    EXPECT_TRUE(html.contains("&lt;b&gt;kalın&lt;/b&gt;"));
    EXPECT_FALSE(html.contains("<b>kalın"));
    // The span equals the three columns of the sheet, so it changes when GroupedSheet passes
    // another number of columns.
    EXPECT_TRUE(html.contains("<td colspan=\"3\" style=\"padding-left: 4px\">Depo : B</td>"));
    EXPECT_TRUE(html.contains("<td class=\"r\">1.393,00</td>"));
}

TEST(GridExport, TextPadsColumnsAndAlignsNumbersRight) {
    TGridSheet sheet;
    sheet.Captions = {"Kod", "Tutar"};
    sheet.Alignments = {Qt::AlignLeft, Qt::AlignRight};
    sheet.Rows.push_back({TGridRowKind::Group, 0, {"Depo : A"}});
    sheet.Rows.push_back({TGridRowKind::Data, 1, {"s1", "10,00"}});
    sheet.Rows.push_back({TGridRowKind::Data, 1, {"uzun kod", "1.234,50"}});
    QTemporaryDir dir;
    const QString file = dir.filePath("rapor.txt");
    ASSERT_TRUE(WriteGridText(sheet, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Both columns are 8 wide, after "uzun kod" and "1.234,50", with one space between, so "10,00"
    // is pushed right to end at character 17. Captions stay left even over a right-aligned column.
    // The file is opened without text mode, so the line ends are compared byte for byte.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Kod      Tutar\r\n"
                                                             "Depo : A\r\n"
                                                             "s1          10,00\r\n"
                                                             "uzun kod 1.234,50\r\n"));
}

TEST(GridExport, XmlKeepsRowKindsAndCells) {
    QTemporaryDir dir;
    const QString file = dir.filePath("rapor.xml");
    ASSERT_TRUE(WriteGridXml(GroupedSheet(), file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList kinds, captions;
    QString lastFooterCell;
    // Keeps the Kind of the latest Row element, since a Cell does not say itself which kind of row
    // it belongs to.
    QString kind;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("Column"))
            captions << xml.attributes().value("Caption").toString();
        if (xml.name() == QLatin1String("Row")) {
            kind = xml.attributes().value("Kind").toString();
            kinds << kind;
        }
        if (xml.name() == QLatin1String("Cell") && kind == QLatin1String("Footer"))
            lastFooterCell = xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(captions, QStringList({"Stok <Adı> & Kodu", "Tutar", "Tarih"}));
    EXPECT_EQ(kinds.count("Group"), 3);
    EXPECT_EQ(kinds.count("Data"), 7);
    EXPECT_EQ(kinds.count("GroupFooter"), 3);
    EXPECT_EQ(kinds.last(), "Footer");
    // Each footer cell overwrites the one before. TARIH follows TUTAR but has no footer text, so
    // its empty cell is not written and the sum remains the last.
    EXPECT_EQ(lastFooterCell, "1.393,00");
}

TEST(GridExport, BandsSpanTheirColumnsInTheSpreadsheet) {
    std::vector<TReportColumn> columns{TReportColumn{"KOD", "Kod"}, TReportColumn{"A1", "Miktar"},
                                       TReportColumn{"A2", "Tutar"}, TReportColumn{"B1", "Miktar"}};
    // Band is a position in the list given to SetBands. A1 and A2 share band 1, so they must come
    // out as one run that starts at sheet column 1 and is two columns wide.
    columns[0].Band = 0;
    columns[1].Band = columns[2].Band = 1;
    columns[3].Band = 2;
    TReportGridModel m;
    m.SetColumns(columns);
    m.SetBands({{"STOKLAR"}, {"DEPO 1"}, {"DEPO 2"}});
    TDataSet d({"KOD", "A1", "A2", "B1"});
    d.AddRow({"s1", 1, 2.5, 3});
    m.SetData(d);
    const TGridSheet sheet = m.Sheet({0, 1, 2, 3});
    ASSERT_EQ(sheet.Bands.size(), 3u);
    EXPECT_EQ(sheet.Bands[1].FirstColumn, 1);
    EXPECT_EQ(sheet.Bands[1].ColumnCount, 2);
    QTemporaryDir dir;
    const QString file = dir.filePath("bant.xlsx");
    ASSERT_TRUE(WriteGridXlsx(sheet, file));
    const TXlsx x = ReadXlsx(file);
    // Bands take a row of their own on top, which moves the captions to row 2 and the data to row
    // 3. A band over a single column, like DEPO 2, is written in its one cell.
    EXPECT_EQ(x.Cells.at("B1"), "DEPO 1");
    EXPECT_TRUE(x.Merged.contains("B1:C1"));
    EXPECT_EQ(x.Cells.at("D1"), "DEPO 2");
    EXPECT_EQ(x.Cells.at("C2"), "Tutar");
    EXPECT_EQ(x.Cells.at("C3"), "2.5");
    EXPECT_EQ(x.Types.at("C3"), "");
}

TEST(GridExport, UnwritableFileIsReportedNotCreated) {
    QString error;
    // The folder does not exist, so the file cannot be opened. The writer has to say so through
    // its result and fill the error text.
    EXPECT_FALSE(WriteGridHtml(GroupedSheet(), "/nonexistent-folder/x.html", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteGridXlsx(GroupedSheet(), "/nonexistent-folder/x.xlsx", &error));
}

TEST(GridPrint, MoreRowsThanAPageHoldsGoOnFurtherPages) {
    TGridSheet sheet;
    sheet.Captions = {"Kod", "Tutar"};
    sheet.Widths = {200, 100};
    sheet.Alignments = {Qt::AlignLeft, Qt::AlignRight};
    QTemporaryDir dir;
    // Prints ARows rows to a PDF and returns the number of pages. The footer row is always in the
    // sheet; AFooters only decides whether it is printed. Each call empties the rows first, so the
    // calls do not add up.
    auto pages = [&](int ARows, bool AFooters) {
        sheet.Rows.clear();
        for (int i = 0; i < ARows; ++i)
            sheet.Rows.push_back({TGridRowKind::Data, 0, {QString::number(i), "1,00"}});
        sheet.Rows.push_back({TGridRowKind::Footer, 0, {"", "9,00"}});
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("p.pdf"));
        TGridPrintSettings settings;
        settings.HeaderCentre = "RAPOR\n\n [ 01.01.2024 - 02.01.2024 ]";
        settings.Footers = AFooters;
        return PrintGridSheet(printer, sheet, settings);
    };
    const int one = pages(1, true);
    EXPECT_EQ(one, 1);
    // Find the page size in rows, then check the boundary on both sides.
    int perPage = 1;
    while (pages(perPage, false) == 1)
        ++perPage;
    // The loop ends at the first count that needs a second page, so one less is the most rows that
    // fit on a page.
    --perPage;
    EXPECT_GT(perPage, 20);
    EXPECT_EQ(pages(perPage, false), 1);
    EXPECT_EQ(pages(perPage, true), 2); // the footer needs the next page
    // Three full pages and one row over: further pages must hold as many rows as the first.
    EXPECT_EQ(pages(3 * perPage + 1, false), 4);
    EXPECT_EQ(GridPageText(2, 4), "2 / 4");
}

// On paper every value stays whole: a date with its time, a caption or a
// footer wider than its column on the screen widens its column, the others
// keep theirs; a group row, which spans the grid, widens none.
TEST(GridPrint, NoValueIsCutOnPaper) {
    TGridSheet sheet;
    sheet.Captions = {"Tarih", "Cari Adı", "Tutar"};
    sheet.Widths = {40, 300, 60};
    sheet.Rows = {{TGridRowKind::Group, 0, {"ÇOK UZUN BİR GRUP ADI ÇOK UZUN BİR GRUP ADI"}},
                  {TGridRowKind::Data, 1, {"17.12.2026 00:00:00", "Ayşe Yılmaz", "1,00"}},
                  {TGridRowKind::Footer, 0, {"", "", "1.234.567,89"}}};
    // The same pixel size as the printed text is needed here, or the comparisons with the column
    // widths would say nothing about paper.
    const QFontMetrics plain([] {
        QFont f;
        f.setPixelSize(11);
        return f;
    }());
    for (const bool footers : {true, false}) {
        SCOPED_TRACE(footers);
        TGridPrintSettings settings;
        settings.Footers = footers;
        const std::vector<int> widths = GridPrintWidths(sheet, settings);
        ASSERT_EQ(widths.size(), 3u);
        EXPECT_GT(widths[0], plain.horizontalAdvance("17.12.2026 00:00:00"));
        EXPECT_EQ(widths[1], 300); // wide enough already, the group row aside
        // Holds in both rounds: with footers the column must outgrow the amount, without them it
        // must not, because a row that is not printed may not widen its column.
        EXPECT_EQ(widths[2] > plain.horizontalAdvance("1.234.567,89"), footers);
        EXPECT_GE(widths[2], 60);
    }
    // The whole sheet still prints, on one page.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("p.pdf"));
    EXPECT_EQ(PrintGridSheet(printer, sheet, TGridPrintSettings()), 1);
}

// The row filter shows the rows whose shown text holds the typed text in
// every filtered column, in any case the Turkish way: the others leave the
// order, the groups and the sums, stay in the data, and come back when the
// filter goes; the filter holds for the next fill.
TEST(ReportGridModel, TheRowFilterHidesRowsFromTheOrderTheGroupsAndTheSums) {
    TReportGridModel m;
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].Footer = TReportSummaryKind::Sum;
    columns[4].GroupFooter = TReportSummaryKind::Sum;
    m.SetColumns(columns);
    m.SetGroupFields({"TIP"});
    ASSERT_TRUE(m.SetData(Stock()));
    // Given in lower case for the field and the text: the field DEPO is found and the value A
    // matches all the same.
    m.SetFilter("depo", "a");
    EXPECT_TRUE(m.IsFiltered());
    EXPECT_EQ(Shown(m, "STOK"), (QStringList{"s1", "s6", "s3"}));
    EXPECT_EQ(m.ShownRowCount(), 3);
    EXPECT_EQ(m.RowCount(), 6);
    // Row 1 belongs to warehouse B. It still counts in RowCount but has no index in the tree, so
    // code that goes from a row to an index must expect an invalid one.
    EXPECT_FALSE(m.IsRowShown(1));
    EXPECT_FALSE(m.IndexOfRow(1).isValid());
    EXPECT_EQ(m.FooterText(Column(m, "TUTAR")), "33,00");
    // Both TIP groups keep a row of A: x has s1 and s6, y has s3. The sum of 33 is that of
    // warehouse A alone.
    ASSERT_EQ(m.GroupCount(), 2);
    EXPECT_EQ(m.GroupRowCount(0), 2);
    int visited = 0;
    CheckTree(m, QModelIndex(), visited);
    // A number is matched as it is shown; a second column narrows further.
    m.SetFilter("TUTAR", "30,2");
    EXPECT_EQ(Shown(m, "STOK"), QStringList{"s3"});
    // An empty text takes the filter off this field alone. That is why only DEPO and STOK are
    // counted as filtered below.
    m.SetFilter("TUTAR", "");
    m.SetFilter("STOK", "S1");
    EXPECT_EQ(Shown(m, "STOK"), QStringList{"s1"});
    EXPECT_EQ(m.FilteredFields().size(), 2);
    // Kept for the next rows.
    ASSERT_TRUE(m.SetData(Stock()));
    EXPECT_EQ(Shown(m, "STOK"), QStringList{"s1"});
    m.ClearFilters();
    EXPECT_EQ(m.ShownRowCount(), 6);
    EXPECT_EQ(m.FooterText(Column(m, "TUTAR")), "158,50");
}

// ---------------------------------------------------------------------------
// The view

class ReportGridViewTest : public ::testing::Test {
protected:
    // Sends the settings files of the user scope into the test's own folder, so that layouts saved
    // here neither touch nor read the real ones. It has to run before a test creates a grid that
    // saves or restores, which SetUp ensures.
    void SetUp() override {
        ASSERT_TRUE(fDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fDir.path());
    }
    // Made anew for each test and deleted with it, so a layout saved by one test is not found by
    // the next.
    QTemporaryDir fDir;
};

TEST_F(ReportGridViewTest, ColumnsDroppedOnTheStripGroupAndGroupsDroppedOnTheHeaderUngroup) {
    TReportGridView view;
    view.SetColumns(StockColumns());
    view.SetData(Stock());
    view.resize(800, 400);
    view.show();
    TReportGroupPanel *panel = view.GroupPanel();

    // A drop reaches the widget that accepted the drag's entry.
    auto drop = [](QWidget *target, const QString &field, bool fromPanel, const QPoint &pos) {
        // The events only borrow the mime data, so it must stay alive until both have been sent.
        std::unique_ptr<QMimeData> mime(MakeReportFieldMime(field, fromPanel));
        QDragEnterEvent enter(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A refused entry ends the drag, as in real use, so a false result means that the target
        // turned down either the entry or the drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(pos), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(drop(panel, "DEPO", false, QPoint(5, 5)));
    EXPECT_EQ(view.Model()->ActiveGroupFields(), QStringList({"DEPO"}));
    // Dropped left of the first chip: the outer level.
    EXPECT_TRUE(drop(panel, "TIP", false, QPoint(1, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"TIP", "DEPO"}));
    // The first chip moved behind the second.
    EXPECT_TRUE(drop(panel, "TIP", true, QPoint(panel->width() - 2, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"DEPO", "TIP"}));
    // No column has this field, so the panel must refuse the drag instead of making a group of it.
    EXPECT_FALSE(drop(panel, "YOK", false, QPoint(5, 5)));

    EXPECT_TRUE(drop(view.Header()->viewport(), "DEPO", true, QPoint(5, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"TIP"}));
    // A column header dropped back on the header is not a group.
    EXPECT_FALSE(drop(view.Header()->viewport(), "TIP", false, QPoint(5, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"TIP"}));
}

TEST_F(ReportGridViewTest, LayoutComesBackByFieldNameAndIgnoresWhatItDoesNotKnow) {
    {
        // The inner block destroys this grid before the second is created, so what the second one
        // shows can only come from the stored layout.
        TReportGrid grid;
        TReportGridView *view = grid.View();
        view->SetColumns(StockColumns());
        view->SetColumnVisible("TIP", false);
        view->SetColumnWidth("STOK", 222);
        // moveSection takes positions on screen while Column gives the logical position, hence the
        // conversion. TUTAR moves to the front.
        view->Header()->moveSection(view->Header()->visualIndex(Column(*view->Model(), "TUTAR")),
                                    0);
        view->Model()->SetFooterKind(Column(*view->Model(), "ADET"), TReportSummaryKind::Max);
        view->Model()->SetGroupFields({"DEPO"});
        view->Model()->SetGroupOrder("DEPO", Qt::DescendingOrder);
        view->Model()->SetSortFields({{"STOK", Qt::DescendingOrder}});
        grid.SaveLayout("frmDeneme");
    }
    TReportGrid grid;
    TReportGridView *view = grid.View();
    std::vector<TReportColumn> columns = StockColumns();
    columns.push_back(TReportColumn{"YENI", "Yeni"}); // a column the stored layout lacks
    view->SetColumns(columns);
    ASSERT_TRUE(grid.RestoreLayout("frmDeneme"));
    // TUTAR leads as it was moved, TIP is missing as it was hidden, and the column unknown to the
    // layout is added at the end, visible.
    EXPECT_EQ(view->VisibleFields(),
              QStringList({"TUTAR", "DEPO", "STOK", "MIKTAR", "ADET", "TARIH", "YENI"}));
    EXPECT_FALSE(view->IsColumnVisible("TIP"));
    EXPECT_EQ(view->ColumnWidth("STOK"), 222);
    EXPECT_EQ(view->Model()->Column(Column(*view->Model(), "ADET")).Footer,
              TReportSummaryKind::Max);
    EXPECT_EQ(view->Model()->GroupFields(), QStringList({"DEPO"}));
    EXPECT_EQ(view->Model()->GroupOrder("DEPO"), Qt::DescendingOrder);
    ASSERT_EQ(view->Model()->SortFields().size(), 1u);
    EXPECT_EQ(view->Model()->SortFields()[0].Order, Qt::DescendingOrder);
    view->SetData(Stock());
    // Groups and sorting were restored before there were rows and must shape this fill: C, B, A,
    // with STOK descending inside each.
    EXPECT_EQ(Shown(*view->Model(), "STOK"), QStringList({"s4", "s5", "s2", "s6", "s3", "s1"}));
    // Nothing was saved under this name, so restoring reports false.
    EXPECT_FALSE(grid.RestoreLayout("frmBaskaForm"));
}

TEST_F(ReportGridViewTest, IncrementalSearchOpensTheGroupOfTheRowItFinds) {
    TReportGridView view;
    view.SetColumns(StockColumns());
    view.Model()->SetGroupFields({"DEPO"});
    view.SetData(Stock());
    view.resize(600, 300);
    view.show();
    const int stok = Column(*view.Model(), "STOK");
    // The search runs through closed groups too. The last argument tells whether to go on to the
    // next match or to allow the row now in focus.
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "S5", false));
    EXPECT_EQ(view.FocusedRow(), 4);
    EXPECT_TRUE(view.Tree()->isExpanded(view.Model()->IndexOfGroup(view.Model()->TopGroups()[1])));
    EXPECT_FALSE(view.Tree()->isExpanded(view.Model()->IndexOfGroup(view.Model()->TopGroups()[0])));
    // The next match on, then around to the first.
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "s", true));
    // The order shown is rows 0, 2, 5, 1, 4, 3, so the match after row 4 is row 3 in group C. That
    // is the end of the list, and the next search starts again at row 0.
    EXPECT_EQ(view.FocusedRow(), 3);
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "s", true));
    EXPECT_EQ(view.FocusedRow(), 0);
    EXPECT_FALSE(view.Tree()->IncrementalSearch(stok, "q", true));
    // A search without a match leaves the focus where it was.
    EXPECT_EQ(view.FocusedRow(), 0);
}

TEST_F(ReportGridViewTest, SheetAsShownFollowsOpenGroupsAndVisibleColumns) {
    TReportGridView view;
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].GroupFooter = TReportSummaryKind::Sum;
    view.SetColumns(columns);
    view.Model()->SetGroupFields({"DEPO"});
    view.SetData(Stock());
    view.SetColumnVisible("TIP", false);
    view.Tree()->expand(view.Model()->IndexOfGroup(view.Model()->TopGroups()[1]));
    const TGridSheet shown = view.Sheet(true);
    EXPECT_EQ(shown.Captions.size(), 6);
    QStringList kinds;
    for (const TGridSheetRow &row : shown.Rows)
        kinds << QString::number(int(row.Kind));
    // A closed, its footer; B open with two rows; C closed.
    EXPECT_EQ(kinds.join(""), "12100212");
    // Without the flag, closed groups are written out as well: three groups with a footer each and
    // all six rows. No column has a grid footer, so no line is added for it.
    EXPECT_EQ(view.Sheet(false).Rows.size(), 3u * 2 + 6);
}

// An edit of the filter row over each shown column: left after typing, it
// filters; emptied, it shows every row again.
TEST_F(ReportGridViewTest, TheFilterRowFiltersByWhatIsTypedOverAColumn) {
    TReportGridView view;
    view.SetColumns(StockColumns());
    view.SetData(Stock());
    view.resize(800, 400);
    QLineEdit *depo = view.FilterBar()->Edit("DEPO");
    ASSERT_NE(depo, nullptr);
    EXPECT_EQ(depo->objectName(), "edtFilterDEPO");
    depo->setText("b");
    // setText does not send editingFinished, which comes from the user leaving the edit or
    // pressing Enter, so the test sends it by hand.
    emit depo->editingFinished();
    EXPECT_EQ(Shown(*view.Model(), "STOK"), (QStringList{"s2", "s5"}));
    EXPECT_EQ(view.Model()->Filter("DEPO"), "b");
    depo->clear();
    emit depo->editingFinished();
    EXPECT_EQ(view.Model()->ShownRowCount(), 6);
    // A hidden column has no edit shown.
    view.SetColumnVisible("TIP", false);
    // The edit still exists and is only hidden. isVisible would prove nothing here, as the view
    // itself has not been shown.
    EXPECT_TRUE(view.FilterBar()->Edit("TIP")->isHidden());
}

TEST_F(ReportGridViewTest, BandRunsFollowTheVisibleColumns) {
    TReportGridView view;
    std::vector<TReportColumn> columns{TReportColumn{"KOD", "Kod"}, TReportColumn{"A1", "Miktar"},
                                       TReportColumn{"A2", "Tutar"}};
    // KOD gets no band, so there is one run and not two.
    columns[1].Band = columns[2].Band = 0;
    view.SetColumns(columns);
    view.SetBands({{"DEPO 1"}});
    view.resize(600, 300);
    view.show();
    auto runs = view.Header()->BandRects();
    ASSERT_EQ(runs.size(), 1u);
    // The rectangle covers exactly the columns of its band, so it must shrink when one of them is
    // hidden, as checked next.
    EXPECT_EQ(runs[0].second.width(), view.Tree()->columnWidth(1) + view.Tree()->columnWidth(2));
    view.SetColumnVisible("A1", false);
    runs = view.Header()->BandRects();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second.width(), view.Tree()->columnWidth(2));
    // Hiding a band hides its columns as well, so no run is left to paint.
    view.SetBandVisible(0, false);
    EXPECT_TRUE(view.Header()->BandRects().empty());
    EXPECT_FALSE(view.IsColumnVisible("A2"));
}
