/*
 * Runs the change-log report form against a test database on every backend, and once through the
 * action catalogue without one. The fixture logs five changes through SP_LOG_INSERT; the report
 * tests then set the form's filter edits, call btnRaporClick and read the outcome from the grid
 * model, the info label and the report header. The form reaches the user list and the login check
 * through the global Hooks(), so tests swap those functions and TearDown puts them back. Messages
 * land in a scripted prompt, where the tests read them.
 */
#include "shell/LogRapor.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/db/Connection.h"
#include "core/db/Schema.h"
#include "core/forms/ListMain.h"
#include "core/forms/Tanim.h"
#include "core/hooks/Hooks.h"
#include "core/record/LogWindow.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Module.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "shell/LoginRow.h"
#include "shell/ReportForms.h"
#include "shell/ShellHooks.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Five changes of two forms by two users; the last one three days old.
class LogRaporTest : public ::testing::TestWithParam<TTestBackend> {
protected:
    // The settings path is redirected to a temporary folder before a form exists, so stored
    // layouts of the machine neither influence the tests nor get overwritten.
    void SetUp() override {
        ASSERT_TRUE(fHome.IsValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, fLayouts.path());
        fDb = std::make_unique<TTestDatabase>(GetParam());
        fConn = fDb->Connect();
        const TTableDef &forms = *TSchema::Company().Table("TBL_FORMS");
        const TTableDef &users = *TSchema::Company().Table("TBL_USER_MAIN");
        const qint64 formA = TableWriter::Insert(
            *fConn, forms,
            {{"FORMADI", "frmDenemeA"}, {"ACIKLAMA", QString::fromUtf8("Deneme Kartı A")}});
        const qint64 formB = TableWriter::Insert(
            *fConn, forms,
            {{"FORMADI", "frmDenemeB"}, {"ACIKLAMA", QString::fromUtf8("Deneme Kartı B")}});
        fAhmet = int(TableWriter::Insert(*fConn, users, {{"USERCODE", "AHMET"}}));
        fAyse = int(TableWriter::Insert(*fConn, users, {{"USERCODE", "AYSE"}}));
        // The user is not a parameter of the procedure call: it is set on the connection's session
        // first, so the order of these two statements decides whose change is logged. The
        // procedure's result is handed back as the ID of the new log row.
        auto log = [&](int AUser, qint64 AForm, const char *AKind, const char *AOld,
                       const char *ANew) {
            fConn->Session().UserID = AUser;
            return CallProc(*fConn, "SP_LOG_INSERT;1",
                            {{"@FORMID", AForm},
                             {"@ISLEMTIPI", AKind},
                             {"@ONCEKIKOD", AOld},
                             {"@YENIKOD", ANew}});
        };
        log(fAhmet, formA, "I", "", "B001");
        log(fAhmet, formA, "U", "B001", "B002");
        log(fAyse, formB, "D", "S01", "");
        log(fAyse, formB, "I", "", "S02");
        // This ID is kept because the row is then moved three days into the past. A range starting
        // one day back must miss it, one starting five days back must find it.
        const qint64 old = log(fAhmet, formA, "D", "OLD1", "");
        fConn
            ->Exec("UPDATE TBL_LOG SET ISLEMTARIHI = ? WHERE ID = ?",
                   {QDateTime::currentDateTime().addDays(-3), old})
            .finish();
        // The logging above left the session on the second user; the tests start as AHMET.
        fConn->Session().UserID = fAhmet;
    }

    // The hooks are program-wide and outlive the fixture. Without this, a later test would call a
    // lambda that refers to a destroyed one.
    void TearDown() override {
        Hooks().Session.LoginRowCheck = fSavedCheck;
        Hooks().Session.PickUser = nullptr;
    }

    // The rows of the grid in the order shown, without the time.
    static QStringList Rows(const TfrmLogRapor &AForm) {
        const TReportGridModel &m = *AForm.grdListDBTableView1->Model();
        QStringList rows;
        // Order() yields row numbers in display order, so comparing the resulting list also checks
        // the sorting, not just which rows passed the filter.
        for (int row : m.Order()) {
            QStringList cells;
            // An empty cell leaves nothing between two bars: a new record has no previous code and
            // reads "Deneme Kartı A|Yeni Kayıt||B001|AHMET".
            for (int c = 0; c < 5; ++c)
                cells << m.DisplayText(row, c);
            rows << cells.join("|");
        }
        return rows;
    }

