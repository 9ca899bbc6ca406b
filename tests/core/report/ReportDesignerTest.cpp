/*
 * Drives the report designer dialog without a user and checks what ends up in its design and in
 * the saved file. Tests reach it in three ways: through its own methods, through the widgets of
 * its property panel found by object name, and through mouse and key events sent to the canvas.
 * The fixture gives a test its own home folder with a Print folder for designs and replaces
 * prompts by scripted ones. Edits stay in memory until Save, so tests compare Design() with what
 * LoadFromFile reads back.
 */
#include "core/report/ReportDesigner.h"
#include "core/db/DataSet.h"
#include "core/report/ReportDesignerCanvas.h"
#include "core/report/ReportDesignerProperties.h"
#include "core/report/ReportRender.h"
#include "tests/core/report/ReportBuilders.h"
#include "tests/support/PreviewRecorder.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The order of the list matters to the tests: a new master band is bound to the first set, Data_0,
// and the field list shows Data_1 as its second top item. The columns also keep their order there,
// so ACIKLAMA is child 1 of Data_1.
QList<QPair<QString, TDataSet>> DataSets() {
    TDataSet stock(QStringList{QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                               QStringLiteral("MIKTAR")});
    stock.AddRow({QStringLiteral("S1"), QStringLiteral("Çay"), 2});
    stock.AddRow({QStringLiteral("S2"), QStringLiteral("Şeker"), 5});
    TDataSet header(QStringList{QStringLiteral("ID"), QStringLiteral("ACIKLAMA")});
    header.AddRow({7, QStringLiteral("Sipariş")});
    return {{QStringLiteral("Data_0"), stock}, {QStringLiteral("Data_1"), header}};
}

class ReportDesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(QDir(home.Path()).mkpath(QStringLiteral("Print")));
    }
    // Runs after the body of each test, so a prompt that was not expected fails the test in which
    // it came up, even when the body has no check for it.
    void TearDown() override { EXPECT_TRUE(scope.Scripted().UnexpectedCalls().isEmpty()); }

    // The path of the home folder is joined without a separator, so it has to end with one.
    QString PrintFile(const QString &name) const { return home.Path() + "Print/" + name; }

    // A design with a master band over Data_0 holding one text.
    void WriteStockDesign(const QString &name) {
        OnePage({Band(TBandType::MasterData, QStringLiteral("MasterData1"), 8,
                      {TextObj(QStringLiteral("Text1"), 0, 0, 50, 6,
                               QStringLiteral("[Data_0.\"STOKADI\"]"))},
                      QStringLiteral("Data_0"))})
            .SaveToFile(PrintFile(name));
    }

    // Looks a widget up by type and object name, which makes these names something the designer
    // cannot change freely. A widget that is not found is recorded with its name and null is
    // returned; that message is the one to look for when a test stops after a rename.
    template <typename W> W *Child(TfrmReportDesigner &d, const char *name) {
        W *w = d.findChild<W *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Both members are built before SetUp and destroyed after TearDown, so a designer made inside
    // a test body is gone before its folder and its scripted prompts are.
    TTempHome home;
    TPromptScope scope;
};

// sendEvent delivers at once, so the canvas has handled the event when this returns and the design
// can be checked on the next line. The buttons argument is the state after the event: left while
// pressing and moving, none on release.
void SendMouse(QWidget *w, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Takes the points in millimetres of the sheet. Moving over the middle first gives the canvas more
// than one step, so a drag that rounded and added up from step to step could end beside the target
// and be noticed.
void Drag(TReportDesignerCanvas *c, QPointF fromMm, QPointF toMm) {
    SendMouse(c, QEvent::MouseButtonPress, c->MmToPixel(fromMm), Qt::LeftButton);
    SendMouse(c, QEvent::MouseMove, c->MmToPixel((fromMm + toMm) / 2), Qt::LeftButton);
    SendMouse(c, QEvent::MouseMove, c->MmToPixel(toMm), Qt::LeftButton);
    SendMouse(c, QEvent::MouseButtonRelease, c->MmToPixel(toMm), Qt::NoButton);
}

} // namespace

