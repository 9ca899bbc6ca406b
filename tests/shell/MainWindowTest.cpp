/*
 * Drives the application's main window in Qt and gtest against a test database, a temporary home
 * folder and scripted answers to message boxes. The window fixture opens the connection, sets the
 * current user and fills the action list before a test creates its window, because the window
 * reads these program-wide objects; teardown undoes them in reverse. Tests add fake child forms,
 * send events straight to widgets and let the event loop run for queued work before they check the
 * outcome. The second suite needs no window: it runs the default rows of the automatic-code table
 * on each available database backend.
 */
#include "shell/MainWindow.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/platform/Network.h"
#include "core/session/Module.h"
#include "core/session/ProgramValues.h"
#include "core/session/Records.h"
#include "core/text/Regional.h"
#include "core/ui/Message.h"
#include "shell/MainMenu.h"
#include "shell/db/OtomatikKodDatabase.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {
// Runs five rounds, because handling one event may post another or schedule an object for
// deletion. Call it after anything that Qt finishes later, such as window activation, zero-delay
// timers or deleteLater.
void Pump() {
    for (int i = 0; i < 5; ++i) {
        // Deferred deletions posted outside a running event loop are not delivered by
        // processEvents alone, so they are sent explicitly. Without this a closed window would
        // still exist when a test checks that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Lets the event loop run until ADone holds; false when it never did.
bool WaitFor(const std::function<bool()> &ADone) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running any events. The limit is five seconds, after which the caller's EXPECT_TRUE fails
    // instead of the test hanging.
    while (!ADone()) {
        if (timer.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A child form with buttons of the toolbar's names; counts their clicks.
class TFakeForm : public QWidget {
public:
    TFakeForm(const QString &AName, const QString &ACaption, const QStringList &AButtons) {
        setObjectName(AName);
        setWindowTitle(ACaption);
        // The edit gives tests a place inside the form to put the focus and to send keys from, as
        // a user typing in a field would.
        edit = new QLineEdit(this);
        for (const QString &name : AButtons) {
            auto *b = new QPushButton(name, this);
            b->setObjectName(name);
            buttons[name] = b;
            // The name is captured by value because the loop variable is gone by the time of a
            // click. Indexing creates a counter at 0 on the first click, so the map holds entries
            // just for buttons that were pressed.
            connect(b, &QPushButton::clicked, this, [this, name] { ++clicks[name]; });
        }
    }
    // Throws std::out_of_range for a name the form was not built with, so a misspelt name in a
    // test fails at once.
    QPushButton *Button(const QString &AName) { return buttons.at(AName); }
    // Looks the name up without inserting it, so asking about an unpressed button gives 0 and
    // leaves the map unchanged for tests that sum over it.
    int Clicks(const QString &AName) const {
        const auto it = clicks.find(AName);
        return it == clicks.end() ? 0 : it->second;
    }
    QLineEdit *edit;
    // The pointers are not owned here: the buttons are children of the form and are destroyed with
    // it.
    std::map<QString, QPushButton *> buttons;
    std::map<QString, int> clicks;
};

// btnRemote is left out on purpose of this list; a test that needs a child with a support button
// appends it.
const QStringList kAllButtons{"btnNew",   "btnSave",  "btnDelete",    "btnCancel", "btnSearch",
                              "btnFirst", "btnPrior", "btnNext",      "btnLast",   "btnPrint",
                              "btnMail",  "btnLog",   "btnRecordInfo"};

// The window under test, with the end of the program replaced so that a test
// can see it.
class TTestMain : public TfrmMain {
public:
    using TfrmMain::TfrmMain;
    // Counts the requests to end the program, so a test can tell none from one without the test
    // process ending.
    int fTerminated = 0;

protected:
    void TerminateProgram() override { ++fTerminated; }
};

// Regional separators of the test's choosing for the length of a scope.
struct TSeparatorScope {
    TSeparatorScope(QChar ADecimal, QChar AThousand) { OverrideSeparators(ADecimal, AThousand); }
    // Null characters take the override away again, so later tests do not inherit the separators
    // chosen here.
    ~TSeparatorScope() { OverrideSeparators(QChar(), QChar()); }
};

// Member order matters: destruction runs from the bottom up, so the actions under owner go before
// the module whose connection they were created with, and the database and home folder outlast
// both.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection string has to be in the settings before the module opens its connection.
        // If opening fails, the ASSERT ends SetUp and gtest skips the test body, but TearDown
        // still runs.
        WriteIni("DB", "CONNSTR", db.ConnectionString());
        ASSERT_TRUE(module.OpenConnDB(false));
        // User number 1 is what the log-off test relies on: its row with USERID 1 belongs to this
        // user.
        CurrentUser =
            std::make_unique<TUser>(1, "ADMIN", "", QString::fromUtf8("Sistem Yöneticisi"), true);
        actions = CreateActionList(&owner, module.connDB);
        ActionList().Assign(actions);
    }
    // The window goes first, while the current user and the connection it uses to log off still
    // exist. A test may have deleted it already; the pointer is then null and the delete does
    // nothing. The action list is emptied last, before owner destroys the actions it points to.
    void TearDown() override {
        delete window.data();
        Pump();
        CurrentUser.reset();
        ActionList().Assign({});
    }

    // Builds the window without showing it, which is enough for tests of settings, menus and
    // database work. The pointer is simply replaced, so a test that wants a second window deletes
    // the first one beforehand; TearDown deletes just the latest.
    TTestMain &Create() {
        window = new TTestMain;
        window->resize(1100, 700);
        return *window;
    }
    TTestMain &Shown() {
        Create();
        window->show();
        // Focus checks with hasFocus need the window to be the active one, which a test run on its
        // own does not guarantee.
        QApplication::setActiveWindow(window);
        Pump();
        return *window;
    }
    // The MDI area takes over the form through its subwindow, so the returned pointer must not be
    // deleted by the test and dies with the window. The new form is made current before returning,
    // so the last one added is the current child.
    TFakeForm *AddChild(const QString &AName, const QString &ACaption,
                        const QStringList &AButtons) {
        auto *form = new TFakeForm(AName, ACaption, AButtons);
        QMdiSubWindow *sub = window->mdiMain->addSubWindow(form);
        sub->show();
        window->mdiMain->setActiveSubWindow(sub);
        Pump();
        return form;
    }
    // Finds the subwindow that wraps the form, since the MDI area activates subwindows and not
    // their contents. A form that is not in the area leaves the current child as it was.
    void Activate(QWidget *AForm) {
        for (QMdiSubWindow *sub : window->mdiMain->subWindowList())
            if (sub->widget() == AForm)
                window->mdiMain->setActiveSubWindow(sub);
        Pump();
    }
    // Delivers the key press synchronously, so its effect can be checked on the next line. It
    // carries no text and no release follows, so it suits command keys but would not type a letter
    // into an edit.
    void Key(QWidget *ATarget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, AKey, AMods);
        QApplication::sendEvent(ATarget, &press);
    }
    // Gives null for an unknown name, and callers use the result without a check, so the name must
    // match the object name of the toolbar button.
    QToolButton *Tool(const char *AName) {
        return window->findChild<QToolButton *>(QLatin1String(AName));
    }
    // Reads the first column of the first row, or gives -1 when there is no row, which no COUNT
    // can return. The value is taken before finish, because the query belongs to the connection
    // and finish releases its result.
    qint64 Scalar(const QString &ASql) {
        QSqlQuery &q = module.connDB->Exec(ASql);
        const qint64 v = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        return v;
    }
    TScriptedPrompt &Shown_() { return prompt.Scripted(); }

    TTempHome home;
    TTestDatabase db;
    TPromptScope prompt;
    TdmdPrj module;
    QObject owner;
    QList<TKemviraAction *> actions;
    // A guarded pointer, since the window can free itself on closing: it turns null then, which is
    // what the closing test checks and what makes the delete in TearDown harmless.
    QPointer<TTestMain> window;
};

// Restored from the maximized start, the window takes a usable part of its
// screen, within the screen.
TEST_F(MainWindow, RestoringTheMaximizedWindowGivesASensibleSizeOnItsScreen) {
    // Create is not used here because its resize would set the very size this test wants the
    // window to choose for itself.
    window = new TTestMain;
    window->show();
    Pump();
    window->showNormal();
    Pump();
    const QRect area = window->screen()->availableGeometry();
    EXPECT_GE(window->width(), area.width() / 2);
    EXPECT_GE(window->height(), area.height() / 2);
    EXPECT_TRUE(area.contains(window->geometry().center()));
}

// Every toolbar button tells what it does, and its key where it has one.
TEST_F(MainWindow, ToolbarButtonsShowTheirCaptionAndKey) {
    Create();
    const std::pair<const char *, const char *> tips[] = {
        {"btnNew", "Yeni Kayıt (F2)"},   {"btnSave", "Kaydet (F3)"},
        {"btnDelete", "Kayıt Sil (F4)"}, {"btnSearch", "Ara (F10)"},
        {"btnLast", "Son Kayıt (F9)"},   {"btnFormClose", "Kapat"}};
    for (const auto &[name, tip] : tips)
        EXPECT_EQ(Tool(name)->toolTip(), QString::fromUtf8(tip)) << name;
    // Covers the buttons not in the table above. The prefix leaves out tool buttons that Qt adds
    // by itself, such as the extension button of a toolbar.
    for (QToolButton *button : window->ToolBarMain->findChildren<QToolButton *>())
        if (!button->objectName().isEmpty() && button->objectName().startsWith("btn"))
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
}

// The child forms are deliberately unequal: A has every button, B has just save and new. Switching
// between them shows for each toolbar button whether it follows the current child, is disabled for
// lack of a twin, or keeps its earlier binding.
TEST_F(MainWindow, ToolbarFollowsTheCurrentChildAndItsButtonsState) {
    Shown();
    // Without a child only the window's own commands are there.
    EXPECT_FALSE(Tool("btnSave")->isEnabled());
    // Moving between forms makes sense with a child open, so btnLeft starts disabled and is
    // expected to be enabled once A and B exist.
    EXPECT_FALSE(Tool("btnLeft")->isEnabled());
    EXPECT_TRUE(Tool("btnFormClose")->isEnabled());
    EXPECT_TRUE(Tool("btnRemote")->isEnabled());

    TFakeForm *a = AddChild("frmA", "Birim Tanımları [12]", kAllButtons + QStringList{"btnRemote"});
    TFakeForm *b = AddChild("frmB", "Kasa Raporu", {"btnSave", "btnNew"});
    b->Button("btnSave")->setEnabled(false);
    a->Button("btnDelete")->setEnabled(true);

    Activate(a);
    EXPECT_EQ(window->CurrentChild(), a);
    EXPECT_TRUE(Tool("btnSave")->isEnabled());
    EXPECT_TRUE(Tool("btnDelete")->isEnabled());
    EXPECT_TRUE(Tool("btnLeft")->isEnabled());

    Activate(b);
    EXPECT_EQ(window->CurrentChild(), b);
    EXPECT_FALSE(Tool("btnSave")->isEnabled());
    EXPECT_TRUE(Tool("btnNew")->isEnabled());
    // B has no delete button: the toolbar's stays disabled.
    EXPECT_FALSE(Tool("btnDelete")->isEnabled());

    // The child's button changing its state is followed at once.
    b->Button("btnSave")->setEnabled(true);
    // There is no Pump between the change and the check: the toolbar has to react while setEnabled
    // runs, not on a later turn of the event loop.
    EXPECT_TRUE(Tool("btnSave")->isEnabled());
    Tool("btnSave")->click();
    EXPECT_EQ(b->Clicks("btnSave"), 1);
    EXPECT_EQ(a->Clicks("btnSave"), 0);
    b->Button("btnSave")->setEnabled(false);
    EXPECT_FALSE(Tool("btnSave")->isEnabled());

    // B has no support button: the one of A stays bound.
    Tool("btnRemote")->click();
    EXPECT_EQ(a->Clicks("btnRemote"), 1);

    // Hidden twins count too.
    a->Button("btnLog")->hide();
    // Activating A again makes the toolbar read its buttons after the hiding, so the next check
    // shows that enabled state counts and visibility does not.
    Activate(a);
    EXPECT_TRUE(Tool("btnLog")->isEnabled());
    Tool("btnLog")->click();
    EXPECT_EQ(a->Clicks("btnLog"), 1);

    // A disabled child button does not follow a click of a stale state.
    a->Button("btnSave")->setEnabled(false);
    // A click on a disabled QToolButton emits nothing, so A's counter stays at 0 if the toolbar
    // has followed the change.
    Tool("btnSave")->click();
    EXPECT_EQ(a->Clicks("btnSave"), 0);
}

TEST_F(MainWindow, TabsShowTheCaptionUpToTheRecordCount) {
    Shown();
    TFakeForm *a = AddChild("frmA", "Birim Tanımları [12]", {});
    AddChild("frmB", "  Kasa Raporu ", {});
    ASSERT_NE(window->sFormBar, nullptr);
    ASSERT_EQ(window->sFormBar->count(), 2);
    EXPECT_EQ(window->sFormBar->tabText(0), QString::fromUtf8("Birim Tanımları"));
    EXPECT_EQ(window->sFormBar->tabText(1), QStringLiteral("Kasa Raporu"));
    // The record count moves from 12 to 13 while the text before the bracket stays, so the tab
    // must read the same after the title change.
    a->setWindowTitle("Birim Tanımları [13]");
    Pump();
    EXPECT_EQ(window->sFormBar->tabText(0), QString::fromUtf8("Birim Tanımları"));

    struct Case {
        const char *caption;
        const char *tab;
    };
    // The caption is cut at the first opening bracket and then trimmed. So " Rapor [a] [b]" gives
    // "Rapor", and "[3]" gives an empty tab text because nothing stands before the bracket.
    for (const Case &c : {Case{"Stok Tanımları [1.204]", "Stok Tanımları"}, Case{"[3]", ""},
                          Case{"Cari", "Cari"}, Case{" Rapor [a] [b]", "Rapor"}})
        EXPECT_EQ(FormTabCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.tab))
            << c.caption;
}

