/*
 * Runs the report engine over small designs and data sets and checks the prepared sheets: which
 * texts they hold, in what order, where they stand and how many sheets there are. A test builds a
 * design, binds data sets and variables by name, calls Prepare and reads the result with the
 * builders' helpers. MasterDetailTest covers nested rows and page counts, GroupTest covers group
 * bands and aggregates, and ReportLayoutTest covers heights and design faults. Design faults have
 * to leave Prepare as an EReportError. Measures are millimetres, and OnePage leaves the margins at
 * 10, so a Top on the sheet includes that margin.
 */
#include "core/report/ReportEngine.h"
#include "core/db/DataSet.h"
#include "core/report/ReportText.h"
#include "tests/core/report/ReportBuilders.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Like FindObject, but throws when nothing is found, so a missing object ends the test with its
// name. Where a band is printed for several rows this gives the first one on the sheet.
const TPreparedObject &Only(const TPreparedPage &page, const QString &name) {
    const TPreparedObject *o = FindObject(page, name);
    if (!o)
        throw std::runtime_error(("no object " + name).toStdString());
    return *o;
}

// ---------------------------------------------------------------------------
// Master and detail over two data sets, sheets and page counts

class MasterDetailTest : public ::testing::Test {
protected:
    MasterDetailTest() {
        docs = TDataSet({"ID", "BELGEKODU"});
        docs.AddRow({1, QStringLiteral("Belge 1")});
        docs.AddRow({2, QStringLiteral("Belge 2")});
        docs.AddRow({3, QStringLiteral("Belge 3")});
        // The key arrives as a float here: 2.0 must still meet the master's 2.
        lines = TDataSet({"ID", "RTID", "ACIKLAMA"});
        // Runs on through all three calls of add: 100 to 103 go to document 1, 104 and 105 to the
        // key without a document, 106 to 115 to document 2. Document 3 gets no lines. The stray
        // rows lie in the middle, so the engine cannot rely on the matching rows following one
        // another without a gap.
        int id = 100;
        auto add = [&](double rtid, int count) {
            for (int i = 0; i < count; ++i, ++id)
                lines.AddRow({id, rtid, QStringLiteral("Satır %1-%2").arg(rtid).arg(i + 1)});
        };
        add(1, 4);
        add(9, 2); // belongs to no document
        add(2, 10);
    }

    // 100 mm sheets with 10 mm margins: 80 mm inside, 60 mm between the
    // 10 mm page header and the 10 mm page footer.
    TReportDesign Design() const {
        TReportBand detail =
            Band(TBandType::DetailData, "DetailData1", 5,
                 {TextObj("memSatir", 10, 0, 100, 5, "[Data_1.\"ACIKLAMA\"]")}, "Data_1");
        // MasterKey names a column of the master's data set and DetailKey one of the detail's own.
        // A line is printed under a document when its RTID equals that document's ID.
        detail.MasterKey = "ID";
        detail.DetailKey = "RTID";
        return OnePage(
            {Band(TBandType::PageHeader, "PageHeader1", 10,
                  {TextObj("memBaslik", 0, 0, 100, 10, "Belge Listesi")}),
             Band(TBandType::MasterData, "MasterData1", 10,
                  {TextObj("memBelge", 0, 0, 100, 10, "[Data_0.\"BELGEKODU\"]")}, "Data_0"),
             detail,
             Band(TBandType::PageFooter, "PageFooter1", 10,
                  {TextObj("memSayfa", 0, 0, 100, 10, "Sayfa [Page] / [TotalPages]")})},
            100);
    }

    // Binds the fixture's two sets by address, so a test can change docs or lines beforehand and
    // the engine sees the changed rows.
    TPreparedPages Prepare(const TReportDesign &design) {
        TReportEngine engine(design);
        engine.SetDataSet("Data_0", &docs);
        engine.SetDataSet("Data_1", &lines);
        return engine.Prepare();
    }

    TDataSet docs;
    TDataSet lines;
};

