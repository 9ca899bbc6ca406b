#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/GridExport.h"
#include "core/reportgrid/ReportGridHeader.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridPrint.h"
#include "core/reportgrid/ReportGridView.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

namespace {
QDateTime Day(int ADay) {
    return QDateTime(QDate(2024, 1, ADay), QTime(0, 0));
}

// Six rows of three warehouses; MIKTAR of row 4 is missing.
TDataSet Stock() {
    TDataSet d({"DEPO", "TIP", "STOK", "MIKTAR", "TUTAR", "ADET", "TARIH"});
    d.AddRow({"A", "x", "s1", 1.5, 10.0, 1, Day(3)});
    d.AddRow({"B", "x", "s2", 2.0, 20.5, 2, Day(1)});
    d.AddRow({"A", "y", "s3", 3.0, 30.25, 3, Day(2)});
    d.AddRow({"C", "y", "s4", QVariant(), 5.0, 4, QVariant()});
    d.AddRow({"B", "x", "s5", 4.5, 100.0, 5, Day(5)});
    d.AddRow({"A", "x", "s6", 0.5, -7.25, 6, Day(4)});
    return d;
}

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
    columns[4].DisplayFormat = QStringLiteral("0,.#0");
    return columns;
}

int Column(const TReportGridModel &m, const char *field) {
    return m.ColumnOfField(QLatin1String(field));
}

// The values of a field in the order shown.
QStringList Shown(const TReportGridModel &m, const char *field) {
    QStringList values;
    for (int row : m.Order())
        values << m.Value(row, QLatin1String(field)).toString();
    return values;
}

// Every index of the tree must lead back to its parent, or a view walks off it.
void CheckTree(const TReportGridModel &m, const QModelIndex &parent, int &visited) {
    const int rows = m.rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex child = m.index(r, 0, parent);
        ASSERT_TRUE(child.isValid()) << "row " << r;
        EXPECT_EQ(child.row(), r);
        EXPECT_EQ(m.parent(child), parent);
        EXPECT_EQ(m.index(r, m.columnCount() - 1, parent).parent(), parent);
        ++visited;
        CheckTree(m, child, visited);
    }
    EXPECT_FALSE(m.index(rows, 0, parent).isValid());
}
} // namespace

// ---------------------------------------------------------------------------
// Grouping and summaries

TEST(ReportGridModel, GroupsByOneColumnInValueOrderKeepingTheRowOrderInside) {
    TReportGridModel m;
    m.SetColumns(StockColumns());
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
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s3", "s6", "s2", "s5", "s4"}));

    m.SetGroupOrder("DEPO", Qt::DescendingOrder);
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s4", "s2", "s5", "s1", "s3", "s6"}));
    // The rows of a group follow the sort order.
    m.SetSortFields({{"TUTAR", Qt::DescendingOrder}});
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s4", "s5", "s2", "s3", "s1", "s6"}));
}

TEST(ReportGridModel, NestsGroupsInTheOrderOfTheGroupedFields) {
    TReportGridModel m;
    m.SetColumns(StockColumns());
    m.SetGroupFields({"DEPO", "TIP"});
    ASSERT_TRUE(m.SetData(Stock()));
    ASSERT_EQ(m.TopGroups().size(), 3u);
    const int a = m.TopGroups()[0];
    const std::vector<int> inA = m.GroupChildren(a);
    ASSERT_EQ(inA.size(), 2u);
    EXPECT_EQ(m.GroupText(inA[0]), "Tip : x");
    EXPECT_EQ(m.GroupRowCount(inA[0]), 2);
    EXPECT_EQ(m.GroupText(inA[1]), "Tip : y");
    EXPECT_EQ(m.GroupLevel(inA[1]), 1);
    EXPECT_EQ(m.GroupParent(inA[1]), a);
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s6", "s3", "s2", "s5", "s4"}));
    m.Ungroup("DEPO");
    EXPECT_EQ(m.ActiveGroupFields(), QStringList({"TIP"}));
    EXPECT_EQ(Shown(m, "STOK"), QStringList({"s1", "s2", "s5", "s6", "s3", "s4"}));
}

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
    m.SetColumns(columns);
    const int column = Column(m, c.Field);
    columns[size_t(column)].Footer = c.Kind;
    columns[size_t(column)].GroupFooter = c.Kind;
    columns[size_t(column)].SummaryFormat = QLatin1String(c.Format);
    m.SetColumns(columns);
    m.SetGroupFields({"DEPO"});
    ASSERT_TRUE(m.SetData(Stock()));
    EXPECT_EQ(m.GroupFooterText(m.TopGroups()[0], column), QString::fromUtf8(c.GroupA));
    EXPECT_EQ(m.FooterText(column), QString::fromUtf8(c.Footer));
}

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

