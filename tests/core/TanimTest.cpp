/*
 * Runs a small definition form derived from TfrmTanim against each test database backend, and then
 * tests the number, date and lookup edits by themselves. The fixture prepares a database, a user,
 * a catalogue action for the form and hooks that record what the form asks for; prompts are
 * scripted and recorded too. A test first stores rights, settings and records and then creates the
 * form, because the form takes its rights and usually moves to its last record at creation. It
 * then presses buttons or keys and compares the card, the tables and the recorded messages. The
 * hooks, the action list and CurrentUser are shared by the whole process, so TearDown resets them.
 */
#include "core/forms/Tanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "core/hooks/Hooks.h"
#include "core/record/LogWindow.h"
#include "core/record/RecordInfo.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
const QString kTable = QStringLiteral("TBL_TANIM_DENEME");
const QString kFormName = QStringLiteral("frmTanimDeneme");
const QString kCaption = QStringLiteral("Deneme Tanımları");
// AddCodeSeries writes a user list with 7 in it; changing this number alone would leave the user
// outside the series.
constexpr int kUser = 7;

// A table of its own for a definition form under test, with print procedures
// and a delete that refuses a row in use.
void RegisterTanimDenemeDatabase() {
    // The schema and the procedure catalogue live as long as the process, while SetUp calls this
    // before each test, so the registration runs once.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The unique index on ADI is what makes a second record with the same name fail, which the
    // failed save test relies on.
    TSchema::Company().AddTable({kTable,
                                 {TColumnDef{QStringLiteral("KOD"), TColumnType::Text, 20},
                                  TColumnDef{QStringLiteral("ADI"), TColumnType::Text, 30}},
                                 {TIndexDef{{QStringLiteral("ADI")}, true}}});
    const TTableDef &table = *TSchema::Company().Table(kTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    // This supplies the insert, update and list procedures that the form and the tests call by
    // name.
    RegisterCrudProcedures(table, cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_TANIM_DENEME_DELETE"),
        {TProcParamDef{QStringLiteral("@ID"), TParamType::Integer, QVariant(), false, false}},
        [](TProcContext &ctx) {
            const TDataSet row = QueryToDataSet(
                ctx.Conn, QStringLiteral("SELECT KOD FROM TBL_TANIM_DENEME WHERE ID = ?"),
                {ctx.Param(QStringLiteral("@ID"))});
            // A row whose code is KILITLI plays the record in use. Raise has to leave the
            // procedure, since the delete below follows without a return. An ID without a row
            // passes this check.
            if (!row.IsEmpty() && row.FieldByName(QStringLiteral("KOD")).AsString() == "KILITLI")
                ctx.Raise(QStringLiteral("Kayıt kullanımda"));
            TableWriter::Delete(ctx.Conn, *TSchema::Company().Table(kTable),
                                ctx.Int64(QStringLiteral("@ID")));
        }});
    cat.Register(TProcDef{
        QStringLiteral("SP_TANIM_DENEME_YAZDIR"),
        {TProcParamDef{QStringLiteral("@ID"), TParamType::Integer, QVariant(), false, false}},
        [](TProcContext &ctx) {
            ctx.Select(QStringLiteral("SELECT KOD, ADI FROM TBL_TANIM_DENEME WHERE ID = ?"),
                       {ctx.Param(QStringLiteral("@ID"))});
        },
        true});
    // The row is built in memory, so this procedure gives one row whatever the tables hold, and it
    // takes no parameter although the form prints a record.
    cat.Register(TProcDef{QStringLiteral("SP_TANIM_DENEME_FIRMA"),
                          {},
                          [](TProcContext &ctx) {
                              TDataSet set({QStringLiteral("FIRMA")});
                              set.AddRow({QStringLiteral("Deneme A.Ş.")});
                              ctx.AddResult(std::move(set));
                          },
                          true});
    // It fails on every call, which lets a print design fail after an earlier procedure of its
    // list was opened.
    cat.Register(TProcDef{QStringLiteral("SP_TANIM_DENEME_HATA"),
                          {},
                          [](TProcContext &ctx) { ctx.Raise(QStringLiteral("Veri yok")); },
                          true});
}

// A definition card made the way every derived card is made. Its save is the
// base's checks, then its own validation, then the base's save transaction;
// the two halves can also be run apart to interleave two workstations.
class TfrmTanimDeneme : public TfrmTanim {
public:
    // The choices are passed to the constructor because FormCreate runs at its end; setting them
    // on a finished form would come too late for the first move and the rights.
    struct TOptions {
        bool WithKod = true;
        bool OneRecord = false;
        TFilter Filter;
        bool PrintDisabledByDesign = false;
    };
    TfrmTanimDeneme(TConnection *AConn, const TOptions &AOptions) : TfrmTanim(nullptr, AConn) {
        setObjectName(kFormName);
        setWindowTitle(kCaption);
        // The name goes without the TBL_ prefix of the real table. The record information window
        // receives it in this short form.
        fTableName = QStringLiteral("TANIM_DENEME");
        edtKod = new QLineEdit(pnlFields);
        edtAdi = new QLineEdit(pnlFields);
        edtLookup = new TLookupEdit(pnlFields);
        // Without a code control the form writes no change log rows and its log button is off. The
        // edit itself exists in both cases, because Clear and the scroll handler use it.
        if (AOptions.WithKod)
            fKodComp = edtKod;
        // The value 2 hides the grid and makes the list hold the current record alone.
        if (AOptions.OneRecord)
            fGridVisible = 2;
        fWhereCondition = AOptions.Filter;
        // This has to happen before FormCreate applies the rights, so that a test can see that a
        // granted print right does not switch the button on again.
        if (AOptions.PrintDisabledByDesign)
            btnPrint->setEnabled(false);
        spBrowse->SetProcedureName(QStringLiteral("SP_TANIM_DENEME_LIST;1"));
        // FormCreate comes last because it uses the names, the filter and the list procedure set
        // above. Called from here and not from the base's constructor, it reaches this class's
        // overrides, which need the edits to exist already.
        FormCreate();
    }

    void Clear() override {
        TfrmTanim::Clear();
        edtKod->clear();
        edtAdi->clear();
    }
    // Copies the current row into the edits after each move. With a closed list or no current row
    // there is nothing to read, so the edits stay as the base left them.
    void spBrowseAfterScroll() override {
        TfrmTanim::spBrowseAfterScroll();
        if (!spBrowse->Active() || spBrowse->Eof())
            return;
        edtKod->setText(spBrowse->FieldByName(QStringLiteral("KOD")).AsString());
        edtAdi->setText(spBrowse->FieldByName(QStringLiteral("ADI")).AsString());
        // Keeps the code as it was stored, so that it is still known after the user types another
        // one.
        fOncekiKod = edtKod->text();
    }
    // Replaces the search by a counter, so that the F10 test can see the press without a search
    // window opening.
    void btnSearchClick() override { ++SearchPressed; }

