/*
 * Checks what becomes of prepared sheets: page images, PDF files and the preview window. The
 * drawing tests build sheets by hand, render them at 10 pixels a millimetre and probe pixels, so a
 * position in millimetres times ten is the pixel to look at. The PDF tests write into a temporary
 * directory and search the raw bytes of the result. The preview tests find widgets by object name
 * and click them, while a recording output and scripted prompts take the place of the printer and
 * the dialogs.
 */
#include "core/report/ReportRender.h"
#include "core/db/DataSet.h"
#include "core/report/ReportEngine.h"
#include "tests/core/report/ReportBuilders.h"
#include "tests/support/ScriptedPrompt.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 10 pixels a millimetre.
constexpr double kDpi = 254;

// Sizes are in millimetres. Each object gets an empty string and a null image beside it, so a test
// that needs a picture appends its own prepared object.
TPreparedPage Sheet(double width, double height, std::vector<TReportObject> objects) {
    TPreparedPage page;
    page.PaperWidth = width;
    page.PaperHeight = height;
    for (TReportObject &o : objects)
        page.Objects.push_back(TPreparedObject{std::move(o), QString(), QImage()});
    return page;
}

// The point must lie inside the image. The threshold is half grey, so faint smoothing at an edge
// does not count as ink.
bool Dark(const QImage &img, int x, int y) {
    return qGray(img.pixel(x, y)) < 128;
}

// QRect's right and bottom are inclusive: QRect(100, 100, 600, 100) covers columns 100 to 699 and
// rows 100 to 199.
int DarkIn(const QImage &img, const QRect &r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += Dark(img, x, y) ? 1 : 0;
    return n;
}

TEST(ReportRenderTest, ObjectsAreDrawnWhereTheirMillimetresSay) {
    TReportObject rect;
    rect.Kind = TObjectKind::Rect;
    rect.Left = 20;
    rect.Top = 20;
    rect.Width = 10;
    rect.Height = 10;
    rect.LineWidth = 0;
    rect.Fill = Qt::black;
    TReportObject line;
    line.Kind = TObjectKind::Line;
    line.Left = 5;
    line.Top = 60;
    line.Width = 50;
    // 5 pixels thick, so the probe 10 pixels below the line is clear of it.
    line.LineWidth = 0.5;
    const QImage img = RenderPageImage(Sheet(100, 80, {rect, line}), kDpi);
    ASSERT_EQ(img.size(), QSize(1000, 800));
    // The rectangle covers pixels 200 to 300 both ways. The probes near its edges keep 5 pixels
    // away, so rounding and smoothing cannot sway them.
    EXPECT_TRUE(Dark(img, 250, 250));
    EXPECT_TRUE(Dark(img, 205, 205));
    EXPECT_FALSE(Dark(img, 195, 250));
    EXPECT_FALSE(Dark(img, 305, 250));
    EXPECT_FALSE(Dark(img, 250, 310));
    EXPECT_TRUE(Dark(img, 300, 600));  // on the line
    EXPECT_FALSE(Dark(img, 300, 610)); // 1 mm under it
    EXPECT_FALSE(Dark(img, 600, 600)); // past its end
}

TEST(ReportRenderTest, TextStaysInsideItsBoxAndFollowsItsAlignment) {
    TReportObject left = TextObj("L", 10, 10, 60, 10, QString(40, QChar('M')));
    // Without wrapping the forty letters stay on one line, far wider than the 60 mm box, so a
    // missing clip would leave ink to its right.
    left.WordWrap = false;
    left.Font.Size = 14;
    TReportObject right = TextObj("R", 10, 30, 60, 10, "MM");
    right.HAlign = THAlign::Right;
    right.Font.Size = 14;
    right.Frame.Top = true;
    right.Frame.Width = 0.5;
    const QImage img = RenderPageImage(Sheet(100, 50, {left, right}), kDpi);
    // A long text is cut at its box: ink inside, none beyond the right edge.
    EXPECT_GT(DarkIn(img, QRect(100, 100, 600, 100)), 0);
    // The box ends at pixel 700; the probe starts 10 pixels further on.
    EXPECT_EQ(DarkIn(img, QRect(710, 90, 280, 120)), 0);
    // Right-aligned: ink in the right part of the box, none in the left half.
    EXPECT_GT(DarkIn(img, QRect(500, 305, 200, 90)), 0);
    // Starting at row 305 leaves out the frame line at row 300, which would otherwise count as
    // ink.
    EXPECT_EQ(DarkIn(img, QRect(100, 305, 300, 90)), 0);
    // The top frame line is drawn across the box.
    EXPECT_TRUE(Dark(img, 150, 300));
    EXPECT_TRUE(Dark(img, 650, 300));
}