TEST_F(MasterDetailTest, RowsFlowOverTheSheetsWithHeadersFootersAndPageCount) {
    const TPreparedPages pages = Prepare(Design());
    // Sheet 1: document 1 (10) with 4 lines (20), document 2 (10) and 4 of its
    // lines (20) fill the 60 mm; sheet 2: its other 6 lines and document 3.
    ASSERT_EQ(pages.size(), 2u);
    QStringList first;
    first << "Belge 1";
    for (int i = 1; i <= 4; ++i)
        first << QStringLiteral("Satır 1-%1").arg(i);
    first << "Belge 2";
    for (int i = 1; i <= 4; ++i)
        first << QStringLiteral("Satır 2-%1").arg(i);
    QStringList second;
    for (int i = 5; i <= 10; ++i)
        second << QStringLiteral("Satır 2-%1").arg(i);
    // Document 3 has no lines; its master row is printed all the same.
    second << "Belge 3";
    EXPECT_EQ(SheetTexts(pages[0]),
              QStringList{"Belge Listesi"} + first + QStringList{"Sayfa 1 / 2"});
    EXPECT_EQ(SheetTexts(pages[1]),
              QStringList{"Belge Listesi"} + second + QStringList{"Sayfa 2 / 2"});
}

TEST_F(MasterDetailTest, BandsStackFromTheTopMarginAndTheFooterSitsAtTheBottom) {
    const TPreparedPages pages = Prepare(Design());
    ASSERT_EQ(pages.size(), 2u);
    for (const TPreparedPage &page : pages) {
        EXPECT_DOUBLE_EQ(page.Height(), 100);
        EXPECT_DOUBLE_EQ(Only(page, "memBaslik").Object.Top, 10);
        EXPECT_DOUBLE_EQ(Only(page, "memSayfa").Object.Top, 80); // 100 - 10 margin - 10 footer
    }
    // On sheet 1: header 10..20, document 1 at 20, its lines at 30, 35, 40, 45.
    std::vector<double> tops;
    for (const TPreparedObject &o : pages[0].Objects)
        if (o.Band == "DetailData1" || o.Band == "MasterData1")
            tops.push_back(o.Object.Top);
    // Document 2 follows at 50 with lines from 60 to 75. The last line ends at 80, exactly where
    // the page footer begins, so a band that just reaches the limit still fits.
    const std::vector<double> expected{20, 30, 35, 40, 45, 50, 60, 65, 70, 75};
    EXPECT_EQ(tops, expected);
    // Objects keep their place across: the margin plus their own left.
    EXPECT_DOUBLE_EQ(Only(pages[0], "memSatir").Object.Left, 20);
}

TEST_F(MasterDetailTest, TotalPagesFollowsTheData) {
    // Another 30 lines for document 3 need 150 mm more: 3 sheets more.
    for (int i = 0; i < 30; ++i)
        lines.AddRow({500 + i, 3, QStringLiteral("Ek %1").arg(i)});
    // Sheet 2 already holds 6 lines and document 3, 40 of its 60 mm, so 4 of the new lines fit
    // there. The other 26 go 12 to a sheet: 12, 12 and 2. This makes 5 sheets, and the footer on
    // the first one has to know that number although the rows come later.
    const TPreparedPages pages = Prepare(Design());
    ASSERT_EQ(pages.size(), 5u);
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(Only(pages[i], "memSayfa").Object.Text,
                  QStringLiteral("Sayfa %1 / 5").arg(i + 1));
}

TEST_F(MasterDetailTest, DetailWithoutKeysRepeatsAllItsRowsUnderEachMaster) {
    TReportDesign design = Design();
    // Tall enough for the whole output, so the count below needs to look at one sheet only.
    design.Pages[0].PaperHeight = 1000;
    // Clearing one of the two keys is enough to end the matching. Each of the 3 masters then gets
    // all 16 rows, the two without a document among them.
    design.Pages[0].Bands[2].MasterKey.clear();
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(TextsOfBand(pages[0], "DetailData1").size(), 3 * 16);
}

