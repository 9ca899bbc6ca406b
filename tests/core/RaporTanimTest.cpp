/*
 * Exercises the report base form through a small subclass whose run opens a procedure registered
 * here in the company catalogue. The fixture gives every test a new home, layout folder, scripted
 * prompt and database connection, and puts program-wide hooks back afterwards. A test sets
 * criteria or fields on the form, runs it or clicks its buttons, and then reads the grid, the info
 * label and the recorded prompts. File-level flags link the procedure's handler to the cancel
 * test, which queues events from inside the running report. The last part checks which warehouses
 * a user gets, on each test backend.
 */
#include "core/forms/RaporTanim.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/MailFormat.h"
#include "core/reportgrid/ReportGrid.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridProgress.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Counts up over the whole test program and is not reset, so a test compares it with a value taken
// earlier.
int gReportCalls = 0;
// Run by the slow report just before its statement starts.
std::function<void()> gBeforeSlowStatement;
// Set only after the slow statement has returned its result; it has to be cleared before a run
// that looks at it.
bool gSlowStatementDone = false;
// True just while the slow statement runs, so that a callback can tell whether it was let in
// during it.
bool gInSlowStatement = false;

// Three rows, an error on request, or (SQLite) a statement that runs for seconds.
void RegisterTestReport() {
    // The catalogue outlives the single test and SetUp calls this for every one, so the
    // registration is done once.
    static bool done = false;
    if (done)
        return;
    done = true;
    TProcCatalogue::Company().Register(TProcDef{
        "SP_TEST_RAPOR_LIST",
        {TProcParamDef{"@FAIL", TParamType::Integer, 0, true, false},
         TProcParamDef{"@SLOW", TParamType::Integer, 0, true, false}},
        [](TProcContext &ctx) {
            ++gReportCalls;
            if (ctx.Int("@FAIL") == 1)
                ctx.Raise(QString::fromUtf8("Rapor Hatası.!"));
            if (ctx.Int("@SLOW") == 1) {
                // Called after the run has begun and before the statement, which is the moment a
                // test can queue clicks that belong to a running report.
                if (gBeforeSlowStatement)
                    gBeforeSlowStatement();
                // The destructor clears the flag even when a cancelled statement leaves through an
                // exception.
                struct TInside {
                    TInside() { gInSlowStatement = true; }
                    ~TInside() { gInSlowStatement = false; }
                } inside;
                // Counting to 30 million keeps the statement busy long enough to be cancelled, and
                // its columns carry the same names as the ordinary rows.
                ctx.Select("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C "
                           "WHERE X < 30000000) SELECT COUNT(*) AS KOD, 0 AS TUTAR FROM C");
                // Reached only if the statement ran to its end, so it stays false after a cancel.
                gSlowStatementDone = true;
                return;
            }
            // The amounts add up to 10.5 + 20 + 1.25 = 31.75, which the footer test expects as
            // "31,75".
            TDataSet rows({"KOD", "TUTAR"});
            rows.AddRow({"A1", 10.5});
            rows.AddRow({"B2", 20.0});
            rows.AddRow({"C3", 1.25});
            ctx.AddResult(std::move(rows));
        },
        true});
}

// The smallest useful report: a check list and a combo box as criteria, two columns, and a run
// that can fail or take long on request.
class TfrmTestRapor : public TfrmRaporTanim {
public:
    explicit TfrmTestRapor(TConnection *AConn) : TfrmRaporTanim(nullptr, AConn) {
        // The object names of form and control form the section in the settings file, such as
        // frmTestRapor_lstDepo, so renaming either one loses saved criteria.
        setObjectName("frmTestRapor");
        setWindowTitle("Deneme Raporu");
        lstDepo = new QListWidget(pnlTop);
        lstDepo->setObjectName("lstDepo");
        for (const char *code : {"MERKEZ", "SUBE1", "SUBE2"}) {
            auto *item = new QListWidgetItem(code, lstDepo);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Items begin unticked, so ticks seen after the first show come from the form's
            // loading and not from this constructor.
            item->setCheckState(Qt::Unchecked);
        }
        cbxTip = new QComboBox(pnlTop);
        cbxTip->setObjectName("cbxTip");
        cbxTip->addItems({"GRUP KODU", "ÖZEL KOD 1", "ÖZEL KOD 2"});
        AddCriteriaRow()->addWidget(lstDepo);
        TReportColumn amount{"TUTAR", "Tutar"};
        amount.DisplayFormat = "0,.#0";
        amount.Footer = TReportSummaryKind::Sum;
        grdListDBTableView1->SetColumns({TReportColumn{"KOD", "Kod"}, amount});
        // Runs last, when the criteria controls and the grid's columns exist.
        FormCreate();
    }