TEST(ReportRenderTest, FilledTextBackgroundAndPicture) {
    TReportObject text = TextObj("T", 0, 0, 20, 10, "");
    // The text is empty, so no letter can cover the pixel probed for the fill.
    text.Fill = QColor(255, 0, 0);
    QImage blue(4, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    TPreparedPage page = Sheet(100, 50, {text});
    TReportObject pic;
    pic.Kind = TObjectKind::Picture;
    pic.Left = 40;
    pic.Width = 40; // a 2:1 image in a 40 x 40 box, kept in proportion
    pic.Height = 40;
    // Kept in proportion, the 4 x 2 image becomes 40 x 20 mm and is centred in the box, covering
    // rows 100 to 300. Row 200 is therefore blue, and rows 50 and 350 show the white paper.
    page.Objects.push_back(TPreparedObject{pic, QString(), blue});
    const QImage img = RenderPageImage(page, kDpi);
    EXPECT_EQ(img.pixelColor(100, 50), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(600, 200), QColor(Qt::blue));  // centre
    EXPECT_EQ(img.pixelColor(600, 50), QColor(Qt::white));  // above the 40 x 20 image
    EXPECT_EQ(img.pixelColor(600, 350), QColor(Qt::white)); // below it
}

TEST(ReportRenderTest, BarcodeObjectIsDrawnInItsBox) {
    TReportObject bar;
    bar.Kind = TObjectKind::Barcode;
    bar.Left = 10;
    bar.Top = 10;
    bar.Width = 40;
    bar.Height = 20;
    bar.Text = "5901234123457";
    const QImage img = RenderPageImage(Sheet(100, 50, {bar}), kDpi);
    // The box holds 80000 pixels; asking for more than 1000 dark ones rules out a few stray marks.
    EXPECT_GT(DarkIn(img, QRect(100, 100, 400, 200)), 1000);
    EXPECT_EQ(DarkIn(img, QRect(510, 0, 490, 500)), 0);
    EXPECT_EQ(DarkIn(img, QRect(0, 310, 1000, 190)), 0);
}

// ---------------------------------------------------------------------------
// PDF

struct TPdfInfo {
    QByteArray Head;
    int Pages = 0;
    std::vector<QSizeF> Boxes; // the pages' media boxes, points
};

// Works on the raw bytes, so it relies on page objects being written uncompressed. A file that
// cannot be opened gives no pages and no boxes, which fails the caller's checks.
TPdfInfo ReadPdf(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    TPdfInfo info;
    info.Head = data.left(5);
    // Latin-1 maps every byte to one character, so binary streams in the file cannot upset the
    // decoding.
    const QString text = QString::fromLatin1(data);
    // The lookahead skips "/Type /Pages", the node of the page tree, which would otherwise be
    // counted as one more page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    info.Pages = int(text.count(page));
    // Matches only boxes that start at 0 0, so the two captured numbers are the width and height.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        info.Boxes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return info;
}

TEST(ReportRenderTest, PdfHasOnePageASheetInItsSize) {
    TDataSet rows({"N"});
    for (int i = 0; i < 40; ++i)
        rows.AddRow({i});
    TReportDesign design =
        OnePage({Band(TBandType::MasterData, "MD", 10,
                      {TextObj("memN", 0, 0, 50, 10, "Satır [Data_0.\"N\"]")}, "Data_0")},
                120);
    TReportPage turned = design.Pages[0];
    // Landscape swaps the sides whichever is longer: the 210 x 120 paper comes out as 120 x 210.
    turned.Landscape = true;
    // A title band bound to no data set fills a single sheet, the fifth.
    turned.Bands = {Band(TBandType::ReportTitle, "RT", 10, {TextObj("memT", 0, 0, 50, 10, "Son")})};
    design.Pages.push_back(turned);
    TReportEngine engine(design);
    engine.SetDataSet("Data_0", &rows);
    const TPreparedPages pages = engine.Prepare();
    ASSERT_EQ(pages.size(), 5u); // 4 sheets of 10 rows, then the turned page

    QTemporaryDir dir;
    const QString path = dir.filePath("Form.pdf");
    ExportPdf(pages, path);
    const TPdfInfo info = ReadPdf(path);
    EXPECT_EQ(info.Head, QByteArray("%PDF-"));
    EXPECT_EQ(info.Pages, 5);
    ASSERT_EQ(info.Boxes.size(), 5u);
    // PDF sizes are in points, 72 to the inch: 210 mm is about 595.3. The tolerance of 1 absorbs
    // rounding.
    const double pt = 72 / 25.4;
    EXPECT_NEAR(info.Boxes[0].width(), 210 * pt, 1);
    EXPECT_NEAR(info.Boxes[0].height(), 120 * pt, 1);
    EXPECT_NEAR(info.Boxes[4].width(), 120 * pt, 1);
    EXPECT_NEAR(info.Boxes[4].height(), 210 * pt, 1);

    // Exporting again over the same file replaces it.
    ExportPdf(TPreparedPages(pages.begin(), pages.begin() + 2), path);
    // Two pages, not seven: nothing of the first export is left.
    EXPECT_EQ(ReadPdf(path).Pages, 2);
}

TEST(ReportRenderTest, PdfRefusesNothingToWriteAndAnUnwritablePath) {
    QTemporaryDir dir;
    // An empty list is refused without leaving a file behind.
    EXPECT_THROW(ExportPdf({}, dir.filePath("a.pdf")), EReportError);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.pdf")));
    try {
        // One blank page is enough to write, so the failure comes from the directory 'yok', which
        // does not exist.
        ExportPdf({TPreparedPage()}, dir.filePath("yok/a.pdf"));
        FAIL();
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.Message.contains("yok/a.pdf"));
    }
}