// Sends each key from the child's edit and counts clicks on the child's own buttons. Modifiers
// must match exactly: Ctrl+P prints, while P alone, Ctrl+Shift+P and Ctrl+Alt+P do nothing.
TEST_F(MainWindow, KeysPressTheCurrentChildsButtons) {
    Shown();
    TFakeForm *form = AddChild("frmA", "Birim", kAllButtons);
    form->Button("btnDelete")->setEnabled(false);
    Activate(form);
    form->edit->setFocus();

    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        const char *button;
        int clicks;
    };
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, "btnNew", 1},
        {Qt::Key_F3, Qt::NoModifier, "btnSave", 1},
        {Qt::Key_F4, Qt::NoModifier, "btnDelete", 0}, // disabled: nothing happens
        {Qt::Key_F5, Qt::NoModifier, "btnCancel", 1},
        {Qt::Key_F6, Qt::NoModifier, "btnFirst", 1},
        {Qt::Key_F7, Qt::NoModifier, "btnPrior", 1},
        {Qt::Key_F8, Qt::NoModifier, "btnNext", 1},
        {Qt::Key_F9, Qt::NoModifier, "btnLast", 1},
        {Qt::Key_F10, Qt::NoModifier, "btnSearch", 1},
        {Qt::Key_F1, Qt::ControlModifier, "btnLog", 1},
        {Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier, "btnLog", 0},
        {Qt::Key_P, Qt::ControlModifier, "btnPrint", 1},
        {Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, "btnPrint", 0},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, "btnPrint", 0},
        {Qt::Key_P, Qt::NoModifier, "btnPrint", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Counters start from zero for each row of the table, otherwise btnLog and btnPrint would
        // carry their click into the rows that expect 0.
        form->clicks.clear();
        Key(form->edit, c.key, c.mods);
        EXPECT_EQ(form->Clicks(QLatin1String(c.button)), c.clicks);
        // The total over all buttons must equal the expected count, so a key that also pressed a
        // second button would fail here even though its own button was right.
        int all = 0;
        for (const auto &[name, n] : form->clicks)
            all += n;
        EXPECT_EQ(all, c.clicks) << "no other button is pressed";
    }

    // F1 goes to the menu search; the keys act on the child from there too.
    Key(form->edit, Qt::Key_F1);
    EXPECT_TRUE(window->edtSearch->hasFocus());
    form->clicks.clear();
    Key(window->edtSearch, Qt::Key_F3);
    EXPECT_EQ(form->Clicks("btnSave"), 1);
}

