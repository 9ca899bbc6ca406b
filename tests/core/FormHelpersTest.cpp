/*
 * Checks the helpers that forms share: finding an open window, moving the focus on Enter, hiding
 * empty menu branches, summing grid cells, renaming special code items and putting pictures on
 * buttons. The tests build real widgets or models, call the helper and read the result back from
 * the widget. The special code tests run against an SQLite database whose description procedure is
 * replaced by one that answers from the fixture's captions. The main window area is registered
 * process-wide, so its test also checks that the registration ends with the area. Messages go to a
 * scripted prompt and can be counted.
 */
#include "core/forms/FormHelpers.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/text/TextRoutines.h"
#include "core/ui/Message.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The caller owns the widget until addSubWindow hands it to an area; the tests hold the rest in a
// unique_ptr.
QWidget *NamedForm(const QString &name) {
    auto *w = new QWidget;
    w->setObjectName(name);
    return w;
}

TEST(IsFormOpen, FindsAChildByItselfOrByNameAndBringsItToTheFront) {
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    QWidget *frmA = NamedForm("frmStokTanim");
    QWidget *frmB = NamedForm("frmCariTanim");
    QMdiSubWindow *subA = area.addSubWindow(frmA);
    QMdiSubWindow *subB = area.addSubWindow(frmB);
    subA->show();
    subB->show();
    // Makes B the front window, so that a later switch to A can only come from the helper.
    area.setActiveSubWindow(subB);

    std::unique_ptr<QWidget> sameName(NamedForm("frmStokTanim")); // not in the area itself
    std::unique_ptr<QWidget> other(NamedForm("frmKasaTanim"));
    std::unique_ptr<QWidget> unnamed(NamedForm(""));

    EXPECT_TRUE(IsFormOpen(&area, frmA, false));
    EXPECT_EQ(area.activeSubWindow(), subB) << "without bring-to-front nothing moves";
    // A different object with the same object name counts as open, so a caller can build a form
    // first and then ask whether one like it is already there.
    EXPECT_TRUE(IsFormOpen(&area, sameName.get(), false));
    EXPECT_FALSE(IsFormOpen(&area, other.get(), true));
    // An empty name matches nothing, otherwise any two unnamed forms would pass for the same one.
    EXPECT_FALSE(IsFormOpen(&area, unnamed.get(), true));
    EXPECT_FALSE(IsFormOpen(&area, nullptr, true));
    EXPECT_FALSE(IsFormOpen(nullptr, frmA, true));

    // A hidden window still counts as open, and bringing it to the front has to show it as well as
    // activate it.
    subA->hide();
    EXPECT_TRUE(IsFormOpen(&area, frmA, true));
    EXPECT_EQ(area.activeSubWindow(), subA);
    EXPECT_TRUE(subA->isVisible());

    // The main window's registered area; once it is gone nothing is open.
    auto *registered = new QMdiArea;
    // The area takes over the form and its sub-window, so the delete below removes all of them.
    registered->addSubWindow(NamedForm("frmBirimTanim"))->show();
    SetMainMdiArea(registered);
    std::unique_ptr<QWidget> birim(NamedForm("frmBirimTanim"));
    EXPECT_TRUE(IsFormOpen(birim.get(), false));
    delete registered;
    // The registration must notice the deletion. A plain pointer kept here would dangle, and the
    // next lookup would read freed memory.
    EXPECT_EQ(MainMdiArea(), nullptr);
    EXPECT_FALSE(IsFormOpen(birim.get(), true));
}