TEST(ReportRenderTest, PrinterOutsideTheListHasNoName) {
    // An index below or beyond the list gives an empty name, not an exception.
    EXPECT_EQ(PrinterNameByIndex(-1), QString());
    EXPECT_EQ(PrinterNameByIndex(100000), QString());
}

// ---------------------------------------------------------------------------
// Preview

class TRecordingOutput : public TReportOutput {
public:
    void Preview(const TPreparedPages &pages, const QString &printerName) override {
        // A preview has no copies and no print dialog, so those two fields are filled with 0 and
        // false.
        Previews.push_back({int(pages.size()), printerName, 0, false});
    }
    bool PrintPages(const TPreparedPages &pages, const QString &printerName, int copies,
                    bool askPrinter) override {
        Prints.push_back({int(pages.size()), printerName, copies, askPrinter});
        // Reports success, as if the pages had been printed.
        return true;
    }
    struct TCall {
        int Pages;
        QString Printer;
        int Copies;
        bool Ask;
    };
    std::vector<TCall> Previews, Prints;
};

TPreparedPages ThreeSheets() {
    TPreparedPages pages;
    for (int i = 0; i < 3; ++i)
        pages.push_back(Sheet(100, 50, {TextObj("T", 0, 0, 50, 10, QString::number(i + 1))}));
    return pages;
}

// Throws when the widget is missing, so a renamed child fails the test with its name instead of
// crashing on a null pointer.
template <typename T> T *Child(QWidget &w, const char *name) {
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        throw std::runtime_error(std::string("no child ") + name);
    return c;
}

