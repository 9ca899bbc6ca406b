// The transfer voucher form: its checks in order with their texts, amounts
// typed in the voucher's currency and kept in local currency, a saved
// voucher moving money from its source to each target, a failing line named
// and leaving nothing, and the balances offered as amounts.
#include "accounts/db/CariHareketDatabase.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "finance/FinanceDatabase.h"
#include "finance/money/VirmanFisKayit.h"
#include "money/DovizSecim.h"
#include "money/db/ParaHareketDatabase.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/CellTyping.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/Decimals.h"
#include "tests/support/TestAccounts.h"

#include <QComboBox>

namespace {
using F = TfrmVirmanFisKayit;

// Drives the form through its own fields and grid, and reads the outcome from the messages, the
// document behind the grid and the database. Grid rows count from 1 while Document().Lines()
// counts from 0, so row 1 is Lines()[0].
class VirmanFisForm : public CardFixture {
protected:
    const char *FormName() const override { return "frmVirmanFisKayit"; }
    void SetUp() override {
        RegisterFinanceDatabase();
        CardFixture::SetUp();
        // The form opens with this currency already chosen, which the first test checks; the bank
        // below is kept in it too.
        tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                      {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        const qint64 tip = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
        banka = CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                         {{"@BANKAKODU", "B1"},
                          {"@BANKAADI", "B1 BANKASI"},
                          {"@HESAPNO", "1"},
                          {"@HESAPTIPID", tip},
                          {"@DOVIZID", tl}});
        const qint64 krediTip =
            CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "TİCARİ"}});
        // The limit of 1000 matters in the balance test, where a payment of 75 gives a remaining
        // limit of 1075.
        kart = CallProc(*conn, "SP_BANKA_KREDI_KART_INSERT;1",
                        {{"@BANKAID", banka},
                         {"@KARTNO", "5000111122223333"},
                         {"@KARTSAHIBI", "FİRMA"},
                         {"@KREDITIPID", krediTip},
                         {"@KARTLIMITI", 1000}});
        cari = NewTestCari(*conn, "C1", "Müşteri Bir");
        masraf = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "MERKEZ"}});
    }
    F *NewForm() { return new F(nullptr, conn.get()); }
    static bool Type(F &AForm, int ACol, int ARow, const QString &AText) {
        return TypeCell(AForm, ACol, ARow, AText);
    }
    // The row's target of the kind by its ID, as the list hands it over.
    static void Target(F &AForm, int ARow, const char *AKind, qint64 AID) {
        // The order counts. Typing the kind clears the row's target, so it comes first; the cell
        // is selected next so that the ID lands on this row. Setting a target also clears the
        // amount, so tests type amounts after calling this.
        Type(AForm, F::colHedefTipi, ARow, QString::fromUtf8(AKind));
        AForm.grdMain->SelectCell(F::colHedefKodu, ARow);
        AForm.edtHedefID->setText(QString::number(AID));
    }
    void Source(F &AForm) {
        // Chosen by position, so index 1 has to remain BANKA in the list; the first test checks
        // the text after a save. The kind comes first, as the ID alone doesn't say what sort of
        // holder it belongs to.
        AForm.cbxKaynakTipi->setCurrentIndex(1); // BANKA
        AForm.edtKaynakID->setText(QString::number(banka));
        AForm.edtKaynakKodu->setText("B1");
    }
    qint64 tl = 0, banka = 0, kart = 0, cari = 0, masraf = 0;
};

