// The four account code-table cards: their refusals in order, the slot kept on
// New, where each card stands after a save, and their catalogue actions.
#include "accounts/codes/CariKodTanim.h"
#include "accounts/AccountForms.h"
#include "core/catalogue/ActionCatalogue.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/session/Module.h"
#include "core/session/Records.h"
#include "core/widgets/AlertWindow.h"
#include "core/widgets/ListGrid.h"
#include "tests/support/CardRights.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {
// One ID serves the connection's session, CurrentUser and the granted rights, so the three agree
// on who is working.
constexpr int kUser = 4;

// The values double as indexes into kCards, so both must keep the same order.
enum class TCard { Tip, OzelKod, Bolge, Grup };

// What a test knows of one card.
struct TCardDef {
    TCard Card;
    // Registered as @FORMADI in SetUp, given to the action, and expected as the object name of the
    // form itself.
    const char *FormName;
    const char *Table;
    const char *Column; // the column a row is recognised by
};
// Tests look a card up with kCards[int(card)]: TCard::Bolge is 2 and must find TBL_BOLGE. A row
// added out of place would make a test count the rows of another card's table.
const TCardDef kCards[] = {
    {TCard::Tip, "frmCariTipTanim", "TBL_CARI_TIP", "ACIKLAMA"},
    {TCard::OzelKod, "frmOzelKodCariTanim", "TBL_OZEL_KOD_CARI", "OZELKOD"},
    {TCard::Bolge, "frmBolgeTanim", "TBL_BOLGE", "BOLGE"},
    {TCard::Grup, "frmCariGrupTanim", "TBL_CARI_GRUP", "GRUPADI"},
};

// Gives each test a fresh database, a signed-in user with rights on the four cards, and a scripted
// prompt that records message boxes instead of showing them.
class CariKodTanim : public ::testing::TestWithParam<TTestBackend> {
protected:
    // Everything here has to stand before Make builds a card: the user, the form rows, the rights
    // on them and the action list. The ID returned by SP_FORMS_INSERT ties a form's rights to its
    // action, so both must use the same one.
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = kUser;
        CurrentUser = std::make_unique<TUser>(kUser, "AYSE", "", "Ayşe", false);
        QList<TKemviraAction *> actions;
        for (const TCardDef &c : kCards) {
            const int formId =
                int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", c.FormName}}));
            GrantEveryRight(*conn, kUser, formId);
            // The action belongs to owner, a member of the fixture, and is deleted with it; the
            // action list is handed plain pointers.
            auto *action = new TKemviraAction(&owner);
            action->SetFormName(QString::fromLatin1(c.FormName));
            action->fFormID = formId;
            actions << action;
        }
        ActionList().Assign(actions);
    }
    // The action list outlives the fixture, while its actions die with owner just after this
    // method. Emptying it here keeps it from holding pointers to deleted actions.
    void TearDown() override {
        ActionList().Assign({});
        CurrentUser.reset();
    }

    // Builds the card on the test's connection with no parent, so the returned pointer is its sole
    // owner. The null at the end is reached only by a value outside the enum.
    std::unique_ptr<TfrmKodTanim> Make(TCard ACard) {
        switch (ACard) {
        case TCard::Tip:
            return std::make_unique<TfrmCariTipTanim>(nullptr, conn.get());
        case TCard::OzelKod:
            return std::make_unique<TfrmOzelKodCariTanim>(nullptr, conn.get());
        case TCard::Bolge:
            return std::make_unique<TfrmBolgeTanim>(nullptr, conn.get());
        case TCard::Grup:
            return std::make_unique<TfrmCariGrupTanim>(nullptr, conn.get());
        }
        return nullptr;
    }
    // Fills the card's fields with a row named AName.
    static void Fill(TfrmKodTanim &AForm, TCard ACard, const QString &AName) {
        // The casts are unchecked, so ACard must be the value the form was made with.
        switch (ACard) {
        case TCard::Tip:
            // The type letter is the first character of the name. The names used together, BİR,
            // İKİ, ÜÇ and DÖRT, therefore give four different letters: B, İ, Ü and D.
            static_cast<TfrmCariTipTanim &>(AForm).edtTip->setText(AName.left(1));
            static_cast<TfrmCariTipTanim &>(AForm).edtAciklama->setText(AName);
            break;
        case TCard::OzelKod:
            // The slot is not touched, so a save goes to whatever slot the card is showing.
            static_cast<TfrmOzelKodCariTanim &>(AForm).edtOzelKod->setText(AName);
            break;
        case TCard::Bolge:
            static_cast<TfrmBolgeTanim &>(AForm).edtBolge->setText(AName);
            break;
        case TCard::Grup:
            static_cast<TfrmCariGrupTanim &>(AForm).edtGrupAdi->setText(AName);
            break;
        }
    }
    // Returns the names in ID order, which the tests use both as content and as a row count. Table
    // and column names cannot be bound as parameters, so they are put into the text from the
    // constants in kCards.
    QStringList Names(const TCardDef &ACard) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID")
                     .arg(QLatin1String(ACard.Column), QLatin1String(ACard.Table)));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName(QLatin1String(ACard.Column)).AsString();
        return rows;
    }
    // A running total over the whole test; callers compare it with an earlier reading.
    int Alerts() { return module.AlertOk()->ShownCount(); }

    TPromptScope prompt;
    TdmdPrj module;
    std::unique_ptr<TTestDatabase> db;
    // Declared after db so that it is destroyed first and the connection closes before its test
    // database goes away.
    std::unique_ptr<TConnection> conn;
    QObject owner;
};