class MoveFocus : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&form);
        // The order of creation is also the focus order: edtKod, edtPasif, edtGizli, edtAd and
        // then the edit on the frame. The steps below depend on it.
        for (const char *name : {"edtKod", "edtPasif", "edtGizli", "edtAd"}) {
            auto *e = new QLineEdit(&form);
            e->setObjectName(name);
            layout->addWidget(e);
        }
        // A control on a frame belongs to the form as well.
        auto *frame = new QFrame(&form);
        auto *inner = new QVBoxLayout(frame);
        auto *edtFrame = new QLineEdit(frame);
        edtFrame->setObjectName("edtFrame");
        inner->addWidget(edtFrame);
        layout->addWidget(frame);
        // Stands last, so the wrap from edtFrame to edtKod also shows that it is passed over.
        auto *label = new QWidget(&form); // takes no focus
        layout->addWidget(label);
        Edit("edtPasif")->setEnabled(false);
        // Hidden explicitly before the form is shown, so show() leaves it hidden.
        Edit("edtGizli")->setVisible(false);
        form.show();
    }
    QLineEdit *Edit(const char *name) { return form.findChild<QLineEdit *>(name); }
    // Hands the event straight to the helper, without the event loop. The result says whether the
    // key was used up; on false the caller should let it pass on.
    bool Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        return MoveFocusOnEnter(&form, &e);
    }
    QString Focused() const {
        // Asks the form and not the application, so the answer doesn't depend on the test window
        // being active on the desktop.
        return form.focusWidget() ? form.focusWidget()->objectName() : QString();
    }

    QWidget form;
};

TEST_F(MoveFocus, EnterMovesToTheNextControlThatTakesFocus) {
    // The steps form a chain, each starting where the one before left the focus. The keypad's
    // Enter arrives with its own modifier and must still count; Shift moves forward like plain
    // Return, while Control and Alt leave the key unused.
    Edit("edtKod")->setFocus();
    struct Step {
        int Key;
        Qt::KeyboardModifiers Mods;
        bool Used;
        const char *Then;
    } steps[] = {
        {Qt::Key_Return, Qt::NoModifier, true, "edtAd"}, // skips the disabled and the hidden edit
        {Qt::Key_Enter, Qt::KeypadModifier, true, "edtFrame"},
        {Qt::Key_Return, Qt::ShiftModifier, true, "edtKod"}, // wraps round
        {Qt::Key_Tab, Qt::NoModifier, false, "edtKod"},
        {Qt::Key_A, Qt::NoModifier, false, "edtKod"},
        {Qt::Key_Return, Qt::ControlModifier, false, "edtKod"},
        {Qt::Key_Return, Qt::AltModifier, false, "edtKod"},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(Press(s.Key, s.Mods), s.Used) << s.Then;
        EXPECT_EQ(Focused(), QString(s.Then));
    }
}

TEST_F(MoveFocus, NothingHappensWithoutAFocusedControlOrAForm) {
    // No edit has been given the focus yet, so there is no place to move on from and the key isn't
    // used.
    EXPECT_FALSE(Press(Qt::Key_Return));
    EXPECT_EQ(form.focusWidget(), nullptr);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(MoveFocusOnEnter(nullptr, &e));
    EXPECT_FALSE(MoveFocusOnEnter(&form, nullptr));
}

