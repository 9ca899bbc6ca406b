// The base of the account reports: what a run sends to its procedure, the
// selections that outlive the window, the warehouse list and its menu, and a
// failing run.
#include "accounts/reports/CariRaporAddon.h"
#include "accounts/lookups/CariLists.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/Rights.h"
#include "core/config/Settings.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/reportgrid/ReportGridModel.h"
#include "core/reportgrid/ReportGridView.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/LookupEdit.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

namespace {
// These names serve twice. With "@" in front they are the parameters the procedure below reads,
// and as they stand they are the columns of its answer and of the grid. A name added here needs a
// parameter of the same name in the definition.
const QStringList kEchoColumns{"CARIIDS",         "DEPOIDS",       "CARIID",
                               "MASRAFMERKEZIID", "GRUPOZELKODNO", "GRUPOZELKODID"};

// Gives back, as one row, what the run sent; the optional IDs default to -1.
void RegisterEchoReport() {
    // SetUp calls this before every test, while the catalogue is reached through a static accessor
    // and outlives the fixture. The flag keeps the procedure from being registered a second time.
    static bool done = false;
    if (done)
        return;
    done = true;
    using ProcParams::P;
    TProcCatalogue::Company().Register(TProcDef{
        "SP_TEST_CARI_RAPOR",
        {P("@CARIIDS", TParamType::String, QString()), P("@DEPOIDS", TParamType::String, QString()),
         P("@CARIID", TParamType::Integer, -1), P("@MASRAFMERKEZIID", TParamType::Integer, -1),
         P("@GRUPOZELKODNO", TParamType::Integer, 0), P("@GRUPOZELKODID", TParamType::Integer, -1),
         P("@FAIL", TParamType::Integer, 0)},
        [](TProcContext &ctx) {
            // The failure is raised before a row is built. The failing-run tests expect a grid
            // without rows afterwards, so nothing may be added to the result above this point.
            if (ctx.Int("@FAIL") == 1)
                ctx.Raise(QStringLiteral("Rapor hesaplanamadı"));
            // The three extra columns follow the echoed ones, and AddRow takes the values by
            // position. The values below therefore have to be pushed in the same order: six echoes
            // first, then 7, 2 and 9.
            TDataSet row(kEchoColumns + QStringList{"STOKID", "HAREKETTIPID", "BELGEID"});
            std::vector<QVariant> values;
            for (const QString &c : kEchoColumns)
                values.push_back(TField(ctx.Param("@" + c)).AsString());
            // The row the grid commands open: a stock and a sales invoice.
            values.insert(values.end(), {QString("7"), QString("2"), QString("9")});
            row.AddRow(std::move(values));
            ctx.AddResult(std::move(row));
        },
        true});
}

// A small report that puts the base's criteria to use. The constructor builds the criteria rows
// and the grid, btnRaporClick turns the criteria into parameters, and Sent reads them back from
// the row the echo procedure returned, so the tests see what arrived and not what the form meant
// to send.
class TfrmTestCariRapor : public TfrmCariRaporTanim {
public:
    // The object name is the key under which SetUp clears the account selection and the selection
    // test looks it up through SecimListesi. Change it in all of these places together.
    explicit TfrmTestCariRapor(TConnection *AConn) : TfrmCariRaporTanim(nullptr, AConn) {
        setObjectName("frmTestCariRapor");
        setWindowTitle("Deneme Cari Raporu");
        QHBoxLayout *row = AddCriteriaRow();
        AddCariPicker(row);
        AddMasrafMerkeziPicker(row);
        AddGrupOzelKodPicker(row);
        QHBoxLayout *second = AddCriteriaRow();
        AddSecim(second, TCariRaporSecim::Cari);
        AddDepoList(second);
        // Delete or Backspace in one of these two boxes empties the criterion. The hidden ID has
        // to go with the visible text, or the run would still send an account the user no longer
        // sees.
        SetClearingKeys({edtCariKodu, edtMasrafMerkezi});
        AddGridCommands(TCariKartKaynagi::Satir, true, true);
        std::vector<TReportColumn> columns;
        // Only the echoed names become grid columns. STOKID, HAREKETTIPID and BELGEID are in the
        // answer without a column here, and the grid commands still have to find them.
        for (const QString &c : kEchoColumns)
            columns.push_back(TReportColumn{c, c});
        grdListDBTableView1->SetColumns(columns);
        // Comes last, when the criteria, the clearing keys, the commands and the columns are all
        // in place.
        FormCreate();
    }