TEST_F(MasterDetailTest, EmptyMasterStillGivesOneSheetWithItsSummary) {
    TReportDesign design = Design();
    design.Pages[0].Bands.push_back(Band(TBandType::Summary, "Summary1", 5,
                                         {TextObj("memSon", 0, 0, 50, 5, "[COUNT()] belge")}));
    // Assigned to the fixture's own set, because Prepare binds that one. The columns stay and only
    // the rows are gone, so the master band prints nothing while header, summary and footer still
    // do.
    docs = TDataSet({"ID", "BELGEKODU"});
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(SheetTexts(pages[0]), (QStringList{"Belge Listesi", "0 belge", "Sayfa 1 / 1"}));
}

TEST_F(MasterDetailTest, AggregatesOverADetailBandCountTheLinesUnderTheirMasters) {
    TReportDesign design = Design();
    design.Pages[0].PaperHeight = 1000;
    // This text stands in the master band, above the lines it counts, so its value has to be known
    // before they are printed. Named with a band, COUNT covers the detail rows of the current
    // document, which gives 4, 10 and 0; in the summary it covers them all.
    design.Pages[0].Bands[1].Objects.push_back(
        TextObj("memKalem", 50, 0, 50, 10, "[COUNT(DetailData1)] kalem"));
    design.Pages[0].Bands.push_back(Band(TBandType::Summary, "Summary1", 5,
                                         {TextObj("memToplam", 0, 0, 100, 5,
                                                  "[COUNT()] belge, [COUNT(DetailData1)] kalem, "
                                                  "[SUM(Data_1.\"RTID\", DetailData1)]")}));
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    QStringList counts;
    for (const TPreparedObject &o : pages[0].Objects)
        if (o.Object.Name == "memKalem")
            counts << o.Object.Text;
    EXPECT_EQ(counts, (QStringList{"4 kalem", "10 kalem", "0 kalem"}));
    // The two lines of no document are not counted: 4 x 1 + 10 x 2.
    EXPECT_EQ(Only(pages[0], "memToplam").Object.Text, "3 belge, 14 kalem, 24");
}

TEST_F(MasterDetailTest, MasterWithoutDataSetPrintsOnce) {
    // The master band names no data set, so it is printed a single time instead of once for each
    // document. The field in it still names Data_0 and reads that set's first row.
    TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MasterData1", 10,
                      {TextObj("memBir", 0, 0, 50, 5, "[Data_0.\"BELGEKODU\"]")})});
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(SheetTexts(pages[0]), QStringList{"Belge 1"});
}

// A variable worked out from the rows: on each master row it reads that row,
// under a detail band the detail's row; an unbound data set is a fault.
TEST_F(MasterDetailTest, ARowVariableReadsTheRowsTheBandsStandOn) {
    const TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MasterData1", 5,
                      {TextObj("memBelge", 0, 0, 50, 5, "[KOD]")}, "Data_0"),
                 [] {
                     // Made in a lambda that is called on the spot, because the keys have to be
                     // set on the band before it goes into the list.
                     TReportBand b = Band(TBandType::DetailData, "DetailData1", 5,
                                          {TextObj("memSatir", 0, 0, 50, 5, "[SATIR]")}, "Data_1");
                     b.MasterKey = "ID";
                     b.DetailKey = "RTID";
                     return b;
                 }()},
                400);
    TReportEngine engine(design);
    engine.SetDataSet("Data_0", &docs);
    engine.SetDataSet("Data_1", &lines);
    // Registered in small letters while the design says [KOD], so the lookup of variables does not
    // depend on case. The function is asked again for each row and gets a reader for the row the
    // bands stand on, which is why one variable yields three different texts.
    engine.SetVariable("kod", [](const TReportEngine::TFieldReader &AField) {
        return QVariant(AField("Data_0", "BELGEKODU").toString().toUpper());
    });
    engine.SetVariable("SATIR", [](const TReportEngine::TFieldReader &AField) {
        return QVariant(AField("Data_1", "ID").toString() + "/" +
                        AField("Data_0", "ID").toString());
    });
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList texts = SheetTexts(pages[0]);
    // Three masters, and 4 + 10 + 0 lines under them.
    ASSERT_EQ(texts.size(), 3 + 14);
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"BELGE 1", "100/1", "101/1"}));
    EXPECT_EQ(texts.at(5), QStringLiteral("BELGE 2"));
    EXPECT_EQ(texts.at(6), QStringLiteral("106/2"));
    EXPECT_EQ(texts.last(), QStringLiteral("BELGE 3"));

    TReportEngine unbound(design);
    unbound.SetDataSet("Data_0", &docs);
    unbound.SetDataSet("Data_1", &lines);
    unbound.SetVariable(
        "KOD", [](const TReportEngine::TFieldReader &AField) { return AField("Data_9", "ID"); });
    // A plain value, so that this variable cannot fail and the exception is sure to come from KOD.
    // It is thrown while the function reads Data_9, inside the text evaluation, and has to get out
    // through Prepare.
    unbound.SetVariable("SATIR", QVariant(QString()));
    EXPECT_THROW(unbound.Prepare(), EReportError);
}

