/*
 * Checks that a report design survives the way to XML and back, in memory and through a file, and
 * that faulty input is refused with a useful message. EveryValue builds one rich design that the
 * round trip tests share, and they compare whole designs with the equality operator instead of
 * field by field. The other tests feed short hand-written XML to FromXml or LoadFromFile and look
 * at defaults or at the text of the EReportError. File tests work in a temporary folder that goes
 * away with the test.
 */
#include "core/report/ReportDesign.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Encodes a small image in memory, so the picture object carries real PNG data. Such data holds
// bytes that XML text cannot carry as they are, which makes it a fair trial for the way pictures
// are stored.
QByteArray PngBytes() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A design in which every value differs from its default, so that a value the
// file forgets or reads into the wrong field shows up.
TReportDesign EveryValue() {
    TReportDesign d;
    d.PrinterName = QStringLiteral("Etiket Yazıcısı");
    TReportPage p;
    p.Name = QStringLiteral("Sayfa Bir");
    p.PaperWidth = 148.5;
    p.PaperHeight = 210.25;
    p.Landscape = true;
    p.MarginLeft = 5.5;
    p.MarginTop = 7;
    p.MarginRight = 3.25;
    p.MarginBottom = 12;

    TReportObject text;
    text.Kind = TObjectKind::Text;
    text.Name = QStringLiteral("memTutar");
    text.Left = 1.5;
    text.Top = 2.75;
    text.Width = 40.125;
    text.Height = 6;
    // Each part is hard on XML: the quotes, angle brackets and ampersand need care in markup, an
    // XML parser turns a plain CR LF into a single LF, and the blanks at the end would go if the
    // text were trimmed. All of it has to come back unchanged.
    text.Text = QStringLiteral("Tutar: [Data_0.\"TUTAR\"] <TL> & \"tırnak\"\r\nİkinci satır  ");
    text.Format = QStringLiteral("0,.#0");
    text.Font = TReportFont{QStringLiteral("DejaVu Sans"), 12.5, true, true, true,
                            QColor(0x12, 0x34, 0x56)};
    text.HAlign = THAlign::Right;
    text.VAlign = TVAlign::Bottom;
    text.WordWrap = false;
    text.CanGrow = true;
    // One of the four leading flags is off, so a reader that set them all alike would be noticed.
    text.Frame = TReportFrame{true, false, true, true, 0.5, QColor(0xaa, 0, 0)};
    text.Fill = QColor(0xee, 0xee, 0xee);

    TReportObject line;
    line.Kind = TObjectKind::Line;
    line.Name = QStringLiteral("lin1");
    line.Width = 100;
    line.LineWidth = 0.75;
    line.LineColor = QColor(0, 0, 0xff);

    TReportObject rect;
    rect.Kind = TObjectKind::Rect;
    rect.Name = QStringLiteral("rec1");
    rect.Left = 3;
    rect.Width = 20;
    rect.Height = 10;
    // A width of 0 has to come back as 0 and not be taken for a value that was left out.
    rect.LineWidth = 0;
    rect.Fill = QColor(0xff, 0xff, 0);

    TReportObject picture;
    picture.Kind = TObjectKind::Picture;
    picture.Name = QStringLiteral("picLogo");
    picture.Width = 30;
    picture.Height = 15;
    picture.Picture = PngBytes();
    picture.KeepAspect = false;

    TReportObject barcode;
    barcode.Kind = TObjectKind::Barcode;
    barcode.Name = QStringLiteral("barBarkod");
    barcode.Width = 40;
    barcode.Height = 20;
    barcode.Text = QStringLiteral("[Data_0.\"BARKOD\"]");
    barcode.BarcodeType = QStringLiteral("QR");
    barcode.ShowText = false;
    barcode.LineColor = QColor(0x33, 0x33, 0x33);
    barcode.Font.Size = 7;

    TReportBand header;
    header.Type = TBandType::GroupHeader;
    header.Name = QStringLiteral("GroupHeader1");
    header.Height = 8.5;
    header.Condition = QStringLiteral("[Data_0.\"GRUP\"]");
    header.Objects = {text, line};

    TReportBand master;
    master.Type = TBandType::MasterData;
    master.Name = QStringLiteral("MasterData1");
    master.Height = 20;
    master.DataSet = QStringLiteral("Data_0");
    master.Objects = {rect, picture, barcode};

    TReportBand detail;
    detail.Type = TBandType::DetailData;
    detail.Name = QStringLiteral("DetailData1");
    detail.Height = 5;
    detail.DataSet = QStringLiteral("Data_1");
    detail.MasterKey = QStringLiteral("ID");
    detail.DetailKey = QStringLiteral("RTID");

    p.Bands = {header, master, detail};
    // These five types and the three bands above put eight band types through the round trip. The
    // names are built from BandTypeName, so they differ from band to band.
    for (TBandType t : {TBandType::ReportTitle, TBandType::PageHeader, TBandType::GroupFooter,
                        TBandType::Summary, TBandType::PageFooter}) {
        TReportBand b;
        b.Type = t;
        b.Name = BandTypeName(t) + QStringLiteral("1");
        b.Height = 4;
        p.Bands.push_back(b);
    }
    d.Pages.push_back(p);
    // A page with nothing but a name brings the case of an empty band list and default measures
    // into the round trip.
    TReportPage second;
    second.Name = QStringLiteral("Page2");
    d.Pages.push_back(second);
    return d;
}