    bool btnRaporClick() override {
        // The base click holds the checks made before a run, such as the login row. If it says no,
        // the procedure is not touched and the grid keeps its rows.
        if (!TfrmRaporTanim::btnRaporClick())
            return false;
        spBrowse->Close();
        spBrowse->SetProcedureName("SP_TEST_RAPOR_LIST;1");
        // The parameter list is read again for the procedure just named, before values are set by
        // name.
        spBrowse->Parameters.Refresh();
        spBrowse->ParamByName("@FAIL") = Fail;
        // Left unset in an ordinary run, which is why the list of the last run's parameters shows
        // @SLOW as [NULL].
        if (Slow)
            spBrowse->ParamByName("@SLOW") = 1;
        // False when the procedure raises an error or the run is cancelled; the grid is then
        // empty.
        return OpenReport(*spBrowse);
    }

    QListWidget *lstDepo;
    QComboBox *cbxTip;
    // Passed as @FAIL on each run; 1 makes the procedure raise its error text.
    int Fail = 0;
    // Set to run the long statement in place of the three rows.
    bool Slow = false;
};

// Puts the program-wide hooks back after a test.
struct THooks {
    // Taken when the fixture is built, before a test can replace the check.
    TLoginRowCheck SavedCheck = Hooks().Session.LoginRowCheck.Function();
    // Runs after a failed assertion too. The replaced hooks hold references to a test's local
    // variables and must not outlive it.
    ~THooks() {
        Hooks().Session.LoginRowCheck = SavedCheck;
        SetMailFormatChooser({});
        Hooks().Mail.SendFile = nullptr;
    }
};

class RaporTanimTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestReport();
        ASSERT_TRUE(fHome.IsValid());
        ASSERT_TRUE(fLayouts.isValid());
        // QSettings keeps this path for the whole program, so each test sets a new folder and
        // layouts saved by one do not reach the next.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fLayouts.path());
        fConn = fDb.Connect();
        fConn->Session().UserID = 1;
    }

    // A new report form; it frees itself when closed.
    TfrmTestRapor *NewForm() { return new TfrmTestRapor(fConn.get()); }

    // Closing frees the form; the deletion is carried out here and now.
    static void Close(QPointer<TfrmTestRapor> &AForm) {
        if (AForm)
            AForm->close();
        // close() only posts the deletion, and processEvents does not carry out such events here,
        // so they are sent by type. After that the QPointer is null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes ticks the way the settings file does, "1" or "0" in list order.
    QStringList Ticks(const QListWidget *AList) const {
        QStringList ticks;
        for (int i = 0; i < AList->count(); ++i)
            ticks << (AList->item(i)->checkState() == Qt::Checked ? "1" : "0");
        return ticks;
    }

    // Members are destroyed from the bottom up: the connection goes before its database, and the
    // hooks are put back while the prompt and folders still exist.
    TTempHome fHome;
    QTemporaryDir fLayouts;
    TPromptScope fPrompt;
    THooks fHooks;
    TTestDatabase fDb;
    std::unique_ptr<TConnection> fConn;
};

// Dates of 2024, in March unless a month is given: D(10) is 10 March and D(10, 1) is 10 January.
QDate D(int day, int month = 3) {
    return QDate(2024, month, day);
}
} // namespace

// ---------------------------------------------------------------------------
// Date edits

struct DateCase {
    const char *Name;
    int Sender; // 0 edtIlkTarih, 1 edtSonTarih, 2 a date edit of the report
    QDate Ilk;
    QDate Son;
    bool SenderEmpty;
    // An invalid date stands for today, which the table cannot hold because it is known only when
    // the test runs.
    QDate WantIlk;
    QDate WantSon;
};