// ---------------------------------------------------------------------------
// Groups

class GroupTest : public ::testing::Test {
protected:
    GroupTest() {
        // Rows of one region, and of one group in it, stand next to each other; a group ends where
        // the value changes from one row to the next. The sums are 30.5 for A, 5 and 1 for the two
        // parts of B, 5.25 for C and 41.75 in all.
        rows = TDataSet({"BOLGE", "GRUP", "TUTAR"});
        rows.AddRow({"Ege", "A", 10.0});
        rows.AddRow({"Ege", "A", 20.5});
        rows.AddRow({"Ege", "B", 5.0});
        // The same group letter in the next region is another group.
        rows.AddRow({"Marmara", "B", 1.0});
        rows.AddRow({"Marmara", "C", 2.0});
        rows.AddRow({"Marmara", "C", 3.25});
    }

    // The condition is an expression read on each row, and a change in its value starts a new
    // group. The format applies to the numbers in the text, counts included, which is why a count
    // of 2 appears as 2,00 in the tests.
    TReportBand Header(const QString &name, const QString &field, const QString &text) const {
        TReportBand b = Band(TBandType::GroupHeader, name, 5,
                             {TextObj(name + "T", 0, 0, 150, 5, text, "0,.#0")});
        b.Condition = "[Data_0.\"" + field + "\"]";
        return b;
    }

    TPreparedPages Prepare(const TReportDesign &design) {
        TReportEngine engine(design);
        engine.SetDataSet("Data_0", &rows);
        return engine.Prepare();
    }
    TDataSet rows;
};

// Amounts beyond a double's digits sum, average and compare exactly.
TEST_F(GroupTest, SumsOfAmountsKeepEveryDigit) {
    rows = TDataSet({"TUTAR"});
    // Given as text and parsed to TDecimal, so no digit passes through a double. The last amount
    // has 21 digits, more than a double can hold.
    for (const char *tutar : {"99999999999999.99", "0.01", "123456789012345.123456"})
        rows.AddRow({QVariant::fromValue(*TDecimal::Parse(QLatin1String(tutar)))});
    const TReportDesign design = OnePage({
        Band(TBandType::MasterData, "MD", 5, {}, "Data_0"),
        Band(TBandType::Summary, "SUM", 5,
             {TextObj("memGenel", 0, 0, 150, 5,
                      "[SUM(Data_0.\"TUTAR\")] / [AVG(Data_0.\"TUTAR\")] / "
                      "[MIN(Data_0.\"TUTAR\")] / [MAX(Data_0.\"TUTAR\")]",
                      "")}),
    });
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    // The first two amounts add up to exactly 100000000000000, so the sum keeps the fraction of
    // the third one untouched. A third of it has no end and is given with 12 decimals.
    EXPECT_EQ(SheetTexts(pages[0]),
              QStringList{"223456789012345,123456 / 74485596337448,374485333333 / 0,01 / "
                          "123456789012345,123456"});
}

