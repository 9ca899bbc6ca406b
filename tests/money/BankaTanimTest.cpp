// The bank card: the bank page's refusals, the pages that need a bank, a new
// bank's defaults, cards saved under the loaded bank, and the commission grid
// saved in one transaction.
#include "money/BankaTanim.h"
#include "core/config/Secrets.h"
#include "core/widgets/ListGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "money/BankaKomisyonTanim.h"
#include "tests/stock/CardFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {
// Drives the bank card and its commission grid against a database that the set-up fills with one
// currency, two account types and one credit type. The card's New and Save buttons act on the page
// that is showing, so the tests switch pages first and then use the same two buttons for bank,
// credit card and merchant number. A bank has to be saved before the other pages open, and its ID
// stays in the form while cards are stored under it. The grid tests check the table after a failed
// save, a good save and a clearing.
class BankaTanim : public CardFixture {
protected:
    const char *FormName() const override { return "frmBankaTanim"; }
    void SetUp() override {
        CardFixture::SetUp();
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "LİRA"}});
        // VADESİZ is inserted before VADELİ, and the tests expect New to offer it as the default
        // account type. Changing the order of these two inserts would change what the first test
        // sees.
        vadesiz = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
        CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADELİ"}});
        kredi = CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "TİCARİ"}});
    }
    // The caller takes ownership; the tests put the pointer into a THolder at once.
    TfrmBankaTanim *NewForm() { return new TfrmBankaTanim(nullptr, conn.get()); }
    qint64 tl = 0, vadesiz = 0, kredi = 0;
};

TEST_P(BankaTanim, TheBankPageRefusesInItsOrderAndANewBankGetsItsDefaults) {
    // Set before the form is built. The cases on accounting codes belong to this setting; the test
    // of the pages saves a bank without any code and does not make this call.
    SetMuhasebe("1");
    THolder<TfrmBankaTanim> form(NewForm());
    form->btnNew->click();
    EXPECT_EQ(form->edtDovizID->text().toLongLong(), tl);
    EXPECT_EQ(form->edtHesapTipID->text().toLongLong(), vadesiz);
    EXPECT_EQ(form->edtHesapTipi->text(), "VADESİZ");
    const char *codes[] = {"120", "121", "122", "123", "124", "125"};
    // Codes says how many of the six accounting codes are filled, from the left. With 5 the edits
    // get 120 to 124 and the last stays empty, so the Teminat refusal comes. With 0 all six are
    // empty and the first one, Banka, is named, which shows the order of the checks.
    const struct {
        const char *Kodu, *Adi;
        bool Doviz, Tip;
        const char *HesapNo;
        int Codes, GecisGunu;
        const char *Refusal;
    } cases[] = {
        {"", "A", true, true, "1", 6, 0, "Banka Kodu Boş Geçilemez.!"},
        {"B1", " ", true, true, "1", 6, 0, "Banka Adı Boş Geçilemez.!"},
        {"B1", "A", false, true, "1", 6, 0, "Döviz Tipi Boş Geçilemez.!"},
        {"B1", "A", true, false, "1", 6, 0, "Hesap Tipi Boş Geçilemez.!"},
        {"B1", "A", true, true, " ", 6, 0, "Hesap Numarası Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 0, 0, "Banka Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 1, 0, "Pos Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 2, 0, "Çek Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 3, 0, "Kredi Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 4, 0, "Tahsil Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 5, 0, "Teminat Muhasebe Kodu Boş Geçilemez.!"},
        {"B1", "A", true, true, "1", 6, 28, "Hesap Geçiş Günü 0 ila 27 arası olmalıdır.!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refusal);
        // New restores the currency and account type that an earlier round cleared, so a case
        // fails for its own fault and not for a leftover.
        form->btnNew->click();
        form->edtBankaKodu->setText(c.Kodu);
        form->edtBankaAdi->setText(c.Adi);
        if (!c.Doviz)
            form->edtDovizID->clear();
        if (!c.Tip)
            form->edtHesapTipID->clear();
        form->edtHesapNo->setText(c.HesapNo);
        for (int i = 0; i < 6; ++i)
            form->edtMuhasebeKodlari[size_t(i)]->setText(i < c.Codes ? codes[i] : "");
        // A QSpinBox clamps setValue to its range. The case with 28 therefore needs a box whose
        // maximum is at least 28; with a maximum of 27 the value would become valid and the save
        // would go through.
        form->edtHesGecGun->setValue(c.GecisGunu);
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        // A refusal stops at the first fault: one box is shown, even when several codes are
        // missing.
        ASSERT_EQ(prompt.Scripted().Calls().size(), 1u);
        EXPECT_EQ(prompt.Scripted().Calls()[0].kind, TPromptCall::TKind::ErrorBox);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.Refusal));
    }
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_MAIN"), 0);
    // The last case left a form that is wrong in its day alone, so 27, the highest day allowed, is
    // enough to make it savable.
    form->edtHesGecGun->setValue(27);
    form->edtKomisyonOrani->SetValue(2.5);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    // The code 125 is the sixth of the list, which ties the last edit to the TEMINAT column.
    // BAKIYE was not entered and starts at 0.
    EXPECT_EQ(
        Row("TBL_BANKA_MAIN", id, {"BANKAKODU", "MUHASEBEKODUTEMINAT", "KOMISYONORANI", "BAKIYE"}),
        "B1|125|2.5|0");
    // A new bank keeps the rate of the bank shown.
    form->btnNew->click();
    EXPECT_TRUE(form->edtBankaKodu->text().isEmpty());
    EXPECT_EQ(form->edtKomisyonOrani->Value(), 2.5);
    // Leaving the code of an existing bank loads it.
    form->edtBankaKodu->setText("B1");
    // QLineEdit::setText resets the modified flag, while typing sets it. The flag is set by hand
    // and the signal emitted to imitate a user who typed the code and left the edit.
    form->edtBankaKodu->setModified(true);
    emit form->edtBankaKodu->editingFinished();
    EXPECT_EQ(form->edtID->text().toLongLong(), id);
}