    TTempHome fHome;
    QTemporaryDir fLayouts;
    TPromptScope fPrompt;
    // Initialised while the fixture is constructed, before SetUp and the test body, so it holds
    // the check as it was before a test replaced it.
    TLoginRowCheck fSavedCheck = Hooks().Session.LoginRowCheck.Function();
    std::unique_ptr<TTestDatabase> fDb;
    // Declared after fDb so that it is destroyed first: the connection goes before the database it
    // is open on.
    std::unique_ptr<TConnection> fConn;
    int fAhmet = 0;
    int fAyse = 0;
};

// Expected grid rows as Rows() prints them: form description, kind of change, previous code, new
// code, user code.
const QString kAdd1 = QString::fromUtf8("Deneme Kartı A|Yeni Kayıt||B001|AHMET");
const QString kEdit = QString::fromUtf8("Deneme Kartı A|Düzenleme|B001|B002|AHMET");
const QString kDel = QString::fromUtf8("Deneme Kartı B|Silme|S01||AYSE");
const QString kAdd2 = QString::fromUtf8("Deneme Kartı B|Yeni Kayıt||S02|AYSE");
const QString kOld = QString::fromUtf8("Deneme Kartı A|Silme|OLD1||AHMET");

// One combination of filters and the rows it must give, in display order. Empty codes and item 0
// mean that this filter does not restrict anything.
struct FilterCase {
    const char *Name;
    bool Ayse; // the user chosen; otherwise none
    int Kind;  // item of "İşlem Tipi"
    const char *Onceki;
    const char *Yeni;
    // Start of the range, counted back from now: 1 leaves out the three-day-old row, 5 includes
    // it.
    int DaysBack;
    QStringList Want;
};

// The table is built on the first call, from a running test, when the row constants above are
// already initialised.
const std::vector<FilterCase> &FilterCases() {
    static const std::vector<FilterCase> cases{
        {"every change of the last day", false, 0, "", "", 1, {kAdd1, kEdit, kDel, kAdd2}},
        {"one user", true, 0, "", "", 1, {kDel, kAdd2}},
        {"deleted records", false, 3, "", "", 1, {kDel}},
        {"new records", false, 1, "", "", 1, {kAdd1, kAdd2}},
        {"edited records", false, 2, "", "", 1, {kEdit}},
        {"previous code with a star", false, 0, "b*", "", 1, {kEdit}},
        {"new code ending", false, 0, "", "*2", 1, {kEdit, kAdd2}},
        {"new code trimmed", false, 0, "", "  s0*  ", 1, {kAdd2}},
        {"a longer range, oldest first", false, 0, "", "", 5, {kOld, kAdd1, kEdit, kDel, kAdd2}},
        {"user and kind together", true, 1, "", "", 5, {kAdd2}},
    };
    return cases;
}
} // namespace

TEST_P(LogRaporTest, FiltersTheChangeLogOfAllForms) {
    // Stands in for the user list: it answers at once with AYSE, giving her ID as text and her
    // code. The case decides whether the lookup is opened at all.
    Hooks().Session.PickUser = [this](QWidget *, TConnection *) {
        return std::optional<TLookupChoice>(TLookupChoice{QString::number(fAyse), "AYSE", {}});
    };
    for (const FilterCase &c : FilterCases()) {
        // A new form for each case, so no filter is carried over from the case before.
        TfrmLogRapor form(nullptr, fConn.get());
        const QDateTime now = QDateTime::currentDateTime();
        form.edtIlk->setDateTime(now.addDays(-c.DaysBack));
        // The end lies a minute ahead so that rows logged moments ago in SetUp fall inside the
        // range on both backends.
        form.edtSon->setDateTime(now.addSecs(60));
        if (c.Ayse)
            form.edtUserCode->OpenLookup();
        form.cbxIslemTipi->setCurrentIndex(c.Kind);
        form.edtOncekiKod->setText(c.Onceki);
        form.edtYeniKod->setText(c.Yeni);
        ASSERT_TRUE(form.btnRaporClick()) << c.Name;
        EXPECT_EQ(Rows(form), c.Want) << c.Name;
        const TReportGridModel &m = *form.grdListDBTableView1->Model();
        // The footer of the date column holds the number of rows, "4" for the first case and "1"
        // for the deleted records.
        EXPECT_EQ(m.FooterText(m.ColumnOfField("ISLEMTARIHI")), QString::number(c.Want.size()))
            << c.Name;
        EXPECT_EQ(form.lblInfo->text(), "") << c.Name;
    }
    EXPECT_TRUE(fPrompt.Scripted().Messages().isEmpty());
}