TEST_F(GroupTest, HeadersAndFootersEncloseEachGroupWithItsSums) {
    const TReportDesign design = OnePage({
        Header("GH", "GRUP", "Grup [Data_0.\"GRUP\"] ([COUNT()] satır, [SUM(Data_0.\"TUTAR\")])"),
        Band(TBandType::MasterData, "MD", 5,
             {TextObj("memRow", 0, 0, 100, 5, "[Data_0.\"TUTAR\"]", "0,.#0")}, "Data_0"),
        Band(TBandType::GroupFooter, "GF", 5,
             {TextObj("memGF", 0, 0, 100, 5, "Toplam [Data_0.\"GRUP\"]: [SUM(Data_0.\"TUTAR\")]",
                      "0,.#0")}),
        Band(TBandType::Summary, "SUM", 5,
             {TextObj("memGenel", 0, 0, 100, 5,
                      "Genel: [SUM(Data_0.\"TUTAR\")] / [AVG(Data_0.\"TUTAR\")] / "
                      "[MIN(Data_0.\"TUTAR\")] / [MAX(Data_0.\"TUTAR\")]",
                      "0,.#0")}),
    });
    // Two things are easy to break here. The header shows count and sum of rows that are printed
    // after it, so both must be worked out ahead. The footer still names the group it closes,
    // although that group ends because the next row is already a different one. The average is
    // 41.75 / 6 = 6.958, shown as 6,96.
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    // Rows 3 and 4 are both "B": one group, though they lie in two regions.
    EXPECT_EQ(SheetTexts(pages[0]), (QStringList{
                                        "Grup A (2,00 satır, 30,50)",
                                        "10,00",
                                        "20,50",
                                        "Toplam A: 30,50",
                                        "Grup B (2,00 satır, 6,00)",
                                        "5,00",
                                        "1,00",
                                        "Toplam B: 6,00",
                                        "Grup C (2,00 satır, 5,25)",
                                        "2,00",
                                        "3,25",
                                        "Toplam C: 5,25",
                                        "Genel: 41,75 / 6,96 / 1,00 / 20,50",
                                    }));
}

TEST_F(GroupTest, NestedGroupsCloseInnerGroupsWhenTheOuterOneChanges) {
    // Headers run from the outer group to the inner one and footers the other way round, so GF2
    // closes GH2 and GF1 closes GH1. From row 3 to row 4 the letter stays B but the region
    // changes: the inner group has to close with 5 and open again with 1. The master band has no
    // objects, so its rows take room but leave no text.
    const TReportDesign design = OnePage({
        Header("GH1", "BOLGE", "[Data_0.\"BOLGE\"]"),
        Header("GH2", "GRUP", "[Data_0.\"GRUP\"]"),
        Band(TBandType::MasterData, "MD", 5, {}, "Data_0"),
        Band(TBandType::GroupFooter, "GF2", 5,
             {TextObj("memGF2", 0, 0, 100, 5, "  [Data_0.\"GRUP\"] [SUM(Data_0.\"TUTAR\")]")}),
        Band(TBandType::GroupFooter, "GF1", 5,
             {TextObj("memGF1", 0, 0, 100, 5, "[Data_0.\"BOLGE\"] [SUM(Data_0.\"TUTAR\")]")}),
    });
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(SheetTexts(pages[0]), (QStringList{
                                        "Ege",
                                        "A",
                                        "  A 30,5",
                                        "B",
                                        "  B 5",
                                        "Ege 35,5",
                                        "Marmara",
                                        "B",
                                        "  B 1",
                                        "C",
                                        "  C 5,25",
                                        "Marmara 6,25",
                                    }));
}

TEST_F(GroupTest, PageFooterSumsTheRowsOfItsOwnSheet) {
    // 40 mm inside: page footer 10, rows of 10 mm: three rows a sheet.
    TReportDesign design = OnePage(
        {Band(TBandType::MasterData, "MD", 10,
              {TextObj("memRow", 0, 0, 100, 10, "[Data_0.\"TUTAR\"]")}, "Data_0"),
         Band(TBandType::PageFooter, "PF", 10,
              {TextObj("memPF", 0, 0, 100, 10, "[SUM(Data_0.\"TUTAR\")] [COUNT()]")}),
         Band(TBandType::PageHeader, "PH", 0, {TextObj("memPH", 0, 0, 100, 0, "[COUNT()]")})},
        60);
    // Rows 1 to 3 give 35.5 and rows 4 to 6 give 6.25, so the sums of a page footer start afresh
    // on each sheet. The page header is 0 high and takes nothing from the 30 mm left for rows.
    const TPreparedPages pages = Prepare(design);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(TextsOfBand(pages[0], "MD"), (QStringList{"10", "20,5", "5"}));
    EXPECT_EQ(Only(pages[0], "memPF").Object.Text, "35,5 3");
    EXPECT_EQ(Only(pages[1], "memPF").Object.Text, "6,25 3");
    // The page header stands before any row of its sheet.
    EXPECT_EQ(Only(pages[1], "memPH").Object.Text, "0");
}