// Case is folded for A to Z alone, and the text may stand anywhere in the caption. So "I" matches
// "i" in IRSALIYE, but "İ" does not match "i", "I" does not match "ı", and "Ş" does not match "ş".
// An empty text matches every caption.
TEST_F(MainWindow, MenuSearchMatchesLatinLettersWithoutCaseOnly) {
    struct Case {
        const char *caption;
        const char *text;
        bool match;
    };
    const Case cases[] = {
        {"Stok Tanımları", "stok", true},
        {"STOK RAPORU", "stok", true},
        {"Satılmayan Stoklar", "STOK", true},
        {"Cari Tanımları", "stok", false},
        {"Stok Tanımları", "ı", true},
        {"KASA IŞLEMI", "ı", false},
        {"IRSALIYE", "i", true},
        {"İRSALİYE", "i", false},
        {"İrsaliye", "İ", true},
        {"Şube Tanımları", "şube", false},
        {"Şube Tanımları", "Şube", true},
        {"Cari Kredi & Risk", "& r", true},
        {"Stok", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CaptionMatchesSearch(QString::fromUtf8(c.caption), QString::fromUtf8(c.text)),
                  c.match)
            << c.caption << " / " << c.text;
}

TEST_F(MainWindow, MenuSearchListsVisibleActionsSortedAndRunsTheChosenOne) {
    // A small catalogue of our own, so that the expected rows are plain.
    QObject mine;
    QList<TKemviraAction *> list;
    std::map<QString, int> triggered;
    // The handlers count by object name, so one map shows both which action ran and how often.
    auto add = [&](const char *name, const char *caption, bool visible) {
        auto *a = new TKemviraAction(&mine);
        a->setObjectName(QLatin1String(name));
        a->setText(QString::fromUtf8(caption));
        a->setVisible(visible);
        a->SetHandler([&triggered](TKemviraAction &x) { ++triggered[x.objectName()]; });
        list << a;
    };
    add("actStokTanim", "Stok Tanımları", true);
    add("actStokRapor", "STOK RAPORU", true);
    add("actGizli", "Gizli Stok Raporu", false);
    // A form that is not part of the program yet opens nothing: not offered.
    add("actStokDevir", "Stok Devir Raporu", true);
    list.back()->setEnabled(false);
    add("actCari", "Cari Tanımları", true);
    add("actIrs", "IRSALIYE", true);
    add("actRisk", "Cari Kredi && Risk Limiti Raporu", true);
    // The catalogue is replaced before Shown creates the window, so the window starts out with
    // these seven actions and not with those from SetUp.
    ActionList().Assign(list);
    Shown();
    // With no delay the chosen action runs as soon as the event loop turns, which keeps the test
    // short.
    window->SetActionDelayMs(0);

    auto rows = [this] {
        QStringList r;
        for (int i = 0; i < window->grdSearch->topLevelItemCount(); ++i)
            r << window->grdSearch->topLevelItem(i)->text(0);
        return r;
    };
    struct Case {
        const char *text;
        QStringList rows;
        bool shown;
    };
    // "stok" also occurs in the hidden and the disabled action, and neither may appear. The
    // doubled ampersand of the action text is Qt's escape for a plain one, so rows show a single
    // "&" and "& risk" finds it. A text without matches leaves an empty list open; an empty text
    // hides the list.
    const Case cases[] = {
        {"stok", {"STOK RAPORU", "Stok Tanımları"}, true},
        {"ı", {"Cari Tanımları", "Stok Tanımları"}, true},
        {"i", {"Cari Kredi & Risk Limiti Raporu", "Cari Tanımları", "IRSALIYE"}, true},
        {"& risk", {"Cari Kredi & Risk Limiti Raporu"}, true},
        {"yok böyle", {}, true},
        {"", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        window->edtSearch->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(window->grdSearch->isVisible(), c.shown);
    }

    // Esc in the box hides the list, empties the text and keeps the focus.
    window->edtSearch->setFocus();
    window->edtSearch->setText("stok");
    Key(window->edtSearch, Qt::Key_Escape);
    EXPECT_FALSE(window->grdSearch->isVisible());
    EXPECT_TRUE(window->edtSearch->text().isEmpty());
    EXPECT_TRUE(window->isVisible()) << "Esc in the search box does not close the window";

    // Down goes into the list, Up on its first row back to the box.
    window->edtSearch->setText("stok");
    // Keys go to the widget that would hold the focus at that moment, so the target changes from
    // the box to the list as the focus moves.
    Key(window->edtSearch, Qt::Key_Down);
    EXPECT_TRUE(window->grdSearch->hasFocus());
    EXPECT_EQ(window->grdSearch->currentIndex().row(), 0);
    Key(window->grdSearch, Qt::Key_Up);
    EXPECT_TRUE(window->edtSearch->hasFocus());

    // Enter on a row runs its action once, then the box is empty again.
    Key(window->edtSearch, Qt::Key_Down);
    Key(window->grdSearch, Qt::Key_Down);
    Key(window->grdSearch, Qt::Key_Return);
    EXPECT_FALSE(window->grdSearch->isVisible());
    EXPECT_TRUE(window->edtSearch->text().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return triggered["actStokTanim"] == 1; }));
    // count is used because indexing would insert the name and spoil the size check below. The
    // wait above has already put actStokTanim into the map, so a size of 1 means no other action
    // ran.
    EXPECT_EQ(triggered.count("actStokRapor"), 0u);
    EXPECT_EQ(triggered.size(), 1u);
}

