// Every form of the program, opened in the main window of a 1024x768 screen
// on a company with records: the user can reach each enabled input and button
// (it lies inside the window, or a scroll area brings it in), and each text
// control takes as many characters as its column holds.
#include "accounts/CariDekont.h"
#include "accounts/CariTanim.h"
#include "accounts/CariTanimHareket.h"
#include "app/common/DatabaseObjects.h"
#include "app/common/Forms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/forms/FieldBindings.h"
#include "core/forms/GridTanim.h"
#include "core/forms/Tanim.h"
#include "core/forms/TanimPage.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "shell/LoginRow.h"
#include "shell/MainWindow.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"
#include "textile/ModelTanim.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <map>

namespace {
constexpr QSize kScreen(1024, 768);

void Pump() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

bool IsControl(const QWidget *AWidget) {
    return qobject_cast<const QAbstractButton *>(AWidget) ||
           qobject_cast<const QLineEdit *>(AWidget) || qobject_cast<const QComboBox *>(AWidget) ||
           qobject_cast<const QAbstractSpinBox *>(AWidget) ||
           qobject_cast<const QTextEdit *>(AWidget) ||
           qobject_cast<const QPlainTextEdit *>(AWidget);
}

bool InsideView(const QWidget *AWidget, const QWidget *ATop) {
    for (const QWidget *p = AWidget->parentWidget(); p && p != ATop; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// Enough of a control is in view to use it: its middle, and half its height.
bool InView(const QRect &AControl, const QRect &AVisible) {
    const QRect shown = AControl.intersected(AVisible);
    return shown.contains(AControl.center()) && shown.height() * 2 >= AControl.height();
}

// Follows AControl up to ATop. At each ancestor the part of the control that
// the ancestor shows stays; the content of a scroll area counts as shown
// where its scroll bars can bring it.
bool Reachable(QWidget *AControl, QWidget *ATop) {
    QRect r = AControl->rect();
    for (QWidget *child = AControl; child != ATop; child = child->parentWidget()) {
        QWidget *parent = child->parentWidget();
        if (!parent)
            return false;
        r.translate(child->pos());
        auto *scroll = qobject_cast<QScrollArea *>(parent->parentWidget());
        if (scroll && scroll->viewport() == parent && scroll->widget() == child &&
            child->rect().translated(child->pos()).contains(r)) {
            const QSize view = parent->size();
            const bool across = scroll->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            const bool down = scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            // Scrolled as far as it takes: the control at the edge it passed.
            if (across && !QRect(QPoint(0, 0), view).contains(r))
                r.moveLeft(std::clamp(r.left(), 0, std::max(0, view.width() - r.width())));
            if (down && !QRect(QPoint(0, 0), view).contains(r))
                r.moveTop(std::clamp(r.top(), 0, std::max(0, view.height() - r.height())));
        }
        if (!InView(r, parent->rect()))
            return false;
        r = r.intersected(parent->rect());
    }
    return true;
}

// The enabled controls of AForm that the user sees on its current pages
// and cannot reach.
QStringList Unreachable(QWidget *AForm, QWidget *ATop) {
    QStringList found;
    const QList<QWidget *> widgets = AForm->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!IsControl(w) || !w->isVisibleTo(ATop) || !w->isEnabled())
            continue;
        // The inner parts of a control or of a grid go with it.
        if (IsControl(w->parentWidget()) || InsideView(w, ATop))
            continue;
        if (!Reachable(w, ATop))
            found << QStringLiteral("%1 %2 (%3 at %4,%5 of %6x%7)")
                         .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                              w->property("text").toString())
                         .arg(w->mapTo(ATop, QPoint(0, 0)).x())
                         .arg(w->mapTo(ATop, QPoint(0, 0)).y())
                         .arg(w->width())
                         .arg(w->height());
    }
    return found;
}

QTabWidget *OuterTabs(QWidget *AWidget, QWidget *AStop) {
    for (QWidget *p = AWidget->parentWidget(); p && p != AStop; p = p->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(p))
            return tabs;
    return nullptr;
}