class RaporTanimDates : public RaporTanimTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(RaporTanimDates, LeavingADateEditKeepsTheRangeInOrder) {
    const DateCase &c = GetParam();
    QPointer<TfrmTestRapor> form = NewForm();
    auto *own = new TDateEdit(form->pnlTop);
    // Ties an edit that belongs to the derived report to the same leave handling as the two range
    // dates.
    form->BindDateExit(own);
    TDateEdit *sender = c.Sender == 0 ? form->edtIlkTarih : c.Sender == 1 ? form->edtSonTarih : own;
    form->edtIlkTarih->SetDate(c.Ilk);
    form->edtSonTarih->SetDate(c.Son);
    if (c.SenderEmpty)
        sender->Clear();
    // The signal is what leaving the edit sends, so the test needs neither focus nor a visible
    // window.
    emit sender->editingFinished();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(form->edtIlkTarih->Date(), c.WantIlk.isValid() ? c.WantIlk : today) << c.Name;
    EXPECT_EQ(form->edtSonTarih->Date(), c.WantSon.isValid() ? c.WantSon : today) << c.Name;
    // An empty edit of the report itself is filled with today as well, but that does not move the
    // range.
    if (c.Sender == 2 && c.SenderEmpty) {
        EXPECT_EQ(own->Date(), today);
    }
    delete form;
}

// The edit just left wins. With 10 and 5 March, leaving the first date lifts the last to the 10th,
// while leaving the last date or the report's own edit lowers the first to the 5th. The cases with
// an empty date rely on today being later than January 2024.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaporTanimDates,
    ::testing::Values(DateCase{"first after last, first left", 0, D(10), D(5), false, D(10), D(10)},
                      DateCase{"first after last, last left", 1, D(10), D(5), false, D(5), D(5)},
                      DateCase{"first after last, own edit left", 2, D(10), D(5), false, D(5),
                               D(5)},
                      DateCase{"in order", 0, D(5), D(10), false, D(5), D(10)},
                      // An empty first date becomes today, which is after the last date.
                      DateCase{"empty first", 0, D(5), D(10, 1), true, QDate(), QDate()},
                      DateCase{"empty last", 1, D(5, 1), D(10), true, D(5, 1), QDate()},
                      DateCase{"empty own edit", 2, D(5), D(10), true, D(5), D(10)}),
    [](const auto &info) { return std::to_string(info.index); });

// ---------------------------------------------------------------------------
// Saved criteria

TEST_F(RaporTanimTest, ACheckListNeverSavedOpensWithEveryItemTicked) {
    QPointer<TfrmTestRapor> form = NewForm();
    // Chosen before the first show; with no saved index, loading has to leave it alone.
    form->cbxTip->setCurrentIndex(1);
    form->show();
    // Showing the form for the first time clears the flag, so later shows do not load the criteria
    // over the user's choices.
    EXPECT_FALSE(form->IsFirstRun);
    EXPECT_EQ(Ticks(form->lstDepo), QStringList({"1", "1", "1"}));
    EXPECT_EQ(form->cbxTip->currentIndex(), 1);
    Close(form);
}

TEST_F(RaporTanimTest, SavedTicksAndIndexesAreReadAsTheyStand) {
    WriteIni("frmTestRapor_lstDepo", "0", "0");
    WriteIni("frmTestRapor_lstDepo", "1", "1");
    // A value that is neither 0 nor 1 reads as unticked.
    WriteIni("frmTestRapor_lstDepo", "2", "abc");
    WriteIni("frmTestRapor_cbxTip", "ITEMINDEX", "2");
    QPointer<TfrmTestRapor> form = NewForm();
    form->LoadSettings();
    EXPECT_EQ(Ticks(form->lstDepo), QStringList({"0", "1", "0"}));
    EXPECT_EQ(form->cbxTip->currentIndex(), 2);
    // Not a number, beyond the three entries, and empty: each one leaves the index at the 2 loaded
    // before.
    for (const char *bad : {"x", "9", ""}) {
        WriteIni("frmTestRapor_cbxTip", "ITEMINDEX", bad);
        form->LoadSettings();
        EXPECT_EQ(form->cbxTip->currentIndex(), 2) << bad;
    }
    delete form;
}