// A design name must be a plain file name. The list tries a way up, an absolute path, a subfolder,
// a backslash, the two dot names and an empty name, at three doors: DesignPath, OpenDesign and
// OpenReportDesigner.
TEST_F(ReportDesignerTest, NamesOutsideThePrintFolderAreRefused) {
    for (const char *name :
         {"../Ayarlar.ini", "/tmp/x.fr3", "Alt/x.fr3", "..\\x.fr3", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TfrmReportDesigner::DesignPath(QString::fromUtf8(name)).isEmpty());
        // The recorded calls pile up over the test, and OpenReportDesigner at the end of a round
        // may add its own. Starting from an empty list makes the count of one error box belong to
        // this name's OpenDesign.
        scope.Scripted().ClearCalls();
        TfrmReportDesigner d(DataSets());
        EXPECT_FALSE(d.OpenDesign(QString::fromUtf8(name)));
        EXPECT_EQ(scope.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
        EXPECT_FALSE(OpenReportDesigner(QString::fromUtf8(name), DataSets(), nullptr));
    }
    EXPECT_EQ(TfrmReportDesigner::DesignPath(QStringLiteral("FATURA.fr3")),
              home.Path() + QStringLiteral("Print/FATURA.fr3"));
}

TEST_F(ReportDesignerTest, AFileThatIsNoDesignIsNeitherOpenedNorOverwritten) {
    {
        // The inner block ends the life of this file object, which closes the file and writes the
        // text out before the designer reads it.
        QFile f(PrintFile(QStringLiteral("BOZUK.fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a design");
    }
    TfrmReportDesigner d(DataSets());
    EXPECT_FALSE(d.OpenDesign(QStringLiteral("BOZUK.fr3")));
    EXPECT_EQ(scope.Scripted().CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    QFile f(PrintFile(QStringLiteral("BOZUK.fr3")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a design"));
}

TEST_F(ReportDesignerTest, AMissingFileStartsEmptyAndIsCreatedOnSave) {
    // SetUp made this folder; without it Save has to create the folder as well as the file.
    ASSERT_TRUE(QDir(home.Path() + "Print").removeRecursively());
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("YENI.fr3")));
    EXPECT_EQ(d.Design(), TReportDesign::Empty());
    // Opening is no change, even when there was no file to read. The flag goes up with the first
    // edit and down again with a successful save.
    EXPECT_FALSE(d.IsModified());
    d.AddBand(TBandType::Summary);
    EXPECT_TRUE(d.IsModified());
    ASSERT_TRUE(d.Save());
    EXPECT_FALSE(d.IsModified());
    const TReportDesign saved = TReportDesign::LoadFromFile(PrintFile(QStringLiteral("YENI.fr3")));
    EXPECT_EQ(saved, d.Design());
    ASSERT_EQ(saved.Pages.front().Bands.size(), 1u);
    EXPECT_EQ(saved.Pages.front().Bands.front().Type, TBandType::Summary);
}

TEST_F(ReportDesignerTest, BandsObjectsPropertiesAndFieldsAreSaved) {
    WriteStockDesign(QStringLiteral("STOK.fr3"));
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("STOK.fr3")));
    ASSERT_EQ(d.Design().Pages.front().Bands.size(), 1u);

    // A new band goes after the selected one, a band without selection at the end.
    d.Select(0, -1);
    // With band 0 selected the new band gets index 1.
    const int footer = d.AddBand(TBandType::Summary);
    d.Select(-1, -1);
    const int title = d.AddBand(TBandType::ReportTitle);
    d.MoveBand(title, 1); // already the last: stays
    // Moves the title from index 2 to 1 and pushes the summary to 2. The variable footer still
    // holds the 1 it was given, so an index returned by AddBand does not follow its band through
    // later moves; from here on the summary is addressed as 2.
    d.MoveBand(title, -1);
    EXPECT_EQ(footer, 1);
    const auto &bands = d.Design().Pages.front().Bands;
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].Type, TBandType::MasterData);
    EXPECT_EQ(bands[1].Type, TBandType::ReportTitle);
    EXPECT_EQ(bands[2].Type, TBandType::Summary);
    EXPECT_EQ(d.BandList()->count(), 3);
    // The selection goes along with the moved band instead of staying on its old row.
    EXPECT_EQ(d.BandList()->currentRow(), 1);

    // Band properties through the panel.
    d.Select(2, -1);
    Child<QDoubleSpinBox>(d, "edtBandHeight")->setValue(12);
    // A disabled combo box still takes a value set from code, so Data_1 reaches the summary's
    // DataSet and is found in the saved file at the end.
    Child<QComboBox>(d, "cmbDataSet")->setCurrentText(QStringLiteral("Data_1"));
    // The data set only counts for data bands; the summary's field is disabled.
    EXPECT_FALSE(Child<QComboBox>(d, "cmbDataSet")->isEnabled());
    d.Select(0, -1);
    EXPECT_TRUE(Child<QComboBox>(d, "cmbDataSet")->isEnabled());

    // A text in the summary, moved and given properties through the panel.
    const int text = d.AddObject(2, TDesignerTool::Text, QPointF(3, 1));
    ASSERT_EQ(text, 0);
    // AddObject selects what it adds. The panel edits below act on the selection, so they reach
    // this text without a call to Select.
    EXPECT_EQ(d.Selection(), (TDesignerSelection{2, 0}));
    d.SetObjectGeometry(2, text, QRectF(20, 2, 60, 7));
    Child<QDoubleSpinBox>(d, "edtFontSize")->setValue(14);
    Child<QCheckBox>(d, "chkBold")->setChecked(true);
    // Row 2 of this box stands for THAlign::Right, as the saved object shows; the order of its
    // rows is part of what the test relies on.
    Child<QComboBox>(d, "cmbHAlign")->setCurrentIndex(2);
    Child<QCheckBox>(d, "chkFrameBottom")->setChecked(true);
    auto *format = Child<QLineEdit>(d, "edtFormat");
    format->setText(QStringLiteral("0,.#0"));
    // setText does not emit textEdited, which QLineEdit keeps for input by the user, so the signal
    // is sent by hand as typing would do.
    emit format->textEdited(format->text());
    auto *expr = Child<QPlainTextEdit>(d, "edtText");
    expr->setPlainText(QStringLiteral("Toplam: "));
    // setPlainText leaves the cursor at the start. InsertField writes at the cursor, so without
    // this step the field would land before "Toplam: ".
    expr->moveCursor(QTextCursor::End);
    EXPECT_TRUE(d.InsertField(QStringLiteral("Data_0"), QStringLiteral("MIKTAR")));

    // A field picked from the list goes to the cursor, here the end.
    QTreeWidgetItem *data1 = d.FieldList()->topLevelItem(1);
    ASSERT_NE(data1, nullptr);
    EXPECT_EQ(data1->text(0), QStringLiteral("Data_1"));
    ASSERT_EQ(data1->childCount(), 2);
    expr->insertPlainText(QStringLiteral(" / "));
    // Emitting the signal stands in for a real double click. Child 1 is ACIKLAMA, and the cursor
    // stands behind the " / " just inserted, so the field is added after it.
    emit d.FieldList()->itemDoubleClicked(data1->child(1), 0);

    // A QR code in the same band.
    EXPECT_EQ(d.AddObject(2, TDesignerTool::Qr, QPointF(100, 0)), 1);
    // Adding the QR code selected it, and the panel shows the selected object. The text has to be
    // selected again before its expression can be read from the editor.
    d.Select(2, 0);
    EXPECT_EQ(expr->toPlainText(),
              QStringLiteral("Toplam: [Data_0.\"MIKTAR\"] / [Data_1.\"ACIKLAMA\"]"));

    ASSERT_TRUE(d.Save());
    const TReportDesign saved = TReportDesign::LoadFromFile(PrintFile(QStringLiteral("STOK.fr3")));
    EXPECT_EQ(saved, d.Design());
    const auto &sb = saved.Pages.front().Bands;
    ASSERT_EQ(sb.size(), 3u);
    EXPECT_EQ(sb[0].Objects.front().Text, QStringLiteral("[Data_0.\"STOKADI\"]"));
    EXPECT_EQ(sb[2].Height, 12);
    EXPECT_EQ(sb[2].DataSet, QStringLiteral("Data_1"));
    // Generated names must not collide, neither between bands nor between the objects of a band.
    EXPECT_NE(sb[1].Name, sb[2].Name);
    ASSERT_EQ(sb[2].Objects.size(), 2u);
    const TReportObject &o = sb[2].Objects[0];
    EXPECT_EQ(o.Kind, TObjectKind::Text);
    EXPECT_EQ(QRectF(o.Left, o.Top, o.Width, o.Height), QRectF(20, 2, 60, 7));
    EXPECT_EQ(o.Font.Size, 14);
    EXPECT_TRUE(o.Font.Bold);
    EXPECT_EQ(o.HAlign, THAlign::Right);
    EXPECT_TRUE(o.Frame.Bottom);
    EXPECT_FALSE(o.Frame.Top);
    EXPECT_EQ(o.Format, QStringLiteral("0,.#0"));
    EXPECT_EQ(o.Text, QStringLiteral("Toplam: [Data_0.\"MIKTAR\"] / [Data_1.\"ACIKLAMA\"]"));
    EXPECT_EQ(sb[2].Objects[1].Kind, TObjectKind::Barcode);
    EXPECT_EQ(sb[2].Objects[1].BarcodeType, QStringLiteral("QR"));
    EXPECT_NE(sb[2].Objects[1].Name, o.Name);
}