    // The qualified call runs the base's checks directly. A plain btnSaveClick() would dispatch to
    // the override below, which calls Checks(), and recurse without end.
    bool Checks() { return TfrmTanim::btnSaveClick(); }
    bool Write() {
        // Counted before the validation, so the number tells whether the checks let the save
        // through even when the name is then refused.
        ++OwnPartRan;
        // A name made of blanks counts as empty, but an accepted name is stored as typed, without
        // trimming.
        if (edtAdi->text().trimmed().isEmpty()) {
            Prompt().ErrorBox(QStringLiteral("Adı Boş Geçilemez.!"));
            return false;
        }
        // SaveRecord runs the function inside its transaction and puts the given text before the
        // error message. The function reads the edits when it runs: the automatic code in edtKod
        // may have changed since Checks(), and the stored row must carry the final one.
        return SaveRecord(QStringLiteral("Deneme Kaydedilemedi.!\r\nHata : "), [this] {
            // An empty ID edit is what marks a new record, here and in the base's checks.
            const bool isNew = edtID->text().isEmpty();
            spDo->SetProcedureName(isNew ? QStringLiteral("SP_TANIM_DENEME_INSERT;1")
                                         : QStringLiteral("SP_TANIM_DENEME_UPDATE;1"));
            // The parameters belong to the procedure just chosen, so they are refreshed after the
            // name is set and before they are filled.
            spDo->Parameters.Refresh();
            if (!isNew)
                spDo->ParamByName(QStringLiteral("@ID")) = edtID->text().toLongLong();
            spDo->ParamByName(QStringLiteral("@KOD")) = edtKod->text();
            spDo->ParamByName(QStringLiteral("@ADI")) = edtAdi->text();
            spDo->ExecProc();
        });
    }
    bool btnSaveClick() override {
        ++SavePressed;
        // The short circuit keeps Write() from running after a refusal; a refused save leaves
        // OwnPartRan at 0.
        return Checks() && Write();
    }

    QLineEdit *edtKod;
    QLineEdit *edtAdi;
    TLookupEdit *edtLookup;
    int SavePressed = 0;
    int OwnPartRan = 0;
    int SearchPressed = 0;
};

// A form that frees itself when closed is held by a guarded pointer.
struct TFormHolder {
    // The pointer turns null by itself when the form is destroyed, so a form closed with Esc is
    // not deleted a second time by the destructor.
    QPointer<TfrmTanimDeneme> Form;
    explicit TFormHolder(TfrmTanimDeneme *AForm) : Form(AForm) {}
    ~TFormHolder() { delete Form.data(); }
    TfrmTanimDeneme *operator->() const { return Form.data(); }
};

// Gives each test a new database on the backend under test, a connection logged in as kUser and a
// catalogue action for the form. It creates no form: a test stores its data first and then calls
// NewForm().
class Tanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterTanimDenemeDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AHMET", "", "Ahmet", false);
        // The ID of the form's row ties together the action, the rights, the code series, the
        // print designs and the log rows.
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", kFormName}}));
        // The action is a child of owner and is freed with the fixture; taking it out of the list
        // in TearDown does not delete it.
        action = new TKemviraAction(&owner);
        action->SetFormName(kFormName);
        action->fFormID = formId;
        ActionList().Assign({action});
        // Stands in for the check that the user is still logged in. An empty loginRefusal accepts;
        // otherwise the refusal is joined with the caller's words, such as "ÇIKARILDINIZ " and
        // "SİLME İŞLEMİ YAPILAMAZ.!!!". The words are recorded in both cases, so a test can see
        // whether the check was reached.
        Hooks().Session.LoginRowCheck = [this](const QString &AWords) {
            loginWords << AWords;
            if (loginRefusal.isEmpty())
                return true;
            ShowMessageForm(loginRefusal + AWords, mtWarning);
            return false;
        };
        // The two openers record what they were asked to show instead of opening windows.
        SetLogWindowOpener([this](int AFormID) { logOpened << AFormID; });
        SetRecordInfoOpener([this](const QString &ATable, const QString &AID) {
            recordInfoOpened << ATable + QLatin1Char('/') + AID;
        });
    }
    void TearDown() override {
        // The hooks set in SetUp capture this fixture, and the print hooks capture locals of a
        // test. Left in place they would point at destroyed objects when the next test runs. One
        // test also calls this by hand between its cases, so it must allow repeated runs.
        ActionList().Assign({});
        Hooks().Session.LoginRowCheck = [](const QString &) { return true; };
        SetLogWindowOpener({});
        SetRecordInfoOpener({});
        Hooks().Print.Report = nullptr;
        Hooks().Print.MailReport = nullptr;
        CurrentUser.reset();
    }

    // The caller owns the form and normally puts it in a TFormHolder. Passing a second connection
    // makes the form act as another workstation.
    TfrmTanimDeneme *NewForm(TfrmTanimDeneme::TOptions AOptions = {},
                             TConnection *AConn = nullptr) {
        return new TfrmTanimDeneme(AConn ? AConn : conn.get(), AOptions);
    }
    // Writes the user's rights row for the form, with browsing allowed in each case. It has to run
    // before NewForm(), because a form keeps the rights it found at creation.
    void Grant(bool insert, bool update, bool del, bool print) {
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser},
                  {"@FORMID", formId},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", update},
                  {"@ISDELETE", del},
                  {"@ISPRINT", print}});
    }
    void GrantAll() { Grant(true, true, true, true); }
    // A special right takes two rows: the named right itself, whose new ID is returned, and the
    // user's value "1" for that ID.
    void GrantSpecial(const QString &AName) {
        const qint64 right = CallProc(*conn, "SP_USER_SETTINGS_INSERT;1",
                                      {{"@NAME", AName}, {"@DESCRIPTION", AName}});
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_SETTINGS_PERMISSION_INSERT;1",
                 {{"@USERID", kUser}, {"@SETTINGSID", right}, {"@VALUE", "1"}});
    }
    void SetSetting(const QString &AName, const QString &AValue) {
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", AName}, {"@VALUE", AValue}});
    }
    qint64 AddRecord(const QString &AKod, const QString &AAdi) {
        return CallProc(*conn, "SP_TANIM_DENEME_INSERT;1", {{"@KOD", AKod}, {"@ADI", AAdi}});
    }
    // A series is a prefix, the next number and the width the number is padded to: "A", "7" and 3
    // give the code A007. The user list holds 3 and 7, so the form has to find its user inside a
    // list.
    void AddCodeSeries(const QString &ASeri, const QString &ANumber, int ALength) {
        conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                                  "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
                   {formId, QStringLiteral("3,7"), ASeri, ANumber, ALength})
            .finish();
    }
    // Reads the number the series will give next: after A007 was taken it is 8.
    QString SeriesNumber() {
        return Value(QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"),
                     {formId});
    }
    QString Value(const QString &sql, std::vector<QVariant> binds = {}) {
        TQuery q(conn.get());
        q.SetSQL(sql);
        for (const QVariant &v : binds)
            q.AddValue(v);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<none>")
                           : q.Data().Value(0, q.Data().Columns().at(0)).AsString();
    }
    // The order by ID is the order of insertion, so the last entry is the record saved last.
    QStringList Codes() {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT KOD FROM TBL_TANIM_DENEME ORDER BY ID"));
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("KOD")).AsString();
        return out;
    }
    // Builds the title with its record count, for example "Deneme Tanımları [ Kayıt Sayısı : 3 ]"
    // for 3.
    QString Caption(int ACount) const {
        return kCaption + QStringLiteral(" [ Kayıt Sayısı : ") + QString::number(ACount) +
               QStringLiteral(" ]");
    }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    QObject owner;
    TKemviraAction *action = nullptr;
    QString loginRefusal;
    QStringList loginWords;
    QList<int> logOpened;
    QStringList recordInfoOpened;
};

TScriptedPrompt &Scripted(TPromptScope &scope) {
    return scope.Scripted();
}

// ---------------------------------------------------------------------------
// Navigation

