// An invoice paid with a card: the chooser's card item opens the card
// collection voucher with the invoice's account and open amount, the saved
// voucher settles the invoice, the earlier-payments list opens it again by
// its kind, and a voucher holding unsaved entries is not overwritten
// without the user's word. The open amount and the payment list count the
// card vouchers bound to an invoice.
#include "money/FaturaOdeme.h"
#include "core/catalogue/FormRegistry.h"
#include "core/catalogue/KemviraAction.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "documents/DocumentListValues.h"
#include "finance/FinanceForms.h"
#include "finance/money/FaturaOdemeList.h"
#include "finance/money/KrediKartFisKayit.h"
#include "tests/documents/FaturaSaveFixture.h"
#include "tests/documents/TahsilatFixture.h"
#include "tests/money/MoneyHolders.h"
#include "tests/support/CardRights.h"

#include <QItemSelectionModel>
#include <QLineEdit>

namespace {
// The same name is the key in the forms table, in the action and in the form registry. If one of
// them differed, the chooser's card item would not lead to the form KartForm looks up.
const QString kKartForm = QStringLiteral("frmKrediKartTahsilatFisKayit");
constexpr qint64 kBanka = 201;

// Extends the invoice fixture with a bank and with the card collection form, entered as an action
// that user 1 has every right to. The dialogs are modal, so a test queues its answers first and
// only then makes the click that opens them; the click returns once they are answered. The voucher
// form stays open after that and is reached through the registry.
class FaturaOdeme : public FaturaSaveDb {
protected:
    void SetUp() override {
        RegisterFinanceForms();
        FaturaSaveDb::SetUp();
        AddMoneyHolders(*conn, tl, {}, {kBanka});
        masraf = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "MERKEZ"}});
        const int kart = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", kKartForm}}));
        GrantEveryRight(*conn, 1, kart);
        auto *action = new TKemviraAction(&owner);
        action->SetFormName(kKartForm);
        // Ties the action to the forms row inserted above, the one the rights were granted on.
        action->fFormID = kart;
        // The present actions are copied and the new one added, so those of the base fixture are
        // still there after Assign.
        QList<TKemviraAction *> actions = ActionList().Actions();
        actions << action;
        ActionList().Assign(actions);
    }
    void TearDown() override {
        if (QWidget *open = FormRegistry().Instance(kKartForm)) {
            // The yes is queued before the delete, so that a question about unsaved entries raised
            // while the form closes finds its answer.
            prompt.Scripted().AnswerQuestion(true);
            delete open;
        }
        FaturaSaveDb::TearDown();
    }
    // The chooser answered with the item.
    void Choose(int AItem) {
        // The item is captured by value because the answer runs after Choose has returned. The
        // cast to a reference throws if some other dialog comes up, so a wrong dialog cannot be
        // answered by mistake.
        prompt.Scripted().AnswerModal([AItem](QDialog &ADialog) {
            auto &chooser = dynamic_cast<TfrmFaturaOdemeSecim &>(ADialog);
            chooser.SetItemIndex(AItem);
            return int(QDialog::Accepted);
        });
    }
    TfrmKrediKartFisKayit *KartForm() {
        return qobject_cast<TfrmKrediKartFisKayit *>(FormRegistry().Instance(kKartForm));
    }
    qint64 masraf = 0;
};