// The font box shows "Arial" as the family it is drawn with; editing an
// object's other properties leaves the design's own names in the file, however
// the box came to show them.
TEST_F(ReportDesignerTest, TheDesignKeepsItsFontNamesUntilAnotherFontIsPicked) {
    TReportObject times = TextObj(QStringLiteral("Text1"), 0, 0, 50, 6, QStringLiteral("a"));
    times.Font.Family = QStringLiteral("Times New Roman");
    TReportObject arial = TextObj(QStringLiteral("Text2"), 60, 0, 50, 6, QStringLiteral("b"));
    OnePage({Band(TBandType::MasterData, QStringLiteral("MasterData1"), 8, {times, arial})})
        .SaveToFile(PrintFile(QStringLiteral("YAZI.fr3")));
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("YAZI.fr3")));
    // Reads from the design on each call, so the lambda gives the present name and not one from
    // before a change.
    auto family = [&](int i) {
        return d.Design().Pages[0].Bands[0].Objects[size_t(i)].Font.Family;
    };
    // Selecting an object loads the font box, and that must not count as a pick. Going to and fro
    // lets each object be selected after the other; in the second round the sizes are already set,
    // so it is mainly the selection that is tried.
    for (const int i : {0, 1, 0, 1}) {
        d.Select(0, i);
        Child<QDoubleSpinBox>(d, "edtWidth")->setValue(40 + i);
        Child<QDoubleSpinBox>(d, "edtFontSize")->setValue(12 + i);
    }
    ASSERT_TRUE(d.Save());
    const TReportBand saved =
        TReportDesign::LoadFromFile(PrintFile(QStringLiteral("YAZI.fr3"))).Pages[0].Bands[0];
    EXPECT_EQ(saved.Objects[0].Width, 40);
    // Object 1 got 12 + 1 as its font size, so the edits did arrive while its family stayed as it
    // was.
    EXPECT_EQ(saved.Objects[1].Font.Size, 13);
    EXPECT_EQ(saved.Objects[0].Font.Family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(saved.Objects[1].Font.Family, QStringLiteral("Arial"));

    // A family picked in the box is taken, also the one "Arial" is drawn with.
    auto *font = Child<QFontComboBox>(d, "cmbFont");
    // Picking the serif family first moves the box away from the family "Arial" is drawn with, so
    // choosing that family afterwards is a real change of the box. The result is compared with the
    // text of the box, which decides under which name the family is known.
    for (const char *picked : {"Liberation Serif", "Liberation Sans"}) {
        font->setCurrentFont(QFont(QString::fromLatin1(picked)));
        EXPECT_EQ(family(1), font->currentText()) << picked;
    }
    EXPECT_NE(family(1), QStringLiteral("Arial"));
    EXPECT_EQ(family(0), QStringLiteral("Times New Roman"));
}