TEST_P(Tanim, AnEmptyTableClearsTheFormAndCountsNoRecord) {
    TFormHolder form(NewForm());
    EXPECT_EQ(form->windowTitle(), Caption(0));
    EXPECT_TRUE(form->edtID->text().isEmpty());
    // None of the moves may fill the card or raise a message when there is no record to go to.
    for (QPushButton *b : {form->btnFirst, form->btnPrior, form->btnNext, form->btnLast}) {
        b->click();
        EXPECT_TRUE(form->edtID->text().isEmpty());
        EXPECT_TRUE(form->edtKod->text().isEmpty());
    }
    EXPECT_EQ(form->windowTitle(), Caption(0));
    EXPECT_TRUE(Scripted(prompt).Calls().empty()) << Scripted(prompt).LastMessage().toStdString();
}

TEST_P(Tanim, TheButtonsMoveThroughTheRecordsAndTheGridFollows) {
    const qint64 a = AddRecord("A", "Bir");
    const qint64 b = AddRecord("B", "İki");
    const qint64 c = AddRecord("C", "Üç");
    TFormHolder form(NewForm());
    EXPECT_EQ(form->windowTitle(), Caption(3));
    EXPECT_EQ(form->edtID->text().toLongLong(), c) << "a card opens on its last record";

    // The buttons are held as member pointers so that the steps can be a plain table. The repeated
    // Next on C and Prior on A show that a move past either end stays there and does not wrap
    // round.
    struct Move {
        QPushButton *TfrmTanim::*Button;
        qint64 Expected;
        const char *Kod;
    } moves[] = {{&TfrmTanim::btnFirst, a, "A"}, {&TfrmTanim::btnNext, b, "B"},
                 {&TfrmTanim::btnNext, c, "C"},  {&TfrmTanim::btnNext, c, "C"},
                 {&TfrmTanim::btnPrior, b, "B"}, {&TfrmTanim::btnPrior, a, "A"},
                 {&TfrmTanim::btnPrior, a, "A"}, {&TfrmTanim::btnLast, c, "C"}};
    int step = 0;
    for (const Move &m : moves) {
        (form.Form->*m.Button)->click();
        EXPECT_EQ(form->edtID->text().toLongLong(), m.Expected) << "step " << step;
        EXPECT_EQ(form->edtKod->text(), QString::fromLatin1(m.Kod)) << "step " << step;
        // The focused grid row has to be the card's record after each step, also after a step that
        // moved nowhere.
        EXPECT_EQ(form->grdList->Model()->Value(form->grdList->FocusedRow(), "ID").toLongLong(),
                  m.Expected)
            << "step " << step;
        ++step;
    }
    form->FindID(QString::number(b));
    EXPECT_EQ(form->edtKod->text(), QStringLiteral("B"));

    // Choosing a row in the grid shows that record.
    form->grdList->FocusRow(0, true);
    EXPECT_EQ(form->edtID->text().toLongLong(), a);
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("Bir"));
}

TEST_P(Tanim, ARecordAnotherWorkstationAddedIsReachedAndCounted) {
    AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    // The second connection adds a row the form has not loaded. Last must therefore look in the
    // table and refresh the list and the count, not just go to the end of the rows it has.
    auto other = db->Connect();
    const qint64 added =
        CallProc(*other, "SP_TANIM_DENEME_INSERT;1", {{"@KOD", "Y"}, {"@ADI", "Yeni"}});
    form->btnLast->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), added);
    EXPECT_EQ(form->edtKod->text(), QStringLiteral("Y"));
    EXPECT_EQ(form->windowTitle(), Caption(2));
}

TEST_P(Tanim, TheWhereConditionRestrictsTheMovesAndTheCount) {
    const qint64 a1 = AddRecord("A1", "Bir");
    AddRecord("B1", "İki");
    const qint64 a2 = AddRecord("A2", "Üç");
    AddRecord("B2", "Dört");
    TfrmTanimDeneme::TOptions options;
    // The filter keeps A1 and A2, so the count is 2. B1 lies between them and B2 after them, which
    // tests both a skipped row and a last record that is not the table's last.
    options.Filter = {
        TFilterCondition{QStringLiteral("KOD"), QStringLiteral("LIKE"), QStringLiteral("A%")}};
    TFormHolder form(NewForm(options));
    EXPECT_EQ(form->windowTitle(), Caption(2));
    EXPECT_EQ(form->edtID->text().toLongLong(), a2);
    form->btnFirst->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), a1);
    form->btnNext->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), a2);
    // B2 has a higher ID but fails the filter, so Next stays on A2.
    form->btnNext->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), a2);
}

TEST_P(Tanim, ASecondListMovesOnItsOwnAndLeavesTheCardAlone) {
    const qint64 a = AddRecord("A1", "Bir");
    const qint64 b = AddRecord("B1", "İki");
    const qint64 c = AddRecord("A2", "Üç");
    TFormHolder form(NewForm());
    const QString caption = form->windowTitle();
    // Navigation works on the list it is given and returns the ID it reached. From A1, Next under
    // the filter skips B1 and reaches A2; from A2, Prior without a filter reaches B1.
    TStoredProc sub(conn.get());
    sub.SetProcedureName("SP_TANIM_DENEME_LIST;1");
    const TFilter onlyA{TFilterCondition{"KOD", "LIKE", "A%"}};

    EXPECT_EQ(form->Navigation(ntFirst, kTable, QString(), onlyA, sub), a);
    EXPECT_EQ(sub.FieldByName("ID").AsLargeInt(), a);
    EXPECT_EQ(form->Navigation(ntNext, kTable, QString::number(a), onlyA, sub), c);
    EXPECT_EQ(sub.FieldByName("KOD").AsString(), QStringLiteral("A2"));
    EXPECT_EQ(form->Navigation(ntPrior, kTable, QString::number(c), {}, sub), b);
    EXPECT_EQ(sub.FieldByName("KOD").AsString(), QStringLiteral("B1"));

    const TFilter none{TFilterCondition{"KOD", "=", "YOK"}};
    // When no row fits, the result is 0 and neither the card nor its title may change.
    EXPECT_EQ(form->Navigation(ntLast, kTable, QString(), none, sub), 0);
    EXPECT_EQ(form->edtID->text().toLongLong(), c) << "the card stays on its record";
    EXPECT_EQ(form->edtKod->text(), QStringLiteral("A2"));
    EXPECT_EQ(form->windowTitle(), caption);
}

TEST_P(Tanim, OneRecordModeHoldsOnlyTheCurrentRecord) {
    GrantAll();
    const qint64 a = AddRecord("A", "Bir");
    AddRecord("B", "İki");
    const qint64 c = AddRecord("C", "Üç");
    TfrmTanimDeneme::TOptions options;
    options.OneRecord = true;
    TFormHolder form(NewForm(options));
    EXPECT_TRUE(form->grdList->isHidden());
    EXPECT_EQ(form->edtID->text().toLongLong(), c);
    // The list holds one row while the title still counts three, so the count comes from the table
    // and not from the loaded rows.
    EXPECT_EQ(form->spBrowse->RecordCount(), 1);
    form->btnFirst->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), a);
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("Bir"));
    EXPECT_EQ(form->spBrowse->RecordCount(), 1);
    EXPECT_EQ(form->windowTitle(), Caption(3));

    // Cancel brings the stored values back in this mode too.
    form->edtAdi->setText("Değişti");
    form->btnCancel->click();
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("Bir"));
    EXPECT_EQ(form->spBrowse->RecordCount(), 1);
}

