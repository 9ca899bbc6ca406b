/*
 * Runs the unit card against each test backend: what it shows, which names it refuses, how it
 * saves, deletes and reacts to a change made elsewhere, and how the registry opens it. SetUp
 * prepares a database, a connection for user 4 and the catalogue entry of the form. A test then
 * grants rights and adds units before it builds a card, because the card is expected to show both
 * from the start. Results are read in three places: the table through Units(), the message boxes
 * through the scripted prompt, and the success alerts through the module's counter.
 */
#include "stock/codes/BirimTanim.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "stock/StockForms.h"
#include "stock/db/StockDatabase.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
constexpr int kUser = 4;

// Deletes the card when the scope ends, also when a failed ASSERT leaves the test early. If the
// card is already gone the pointer is null and the delete does nothing.
struct TUnitHolder {
    QPointer<TfrmBirimTanim> Form;
    explicit TUnitHolder(TfrmBirimTanim *AForm) : Form(AForm) {}
    ~TUnitHolder() { delete Form.data(); }
    TfrmBirimTanim *operator->() const { return Form.data(); }
};

class BirimTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterStockDatabase();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The user is set twice: on the connection's session and in the global CurrentUser. Both
        // must name the same user as the permission row that Grant writes.
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        // The ID of the form's row ties the catalogue action to the permission, which Grant stores
        // under the same ID.
        formId = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmBirimTanim"}}));
        OnlyAction("frmBirimTanim", formId, &owner);
    }
    void TearDown() override {
        // The action list and CurrentUser are global and would reach into the next test. They are
        // emptied here, while the owner passed to OnlyAction still exists; the members are
        // destroyed only after TearDown.
        ActionList().Assign({});
        CurrentUser.reset();
    }
    // Only the insert and update rights vary; browse, delete and print are granted every time. The
    // user's row is ensured first, as the permission refers to it.
    void Grant(bool insert, bool update) {
        EnsureUser(*conn, kUser);
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser},
                  {"@FORMID", formId},
                  {"@ISBROWSE", true},
                  {"@ISINSERT", insert},
                  {"@ISUPDATE", update},
                  {"@ISDELETE", true},
                  {"@ISPRINT", true}});
    }
    qint64 AddUnit(const QString &ABirim, const QVariant &AKod = QVariant()) {
        // Without a code the parameter is left out altogether and not passed as NULL, so the
        // procedure's own default applies.
        if (AKod.isNull())
            return CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", ABirim}});
        return CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", ABirim}, {"@EFATURAKODU", AKod}});
    }
    // BIRIM|EFATURAKODU per row in ID order; a NULL code shows as "<null>".
    QStringList Units() {
        TQuery q(conn.get());
        // Ordering by ID puts the newest unit last, which lets a test check its save with
        // Units().last().
        q.SetSQL("SELECT BIRIM, EFATURAKODU FROM TBL_BIRIM ORDER BY ID");
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next()) {
            const TField kod = q.FieldByName("EFATURAKODU");
            rows << q.FieldByName("BIRIM").AsString() + "|" +
                        (kod.IsNull() ? QStringLiteral("<null>") : kod.AsString());
        }
        return rows;
    }
    TfrmBirimTanim *NewForm() { return new TfrmBirimTanim(nullptr, conn.get()); }
    // A running total that is not reset between saves, so tests compare it with a value taken
    // beforehand.
    int Alerts() { return module.AlertOk()->ShownCount(); }

    TPromptScope prompt;
    TdmdPrj module;
    // The connection is declared after the database and is therefore destroyed before it.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int formId = 0;
    QObject owner;
};