TEST(ReportPreviewTest, NavigatesThroughTheSheets) {
    TReportPreview preview(ThreeSheets());
    auto *label = Child<QLabel>(preview, "lblPage");
    auto *first = Child<QPushButton>(preview, "btnFirst");
    auto *prior = Child<QPushButton>(preview, "btnPrior");
    auto *next = Child<QPushButton>(preview, "btnNext");
    auto *last = Child<QPushButton>(preview, "btnLast");
    EXPECT_EQ(label->text(), "1 / 3");
    EXPECT_FALSE(prior->isEnabled());
    EXPECT_FALSE(first->isEnabled());
    next->click();
    // CurrentPage counts from 0, the label from 1.
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(label->text(), "2 / 3");
    EXPECT_TRUE(prior->isEnabled());
    last->click();
    EXPECT_EQ(label->text(), "3 / 3");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    // A page past the end is brought back to the last one, index 2 of three sheets.
    preview.ShowPage(99);
    EXPECT_EQ(preview.CurrentPage(), 2);
    first->click();
    EXPECT_EQ(preview.CurrentPage(), 0);
}

TEST(ReportPreviewTest, ZoomScalesTheShownSheet) {
    TReportPreview preview(ThreeSheets());
    auto *image = Child<QLabel>(preview, "lblImage");
    auto *zoom = Child<QComboBox>(preview, "cmbZoom");
    const int normal = image->pixmap().width();
    // At normal zoom the sheet is shown at 96 pixels an inch: 100 mm is about 378 pixels.
    EXPECT_NEAR(normal, 100 / 25.4 * 96, 1);
    // Zoom and the list must follow each other: choosing an entry changes the zoom here, and
    // SetZoom below moves the selection.
    zoom->setCurrentIndex(zoom->findData(2.0));
    EXPECT_DOUBLE_EQ(preview.Zoom(), 2.0);
    EXPECT_NEAR(image->pixmap().width(), 2 * normal, 2);
    preview.SetZoom(0.5);
    EXPECT_EQ(zoom->currentData().toDouble(), 0.5);
    EXPECT_NEAR(image->pixmap().width(), normal / 2.0, 2);
}

TEST(ReportPreviewTest, PrintGoesToTheInstalledOutputWithThePrintDialog) {
    TRecordingOutput output;
    // Installs the recorder as the report output. It is declared after the recorder and so goes
    // first, never leaving a destroyed output installed.
    TReportOutputScope scope(output);
    TReportPreview preview(ThreeSheets(), "Etiket");
    Child<QPushButton>(preview, "btnPrint")->click();
    ASSERT_EQ(output.Prints.size(), 1u);
    EXPECT_EQ(output.Prints[0].Pages, 3);
    EXPECT_EQ(output.Prints[0].Printer, "Etiket");
    EXPECT_TRUE(output.Prints[0].Ask);
}

TEST(ReportPreviewTest, PdfButtonWritesTheChosenFile) {
    TPromptScope prompt;
    QTemporaryDir dir;
    // Answers are used up in order, one for each click on the PDF button.
    prompt.Scripted().AnswerFile(dir.filePath("mektup"));
    prompt.Scripted().AnswerFile(QString()); // cancelled the second time
    TReportPreview preview(ThreeSheets());
    auto *pdf = Child<QPushButton>(preview, "btnPdf");
    pdf->click();
    // The extension is added when the name has none.
    EXPECT_EQ(ReadPdf(dir.filePath("mektup.pdf")).Pages, 3);
    pdf->click();
    // The single entry proves two things: the cancelled export wrote nothing, and the first left
    // no file under the bare name 'mektup'.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mektup.pdf"});
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
}

TEST(ReportPreviewTest, PdfFailureIsShownInTheErrorBox) {
    TPromptScope prompt;
    QTemporaryDir dir;
    // The directory is missing, so the export throws; the preview has to catch that and show the
    // message, path included, in an error box.
    prompt.Scripted().AnswerFile(dir.filePath("yok/x.pdf"));
    TReportPreview preview(ThreeSheets());
    Child<QPushButton>(preview, "btnPdf")->click();
    ASSERT_EQ(prompt.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains("yok/x.pdf"));
}

} // namespace