TEST_P(Tanim, WithANewRecordAfterEachSaveTheCardStartsEmpty) {
    AddRecord("A", "Bir");
    // The setting is stored before the form is created, since it decides whether the form moves to
    // a record at that point.
    SetSetting("KAYITSONRASIYENIKAYIT", "1");
    TFormHolder form(NewForm());
    // No move at creation: the caption has no count yet.
    EXPECT_EQ(form->windowTitle(), kCaption);
    // The text is put in before the form is shown, to prove that showing it clears the card.
    form->edtKod->setText("yazılan");
    form->show();
    EXPECT_TRUE(form->edtID->text().isEmpty());
    EXPECT_TRUE(form->edtKod->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Rights

TEST_P(Tanim, TheCatalogueActionGivesTheFormItsIdAndNarrowsTheButtons) {
    // The rights are update and print without insert and delete. Save and Cancel stay on, because
    // the update right alone is enough for them.
    Grant(false, true, false, true);
    TfrmTanimDeneme::TOptions options;
    options.PrintDisabledByDesign = true;
    TFormHolder form(NewForm(options));
    EXPECT_EQ(form->fFormID, formId);
    EXPECT_TRUE(form->fCanUpdate);
    EXPECT_FALSE(form->btnNew->isEnabled());
    EXPECT_TRUE(form->btnSave->isEnabled());
    EXPECT_TRUE(form->btnCancel->isEnabled());
    EXPECT_FALSE(form->btnDelete->isEnabled());
    EXPECT_FALSE(form->btnPrint->isEnabled()) << "a button the form disabled stays disabled";
    // Mailing follows the print right and not the state of the print button, so it stays on
    // although the design switched printing off.
    EXPECT_TRUE(form->btnMail->isEnabled());
    EXPECT_TRUE(form->btnLog->isEnabled());

    // Without an action of its name the form keeps its buttons and has no ID.
    ActionList().Assign({});
    TFormHolder loose(NewForm());
    // With no action the ID is -1 and fCanUpdate stays false, yet the buttons are left as
    // designed. This differs from a known form whose user has no rights row.
    EXPECT_EQ(loose->fFormID, -1);
    EXPECT_FALSE(loose->fCanUpdate);
    for (QPushButton *b : {loose->btnNew, loose->btnSave, loose->btnDelete, loose->btnPrint})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_P(Tanim, WithoutAnyRightRowEveryWritingButtonIsOff) {
    // The action exists but Grant() was not called. A missing rights row counts as no rights, so
    // these buttons go off.
    TFormHolder form(NewForm());
    for (QPushButton *b : {form->btnNew, form->btnSave, form->btnCancel, form->btnDelete,
                           form->btnPrint, form->btnMail})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(form->fCanUpdate);
}

// ---------------------------------------------------------------------------
// The save checks

struct TSaveCase {
    const char *Name;
    // These two come from the ordinary rights row. SpecialRight below is the separate UPDATEYETKI
    // right, which can replace a missing update right.
    bool InsertRight, UpdateRight;
    bool ExistingRecord;
    bool LoginRefuses;
    bool SpecialRight;
    std::optional<bool> PasswordAnswer; // none: must not be asked
    const char *Refusal;                // nullptr: the save goes through
};

TEST_P(Tanim, TheSaveChecksRefuseInTheirOrderWithTheirTexts) {
    // Several cases break two rules at once to fix the order: a new record needs the insert right
    // first, then the login row is checked, and for an existing record the update right comes
    // last. Without that right UPDATEYETKI allows the save, and without both the password is
    // asked.
    const TSaveCase cases[] = {
        {"new without insert right, login gone too",
         false,
         true,
         false,
         true,
         false,
         {},
         "Yeni Kayıt Hakkınız Bulunmamaktadır.!"},
        {"new, login gone",
         true,
         false,
         false,
         true,
         false,
         {},
         "ÇIKARILDINIZ KAYIT İŞLEMİ YAPILAMAZ.!!!"},
        {"existing, login gone, no update right",
         true,
         false,
         true,
         true,
         false,
         {},
         "ÇIKARILDINIZ KAYIT İŞLEMİ YAPILAMAZ.!!!"},
        {"existing, no update right, password refused", true, false, true, false, false, false,
         "Belge Düzenleme Yetkiniz Yok.!"},
        {"existing, no update right, password given", true, false, true, false, false, true,
         nullptr},
        {"existing, no update right, UPDATEYETKI held",
         true,
         false,
         true,
         false,
         true,
         {},
         nullptr},
        {"existing, update right", false, true, true, false, false, {}, nullptr},
        {"new, insert right only", true, false, false, false, false, {}, nullptr},
    };
    for (const TSaveCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new database, because rights and records of the case before
        // would change its result. The test framework runs SetUp and TearDown once per test, so
        // they are called by hand here.
        TearDown();
        db.reset();
        SetUp();
        // SetUp does not empty this list, so words from the case before would otherwise be
        // counted.
        loginWords.clear();
        Grant(c.InsertRight, c.UpdateRight, true, true);
        if (c.SpecialRight)
            GrantSpecial("UPDATEYETKI");
        const qint64 id = AddRecord("K1", "Eski");
        TFormHolder form(NewForm());
        // Clearing the card empties the ID and makes the save an insert. Otherwise the card stands
        // on K1, the last record, which it opened on.
        if (!c.ExistingRecord)
            form->Clear();
        else
            ASSERT_EQ(form->edtID->text().toLongLong(), id);
        form->edtAdi->setText("Yeni Ad");
        loginRefusal = c.LoginRefuses ? QStringLiteral("ÇIKARILDINIZ ") : QString();
        // A case that expects no question still refuses one here, and Asked() below then shows
        // that it was asked.
        TAuthorizedPasswordScope password(
            [&](const QString &) { return c.PasswordAnswer.value_or(false); });
        Scripted(prompt).ClearCalls();

        const bool saved = form->btnSaveClick();

        EXPECT_EQ(saved, c.Refusal == nullptr);
        EXPECT_EQ(password.Asked(), c.PasswordAnswer ? QStringList{"UPDATEYETKI"} : QStringList());
        // The list stays empty just for a new record without the insert right. An existing record
        // saved with the update right alone still has its login row read.
        EXPECT_EQ(loginWords.isEmpty(), !c.InsertRight && !c.ExistingRecord)
            << "the login row is read after the insert right only";
        if (c.Refusal) {
            EXPECT_EQ(Scripted(prompt).Messages(), QStringList{QString::fromUtf8(c.Refusal)});
            EXPECT_EQ(Scripted(prompt).LastMessageType(), mtWarning);
            EXPECT_EQ(form->OwnPartRan, 0) << "the form's own part never runs after a refusal";
            EXPECT_EQ(Value("SELECT ADI FROM TBL_TANIM_DENEME WHERE ID = ?", {id}),
                      QStringLiteral("Eski"));
        } else {
            // An accepted save reads the login row exactly once.
            EXPECT_EQ(loginWords, QStringList{"KAYIT İŞLEMİ YAPILAMAZ.!!!"});
            // Counting by the new name fits both an insert and an update: one row has to carry it.
            EXPECT_EQ(Value("SELECT COUNT(*) FROM TBL_TANIM_DENEME WHERE ADI = 'Yeni Ad'"),
                      QStringLiteral("1"));
        }
    }
}

TEST_P(Tanim, EachFormKeepsTheUpdateRightItWasCreatedWith) {
    Grant(true, false, true, true);
    AddRecord("K1", "Eski");
    TFormHolder first(NewForm());
    // The right is changed in the table after the first form was created, so the two forms on the
    // same connection hold different rights.
    conn->Exec(QStringLiteral("UPDATE TBL_USER_PERMISSION SET ISUPDATE = ? WHERE USERID = ?"),
               {1, kUser})
        .finish();
    TFormHolder second(NewForm());
    EXPECT_TRUE(second->fCanUpdate);
    EXPECT_FALSE(first->fCanUpdate);

    TAuthorizedPasswordScope password([](const QString &) { return false; });
    first->edtAdi->setText("Birinci");
    EXPECT_FALSE(first->btnSaveClick());
    EXPECT_EQ(password.Asked(), QStringList{"UPDATEYETKI"});
    EXPECT_TRUE(second->btnSaveClick());
    // The count stays at 1: the second form saved with its own right and did not ask for the
    // password.
    EXPECT_EQ(password.Asked().size(), 1);
}

// ---------------------------------------------------------------------------
// Automatic codes

TEST_P(Tanim, AnAutomaticCodeIsTakenOnlyForANewRecordWithAnEmptyCode) {
    GrantAll();
    SetSetting("OTOMATIKKOD", "1");
    // The next code of this series is A007: the number 7 padded to three digits after the prefix.
    AddCodeSeries("A", "7", 3);
    TFormHolder form(NewForm());

    // A code typed by the user stays and the series does not move.
    form->btnNew->click();
    form->edtKod->setText("ELLE");
    form->edtAdi->setText("Elle");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(SeriesNumber(), QStringLiteral("7"));

    // An empty code takes the series' next code.
    form->btnNew->click();
    form->edtAdi->setText("Otomatik");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Codes(), (QStringList{"ELLE", "A007"}));
    EXPECT_EQ(SeriesNumber(), QStringLiteral("8"));
    EXPECT_EQ(form->edtKod->text(), QStringLiteral("A007")) << "the card shows the saved record";
    // The typed code ELLE left an insert row in the log too; the descending order picks the row of
    // the automatic code.
    EXPECT_EQ(Value("SELECT YENIKOD FROM TBL_LOG WHERE ISLEMTIPI = 'I' ORDER BY ID DESC"),
              QStringLiteral("A007"));

    // A saved record keeps its (empty) code.
    form->edtKod->clear();
    // The record has an ID now, so its empty code is stored as it is: the row A007 becomes "" and
    // the series stays at 8.
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(SeriesNumber(), QStringLiteral("8"));
    EXPECT_EQ(Codes(), (QStringList{"ELLE", ""}));

    // Without the company setting nothing is taken.
    conn->Exec(QStringLiteral("UPDATE TBL_SETTINGS SET VALUE = '0' WHERE NAME = 'OTOMATIKKOD'"))
        .finish();
    form->btnNew->click();
    form->edtAdi->setText("Ayarsız");
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(SeriesNumber(), QStringLiteral("8"));
    // This form's validation looks at the name alone, so a new record may be saved with an empty
    // code.
    EXPECT_EQ(Codes().last(), QString());
}

TEST_P(Tanim, WithoutASeriesForTheFormTheFormsOwnValidationDecides) {
    GrantAll();
    SetSetting("OTOMATIKKOD", "1");
    TFormHolder form(NewForm());
    form->btnNew->click();
    form->edtAdi->setText("Serisiz");
    ASSERT_TRUE(form->btnSaveClick());
    // A missing series is no error: the checks pass, and the form's validation accepts the empty
    // code.
    EXPECT_EQ(Codes(), QStringList{QString()});
    EXPECT_EQ(form->OwnPartRan, 1);
}

TEST_P(Tanim, ASeriesStandingAtZeroStopsTheSaveWithTheRulesText) {
    GrantAll();
    SetSetting("OTOMATIKKOD", "1");
    AddCodeSeries("A", "0", 3);
    TFormHolder form(NewForm());
    form->btnNew->click();
    form->edtAdi->setText("Sıfır");
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(Scripted(prompt).Messages(),
              QStringList{"Belge Numarası Sıfır Yada Sıfırdan Küçük Olamaz.!"});
    EXPECT_EQ(Scripted(prompt).LastMessageType(), mtError);
    // The rule stops the save in the checks, so neither the form's own part nor an insert runs.
    EXPECT_EQ(form->OwnPartRan, 0);
    EXPECT_EQ(CountRows(*conn, kTable), 0);
}

TEST_P(Tanim, TwoWorkstationsNeverGetTheSameCode) {
    GrantAll();
    SetSetting("OTOMATIKKOD", "1");
    AddCodeSeries("FA", "125", 6);
    // The second connection has a session of its own and needs the user set there as well.
    auto second = db->Connect();
    second->Session().UserID = kUser;
    TFormHolder one(NewForm({}, conn.get()));
    TFormHolder two(NewForm({}, second.get()));
    for (TfrmTanimDeneme *f : {one.Form.data(), two.Form.data()}) {
        f->btnNew->click();
        f->edtAdi->setText(f == one.Form ? "Birinci" : "İkinci");
    }
    // Both are offered the same number before either saves.
    ASSERT_TRUE(one->Checks());
    // The checks show a number without reserving it, so both cards read FA000125, the number 125
    // padded to six digits.
    ASSERT_TRUE(two->Checks());
    EXPECT_EQ(one->edtKod->text(), QStringLiteral("FA000125"));
    EXPECT_EQ(two->edtKod->text(), QStringLiteral("FA000125"));
    ASSERT_TRUE(one->Write());
    // The first save moved the series to 126, so this save must take a new number inside its
    // transaction. It stores FA000126, shows that code on the card and leaves the series at 127.
    ASSERT_TRUE(two->Write());
    EXPECT_EQ(Codes(), (QStringList{"FA000125", "FA000126"}));
    EXPECT_EQ(two->edtKod->text(), QStringLiteral("FA000126"));
    EXPECT_EQ(SeriesNumber(), QStringLiteral("127"));
}

TEST_P(Tanim, AFailedSaveGivesItsNumberBack) {
    GrantAll();
    SetSetting("OTOMATIKKOD", "1");
    AddCodeSeries("A", "1", 4);
    AddRecord("VAR", "Aynı");
    TFormHolder form(NewForm());
    form->btnNew->click();
    form->edtAdi->setText("Aynı"); // the name is unique: the insert fails
    EXPECT_FALSE(form->btnSaveClick());
    ASSERT_EQ(Scripted(prompt).CallsOf(TPromptCall::TKind::ErrorBox).size(), 1u);
    EXPECT_TRUE(Scripted(prompt).LastMessage().startsWith("Deneme Kaydedilemedi.!\r\nHata : "));
    // The number is taken in the same transaction as the insert, so the rollback returns the
    // series to 1.
    EXPECT_EQ(SeriesNumber(), QStringLiteral("1"));
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("Aynı")) << "the typed values stay";

    form->edtAdi->setText("Başka");
    ASSERT_TRUE(form->btnSaveClick());
    // The retry gets the number the failed save gave back, so the codes have no gap.
    EXPECT_EQ(Codes(), (QStringList{"VAR", "A0001"}));
    EXPECT_EQ(SeriesNumber(), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------
// Delete

TEST_P(Tanim, DeleteChecksTheLoginRowThenTheRecordThenAsks) {
    GrantAll();
    AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    loginRefusal = QStringLiteral("ÇIKARILDINIZ ");
    // The login row is refused first, although a record is on the card and the right to delete is
    // granted.
    form->btnDeleteClick();
    EXPECT_EQ(Scripted(prompt).Messages(), QStringList{"ÇIKARILDINIZ SİLME İŞLEMİ YAPILAMAZ.!!!"});
    EXPECT_EQ(CountRows(*conn, kTable), 1);

    loginRefusal.clear();
    Scripted(prompt).ClearCalls();
    // New empties the ID, so the delete has no record to work on and must stop before asking the
    // question.
    form->btnNew->click();
    form->btnDeleteClick();
    EXPECT_EQ(Scripted(prompt).Messages(), QStringList{"Silmek İstediğiniz Kaydı Çağırınız.!"});
    EXPECT_TRUE(Scripted(prompt).CallsOf(TPromptCall::TKind::Question).empty());

    form->btnLast->click();
    Scripted(prompt).AnswerQuestion(false);
    form->btnDeleteClick();
    EXPECT_EQ(Scripted(prompt).CallsOf(TPromptCall::TKind::Question).at(0).text,
              QStringLiteral("Kaydı Silmek İstiyor musunuz?"));
    // The answer No leaves the row in place.
    EXPECT_EQ(CountRows(*conn, kTable), 1);
}

TEST_P(Tanim, DeleteRemovesTheRecordWithItsChangeLogRow) {
    GrantAll();
    const qint64 a = AddRecord("A", "Bir");
    AddRecord("B", "İki");
    TFormHolder form(NewForm());
    // The card opened on B, the last record, so B is the row that goes and A is the one left to
    // show.
    Scripted(prompt).AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, kTable), 1);
    EXPECT_EQ(form->edtID->text().toLongLong(), a) << "the card moves to the last record";
    EXPECT_EQ(form->windowTitle(), Caption(1));
    EXPECT_EQ(Value("SELECT ISLEMTIPI FROM TBL_LOG WHERE FORMID = ?", {formId}),
              QStringLiteral("D"));
    EXPECT_EQ(Value("SELECT ONCEKIKOD FROM TBL_LOG WHERE FORMID = ?", {formId}),
              QStringLiteral("B"));
    EXPECT_EQ(Value("SELECT YENIKOD FROM TBL_LOG WHERE FORMID = ?", {formId}), QString());
    EXPECT_EQ(Value("SELECT USERID FROM TBL_LOG WHERE FORMID = ?", {formId}),
              QString::number(kUser));
}

TEST_P(Tanim, AFailedDeleteLeavesTheRecordAndWritesNoLogRow) {
    GrantAll();
    // This code makes the delete procedure raise its error, whose text has to appear after the
    // form's own prefix.
    AddRecord("KILITLI", "Bir");
    TFormHolder form(NewForm());
    Scripted(prompt).AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_EQ(Scripted(prompt).LastMessage(),
              QStringLiteral("Kayıt Silinemedi.!\r\nHata : Kayıt kullanımda"));
    EXPECT_EQ(Scripted(prompt).LastMessageType(), mtError);
    EXPECT_EQ(CountRows(*conn, kTable), 1);
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    // The failed delete has to end its transaction; left open, it would carry later work on this
    // connection with it.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(Tanim, AFormWithoutACodeControlWritesNoLogAndHasNoLogButton) {
    GrantAll();
    AddRecord("A", "Bir");
    TfrmTanimDeneme::TOptions options;
    options.WithKod = false;
    TFormHolder form(NewForm(options));
    // The button is off in spite of full rights, because without a code control there is no code
    // to log.
    EXPECT_FALSE(form->btnLog->isEnabled());
    form->edtAdi->setText("Değişti");
    ASSERT_TRUE(form->btnSaveClick());
    Scripted(prompt).AnswerQuestion(true);
    form->btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, kTable), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
}

