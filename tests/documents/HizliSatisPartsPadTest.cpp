// The quick-sale invoice's arrow and number pads: their keys, what reaches
// the focused control and what is left to the form.
#include "documents/invoices/HizliSatisTuslar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A control that notes the keys it is sent.
class TKeyRecorder : public QWidget {
public:
    // A plain QWidget has no focus policy by default; StrongFocus lets this one take the focus by
    // Tab or click, as an edit does.
    explicit TKeyRecorder(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    // Key code and text of each press, in order of arrival, so a test can compare the whole
    // sequence at once.
    QList<std::pair<int, QString>> Keys;
    int Releases = 0;

protected:
    // The base handler is not called, so the event stays accepted and does not travel on to the
    // parent window.
    void keyPressEvent(QKeyEvent *AEvent) override { Keys.append({AEvent->key(), AEvent->text()}); }
    void keyReleaseEvent(QKeyEvent *) override { ++Releases; }
};

// A window holding the pads beside a control that has the focus.
class PadWindow : public ::testing::Test {
protected:
    void SetUp() override {
        auto *layout = new QVBoxLayout(&window);
        recorder = new TKeyRecorder(&window);
        edit = new QLineEdit(&window);
        // The window owns these children and deletes them when the fixture goes, so the raw
        // pointers are never deleted here.
        arrows = new THizliSatisOkTuslari(&window);
        numbers = new THizliSatisSayiTuslari(&window);
        for (QWidget *w : std::initializer_list<QWidget *>{recorder, edit, arrows, numbers})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        // activateWindow() only asks the window system; this sets Qt's active window directly,
        // which focusWidget() depends on.
        QApplication::setActiveWindow(&window);
        Focus(recorder);
    }
    void Focus(QWidget *AWidget) {
        AWidget->setFocus();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(QApplication::focusWidget(), AWidget);
    }
    // Also checks that no button accepts focus. The tests use click(), which would not reveal a
    // button taking the focus on a real mouse press.
    static QStringList Captions(const THizliSatisTusTakimi &APad) {
        QStringList captions;
        for (int i = 0; i < APad.KeyCount(); ++i) {
            captions << APad.Button(i)->text();
            EXPECT_EQ(APad.Button(i)->focusPolicy(), Qt::NoFocus) << i;
        }
        return captions;
    }

    QWidget window;
    TKeyRecorder *recorder = nullptr;
    QLineEdit *edit = nullptr;
    THizliSatisOkTuslari *arrows = nullptr;
    THizliSatisSayiTuslari *numbers = nullptr;
};

TEST_F(PadWindow, TheArrowPadMovesAndEditsTheFocusedControlAndLeavesTheRestToTheForm) {
    EXPECT_EQ(arrows->objectName(), QStringLiteral("kbArrow"));
    EXPECT_EQ(Captions(*arrows).mid(0, 5),
              (QStringList{"Sil", "Satır Sil", "Enter", "KISAYOL", "KLAVYE"}));
    EXPECT_EQ(arrows->KeyCount(), 9);

    int satirSil = 0, kisayol = 0, klavye = 0;
    QObject::connect(arrows, &THizliSatisOkTuslari::SatirSilClicked, [&] { ++satirSil; });
    QObject::connect(arrows, &THizliSatisOkTuslari::KisayolClicked, [&] { ++kisayol; });
    QObject::connect(arrows, &THizliSatisOkTuslari::KlavyeClicked, [&] { ++klavye; });
    for (int i = 0; i < arrows->KeyCount(); ++i)
        arrows->Button(i)->click();
    // Past the last key nothing happens.
    arrows->kbArrowKeyClick(9);

    // Nine clicks give six keys: buttons 1, 3 and 4 only raise their signals, while 0, 2 and 5 to
    // 8 send these in order.
    const QList<std::pair<int, QString>> sent{{Qt::Key_Backspace, ""}, {Qt::Key_Return, "\r"},
                                              {Qt::Key_Up, ""},        {Qt::Key_Left, ""},
                                              {Qt::Key_Down, ""},      {Qt::Key_Right, ""}};
    EXPECT_EQ(recorder->Keys, sent);
    EXPECT_EQ(recorder->Releases, 6);
    EXPECT_EQ(satirSil, 1);
    EXPECT_EQ(kisayol, 1);
    EXPECT_EQ(klavye, 1);
    // The focus stayed where the keys went.
    EXPECT_EQ(QApplication::focusWidget(), recorder);
}

TEST_F(PadWindow, TheNumberPadTypesIntoTheFocusedControl) {
    EXPECT_EQ(numbers->objectName(), QStringLiteral("kbNumeric"));
    const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", "*", "0", "."};
    EXPECT_EQ(Captions(*numbers), keys);
    for (int i = 0; i < numbers->KeyCount(); ++i)
        numbers->Button(i)->click();
    // Must stop the test on a mismatch, since the loop below indexes Keys by the caption count.
    ASSERT_EQ(recorder->Keys.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(recorder->Keys[i].second, keys[i]) << i;
    EXPECT_EQ(recorder->Keys[9].first, int(Qt::Key_Asterisk));
    EXPECT_EQ(recorder->Keys[10].first, int(Qt::Key_0));
    EXPECT_EQ(recorder->Keys[11].first, int(Qt::Key_Period));

    // Into an edit, with the arrow pad's backspace between.
    Focus(edit);
    // Positions in the keys list: 6, 7, 11 and 4 type "1", "2", "." and "5", giving "12.5".
    // Backspace then removes the "5" and button 10 adds "0", leaving "12.0".
    for (int i : {6, 7, 11, 4})
        numbers->Button(i)->click();
    arrows->Button(THizliSatisOkTuslari::tSil)->click();
    numbers->Button(10)->click();
    EXPECT_EQ(edit->text(), QStringLiteral("12.0"));
}

} // namespace