TEST_F(RaporTanimTest, CriteriaSavedAtClosingComeBackAtTheNextFirstShow) {
    QPointer<TfrmTestRapor> first = NewForm();
    first->show();
    // The first show ticked the whole list, so clearing the middle item leaves 1, 0, 1 to be
    // saved.
    first->lstDepo->item(1)->setCheckState(Qt::Unchecked);
    first->cbxTip->setCurrentIndex(2);
    Close(first);
    // Proves that the close really freed the form, so what the second form shows can only come
    // from the settings.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(ReadIni("frmTestRapor_lstDepo", "1"), "0");
    // The column chooser is no criterion.
    EXPECT_EQ(ReadIni("frmTestRapor_lstColumns", "0"), "");

    QPointer<TfrmTestRapor> second = NewForm();
    EXPECT_EQ(Ticks(second->lstDepo), QStringList({"0", "0", "0"})); // before the first show
    second->show();
    EXPECT_EQ(Ticks(second->lstDepo), QStringList({"1", "0", "1"}));
    EXPECT_EQ(second->cbxTip->currentIndex(), 2);
    Close(second);
}

// ---------------------------------------------------------------------------
// Running

TEST_F(RaporTanimTest, ARefusedLoginRowStopsTheRunAndKeepsTheGrid) {
    QPointer<TfrmTestRapor> form = NewForm();
    ASSERT_TRUE(form->btnRaporClick());
    ASSERT_EQ(form->grdListDBTableView1->RowCount(), 3);
    // Column 1 is TUTAR; the footer adds up the rows and uses the column's own number format.
    EXPECT_EQ(form->grdListDBTableView1->Model()->FooterText(1), "31,75");
    EXPECT_EQ(form->lblInfo->text(), "");
    // Remembered because the counter also holds the runs of earlier tests.
    const int calls = gReportCalls;

    QStringList asked;
    // The refusal receives the words to show. The fixture's THooks puts the real check back.
    Hooks().Session.LoginRowCheck = [&](const QString &AWords) {
        asked << AWords;
        return false;
    };
    form->btnRapor->click();
    EXPECT_EQ(asked, QStringList({"RAPOR ALINAMAZ.!!!"}));
    // The refusal came before the procedure was opened, not after its result was thrown away.
    EXPECT_EQ(gReportCalls, calls);
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 3);
    delete form;
}

TEST_F(RaporTanimTest, AFailedProcedureShowsItsTextAndEmptiesTheGrid) {
    QPointer<TfrmTestRapor> form = NewForm();
    // A good run first, so that an empty grid later shows that the failure removed rows which were
    // there.
    ASSERT_TRUE(form->btnRaporClick());
    form->Fail = 1;
    EXPECT_FALSE(form->btnRaporClick());
    // The label puts "Hata : " before the text, while the message box carries the procedure's
    // words alone.
    EXPECT_EQ(form->lblInfo->text(), QString::fromUtf8("Hata : Rapor Hatası.!"));
    EXPECT_EQ(fPrompt.Scripted().LastMessage(), QString::fromUtf8("Rapor Hatası.!"));
    EXPECT_EQ(fPrompt.Scripted().LastMessageType(), mtError);
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 0);
    EXPECT_TRUE(form->btnRapor->isEnabled());
    // The form is never shown, so isVisibleTo asks whether the button would be visible with it;
    // isVisible would be false in any case.
    EXPECT_FALSE(form->btnRaporIptal->isVisibleTo(form));
    delete form;
}