TEST(ReportDesignTest, EveryValueSurvivesSavingAndLoading) {
    const TReportDesign design = EveryValue();
    // The bytes are kept because they serve twice: as input for the load and as the measure for
    // the second save.
    const QByteArray xml = design.ToXml();
    const TReportDesign loaded = TReportDesign::FromXml(xml);
    EXPECT_TRUE(loaded == design) << xml.constData();
    // A second save writes the same bytes: nothing drifts from save to save.
    EXPECT_EQ(loaded.ToXml(), xml);
}

TEST(ReportDesignTest, FileRoundTripKeepsTheDesign) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("MUTABAKAT.fr3"));
    const TReportDesign design = EveryValue();
    design.SaveToFile(path);
    EXPECT_TRUE(TReportDesign::LoadFromFile(path) == design);
    // Saving again over the file replaces it.
    TReportDesign changed = design;
    // The new text is much shorter than the old one, so a save that wrote over the file without
    // cutting it would leave a tail of old content behind.
    changed.Pages.front().Bands.front().Objects.front().Text = QStringLiteral("yeni");
    changed.SaveToFile(path);
    EXPECT_TRUE(TReportDesign::LoadFromFile(path) == changed);
}

// The expected objects below are built from fresh TReportObject values. This ties the reader's
// defaults to the initial values of the struct: a default changed in one of the two places makes
// the test fail.
TEST(ReportDesignTest, LeftOutAttributesTakeTheDefaults) {
    const TReportDesign d = TReportDesign::FromXml(
        "<report><page><band type=\"masterData\"><text name=\"M\"><content>x</content></text>"
        "<barcode name=\"B\"/></band></page></report>");
    ASSERT_EQ(d.Pages.size(), 1u);
    const TReportPage &p = d.Pages[0];
    EXPECT_EQ(p.PaperWidth, 210);
    EXPECT_EQ(p.PaperHeight, 297);
    EXPECT_FALSE(p.Landscape);
    EXPECT_EQ(p.MarginLeft, 10);
    EXPECT_EQ(p.MarginBottom, 10);
    ASSERT_EQ(p.Bands.size(), 1u);
    ASSERT_EQ(p.Bands[0].Objects.size(), 2u);
    TReportObject text;
    // Kind is not set here, unlike for the barcode below: a fresh object has to equal one read
    // from a text element.
    text.Name = QStringLiteral("M");
    text.Text = QStringLiteral("x");
    EXPECT_TRUE(p.Bands[0].Objects[0] == text);
    TReportObject barcode;
    barcode.Kind = TObjectKind::Barcode;
    barcode.Name = QStringLiteral("B");
    EXPECT_TRUE(p.Bands[0].Objects[1] == barcode);
}