// Each case clicks New on a fresh card, fills it and saves. Where two fields are wrong at once,
// the expected text shows which check comes first.
TEST_P(CariKodTanim, TheCardsRefuseInTheirOrderAndWriteNothing) {
    using TFiller = std::function<void(TfrmKodTanim &)>;
    auto tip = [](const char *ATip, const char *AAciklama) -> TFiller {
        // Captures by copy because the filler runs long after the outer call has returned; the
        // copied pointers refer to string literals, which stay valid.
        return [=](TfrmKodTanim &f) {
            static_cast<TfrmCariTipTanim &>(f).edtTip->setText(QString::fromUtf8(ATip));
            static_cast<TfrmCariTipTanim &>(f).edtAciklama->setText(QString::fromUtf8(AAciklama));
        };
    };
    auto ozelKod = [](int ANo, const char *AKod) -> TFiller {
        return [=](TfrmKodTanim &f) {
            auto &card = static_cast<TfrmOzelKodCariTanim &>(f);
            // Setting a value from code gets 0 and 11 into the field, although the arrows stop at
            // 1 and 10. The range therefore has to be checked again on saving.
            card.edtOzelKodNo->setValue(ANo);
            card.edtOzelKod->setText(QString::fromUtf8(AKod));
        };
    };
    struct TCase {
        const char *Name;
        TCard Card;
        TFiller Fill;
        const char *Refusal; // nullptr: saved
    };
    const TCase cases[] = {
        // The letter is looked at before the description.
        {"type: both blank", TCard::Tip, tip("", ""), "Cari Tip Bilgisi Boş Geçilemez.!"},
        {"type: a blank letter", TCard::Tip, tip(" ", "SATICI"),
         "Cari Tip Bilgisi Boş Geçilemez.!"},
        {"type: no description", TCard::Tip, tip("S", "  "), "Açıklama Bilgisi Boş Geçilemez.!"},
        {"type: complete", TCard::Tip, tip("S", "SATICI"), nullptr},
        // The code is looked at before the slot.
        {"special code: blank and slot 11", TCard::OzelKod, ozelKod(11, " "),
         "Özel Kod Bilgisi Boş Geçilemez.!"},
        {"special code: slot 11", TCard::OzelKod, ozelKod(11, "VIP"),
         "Özel Kod No 1-10 Arasında Olabilir.!"},
        {"special code: slot 0", TCard::OzelKod, ozelKod(0, "VIP"),
         "Özel Kod No 1-10 Arasında Olabilir.!"},
        {"special code: slot 10", TCard::OzelKod, ozelKod(10, "VIP"), nullptr},
        {"region: blank", TCard::Bolge,
         [](TfrmKodTanim &f) { static_cast<TfrmBolgeTanim &>(f).edtBolge->setText(" "); },
         "Bölge Bilgisi Boş Geçilemez.!"},
        {"group: blank", TCard::Grup,
         [](TfrmKodTanim &f) { static_cast<TfrmCariGrupTanim &>(f).edtGrupAdi->clear(); },
         "Grup Adı Bilgisi Boş Geçilemez.!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TCardDef &def = kCards[int(c.Card)];
        // Counted anew for each case, since accepted cases leave their row in the shared database.
        const int before = int(Names(def).size());
        auto form = Make(c.Card);
        form->btnNew->click();
        c.Fill(*form);
        // Drops whatever New and the filling may have recorded, so the count of one below belongs
        // to the save alone.
        prompt.Scripted().ClearCalls();
        const bool saved = form->btnSaveClick();
        // Holds for both outcomes: neither a saved nor a refused card may leave a transaction
        // open.
        EXPECT_FALSE(conn->InTransaction());
        if (!c.Refusal) {
            EXPECT_TRUE(saved) << prompt.Scripted().LastMessage().toStdString();
            EXPECT_EQ(int(Names(def).size()), before + 1);
            continue;
        }
        EXPECT_FALSE(saved);
        // One box means the first failed check ended the save. This must be an ASSERT because the
        // next line reads element 0.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Refusal));
        EXPECT_EQ(int(Names(def).size()), before);
        EXPECT_TRUE(form->edtID->text().isEmpty()) << "the card stays on what was typed";
    }
    // The slot the accepted special code was saved with.
    TQuery q(conn.get());
    // No WHERE is needed: slot 10 was the one special code accepted above, so the table has a
    // single row.
    q.SetSQL("SELECT OZELKODNO FROM TBL_OZEL_KOD_CARI");
    q.Open();
    EXPECT_EQ(q.FieldByName("OZELKODNO").AsInteger(), 10);
}

// A database failure rolls back and names the card's kind of row.
TEST_P(CariKodTanim, AFailingSaveShowsTheCardsOwnText) {
    const struct {
        TCard Card;
        const char *Insert;
        const char *Text;
    } cases[] = {
        {TCard::Tip, "SP_CARI_TIP_INSERT", "Cari Tipi Kaydedilemedi.!\r\nHata : "},
        {TCard::OzelKod, "SP_OZEL_KOD_CARI_INSERT", "Özel Kod Kaydedilemedi.!\r\nHata : "},
        {TCard::Bolge, "SP_BOLGE_INSERT", "Bölge Kaydedilemedi.!\r\nHata : "},
        {TCard::Grup, "SP_CARI_GRUP_INSERT", "Grup Kaydedilemedi.!\r\nHata : "},
    };
    // The catalogue is shared by the whole process, so a procedure replaced here stays replaced
    // until it is registered again.
    TProcCatalogue &cat = TProcCatalogue::Company();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Insert);
        const TCardDef &def = kCards[int(c.Card)];
        // Copied by value before the failing version is registered under the same name, so the
        // original body is still there to put back.
        const TProcDef saved = *cat.Find(QLatin1String(c.Insert));
        TProcDef failing = saved;
        failing.Body = [](TProcContext &ctx) { ctx.Raise(QStringLiteral("tablo kilitli")); };
        cat.Register(failing);
        auto form = Make(c.Card);
        form->btnNew->click();
        Fill(*form, c.Card, QStringLiteral("YENİ"));
        const bool ok = form->btnSaveClick();
        // Restored straight after the save and ahead of the checks, so the following cases and
        // tests get the working procedure back whatever the outcome.
        cat.Register(saved);
        EXPECT_FALSE(ok);
        // The card's text comes first and the database's reason after it, as in "Hata : tablo
        // kilitli" on the second line of the message.
        EXPECT_EQ(prompt.Scripted().LastMessage(),
                  QString::fromUtf8(c.Text) + QStringLiteral("tablo kilitli"));
        EXPECT_TRUE(Names(def).isEmpty());
        EXPECT_FALSE(conn->InTransaction());
    }
}