TEST_F(MainWindow, ActionsRunAfterAPauseWithoutBlocking) {
    Create();
    // The pause is long enough that an action run directly, without waiting, would show up in the
    // check straight after the call.
    window->SetActionDelayMs(150);
    int runs = 0;
    TKemviraAction *action = ActionList().FindByName("actBirimTanim");
    action->SetHandler([&runs](TKemviraAction &) { ++runs; });

    window->ExecuteAction(action);
    EXPECT_EQ(runs, 0) << "the action waits for the event loop";
    EXPECT_TRUE(WaitFor([&] { return runs == 1; }));

    // The menu's entries go the same way.
    QAction *entry = window->menuBar()->findChild<QAction *>("actBirimTanim");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // Still 1 right after the trigger: a menu entry must wait like ExecuteAction does, and not
    // call the handler directly.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(WaitFor([&] { return runs == 2; }));

    // A failing form is reported, and the program goes on.
    window->SetActionDelayMs(0);
    action->SetHandler([](TKemviraAction &) { throw EDatabaseError("form açılamadı"); });
    window->ExecuteAction(action);
    Pump();
    EXPECT_EQ(Shown_().LastMessage(), QString::fromUtf8("form açılamadı"));
    // A counting handler replaces the throwing one, so that the last step could show an unwanted
    // run.
    action->SetHandler([&runs](TKemviraAction &) { ++runs; });

    // An action disabled meanwhile does not run.
    window->ExecuteAction(action);
    // The action is enabled when it is requested and disabled before the event loop turns, so the
    // state has to be checked again when the pause ends. The count stays at the 2 reached earlier.
    action->setEnabled(false);
    Pump();
    EXPECT_EQ(runs, 2);
}