TEST(ReportDesignTest, EmptyDesignIsOneUprightA4PageWithTenMillimetreMargins) {
    const TReportDesign d = TReportDesign::Empty();
    ASSERT_EQ(d.Pages.size(), 1u);
    EXPECT_EQ(d.Pages[0].Width(), 210);
    EXPECT_EQ(d.Pages[0].Height(), 297);
    EXPECT_EQ(d.Pages[0].MarginLeft, 10);
    EXPECT_EQ(d.Pages[0].MarginTop, 10);
    EXPECT_EQ(d.Pages[0].MarginRight, 10);
    EXPECT_EQ(d.Pages[0].MarginBottom, 10);
    EXPECT_TRUE(d.Pages[0].Bands.empty());
}

// Only the flag is set. PaperWidth and PaperHeight keep the upright 210 by 297, and Width() and
// Height() swap them when asked, so code that lays out a sheet has to use the two methods and not
// the paper fields.
TEST(ReportDesignTest, LandscapeTurnsTheSheet) {
    TReportPage p;
    p.Landscape = true;
    EXPECT_EQ(p.Width(), 297);
    EXPECT_EQ(p.Height(), 210);
}

// One faulty text with the reason it must be refused for. Fault is searched for inside the
// message, so the wording around it is free to change; it holds Turkish letters and is therefore
// decoded as UTF-8 before the search.
struct TBadFile {
    const char *Xml;
    const char *Fault; // a piece of the message
};

TEST(ReportDesignTest, FaultyFilesAreRefusedWithTheirReason) {
    const TBadFile cases[] = {
        {"", "boş"},
        {"<other/>", "Rapor dizaynı değil"},
        {"<report version=\"2\"/>", "Bilinmeyen dizayn sürümü: 2"},
        {"<report><page><band type=\"nope\"/></page></report>", "Bilinmeyen bant tipi: nope"},
        {"<report><page width=\"abc\"/></report>", "width bir sayı değil: abc"},
        {"<report><page width=\"0\"/></report>", "sıfırdan büyük"},
        {"<report><page orientation=\"sideways\"/></report>", "sideways"},
        {"<report><page><band type=\"summary\"><circle/></band></page></report>",
         "Bilinmeyen öğe <circle>"},
        {"<report><page><band type=\"summary\"><text fill=\"#zz\"/></band></page></report>",
         "fill bir renk değil: #zz"},
        {"<report><page><band type=\"summary\"><text canGrow=\"yes\"/></band></page></report>",
         "canGrow 1 ya da 0 olmalı"},
        {"<report><page><band type=\"summary\"><text halign=\"middle\"/></band></page></report>",
         "Bilinmeyen halign: middle"},
        {"<report>\n<page>\n<band type=\"summary\">", "satır 3"},
    };
    for (const TBadFile &c : cases) {
        try {
            TReportDesign::FromXml(c.Xml);
            // Reached when no exception came. ADD_FAILURE records this and lets the loop go on, so
            // one accepted text does not hide the cases after it.
            ADD_FAILURE() << "accepted: " << c.Xml;
        } catch (const EReportError &e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.Fault)))
                << c.Xml << " -> " << e.Message.toStdString();
        }
    }
}

TEST(ReportDesignTest, MissingFileIsNamedInTheError) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YOK.fr3"));
    try {
        TReportDesign::LoadFromFile(path);
        // FAIL leaves the test at once, so the save check below runs when the load has thrown as
        // it should.
        FAIL();
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message.contains(path));
    }
    // The folder no/such does not exist inside the temporary one. SaveToFile must report that with
    // an exception and not create the folders on its own.
    EXPECT_THROW(TReportDesign::Empty().SaveToFile(dir.filePath(QStringLiteral("no/such/x.fr3"))),
                 EReportError);
}

TEST(ReportDesignTest, FileWithAFaultNamesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BOZUK.fr3"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<report><page><band type=\"x\"/></page></report>");
    // Closing writes out what QFile still buffers; the load below opens the same path through a
    // file object of its own.
    f.close();
    try {
        TReportDesign::LoadFromFile(path);
        FAIL();
    } catch (const EReportError &e) {
        // Both halves are needed: the path, which the XML reader alone could not know, and the
        // reason found while reading the XML.
        EXPECT_TRUE(e.Message.contains(path));
        EXPECT_TRUE(e.Message.contains(QStringLiteral("Bilinmeyen bant tipi")));
    }
}

} // namespace