TEST_P(VirmanFisForm, TheSaveIsRefusedInTheOrderOfItsChecksAndThenMovesTheMoney) {
    THolder<F> form(NewForm());
    // The currency is filled in when the form opens, so the step that tests a missing currency has
    // to clear it.
    EXPECT_EQ(form->edtDovizID->text(), QString::number(tl));
    // The steps build on one form: each puts right what the step before was refused for and leaves
    // the next check to fail. They can't be reordered or run singly, and a new check in the form
    // needs its step at the matching place.
    const struct {
        std::function<void(F &)> Step;
        const char *Refusal;
    } steps[] = {
        {[](F &) {}, "Kaynak Seçimi Yapılmamış.!"},
        {[this](F &f) { Source(f); }, "Belge Kodu Girilmemiş.!"},
        {[](F &f) { f.edtBelgeKodu->setText("V-1"); }, "Kalem Bilgileri Girilmemiş"},
        {[this](F &f) {
             // Two lines get targets but no amounts, and the currency is cleared. The currency
             // message, not one about amounts, shows that the header is checked before the lines.
             Target(f, 1, "CARİ", cari);
             Target(f, 2, "KKART", kart);
             f.edtDovizID->clear();
             f.edtDovizAdi->clear();
         },
         "Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"},
        {[this](F &f) {
             // The currency is back and the rate is now zero, which must be refused as well as a
             // negative one.
             f.edtDovizID->setText(QString::number(tl));
             f.edtDovizKuru->SetDecimal(TDecimal());
         },
         "Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!"},
        {[](F &f) {
             // With the rate at 1 just the first row gets an amount, so the message has to name
             // row 2.
             f.edtDovizKuru->SetDecimal(TDecimal(1));
             Type(f, F::colTutar, 1, "100");
         },
         "2 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"},
        {[](F &f) {
             // Row 2 now has its amount, and its cost centre is blanked. Row 1 passes without the
             // test having typed a centre, so the form must have filled it in.
             Type(f, F::colTutar, 2, "40");
             f.grdMain->SetCells(F::colMasrafMerkeziID, 2, QString());
         },
         "2 Nolu Satırda Masraf Merkezi Bilgisi"},
    };
    for (const auto &s : steps) {
        // Names the step by its expected refusal when a check in the loop fails.
        SCOPED_TRACE(s.Refusal);
        s.Step(*form.Form);
        // Without this the list would still hold the refusals of earlier steps, and the comparison
        // with a single message would fail.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(s.Refusal)});
        EXPECT_EQ(CountRows(*conn, "TBL_VIRMAN_MAIN"), 0);
    }
    // Puts right the last refusal, so the save that follows must pass.
    form->grdMain->SetCells(F::colMasrafMerkeziID, 2, QString::number(masraf));
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // 100 to the account and 40 to the card leave the bank, so it stands at -140.
    EXPECT_EQ(ParaBakiyeOfMovements(*conn, TParaHesap::Banka, banka), TDecimal(-140));
    // A card's balance is what is owed on it, so 40 paid in lowers it to -40, while the same kind
    // of line raises the account below to 100.
    EXPECT_EQ(ParaBakiyeOfMovements(*conn, TParaHesap::KrediKart, kart), TDecimal(-40));
    EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), TDecimal(100));
    // Recomputing must find nothing to correct: the balances stored by the save already match the
    // movements.
    EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Banka), 0);
    EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
    // Shown again from the database, each target with its kind, code and name.
    EXPECT_EQ(form->cbxKaynakTipi->currentText(), "BANKA");
    EXPECT_EQ(form->edtKaynakAdi->text(), "B1 BANKASI");
    // After the save the rows are filled from the stored IDs. The code was never typed for this
    // row, since Target set just an ID, so code and name must come from the card's record.
    EXPECT_EQ(form->grdMain->Cells(F::colHedefTipi, 2), "KKART");
    EXPECT_EQ(form->grdMain->Cells(F::colHedefKodu, 2), "5000111122223333");
    EXPECT_EQ(form->grdMain->Cells(F::colHedefAdi, 1), "Müşteri Bir");
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(140));
}

TEST_P(VirmanFisForm, AmountsAreTypedInTheVoucherCurrencyAndKeptInLira) {
    THolder<F> form(NewForm());
    // At a rate of 30, a typed 100 is kept as TUTAR 3000 with DOVIZTUTARI 100, so the typed figure
    // isn't lost to the conversion.
    form->edtDovizKuru->SetDecimal(TDecimal(30));
    Target(*form.Form, 1, "BANKA", banka);
    Type(*form.Form, F::colTutar, 1, "100");
    const TDocumentRow &line = form->Document().Lines()[0];
    EXPECT_EQ(line.Decimal("TUTAR"), TDecimal(3000));
    EXPECT_EQ(line.Decimal("DOVIZTUTARI"), TDecimal(100));
    EXPECT_EQ(line.Decimal("DOVIZKURU"), TDecimal(30));
    // The voucher's total adds up the local amounts and so shows 3000, not the typed 100.
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(3000));
    // A rate with decimals reaches the line as it is.
    form->edtDovizKuru->SetDecimal(DecimalOf("32.5"));
    // Typed again under the new rate: 100 x 32.5 = 3250. A rate cut to a whole number would give
    // 3200 instead.
    Type(*form.Form, F::colTutar, 1, "100");
    const TDocumentRow &again = form->Document().Lines()[0];
    EXPECT_EQ(again.Decimal("TUTAR"), TDecimal(3250));
    EXPECT_EQ(again.Decimal("DOVIZKURU"), DecimalOf("32.5"));
    EXPECT_EQ(again.Decimal("DOVIZTUTARI"), TDecimal(100));
    // A new target starts the line again with no amount.
    Target(*form.Form, 1, "BANKA", banka);
    // The target set is the same bank as before, yet the amount goes: handing over a target resets
    // the line even when nothing differs.
    EXPECT_EQ(form->Document().Lines()[0].Decimal("TUTAR"), TDecimal());
}