    // Checks in a fixed order: the base's own checks, the account selection, then the warehouses.
    // The first one that fails returns false before BeginRun, so a refused run never reaches the
    // procedure.
    bool btnRaporClick() override {
        if (!TfrmCariRaporTanim::btnRaporClick())
            return false;
        // An empty optional means the selection was refused, while an optional holding an empty
        // text means "all". With chkTumu ticked the text is "" and the run goes on, so test the
        // optional here and not the text.
        const std::optional<QString> cariler = SecimIDs();
        if (!cariler)
            return false;
        const std::optional<QString> depolar = DepoIDs();
        if (!depolar)
            return false;
        // Names the procedure before the lines below fill its parameters. The name carries ";1"
        // although the definition was registered without it; both lead to the same procedure.
        BeginRun(*spBrowse, "SP_TEST_CARI_RAPOR;1");
        spBrowse->ParamByName("@CARIIDS") = *cariler;
        spBrowse->ParamByName("@DEPOIDS") = *depolar;
        // An empty box leaves the parameter unset, so the procedure works with its default and the
        // echo shows -1. With "7" in the box the echo shows 7.
        SetOptional(*spBrowse, "@CARIID", edtCariID->text());
        SetOptional(*spBrowse, "@MASRAFMERKEZIID", edtMasrafMerkeziID->text());
        // The kind goes as the index of the combo box in every run. Index 0 equals the parameter's
        // default, so "no kind" reads as 0 either way.
        spBrowse->ParamByName("@GRUPOZELKODNO") = cbxGrupOzelKod->currentIndex();
        SetOptional(*spBrowse, "@GRUPOZELKODID", edtGrupOzelKodID->text());
        spBrowse->ParamByName("@FAIL") = Fail;
        return RunReport(*spBrowse, TCariRaporBaslik::Hesap);
    }

    // What the procedure received in the last run; empty after a refusal.
    QString Sent(const QString &AField) const {
        // The marker keeps "no row came back" apart from an empty value that was really sent, such
        // as CARIIDS when all accounts are asked for.
        if (grdListDBTableView1->Model()->RowCount() == 0)
            return "<no run>";
        return grdListDBTableView1->Model()->Value(0, AField).toString();
    }

