// The cash and bank voucher form: its checks in their order with their
// texts, a save through the form with its postings, a failure in a line or
// in the ledger step leaving nothing, and amounts typed at a header rate.
#include "ledger/db/LedgerDatabase.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/FisFormFixture.h"
#include <QCoreApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>

namespace {
class KasaFisForm : public FisFormDb {};

// Each check stops the save with its text before anything is written; they
// come in the form's order: holder, code, first line, currency, rate, rows.
TEST_P(KasaFisForm, TheChecksComeInOrderWithTheirTextsAndWriteNothing) {
    const struct {
        int Tip;
        const char *Case, *Text;
    } cases[] = {
        {12, "holder", "Kasa Seçimi Yapılmamış.!"},
        {14, "holder", "Banka Seçimi Yapılmamış.!"},
        {12, "code", "Belge Kodu Girilmemiş.!"},
        {12, "nolines", "Kalem Bilgileri Girilmemiş"},
        {12, "firstnoaccount", "Kalem Bilgileri Girilmemiş"},
        {11, "currency", "Döviz Tipi Tanımı Yapılmamış.! Kayıt Yapılamaz.!"},
        {12, "rate", "Döviz Kuru Sıfır Yada Sıfırdan Küçük Olamaz.!"},
        {13, "amount", "2 Nolu Satırda Tutar Bilgisi Sıfır yada Sıfırdan Küçük Olamaz.!"},
        {12, "masraf", "2 Nolu Satırda Masraf Merkezi Bilgisi Girilmemiş.!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        F &form = Open(c.Tip);
        const QString kase = QLatin1String(c.Case);
        Header(form, kase == "code" ? QString() : QStringLiteral("V1"));
        if (kase != "nolines" && kase != "firstnoaccount")
            EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("10"));
        if (kase == "firstnoaccount")
            form.grdMain->SetCells(F::colAciklama, 1, QStringLiteral("hesapsız"));
        if (kase == "amount" || kase == "masraf")
            EnterLine(form, 2, QStringLiteral("C2"),
                      kase == "amount" ? QStringLiteral("0") : QStringLiteral("5"),
                      kase == "amount");
        if (kase == "masraf") {
            // The account brought the default cost centre: the user empties it.
            form.grdMain->SetCells(F::colMasraf, 2, QString());
            form.grdMain->SetCells(F::colMasrafID, 2, QString());
        }
        if (kase == "holder") {
            form.edtHolderID->clear();
            form.edtHolderKodu->clear();
        }
        if (kase == "currency")
            form.edtDovizID->clear();
        if (kase == "rate")
            form.edtDovizKuru->SetDecimal(TDecimal());
        prompt.Scripted().ClearCalls();
        EXPECT_FALSE(form.btnSaveClick());
        EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8(c.Text));
        EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN") + CountRows(*conn, "TBL_BANKA_FIS_MAIN"),
                  0);
        form.IsModified = false;
        delete &form;
    }
}