TEST_F(MainWindow, ClosingAsksFirstAndNoKeepsTheWindow) {
    Shown();
    // Drops whatever was recorded while the window opened, so the later counts concern closing
    // alone.
    Shown_().ClearCalls();
    Shown_().AnswerQuestion(false);
    Key(window->edtSearch, Qt::Key_Escape); // in the box Esc only empties it
    EXPECT_TRUE(Shown_().CallsOf(TPromptCall::TKind::Question).empty());

    TFakeForm *form = AddChild("frmA", "Birim", {});
    form->edit->setFocus();
    Key(form->edit, Qt::Key_Escape);
    ASSERT_EQ(Shown_().CallsOf(TPromptCall::TKind::Question).size(), 1u);
    const TPromptCall q = Shown_().CallsOf(TPromptCall::TKind::Question).at(0);
    EXPECT_EQ(q.title, QString::fromUtf8("Uyarı"));
    EXPECT_EQ(q.text, QString::fromUtf8("Programdan Çıkmak İstiyor musunuz?"));
    // A window that had accepted the close would be freed by a deferred deletion; running the loop
    // first makes the check for a surviving window meaningful.
    Pump();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());

    // The close box asks the same; Yes closes and frees the window.
    Shown_().AnswerQuestion(true);
    EXPECT_TRUE(window->close());
    // close returns before the window is destroyed. The deletion is carried out here, and that
    // turns the guarded pointer null.
    Pump();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(GridValueList, nullptr) << "the label rows go with the window";
    EXPECT_TRUE(Shown_().UnexpectedCalls().isEmpty());
}