TEST_P(BankaTanim, PagesNeedABankAndCardsAreSavedUnderTheLoadedOne) {
    THolder<TfrmBankaTanim> form(NewForm());
    form->btnNew->click();
    // The switch is undone by the form itself: the index is back on the bank page by the time the
    // call returns, and the message is a system message, not an error box.
    form->pgMain->setCurrentIndex(TfrmBankaTanim::piKredi);
    EXPECT_EQ(form->pgMain->currentIndex(), TfrmBankaTanim::piBanka);
    EXPECT_EQ(prompt.Scripted().LastMessage(), "Lütfen Banka Seçiniz.!");
    EXPECT_EQ(prompt.Scripted().Calls().back().kind, TPromptCall::TKind::SystemMessage);
    form->btnKomisyonOraniClick();
    EXPECT_EQ(LastMessage(), "Komisyon Oranları Bankayı Kayıt Ettikten Sonra Belirlenebilir");

    // Currency and account type are not set here; they come from the defaults of New.
    form->edtBankaKodu->setText("B1");
    form->edtBankaAdi->setText("BİR");
    form->edtHesapNo->setText("99");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 banka = form->edtID->text().toLongLong();
    form->pgMain->setCurrentIndex(TfrmBankaTanim::piKredi);
    ASSERT_EQ(form->pgMain->currentIndex(), TfrmBankaTanim::piKredi);
    // The inner pages follow the same rule one level down: the second needs a loaded credit card,
    // as the outer ones need a bank.
    form->pgKredi->setCurrentIndex(1);
    EXPECT_EQ(form->pgKredi->currentIndex(), 0);
    EXPECT_EQ(LastMessage(), "Lütfen Kredi Kartı Seçiniz.!");

    TBankaKrediKartPage *kart = form->tbsKrediBilgi;
    // With the credit page showing, New and Save work on the card. The kart pointer gives access
    // to the edits of that page.
    form->btnNew->click();
    EXPECT_EQ(kart->edtKrediTipID->text().toLongLong(), kredi);
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), "Kart Numarası Boş Geçilemez.!");
    kart->edtKrediKartNo->setText("4543");
    kart->edtKrediKartSahibi->setText("FİRMA");
    kart->edtKrediKartLimiti->SetValue(5000);
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(form->edtID->text().toLongLong(), banka) << "the bank stays";
    // The card's own ID is read from RowIDEdit, since edtID still holds the bank.
    const qint64 kartId = kart->RowIDEdit()->text().toLongLong();
    // The accounting code of the card was left empty and is stored as null, not as an empty
    // string.
    EXPECT_EQ(Row("TBL_BANKA_KREDI_KART", kartId, {"BANKAID", "KARTLIMITI", "MUHASEBEKODU"}),
              QStringLiteral("%1|5000|<null>").arg(banka));
    // The number is stored sealed; the card shows it whole again.
    EXPECT_TRUE(IsSealedSecret(Row("TBL_BANKA_KREDI_KART", kartId, {"KARTNO"})));
    EXPECT_EQ(kart->edtKrediKartNo->text(), "4543");
    EXPECT_EQ(kart->edtKrediKartNo->maxLength(), 20);
    // The same switch that was refused above now holds, because the saved card is loaded.
    form->pgKredi->setCurrentIndex(1);
    EXPECT_EQ(form->pgKredi->currentIndex(), 1);

    // The merchant page: its refusal and a number of the bank.
    form->pgMain->setCurrentIndex(TfrmBankaTanim::piIsyeri);
    form->btnNew->click();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), "İşyeri Numarası Boş Geçilemez.!");
    form->tbsIsyeri->edtIsyeriNo->setText("778899");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_ISYERI"), 1);
}