// A voucher saved, saved again with a changed amount and a deleted line, its
// box changed, and deleted: every balance is its movements' sum throughout.
TEST_P(KasaFisForm, AVoucherSavedChangedAndDeletedThroughTheFormKeepsTheBalances) {
    F &form = Open(12);
    Header(form, QStringLiteral("KT1"));
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("100"));
    EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("25,50"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("125.5"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    const qint64 id = form.edtID->text().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(StoredLines(kKasaFis, id), QStringList({"C1=100", "C2=25.5"}));
    ExpectBalance(TParaHesap::Kasa, kasa1, "125.5");
    EXPECT_EQ(CariStored(cari2).ToString(), D("-25.5").ToString());
    EXPECT_EQ(Column(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_KASA_FIS_MAIN WHERE ID = ?"), {id})
                  .value(0)
                  .toDouble(),
              125.5);
    ExpectBalancesKept();

    // Loaded again: the first line's amount changed, the second deleted.
    ASSERT_TRUE(Type(form, F::colTutar, 1, QStringLiteral("80")));
    form.grdMain->SelectCell(F::colCariKodu, 2);
    form.iActiveRow = 2;
    form.SatirSilClick();
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(StoredLines(kKasaFis, id), QStringList({"C1=80"}));
    ExpectBalance(TParaHesap::Kasa, kasa1, "80");
    EXPECT_EQ(CariStored(cari2).ToString(), D("0").ToString());
    EXPECT_EQ(HolderMovements(kKasaFis, id), 1);
    ExpectBalancesKept();

    // Another box for the saved voucher: its movement moves with it.
    form.edtHolderID->setText(QString::number(kasa2));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    ExpectBalance(TParaHesap::Kasa, kasa1, "0");
    ExpectBalance(TParaHesap::Kasa, kasa2, "80");
    ExpectBalancesKept();

    prompt.Scripted().AnswerQuestion(true);
    form.btnDeleteClick();
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN"), 0);
    EXPECT_EQ(HolderMovements(kKasaFis, id), 0);
    ExpectBalance(TParaHesap::Kasa, kasa2, "0");
    EXPECT_EQ(CariStored(cari1).ToString(), D("0").ToString());
    ExpectBalancesKept();
}

// A line the database refuses (the third) or the ledger step failing rolls
// the whole voucher back: no header, no line, no movement; the text names
// the row and its account, or the ledger step.
TEST_P(KasaFisForm, AFailingLineOrLedgerStepLeavesNothingBehind) {
    const QString third =
        QStringLiteral("3 Nolu Satırda Yılmaz Gıda İsimli Caride Hata Oluştu.!\r\nHata : ") +
        TFailingProcedure::Text();
    const QString ledger =
        QStringLiteral("Muhasebe Kaydı Sırasında Hata.!\r\nHata : ") + LedgerMissingText();
    for (const TFisCase *f : {&kKasaFis, &kBankaFis}) {
        for (const bool inLedger : {false, true}) {
            SCOPED_TRACE(std::string(f->Stem) + (inLedger ? " ledger" : " line"));
            F &form = Open(f->Odeme);
            Header(form, QStringLiteral("ERR"));
            EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("10"));
            EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("20"));
            EnterLine(form, 3, QStringLiteral("C1"), QStringLiteral("30"));
            SetSetting("MUHASEBE", inLedger ? QStringLiteral("1") : QStringLiteral("0"));
            std::optional<TFailingProcedure> failing;
            if (!inLedger)
                failing.emplace(
                    QStringLiteral("SP_%1_FIS_DETAY_INSERT").arg(QLatin1String(f->Stem)), 3);
            prompt.Scripted().ClearCalls();
            EXPECT_FALSE(form.btnSaveClick());
            EXPECT_EQ(prompt.Scripted().LastMessage(), inLedger ? ledger : third);
            for (const char *table : {"TBL_KASA_FIS_MAIN", "TBL_KASA_FIS_DETAY",
                                      "TBL_BANKA_FIS_MAIN", "TBL_BANKA_FIS_DETAY",
                                      "TBL_KASA_HAREKET", "TBL_BANKA_HAREKET", "TBL_CARI_HAREKET"})
                EXPECT_EQ(CountRows(*conn, table), 0) << table;
            ExpectBalancesKept();
            // The form keeps what was entered for another try.
            EXPECT_EQ(form.grdMain->Cells(F::colCariKodu, 3), "C1");
            EXPECT_TRUE(form.edtID->text().isEmpty());
            form.IsModified = false;
            delete &form;
        }
    }
    SetSetting("MUHASEBE", QStringLiteral("0"));
}

// Amounts are typed in the header currency at its rate and kept in local
// currency: 100 at 1,5 is a line of 150,00 and a currency amount of 100,00.
TEST_P(KasaFisForm, AnAmountTypedAtTheHeaderRateIsKeptInLocalCurrency) {
    F &form = Open(14);
    Header(form, QStringLiteral("EUR1"));
    form.edtDovizKuru->SetDecimal(D("1.5"));
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("100"));
    EXPECT_EQ(form.grdMain->Cells(F::colTutar, 1), "150");
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("150"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    const TDataSet line = QueryToDataSet(
        *conn, QStringLiteral("SELECT TUTAR, DOVIZKURU, DOVIZTUTARI FROM TBL_BANKA_FIS_DETAY"), {});
    ASSERT_EQ(line.RecordCount(), 1);
    EXPECT_EQ(line.Value(0, QStringLiteral("TUTAR")).AsDecimal(), D("150"));
    EXPECT_EQ(line.Value(0, QStringLiteral("DOVIZKURU")).AsDecimal(), D("1.5"));
    EXPECT_EQ(line.Value(0, QStringLiteral("DOVIZTUTARI")).AsDecimal(), D("100"));
    ExpectBalance(TParaHesap::Banka, banka1, "150");
    // A later change of the header rate leaves the line as it was.
    form.edtDovizKuru->SetDecimal(D("2"));
    form.ReCalculateAllRow();
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("150"));
}