// Both rows share the address and the computer name and differ in the user. Creating the window
// must leave both; destroying it removes the row of the current user, number 1, and keeps that of
// user 2.
TEST_F(MainWindow, DestroyingTheWindowLogsTheUserOffThisComputer) {
    const TTableDef &rows = *TSchema::Company().Table("TBL_USER_AKTIF");
    TableWriter::Insert(*module.connDB, rows,
                        {{"USERID", 1}, {"IPNO", GetLocalIP()}, {"PCNAME", "PC1"}, {"TOKEN", "a"}});
    TableWriter::Insert(*module.connDB, rows,
                        {{"USERID", 2}, {"IPNO", GetLocalIP()}, {"PCNAME", "PC1"}, {"TOKEN", "b"}});
    Create();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_USER_AKTIF"), 2);
    delete window.data();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_USER_AKTIF WHERE USERID = 1"), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_USER_AKTIF WHERE USERID = 2"), 1);
}

TEST_F(MainWindow, CreationPreparesTheProgramWideObjectsAndStatusBar) {
    // The globals are first put into the opposite state, since an earlier window in the same
    // process may have left them as the checks expect.
    FreeInfoList();
    AutoOrderMode = true;
    TTestMain &w = Create();
    EXPECT_FALSE(AutoOrderMode);
    EXPECT_NE(InfoList, nullptr);
    EXPECT_NE(GridValueList, nullptr);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kemvira"));
    EXPECT_EQ(w.StatusPanelText(0), QStringLiteral("Firma :"));
    EXPECT_EQ(w.StatusPanelText(1), module.connDB->DatabaseName());
    EXPECT_FALSE(w.StatusPanelText(1).isEmpty());
    EXPECT_EQ(w.StatusPanelText(3), QString::fromUtf8("Sistem Yöneticisi"));
    EXPECT_EQ(w.StatusPanelText(6), QStringLiteral("Ver. : 5.40"));
    EXPECT_EQ(frmMain, &w);

    // The hint of a toolbar button goes to its panel while the button is enabled.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // Enter and leave events are sent directly, so the test does not depend on where the mouse
    // pointer is.
    QApplication::sendEvent(Tool("btnLeft"), &enter);
    EXPECT_EQ(w.StatusPanelText(5), QString()) << "no child: the button is disabled";
    // The close button is enabled without a child, yet its panel text is expected to stay empty,
    // unlike that of btnRemote.
    QApplication::sendEvent(Tool("btnFormClose"), &enter);
    EXPECT_EQ(w.StatusPanelText(5), QString());
    QApplication::sendEvent(Tool("btnRemote"), &enter);
    EXPECT_EQ(w.StatusPanelText(5), QStringLiteral("Destek"));
    QApplication::sendEvent(Tool("btnRemote"), &leave);
    EXPECT_EQ(w.StatusPanelText(5), QString());
}

// The flags are an array indexed by credit number, here checked from 0 to 99. Of the five rows, 3
// and 99 set their flag, 5 is no ticket, and -1 and 150 lie outside the array and must be skipped.
TEST_F(MainWindow, MealTicketFlagsComeFromTheCreditTypes) {
    // A catalogue of this connection's own with the credit-type list in it.
    TProcCatalogue catalogue = TProcCatalogue::Company();
    catalogue.Register(TProcDef{"SP_POS_KREDI_TIP_LIST",
                                {},
                                [](TProcContext &ctx) {
                                    TDataSet set(QStringList{"KREDINO", "ISTICKET"});
                                    set.AddRow({3, true});
                                    set.AddRow({5, false});
                                    set.AddRow({150, true});
                                    set.AddRow({-1, true});
                                    set.AddRow({99, true});
                                    ctx.AddResult(std::move(set));
                                },
                                true});
    module.connDB->SetCatalogue(&catalogue);
    // All flags start as true, so the check also proves that creation clears those without a
    // matching row.
    TicketCreditFlags.fill(true);
    Create();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(TicketCreditFlags[size_t(i)], i == 3 || i == 99) << i;
    delete window.data();

    // A failing read is shown and leaves every flag false.
    catalogue.Register(TProcDef{"SP_POS_KREDI_TIP_LIST",
                                {},
                                [](TProcContext &ctx) { ctx.Raise("kredi tipleri okunamadı"); },
                                true});
    Shown_().ClearCalls();
    Create();
    EXPECT_TRUE(
        std::none_of(TicketCreditFlags.begin(), TicketCreditFlags.end(), [](bool b) { return b; }));
    EXPECT_TRUE(Shown_().Contains(QString::fromUtf8("kredi tipleri okunamadı")));
    delete window.data();
    module.connDB->SetCatalogue(nullptr);
}