TEST_P(BirimTanim, TheCardShowsTheUnitsWithTheirCaptionsAndCount) {
    Grant(true, true);
    AddUnit("ADET", "NIU");
    const qint64 kg = AddUnit("KG", "KGM");
    TUnitHolder form(NewForm());
    EXPECT_EQ(form->objectName(), QStringLiteral("frmBirimTanim"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Birim Tanımları [ Kayıt Sayısı : 2 ]"));
    // The card opens on the last row: of ADET and KG, added in that order, it shows KG.
    EXPECT_EQ(form->edtID->text().toLongLong(), kg);
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("KG"));
    EXPECT_EQ(form->edtEFaturaKodu->text(), QStringLiteral("KGM"));
    EXPECT_FALSE(form->btnSearch->isEnabled());
    EXPECT_TRUE(form->btnPrint->isEnabled());
    EXPECT_EQ(form->grdList->VisibleFields(), (QStringList{"BIRIM", "EFATURAKODU"}));
    EXPECT_EQ(form->grdList->Model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Birim Adı"));
    EXPECT_EQ(form->edtBirim->maxLength(), 10);
    EXPECT_EQ(form->edtEFaturaKodu->maxLength(), 20);
    EXPECT_TRUE(form->lblNot->text().contains("KOLİ = NPL"));
}

TEST_P(BirimTanim, ANameOfNothingOrOfSpacesIsRefused) {
    Grant(true, true);
    TUnitHolder form(NewForm());
    for (const char *name : {"", "   "}) {
        // Cleared in each round, so that exactly one box can be asked for per attempt.
        prompt.Scripted().ClearCalls();
        form->btnNew->click();
        form->edtBirim->setText(QString::fromLatin1(name));
        form->edtEFaturaKodu->setText("NIU");
        EXPECT_FALSE(form->btnSaveClick());
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u) << name;
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QStringLiteral("Birim Bilgisi Boş Geçilemez.!"));
        EXPECT_EQ(form->edtEFaturaKodu->text(), QStringLiteral("NIU")) << "what was typed stays";
    }
    EXPECT_TRUE(Units().isEmpty());
}

TEST_P(BirimTanim, ANewUnitIsSavedAsTypedAndShownAgain) {
    Grant(true, true);
    AddUnit("ADET", "NIU");
    TUnitHolder form(NewForm());
    // Stored is the row as Units() prints it. The name keeps its spaces, so " KUTU " without a
    // code becomes " KUTU |<null>".
    struct Case {
        const char *Birim, *Kod, *Stored;
    } cases[] = {
        {"KG", "KGM", "KG|KGM"},
        {" KUTU ", "", " KUTU |<null>"},  // the name is sent untrimmed, no code at all
        {"PAKET", "   ", "PAKET|<null>"}, // a blank code counts as none
    };
    int alerts = Alerts();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Birim);
        form->btnNew->click();
        form->edtBirim->setText(QString::fromUtf8(c.Birim));
        form->edtEFaturaKodu->setText(QString::fromUtf8(c.Kod));
        ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
        EXPECT_EQ(Units().last(), QString::fromUtf8(c.Stored));
        EXPECT_EQ(form->edtBirim->text(), QString::fromUtf8(c.Birim)) << "on the new, last row";
        // Counts up before comparing, so each save must raise exactly one alert: from a start of 0
        // the three saves give 1, 2 and 3.
        EXPECT_EQ(Alerts(), ++alerts);
    }
    // One unit from the start and three saved ones make 4.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Birim Tanımları [ Kayıt Sayısı : 4 ]"));

    // A second card has to load its rows from the database, so its values cannot be leftovers in
    // the first card's edits. First goes to ADET and Next to KG, the first unit saved above.
    TUnitHolder again(NewForm());
    again->btnFirst->click();
    again->btnNext->click();
    EXPECT_EQ(again->edtBirim->text(), QStringLiteral("KG"));
    EXPECT_EQ(again->edtEFaturaKodu->text(), QStringLiteral("KGM"));
}