TEST_P(CariKodTanim, ANewSpecialCodeKeepsTheSlotOfTheCodeShownBefore) {
    // Inserted before the card is built, because the card is expected to open on this row.
    CallProc(*conn, "SP_OZEL_KOD_CARI_INSERT;1", {{"@OZELKODNO", 3}, {"@OZELKOD", "ESKİ"}});
    TfrmOzelKodCariTanim form(nullptr, conn.get());
    ASSERT_EQ(form.edtOzelKod->text(), QString::fromUtf8("ESKİ"));
    EXPECT_EQ(form.edtOzelKodNo->value(), 3);
    form.btnNew->click();
    EXPECT_TRUE(form.edtOzelKod->text().isEmpty());
    // New empties the code and the ID but leaves slot 3. The loop below relies on that: it types
    // only the codes A and B, and both must be stored in slot 3.
    EXPECT_EQ(form.edtOzelKodNo->value(), 3);
    EXPECT_TRUE(form.edtID->text().isEmpty());
    // Codes of one slot in a row.
    for (const char *kod : {"A", "B"}) {
        form.btnNew->click();
        form.edtOzelKod->setText(QLatin1String(kod));
        ASSERT_TRUE(form.btnSaveClick());
    }
    TQuery q(conn.get());
    q.SetSQL("SELECT OZELKODNO, OZELKOD FROM TBL_OZEL_KOD_CARI ORDER BY ID");
    q.Open();
    QStringList rows;
    for (; !q.Eof(); q.Next())
        rows << q.FieldByName("OZELKODNO").AsString() + QLatin1Char(' ') +
                    q.FieldByName("OZELKOD").AsString();
    EXPECT_EQ(rows, (QStringList{"3 ESKİ", "3 A", "3 B"}));
    // The arrows stop at the slots there are.
    form.edtOzelKodNo->setValue(10);
    form.edtOzelKodNo->stepUp();
    EXPECT_EQ(form.edtOzelKodNo->value(), 10);
    form.edtOzelKodNo->setValue(1);
    form.edtOzelKodNo->stepDown();
    EXPECT_EQ(form.edtOzelKodNo->value(), 1);
}