    int Fail = 0;
};

// Prepares a branch with two warehouses, a user of that branch and a private settings folder. D1
// starts ticked in the warehouse list and D2 does not, and the expected DEPOIDS values rest on
// that difference.
class CariRaporAddon : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        RegisterEchoReport();
        ASSERT_TRUE(home.IsValid());
        ASSERT_TRUE(layouts.isValid());
        // The path applies to the whole process and to QSettings objects made after the call, so
        // it is set before a form exists. Each test has its own folder, which keeps the ticks
        // saved by one test out of the next.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        const qint64 sube = AddSube(*conn, "S1");
        depo1 = AddDepo(*conn, {"D1", sube, true, true});
        depo2 = AddDepo(*conn, {"D2", sube, false, false});
        // SUBEIDS names the branch that both warehouses belong to, and the session user below
        // takes the ID of this row, so the session and the database speak of the same user.
        const qint64 user =
            TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_USER_MAIN"),
                                {{"USERCODE", "AHMET"}, {"SUBEIDS", QString::number(sube)}});
        // CurrentUser is global. The earlier user is parked here and moved back in TearDown, which
        // also frees the one made for the test.
        savedUser = std::move(CurrentUser);
        CurrentUser = std::make_unique<TUser>(int(user), "AHMET", "", "Ahmet", false);
        // The selections live for the program run; every test starts without one.
        TfrmCariRaporTanim::SecimListesi("frmTestCariRapor", TCariRaporSecim::Cari).clear();
    }
    // Undoes what would outlast the test: the cost centre hook, the answer to modal dialogs and
    // the session user. The hook and the user are global, so without this they would carry over
    // into later tests.
    void TearDown() override {
        Hooks().Finance.PickCostCentre = nullptr;
        prompt.Scripted().AnswerEveryModal({});
        CurrentUser = std::move(savedUser);
    }

    // The form has no parent and deletes itself after it is closed. Callers keep the result in a
    // QPointer and end with Close, not with delete.
    TfrmTestCariRapor *Show() {
        auto *form = new TfrmTestCariRapor(conn.get());
        form->show();
        return form;
    }
    // Closing only posts the deletion, and no event loop runs in a test to carry it out. Sending
    // the deferred deletes by hand destroys the form at once and sets the QPointer to null, so a
    // second window can be opened cleanly. A pointer that is already null is skipped.
    static void Close(QPointer<TfrmTestCariRapor> &AForm) {
        if (AForm)
            AForm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // sendEvent delivers the key directly, so its effect can be checked on the next line without
    // waiting for an event loop.
    static void Key(QWidget *AWidget, Qt::Key AKey) {
        AWidget->setFocus();
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
    }
    // The next account list: the rows with these codes transferred, then
    // confirmed; an empty list cancels it.
    void ChooseAccounts(const QStringList &ACodes) {
        // The codes are captured by value because the answer runs later, when the dialog opens and
        // this call has long returned. A dialog other than the account list is rejected too, so a
        // wrong window shows up as a missing selection.
        prompt.Scripted().AnswerModal([ACodes](QDialog &ADialog) {
            if (!qobject_cast<TfrmlstCari *>(&ADialog) || ACodes.isEmpty())
                return int(QDialog::Rejected);
            return ChooseRows(ADialog, "CARIKODU", ACodes);
        });
    }

    TTempHome home;
    QTemporaryDir layouts;
    TPromptScope prompt;
    std::unique_ptr<TUser> savedUser;
    qint64 depo1 = 0, depo2 = 0;
};

// An optional criterion goes to the procedure only when it is filled; what a
// clearing key or a change of kind empties is not sent.
struct TParamCase {
    // Fill works on a form that is already shown. The four texts are the echoes expected
    // afterwards, with "-1" or "0" where the criterion stays at its default.
    const char *Name;
    std::function<void(TfrmTestCariRapor &)> Fill;
    const char *CariID, *MasrafID, *GrupNo, *GrupID;
};