TEST_F(GroupTest, GroupFooterWithoutHeaderIsADesignFault) {
    const TReportDesign design = OnePage({Band(TBandType::MasterData, "MD", 5, {}, "Data_0"),
                                          Band(TBandType::GroupFooter, "GF", 5)});
    // The message has to name the band, since a design can hold several group footers.
    try {
        Prepare(design);
        FAIL();
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message.contains("GF")) << e.Message.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Title, summary, growing text, bands that do not fit

// The layout measures Arial with the Liberation Sans files the engine loads
// itself; the heights below hold with those metrics whatever else is installed.
class ReportLayoutTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing font shows up as
    // this message and not as heights that are off by a little.
    void SetUp() override {
        ASSERT_EQ(QFontInfo(MakeReportFont(TReportFont{})).family().toStdString(),
                  "Liberation Sans")
            << "fonts-liberation2 is missing (scripts/install-deps)";
    }
};

TEST_F(ReportLayoutTest, TitleOnlyOnTheFirstSheetAboveThePageHeader) {
    TDataSet rows({"N"});
    for (int i = 0; i < 20; ++i)
        rows.AddRow({i});
    // The page header is listed before the title, yet the title is printed above it: the place of
    // these bands follows from their type and not from their order in the design.
    const TReportDesign design =
        OnePage({Band(TBandType::PageHeader, "PH", 10, {TextObj("memPH", 0, 0, 50, 10, "Başlık")}),
                 Band(TBandType::ReportTitle, "RT", 20, {TextObj("memRT", 0, 0, 50, 20, "Rapor")}),
                 Band(TBandType::MasterData, "MD", 10,
                      {TextObj("memN", 0, 0, 50, 10, "[Data_0.\"N\"]")}, "Data_0"),
                 Band(TBandType::Summary, "SU", 10, {TextObj("memSU", 0, 0, 50, 10, "Son")})},
                120);
    TReportEngine engine(design);
    engine.SetDataSet("Data_0", &rows);
    const TPreparedPages pages = engine.Prepare();
    // Sheet 1: 100 mm inside, title 20 + header 10 leave 7 rows; then 9 rows a sheet.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_DOUBLE_EQ(Only(pages[0], "memRT").Object.Top, 10);
    EXPECT_DOUBLE_EQ(Only(pages[0], "memPH").Object.Top, 30);
    EXPECT_EQ(FindObject(pages[1], "memRT"), nullptr);
    EXPECT_DOUBLE_EQ(Only(pages[1], "memPH").Object.Top, 10);
    EXPECT_EQ(TextsOfBand(pages[0], "MD").size(), 7);
    EXPECT_EQ(TextsOfBand(pages[1], "MD").size(), 9);
    EXPECT_EQ(TextsOfBand(pages[2], "MD"), (QStringList{"16", "17", "18", "19"}));
    // Sheet 3 starts after 7 + 9 = 16 rows and holds four. Margin 10, header 10 and four rows of
    // 10 put the summary at 60, right below the last row and not at the foot of the sheet.
    EXPECT_DOUBLE_EQ(Only(pages[2], "memSU").Object.Top, 60);
}

