// The twin card voucher forms: the save's checks in their order with their
// texts, a saved collection posting its bank and account, a failing line
// named in the form's words leaving nothing, the company-card payment's
// swapped columns, and the banks chosen at once filling consecutive rows.
#include "accounts/db/CariHareketDatabase.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "finance/FinanceDatabase.h"
#include "finance/money/KrediKartFisKayit.h"
#include "money/db/ParaHareketDatabase.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/CellTyping.h"
#include "tests/stock/CardFixture.h"
#include "tests/stock/ListChoose.h"
#include "tests/support/TestAccounts.h"

namespace {
using F = TfrmKrediKartFisKayit;

// Gives each test three banks, a company card, an account and a cost centre, with helpers that
// drive the form through its edits and grid.
class KartFisForm : public CardFixture {
protected:
    const char *FormName() const override { return "frmKrediKartTahsilatFisKayit"; }
    void SetUp() override {
        RegisterFinanceDatabase();
        CardFixture::SetUp();
        const qint64 tl = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                                   {{"@DOVIZKODU", "TL"}, {"@DOVIZADI", "TÜRK LİRASI"}});
        const qint64 tip = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
        // The ids are kept in insertion order, so banks[0] is B1, and the tests put banks[n - 1]
        // in grid row n.
        for (const char *kod : {"B1", "B2", "B3"})
            banks << CallProc(*conn, "SP_BANKA_MAIN_INSERT;1",
                              {{"@BANKAKODU", kod},
                               {"@BANKAADI", QString::fromLatin1(kod) + " BANKASI"},
                               {"@HESAPNO", "1"},
                               {"@HESAPTIPID", tip},
                               {"@DOVIZID", tl}});
        const qint64 krediTip =
            CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "TİCARİ"}});
        // The card belongs to banks[1], which is why the payment test expects "B2 BANKASI" beside
        // its number.
        kart = CallProc(*conn, "SP_BANKA_KREDI_KART_INSERT;1",
                        {{"@BANKAID", banks[1]},
                         {"@KARTNO", "5000111122223333"},
                         {"@KARTSAHIBI", "FİRMA"},
                         {"@KREDITIPID", krediTip},
                         {"@KARTLIMITI", 1000}});
        cari = NewTestCari(*conn, "C1", "Müşteri Bir");
        masraf = CallProc(*conn, "SP_MASRAF_MERKEZI_INSERT;1", {{"@ACIKLAMA", "MERKEZ"}});
    }
    // The form has no parent to delete it, so each test hands the pointer to a THolder at once.
    template <class TForm> TForm *NewForm() { return new TForm(nullptr, conn.get()); }
    // A cell typed and left as the grid does it (CellTyping.h).
    static bool Type(F &AForm, int ACol, int ARow, const QString &AText) {
        return TypeCell(AForm, ACol, ARow, AText);
    }

    // The header as a user fills it.
    void FillHeader(F &AForm) {
        // The id and the code are set together because the form has an edit for each. The cost
        // centre is left alone, since a new voucher already carries the default.
        AForm.edtCariID->setText(QString::number(cari));
        AForm.edtCariKodu->setText("C1");
        AForm.edtBelgeKodu->setText("KK-1");
    }
    // The row from a bank (card) arriving in the grid's hidden edit.
    void Holder(F &AForm, int ARow, qint64 AID) {
        // The row must be selected first: the id set next fills whichever row is current.
        AForm.grdMain->SelectCell(F::colBankaAdi, ARow);
        AForm.edtHolderID->setText(QString::number(AID));
    }
    // Works from the movements, so it shows what the save posted and not what a balance column
    // says.
    TDecimal Stored(TParaHesap AKind, qint64 AID) {
        return ParaBakiyeOfMovements(*conn, AKind, AID);
    }

    QList<qint64> banks;
    qint64 kart = 0, cari = 0, masraf = 0;
};