TEST_F(ReportDesignerTest, FieldsGoOnlyIntoTextsAndBarcodes) {
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("X.fr3")));
    const int band = d.AddBand(TBandType::MasterData);
    EXPECT_EQ(d.Design().Pages.front().Bands.front().DataSet, QStringLiteral("Data_0"));
    // The new band is selected but no object is, so there is no text to put the field into; false
    // is the answer and not an error box. After the line is added an object is selected, but its
    // kind carries no expression.
    EXPECT_FALSE(d.InsertField(QStringLiteral("Data_0"), QStringLiteral("STOKKODU")));
    d.AddObject(band, TDesignerTool::Line, QPointF(0, 0));
    EXPECT_FALSE(d.InsertField(QStringLiteral("Data_0"), QStringLiteral("STOKKODU")));
    d.AddObject(band, TDesignerTool::Barcode, QPointF(0, 5));
    EXPECT_TRUE(d.InsertField(QStringLiteral("Data_0"), QStringLiteral("STOKKODU")));
    // The empty text of the new barcode becomes just the field, written as data set, dot and
    // quoted column in square brackets.
    EXPECT_EQ(d.SelectedObject()->Text, QStringLiteral("[Data_0.\"STOKKODU\"]"));
}

TEST_F(ReportDesignerTest, TheMousePlacesMovesAndResizesWithMillimetreSnapping) {
    WriteStockDesign(QStringLiteral("STOK.fr3"));
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("STOK.fr3")));
    // The window is shown before canvas coordinates are used, so that its widgets have been laid
    // out.
    d.show();
    TReportDesignerCanvas *c = d.Canvas(0);
    ASSERT_NE(c, nullptr);
    const QRectF band = c->BandRect(0);

    // A click with the text tool places a text where it was clicked.
    d.SetTool(TDesignerTool::Text);
    // Off the grid on purpose: 60.3 and 1.8 from the corner of the band are taken as 60 and 2.
    const QPointF click = band.topLeft() + QPointF(60.3, 1.8);
    SendMouse(c, QEvent::MouseButtonPress, c->MmToPixel(click), Qt::LeftButton);
    SendMouse(c, QEvent::MouseButtonRelease, c->MmToPixel(click), Qt::NoButton);
    // Placing an object gives the tool back to Select. The drags below depend on that, since a
    // press with the text tool would add another text.
    EXPECT_EQ(d.Tool(), TDesignerTool::Select);
    ASSERT_EQ(d.Design().Pages[0].Bands[0].Objects.size(), 2u);
    EXPECT_EQ(d.Selection(), (TDesignerSelection{0, 1}));
    // Returns a fresh copy on each call, so the checks below see the object as it is after the
    // latest drag.
    auto object = [&] { return d.Design().Pages[0].Bands[0].Objects[1]; };
    EXPECT_EQ(object().Kind, TObjectKind::Text);
    EXPECT_EQ(object().Left, 60);
    EXPECT_EQ(object().Top, 2);

    // Dragging it moves it by whole millimetres.
    const double w = object().Width;
    const double h = object().Height;
    // From 60 and 2 the drag leads to 70.4 and 0.8, which snap to 70 and 1. The rectangle is asked
    // from the canvas again for each drag, because the object has moved since.
    Drag(c, c->ObjectRect(0, 1).center(), c->ObjectRect(0, 1).center() + QPointF(10.4, -1.2));
    EXPECT_EQ(object().Left, 70);
    EXPECT_EQ(object().Top, 1);
    EXPECT_EQ(object().Width, w);

    // The corner handle resizes it.
    Drag(c, c->ObjectRect(0, 1).bottomRight(),
         c->ObjectRect(0, 1).bottomRight() + QPointF(5.6, 2.2));
    // The drag of 5.6 by 2.2 adds 6 and 2 to the size, while the opposite corner stays where it
    // was.
    EXPECT_EQ(object().Left, 70);
    EXPECT_EQ(object().Width, w + 6);
    EXPECT_EQ(object().Height, h + 2);

    // A click on the first object selects it; the panel shows it.
    const QPointF first = c->ObjectRect(0, 0).center();
    SendMouse(c, QEvent::MouseButtonPress, c->MmToPixel(first), Qt::LeftButton);
    SendMouse(c, QEvent::MouseButtonRelease, c->MmToPixel(first), Qt::NoButton);
    EXPECT_EQ(d.Selection(), (TDesignerSelection{0, 0}));
    EXPECT_EQ(Child<QLineEdit>(d, "edtName")->text(), QStringLiteral("Text1"));

    // The sheet is drawn with the objects where the model has them: the first
    // text's expression shows inside its box; a QR code without data is drawn
    // as a placeholder.
    d.AddObject(0, TDesignerTool::Qr, QPointF(120, 0));
    const QImage img = c->grab().toImage();
    ASSERT_FALSE(img.isNull());
    // The box in pixels, drawn in by two on each side so that an outline along the edge is not
    // counted as writing.
    const QRect textBox = QRectF(c->MmToPixel(c->ObjectRect(0, 0).topLeft()),
                                 c->MmToPixel(c->ObjectRect(0, 0).bottomRight()))
                              .toRect()
                              .adjusted(2, 2, -2, -2);
    // Counts dark pixels instead of comparing with a stored image, so the check does not hang on
    // how a font is smoothed; more than ten mean that something was written there.
    int dark = 0;
    for (int y = textBox.top(); y <= textBox.bottom(); ++y)
        for (int x = textBox.left(); x <= textBox.right(); ++x)
            dark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    // Takes the QR code out again, so the steps below find the same two objects as before it.
    d.Select(0, 2);
    d.DeleteSelected();

    // The band's bottom edge takes its height.
    Drag(c, c->BandRect(0).bottomLeft() + QPointF(80, 0),
         c->BandRect(0).bottomLeft() + QPointF(80, 7.3));
    // The height was 8, and 8 + 7.3 = 15.3 is taken as 15.
    EXPECT_EQ(d.Design().Pages[0].Bands[0].Height, 15);

    // Delete removes the selected object, then the band.
    d.Select(0, 1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(c, &del);
    ASSERT_EQ(d.Design().Pages[0].Bands[0].Objects.size(), 1u);
    // The selection falls back to the band and not to the object that is left. That is why the
    // same key event, sent once more, removes the whole band with its remaining text.
    EXPECT_EQ(d.Selection(), (TDesignerSelection{0, -1}));
    QApplication::sendEvent(c, &del);
    EXPECT_TRUE(d.Design().Pages[0].Bands.empty());

    // Moves reached the file only through Save.
    EXPECT_EQ(TReportDesign::LoadFromFile(PrintFile(QStringLiteral("STOK.fr3")))
                  .Pages[0]
                  .Bands[0]
                  .Objects.size(),
              1u);
    // A design without bands can be saved; the file then holds its page with an empty band list.
    ASSERT_TRUE(d.Save());
    EXPECT_TRUE(
        TReportDesign::LoadFromFile(PrintFile(QStringLiteral("STOK.fr3"))).Pages[0].Bands.empty());
}