// After a change the type, special-code and region cards show the changed
// row again; the group card shows the last group. A new row is the last one
// on every card.
TEST_P(CariKodTanim, AfterASaveTheCardStandsWhereItsPartSays) {
    for (const TCardDef &def : kCards) {
        SCOPED_TRACE(def.FormName);
        auto form = Make(def.Card);
        // Read before the first save; from then on each of the three new rows must add exactly one
        // alert.
        int alerts = Alerts();
        qint64 first = 0;
        for (const char *name : {"BİR", "İKİ", "ÜÇ"}) {
            form->btnNew->click();
            Fill(*form, def.Card, QString::fromUtf8(name));
            ASSERT_TRUE(form->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
            EXPECT_EQ(Alerts(), ++alerts);
            // Works because the card stands on the new row after a save: edtID gives the ID of BİR
            // in the first round and of ÜÇ after the loop.
            if (!first)
                first = form->edtID->text().toLongLong();
        }
        const qint64 last = form->edtID->text().toLongLong();
        // The position check further down tells first from last, so it would prove nothing if the
        // two were equal.
        ASSERT_NE(first, last);
        // Moves the card back to the first row, so the next save changes BİR into DÖRT instead of
        // adding a fourth row.
        form->FindID(QString::number(first));
        Fill(*form, def.Card, QStringLiteral("DÖRT"));
        ASSERT_TRUE(form->btnSaveClick());
        EXPECT_EQ(Names(def), (QStringList{"DÖRT", "İKİ", "ÜÇ"}));
        // The group card must now show ÜÇ, the last row, and the other three DÖRT, the row just
        // changed.
        EXPECT_EQ(form->edtID->text().toLongLong(), def.Card == TCard::Grup ? last : first);
        EXPECT_EQ(form->windowTitle().contains("Kayıt Sayısı : 3"), true)
            << form->windowTitle().toStdString();
    }
}

TEST_P(CariKodTanim, TheCardsAreNamedAsTheirActionsAndGridsListTheStamps) {
    const struct {
        TCard Card;
        const char *Caption;
        QStringList Grid;
        QStringList Headings;
    } cases[] = {
        {TCard::Tip, "Cari Tip Tanımları", {"TIP", "ACIKLAMA"}, {"Tip", "Açıklama"}},
        {TCard::OzelKod,
         "Cari Özel Kod Tanımları",
         {"OZELKODNO", "OZELKOD"},
         {"Özel Kod No", "Cari Özel Kodu"}},
        {TCard::Bolge, "Bölge Tanımları", {"BOLGE"}, {"Bölge"}},
        {TCard::Grup, "Cari Grup Tanımları", {"GRUPADI"}, {"Cari Grup Adı"}},
    };
    // These follow the card's own columns in every grid, in this order; the region grid, for
    // example, is BOLGE and then the four stamps.
    const QStringList stamps{"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"};
    for (const auto &c : cases) {
        const TCardDef &def = kCards[int(c.Card)];
        SCOPED_TRACE(def.FormName);
        auto form = Make(c.Card);
        EXPECT_EQ(form->objectName(), QLatin1String(def.FormName));
        // Only the start is compared, since the title also carries the record count.
        EXPECT_TRUE(form->windowTitle().startsWith(QString::fromUtf8(c.Caption)));
        EXPECT_EQ(form->grdList->VisibleFields(), c.Grid + stamps);
        // Headings are checked for the card's own columns only, located by field name rather than
        // by position.
        for (int i = 0; i < c.Headings.size(); ++i)
            EXPECT_EQ(form->grdList->Model()
                          ->headerData(form->grdList->ColumnOfField(c.Grid[i]), Qt::Horizontal)
                          .toString(),
                      c.Headings[i]);
    }
    TfrmCariTipTanim tip(nullptr, conn.get());
    EXPECT_EQ(tip.edtTip->maxLength(), 1);
    EXPECT_EQ(tip.edtAciklama->maxLength(), 20);
}

// The catalogue enables an action once the form it opens is registered: the
// code tables, the bulk forms and the other cards of the accounts folder.
TEST_P(CariKodTanim, RegistrationMakesTheCatalogueActionsOpenable) {
    RegisterAccountForms();
    const QList<TKemviraAction *> actions = CreateActionList(&owner, conn.get());
    for (const char *name :
         {"actCariTipTanim", "actOzelKodCariTanim", "actBolgeTanim", "actCariGrupTanim",
          "actCariGrupTopluKayit", "actCariOzelKodTopluKayit", "actStokSaticiTopluKayit",
          "actDepoTanim", "actDepoHolTanim", "actDepoUniteTanim", "actSubeTanim",
          "actMailGrupTanim"}) {
        SCOPED_TRACE(name);
        TKemviraAction *action = nullptr;
        // Actions are found by object name. A name missing from the list leaves the pointer null,
        // and the ASSERT below stops before it is used.
        for (TKemviraAction *a : actions)
            if (a->objectName() == QLatin1String(name))
                action = a;
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->CanOpen());
    }
}

// Runs every CariKodTanim test once per backend and puts the backend's name into the test name.
INSTANTIATE_TEST_SUITE_P(Backends, CariKodTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