// ---------------------------------------------------------------------------
// Cancel, log and record information

TEST_P(Tanim, CancelPutsTheStoredValuesBack) {
    GrantAll();
    AddRecord("A", "Bir");
    const qint64 b = AddRecord("B", "İki");
    AddRecord("C", "Üç");
    TFormHolder form(NewForm());
    // The card is put on the middle record, so that Cancel cannot pass the test by moving to the
    // first or last one.
    form->FindID(QString::number(b));
    form->edtAdi->setText("Kaydedilmedi");
    form->btnCancel->click();
    EXPECT_EQ(form->edtID->text().toLongLong(), b);
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("İki"));

    // What another workstation stored meanwhile is what comes back.
    auto other = db->Connect();
    CallProc(*other, "SP_TANIM_DENEME_UPDATE;1", {{"@ID", b}, {"@ADI", "Başkası"}});
    form->edtAdi->setText("Kaydedilmedi");
    // The loaded row still holds "İki", so Cancel has to read the record again from the database.
    form->btnCancel->click();
    EXPECT_EQ(form->edtAdi->text(), QStringLiteral("Başkası"));
}

TEST_P(Tanim, TheLogAndRecordInformationButtonsOpenTheirWindows) {
    GrantAll();
    const qint64 a = AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    form->btnLog->click();
    form->btnRecordInfo->click();
    EXPECT_EQ(logOpened, QList<int>{formId});
    // The window gets the short table name the form set in fTableName, and the ID as text.
    EXPECT_EQ(recordInfoOpened, QStringList{"TANIM_DENEME/" + QString::number(a)});
}