// The plan is fixed when a window is created, so each change of settings is followed by a new
// window. The interval for messages falls back to 30 seconds when the text is empty or no number,
// and blanks around a number are ignored.
TEST_F(MainWindow, TimersAreChosenFromTheSettings) {
    EXPECT_EQ(MessageCheckSeconds(""), 30);
    EXPECT_EQ(MessageCheckSeconds("abc"), 30);
    EXPECT_EQ(MessageCheckSeconds(" 45 "), 45);

    {
        // The reference is kept in its own block because it dangles once the window is deleted at
        // the end of it.
        TTestMain &w = Create();
        EXPECT_FALSE(w.TimerPlan().AutoOrder);
        EXPECT_FALSE(w.TimerPlan().BranchData);
        EXPECT_TRUE(w.TimerPlan().Messages);
        EXPECT_EQ(w.TimerPlan().MessageSeconds, 30);
        EXPECT_FALSE(w.TimerPlan().Labels);
        delete window.data();
    }
    WriteIni("OTOMATIKSIPARIS", "SAAT", "23:00:00");
    // The home folder exists, which the branch timer requires; further down a path that does not
    // exist turns that timer off again.
    WriteIni("DB", "PATHDATA", home.Path());
    WriteIni("DB", "OTOBARKOD", "1");
    // Not a number on purpose: the label timer must still run, with its fallback of 10 seconds.
    WriteIni("DB", "OTOBARKODTIME", "x");
    module.connDB
        ->Exec("INSERT INTO TBL_SETTINGS (NAME, VALUE) VALUES ('MESSAGEKONTROLSURESI', '12')")
        .finish();
    TTestMain &w = Create();
    EXPECT_TRUE(w.TimerPlan().AutoOrder);
    EXPECT_TRUE(w.TimerPlan().BranchData);
    EXPECT_EQ(w.TimerPlan().MessageSeconds, 12);
    EXPECT_TRUE(w.TimerPlan().Labels);
    EXPECT_EQ(w.TimerPlan().LabelSeconds, 10);
    delete window.data();

    // A data folder that does not exist runs no branch timer.
    WriteIni("DB", "PATHDATA", home.FilePath("yok"));
    EXPECT_FALSE(Create().TimerPlan().BranchData);
}

TEST_F(MainWindow, LogoIsShownEvenWithTheBackgroundSwitchedOff) {
    EXPECT_FALSE(Create().BackgroundPicture().isNull()) << "the built-in picture";
    delete window.data();

    // The switch stays on for the rest of the test, so the logo step shows that a logo file
    // outweighs it.
    WriteIni("DB", "ARKAPLANGIZLE", "1");
    EXPECT_TRUE(Create().BackgroundPicture().isNull());
    delete window.data();

    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(QColor(10, 120, 200));
    ASSERT_TRUE(logo.save(home.FilePath("Logo.PNG"), "PNG"));
    const QPixmap &shown = Create().BackgroundPicture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(64, 32));
    // PNG stores colours without loss, so one pixel can be compared exactly to tell the logo from
    // any other picture.
    EXPECT_EQ(shown.toImage().pixelColor(5, 5), QColor(10, 120, 200));
}

TEST_F(MainWindow, EqualRegionalSeparatorsEndTheProgramWithAWarning) {
    // The first locale change arrives with separators that differ and must pass silently. Once
    // both are commas, the same event has to show one warning and ask once for the end of the
    // program.
    TTestMain &w = Create();
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&w, &change);
    EXPECT_EQ(w.fTerminated, 0);
    EXPECT_TRUE(Shown_().Messages().isEmpty());

    TSeparatorScope same(QLatin1Char(','), QLatin1Char(','));
    QApplication::sendEvent(&w, &change);
    EXPECT_EQ(w.fTerminated, 1);
    EXPECT_EQ(Shown_().Messages(), QStringList{QString::fromUtf8(
                                       "Ondalık ve Basamak Gruplandırma Simgeleri Aynı.!\r\n\r\n"
                                       "Lütfen Bölgesel Ayarlardan Gerekli Değişikliği Yapınız.")});
    EXPECT_EQ(Shown_().LastMessageType(), mtWarning);
}

TEST_F(MainWindow, ReconnectEntryReopensTheConnections) {
    Create();
    module.SetLoggedInUser(1, "ADMIN");
    QAction *entry = window->menuBar()->findChild<QAction *>(QLatin1String(kReconnectEntry));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    // Comparing the whole list also proves that neither creating the window nor reconnecting
    // showed any other message.
    EXPECT_EQ(Shown_().Messages(),
              QStringList{QString::fromUtf8("Veritabanına Tekrar Bağlanıldı.")});
    EXPECT_TRUE(module.connDB->Connected());
}

TEST_F(MainWindow, MessageNoticeNeedsTheRightToSeeMessages) {
    Create();
    // Called directly, so no message has to arrive first. The refusal must be the one message
    // shown, and of the warning type.
    window->MessageAlertClick();
    EXPECT_EQ(Shown_().Messages(),
              QStringList{QString::fromUtf8("Gelen Mesajları Görmeye Yetkiniz Yok.!")});
    EXPECT_EQ(Shown_().LastMessageType(), mtWarning);
}

// The first window fills the empty table with 21 rows. The second finds rows there and must leave
// the count alone.
TEST_F(MainWindow, DefaultAutomaticCodesAreWrittenOnceIntoAnEmptyTable) {
    Create();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD"), 21);
    delete window.data();
    Create();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD"), 21);
}