TEST_F(ReportDesignerTest, PreviewLaysTheDesignOutOverTheDataSets) {
    WriteStockDesign(QStringLiteral("STOK.fr3"));
    TPreviewRecorder output;
    // While this scope lives, output goes to the recorder instead of a preview window, so it has
    // to be set up before Preview is called.
    TReportOutputScope outputScope(output);
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("STOK.fr3")));
    ASSERT_TRUE(d.Preview());
    ASSERT_EQ(output.Previews.size(), 1u);
    EXPECT_EQ(TextsOfBand(output.Previews[0].front(), QStringLiteral("MasterData1")),
              (QStringList{QStringLiteral("Çay"), QStringLiteral("Şeker")}));

    // A field the data set does not have is an error, not a preview.
    d.Select(0, 0);
    // A copy is changed and handed back through SetObject, which puts the new expression into the
    // design that Preview reads.
    TReportObject o = *d.SelectedObject();
    o.Text = QStringLiteral("[Data_0.\"YOK\"]");
    d.SetObject(0, 0, o);
    EXPECT_FALSE(d.Preview());
    // Still the one preview from before: the failed run must not hand over sheets.
    EXPECT_EQ(output.Previews.size(), 1u);
    EXPECT_TRUE(scope.Scripted().LastMessage().contains(QStringLiteral("YOK")));
}

TEST_F(ReportDesignerTest, ClosingAChangedDesignOffersToSaveIt) {
    WriteStockDesign(QStringLiteral("STOK.fr3"));
    TfrmReportDesigner d(DataSets());
    ASSERT_TRUE(d.OpenDesign(QStringLiteral("STOK.fr3")));
    d.AddBand(TBandType::PageFooter);
    // Set before reject, because the question comes up inside that call; true stands for saving.
    // The check after it needs the file to hold the page footer that was added in memory.
    scope.Scripted().AnswerQuestion(true);
    d.reject();
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(TReportDesign::LoadFromFile(PrintFile(QStringLiteral("STOK.fr3"))), d.Design());
}
