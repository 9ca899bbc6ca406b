// The cost centres as the money accounts and the documents pick them: the
// list's filters, the lookup, the account reports' criterion, and the
// definition router's cash-box and bank letters.
#include "core/catalogue/FormRegistry.h"
#include "core/forms/FormRouter.h"
#include "core/hooks/Hooks.h"
#include "core/session/Module.h"
#include "money/BankaTanim.h"
#include "money/KasaTanim.h"
#include "money/MasrafLists.h"
#include "money/MoneyForms.h"
#include "tests/money/MoneyFixture.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"

#include <QLineEdit>

namespace {
// Works on the stored procedures alone, with no form: Add writes a cost centre, Names reads the
// list back in a short text form. The head-office branch merkezSube comes from MoneyDb.
class MasrafMerkezi : public MoneyDb {
protected:
    // An ASube of 0 makes a centre that belongs to no branch. The parameter is then left out
    // instead of being sent as 0, since the insert refuses a branch that does not exist, as the
    // test below shows with 9999.
    qint64 Add(const char *AAciklama, qint64 ASube) {
        TCariValues values{{QStringLiteral("@ACIKLAMA"), QString::fromUtf8(AAciklama)},
                           {QStringLiteral("@MUHASEBENO"), QStringLiteral("01")}};
        if (ASube)
            values.push_back({QStringLiteral("@SUBEID"), ASube});
        return Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"), values);
    }
    // Returns one "name/branch code" per row in the procedure's order. A centre without a branch
    // ends in a bare slash, as in "GENEL/".
    QStringList Names(const TCariValues &AValues) {
        auto sp = Open(QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"), AValues);
        QStringList out;
        for (int i = 0; i < sp->Data().RecordCount(); ++i)
            out << sp->Data().Value(i, "ACIKLAMA").AsString() + "/" +
                       sp->Data().Value(i, "SUBEKODU").AsString();
        return out;
    }
};

TEST_P(MasrafMerkezi, TheListFiltersWhatIsGivenAndTheHeadOfficeTakesTheCompanysOwn) {
    const qint64 sube = AddSube(*conn, "S2");
    const qint64 genel = Add("GENEL", 0);
    Add("MERKEZ SATIŞ", merkezSube);
    Add("ŞUBE SATIŞ", sube);
    EXPECT_EQ(Names({}), QStringList({"GENEL/", "MERKEZ SATIŞ/M", "ŞUBE SATIŞ/S2"}));
    // True keeps the centres of the head office together with those of no branch, and drops the
    // one of S2.
    EXPECT_EQ(Names({{QStringLiteral("@ISMERKEZ"), true}}),
              QStringList({"GENEL/", "MERKEZ SATIŞ/M"}));
    // False is not the opposite filter: it narrows nothing, so all three centres come back instead
    // of only the branch's.
    EXPECT_EQ(Names({{QStringLiteral("@ISMERKEZ"), false}}).size(), 3);
    EXPECT_EQ(Names({{QStringLiteral("@ID"), genel}}), QStringList({"GENEL/"}));
    EXPECT_EQ(Names({{QStringLiteral("@ACIKLAMA"), QString::fromUtf8("ŞUBE SATIŞ")}}),
              QStringList({"ŞUBE SATIŞ/S2"}));
    // A branch that a cost centre names stays.
    EXPECT_THROW(CallProc(*conn, "SP_SUBE_MAIN_DELETE;1", {{"@ID", sube}}), EDatabaseError);
    EXPECT_THROW(Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"),
                      {{QStringLiteral("@ACIKLAMA"), QStringLiteral("X")},
                       {QStringLiteral("@SUBEID"), 9999}}),
                 EDatabaseError);
}

// Sets up what the hooks and the definition router need on top of the cash-box card's fixture:
// rights for the bank card, an open module connection, and the money forms and hooks registered.
class MasrafForms : public CardFixture {
protected:
    const char *FormName() const override { return "frmKasaTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        // The bank card's rights beside the cash-box card's.
        auto *bank = new TKemviraAction(&owner);
        bank->SetFormName(QStringLiteral("frmBankaTanim"));
        // The action and the permission row must carry the same form ID, so the ID is taken from
        // the insert and used for both.
        bank->fFormID = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmBankaTanim"}}));
        CallProc(*conn, "SP_USER_PERMISSION_INSERT;1",
                 {{"@USERID", kUser}, {"@FORMID", bank->fFormID}, {"@ISBROWSE", true}});
        // The present actions are copied and the bank's is appended before Assign, so that the
        // list handed over still holds the cash-box card's action.
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << bank;
        ActionList().Assign(actions);
        // The router is called with a letter and an ID but no connection, unlike the picks, which
        // are handed one. The module's own connection is therefore opened on the same test
        // database and given the same user.
        module.connDB->ConnectionString = db->ConnectionString();
        ASSERT_TRUE(module.connDB->Open());
        module.connDB->Session().UserID = kUser;
        RegisterMoneyForms();
        InstallMoneyHooks();
        SetFormHost(nullptr);
    }
    // Undoes the steps in reverse: the module's connection was opened on the base fixture's
    // database, so it is closed before the base tears down.
    void TearDown() override {
        module.connDB->Close();
        CardFixture::TearDown();
    }
};

TEST_P(MasrafForms, TheAccountReportsPickACostCentreFromItsList) {
    const qint64 id = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "LOJİSTİK"}});
    // A second centre makes the choice a real one; with a single row, any pick would return the
    // right ID.
    CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "ÜRETİM"}});
    ASSERT_TRUE(Hooks().Finance.PickCostCentre.IsInstalled());
    // The type is checked inside the answer because the dialog exists only while the pick is
    // running.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        EXPECT_NE(qobject_cast<TfrmlstMasraf *>(&d), nullptr);
        return Choose(d, "ACIKLAMA", QString::fromUtf8("LOJİSTİK"));
    });
    const std::optional<TLookupChoice> choice = Hooks().Finance.PickCostCentre(nullptr, conn.get());
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->ID, QString::number(id));
    EXPECT_EQ(choice->Text, QString::fromUtf8("LOJİSTİK"));
}