TEST_P(BankaTanim, TheCommissionRateIsKeptBelowAHundred) {
    THolder<TfrmBankaTanim> form(NewForm());
    // A rate out of range falls back to 0 instead of to the nearest limit: 100 gives 0, not 99.99,
    // and -1 gives 0. A message comes exactly when the value was changed, which the comparison of
    // typed and kept expresses.
    for (const auto &[typed, kept] :
         {std::pair{100.0, 0.0}, std::pair{99.99, 99.99}, std::pair{-1.0, 0.0}}) {
        form->edtKomisyonOrani->SetValue(typed);
        prompt.Scripted().ClearCalls();
        form->edtKomisyonOraniExit();
        EXPECT_EQ(form->edtKomisyonOrani->Value(), kept);
        EXPECT_EQ(prompt.Scripted().Calls().empty(), typed == kept);
    }
    // The calls are cleared in each round, so this message comes from the last pair, -1.
    EXPECT_EQ(LastMessage(), "Komisyon Oranı 0-99.99 arasında olmalıdır.!");
}

TEST_P(BankaTanim, AFailingCommissionRowKeepsNoneOfTheGrid) {
    const qint64 banka = CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                                  {{"@BANKAKODU", "B"},
                                   {"@BANKAADI", "B"},
                                   {"@HESAPNO", "1"},
                                   {"@HESAPTIPID", vadesiz},
                                   {"@DOVIZID", tl}});
    // This stored row, 2 instalments at 1.5, is the witness: the failed save must leave its rate
    // alone, and the later removal must delete it.
    const qint64 saved =
        CallProc(*conn, "SP_BANKA_KOMISYON_INSERT;1",
                 {{"@BANKAID", banka},
                  {"@TAKSITSAYISI", 2},
                  {"@KOMISYONORANI", QVariant::fromValue(*TDecimal::Parse("1.5"))}});
    TfrmBankaKomisyonTanim form(QString::number(banka), nullptr, conn.get());
    ASSERT_EQ(form.grdMain->rowCount(), 3);
    // QTableWidget::item returns null for a cell without an item, so the row has to exist before
    // it is set. That is why AddRow comes before the row with index 3 is filled. Rates are typed
    // with a decimal comma.
    auto set = [&form](int ARow, const char *ATaksit, const char *AOran) {
        form.grdMain->item(ARow, TfrmBankaKomisyonTanim::colTaksit)->setText(ATaksit);
        form.grdMain->item(ARow, TfrmBankaKomisyonTanim::colOran)->setText(AOran);
    };
    set(0, "2", "1,75");
    set(1, "3", "2,25");
    set(2, "6", ""); // no rate: skipped
    form.AddRow();
    set(3, "9", "123456"); // beyond the column
    // The save asks for confirmation, so the answer has to be scripted before the click.
    prompt.Scripted().AnswerQuestion(true);
    EXPECT_FALSE(form.btnKayitClick());
    // The message counts rows from 1 and includes the skipped one: index 3 is reported as row 4.
    EXPECT_TRUE(LastMessage().startsWith(
        "4 Nolu Satırda 123456 Oranlı Komisyonda Hata Oluştu.!\r\nHata : "))
        << LastMessage().toStdString();
    // Rows 0 and 1 were valid and came before the failing one. Had they been kept, there would be
    // two rows and the stored rate would be 1.75.
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KOMISYON"), 1);
    EXPECT_EQ(Row("TBL_BANKA_KOMISYON", saved, {"KOMISYONORANI"}), "1.5");

    // A saved row marked for removal goes with "Kayıt", the others are stored.
    set(3, "", "");
    // DeleteRow works on the current row, so the cell is chosen first. The row is hidden and not
    // taken out, so the indexes of the rows below it stay the same.
    form.grdMain->setCurrentCell(0, TfrmBankaKomisyonTanim::colTaksit);
    form.DeleteRow();
    EXPECT_TRUE(form.grdMain->isRowHidden(0));
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KOMISYON"), 1) << "not at once";
    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnKayitClick()) << LastMessage().toStdString();
    // The count is again 1, but it is another row: the one with 2 instalments is deleted and the
    // one with 3 at 2.25 is inserted. The check by ID below tells the two apart.
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KOMISYON"), 1);
    EXPECT_EQ(Row("TBL_BANKA_KOMISYON", saved, {"ID"}), "<none>");

    prompt.Scripted().AnswerQuestion(true);
    ASSERT_TRUE(form.btnTemizleClick());
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KOMISYON"), 0);
    EXPECT_EQ(LastMessage(), "Banka Komisyon Oranları Silindi");
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, BankaTanim, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