// Checks the form as it is and then page by page, the pages of nested tabs
// within their own page. A page the card refuses to show is left out.
void VisitPages(QWidget *AForm, QWidget *ATop, QTabWidget *AOuter, QStringList &AFound) {
    const QList<QTabWidget *> all = AForm->findChildren<QTabWidget *>();
    for (QTabWidget *tabs : all) {
        if (OuterTabs(tabs, AForm) != AOuter || !tabs->isVisibleTo(ATop))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            Pump();
            if (tabs->currentIndex() != i)
                continue;
            for (const QString &f : Unreachable(tabs->widget(i), ATop))
                AFound << tabs->tabText(i) + QStringLiteral(": ") + f;
            VisitPages(tabs->widget(i), ATop, tabs, AFound);
        }
    }
}

class EveryForm : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDatabaseObjects();
        RegisterAllForms();
        ASSERT_TRUE(folder.isValid());
        const QString cs = "Provider=SQLite;Data Source=" + folder.filePath("Firma.db");
        const TSetupResult made = CreateCompanyDatabase(cs, "Ekran-1024");
        ASSERT_TRUE(made.Ok) << made.Error.toStdString();
        WriteIni("DB", "CONNSTR", cs);
        ASSERT_TRUE(module.OpenConnDB(false));
        conn = module.connDB;
        const qint64 admin = Scalar("SELECT ID FROM TBL_USER_MAIN WHERE USERCODE = 'ADMIN'");
        ASSERT_GT(admin, 0);
        conn->Session().UserID = int(admin);
        CurrentUser = std::make_unique<TUser>(int(admin), "ADMIN", "", "Yönetici", true);
        // Logged in on this workstation, as the login leaves it.
        CurrentLoginSession() = WriteLoginRow(*conn, int(admin), TWorkstation::This());
        actions = CreateActionList(&owner, conn);
        ActionList().Assign(actions);
        // The forms in the company's catalogue with the user's rights, as the
        // start-up leaves them.
        RegisterFormsInCatalogue(*conn, actions, int(admin), true, nullptr);
        Seed();
        // The main window fills a screen of that size: a child of a stand-in
        // for the screen, as the test platform's own screen is smaller.
        screen.resize(kScreen);
        window = new TfrmMain(&screen);
        window->setWindowFlags(Qt::Widget);
        window->setGeometry(QRect(QPoint(0, 0), kScreen));
        screen.show();
        window->show();
        Pump();
        ASSERT_EQ(window->size(), kScreen);
    }
    void TearDown() override {
        for (QMdiSubWindow *sub :
             window ? window->mdiMain->subWindowList() : QList<QMdiSubWindow *>())
            delete sub;
        delete window.data();
        Pump();
        CurrentUser.reset();
        CurrentLoginSession() = TLoginSession{};
        ActionList().Assign({});
    }
    qint64 Scalar(const QString &ASql) {
        TQuery q(conn);
        q.SetSQL(ASql);
        q.Open();
        return q.Eof() ? -1 : q.Data().Value(0, q.Data().Columns().at(0)).AsString().toLongLong();
    }
    // A record on the cards a shop fills first, so that they open with one
    // loaded: an account with a note, a stock, a model with two colours.
    void Seed() {
        const qint64 cari = NewTestCari(*conn, "M001", "AYŞE YILMAZ");
        ASSERT_GT(cari, 0);
        const qint64 grup = Scalar("SELECT ID FROM TBL_STOK_GRUP");
        const qint64 kdv = Scalar("SELECT ID FROM TBL_KDV_MAIN WHERE KDV = 20");
        const qint64 adet = Scalar("SELECT ID FROM TBL_BIRIM WHERE BIRIM = 'ADET'");
        CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                 {{"@STOKKODU", "S0001"},
                  {"@STOKADI", "DETERJAN"},
                  {"@KISAADI", "DETERJAN"},
                  {"@GRUPID", grup},
                  {"@BIRIMID", adet},
                  {"@TOPTANKDVID", kdv},
                  {"@PERAKENDEKDVID", kdv}});
        std::vector<qint64> renk;
        for (const char *kod : {"KRM", "MAV", "SYH"})
            renk.push_back(CallProc(*conn, "SP_RENK_TIP_INSERT;1",
                                    {{"@KOD", kod}, {"@ACIKLAMA", QString(kod) + " RENK"}}));
        // Three sizes and three lengths: nine rows of three colours.
        std::map<QString, qint64> scale;
        for (const char *stem : {"BEDEN", "KAVALA"}) {
            const QString parent = QLatin1String(stem) + QStringLiteral("ID");
            const QByteArray param = ("@" + parent).toLatin1();
            scale[stem] = CallProc(*conn, QStringLiteral("SP_%1_MAIN_INSERT;1").arg(stem),
                                   {{"@KOD", "STD"}, {"@ACIKLAMA", "STANDART"}});
            for (const char *n : {"1", "2", "3"})
                CallProc(*conn, QStringLiteral("SP_%1_DETAY_INSERT;1").arg(stem),
                         {{param.constData(), scale[stem]}, {"@NUMARASI", n}});
        }
        QPointer<TfrmModelTanim> model = new TfrmModelTanim(nullptr, conn);
        model->btnNew->click();
        model->edtModelKodu->setText("M1");
        model->edtModelAdi->setText("ELBİSE");
        model->edtGrupID->setText(QString::number(grup));
        model->edtKDVID->setText(QString::number(kdv));
        model->edtBirimID->setText(QString::number(adet));
        for (qint64 r : renk)
            model->SetRenkChecked(QString::number(r), true);
        model->edtBedenID->setText(QString::number(scale["BEDEN"]));
        model->edtKavalaID->setText(QString::number(scale["KAVALA"]));
        model->LoadRenkBedenKavala();
        for (int row = 1; row < model->grdMain->RowCount(); row += 3) {
            model->grdMain->SetCells(3, row, "1");
            model->grdMainCheckBoxChange(3, row);
        }
        ASSERT_TRUE(model->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
        delete model.data();
    }
    QWidget *Open(const QString &AName) {
        QWidget *form = FormRegistry().OpenForm(AName);
        Pump();
        return form;
    }
    void Close(QWidget *AForm) {
        if (!AForm)
            return;
        for (QMdiSubWindow *sub : window->mdiMain->subWindowList())
            if (sub->widget() == AForm)
                delete sub;
        Pump();
    }

    TTempHome home;
    QTemporaryDir folder;
    TPromptScope prompt;
    TdmdPrj module;
    TConnection *conn = nullptr;
    QObject owner;
    QList<TKemviraAction *> actions;
    QWidget screen;
    QPointer<TfrmMain> window;
};