// One form is carried through all the steps, each of which mends the last refusal and leaves the
// next fault in place. Reordering the steps would change which check answers.
TEST_P(KartFisForm, TheSaveIsRefusedInTheOrderOfItsChecks) {
    THolder<TfrmKrediKartTahsilatFisKayit> form(NewForm<TfrmKrediKartTahsilatFisKayit>());
    // The head-office cost centre is a new voucher's default.
    EXPECT_EQ(form->edtMasrafID->text(), QString::number(masraf));
    const struct {
        std::function<void(F &)> Step;
        const char *Refusal;
    } steps[] = {
        {[](F &) {}, "Cari Seçimi Yapılmamış.!"},
        {[this](F &f) {
             f.edtCariID->setText(QString::number(cari));
             f.edtCariKodu->setText("C1");
         },
         "Belge Kodu Girilmemiş.!"},
        {[](F &f) { f.edtBelgeKodu->setText("KK-1"); }, "Kalem Bilgileri Girilmemiş"},
        {[this](F &f) {
             // The bank gives the voucher its first line, which satisfies the previous check, and
             // emptying the cost centre then sets up this one.
             Holder(f, 1, banks[0]);
             f.edtMasrafID->clear();
             f.edtMasrafMerkezi->clear();
         },
         "Masraf Merkezi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"},
        {[this](F &f) {
             // Row 1 gets an amount and row 2 only a bank, so the refusal has to name row 2.
             f.edtMasrafID->setText(QString::number(masraf));
             f.edtMasrafMerkezi->setText("MERKEZ");
             Holder(f, 2, banks[1]);
             Type(f, F::colTutar, 1, "100");
         },
         "2 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"},
        {[](F &f) {
             // Row 2 is put right while row 1 gets an instalment count of 0, so the named row goes
             // back to 1.
             Type(f, F::colTutar, 2, "50");
             Type(f, F::colTaksitSayisi, 1, "0");
         },
         "1 Nolu Satırda Taksit Miktarı Girilmemiş.!"},
        {[](F &f) {
             // The 3 entered here stays to the end of the test and is the divisor of the
             // instalment checked after the loop.
             Type(f, F::colTaksitSayisi, 1, "3");
             Type(f, F::colTaksitAtlatma, 2, "-1");
         },
         "2 Nolu Satırda Taksit Atlatma Hatalı Girilmiş.!"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Refusal);
        s.Step(*form.Form);
        // Cleared after the step, so that a message raised while filling cells is not taken for
        // the save's own.
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form->btnSaveClick());
        // Comparing the whole list proves that the save stops at its first failed check: a second
        // message would fail here.
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(s.Refusal)});
        EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN"), 0);
    }
    // Choosing a bank set the count to 1 and the skip to 0; the instalment
    // shown is the amount over the count, never stored.
    EXPECT_EQ(form->Document().Lines()[0].Decimal("TAKSITTUTARI"), *TDecimal::Parse("33.33"));
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(150));
    // Mends the last fault, the skip of -1, so the same form can now be saved.
    Type(*form.Form, F::colTaksitAtlatma, 2, "0");
    prompt.Scripted().ClearCalls();
    EXPECT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Stored(TParaHesap::Banka, banks[0]), TDecimal(100));
    EXPECT_EQ(Stored(TParaHesap::Banka, banks[1]), TDecimal(50));
    // A collection raises the banks and lowers the account by the same sum: 100 + 50 against -150.
    EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), TDecimal(-150));
    // Row gives the named columns joined by a bar, here the account, the movement type and the
    // cost centre.
    EXPECT_EQ(Row("TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN", form->edtID->text().toLongLong(),
                  {"CARIID", "HAREKETTIPID", "MASRAFMERKEZIID"}),
              QStringLiteral("%1|74|%2").arg(cari).arg(masraf));
    // The saved voucher is shown again from the database.
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(150));
    EXPECT_EQ(form->grdMain->Cells(F::colBankaAdi, 2), "B2 BANKASI");
}

TEST_P(KartFisForm, AFailingLineIsNamedAndLeavesNothing) {
    THolder<TfrmKrediKartTahsilatFisKayit> form(NewForm<TfrmKrediKartTahsilatFisKayit>());
    FillHeader(*form.Form);
    for (int row = 1; row <= 3; ++row) {
        // Grid rows count from 1, as row 0 holds the titles, while the list counts from 0.
        Holder(*form.Form, row, banks[row - 1]);
        form->grdMain->SetCells(F::colTutar, row, "10");
    }
    // The third detail insert fails, after two lines have gone in, so the empty tables below show
    // that earlier work is undone too.
    TFailingProcedure failing("SP_BANKA_KREDI_KART_TAHSILAT_FIS_DETAY_INSERT", 3);
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    EXPECT_EQ(LastMessage(), QStringLiteral("3 Nolu Satırda B3 BANKASI İsimli Bankada Hata "
                                            "Oluştu.!\r\nHata : ") +
                                 TFailingProcedure::Text());
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_DETAY"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_HAREKET"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_CARI_HAREKET"), 0);
}