// The slow statement lets the form paint while it runs. In those turns only the cancel button may
// take clicks; other buttons, closing and timers have to be held off.
TEST_F(RaporTanimTest, OnlyTheCancelButtonWorksWhileAStatementRunsAndItStopsIt) {
    QPointer<TfrmTestRapor> form = NewForm();
    form->resize(1000, 600);
    form->show();
    form->Slow = true;
    int excelClicks = 0;
    // Counts clicks that get through. The Excel click is queued ahead of the cancel, so a leak
    // would show before the run stops.
    QObject::connect(form->btnExcel, &QPushButton::clicked, [&] { ++excelClicks; });
    // Clicks that wait in the queue until the window handles events again.
    auto click = [](QWidget *AButton) {
        // Press and release are posted instead of sent, so they arrive only when the event queue
        // is worked off.
        const QPointF at(4, 4);
        const QPointF global = AButton->mapToGlobal(at);
        QCoreApplication::postEvent(AButton, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                             Qt::LeftButton, Qt::LeftButton,
                                                             Qt::NoModifier));
        QCoreApplication::postEvent(AButton,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    // The running report shows its cancel button; laid out first, so that the
    // waiting clicks land on it.
    form->prgRapor->setVisible(true);
    form->btnRaporIptal->setVisible(true);
    QApplication::processEvents();
    // Posted once the report runs: only the statement's own turns at painting
    // can deliver them.
    // A timer of the program would use the connection in the middle of the
    // statement: it waits until the statement is over.
    int timerShots = 0;
    bool timerInStatement = false;
    gBeforeSlowStatement = [&] {
        click(form->btnExcel);
        click(form->btnRaporIptal);
        QCoreApplication::postEvent(form, new QCloseEvent);
        // Due after one millisecond, well inside the long statement, so without the hold it would
        // fire in the middle of it.
        QTimer::singleShot(1, form, [&] {
            ++timerShots;
            timerInStatement = timerInStatement || gInSlowStatement;
        });
    };
    // An earlier slow run could have left it true.
    gSlowStatementDone = false;
    EXPECT_FALSE(form->btnRaporClick());
    // The function refers to local variables of this test and must not be called by a later run.
    gBeforeSlowStatement = nullptr;
    EXPECT_FALSE(gSlowStatementDone); // stopped inside the statement
    QApplication::processEvents();
    // The timer was put off, not lost: it fires once after the run.
    EXPECT_EQ(timerShots, 1);
    EXPECT_FALSE(timerInStatement);
    EXPECT_EQ(excelClicks, 0);
    // A cancel by the user is no error, so neither a message nor text in the label may appear.
    EXPECT_TRUE(fPrompt.Scripted().Messages().isEmpty())
        << fPrompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(form->lblInfo->text(), "");
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 0);
    QApplication::processEvents();
    // If the queued close had been accepted, the form would be freed here and the next line would
    // fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull()); // the close came while the report ran and was dropped
    EXPECT_TRUE(form->isVisible());
    // The next run is an ordinary one.
    form->Slow = false;
    EXPECT_TRUE(form->btnRaporClick());
    EXPECT_EQ(form->grdListDBTableView1->RowCount(), 3);
    Close(form);
}

TEST_F(RaporTanimTest, ACancelledRunLeavesTheGridEmpty) {
    TReportGridModel model;
    QPushButton cancel;
    // The run ties a cancel button to a connection, and its progress callback is what the model
    // asks whether to go on.
    TReportRun run(&cancel, fConn.get());
    model.SetProgress(run.Progress(nullptr));
    TDataSet rows({"KOD"});
    rows.AddRow({"A"});
    ASSERT_TRUE(model.SetData(rows));
    run.Cancel();
    // The same rows were accepted a moment ago, so only the cancel can make this fail. The rows
    // already in the model are cleared too.
    EXPECT_FALSE(model.SetData(rows));
    EXPECT_EQ(model.RowCount(), 0);
    // The cancel stays in force for the whole run. Were it forgotten, counting to 100 million
    // would finish or take very long instead of throwing.
    if (fDb.Backend() == TTestBackend::SQLite) {
        // A statement started after the cancel is stopped at once.
        EXPECT_THROW(run.Query([&] {
            fConn
                ->Exec("WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C "
                       "WHERE X < 100000000) SELECT COUNT(*) FROM C")
                .finish();
        }),
                     EDatabaseError);
    }
}

// ---------------------------------------------------------------------------
// Grid commands

TEST_F(RaporTanimTest, ColumnChooserHidesTheUntickedColumns) {
    QPointer<TfrmTestRapor> form = NewForm();
    // One entry for each column of the grid, so item 1 is TUTAR.
    ASSERT_EQ(form->lstColumns->count(), 2);
    form->ShowColumnChooser();
    EXPECT_TRUE(form->pnlColumns->isVisibleTo(form));
    form->lstColumns->item(1)->setCheckState(Qt::Unchecked);
    // Ticks take effect with this button, which also closes the panel.
    form->btnMasrafOk->click();
    EXPECT_FALSE(form->grdListDBTableView1->IsColumnVisible("TUTAR"));
    EXPECT_TRUE(form->grdListDBTableView1->IsColumnVisible("KOD"));
    EXPECT_FALSE(form->pnlColumns->isVisibleTo(form));
    delete form;
}