// The documents' lists of this folder: each pick opens its list and hands back
// the chosen row's ID, name and second text; a cancelled list hands back none.
TEST_P(MasrafForms, TheFinancePicksHandBackTheChosenRow) {
    const qint64 usd =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "DOLAR"}});
    CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "EUR"}, {"@DOVIZADI", "AVRO"}});
    const qint64 masraf =
        CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "LOJİSTİK"}});
    const qint64 plasiyer = CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
                                     {{"@PLASIYERKODU", "P7"}, {"@PLASIYERADI", "AYŞE"}});
    CallProc(*conn, "SP_PLASIYER_MAIN_INSERT;1",
             {{"@PLASIYERKODU", "P8"}, {"@PLASIYERADI", "FATMA"}});
    TFinanceHooks &finance = Hooks().Finance;
    // One row per pick: the dialog's title, the field and value to choose by, and the expected
    // result. Extra is the second text handed back, the code for a currency or a salesman; a cost
    // centre has none, so it is empty.
    const struct {
        const THook<std::optional<TLookupChoice>(QWidget *, TConnection *)> &Pick;
        const char *Caption, *Field, *Value;
        qint64 ID;
        const char *Extra;
    } cases[] = {
        {finance.PickCurrency, "Döviz Listesi", "DOVIZADI", "DOLAR", usd, "USD"},
        {finance.PickCostCentre, "Masraf Merkezi Listesi", "ACIKLAMA", "LOJİSTİK", masraf, ""},
        {finance.PickSalesman, "Plasiyer Listesi", "PLASIYERADI", "AYŞE", plasiyer, "P7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        ASSERT_TRUE(c.Pick.IsInstalled());
        QString caption;
        // Runs while c.Pick waits on its dialog, so caption is already filled when the pick
        // returns. It is compared outside, after the call.
        prompt.Scripted().AnswerModal([&](QDialog &d) {
            caption = d.windowTitle();
            return Choose(d, c.Field, QString::fromUtf8(c.Value));
        });
        const std::optional<TLookupChoice> choice = c.Pick(nullptr, conn.get());
        EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
        ASSERT_TRUE(choice.has_value());
        EXPECT_EQ(choice->ID, QString::number(c.ID));
        EXPECT_EQ(choice->Text, QString::fromUtf8(c.Value));
        EXPECT_EQ(choice->Extra, QString::fromUtf8(c.Extra));
        // No row has this ID, so nothing can be chosen and the list closes without a result; the
        // pick must then return no value, not an empty choice.
        prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "ID", "no such row"); });
        EXPECT_FALSE(c.Pick(nullptr, conn.get()).has_value());
    }
}

// "K" and "B" of the definition router open the cash-box and the bank card on the record.
TEST_P(MasrafForms, TheDefinitionRouterOpensTheBoxAndTheBankCards) {
    const qint64 tl =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
    const qint64 depo = AddDepo(*conn, {"MD", AddSube(*conn, "M", true), true});
    const qint64 tip = CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
    const qint64 hesapTip =
        CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
    qint64 kasa = 0, banka = 0;
    // Two boxes are made and the second one's ID is kept. A card that opened on the first record
    // instead of the one asked for would show K1 and fail; the banks below are made the same way.
    for (const char *kodu : {"K1", "K2"})
        kasa = CallProc(*conn, "SP_KASA_MAIN_INSERT;1",
                        {{"@KASAKODU", kodu},
                         {"@KASAADI", kodu},
                         {"@DEPOID", depo},
                         {"@DOVIZID", tl},
                         {"@TIPID", tip}});
    for (const char *kodu : {"B1", "B2"})
        banka = CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                         {{"@BANKAKODU", kodu},
                          {"@BANKAADI", kodu},
                          {"@HESAPNO", "1"},
                          {"@HESAPTIPID", hesapTip},
                          {"@DOVIZID", tl}});
    ASSERT_TRUE(OpenDefinitionForm('K', QString::number(kasa)));
    // The router creates the card, so the test fetches it from the registry. The QPointer turns
    // null if the card is destroyed in the meantime.
    QPointer<QWidget> kasaForm = FormRegistry().Instance("frmKasaTanim");
    auto *kasaCard = qobject_cast<TfrmKasaTanim *>(kasaForm.data());
    ASSERT_NE(kasaCard, nullptr);
    EXPECT_EQ(kasaCard->edtKasaKodu->text(), "K2");
    ASSERT_TRUE(OpenDefinitionForm('B', QString::number(banka)));
    QPointer<QWidget> bankaForm = FormRegistry().Instance("frmBankaTanim");
    auto *bankaCard = qobject_cast<TfrmBankaTanim *>(bankaForm.data());
    ASSERT_NE(bankaCard, nullptr);
    EXPECT_EQ(bankaCard->edtID->text().toLongLong(), banka);
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().Messages().join('\n').toStdString();
    // The cards are deleted here, while the module's connection is still open; TearDown closes it
    // afterwards.
    delete kasaForm.data();
    delete bankaForm.data();
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, MasrafMerkezi, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
INSTANTIATE_TEST_SUITE_P(Backends, MasrafForms, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