// Follows one invoice through saving, opening the voucher, a refused save, the settling save, a
// refused second collection and the reload from the earlier payments.
TEST_P(FaturaOdeme, TheCardItemOpensTheVoucherWithTheOpenAmountAndTheSavedVoucherSettlesIt) {
    auto &fatura = OpenWatched(HareketTip::SatisFaturasi);
    Fill(fatura, QStringLiteral("S-1"), {{tartili, "10", "10"}});
    ASSERT_TRUE(fatura.btnSaveClick());
    const qint64 id = SavedID(QStringLiteral("S-1"));
    fatura.LoadDocument(QString::number(id));
    const TDecimal open = OpenAmountOf(*conn, id);
    // Without an amount above zero the later check that the invoice is settled would prove
    // nothing.
    ASSERT_GT(open, TDecimal());

    Choose(2);
    fatura.FaturaTahsilat1Click();
    TfrmKrediKartFisKayit *kart = KartForm();
    ASSERT_TRUE(kart) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(kart->edtFaturaID->text(), QString::number(id));
    EXPECT_EQ(kart->edtFaturaKodu->text(), "S-1");
    EXPECT_EQ(kart->edtCariID->text(), QString::number(cari));
    // The open amount as it is, on row 1, waiting for its bank.
    ASSERT_FALSE(kart->Document().Lines().empty());
    EXPECT_EQ(kart->Document().Lines()[0].Decimal("TOPLAMTUTAR"), open);
    kart->edtBelgeKodu->setText("KK-1");
    prompt.Scripted().ClearCalls();
    // The row carries an amount but no bank yet, so it does not count as an entered line and the
    // save is refused.
    EXPECT_FALSE(kart->btnSaveClick());
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Kalem Bilgileri Girilmemiş");

    // The bank chosen keeps the amount; the voucher settles the invoice.
    kart->grdMain->SelectCell(TfrmKrediKartFisKayit::colBankaAdi, 1);
    // The holder goes to the row selected just before, so the cell in row 1 has to be selected
    // first.
    kart->edtHolderID->setText(QString::number(kBanka));
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(kart->btnSaveClick()) << prompt.Scripted().LastMessage().toStdString();
    const qint64 voucher = kart->edtID->text().toLongLong();
    EXPECT_EQ(OpenAmountOf(*conn, id), TDecimal());
    // The bank had no earlier movement, so its balance equals the whole amount collected.
    EXPECT_EQ(StoredBakiye(*conn, "TBL_BANKA_MAIN", kBanka), open);
    Choose(2);
    fatura.FaturaTahsilat1Click();
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Fatura Tahsilatı Yapılmış.!");

    // The earlier payments list the card voucher; choosing it loads it.
    kart->btnNewClick();
    // The form was emptied by the line above, so the voucher's ID and code can only come back
    // through the list.
    QString kind;
    // Two answers are queued in the order the dialogs appear: item 3 of the chooser, then the
    // payment list.
    prompt.Scripted().AnswerModal([](QDialog &ADialog) {
        dynamic_cast<TfrmFaturaOdemeSecim &>(ADialog).SetItemIndex(3);
        return int(QDialog::Accepted);
    });
    prompt.Scripted().AnswerModal([&kind](QDialog &ADialog) {
        auto &list = dynamic_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        kind = list.grdList->Model()->Data().Value(0, "ACIKLAMA").AsString();
        // Selecting one cell with the Rows flag takes the whole row. Row 0 is the card voucher,
        // the invoice's only payment.
        list.grdList->selectionModel()->select(list.grdList->Model()->index(0, 1),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
        list.TransferSelection();
        list.Confirm();
        return list.result();
    });
    fatura.FaturaTahsilat1Click();
    EXPECT_EQ(kind, QStringLiteral("Kredi Kartı Tahsilatı"));
    // The list's invoice filter is a global. It must be back at 0, or the next list opened would
    // still be bound to this invoice.
    EXPECT_EQ(ListFaturaID, 0);
    EXPECT_EQ(kart->edtID->text(), QString::number(voucher));
    EXPECT_EQ(kart->edtBelgeKodu->text(), "KK-1");
    ExpectMoneyBalancesHold(*conn);
}

TEST_P(FaturaOdeme, AVoucherWithUnsavedEntriesIsKeptUnlessTheUserLetsThemGo) {
    auto &fatura = OpenWatched(HareketTip::SatisFaturasi);
    Fill(fatura, QStringLiteral("S-2"), {{tartili, "10", "10"}});
    ASSERT_TRUE(fatura.btnSaveClick());
    const qint64 id = SavedID(QStringLiteral("S-2"));
    TfrmKrediKartTahsilatFisKayit kart(nullptr, conn.get());
    kart.edtBelgeKodu->setText("ELLE");
    // Choosing a bank creates a line, which together with the typed code gives the form unsaved
    // entries to ask about.
    kart.grdMain->SelectCell(TfrmKrediKartFisKayit::colBankaAdi, 1);
    kart.edtHolderID->setText(QString::number(kBanka));
    ASSERT_FALSE(kart.Document().Lines().empty());
    prompt.Scripted().AnswerQuestion(false);
    // Answered with no, the call leaves the typed code in place and binds no invoice. Answered
    // with yes further down, it clears the code and fills the line with the open amount.
    kart.SetFaturaID(QString::number(id));
    EXPECT_TRUE(prompt.Scripted().Contains(
        "Yapmış Olduğunuz Değişiklikler İptal Edilecek\r\nDevam Etmek İstiyor musunuz?"));
    EXPECT_EQ(kart.edtBelgeKodu->text(), "ELLE");
    EXPECT_TRUE(kart.edtFaturaID->text().isEmpty());
    prompt.Scripted().AnswerQuestion(true);
    kart.SetFaturaID(QString::number(id));
    EXPECT_TRUE(kart.edtBelgeKodu->text().isEmpty());
    EXPECT_EQ(kart.edtFaturaID->text(), QString::number(id));
    EXPECT_EQ(kart.Document().Lines()[0].Decimal("TOPLAMTUTAR"), OpenAmountOf(*conn, id));
}

TEST_P(FaturaOdeme, TheOpenInvoiceListIsCaptionedByTheKindItLists) {
    const struct {
        int Tip;
        const char *Caption;
    } cases[] = {{0, "Fatura Listesi"}, {1, "Alış Faturaları"}, {2, "Satış Faturaları"}};
    auto &fatura = OpenWatched(HareketTip::SatisFaturasi);
    Fill(fatura, QStringLiteral("S-3"), {{tartili, "10", "10"}});
    ASSERT_TRUE(fatura.btnSaveClick());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption);
        // The kind is a global, set before the list is constructed and returned to 0 after the
        // loop so that later lists are not narrowed by it.
        ListHareketTipID = c.Tip;
        TfrmlstFaturaOdeme list(nullptr, conn.get(), true);
        list.EnsureCreated();
        EXPECT_EQ(list.windowTitle(), QString::fromUtf8(c.Caption));
        // The one invoice saved is a sale: kinds 0 and 2 find it, kind 1, the purchases, finds
        // none.
        EXPECT_EQ(list.grdList->Model()->Data().RecordCount(), c.Tip == 1 ? 0 : 1);
    }
    ListHareketTipID = 0;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FaturaOdeme, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