TEST_F(RaporTanimTest, AutomaticReportEntryListsTheParametersOfTheLastRun) {
    QPointer<TfrmTestRapor> form = NewForm();
    // Before the first run there are no parameters to list, so a warning comes instead.
    form->mnuOtomatikRapor->trigger();
    EXPECT_EQ(fPrompt.Scripted().LastMessage(),
              QString::fromUtf8("Lütfen Öncelikle Raporu Alınız.!"));
    EXPECT_EQ(fPrompt.Scripted().LastMessageType(), mtWarning);
    ASSERT_TRUE(form->btnRaporClick());
    form->mnuOtomatikRapor->trigger();
    // One name~value pair to a line. The return value heads the list although the report's
    // definition does not declare it, and @SLOW was not set in this run.
    EXPECT_EQ(fPrompt.Scripted().LastMessage(), "@RETURN_VALUE~[NULL]\n@FAIL~0\n@SLOW~[NULL]");
    delete form;
}

TEST_F(RaporTanimTest, PrintHeaderCarriesCaptionAndReportHeaderInPlainCapitals) {
    QPointer<TfrmTestRapor> form = NewForm();
    form->setWindowTitle(QString::fromUtf8("Şube Satış Raporu"));
    form->fReportHeader = QString::fromUtf8(" [ 01.03.2024 - 31.03.2024 ] işlemler");
    // Called directly, as it would be before a preview: it fills the print settings without
    // opening one.
    form->dxComponentPrinter1BeforePreview();
    // Turkish letters turn into their plain capitals, so Ş gives S and both ı and i give I.
    // Digits, brackets and the leading blank stay, and an empty line parts caption and header.
    EXPECT_EQ(form->grdList->PrintSettings().HeaderCentre,
              "SUBE SATIS RAPORU\n\n [ 01.03.2024 - 31.03.2024 ] ISLEMLER");
    EXPECT_DOUBLE_EQ(form->grdList->PrintSettings().MarginTop, 12.0);
    delete form;
}

// ---------------------------------------------------------------------------
// Exports

TEST_F(RaporTanimTest, ExportFileNamesFollowDateTimeAndFormat) {
    // Single-digit parts show the padding: 5 March at 9:07:03 becomes 05032024_090703.
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(TfrmRaporTanim::ExportFileName(0, at), "Rapor_05032024_090703.Html");
    EXPECT_EQ(TfrmRaporTanim::ExportFileName(1, at), "Rapor_05032024_090703.Xlsx");
    EXPECT_EQ(TfrmRaporTanim::ExportFileName(2, at), "Rapor_05032024_090703.Txt");
    EXPECT_EQ(TfrmRaporTanim::ExportFileName(3, at), "Rapor_05032024_090703.Xml");
    EXPECT_EQ(TfrmRaporTanim::ExportFolder(), fHome.Path() + "Export/");
}

TEST_F(RaporTanimTest, EachMailFormatWritesItsFileAndOpensTheMailWithItTwiceInARow) {
    QPointer<TfrmTestRapor> form = NewForm();
    ASSERT_TRUE(form->btnRaporClick());
    form->edtIlkTarih->SetDate(QDate(2024, 3, 1));
    form->edtSonTarih->SetDate(QDate(2024, 3, 31));
    // The chooser reads this at each click, so one chooser serves all formats; an empty value
    // means it was closed without a choice.
    std::optional<TMailFormat> next;
    SetMailFormatChooser([&](QWidget *) { return next; });
    std::vector<std::pair<QString, QString>> sent;
    // Catches file and subject in place of a mail program.
    Hooks().Mail.SendFile = [&](const QString &AFile, const QString &ASubject) {
        sent.emplace_back(AFile, ASubject);
    };

    // The first bytes tell whether the right writer ran: a spreadsheet is a zip container and
    // starts with PK, and the text file starts with the first column's caption.
    const struct {
        TMailFormat Format;
        const char *Extension;
        QByteArray Start;
    } formats[] = {{TMailFormat::Html, "Html", "<!DOCTYPE html>"},
                   {TMailFormat::Excel, "Xlsx", "PK"},
                   {TMailFormat::Text, "Txt", "Kod"},
                   {TMailFormat::Xml, "Xml", "<?xml"}};
    // The second round mails each format again with the same form, so a choice or panel state left
    // from the first would show.
    for (int round = 0; round < 2; ++round)
        for (const auto &f : formats) {
            next = f.Format;
            // Cleared so that the size below counts this click alone.
            sent.clear();
            form->btnMail->click();
            ASSERT_EQ(sent.size(), 1u) << f.Extension;
            const QFileInfo file(sent[0].first);
            EXPECT_EQ(file.absolutePath() + "/", fHome.Path() + "Export/");
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^Rapor_\\d{8}_\\d{6}\\.") + f.Extension + "$")
                    .match(file.fileName())
                    .hasMatch())
                << file.fileName().toStdString();
            QFile content(file.filePath());
            ASSERT_TRUE(content.open(QIODevice::ReadOnly));
            EXPECT_TRUE(content.readAll().startsWith(f.Start)) << f.Extension;
            EXPECT_EQ(sent[0].second, "Deneme Raporu [01.03.2024] - [31.03.2024]");
            // The choice is taken back and the group hidden once the mail is handed over.
            EXPECT_EQ(form->rgpMailItemIndex(), -1);
            EXPECT_FALSE(form->rgpMail->isVisibleTo(form));
        }
    // Closing the chooser without a choice sends nothing.
    next.reset();
    sent.clear();
    form->btnMail->click();
    EXPECT_TRUE(sent.empty());
    delete form;
}