TEST_P(CariRaporAddon, ARunSendsTheCriteriaThatAreFilled) {
    // The cost centre picker answers with ID 5 and the name MERKEZ. The expected "5" shows that
    // the ID is sent and not the name.
    Hooks().Finance.PickCostCentre = [](QWidget *, TConnection *) {
        return std::optional<TLookupChoice>(TLookupChoice{"5", "MERKEZ"});
    };
    const std::vector<TParamCase> cases{
        {"nothing chosen", [](TfrmTestCariRapor &) {}, "-1", "-1", "0", "-1"},
        {"account and cost centre",
         [](TfrmTestCariRapor &f) {
             f.edtCariID->setText("7");
             f.edtCariKodu->setText("C7");
             f.OpenPick(f.edtMasrafMerkezi);
         },
         "7", "5", "0", "-1"},
        {"cleared with Delete and Backspace",
         [](TfrmTestCariRapor &f) {
             // Fills the ID, the code and the name of the account, then presses a key in the code
             // box alone. The name must empty as well, and the ID must fall back to -1 in the
             // echo.
             f.edtCariID->setText("7");
             f.edtCariKodu->setText("C7");
             f.edtCariAdi->setText("Yedi");
             f.OpenPick(f.edtMasrafMerkezi);
             Key(f.edtCariKodu, Qt::Key_Delete);
             Key(f.edtMasrafMerkezi, Qt::Key_Backspace);
             EXPECT_EQ(f.edtCariAdi->text(), "");
             EXPECT_EQ(f.edtMasrafMerkezi->text(), "");
         },
         "-1", "-1", "0", "-1"},
        {"special code picked",
         [](TfrmTestCariRapor &f) {
             f.cbxGrupOzelKod->setCurrentIndex(3);
             f.edtGrupOzelKodID->setText("9");
         },
         "-1", "-1", "3", "9"},
        {"kind changed after the pick",
         [](TfrmTestCariRapor &f) {
             // Picks ID 9 under kind 3 and goes back to kind 0. The ID belongs to the earlier
             // kind, so both its text and its value must go: the echo is "0" and "-1", not "0" and
             // "9".
             f.cbxGrupOzelKod->setCurrentIndex(3);
             f.edtGrupOzelKodID->setText("9");
             f.edtGrupOzelKod->setText("K9");
             f.cbxGrupOzelKod->setCurrentIndex(0);
             EXPECT_EQ(f.edtGrupOzelKod->text(), "");
         },
         "-1", "-1", "0", "-1"},
    };
    for (const TParamCase &c : cases) {
        QPointer<TfrmTestCariRapor> form = Show();
        // Ticking "all" satisfies the account check, so each case tests the optional criteria
        // alone. It is also why CARIIDS is expected to be empty below.
        form->chkTumu->setChecked(true);
        c.Fill(*form);
        ASSERT_TRUE(form->btnRaporClick())
            << c.Name << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(form->Sent("CARIID"), c.CariID) << c.Name;
        EXPECT_EQ(form->Sent("MASRAFMERKEZIID"), c.MasrafID) << c.Name;
        EXPECT_EQ(form->Sent("GRUPOZELKODNO"), c.GrupNo) << c.Name;
        EXPECT_EQ(form->Sent("GRUPOZELKODID"), c.GrupID) << c.Name;
        EXPECT_EQ(form->Sent("CARIIDS"), "") << c.Name;
        EXPECT_EQ(form->Sent("DEPOIDS"), QString::number(depo1)) << c.Name;
        Close(form);
    }
}

TEST_P(CariRaporAddon, TheAccountSelectionBelongsToTheReportKindForTheProgramRun) {
    // Made in the order A1, A2, A3 but chosen below as A3, A1, A2. The expected text follows the
    // choice, so a list sorted by code or by ID would fail.
    const qint64 a = NewCari("A1", "Bir"), b = NewCari("A2", "İki"), c = NewCari("A3", "Üç");
    QPointer<TfrmTestCariRapor> form = Show();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Cari Seçimi Yapılmamış.!");
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtWarning);

    ChooseAccounts({"A3", "A1", "A2"});
    form->btnCariList->click();
    const QString chosen = QString("%1,%2,%3").arg(c).arg(a).arg(b);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(form->Sent("CARIIDS"), chosen);
    Close(form);

    // A new window of the same report still has it.
    form = Show();
    // The account list was not opened in this window. The IDs can only come from the selection
    // kept under the form's name.
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(form->Sent("CARIIDS"), chosen);

    // "all" sends the empty list and forgets the selection.
    form->chkTumu->setChecked(true);
    ASSERT_TRUE(form->btnRaporClick());
    EXPECT_EQ(form->Sent("CARIIDS"), "");
    form->chkTumu->setChecked(false);
    // Drops the earlier calls so that the comparison below sees exactly the one refusal of this
    // run.
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Cari Seçimi Yapılmamış.!"});

    // A cancelled selection after a made one leaves none.
    ChooseAccounts({"A1"});
    // The first click stores A1 and the second one is cancelled. A cancel has to replace the
    // stored selection with nothing, or the next run would silently use A1.
    form->btnCariList->click();
    ChooseAccounts({});
    form->btnCariList->click();
    EXPECT_EQ(TfrmCariRaporTanim::SecimListesi("frmTestCariRapor", TCariRaporSecim::Cari), "");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Cari Seçimi Yapılmamış.!"});
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty());
    Close(form);
}

