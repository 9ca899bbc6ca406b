// The stock forms pick accounts through the account list: the stock card's
// supplier, the supplier-code page, the suppliers dialog and the stock lists'
// supplier filters get it from the hooks this folder installs.
#include "accounts/lookups/CariListForms.h"
#include "accounts/lookups/CariLists.h"
#include "core/hooks/Hooks.h"
#include "stock/card/StokTanim.h"
#include "tests/stock/ListChoose.h"
#include "tests/stock/StokCardFixture.h"

#include <QLineEdit>

namespace {
class CariListHookup : public StokCardFixture {
protected:
    const char *FormName() const override { return "frmStokTanim"; }
    void SetUp() override {
        StokCardFixture::SetUp();
        if (HasFatalFailure())
            return;
        InstallCariListHooks();
        s1 = NewCari("S1", "Satıcı Bir");
        s2 = NewCari("S2", "Satıcı İki");
        s3 = NewCari("S3", "Satıcı Üç");
    }
    void TearDown() override {
        TAccountHooks &accounts = Hooks().Accounts;
        accounts.AccountList = nullptr;
        accounts.PickAccounts = nullptr;
        accounts.PickAccount = nullptr;
        prompt.Scripted().AnswerEveryModal({});
        StokCardFixture::TearDown();
    }
    qint64 NewCari(const QString &AKod, const QString &AAd) {
        return CallProc(*conn, "SP_CARI_MAIN_INSERT;1", {{"@CARIKODU", AKod}, {"@CARIADI", AAd}});
    }
    // Answers the next list: it must be the account list; the rows with the
    // codes are chosen (several with Ctrl+Enter's transfer), then confirmed.
    void ChooseAccounts(QStringList ACodes, bool *AWasAccountList) {
        prompt.Scripted().AnswerModal([ACodes, AWasAccountList](QDialog &ADialog) {
            auto *list = qobject_cast<TfrmlstCari *>(&ADialog);
            *AWasAccountList = list != nullptr;
            if (!list)
                return int(QDialog::Rejected);
            if (ACodes.size() == 1)
                return Choose(ADialog, "CARIKODU", ACodes.front());
            return ChooseRows(ADialog, "CARIKODU", ACodes);
        });
    }

    qint64 s1 = 0, s2 = 0, s3 = 0;
};

// The supplier button of the stock card opens the account list and takes the
// chosen account's ID and name, which the card then saves.
TEST_P(CariListHookup, TheStockCardsSupplierComesFromTheAccountList) {
    THolder<TfrmStokTanim> card(new TfrmStokTanim(nullptr, conn.get()));
    FillCommon(*card.Form, "K1");
    card->edtPosKDV->setText("18");
    bool accountList = false;
    ChooseAccounts({"S2"}, &accountList);
    card->edtCariAdi->OpenLookup();
    EXPECT_TRUE(accountList);
    EXPECT_EQ(card->edtCariID->text(), QString::number(s2));
    EXPECT_EQ(card->edtCariAdi->text(), QStringLiteral("Satıcı İki"));
    ASSERT_TRUE(card->btnSaveClick()) << LastMessage().toStdString();
    TQuery q(conn.get());
    q.SetSQL("SELECT CARIID FROM TBL_STOK_MAIN WHERE STOKKODU = 'K1'");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("CARIID").AsLargeInt(), s2);
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

// One account with code and name, several in the order chosen, nothing when
// the list is closed.
TEST_P(CariListHookup, ThePickersHandBackTheChosenAccounts) {
    bool accountList = false;
    ChooseAccounts({"S3"}, &accountList);
    const std::optional<TLookupChoice> one = Hooks().Accounts.PickAccount(nullptr, conn.get());
    EXPECT_TRUE(accountList);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->ID, QString::number(s3));
    EXPECT_EQ(one->Text, QStringLiteral("S3"));
    EXPECT_EQ(one->Extra, QStringLiteral("Satıcı Üç"));

    // The suppliers dialog lists on the company connection of the program.
    module.connDB->ConnectionString = db->ConnectionString();
    ASSERT_TRUE(module.connDB->Open());
    accountList = false;
    ChooseAccounts({"S3", "S1"}, &accountList);
    const auto several = Hooks().Accounts.PickAccounts(nullptr);
    EXPECT_TRUE(accountList);
    ASSERT_TRUE(several.has_value());
    ASSERT_EQ(several->size(), 2u);
    EXPECT_EQ((*several)[0].ID, QString::number(s3));
    EXPECT_EQ((*several)[0].CariKodu, QStringLiteral("S3"));
    EXPECT_EQ((*several)[1].CariAdi, QStringLiteral("Satıcı Bir"));

    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        static_cast<TfrmlstMain &>(ADialog).CloseList();
        return ADialog.result();
    });
    EXPECT_FALSE(Hooks().Accounts.PickAccounts(nullptr).has_value());

    std::unique_ptr<TfrmlstMain> list(Hooks().Accounts.AccountList(nullptr, conn.get()));
    EXPECT_NE(qobject_cast<TfrmlstCari *>(list.get()), nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("frmlstCari"));
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, CariListHookup, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