TEST_P(LogRaporTest, ReportHeaderShowsTheTimeRangeOnlyAfterASuccessfulRun) {
    // The header has a plain title until a run succeeds, then shows the range of that run. A
    // failed run must leave the previous range standing, because the grid still belongs to it.
    TfrmLogRapor form(nullptr, fConn.get());
    EXPECT_EQ(form.fReportHeader, "Log Raporu");
    form.edtIlk->setDateTime(QDateTime(QDate(2023, 3, 1), QTime(8, 30, 0)));
    form.edtSon->setDateTime(QDateTime(QDate(2023, 3, 31), QTime(18, 0, 5)));
    ASSERT_TRUE(form.btnRaporClick());
    // The logged rows are dated around today, so March 2023 is empty. An empty result still counts
    // as a successful run and sets the header.
    EXPECT_EQ(form.grdListDBTableView1->RowCount(), 0);
    EXPECT_EQ(form.fReportHeader, " [ 01.03.2023 08:30:00 - 31.03.2023 18:00:05 ]");

    // The start is changed before the connection is closed, so a header updated too early would
    // show 01.04.2023 in the last check.
    form.edtIlk->setDateTime(QDateTime(QDate(2023, 4, 1), QTime(0, 0, 0)));
    fConn->Close();
    EXPECT_FALSE(form.btnRaporClick());
    EXPECT_TRUE(form.lblInfo->text().startsWith("Hata : ")) << form.lblInfo->text().toStdString();
    ASSERT_FALSE(fPrompt.Scripted().Messages().isEmpty());
    // The same error text goes to both places; only the label carries the "Hata : " prefix.
    EXPECT_EQ("Hata : " + fPrompt.Scripted().LastMessage(), form.lblInfo->text());
    EXPECT_EQ(fPrompt.Scripted().LastMessageType(), mtError);
    EXPECT_EQ(form.fReportHeader, " [ 01.03.2023 08:30:00 - 31.03.2023 18:00:05 ]");
}

TEST_P(LogRaporTest, TheLoginRowIsCheckedBeforeEveryRun) {
    const TLoginSession session = WriteLoginRow(*fConn, fAhmet, TWorkstation{"10.0.0.5", "PC1"});
    // This copy plays the session the running program remembers. It is never updated below, while
    // the stored row changes underneath it.
    TLoginSession mine = session;
    Hooks().Session.LoginRowCheck = [&](const QString &AWords) {
        return CheckLoginRow(*fConn, fAhmet, mine, "10.0.0.5", AWords);
    };
    TfrmLogRapor form(nullptr, fConn.get());
    // Only the end is set. Four rows instead of five show that the form's own start leaves out the
    // three-day-old change.
    form.edtSon->setDateTime(QDateTime::currentDateTime().addSecs(60));
    ASSERT_TRUE(form.btnRaporClick());
    ASSERT_EQ(form.grdListDBTableView1->RowCount(), 4);

    // Logged in again on another computer: this program may not report.
    WriteLoginRow(*fConn, fAhmet, TWorkstation{"10.0.0.9", "PC9"});
    // The stored row now has the address and token of the second login, so it no longer matches
    // the remembered session.
    EXPECT_FALSE(form.btnRaporClick());
    const QString elsewhere = fPrompt.Scripted().LastMessage();
    EXPECT_TRUE(elsewhere.startsWith("IP NO  : 10.0.0.9")) << elsewhere.toStdString();
    EXPECT_TRUE(elsewhere.endsWith("RAPOR ALINAMAZ.!!!")) << elsewhere.toStdString();
    // A refused run does not touch the grid: the rows of the last successful run stay.
    EXPECT_EQ(form.grdListDBTableView1->RowCount(), 4);

    // Thrown out by an administrator.
    fConn->Exec("DELETE FROM TBL_USER_AKTIF WHERE USERID = ?", {fAhmet}).finish();
    EXPECT_FALSE(form.btnRaporClick());
    EXPECT_EQ(fPrompt.Scripted().LastMessage(),
              QString::fromUtf8("SİSTEM YÖNETİCİSİ TARAFINDAN\r\nSİSTEMDEN ÇIKARILDINIZ.!\r\n"
                                "RAPOR ALINAMAZ.!!!"));
    EXPECT_EQ(form.grdListDBTableView1->RowCount(), 4);
}