// A line given a currency of its own ("Döviz Tipi"): a lira bank sends
// 100 dollars (3.250,00 at the dollar's buying rate) to a dollar account and
// 40 lira to an account. Each side is booked at the same local amount; the
// target in the line's currency, the source in the voucher's (the lira), so
// the source's movements add up to the voucher in both. The balances equal
// their movements.
TEST_P(VirmanFisForm, ALineInItsOwnCurrencyReachesItsTargetInItAndLeavesTheSourceInTheVouchers) {
    const qint64 usd =
        CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1", {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "DOLAR"}});
    // Buying 32.5 and selling 33 differ so that the amounts show which was used: 100 dollars give
    // 3250 at the buying rate and would give 3300 at the selling rate.
    CallProc(*conn, "SP_DOVIZ_KUR_INSERT;1",
             {{"@TARIH", QDate::currentDate().startOfDay()},
              {"@DOVIZID", usd},
              {"@DOVIZALIS", QVariant::fromValue(DecimalOf("32.5"))},
              {"@DOVIZSATIS", QVariant::fromValue(DecimalOf("33"))}});
    const qint64 tip = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "DÖVİZ"}});
    // This account is kept in dollars, unlike the source bank, so the transfer crosses currencies
    // while the voucher itself stays in lira.
    const qint64 dolarHesap = CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                                       {{"@BANKAKODU", "B2"},
                                        {"@BANKAADI", "B2 DOLAR"},
                                        {"@HESAPNO", "2"},
                                        {"@HESAPTIPID", tip},
                                        {"@DOVIZID", usd}});
    THolder<F> form(NewForm());
    Source(*form.Form);
    form->edtBelgeKodu->setText("V-USD");
    form->edtDovizKuru->SetDecimal(TDecimal(1));
    Target(*form.Form, 1, "BANKA", dolarHesap);
    // The picker: 100 in the dollar, chosen from its list at its buying rate.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        // A cast to a reference throws if another kind of dialog opens, so a wrong dialog can't
        // pass unnoticed.
        auto &picker = dynamic_cast<TfrmDovizSecim &>(d);
        picker.edtDovizTutar->SetDecimal(TDecimal(100));
        picker.edtDovizTipiButtonClick();
        return int(QDialog::Accepted);
    });
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "DOVIZKODU", "USD"); });
    // The menu action works on the selected row, so the amount cell of row 1 is selected before it
    // is called.
    form->grdMain->SelectCell(F::colTutar, 1);
    form->StokDvizTipi1Click();
    // The second line keeps the voucher's currency, which shows that the first line's dollars
    // don't spill over to it.
    Target(*form.Form, 2, "CARİ", cari);
    Type(*form.Form, F::colTutar, 2, "40");
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // Read after the save, when the voucher has its ID; the movements below are looked up by it.
    const qint64 id = form->edtID->text().toLongLong();

    // Stored and shown again: the line's own currency, rate and amounts.
    const TDocumentRow &line = form->Document().Lines()[0];
    // The line holds its own currency and rate while the header remains in lira at 1; the local
    // amount is 100 x 32.5 = 3250.
    EXPECT_EQ(line.Id("DOVIZID"), usd);
    EXPECT_EQ(line.Decimal("DOVIZKURU"), DecimalOf("32.5"));
    EXPECT_EQ(line.Decimal("DOVIZTUTARI"), TDecimal(100));
    EXPECT_EQ(line.Decimal("TUTAR"), TDecimal(3250));
    EXPECT_EQ(form->grdMain->Cells(F::colDovizID, 1), QString::number(usd));
    // The total mixes the currencies in local amounts: 3250 + 40 = 3290.
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(3290));

    // Each movement: holder, debit, credit, currency, rate, currency amount.
    auto movements = [&](const char *ATable, const char *AHolder) {
        QStringList out;
        const TDataSet rows = QueryToDataSet(
            *conn,
            QStringLiteral("SELECT %1 AS HOLDER, BORC, ALACAK, DOVIZID, DOVIZKURU, DOVIZTUTARI "
                           "FROM %2 WHERE HAREKETTIPID = 15 AND BELGEID = ? ORDER BY ID")
                .arg(QLatin1String(AHolder), QLatin1String(ATable)),
            {id});
        for (int i = 0; i < rows.RecordCount(); ++i) {
            QStringList row;
            // IDs are read as decimals too, so each field turns into text the same way and a row
            // compares as one string.
            for (const char *c :
                 {"HOLDER", "BORC", "ALACAK", "DOVIZID", "DOVIZKURU", "DOVIZTUTARI"})
                row << rows.Value(i, QLatin1String(c)).AsDecimal().ToString();
            out << row.join(QLatin1Char(' '));
        }
        return out;
    };
    const QString b = QString::number(banka), d = QString::number(dolarHesap),
                  c = QString::number(cari), t = QString::number(tl), u = QString::number(usd);
    // Three bank movements for two lines: the source's credit of 3250 in lira, the dollar
    // account's debit of the same 3250 written as 100 at 32.5, then the source's credit of 40. The
    // second target is an account, so its debit is in the other table.
    EXPECT_EQ(movements("TBL_BANKA_HAREKET", "BANKAID"),
              (QStringList{b + " 0 3250 " + t + " 1 3250", d + " 3250 0 " + u + " 32.5 100",
                           b + " 0 40 " + t + " 1 40"}));
    EXPECT_EQ(movements("TBL_CARI_HAREKET", "CARIID"), (QStringList{c + " 40 0 " + t + " 1 40"}));
    // The source gave 3250 + 40 = 3290 in local currency.
    EXPECT_EQ(ParaBakiyeOfMovements(*conn, TParaHesap::Banka, banka), TDecimal(-3290));
    // The dollar account's balance is also counted in local currency, so it is 3250 and not 100.
    EXPECT_EQ(ParaBakiyeOfMovements(*conn, TParaHesap::Banka, dolarHesap), TDecimal(3250));
    EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), TDecimal(40));
    EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::Banka), 0);
    EXPECT_EQ(RecomputeCariBakiye(*conn), 0);
}