TEST(HideEmptyMenuItems, SubmenusWithoutVisibleEntriesDisappearUpwards) {
    QMenuBar bar;
    QMenu *tanim = bar.addMenu("Tanımlar");
    QAction *devir = tanim->addAction("Devir İşlemleri");
    QAction *sep1 = tanim->addSeparator();
    QMenu *cari = tanim->addMenu("Cari");
    QAction *cariGrup = cari->addAction("Cari Grup Tanımları");
    QAction *cariSep = cari->addSeparator();
    // Leaves "Cari" with a hidden action and a separator. A separator doesn't count as an entry,
    // so the submenu has to go.
    cariGrup->setVisible(false);
    QMenu *stok = tanim->addMenu("Stok");
    stok->addAction("Birim Tanımları");
    QAction *reconnect = tanim->addAction("Veritabanı Bağlantısını Yenile");
    // An action whose text is "-" is treated as a separator although Qt doesn't know it as one.
    QAction *dash = tanim->addAction("-");

    QMenu *rapor = bar.addMenu("Raporlar");
    QMenu *alt = rapor->addMenu("Alt");
    QMenu *alt2 = alt->addMenu("Alt 2");
    // The one real entry two levels down is hidden, so the result has to travel up: "Alt 2" goes
    // first, then "Alt", then "Raporlar", whose own separator can't keep it.
    alt2->addAction("Gizli Rapor")->setVisible(false);
    rapor->addSeparator();
    QMenu *bos = bar.addMenu("Boş"); // no entries at all: kept as it is

    HideEmptyMenuItems(&bar);

    EXPECT_TRUE(tanim->menuAction()->isVisible());
    EXPECT_TRUE(devir->isVisible());
    EXPECT_TRUE(reconnect->isVisible());
    // Hidden although visible entries stand on both sides of it, so this is not just a tidying of
    // doubled separators.
    EXPECT_FALSE(sep1->isVisible());
    EXPECT_FALSE(dash->isVisible());
    EXPECT_FALSE(cariSep->isVisible());
    EXPECT_FALSE(cari->menuAction()->isVisible());
    EXPECT_TRUE(stok->menuAction()->isVisible());
    EXPECT_FALSE(alt2->menuAction()->isVisible());
    EXPECT_FALSE(alt->menuAction()->isVisible());
    EXPECT_FALSE(rapor->menuAction()->isVisible());
    EXPECT_TRUE(bos->menuAction()->isVisible());

    // Run again after an action became visible: the submenus come back.
    cariGrup->setVisible(true);
    // Visibility is worked out afresh on each run. If a submenu hidden earlier counted as empty
    // for good, "Cari" could not return.
    HideEmptyMenuItems(&bar);
    EXPECT_TRUE(cari->menuAction()->isVisible());
    EXPECT_FALSE(cariSep->isVisible());

    // A menu, not only a menu bar, can be walked.
    alt2->actions().first()->setVisible(true);
    // Starting at a menu updates the branches below it. The menu's own entry in the bar is checked
    // after the bar has been walked.
    HideEmptyMenuItems(rapor);
    EXPECT_TRUE(alt->menuAction()->isVisible());
    HideEmptyMenuItems(&bar);
    EXPECT_TRUE(rapor->menuAction()->isVisible());
}

TEST(GridSums, CellsAreReadAsTypedNumbersOverHalfOpenRanges) {
    QStandardItemModel grid(6, 3);
    // Texts are read the Turkish way, with a dot for thousands and a comma for decimals:
    // "1.234,50" is 1234.5. Letters and blanks count as 0, a real number is taken as it is, and
    // spaces around "-1" are ignored.
    const QVariant column0[] = {"1.234,50", "abc", "", "2,25", 3.5, " -1 "};
    for (int r = 0; r < 6; ++r) {
        grid.setData(grid.index(r, 0), column0[r]);
        grid.setData(grid.index(r, 1), "0,1");
    }
    grid.setData(grid.index(0, 2), "10");

    // From is included and To is not: rows 3 to 5 give 2.25 + 3.5 = 5.75. Equal or reversed bounds
    // give 0, a To past the end stops at the last row, and a column that doesn't exist gives 0.
    struct Case {
        int Col, From, To;
        double Expected;
    } cases[] = {
        {0, 0, 6, 1234.5 + 2.25 + 3.5 - 1},
        {0, 0, 1, 1234.5},
        {0, 3, 5, 5.75},
        {0, 2, 2, 0},
        {0, 4, 2, 0},
        {0, 5, 9, -1},
        {7, 0, 6, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GridColumnSum(&grid, c.Col, c.From, c.To), c.Expected)
            << c.Col << " " << c.From << "-" << c.To;
    // The same rule across columns: row 0 from 0 to 3 takes all three cells.
    EXPECT_DOUBLE_EQ(GridRowSum(&grid, 0, 0, 3), 1234.5 + 0.1 + 10);
    EXPECT_DOUBLE_EQ(GridRowSum(&grid, 0, 1, 1), 0);
    EXPECT_DOUBLE_EQ(GridRowSum(&grid, 3, 0, 2), 2.25 + 0.1);
    EXPECT_DOUBLE_EQ(GridColumnSum(nullptr, 0, 0, 6), 0);

    // Currency sums add exact four-decimal values: three times 0,1 is 0,3, which
    // floating-point addition misses.
    EXPECT_NE(GridColumnSum(&grid, 1, 0, 3), 0.3);
    // Raw counts ten-thousandths, so 0.3 is 3000 and 1234.5 is 12345000.
    EXPECT_EQ(GridColumnSumCurr(&grid, 1, 0, 3).Raw(), 3000);
    EXPECT_EQ(GridColumnSumCurr(&grid, 0, 0, 6).Raw(), 12345000 + 22500 + 35000 - 10000);
    EXPECT_EQ(GridColumnSumCurr(&grid, 0, 3, 3).Raw(), 0);
}

// The database and the connection are real; just the description procedure is replaced. A test
// fills captions before the call and reads askedTip after it.
class SpecialCodeList : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(TTestBackend::SQLite);
        conn = db->Connect();
        // A copy of the company catalogue, so the replacement registered below doesn't reach other
        // tests.
        catalogue = TProcCatalogue::Company();
        catalogue.Register(TProcDef{"SP_OZEL_KOD_DESCRIPTION_LIST",
                                    {TProcParamDef{"@TIP", TParamType::String}},
                                    [this](TProcContext &ctx) {
                                        askedTip = ctx.Str("@TIP");
                                        QStringList columns;
                                        std::vector<QVariant> row;
                                        for (int i = 1; i <= 10; ++i) {
                                            columns << QString("OzelKod%1").arg(i);
                                            // A position missing from captions yields an empty
                                            // text, which the helper must treat as no caption.
                                            row.push_back(captions.value(i));
                                        }
                                        TDataSet set(columns);
                                        // With no captions at all the result has its ten columns
                                        // but no row, which is the case the second test needs.
                                        if (!captions.isEmpty())
                                            set.AddRow(row);
                                        ctx.AddResult(std::move(set));
                                    },
                                    true});
        conn->SetCatalogue(&catalogue);
    }
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    TProcCatalogue catalogue;
    QHash<int, QString> captions;
    QString askedTip;
};