TEST(ReportGridModel, EmptyResultShowsZeroSumsAndCountsAndNoAverage) {
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].Footer = TReportSummaryKind::Sum;
    columns[5].Footer = TReportSummaryKind::Count;
    columns[3].Footer = TReportSummaryKind::Average;
    TReportGridModel m;
    m.SetColumns(columns);
    ASSERT_TRUE(m.SetData(TDataSet(Stock().Columns())));
    EXPECT_EQ(m.FooterText(4), "0,00");
    EXPECT_EQ(m.FooterText(5), "0");
    EXPECT_EQ(m.FooterText(3), "");
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(ReportGridModel, FooterRulesWriteTheirOwnTextsPerGroupAndLevel) {
    std::vector<TReportColumn> columns = StockColumns();
    columns[3].Footer = columns[3].GroupFooter = TReportSummaryKind::Sum;
    columns[4].Footer = columns[4].GroupFooter = TReportSummaryKind::Sum;
    columns.push_back(TReportColumn{"ORAN", "Oran"});
    TReportGridModel m;
    m.SetColumns(columns);
    // A ratio of two sums for the footer and the top groups only.
    m.AddFooterRule([](TReportSummaryScope &scope) {
        if (scope.Level() > 0)
            return;
        const double cost = scope.Value("MIKTAR").toDouble();
        const double amount = scope.Value("TUTAR").toDouble();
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
    TDataSet detail({"RTID", "ACIKLAMA"});
    detail.AddRow({"s1", "birinci"});
    detail.AddRow({"s1", "ikinci"});
    m.SetDetail({detail, "STOK", "RTID", {TReportColumn{"ACIKLAMA", "Açıklama"}}});
    ASSERT_TRUE(m.SetData(Stock()));
    int visited = 0;
    CheckTree(m, QModelIndex(), visited);
    // 3 + 4 groups with a footer each, 6 rows, 1 detail host.
    EXPECT_EQ(visited, 2 * 7 + 6 + 1);
    // Group footers stand beside their groups, so they show with the group closed.
    const QModelIndex first = m.index(0, 0);
    EXPECT_EQ(m.RowKind(first), TReportRowKind::Group);
    EXPECT_EQ(m.RowKind(m.index(1, 0)), TReportRowKind::GroupFooter);
    EXPECT_EQ(m.GroupOf(m.index(1, 0)), m.GroupOf(first));
    const int s1 = 0;
    EXPECT_EQ(m.IndexOfRow(s1).parent(), m.IndexOfGroup(m.GroupChildren(m.TopGroups()[0])[0]));
}

TEST(ReportGridModel, DetailRowsFollowTheirMasterRow) {
    TDataSet master({"ID", "BELGE"});
    master.AddRow({12, "F-1"});
    master.AddRow({15, "F-2"});
    master.AddRow({31, "F-3"});
    TDataSet detail({"ID", "RTID", "ACIKLAMA", "TUTAR"});
    detail.AddRow({1, 15.0, "vida", 2.5});
    detail.AddRow({2, 12, "somun", 1.0});
    detail.AddRow({3, 15, "pul", 0.5});
    TReportColumn amount{"TUTAR", "Tutar"};
    amount.DisplayFormat = "0,.#0";
    TReportGridModel m;
    m.SetColumns({TReportColumn{"ID", "No"}, TReportColumn{"BELGE", "Belge"}});
    m.SetDetail({detail, "ID", "RTID", {TReportColumn{"ACIKLAMA", "Açıklama"}, amount}});
    ASSERT_TRUE(m.SetData(master));
    EXPECT_EQ(m.DetailRows(1), std::vector<int>({0, 2})); // 15 and 15.0 meet
    EXPECT_EQ(m.rowCount(m.IndexOfRow(2)), 0);
    EXPECT_EQ(m.RowKind(m.index(0, 0, m.IndexOfRow(1))), TReportRowKind::DetailHost);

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
    m.SetProgress([&](qint64, qint64) { return ++calls < 2; });
    m.GroupBy("TIP", 0);
    EXPECT_EQ(m.GroupFields(), QStringList({"DEPO"}));
    EXPECT_EQ(m.ActiveGroupFields(), QStringList({"DEPO"}));
    EXPECT_EQ(m.TopGroups().size(), 3u);
    calls = 0;
    EXPECT_FALSE(m.SetData(Stock()));
    EXPECT_EQ(m.RowCount(), 0);
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_GT(calls, 0);
}

// ---------------------------------------------------------------------------
// Exports

namespace {
QByteArray ZipEntry(const QString &AArchive, const char *AEntry) {
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(AArchive).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    QByteArray content;
    zip_stat_t stat;
    if (zip_stat(archive, AEntry, 0, &stat) == 0) {
        zip_file_t *file = zip_fopen(archive, AEntry, 0);
        if (file) {
            content.resize(qsizetype(stat.size));
            if (zip_fread(file, content.data(), stat.size) != zip_int64_t(stat.size))
                content.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return content;
}

// The cells of the first sheet by reference ("B3"), texts resolved, the
// number format of each typed cell, and the merged ranges.
struct TXlsx {
    std::map<QString, QString> Cells;
    std::map<QString, QString> Types;   // "s" a shared text, "" a number
    std::map<QString, QString> Formats; // the number format code of a cell's style
    QStringList Merged;
};

// The number format code of each cell style of the workbook.
std::map<int, QString> StyleFormats(const QString &AFile) {
    std::map<int, QString> codes{{0, "General"}, {14, "m/d/yyyy"}};
    std::map<int, QString> styles;
    QXmlStreamReader x(ZipEntry(AFile, "xl/styles.xml"));
    bool inXfs = false;
    int xf = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
            codes[x.attributes().value("numFmtId").toInt()] =
                x.attributes().value("formatCode").toString();
        else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
            inXfs = true;
        else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inXfs = false;
        else if (inXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
            styles[xf++] = codes[x.attributes().value("numFmtId").toInt()];
    }
    return styles;
}

TXlsx ReadXlsx(const QString &AFile) {
    TXlsx result;
    QStringList strings;
    QXmlStreamReader shared(ZipEntry(AFile, "xl/sharedStrings.xml"));
    QString current;
    bool inString = false;
    while (!shared.atEnd()) {
        shared.readNext();
        if (shared.isStartElement() && shared.name() == QLatin1String("si")) {
            inString = true;
            current.clear();
        } else if (shared.isStartElement() && shared.name() == QLatin1String("t") && inString) {
            current += shared.readElementText();
        } else if (shared.isEndElement() && shared.name() == QLatin1String("si")) {
            strings << current;
            inString = false;
        }
    }
    const std::map<int, QString> styles = StyleFormats(AFile);
    QXmlStreamReader sheet(ZipEntry(AFile, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    int style = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement())
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value("r").toString();
            type = sheet.attributes().value("t").toString();
            style = sheet.attributes().value("s").toInt();
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            result.Cells[ref] = type == QLatin1String("s") ? strings.value(v.toInt()) : v;
            result.Types[ref] = type;
            if (type.isEmpty())
                result.Formats[ref] = styles.count(style) ? styles.at(style) : QString();
        } else if (sheet.name() == QLatin1String("mergeCell")) {
            result.Merged << sheet.attributes().value("ref").toString();
        }
    }
    return result;
}

TGridSheet GroupedSheet() {
    std::vector<TReportColumn> columns = StockColumns();
    columns[4].Footer = columns[4].GroupFooter = TReportSummaryKind::Sum;
    columns[2].Caption = QStringLiteral("Stok <Adı> & Kodu");
    TReportGridModel m;
    m.SetColumns(columns);
    m.SetGroupFields({"DEPO"});
    TDataSet d = Stock();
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
    const TXlsx x = ReadXlsx(file);
    EXPECT_EQ(x.Cells.at("A1"), "Stok <Adı> & Kodu");
    EXPECT_EQ(x.Cells.at("B1"), "Tutar");
    EXPECT_EQ(x.Cells.at("A2"), "Depo : A");
    EXPECT_TRUE(x.Merged.contains("A2:C2"));
    EXPECT_EQ(x.Cells.at("A3"), "s1");
    EXPECT_EQ(x.Types.at("A3"), "s");
    // Numbers and dates of the rows are typed cells in the column's format.
    EXPECT_EQ(x.Cells.at("B3"), "10");
    EXPECT_EQ(x.Types.at("B3"), "");
    EXPECT_EQ(x.Formats.at("B3"), "#,##0.00");
    EXPECT_EQ(x.Cells.at("C3"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 1, 3))));
    EXPECT_EQ(x.Formats.at("C3"), "dd.mm.yyyy");
    EXPECT_EQ(x.Cells.at("B6"), "33,00"); // footer of A after its three rows, as shown
    EXPECT_EQ(x.Cells.at("A11"), "Depo : C");
    EXPECT_EQ(x.Cells.at("B13"), "1234.5");
    EXPECT_EQ(x.Cells.at("B14"), "1.239,50");
    EXPECT_EQ(x.Cells.at("B15"), "1.393,00"); // grid footer
    EXPECT_EQ(x.Cells.count("A16"), 0u);
}

TEST(GridExport, ProgramNumberFormatsBecomeSpreadsheetFormats) {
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
    EXPECT_EQ(lastFooterCell, "1.393,00");
}

TEST(GridExport, BandsSpanTheirColumnsInTheSpreadsheet) {
    std::vector<TReportColumn> columns{TReportColumn{"KOD", "Kod"}, TReportColumn{"A1", "Miktar"},
                                       TReportColumn{"A2", "Tutar"}, TReportColumn{"B1", "Miktar"}};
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
    EXPECT_EQ(x.Cells.at("B1"), "DEPO 1");
    EXPECT_TRUE(x.Merged.contains("B1:C1"));
    EXPECT_EQ(x.Cells.at("D1"), "DEPO 2");
    EXPECT_EQ(x.Cells.at("C2"), "Tutar");
    EXPECT_EQ(x.Cells.at("C3"), "2.5");
    EXPECT_EQ(x.Types.at("C3"), "");
}

TEST(GridExport, UnwritableFileIsReportedNotCreated) {
    QString error;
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
    --perPage;
    EXPECT_GT(perPage, 20);
    EXPECT_EQ(pages(perPage, false), 1);
    EXPECT_EQ(pages(perPage, true), 2); // the footer needs the next page
    EXPECT_EQ(pages(3 * perPage + 1, false), 4);
    EXPECT_EQ(GridPageText(2, 4), "2 / 4");
}

// ---------------------------------------------------------------------------
// The view

class ReportGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fDir.path());
    }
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
        std::unique_ptr<QMimeData> mime(MakeReportFieldMime(field, fromPanel));
        QDragEnterEvent enter(pos, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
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
    EXPECT_FALSE(drop(panel, "YOK", false, QPoint(5, 5)));

    EXPECT_TRUE(drop(view.Header()->viewport(), "DEPO", true, QPoint(5, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"TIP"}));
    // A column header dropped back on the header is not a group.
    EXPECT_FALSE(drop(view.Header()->viewport(), "TIP", false, QPoint(5, 5)));
    EXPECT_EQ(view.Model()->GroupFields(), QStringList({"TIP"}));
}