// Which of the two date edits the report leaves visible, and the period its mail subject should
// name.
struct SubjectCase {
    bool First;
    bool Last;
    const char *Period; // "today" stands for today's date
};

class RaporTanimSubject : public RaporTanimTest,
                          public ::testing::WithParamInterface<SubjectCase> {};

TEST_P(RaporTanimSubject, MailSubjectNamesTheVisibleDates) {
    const SubjectCase &c = GetParam();
    QPointer<TfrmTestRapor> form = NewForm();
    form->edtIlkTarih->SetDate(QDate(2024, 3, 1));
    form->edtSonTarih->SetDate(QDate(2024, 3, 31));
    // The form itself is not shown, so the subject has to go by whether an edit was hidden, not by
    // whether it is on the screen.
    form->edtIlkTarih->setVisible(c.First);
    form->edtSonTarih->setVisible(c.Last);
    QString period = QString::fromUtf8(c.Period);
    // Filled in at run time; the case with both dates hidden names the current day.
    period.replace("today", QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(form->MailSubject(), "Deneme Raporu " + period);
    delete form;
}

INSTANTIATE_TEST_SUITE_P(Cases, RaporTanimSubject,
                         ::testing::Values(SubjectCase{true, true, "[01.03.2024] - [31.03.2024]"},
                                           SubjectCase{true, false, "[01.03.2024]"},
                                           SubjectCase{false, true, "[31.03.2024]"},
                                           SubjectCase{false, false, "[today]"}));

TEST_F(RaporTanimTest, ExcelButtonWritesTheSpreadsheetUnderTheChosenName) {
    QPointer<TfrmTestRapor> form = NewForm();
    ASSERT_TRUE(form->btnRaporClick());
    const QString chosen = fHome.FilePath("liste");
    // The scripted answer has to be in place before the click, because the dialog is asked for
    // during it.
    fPrompt.Scripted().AnswerFile(chosen);
    // The colon and the slash cannot stand in a file name on every system, so the proposal is
    // expected without them: "Ekstresi OcakŞubat".
    form->setWindowTitle("Cari Hesap Ekstresi: Ocak/Şubat");
    form->btnExcel->click();
    // The chosen name had no ending, so the export adds .xlsx, and the message names the completed
    // path.
    QFile file(chosen + ".xlsx");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("PK"));
    // The dialog proposed a name from the caption in the user's documents
    // folder, never the program folder; the user is told where it went.
    const auto asked = fPrompt.Scripted().CallsOf(TPromptCall::TKind::SaveFileName);
    ASSERT_EQ(asked.size(), 1u);
    // The second line of the recorded call holds the proposed path.
    ASSERT_EQ(asked[0].lines.size(), 2);
    const QFileInfo proposed(asked[0].lines.at(1));
    EXPECT_EQ(proposed.fileName(), "Cari Hesap Ekstresi OcakŞubat.xlsx");
    EXPECT_EQ(
        proposed.absolutePath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath());
    EXPECT_NE(proposed.absolutePath() + "/", fHome.Path());
    EXPECT_EQ(fPrompt.Scripted().LastMessage(), chosen + ".xlsx\r\nİsimli Dosyaya Kaydedildi.");
    const int messages = fPrompt.Scripted().Messages().size();
    // An empty name is what the dialog gives when the user cancels.
    fPrompt.Scripted().AnswerFile(QString());
    form->btnExcel->click(); // cancelled: nothing
    EXPECT_EQ(fPrompt.Scripted().Messages().size(), messages);
    EXPECT_TRUE(fPrompt.Scripted().UnexpectedCalls().isEmpty());
    delete form;
}

