#include "core/report/ReportText.h"
#include "core/report/ReportDesign.h"
#include "core/report/ReportEngine.h"
#include "core/report/ReportRender.h"
#include "tests/core/report/ReportBuilders.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// Designs name the fonts of the system they were made on; they are measured and
// drawn with the Liberation family of the same metrics, whatever else is installed.
TEST(ReportFontTest, DesignFontNamesAreDrawnWithTheLiberationFamilies) {
    const struct {
        const char *Design;
        const char *Drawn;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"times new roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"COURIER", "Liberation Mono"},
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Design);
        EXPECT_EQ(ReportFontFamily(c.Design).toStdString(), c.Drawn);
        // The family is found itself, not a stand-in fontconfig would prefer,
        // and in its own bold and italic faces rather than slanted or thickened.
        for (const bool bold : {false, true})
            for (const bool italic : {false, true}) {
                TReportFont font;
                font.Family = c.Design;
                font.Bold = bold;
                font.Italic = italic;
                const QFontInfo info(MakeReportFont(font));
                EXPECT_EQ(info.family().toStdString(), c.Drawn)
                    << "fonts-liberation2 (scripts/install-deps)";
                const char *style =
                    bold ? (italic ? "Bold Italic" : "Bold") : (italic ? "Italic" : "Regular");
                EXPECT_EQ(info.styleName().toStdString(), style);
            }
    }
}

TEST(ReportFontTest, OtherFontNamesAreKept) {
    for (const char *name : {"DejaVu Sans", "Arial Narrow", "Tahoma", "Courier Prime", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReportFontFamily(name).toStdString(), name);
    }
}

// A 10 pt text measured with the metrics of the fonts the designs name, in
// font units of 2048 to the em: line height (ascent + descent) and the
// advance of "00000 00000" (ten digits and a space). Heights are whole
// pixels at the layout's resolution, hence the tolerance.
TEST(ReportFontTest, TextIsMeasuredWithTheMetricsOfTheNamedFont) {
    const struct {
        const char *Family;
        int Line;    // ascent + descent
        int Leading; // between two lines
        int Advance; // "00000 00000"
    } cases[] = {
        {"Arial", 1854 + 434, 67, 10 * 1139 + 569},
        {"Times New Roman", 1825 + 443, 87, 10 * 1024 + 512},
        {"Courier New", 1705 + 615, 0, 11 * 1229},
    };
    const double mmPerUnit = 10 * 25.4 / 72 / 2048; // at 10 pt
    const double gapY = 2 * kTextGapY;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Family);
        TReportObject o = TextObj("memT", 0, 0, 0, 5, "00000 00000");
        o.Font.Family = c.Family;
        const double advance = c.Advance * mmPerUnit;
        o.Width = advance + 2 * kTextGapX + 0.2;
        EXPECT_NEAR(TextHeightMm(o, o.Text), c.Line * mmPerUnit + gapY, 0.05) << "one line";
        o.Width = advance + 2 * kTextGapX - 0.2;
        EXPECT_NEAR(TextHeightMm(o, o.Text), (2 * c.Line + c.Leading) * mmPerUnit + gapY, 0.05)
            << "two lines";
    }
}

// Only the drawing maps the name: a design laid out and drawn still names its
// fonts as it did, so saving it again writes them unchanged.
TEST(ReportFontTest, LayoutAndDrawingLeaveTheDesignsFontNames) {
    TReportObject times = TextObj("memT", 0, 0, 40, 5, "[ADRES]");
    times.Font.Family = "Times New Roman";
    times.CanGrow = true;
    TReportObject courier = TextObj("memC", 50, 0, 40, 5, "kod");
    courier.Font.Family = "courier new";
    const TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MD", 10, {times, courier})}, 100, 100);
    TReportEngine engine(design);
    engine.SetVariable("ADRES", QString("uzun bir adres satırı ").repeated(6));
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(RenderPageImage(pages[0], 100).isNull());
    EXPECT_EQ(FindObject(pages[0], "memT")->Object.Font.Family.toStdString(), "Times New Roman");
    EXPECT_EQ(FindObject(pages[0], "memC")->Object.Font.Family.toStdString(), "courier new");
    const QByteArray xml = design.ToXml();
    EXPECT_TRUE(xml.contains("family=\"Times New Roman\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("family=\"courier new\"")) << xml.toStdString();
    EXPECT_EQ(TReportDesign::FromXml(xml), design);
}

} // namespace