// Saved as a new voucher after the question: a second voucher with new
// lines, the first unchanged.
TEST_P(KasaFisForm, SaveAsMakesASecondVoucherWithNewLines) {
    F &form = Open(11);
    Header(form, QStringLiteral("A1"));
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("7"));
    ASSERT_TRUE(form.btnSaveClick());
    const qint64 first = form.edtID->text().toLongLong();
    prompt.Scripted().AnswerQuestion(true);
    form.SaveAs();
    EXPECT_TRUE(form.edtID->text().isEmpty());
    EXPECT_TRUE(form.edtBelgeKodu->text().isEmpty());
    Header(form, QStringLiteral("A2"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    const qint64 second = form.edtID->text().toLongLong();
    EXPECT_NE(first, second);
    EXPECT_EQ(StoredLines(kKasaFis, first), QStringList({"C1=7"}));
    EXPECT_EQ(StoredLines(kKasaFis, second), QStringList({"C1=7"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM TBL_KASA_FIS_DETAY")), 2);
    ExpectBalance(TParaHesap::Kasa, kasa1, "-14");
}

// "Alt Satırlara Uygula" copies the amount (or the cost centre) of the
// active row into the rows below that name an account, and nowhere else.
TEST_P(KasaFisForm, ApplyingToTheRowsBelowCopiesAmountOrCostCentreOnly) {
    F &form = Open(11);
    const qint64 ikinci = Exec(QStringLiteral("SP_MASRAF_MERKEZI_INSERT;1"),
                               {{QStringLiteral("@ACIKLAMA"), QStringLiteral("PAZARLAMA")}});
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("1"));
    EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("2"));
    EnterLine(form, 3, QStringLiteral("C1"), QStringLiteral("3"));
    ASSERT_TRUE(Type(form, F::colTutar, 2, QStringLiteral("12,5")));
    form.grdMain->SelectCell(F::colTutar, 2);
    form.AltSatirlaraUygulaClick();
    EXPECT_EQ(Number(form.grdMain->Cells(F::colTutar, 1)), D("1"));
    EXPECT_EQ(Number(form.grdMain->Cells(F::colTutar, 3)), D("12.5"));
    EXPECT_TRUE(form.grdMain->Cells(F::colTutar, 4).isEmpty());
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("26"));
    form.grdMain->SetCells(F::colMasraf, 1, QStringLiteral("PAZARLAMA"));
    form.grdMain->SetCells(F::colMasrafID, 1, QString::number(ikinci));
    form.grdMain->SelectCell(F::colMasraf, 1);
    form.AltSatirlaraUygulaClick();
    for (int row : {2, 3})
        EXPECT_EQ(form.grdMain->Cells(F::colMasrafID, row), QString::number(ikinci)) << row;
    // In any other column nothing changes.
    form.grdMain->SelectCell(F::colAciklama, 1);
    form.grdMain->SetCells(F::colAciklama, 1, QStringLiteral("not"));
    form.AltSatirlaraUygulaClick();
    EXPECT_TRUE(form.grdMain->Cells(F::colAciklama, 2).isEmpty());
}

// Leaving the description takes the user to the first row without an account.
TEST_P(KasaFisForm, LeavingTheDescriptionGoesToTheFirstEmptyRow) {
    F &form = Open(12);
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("3"));
    EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("4"));
    form.grdMain->SelectCell(F::colTutar, 1);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(form.mMoAciklama, &out);
    EXPECT_EQ(form.grdMain->Row(), 3);
    EXPECT_EQ(form.grdMain->Col(), int(F::colCariKodu));
}

CARI_MAIN_BACKENDS(KasaFisForm);
} // namespace