TEST_P(BirimTanim, SavingAChangedUnitStaysOnItAndMayTakeItsCodeAway) {
    Grant(true, true);
    AddUnit("ADET", "NIU");
    const qint64 kg = AddUnit("KG", "KGM");
    AddUnit("LT", "LTR");
    TUnitHolder form(NewForm());
    // KG is the middle one of three rows, so staying on it differs from jumping to the first or
    // the last after the save.
    form->FindID(QString::number(kg));
    form->edtBirim->setText("KİLO");
    form->edtEFaturaKodu->clear();
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Units(), (QStringList{"ADET|NIU", "KİLO|<null>", "LT|LTR"}));
    EXPECT_EQ(form->edtID->text().toLongLong(), kg) << "back on the changed row, not the last";
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("KİLO"));
    EXPECT_FALSE(form->SavedBookmark.isValid());
}

TEST_P(BirimTanim, WithANewRecordAfterEachSaveTheCardEmptiesItselfWhenItMayInsert) {
    // The setting and the rights are stored before the card is built, so they are in place however
    // early the card reads them.
    CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "KAYITSONRASIYENIKAYIT"}, {"@VALUE", "1"}});
    Grant(true, true);
    const qint64 adet = AddUnit("ADET", "NIU");
    {
        TUnitHolder form(NewForm());
        form->FindID(QString::number(adet));
        form->edtBirim->setText("ADET2");
        const int alerts = Alerts();
        ASSERT_TRUE(form->btnSaveClick());
        // An empty ID means the card now stands on a new record, not on the unit just saved.
        EXPECT_TRUE(form->edtID->text().isEmpty());
        EXPECT_TRUE(form->edtBirim->text().isEmpty());
        // The emptied card takes the place of the alert, so the count must not move.
        EXPECT_EQ(Alerts(), alerts);
    }
    // Without the insert right the save ends with the alert instead.
    conn->Exec("UPDATE TBL_USER_PERMISSION SET ISINSERT = 0").finish();
    // A new card is built after the right was taken away; its disabled New button confirms that it
    // has seen the change before the save is tried.
    TUnitHolder form(NewForm());
    ASSERT_FALSE(form->btnNew->isEnabled());
    form->FindID(QString::number(adet));
    form->edtBirim->setText("ADET3");
    const int alerts = Alerts();
    ASSERT_TRUE(form->btnSaveClick());
    EXPECT_EQ(Alerts(), alerts + 1);
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("ADET3"));
}

// Two workstations on one unit: the later save of the version both loaded is
// refused with who changed it and when, nothing of it written; after loading
// the unit again it saves.
TEST_P(BirimTanim, AStaleSaveIsRefusedNamingWhoChangedTheUnit) {
    Grant(true, true);
    const qint64 id = AddUnit("ADET", "NIU");
    const qint64 mehmet = CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                                   {{"@USERCODE", "MEHMET"}, {"@DESCRIPTION", "Mehmet Yılmaz"}});
    // The other workstation needs a connection of its own, because the user is kept per session.
    // MEHMET's ID there is what lets the refusal name Mehmet Yılmaz.
    std::unique_ptr<TConnection> second = db->Connect();
    second->Session().UserID = int(mehmet);
    // Both cards are built before either one saves, so both hold the same version of the unit.
    TUnitHolder mine(NewForm());
    TUnitHolder theirs(new TfrmBirimTanim(nullptr, second.get()));
    ASSERT_EQ(mine->edtID->text().toLongLong(), id);
    ASSERT_EQ(theirs->edtID->text().toLongLong(), id);

    theirs->edtBirim->setText("ADET2");
    ASSERT_TRUE(theirs->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    // Drops what the first save may have left, so that the last message can only come from the
    // refused one.
    prompt.Scripted().ClearCalls();
    mine->edtBirim->setText("ADETX");
    EXPECT_FALSE(mine->btnSaveClick());
    const QString refusal = prompt.Scripted().LastMessage();
    // The message is checked in two pieces, its start and a later word, because the time of the
    // change stands between them and differs from run to run.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Birim Kaydedilemedi.!\r\nHata : Kayıt Siz "
                                                  "Çağırdıktan Sonra Mehmet Yılmaz Tarafından ")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Değiştirilmiş.!"))) << refusal.toStdString();
    EXPECT_EQ(Units(), QStringList{"ADET2|NIU"});

    // Cancel loads the row again and with it the current version. That is why the same edit,
    // refused a moment ago, is accepted below.
    mine->btnCancelClick(); // the stored unit again
    EXPECT_EQ(mine->edtBirim->text(), QStringLiteral("ADET2"));
    mine->edtBirim->setText("ADETX");
    EXPECT_TRUE(mine->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(Units(), QStringList{"ADETX|NIU"});
}