TEST_F(ReportGridViewTest, LayoutComesBackByFieldNameAndIgnoresWhatItDoesNotKnow) {
    {
        TReportGrid grid;
        TReportGridView *view = grid.View();
        view->SetColumns(StockColumns());
        view->SetColumnVisible("TIP", false);
        view->SetColumnWidth("STOK", 222);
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
    EXPECT_EQ(Shown(*view->Model(), "STOK"), QStringList({"s4", "s5", "s2", "s6", "s3", "s1"}));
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
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "S5", false));
    EXPECT_EQ(view.FocusedRow(), 4);
    EXPECT_TRUE(view.Tree()->isExpanded(view.Model()->IndexOfGroup(view.Model()->TopGroups()[1])));
    EXPECT_FALSE(view.Tree()->isExpanded(view.Model()->IndexOfGroup(view.Model()->TopGroups()[0])));
    // The next match on, then around to the first.
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "s", true));
    EXPECT_EQ(view.FocusedRow(), 3);
    ASSERT_TRUE(view.Tree()->IncrementalSearch(stok, "s", true));
    EXPECT_EQ(view.FocusedRow(), 0);
    EXPECT_FALSE(view.Tree()->IncrementalSearch(stok, "q", true));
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
    EXPECT_EQ(view.Sheet(false).Rows.size(), 3u * 2 + 6);
}

TEST_F(ReportGridViewTest, BandRunsFollowTheVisibleColumns) {
    TReportGridView view;
    std::vector<TReportColumn> columns{TReportColumn{"KOD", "Kod"}, TReportColumn{"A1", "Miktar"},
                                       TReportColumn{"A2", "Tutar"}};
    columns[1].Band = columns[2].Band = 0;
    view.SetColumns(columns);
    view.SetBands({{"DEPO 1"}});
    view.resize(600, 300);
    view.show();
    auto runs = view.Header()->BandRects();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second.width(), view.Tree()->columnWidth(1) + view.Tree()->columnWidth(2));
    view.SetColumnVisible("A1", false);
    runs = view.Header()->BandRects();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second.width(), view.Tree()->columnWidth(2));
    view.SetBandVisible(0, false);
    EXPECT_TRUE(view.Header()->BandRects().empty());
    EXPECT_FALSE(view.IsColumnVisible("A2"));
}