// A warehouse with no saved tick starts as its own report flag says; the
// menu ticks and unticks them all; none ticked refuses the run.
TEST_P(CariRaporAddon, TheWarehouseListStartsByItsFlagsAndItsMenuTicksAll) {
    // Writes each warehouse as its text with "+" or "-", in list order. D2 stands before D1, so
    // item(0) further down is D2.
    auto ticks = [](const QListWidget *AList) {
        QStringList t;
        for (int i = 0; i < AList->count(); ++i)
            t << AList->item(i)->text() + (AList->item(i)->checkState() == Qt::Checked ? "+" : "-");
        return t;
    };
    QPointer<TfrmTestCariRapor> form = Show();
    form->chkTumu->setChecked(true);
    EXPECT_EQ(ticks(form->lstDepo), QStringList({"D2-", "D1+"}));
    // Looks below the list first and then below the form, so the test holds whichever of the two
    // owns the menu actions.
    auto action = [&](const char *AName) {
        auto *a = form->lstDepo->findChild<QAction *>(AName);
        return a ? a : form->findChild<QAction *>(AName);
    };
    ASSERT_NE(action("mnuTumunuSec"), nullptr);
    EXPECT_EQ(action("mnuTumunuSec")->text(), "Tümünü Seç");
    EXPECT_EQ(action("mnuTumunuSec")->shortcut(), QKeySequence("Ctrl+U"));
    EXPECT_EQ(action("mnuSecimiTemizle")->text(), "Seçimi Temizle");
    EXPECT_EQ(action("mnuSecimiTemizle")->shortcut(), QKeySequence("Ctrl+T"));
    action("mnuTumunuSec")->trigger();
    EXPECT_EQ(ticks(form->lstDepo), QStringList({"D2+", "D1+"}));
    ASSERT_TRUE(form->btnRaporClick());
    // The IDs go in list order, so D2 comes first although it was created second.
    EXPECT_EQ(form->Sent("DEPOIDS"), QString("%1,%2").arg(depo2).arg(depo1));
    action("mnuSecimiTemizle")->trigger();
    EXPECT_FALSE(form->btnRaporClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Depo Seçimi Yapılmamış.!");
    // The saved ticks win at the next first show.
    form->lstDepo->item(0)->setCheckState(Qt::Checked);
    // D2 is left ticked and D1 not, the reverse of how the flags start them. The same picture in
    // the next window can therefore only come from the saved ticks, and these have to be written
    // by the time the window is closed.
    Close(form);
    form = Show();
    EXPECT_EQ(ticks(form->lstDepo), QStringList({"D2+", "D1-"}));
    Close(form);
}

TEST_P(CariRaporAddon, AFailedRunShowsTheErrorAndLeavesTheGridEmpty) {
    QPointer<TfrmTestCariRapor> form = Show();
    form->chkTumu->setChecked(true);
    form->edtCariAdi->setText("Yılmaz Gıda");
    form->edtIlkTarih->SetDate(QDate(2026, 2, 1));
    form->edtSonTarih->SetDate(QDate(2026, 2, 28));
    // A good run comes first, so the grid holds a row that the failing run then has to remove.
    ASSERT_TRUE(form->btnRaporClick());
    // The expected header takes the dates from the boxes themselves, which keeps it independent of
    // the regional date format.
    EXPECT_EQ(form->fReportHeader, "Yılmaz Gıda [ " + form->edtIlkTarih->text() + " - " +
                                       form->edtSonTarih->text() + " ]");
    EXPECT_EQ(form->lblInfo->text(), "");
    form->Fail = 1;
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnRaporClick());
    // The label puts "Hata : " in front of the procedure's message, while the message box shows
    // the bare text.
    EXPECT_EQ(form->lblInfo->text(), "Hata : Rapor hesaplanamadı");
    EXPECT_EQ(prompt.Scripted().Messages(), QStringList{"Rapor hesaplanamadı"});
    EXPECT_EQ(prompt.Scripted().LastMessageType(), mtError);
    EXPECT_EQ(form->Sent("CARIIDS"), "<no run>");
    Close(form);
}