// ---------------------------------------------------------------------------
// Printing and mailing

class TanimPrint : public Tanim {
protected:
    void SetUp() override {
        // The base runs first because the rights and the designs below need its connection and
        // form ID.
        Tanim::SetUp();
        GrantAll();
        QDir(home.Path()).mkpath("Print");
        QFile design(home.FilePath("Print/DENEME.fr3"));
        ASSERT_TRUE(design.open(QIODevice::WriteOnly));
        design.write("<report/>");
        // Closing writes the buffered content out, so the design is complete on disk before a form
        // looks for it.
        design.close();
        // A design beside the folder must not be reachable through "..".
        QFile outside(home.FilePath("DENEME.fr3"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        // Four designs belong to the form: one that works, one whose file does not exist, one
        // whose second procedure fails and one that points outside the Print folder. The fifth has
        // another form's ID and must not reach the menu. The procedure lists are written with and
        // without a blank after the comma, and both must be understood.
        AddDesign(formId, "Kart", "DENEME.fr3",
                  "SP_TANIM_DENEME_YAZDIR;1, SP_TANIM_DENEME_FIRMA;1");
        AddDesign(formId, "Eksik", "YOK.fr3", "SP_TANIM_DENEME_FIRMA;1");
        AddDesign(formId, "Hatalı", "DENEME.fr3", "SP_TANIM_DENEME_FIRMA;1,SP_TANIM_DENEME_HATA;1");
        AddDesign(formId, "Dışarı", "../DENEME.fr3", "SP_TANIM_DENEME_FIRMA;1");
        AddDesign(formId + 1, "Başka Form", "DENEME.fr3", "SP_TANIM_DENEME_FIRMA;1");
    }
    void AddDesign(int AFormID, const QString &AAciklama, const QString &AFile,
                   const QString &AProcedures) {
        CallProc(*conn, "SP_PRINT_DESIGN_INSERT;1",
                 {{"@ACIKLAMA", AAciklama},
                  {"@FORMID", AFormID},
                  {"@DOSYAADI", AFile},
                  {"@PROCEDURES", AProcedures},
                  {"@ISPREVIEW", true},
                  {"@ISPRINTER", false}});
    }
    // Finds a menu entry by its caption, so a test can trigger it without a mouse. A missing entry
    // is recorded as a failure with its name.
    QAction *Item(QMenu *AMenu, const QString &ACaption) {
        for (QAction *a : AMenu->actions())
            if (a->text() == ACaption)
                return a;
        ADD_FAILURE() << "no menu item " << ACaption.toStdString();
        return nullptr;
    }
    TTempHome home;
};

TEST_P(TanimPrint, TheMenuListsTheFormsDesignsInOrder) {
    AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    form->btnPrint->click();
    QStringList captions;
    for (QAction *a : form->PopPrint->actions())
        captions << a->text();
    // The designs come in the order they were stored, and "Başka Form" is left out because its
    // form ID differs.
    EXPECT_EQ(captions, (QStringList{"Kart", "Eksik", "Hatalı", "Dışarı"}));
    form->PopPrint->hide();
    // Building it again starts afresh.
    form->btnPrint->click();
    // Four entries and not eight: the menu is emptied before it is filled again.
    EXPECT_EQ(form->PopPrint->actions().size(), 4);
    form->PopPrint->hide();
}

TEST_P(TanimPrint, AChosenDesignIsCheckedThenItsProceduresAreOpened) {
    const qint64 id = AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    std::vector<QStringList> seen;
    qint64 seenId = 0;
    // Records the procedures of a design as "rows:columns", for example "1:KOD,ADI". Their data
    // has to be open by the time the hook is called.
    Hooks().Print.Report = [&](const TPrintItem &AItem, qint64 AID) {
        seenId = AID;
        QStringList sets;
        for (int k = 0; k < AItem.StoredProcCount(); ++k) {
            TStoredProc &sp = AItem.StoredProc(k);
            sets << QString::number(sp.RecordCount()) + ":" + sp.Data().Columns().join(',');
        }
        seen.push_back(sets);
        return true;
    };
    // Pressing the button fills the menu. It is hidden at once, and the actions stay in it to be
    // triggered by the cases below.
    form->btnPrint->click();
    form->PopPrint->hide();

    struct Case {
        const char *Item;
        const char *Message; // nullptr: the report hook gets it
    } cases[] = {
        {"Eksik", "YOK.fr3 Dosya Print Klasöründe Bulunamadı.!"},
        {"Dışarı", "../DENEME.fr3 Dosya Print Klasöründe Bulunamadı.!"},
        {"Hatalı", "SP_TANIM_DENEME_HATA;1 isimli Rutinde Hata : Veri yok"},
        {"Kart", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Item);
        Scripted(prompt).ClearCalls();
        seen.clear();
        Item(form->PopPrint, QString::fromUtf8(c.Item))->trigger();
        if (c.Message) {
            EXPECT_EQ(Scripted(prompt).Messages(), QStringList{QString::fromUtf8(c.Message)});
            // A missing file or a failing procedure must keep the report from being started, even
            // though the first procedure of "Hatalı" opens without an error.
            EXPECT_TRUE(seen.empty());
        } else {
            EXPECT_TRUE(Scripted(prompt).Messages().isEmpty());
            ASSERT_EQ(seen.size(), 1u);
            // The first procedure receives the card's ID and finds that one record; the second has
            // no parameters and still opens.
            EXPECT_EQ(seen[0], (QStringList{"1:KOD,ADI", "1:FIRMA"}));
            EXPECT_EQ(seenId, id);
        }
    }

    // Without a record nothing is opened.
    form->btnNew->click();
    Scripted(prompt).ClearCalls();
    Item(form->PopPrint, "Kart")->trigger();
    EXPECT_EQ(Scripted(prompt).Messages(),
              QStringList{"Lütfen Öncelikle Yazdırmak İstediğiniz Kaydı Çağırınız.!"});
}

TEST_P(TanimPrint, WithoutAReportEngineTheDesignCannotBeRead) {
    AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    form->btnPrint->click();
    form->PopPrint->hide();
    // The file is in the Print folder, but no report hook is set. The form gives the same text as
    // for a missing file.
    Item(form->PopPrint, "Kart")->trigger();
    EXPECT_EQ(Scripted(prompt).Messages(),
              QStringList{"DENEME.fr3 Dosya Print Klasöründe Bulunamadı.!"});
}

TEST_P(TanimPrint, MailUsesTheSameDesignsWithItsOwnRecordMessage) {
    AddRecord("A", "Bir");
    TFormHolder form(NewForm());
    int mailed = 0;
    // Counts the mails and reports success in one expression, since the raised count is above
    // zero.
    Hooks().Print.MailReport = [&](const TPrintItem &, qint64) { return ++mailed > 0; };
    form->btnMail->click();
    form->popMail->hide();
    EXPECT_EQ(form->popMail->actions().size(), 4);
    Item(form->popMail, "Kart")->trigger();
    EXPECT_EQ(mailed, 1);
    form->btnNew->click();
    Item(form->popMail, "Kart")->trigger();
    EXPECT_EQ(Scripted(prompt).LastMessage(),
              QStringLiteral("Lütfen Öncelikle Mail Göndermek İstediğiniz Kaydı Çağırınız.!"));
    // After New there is no record, so the message comes and the mail hook is not called again.
    EXPECT_EQ(mailed, 1);
}

// ---------------------------------------------------------------------------
// Keys and window

void Key(QWidget *ATarget, int AKey, Qt::KeyboardModifiers AMods = Qt::NoModifier,
         const QString &AText = {}) {
    // sendEvent delivers the event before it returns, so it can live on the stack. The text has to
    // be given for a key that types a character, because a line edit inserts the event's text and
    // not its key code.
    QKeyEvent press(QEvent::KeyPress, AKey, AMods, AText);
    QApplication::sendEvent(ATarget, &press);
}

TEST_P(Tanim, TheKeysPressTheEnabledButtons) {
    Grant(true, true, false, true);
    const qint64 a = AddRecord("A", "Bir");
    const qint64 b = AddRecord("B", "İki");
    TFormHolder form(NewForm());
    // The keys go to an edit inside the form, as they do when a user types, so the form must catch
    // them on their way to its children.
    QLineEdit *target = form->edtAdi;

    // The card starts on B, and the four keys take it to A, B, A and B. With two records, a key
    // that does nothing shows up at once.
    Key(target, Qt::Key_F6);
    EXPECT_EQ(form->edtID->text().toLongLong(), a);
    Key(target, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(form->edtID->text().toLongLong(), b);
    Key(target, Qt::Key_F7);
    EXPECT_EQ(form->edtID->text().toLongLong(), a);
    Key(target, Qt::Key_F8, Qt::ControlModifier);
    EXPECT_EQ(form->edtID->text().toLongLong(), b);

    Key(target, Qt::Key_F4); // no delete right: the button is off
    EXPECT_TRUE(Scripted(prompt).CallsOf(TPromptCall::TKind::Question).empty());

    Key(target, Qt::Key_F3);
    // The counter rises when the button is pressed, whatever becomes of the save.
    EXPECT_EQ(form->SavePressed, 1);

    Key(target, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(logOpened, QList<int>{formId});

    // The design is stored after the form was created, so the press has to read the designs anew.
    CallProc(*conn, "SP_PRINT_DESIGN_INSERT;1",
             {{"@ACIKLAMA", "Kart"},
              {"@FORMID", formId},
              {"@DOSYAADI", "K.fr3"},
              {"@PROCEDURES", "SP_TANIM_DENEME_FIRMA;1"}});
    Key(target, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(form->PrintEntries().size(), 1u);
    form->PopPrint->hide();

    // A plain P is the user's.
    target->setFocus();
    target->clear();
    // Without Control the key has to pass through the form to the edit, which types the letter.
    Key(target, Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(target->text(), QStringLiteral("p"));

    // F10: the lookup of a focused lookup edit, otherwise the search button.
    int lookups = 0;
    QObject::connect(form->edtLookup, &TLookupEdit::LookupRequested, [&] { ++lookups; });
    form->edtLookup->setFocus();
    Key(form->edtLookup, Qt::Key_F10);
    EXPECT_EQ(lookups, 1);
    // The lookup edit took the key, so the search button must not be pressed as well.
    EXPECT_EQ(form->SearchPressed, 0);
    target->setFocus();
    Key(target, Qt::Key_F10);
    EXPECT_EQ(form->SearchPressed, 1);

    Key(target, Qt::Key_F2);
    EXPECT_TRUE(form->edtID->text().isEmpty());

    // Esc destroys the form through a deferred delete, and posted deletes have to be run
    // explicitly here because no event loop does it. The edit in target belongs to the form and is
    // gone afterwards.
    Key(target, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.Form.isNull()) << "Esc closes and frees the form";
}

TEST_P(Tanim, TheFormOpensMinimizedAndTheTimerMaximizesItOnce) {
    TFormHolder hidden(NewForm());
    EXPECT_TRUE(hidden->tmrMaximized->isActive());
    EXPECT_EQ(hidden->tmrMaximized->interval(), 1000);
    EXPECT_TRUE(hidden->windowState() & Qt::WindowMinimized);
    // The handler is called directly, so the test does not wait for the interval of 1000 ms. It
    // has to stop the timer itself, or the form would be maximized again and again.
    hidden->tmrMaximizedTimer();
    EXPECT_FALSE(hidden->tmrMaximized->isActive());
    EXPECT_FALSE(hidden->isVisible()) << "a form nobody showed stays hidden";

    for (const QMdiArea::ViewMode mode : {QMdiArea::SubWindowView, QMdiArea::TabbedView}) {
        SCOPED_TRACE(mode == QMdiArea::TabbedView ? "tabbed" : "windows");
        QMdiArea area;
        area.setViewMode(mode);
        area.resize(800, 600);
        area.show();
        // No holder is used: the sub window takes the form as its child and belongs to the area,
        // which frees both at the end of the pass.
        TfrmTanimDeneme *child = NewForm();
        QMdiSubWindow *sub = area.addSubWindow(child);
        sub->show();
        // Lets the window changes take effect before the state is read.
        QCoreApplication::processEvents();
        // The tabbed area keeps its children maximized by itself.
        EXPECT_EQ(sub->isMinimized(), mode == QMdiArea::SubWindowView);
        child->tmrMaximizedTimer();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_TRUE(child->isVisible());
    }
}

// Every test of the fixture runs once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, Tanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
// The derived fixture is a suite of its own and needs its own instantiation; without it the print
// tests would not run.
INSTANTIATE_TEST_SUITE_P(Backends, TanimPrint, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// ---------------------------------------------------------------------------
// The edits of the forms

TEST(TanimWidgets, TheNumberEditReadsAndShowsTheRegionalFormat) {
    TNumberEdit edit;
    edit.SetDisplayFormat("0,.#0");
    // Typed text uses the dot between thousands and the comma before decimals. 1.234.567,891 keeps
    // its third decimal in Value() and is shown with two. An empty edit has the value 0 but shows
    // nothing, while a typed 0 shows 0,00.
    struct Case {
        const char *Typed;
        double Value;
        const char *Shown;
    } cases[] = {{"1234,5", 1234.5, "1.234,50"},
                 {"1.234.567,891", 1234567.891, "1.234.567,89"},
                 {"-0,5", -0.5, "-0,50"},
                 {"", 0, ""},
                 {"0", 0, "0,00"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        edit.setText(QString());
        // setText does not send textEdited, which stands for the user's own typing, so the signal
        // is sent by hand with the typed text.
        emit edit.textEdited(QString::fromUtf8(c.Typed));
        EXPECT_DOUBLE_EQ(edit.Value(), c.Value);
        EXPECT_EQ(edit.DisplayText(), QString::fromUtf8(c.Shown));
    }
    edit.SetValue(2.5);
    EXPECT_EQ(edit.text(), QStringLiteral("2,50")) << "without the focus it shows the format";
    // For editing, the padding zero is dropped: 2.5 is offered as 2,5 and not as 2,50.
    EXPECT_EQ(edit.EditText(), QStringLiteral("2,5"));
}

TEST(TanimWidgets, TheNumberEditTakesOnlyWhatMayBecomeANumber) {
    TNumberEdit edit;
    edit.SetDecimalPlaces(2);
    const QValidator *v = edit.validator();
    ASSERT_NE(v, nullptr);
    // With two decimal places, 12,345 has one digit too many and is refused. A lone minus is no
    // number yet but may become one, so it must be accepted.
    struct Case {
        const char *Text;
        bool Accepted;
    } cases[] = {{"12", true},     {"-12,5", true},  {"1.234,56", true}, {"12,345", false},
                 {"12.5a", false}, {"1,2,3", false}, {"-", true},        {"12.50", true}};
    for (const Case &c : cases) {
        // The validator takes the text and the position by reference and may change them, so each
        // case gets its own copies.
        QString text = QString::fromUtf8(c.Text);
        int pos = 0;
        // An unfinished text is reported as Intermediate, which still lets the user go on typing.
        // Only Invalid blocks the key.
        EXPECT_EQ(v->validate(text, pos) != QValidator::Invalid, c.Accepted) << c.Text;
    }
    edit.SetDecimalPlaces(0);
    QString fraction = QStringLiteral("3,5");
    int pos = 0;
    // With no decimal places a fraction can never become valid, so it is refused while typing.
    EXPECT_EQ(edit.validator()->validate(fraction, pos), QValidator::Invalid);
    edit.SetAllowNegative(false);
    QString negative = QStringLiteral("-3");
    EXPECT_EQ(edit.validator()->validate(negative, pos), QValidator::Invalid);
}

TEST(TanimWidgets, TheDateEditShowsTheShortDateAndMayBeEmpty) {
    TDateEdit edit;
    edit.SetDate(QDate(2024, 3, 5));
    EXPECT_EQ(edit.text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(edit.Date(), QDate(2024, 3, 5));
    edit.Clear();
    EXPECT_TRUE(edit.IsEmpty());
    EXPECT_FALSE(edit.Date().isValid());
    // The text is trimmed because an empty date edit may still show blanks.
    EXPECT_EQ(edit.text().trimmed(), QString());
    // An invalid date empties the edit just as Clear() does.
    edit.SetDate(QDate());
    EXPECT_TRUE(edit.IsEmpty());
}

TEST(TanimWidgets, TheLookupButtonAsksForTheLookupOnlyWhileEnabled) {
    TLookupEdit edit;
    int asked = 0;
    QObject::connect(&edit, &TLookupEdit::LookupRequested, [&] { ++asked; });
    edit.LookupButton()->trigger();
    EXPECT_EQ(asked, 1);
    edit.setEnabled(false);
    // The call goes past the button, so the edit itself has to refuse while it is disabled; the
    // count stays at 1.
    edit.OpenLookup();
    EXPECT_EQ(asked, 1);
}
} // namespace