TEST_P(BirimTanim, ADatabaseFailureWritesNothingAndNamesTheUnit) {
    Grant(true, true);
    TUnitHolder form(NewForm());
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A copy, not a reference, so the original definition is still at hand after the failing one
    // has been registered under the same name.
    const TProcDef saved = *cat.Find("SP_BIRIM_INSERT");
    TProcDef failing = saved;
    // Writes a row first and raises afterwards. A body that only raised would leave the table
    // empty even without a rollback.
    failing.Body = [](TProcContext &ctx) {
        ctx.Conn.Exec("INSERT INTO TBL_BIRIM (BIRIM) VALUES ('YARIM')").finish();
        ctx.Raise("Birim tablosu kilitli");
    };
    cat.Register(failing);
    form->btnNew->click();
    form->edtBirim->setText("KOLİ");
    // The result is kept so that the real procedure can be put back before anything is checked.
    // The catalogue is shared, and a failing entry left in it would break later tests.
    const bool ok = form->btnSaveClick();
    cat.Register(saved);
    EXPECT_FALSE(ok);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QStringLiteral("Birim Kaydedilemedi.!\r\nHata : Birim tablosu kilitli"));
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::ErrorBox);
    EXPECT_TRUE(Units().isEmpty()) << "the half-done insert is rolled back";
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("KOLİ"));
    // The rollback must also end the transaction, or the next save on this connection would start
    // inside it.
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(BirimTanim, DeleteRemovesTheUnitAndWritesNoChangeLogRow) {
    Grant(true, true);
    const qint64 adet = AddUnit("ADET", "NIU");
    AddUnit("KG", "KGM");
    TUnitHolder form(NewForm());
    // Deleting asks first, so the Yes has to be scripted before the click. The card stands on the
    // last row, which makes KG the unit that goes.
    prompt.Scripted().AnswerQuestion(true);
    form->btnDelete->click();
    EXPECT_EQ(Units(), QStringList{"ADET|NIU"});
    EXPECT_EQ(form->edtID->text().toLongLong(), adet);
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("ADET"));
    // The code tables set no code control, so nothing goes to the change log.
    EXPECT_EQ(CountRows(*conn, "TBL_LOG"), 0);
    EXPECT_FALSE(form->btnLog->isEnabled());
}

TEST_P(BirimTanim, TheRegistryOpensTheCardOnTheCompanyConnection) {
    Grant(true, true);
    AddUnit("ADET", "NIU");
    // A card opened by the registry uses the module's company connection, not the fixture's. It is
    // pointed at the same test database and opened first, so the card finds the unit added above.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    RegisterStockForms();
    QPointer<QWidget> opened = FormRegistry().OpenForm("frmBirimTanim");
    auto *form = qobject_cast<TfrmBirimTanim *>(opened.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->edtBirim->text(), QStringLiteral("ADET"));
    EXPECT_EQ(FormRegistry().Instance("frmBirimTanim"), form);
    // Deleting the card must also clear the registry's entry; a pointer kept there would lead to a
    // destroyed form.
    delete opened.data();
    EXPECT_EQ(FormRegistry().Instance("frmBirimTanim"), nullptr);
    // The module is declared before the database and so outlives it. Its connection is closed
    // here, while the database still exists.
    module.connDB->Close();
}

// Runs each test once per backend and puts the backend's name into the test's name, so a failure
// shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, BirimTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