TEST_F(ReportLayoutTest, GrowingTextPushesWhatIsBelowItAndTheNextBand) {
    const QString longText = QString("uzun bir adres satırı ").repeated(12);
    TReportObject grow = TextObj("memAdres", 0, 0, 40, 5, "[ADRES]");
    grow.CanGrow = true;
    // Starts below the growing text and lies in its column, 10 to 30 inside 0 to 40, so it has to
    // move down. The next object starts at the same height but at 50, to the right of that column,
    // and has to stay.
    TReportObject below = TextObj("memAlt", 10, 6, 20, 4, "alt");
    TReportObject beside = TextObj("memYan", 50, 6, 20, 4, "yan");
    TReportObject fixed = TextObj("memSabit", 100, 0, 40, 5, "[ADRES]");
    TReportObject shortGrow = TextObj("memKisa", 150, 0, 40, 5, "kısa");
    shortGrow.CanGrow = true;
    const TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MD", 12, {grow, below, beside, fixed, shortGrow}),
                 Band(TBandType::Summary, "SU", 5, {TextObj("memSon", 0, 0, 40, 5, "son")})});
    TReportEngine engine(design);
    engine.SetVariable("ADRES", longText);
    // ADRES is a variable and the master band has no data set, so the band is printed once and the
    // sheet holds one object of each name.
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 1u);
    const TReportObject &g = Only(pages[0], "memAdres").Object;
    // Several lines of a 10 pt text: far more than the 5 mm it was given.
    EXPECT_GT(g.Height, 15);
    EXPECT_EQ(g.Text, longText);
    // How far the text grew is taken from the result and not written down as a number, so the
    // checks below test the pushing and not the exact line height.
    const double growth = g.Height - 5;
    EXPECT_DOUBLE_EQ(Only(pages[0], "memAlt").Object.Top, 10 + 6 + growth);
    EXPECT_DOUBLE_EQ(Only(pages[0], "memYan").Object.Top, 10 + 6);
    EXPECT_DOUBLE_EQ(Only(pages[0], "memSabit").Object.Height, 5);
    EXPECT_DOUBLE_EQ(Only(pages[0], "memKisa").Object.Height, 5); // grows, never shrinks
    // The band ends below the moved object, and the summary follows it.
    EXPECT_DOUBLE_EQ(Only(pages[0], "memSon").Object.Top, 10 + 6 + growth + 4);
}

TEST_F(ReportLayoutTest, BandTallerThanASheetTakesASheetOfItsOwn) {
    TDataSet rows({"N"});
    for (int i = 0; i < 3; ++i)
        rows.AddRow({i});
    const TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MD", 500,
                      {TextObj("memN", 0, 0, 50, 10, "[Data_0.\"N\"]")}, "Data_0")});
    TReportEngine engine(design);
    engine.SetDataSet("Data_0", &rows);
    // A band of 500 mm fits on no sheet of 297. It has to be placed on a fresh sheet all the same,
    // as looking for one with enough room would never end; three sheets for three rows also show
    // that no blank one slips in.
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextsOfBand(pages[size_t(i)], "MD"), QStringList{QString::number(i)});
}

TEST_F(ReportLayoutTest, EveryDesignPageStartsItsOwnSheets) {
    TReportDesign design =
        OnePage({Band(TBandType::ReportTitle, "RT1", 10,
                      {TextObj("memA", 0, 0, 50, 10, "[Page] / [TotalPages]")})});
    // A turned copy of the first page. The object is renamed so that the sheets can be told apart,
    // and the expected texts show that page numbers and the total run on over both design pages.
    TReportPage second = design.Pages[0];
    second.Landscape = true;
    second.Bands[0].Objects[0].Name = "memB";
    design.Pages.push_back(second);
    TReportEngine engine(design);
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(Only(pages[0], "memA").Object.Text, "1 / 2");
    EXPECT_EQ(Only(pages[1], "memB").Object.Text, "2 / 2");
    EXPECT_DOUBLE_EQ(pages[1].Width(), 297);
}

TEST_F(ReportLayoutTest, PicturesAreDecodedOnceForTheSheet) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    TReportObject pic;
    pic.Kind = TObjectKind::Picture;
    pic.Name = "picLogo";
    pic.Width = pic.Height = 10;
    pic.Picture = bytes;
    TReportEngine engine(OnePage({Band(TBandType::ReportTitle, "RT", 10, {pic})}));
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 1u);
    // The prepared object carries the decoded picture in Image. PNG loses nothing, so the colour
    // can be compared exactly.
    EXPECT_EQ(Only(pages[0], "picLogo").Image.pixelColor(1, 1), QColor(Qt::red));

    // Bytes that are no picture must stop the preparing and not leave an empty place on the sheet.
    pic.Picture = "not an image";
    TReportEngine broken(OnePage({Band(TBandType::ReportTitle, "RT", 10, {pic})}));
    EXPECT_THROW(broken.Prepare(), EReportError);
}