TEST_P(VirmanFisForm, AFailingLineIsNamedAndLeavesNothing) {
    THolder<F> form(NewForm());
    Source(*form.Form);
    form->edtBelgeKodu->setText("V-2");
    form->edtDovizKuru->SetDecimal(TDecimal(1));
    // Rows 1 and 3 share the same target, so its name alone doesn't tell them apart; the row
    // number in the message does.
    Target(*form.Form, 1, "CARİ", cari);
    Target(*form.Form, 2, "KKART", kart);
    Target(*form.Form, 3, "CARİ", cari);
    for (int row = 1; row <= 3; ++row)
        Type(*form.Form, F::colTutar, row, "10");
    // The third line fails when the header and two lines have already been sent, so the empty
    // tables below show that these were undone.
    TFailingProcedure failing("SP_VIRMAN_DETAY_INSERT", 3);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    // The message joins the row, the target's name and the database's own text, so the user learns
    // both where and why.
    EXPECT_EQ(LastMessage(),
              QStringLiteral("3 Nolu Satırda Müşteri Bir İsimli İşlemde Hata Oluştu.!\r\nHata : ") +
                  TFailingProcedure::Text());
    // The three movement tables are those of the source and of both kinds of target; a leftover in
    // any of them would upset a balance.
    for (const char *table : {"TBL_VIRMAN_MAIN", "TBL_VIRMAN_DETAY", "TBL_BANKA_HAREKET",
                              "TBL_CARI_HAREKET", "TBL_BANKA_KREDI_KART_HAREKET"})
        EXPECT_EQ(CountRows(*conn, QLatin1String(table)), 0) << table;
}