TEST_P(LogRaporTest, DeleteInTheUserEditForgetsTheUser) {
    Hooks().Session.PickUser = [this](QWidget *, TConnection *) {
        return std::optional<TLookupChoice>(TLookupChoice{QString::number(fAyse), "AYSE", {}});
    };
    TfrmLogRapor form(nullptr, fConn.get());
    // The form is shown so that the edit can take the focus before the key is sent to it.
    form.show();
    form.edtUserCode->OpenLookup();
    EXPECT_EQ(form.edtUserCode->text(), "AYSE");
    // The lookup fills two edits, the visible code and the ID. Delete has to empty both, or the
    // report could still filter by a user no longer displayed.
    EXPECT_EQ(form.edtUserID->text(), QString::number(fAyse));
    form.edtUserCode->setFocus();
    ASSERT_EQ(form.focusWidget(), form.edtUserCode);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form.edtUserCode, &press);
    EXPECT_EQ(form.edtUserCode->text(), "");
    EXPECT_EQ(form.edtUserID->text(), "");
    // The form lives on the stack, so it must not delete itself when it goes away.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.hide();
}

// The user lookup start-up installs is the program's user list: the chosen
// row's ID and code; a cancelled list chooses nobody.
TEST_P(LogRaporTest, TheInstalledUserLookupTakesTheUserChosenInTheUserList) {
    TdmdPrj module;
    module.connDB->ConnectionString = fDb->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    InstallShellHooks();
    QString list;
    // The handler runs in place of the modal loop and plays the user: find the row of AYSE, focus
    // it, confirm, and return the dialog's result.
    fPrompt.Scripted().AnswerModal([&](QDialog &AModal) {
        list = AModal.objectName();
        // The cast is unchecked; the object name noted above is compared with "frmlstUser" after
        // the lookup.
        auto &users = static_cast<TfrmlstMain &>(AModal);
        // The list has to be created before its rows are read.
        users.EnsureCreated();
        const TDataSet &rows = users.grdList->Model()->Data();
        for (int r = 0; r < rows.RecordCount(); ++r)
            if (rows.Value(r, "USERCODE").AsString() == QLatin1String("AYSE")) {
                users.grdList->FocusRow(r, true);
                users.Confirm();
            }
        return users.result();
    });
    TfrmLogRapor form(nullptr, fConn.get());
    form.edtUserCode->OpenLookup();
    EXPECT_EQ(list, "frmlstUser");
    EXPECT_EQ(form.edtUserCode->text(), "AYSE");
    EXPECT_EQ(form.edtUserID->text(), QString::number(fAyse));

    fPrompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    // Calls the installed hook directly, since an edit would not show the difference between no
    // choice and an empty one.
    const std::optional<TLookupChoice> none = Hooks().Session.PickUser(nullptr, fConn.get());
    EXPECT_FALSE(none.has_value());
    EXPECT_TRUE(fPrompt.Scripted().UnexpectedCalls().isEmpty());
    module.connDB->Close();
}

// The backend's name becomes the suffix of each test name, so a failure tells which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Backends, LogRaporTest, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

TEST(LogRapor, TheCatalogueActionOpensTheRegisteredReport) {
    TTempHome home;
    QTemporaryDir layouts;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
    RegisterShellReportForms();
    const TActionDef *action = FindActionDef("actLogRapor");
    ASSERT_NE(action, nullptr);
    QWidget *form = FormRegistry().CreateForm(action->OpenedFormName(), TFormWindow::Plain);
    // The cast gives null if the registry created a form of another class, so it checks the
    // registration as well.
    auto *report = qobject_cast<TfrmLogRapor *>(form);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle(), "Log Raporu");
    EXPECT_EQ(report->objectName(), "frmLogRapor");
    // The report's own pickers stand in for the base's dates.
    EXPECT_FALSE(report->edtIlkTarih->isVisibleTo(report));
    EXPECT_EQ(report->cbxIslemTipi->count(), 4);
    // Item 3 is the last of four and is the index the filter cases use for deleted records.
    EXPECT_EQ(report->cbxIslemTipi->itemText(3), "Silinen Kayıtlar");
    report->close();
    // No event loop is running here, so the deletion requested by closing has to be delivered by
    // hand before the registry can be seen to have dropped the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormRegistry().Instance("frmLogRapor"), nullptr);
}