TEST_P(KartFisForm, TheLedgerStepFailsTheWholeSaveWhileThereIsNoLedger) {
    THolder<TfrmKrediKartTahsilatFisKayit> form(NewForm<TfrmKrediKartTahsilatFisKayit>());
    // The setting is written after the form is built and still takes effect in the save.
    SetMuhasebe("1");
    FillHeader(*form.Form);
    Holder(*form.Form, 1, banks[0]);
    form->grdMain->SetCells(F::colTutar, 1, "10");
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form->btnSaveClick());
    // Only the start is compared; the rest of the text is the ledger step's own error.
    EXPECT_TRUE(
        LastMessage().startsWith(QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ")))
        << LastMessage().toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_BANKA_HAREKET"), 0);
}

// The column constants keep their bank names here although the contents are swapped: colBankaAdi
// holds the card number and colKrediKartNo the bank's name.
TEST_P(KartFisForm, TheCardPaymentShowsTheCardFirstAndRaisesItsUsedLimit) {
    THolder<TfrmKrediKartOdemeFisKayit> form(NewForm<TfrmKrediKartOdemeFisKayit>());
    EXPECT_EQ(form->objectName(), "frmKrediKartOdemeFisKayit");
    EXPECT_EQ(form->edtHolderID->objectName(), "edtKrediKartID");
    EXPECT_EQ(form->grdMain->Cells(F::colBankaAdi, 0), "Kredi Kart No");
    EXPECT_EQ(form->grdMain->Cells(F::colKrediKartNo, 0), "Banka Adı");
    FillHeader(*form.Form);
    // The same hidden edit takes a card id in this form, not a bank id.
    Holder(*form.Form, 1, kart);
    EXPECT_EQ(form->grdMain->Cells(F::colBankaAdi, 1), "5000111122223333");
    EXPECT_EQ(form->grdMain->Cells(F::colKrediKartNo, 1), "B2 BANKASI");
    form->grdMain->SetCells(F::colTutar, 1, "250");
    prompt.Scripted().ClearCalls();
    EXPECT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(Stored(TParaHesap::KrediKart, kart), TDecimal(250));
    // Paying raises the account by 250, the opposite sign to a collection, and the card's used
    // amount rises with it.
    EXPECT_EQ(CariBakiyeOfMovements(*conn, cari), TDecimal(250));
    EXPECT_EQ(RecomputeParaBakiye(*conn, TParaHesap::KrediKart), 0);
    // A card not there is refused and the row stays.
    prompt.Scripted().ClearCalls();
    Holder(*form.Form, 2, 987654);
    EXPECT_EQ(LastMessage(), "Seçilen Kredi Kart Sistemde Kayıtlı Değil.!");
    EXPECT_EQ(form->grdMain->Cells(F::colKrediKartID, 2), QString());
}

TEST_P(KartFisForm, BanksChosenAtOnceFillTheCurrentRowAndTheRowsBelow) {
    THolder<TfrmKrediKartTahsilatFisKayit> form(NewForm<TfrmKrediKartTahsilatFisKayit>());
    // Typed before any bank is chosen, to show that filling the row does not reset an amount
    // already there.
    Type(*form.Form, F::colTutar, 1, "250");
    form->grdMain->SelectCell(F::colBankaAdi, 1);
    // The answer has to be in place before ChooseHolders opens its dialog, because the call does
    // not return until the dialog is closed.
    prompt.Scripted().AnswerModal([](QDialog &d) {
        return ChooseRows(d, "BANKAKODU", {"B1", "B2", "B3"});
    });
    form->ChooseHolders();
    // Selection began in row 1, so three banks land in rows 1 to 3 in the order chosen, each with
    // one instalment and no skip.
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(form->grdMain->Cells(F::colKrediKartID, row), QString::number(banks[row - 1]));
        EXPECT_EQ(form->grdMain->Cells(F::colTaksitSayisi, row), "1");
        EXPECT_EQ(form->grdMain->Cells(F::colTaksitAtlatma, row), "0");
    }
    // The amount typed before stays; the other rows start at 0.
    EXPECT_EQ(form->Document().Lines()[0].Decimal("TOPLAMTUTAR"), TDecimal(250));
    // A default TDecimal is zero, so the total below is the 250 of the first row alone.
    EXPECT_EQ(form->Document().Lines()[1].Decimal("TOPLAMTUTAR"), TDecimal());
    EXPECT_EQ(form->edtToplamTutar->Decimal(), TDecimal(250));
}
} // namespace

// Runs every test above once for each backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, KartFisForm, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