TEST_F(SpecialCodeList, SpecialCodeItemsTakeTheCaptionOfTheirPosition) {
    // The caption goes by the item's place in the list, not by the number in its text: "ÖZEL KOD"
    // without a number stands at index 6 and becomes "Kumaş". "özel kod 4" and "ÖZELKOD 5" have
    // captions waiting but don't match the expected wording, so they stay. Index 2 has an empty
    // caption and index 11 lies past the ten columns.
    captions = {{1, "Renk"},  {2, ""},      {3, "Beden"},  {4, "Sezon"},
                {5, "Marka"}, {6, "Kumaş"}, {10, "Onuncu"}};
    QComboBox combo;
    const QStringList items{"Grup Adı",   "ÖZEL KOD 1", "ÖZEL KOD 2",  "Özel Kod 3",
                            "özel kod 4", "ÖZELKOD 5",  "ÖZEL KOD",    "ÖZEL KO",
                            "Ozel Kod 8", "ÖZEL KOD 9", "ÖZEL KOD 10", "ÖZEL KOD 11"};
    combo.addItems(items);
    GetSpecialCodeList(*conn, &combo, "S");
    EXPECT_EQ(askedTip, "S");
    const QStringList expected{"Grup Adı",   "Renk",       "ÖZEL KOD 2", "Beden",
                               "özel kod 4", "ÖZELKOD 5",  "Kumaş",      "ÖZEL KO",
                               "Ozel Kod 8", "ÖZEL KOD 9", "Onuncu",     "ÖZEL KOD 11"};
    QStringList now;
    for (int i = 0; i < combo.count(); ++i)
        now << combo.itemText(i);
    EXPECT_EQ(now, expected);
}

TEST_F(SpecialCodeList, WithoutACaptionRowTheItemsStay) {
    QComboBox combo;
    combo.addItems({"Grup Adı", "ÖZEL KOD 1"});
    GetSpecialCodeList(*conn, &combo, "C");
    // Shows that the procedure was asked, so the unchanged items come from the empty answer and
    // not from a skipped call.
    EXPECT_EQ(askedTip, "C");
    EXPECT_EQ(combo.itemText(1), QString::fromUtf8("ÖZEL KOD 1"));
}