TEST_F(MainWindow, ScreenshotForAPerson) {
    Shown();
    // The window starts maximized, so it is restored before the fixed size is set; otherwise the
    // picture would depend on the screen.
    window->showNormal();
    window->resize(1280, 760);
    AddChild("frmBirimTanim", "Birim Tanımları [3]", kAllButtons);
    AddChild("frmKasaRapor", "Kasa Raporu", {"btnPrint"});
    Pump();
    // Into TALVO_SCREENSHOT_DIR for a person to look at; otherwise into a
    // temporary folder, which still proves the picture can be written.
    QTemporaryDir scratch;
    // An unset and an empty variable are treated alike. The folder is not created here, so a named
    // one must exist or saving fails; the temporary one is removed with its picture when the test
    // ends.
    const QString dir = qEnvironmentVariableIsEmpty("TALVO_SCREENSHOT_DIR")
                            ? scratch.path()
                            : qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    const QString file = QDir(dir).filePath("MainWindow.png");
    // grab renders the widget itself, so other windows lying over it do not get into the picture.
    const QPixmap picture = window->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(file, "PNG")) << file.toStdString();
}

// ---------------------------------------------------------------- automatic codes

class OtomatikKodDefaults : public ::testing::TestWithParam<TTestBackend> {
protected:
    OtomatikKodDefaults() : db(GetParam()), conn(db.Connect()) {}
    qint64 Count() {
        QSqlQuery &q = conn->Exec("SELECT COUNT(*) FROM TBL_OTOMATIK_KOD");
        const qint64 n = q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        return n;
    }
    TTestDatabase db;
    std::unique_ptr<TConnection> conn;
};

// The IDs are part of the shipped data and are written explicitly: 3 is left out, so 2 and 4 to 23
// make 21 rows. Ordering by ID makes the comparison independent of how the backend stores them.
TEST_P(OtomatikKodDefaults, TheShippedSeriesWithTheirIDs) {
    ASSERT_EQ(InsertDefaultOtomatikKodRows(*conn), 21);
    QSqlQuery &q = conn->Exec(
        "SELECT ID, FORMID, SERI, USERIDS, BELGEKODU, UZUNLUK, CREATEUSERID, CHANGEDATE, "
        "CHANGEUSERID, CREATEDATE FROM TBL_OTOMATIK_KOD ORDER BY ID");
    QStringList rows;
    while (q.next()) {
        rows << QStringLiteral("%1,%2,%3")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toString());
        EXPECT_EQ(q.value(3).toString(), "1");
        EXPECT_EQ(q.value(4).toString(), "1");
        EXPECT_EQ(q.value(5).toInt(), 6);
        EXPECT_EQ(q.value(6).toInt(), 1);
        // A shipped row has a creator but counts as unchanged, so both change columns are null.
        EXPECT_TRUE(q.value(7).isNull());
        EXPECT_TRUE(q.value(8).isNull());
        const QDateTime created = q.value(9).toDateTime();
        // The creation time is a fixed value shipped with each row, not the moment of insertion,
        // hence a closed range.
        EXPECT_GE(created, QDateTime(QDate(2012, 6, 14), QTime(15, 26)));
        EXPECT_LE(created, QDateTime(QDate(2012, 6, 14), QTime(15, 32)));
    }
    q.finish();
    EXPECT_EQ(rows, QStringList({"2,29,SS",   "4,31,SI",   "5,36,KO",    "6,37,KT",   "7,43,BO",
                                 "8,44,BT",   "9,45,V",    "10,49,MF",   "11,50,MC",  "12,51,DTF",
                                 "13,52,DGF", "14,53,DCF", "15,55,SF",   "16,78,FDF", "17,79,CM",
                                 "18,129,SM", "19,132,KK", "20,133,TSF", "21,135,TT", "22,134,TE",
                                 "23,157,HSF"}));

    // A second start adds nothing; a definition added later gets a new ID.
    EXPECT_EQ(InsertDefaultOtomatikKodRows(*conn), 0);
    EXPECT_EQ(Count(), 21);
    // Rows inserted with explicit IDs may leave a database's own ID counter behind them. A new row
    // must still get an ID above 23, or it would collide with a shipped one.
    const qint64 id = TableWriter::Insert(
        *conn, *TSchema::Company().Table("TBL_OTOMATIK_KOD"),
        {{"FORMID", 7}, {"USERIDS", "1,2"}, {"SERI", "FA"}, {"BELGEKODU", "125"}, {"UZUNLUK", 6}});
    EXPECT_GT(id, 23);
}

// A single row is enough to stop the defaults, even one with an empty series, so definitions made
// by users are not mixed with the shipped ones.
TEST_P(OtomatikKodDefaults, ATableWithAnyRowGetsNone) {
    TableWriter::Insert(
        *conn, *TSchema::Company().Table("TBL_OTOMATIK_KOD"),
        {{"FORMID", 7}, {"USERIDS", "3"}, {"SERI", ""}, {"BELGEKODU", "1"}, {"UZUNLUK", 4}});
    EXPECT_EQ(InsertDefaultOtomatikKodRows(*conn), 0);
    EXPECT_EQ(Count(), 1);
}

// The lambda names each run after its backend in place of an index. gtest demands that these names
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, OtomatikKodDefaults, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