TEST_F(EveryForm, ItsControlsCanBeReachedOnA1024x768Screen) {
    const QStringList names = FormRegistry().FormNames();
    ASSERT_FALSE(names.isEmpty());
    QStringList found;
    for (const QString &name : names) {
        QPointer<QWidget> form = Open(name);
        if (!form || !form->isVisible()) {
            Close(form);
            continue;
        }
        // A report shows its result, as a user would look at it: an account
        // report the one of the account whose code the user typed.
        if (auto *run = form->findChild<QPushButton *>(QStringLiteral("btnRapor")))
            if (run->isVisibleTo(window) && run->isEnabled()) {
                if (auto *cari = form->findChild<QLineEdit *>(QStringLiteral("edtCariKodu"))) {
                    cari->setText("M001");
                    cari->setModified(true);
                }
                run->click();
                Pump();
            }
        if (!form)
            continue;
        QStringList here = Unreachable(form, window);
        VisitPages(form, window, nullptr, here);
        here.removeDuplicates();
        for (const QString &f : here)
            found << name + QStringLiteral(": ") + f;
        Close(form);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// What each declared text field of a form takes against what its column
// holds: a line edit's or an editable list's length, and what a plain text
// edit keeps of a text one character too long. Empty when none takes more.
QStringList LengthFaults(const TFieldBindings &ABindings, const QString &ATable) {
    QStringList faults;
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table)
        return faults;
    for (const TFieldBinding &b : ABindings.Items()) {
        const TColumnDef *column = table->Column(b.Column());
        if (!column || column->Type != TColumnType::Text || column->Size <= 0 ||
            b.Send() == TSendMode::Never)
            continue;
        QWidget *control = b.Control();
        int takes = -1;
        if (qobject_cast<TNumberEdit *>(control))
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            takes = edit->maxLength();
        else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
            takes = combo->lineEdit()->maxLength();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
            const QString before = plain->toPlainText();
            plain->clear();
            plain->insertPlainText(QString(column->Size + 1, QLatin1Char('x')));
            takes = int(plain->toPlainText().size());
            if (takes == 0) // refused whole: the column's length is what it takes
                takes = column->Size;
            plain->setPlainText(before);
        } else
            continue;
        // A form may take fewer characters than its column holds, never more.
        if (takes <= 0 || takes > column->Size)
            faults << QStringLiteral("%1 (%2.%3): takes %4, holds %5")
                          .arg(control->objectName(), ATable, column->Name)
                          .arg(takes)
                          .arg(column->Size);
    }
    return faults;
}