// Left half solid blue, right half fully transparent red, so a reader can tell both the scaling
// and the loss of transparency from two pixels. The format is passed separately and the file name
// may say something else.
QString WritePicture(const QString &path, const char *format) {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10, 0)); // transparent red
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            image.setPixelColor(x, y, QColor(10, 10, 200, 255));
    QImageWriter writer(path, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
}

TEST(ButtonImages, APictureGoesToTheButtonsHelpContextEntryScaledAndOpaque) {
    QTemporaryDir dir;
    TImageList images(16, 16);
    QPushButton btn;
    // The property names the image's slot: 3 makes the empty list grow to four entries, with 0 to
    // 2 left null.
    btn.setProperty("HelpContext", 3);

    // Any picture format, whatever the file is called.
    SetButtonImage(&btn, images, WritePicture(dir.filePath("urun.dat"), "png"));
    EXPECT_EQ(btn.property("ImageIndex").toInt(), 3);
    ASSERT_EQ(images.Count(), 4);
    // The 40 by 20 picture is stretched to 16 by 16, so x = 2 falls in the blue half and x = 14 in
    // the red. The colours are compared with a lower bound because scaling may blend them.
    const QImage stored = images.Image(3).toImage();
    EXPECT_EQ(stored.size(), QSize(16, 16));
    EXPECT_FALSE(stored.hasAlphaChannel());
    EXPECT_EQ(stored.pixelColor(2, 8).alpha(), 255);
    EXPECT_GT(stored.pixelColor(2, 8).blue(), 150); // left half of the picture
    EXPECT_GT(stored.pixelColor(14, 8).red(), 150); // right half, made opaque
    EXPECT_FALSE(btn.icon().isNull());
    EXPECT_EQ(btn.iconSize(), QSize(16, 16));
    EXPECT_TRUE(images.Image(0).isNull()) << "the other entries stay as they were";

    // One file doesn't exist and the other isn't a picture. Both must end the same way.
    for (const QString &bad : {dir.filePath("yok.bmp"), dir.filePath("bozuk.png")}) {
        if (bad.endsWith("bozuk.png")) {
            // The file object closes at the end of this block, so the text is on disk before the
            // helper reads it.
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("resim degil");
        }
        QPushButton key;
        key.setProperty("HelpContext", 1);
        // The button starts with an icon, otherwise the check that a failed load removes it would
        // prove nothing.
        key.setIcon(btn.icon());
        SetButtonImage(&key, images, bad);
        EXPECT_EQ(key.property("ImageIndex").toInt(), -1) << bad.toStdString();
        EXPECT_TRUE(key.icon().isNull());
    }
    // A failed load adds no entry to the list.
    EXPECT_EQ(images.Count(), 4);
}

TEST(ButtonImages, TheIconListGetsThirtySixProgramIconsOrAWarning) {
    TTempHome home;
    TScriptedPrompt prompt;
    // Sends messages to the scripted prompt while it is in scope, so the warning is recorded and
    // no box waits for a click.
    TPromptScope scope(prompt);
    TImageList images(24, 24);
    // Without the icon file the list stays empty and one warning gives the full path. The path is
    // joined without a separator, so the home path has to end in one.
    FillIconImageList(images);
    EXPECT_EQ(images.Count(), 0);
    ASSERT_EQ(prompt.Calls().size(), 1u);
    EXPECT_EQ(prompt.LastMessage(),
              home.Path() + QString::fromUtf8("Talvo.ico Dosyası Bulunamadı.!"));
    EXPECT_EQ(prompt.LastMessageType(), mtWarning);

    // Qt writes ICO files through a plugin that may not be installed. PNG data under the same name
    // serves then, as the picture is recognised by its content.
    const bool ico = QImageWriter::supportedImageFormats().contains("ico");
    WritePicture(home.Path() + "Talvo.ico", ico ? "ico" : "png");
    FillIconImageList(images);
    // One picture in the file is enough for all 36 entries, each in the list's own size of 24 by
    // 24.
    ASSERT_EQ(images.Count(), 36);
    EXPECT_EQ(images.Image(35).size(), QSize(24, 24));
    // Still the one warning from the first call: a successful fill reports nothing.
    EXPECT_EQ(prompt.Calls().size(), 1u);
}
} // namespace