TEST_P(VirmanFisForm, ATargetTypedByCodeOrNameIsFoundOrChosenFromItsList) {
    const qint64 ikinci = NewTestCari(*conn, "C2", "Müşteri İki");
    THolder<F> form(NewForm());
    Type(*form.Form, F::colHedefTipi, 1, "CARİ");
    // An exact code is enough: the row gets ID and name, and no answer for a list has been queued
    // at this point.
    ASSERT_TRUE(Type(*form.Form, F::colHedefKodu, 1, "C1"));
    EXPECT_EQ(form->grdMain->Cells(F::colHedefID, 1), QString::number(cari));
    EXPECT_EQ(form->grdMain->Cells(F::colHedefAdi, 1), "Müşteri Bir");
    // The row's own target's name again: no list opens.
    ASSERT_TRUE(Type(*form.Form, F::colHedefAdi, 1, "Müşteri Bir"));
    // Checked before the first list answer is queued, so this covers both the typed code and the
    // repeated name.
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    EXPECT_EQ(form->grdMain->Cells(F::colHedefID, 1), QString::number(cari));
    // Another name: the list, and the chosen account on the row.
    prompt.Scripted().AnswerModal([](QDialog &d) { return Choose(d, "CARIKODU", "C2"); });
    // "Müşteri İ" is just the beginning of a name, so it can't settle the target by itself; the
    // scripted choice of C2 does, and the row takes the full name from it.
    ASSERT_TRUE(Type(*form.Form, F::colHedefAdi, 1, "Müşteri İ"));
    EXPECT_EQ(form->grdMain->Cells(F::colHedefID, 1), QString::number(ikinci));
    EXPECT_EQ(form->grdMain->Cells(F::colHedefAdi, 1), "Müşteri İki");
    // A code no account has: the list, cancelled, leaves the cell empty.
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    // False means that the cell didn't accept the text, in contrast to the accepted entries above.
    EXPECT_FALSE(Type(*form.Form, F::colHedefKodu, 2, "YOK"));
    // Another kind: the row loses its target.
    Type(*form.Form, F::colHedefTipi, 1, "KASA");
    // The ID has to go with the kind: a number left from an account would be read as the ID of a
    // box, perhaps an existing one.
    EXPECT_TRUE(form->grdMain->Cells(F::colHedefID, 1).isEmpty());
    // Collects dialogs that opened without a queued answer, so a list shown at the wrong moment
    // fails the test here.
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

TEST_P(VirmanFisForm, TheBalancesComeAsAmountsWithoutTheirSign) {
    THolder<F> form(NewForm());
    // The bank owes 75 after a transfer out of it.
    Source(*form.Form);
    form->edtBelgeKodu->setText("V-3");
    form->edtDovizKuru->SetDecimal(TDecimal(1));
    Target(*form.Form, 1, "KKART", kart);
    Type(*form.Form, F::colTutar, 1, "75");
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    // The movements put the bank at -75, but the form gives 75: the figure is meant to be used as
    // an amount, and an amount of zero or less is refused on saving.
    EXPECT_EQ(form->Bakiye("B", QString::number(banka)), TDecimal(75));
    // The card paid 75 off: its remaining limit is above its limit.
    EXPECT_EQ(form->Bakiye("R", QString::number(kart)), TDecimal(1075));
    // No holder chosen gives zero and not an error.
    EXPECT_EQ(form->Bakiye("C", QString()), TDecimal());
    form->btnNewClick();
    Source(*form.Form);
    Target(*form.Form, 1, "KKART", kart);
    // The two clicks below write their amount into the selected line, so row 1 has to be selected
    // first. They bring the figures checked above, 75 for the bank and 1075 for the card, and the
    // second replaces the first.
    form->grdMain->SelectCell(F::colTutar, 1);
    form->K1Click();
    EXPECT_EQ(form->Document().Lines()[0].Decimal("TUTAR"), TDecimal(75));
    form->H1Click();
    EXPECT_EQ(form->Document().Lines()[0].Decimal("TUTAR"), TDecimal(1075));
}
} // namespace

// Runs each test once per backend and puts the backend's name into the test name. GoogleTest needs
// these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, VirmanFisForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