TEST_F(EveryForm, ItsTextControlsTakeWhatTheirColumnsHold) {
    QStringList found;
    int checked = 0;
    for (const QString &name : FormRegistry().FormNames()) {
        QPointer<QWidget> form = Open(name);
        if (!form)
            continue;
        QStringList here;
        if (auto *card = qobject_cast<TfrmTanim *>(form.data())) {
            here << LengthFaults(card->Bindings(), "TBL_" + card->TableName());
            ++checked;
        }
        if (auto *document = qobject_cast<TfrmGridTanim *>(form.data())) {
            here << LengthFaults(document->Bindings(), "TBL_" + document->TableName());
            ++checked;
        }
        for (TTanimPage *page : form->findChildren<TTanimPage *>())
            here << LengthFaults(std::as_const(*page).Bindings(), page->Def().TableName);
        for (const QString &f : here)
            found << name + QStringLiteral(": ") + f;
        Close(form);
    }
    EXPECT_GT(checked, 20) << "the cards were opened";
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

// The model card shows enough rows of its matrix to tick by, each row
// whole, and a notch of the wheel over it moves the rows by one, so
// that the cell under the mouse stays in its colour or the next row.
TEST_F(EveryForm, TheModelCardsMatrixShowsItsRowsToTickBy) {
    QPointer<QWidget> form = Open("frmModelTanim");
    auto *card = qobject_cast<TfrmModelTanim *>(form.data());
    ASSERT_TRUE(card);
    TDocumentGrid &grid = *card->grdMain;
    ASSERT_EQ(grid.RowCount(), 10);
    ASSERT_TRUE(grid.isVisibleTo(window) && Reachable(&grid, window));
    auto wholeRows = [&] {
        int rows = 0;
        for (int r = 0; r < grid.RowCount(); ++r) {
            const int top = grid.rowViewportPosition(r);
            if (top >= 0 && top + grid.rowHeight(r) <= grid.viewport()->height())
                ++rows;
        }
        return rows;
    };
    EXPECT_GE(wholeRows(), 7) << "of " << grid.RowCount() << " in " << grid.viewport()->height()
                              << " pixels";
    // Lower, so that it scrolls.
    grid.setFixedHeight(grid.height() / 2);
    Pump();
    ASSERT_GE(grid.verticalScrollBar()->maximum(), 3);
    const int first = grid.rowAt(0);
    const QPointF at(grid.viewport()->width() / 2.0, grid.viewport()->height() / 2.0);
    QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid.viewport(), &wheel);
    Pump();
    EXPECT_EQ(grid.rowAt(0) - first, 1);
    Close(form);
}

// The account card's debit and credit note opens where its amounts and its
// save can be reached.
TEST_F(EveryForm, TheAccountsNoteOpensInView) {
    QPointer<QWidget> form = Open("frmCariTanim");
    auto *card = qobject_cast<TfrmCariTanim *>(form.data());
    ASSERT_TRUE(card);
    ASSERT_FALSE(card->edtID->text().isEmpty());
    card->pgMain->setCurrentIndex(card->pgMain->indexOf(card->tbsHareket));
    Pump();
    auto *note = card->findChild<QPushButton *>(QStringLiteral("btnDekont"));
    ASSERT_TRUE(note && note->isVisibleTo(window));
    note->click();
    Pump();
    auto *panel = card->findChild<TCariDekontPanel *>();
    ASSERT_TRUE(panel && panel->isVisibleTo(window));
    const QStringList found = Unreachable(panel, window);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    for (const char *name : {"edtDekontBorc", "edtDekontAlacak", "btnDekontKayit"}) {
        QWidget *w = panel->findChild<QWidget *>(QLatin1String(name));
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(w->isVisibleTo(window) && Reachable(w, window)) << name;
    }
    // The first credit sale of a new company goes in through the panel alone.
    panel->edtDekontBorc->SetValue(150);
    ASSERT_TRUE(panel->btnDekontKayit->isEnabled());
    panel->btnDekontKayit->click();
    Pump();
    EXPECT_TRUE(panel->isHidden()) << prompt.Scripted().Messages().join("|").toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBL_CARI_HAREKET H JOIN TBL_CARI_MAIN C "
                     "ON C.ID = H.CARIID WHERE C.CARIKODU = 'M001' AND H.BORC = 150"),
              1);
    Close(form);
}
} // namespace