// ---------------------------------------------------------------------------
// Warehouses of the user's branches

class RaporTanimDepots : public ::testing::TestWithParam<TTestBackend> {};

// Goes from the branch numbers in the user's row to the warehouse list, and from there to the
// ticked list in a form and the IDs read back from it.
TEST_P(RaporTanimDepots, ListsTheWarehousesOfTheUsersBranchesHeadOfficeLast) {
    TTempHome home;
    TTestDatabase db(GetParam());
    auto conn = db.Connect();
    conn->Session().UserID = 1;
    const qint64 sube1 = AddSube(*conn, "S1"), sube2 = AddSube(*conn, "S2"),
                 sube3 = AddSube(*conn, "S3");
    const qint64 merkez = AddDepo(*conn, {"MERKEZ", sube1, true, true});
    const qint64 depo3 = AddDepo(*conn, {"SUBE3", sube3, false, false});
    // Belongs to a branch the user does not have, so it must be missing from the list.
    AddDepo(*conn, {"SUBE2", sube2, false, true});
    const qint64 depo1 = AddDepo(*conn, {"SUBE1", sube1, false, true});
    const TTableDef &users = *TSchema::Company().Table("TBL_USER_MAIN");
    // The blanks and the x in " %1, %2,x" are deliberate: numbers are read despite blanks, and a
    // part that is no number is passed over.
    const qint64 withBranches = TableWriter::Insert(
        *conn, users,
        {{"USERCODE", "AHMET"}, {"SUBEIDS", QString(" %1, %2,x").arg(sube1).arg(sube3)}});
    const qint64 without = TableWriter::Insert(*conn, users, {{"USERCODE", "AYSE"}});

    std::vector<TReportDepot> list = TfrmRaporTanim::UserDepots(*conn, int(withBranches));
    QStringList codes;
    for (const TReportDepot &d : list)
        codes << d.DepoKodu + (d.IsRapor ? "+" : "-");
    // MERKEZ was added first but comes last as the head office; SUBE3 stays ahead of SUBE1. The
    // sign shows IsRapor.
    EXPECT_EQ(codes, QStringList({"SUBE3-", "SUBE1+", "MERKEZ+"}));
    EXPECT_TRUE(TfrmRaporTanim::UserDepots(*conn, int(without)).empty());

    // CurrentUser is shared by the whole program, so the old one is kept aside and put back at the
    // end.
    std::unique_ptr<TUser> before = std::move(CurrentUser);
    CurrentUser = std::make_unique<TUser>(int(withBranches), "AHMET", "", "Ahmet", false);
    {
        TPromptScope prompt;
        TfrmRaporTanim form(nullptr, conn.get());
        // Declared after the form, so it is destroyed first and takes itself off its parent, which
        // then does not delete it a second time.
        QListWidget list(&form);
        form.FillDepoList(&list);
        ASSERT_EQ(list.count(), 3);
        EXPECT_EQ(list.item(0)->text(), "SUBE3");
        // Filling ticks the warehouses marked for reports, here SUBE1 and MERKEZ. The IDs come in
        // list order, parted by commas without blanks.
        EXPECT_EQ(TfrmRaporTanim::CheckedIDs(&list), QString("%1,%2").arg(depo1).arg(merkez));
        list.item(0)->setCheckState(Qt::Checked);
        list.item(2)->setCheckState(Qt::Unchecked);
        // Ticks changed by hand count the same way: SUBE3 is now in and MERKEZ out.
        EXPECT_EQ(TfrmRaporTanim::CheckedIDs(&list), QString("%1,%2").arg(depo3).arg(depo1));
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setCheckState(Qt::Unchecked);
        // With nothing ticked the result is empty text, with no comma or zero in it.
        EXPECT_EQ(TfrmRaporTanim::CheckedIDs(&list), "");
    }
    CurrentUser = std::move(before);
}

// Repeats the test on every backend available to the run and names each after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, RaporTanimDepots, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