// Name labels the case in a failure message. Fault is a piece of the expected message, so the text
// around it is free to change.
struct TDesignFault {
    const char *Name;
    TReportDesign Design;
    const char *Fault;
};

TEST_F(ReportLayoutTest, DesignFaultsStopPreparingWithWhereAndWhy) {
    TReportObject badBarcode;
    badBarcode.Kind = TObjectKind::Barcode;
    badBarcode.Name = "barX";
    badBarcode.BarcodeType = "EAN99";
    // No data sets are bound in these cases. The first one therefore has two faults, the order of
    // its bands and the missing Data_0, and the order has to be reported. In the second the master
    // without a data set is allowed, so the fault lies with the detail band. Faults in the band
    // structure name the band, while those met in an object begin with the object's name.
    const TDesignFault cases[] = {
        {"detail first", OnePage({Band(TBandType::DetailData, "DD", 5, {}, "Data_0")}),
         "Detay bandı DD bir ana veri bandının ardından gelmeli"},
        {"detail without data set",
         OnePage({Band(TBandType::MasterData, "MD", 5), Band(TBandType::DetailData, "DD", 5)}),
         "Detay bandı DD bir veri kümesine bağlı değil"},
        {"group without master", OnePage({Band(TBandType::GroupHeader, "GH", 5)}),
         "Grup başlığı GH bir ana veri bandına bağlı değil"},
        {"unbound data set", OnePage({Band(TBandType::MasterData, "MD", 5, {}, "Data_0")}),
         "Veri kümesi bulunamadı: Data_0"},
        {"unknown variable",
         OnePage({Band(TBandType::Summary, "SU", 5, {TextObj("memX", 0, 0, 5, 5, "[YOK]")})}),
         "memX: Bilinmeyen değişken: YOK"},
        {"unknown band in an aggregate",
         OnePage({Band(TBandType::Summary, "SU", 5,
                       {TextObj("memX", 0, 0, 5, 5, "[COUNT(YokBand)]")})}),
         "memX: Veri bandı bulunamadı: YokBand"},
        {"nested aggregates",
         OnePage(
             {Band(TBandType::MasterData, "MD", 5),
              Band(TBandType::Summary, "SU", 5, {TextObj("memX", 0, 0, 5, 5, "[SUM(SUM(1))]")})}),
         "iç içe"},
        {"barcode type", OnePage({Band(TBandType::Summary, "SU", 5, {badBarcode})}),
         "barX: Bilinmeyen barkod tipi: EAN99"},
    };
    for (const TDesignFault &c : cases) {
        // A new engine for each case, so nothing from a failed run is carried into the next.
        TReportEngine engine(c.Design);
        try {
            engine.Prepare();
            ADD_FAILURE() << "accepted: " << c.Name;
        } catch (const EReportError &e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Fault)))
                << c.Name << " -> " << e.Message.toStdString();
        }
    }
}

TEST_F(ReportLayoutTest, BarcodeDataIsEvaluated) {
    TReportObject bar;
    bar.Kind = TObjectKind::Barcode;
    bar.Name = "barBarkod";
    bar.Text = "[Data_0.\"BARKOD\"]";
    TDataSet rows({"BARKOD"});
    rows.AddRow({"5901234123457"});
    TReportEngine engine(OnePage({Band(TBandType::MasterData, "MD", 20, {bar}, "dsBarkod")}));
    engine.SetDataSet("dsBarkod", &rows);
    EXPECT_THROW(engine.Prepare(), EReportError); // the design reads Data_0, not dsBarkod
    // Binds the same rows under a second name. The band takes its rows from dsBarkod, while the
    // field looks its set up by the name written in the expression. The same engine is then
    // prepared again, so a failed run must not spoil the next one.
    engine.SetDataSet("Data_0", &rows);
    const TPreparedPages pages = engine.Prepare();
    EXPECT_EQ(Only(pages[0], "barBarkod").Object.Text, "5901234123457");
}

} // namespace