// "Cari Kartı", "Stok Kartı" and "Evrak Kaydı" open the focused row's card or
// document, and nothing at all while the grid has no rows: before a run and
// after a failed one.
TEST_P(CariRaporAddon, TheGridCommandsOpenTheRowsFormsAndNothingOnAnEmptyGrid) {
    const QStringList forms{"frmCariTanim", "frmStokTanim", "frmFaturaKayitSatis"};
    // Each form name gets a plain widget with an edtID box. The opening code writes the record's
    // ID there, and that is all the test needs to see which record was asked for.
    for (const QString &name : forms)
        FormRegistry().RegisterFormFactory(name, [name](QWidget *p) {
            auto *w = new QWidget(p);
            w->setObjectName(name);
            (new QLineEdit(w))->setObjectName("edtID");
            return w;
        });
    TdmdPrj module;
    // Gives the module a connection of its own to the same database as the fixture, so the rights
    // written below through conn are found there.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    SetFormActionVisibility([](const QString &) -> std::optional<bool> { return true; });
    SetFormHost(nullptr);
    for (const QString &name : forms) {
        // The procedure returns the new form's ID, which the permission row needs. Browsing is the
        // one right granted, and it is enough to open a card or a document.
        const qint64 id = CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", name}});
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", CurrentUser->UserID()},
                  {"@FORMID", id},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", false},
                  {"@ISUPDATE", false},
                  {"@ISDELETE", false},
                  {"@ISPRINT", false}});
    }
    // A form that was never opened has no instance and is left out, so an empty list means that
    // nothing opened.
    auto opened = [&] {
        QStringList out;
        for (const QString &name : forms)
            if (QWidget *w = FormRegistry().Instance(name))
                out << name + "=" + w->findChild<QLineEdit *>("edtID")->text();
        return out;
    };
    auto runAll = [](TfrmTestCariRapor &AForm) {
        AForm.mnuCariKartiClick();
        AForm.mnuStokKartiClick();
        AForm.mnuEvrakKaydiClick();
    };

    QPointer<TfrmTestCariRapor> form = Show();
    form->chkTumu->setChecked(true);
    runAll(*form);
    EXPECT_EQ(opened(), QStringList());
    form->Fail = 1;
    EXPECT_FALSE(form->btnRaporClick());
    runAll(*form);
    EXPECT_EQ(opened(), QStringList());

    // Forgets the error message of the failing run. The check for no messages at the end then
    // speaks of the good run and the three commands alone.
    prompt.Scripted().ClearCalls();
    form->Fail = 0;
    form->edtCariID->setText("12");
    ASSERT_TRUE(form->btnRaporClick());
    // The commands work on the focused row, so the focus is set before they are called.
    form->grdListDBTableView1->FocusRow(0);
    runAll(*form);
    // 12 went through the account criterion and came back in CARIID; 7 and 9 are the fixed stock
    // and document of the echoed row. Movement type 2 leads to the sales invoice form.
    EXPECT_EQ(opened(),
              QStringList({"frmCariTanim=12", "frmStokTanim=7", "frmFaturaKayitSatis=9"}));
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join("|").toStdString();
    Close(form);
    // The registry outlives the test. The instances go first and then their factories, so later
    // tests do not meet these plain widgets under the real form names.
    for (const QString &name : forms) {
        delete FormRegistry().Instance(name);
        FormRegistry().RemoveFormFactory(name);
    }
    SetFormActionVisibility({});
}

CARI_MAIN_BACKENDS(CariRaporAddon);
} // namespace
