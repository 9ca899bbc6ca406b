// What the voucher forms share around their save: an invoice handed to a
// voucher (and the question before a voucher's unsaved entries go), the
// invoice picker filling consecutive rows, a stored line set to 0 and then
// deleted going with its postings, the new voucher after a save, and the
// progress bar of the save's line loop.
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/FisFormFixture.h"

#include <QProgressBar>

namespace {
class VoucherSave : public FisFormDb {
protected:
    TDecimal OpenAmount(qint64 AFatura, int AListTip) {
        TStoredProc sp(conn.get());
        sp.SetProcedureName(QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = AFatura;
        sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AListTip;
        sp.Open();
        return sp.FieldByName(QStringLiteral("TOPLAMTUTAR")).AsDecimal();
    }
};

// A voucher holding unsaved entries asks before an invoice replaces them: No
// keeps them and fills nothing; Yes starts the voucher of the invoice with
// its open amount as it is (no header rate), which the save books.
TEST_P(VoucherSave, AnInvoiceHandedToAModifiedVoucherAsksFirst) {
    const qint64 fatura = Invoice(QStringLiteral("SF-1"), 2, cari2, "250");
    F &form = Open(12);
    Header(form, QStringLiteral("T1"));
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("40"));
    prompt.Scripted().ClearCalls();
    prompt.Scripted().AnswerQuestion(false);
    EXPECT_FALSE(form.SetFaturaID(QString::number(fatura)));
    ASSERT_EQ(prompt.Scripted().CallsOf(TScriptedPrompt::TKind::Question).size(), 1u);
    EXPECT_EQ(form.grdMain->Cells(F::colCariKodu, 1), "C1");
    EXPECT_EQ(form.grdMain->Cells(F::colTutar, 1), "40");
    EXPECT_EQ(form.edtBelgeKodu->text(), "T1");

    prompt.Scripted().AnswerQuestion(true);
    form.edtDovizKuru->SetDecimal(D("2"));
    ASSERT_TRUE(form.SetFaturaID(QString::number(fatura)));
    EXPECT_TRUE(form.edtBelgeKodu->text().isEmpty());
    EXPECT_EQ(form.grdMain->Cells(F::colCariKodu, 1), "C2");
    EXPECT_EQ(form.grdMain->Cells(F::colTutar, 1), "250");
    EXPECT_EQ(form.grdMain->Cells(F::colFaturaKodu, 1), "SF-1");
    EXPECT_EQ(form.grdMain->Cells(F::colFaturaID, 1), QString::number(fatura));
    EXPECT_TRUE(form.grdMain->Cells(F::colCariKodu, 2).isEmpty());
    Header(form, QStringLiteral("T2"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(Column(QStringLiteral("SELECT FATURAID FROM TBL_KASA_FIS_DETAY")).value(0),
              QString::number(fatura));
    EXPECT_EQ(OpenAmount(fatura, 2).ToString(), D("0").ToString());
    // An unmodified voucher takes the next invoice without a question, by
    // name, as the invoices (a folder below) call it.
    const qint64 other = Invoice(QStringLiteral("SF-2"), 2, cari1, "30");
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&form, "SetFaturaID", Q_ARG(QString, QString::number(other))));
    EXPECT_TRUE(prompt.Scripted().CallsOf(TScriptedPrompt::TKind::Question).empty());
    EXPECT_EQ(form.grdMain->Cells(F::colFaturaKodu, 1), "SF-2");
}

// The invoice picker of row 2: the first invoice into row 2, the others into
// the rows below, with row 2's cost centre and the header currency.
TEST_P(VoucherSave, TheInvoicePickerFillsTheRowPressedAndTheRowsBelow) {
    const qint64 f1 = Invoice(QStringLiteral("AF-1"), 1, cari1, "10");
    const qint64 f2 = Invoice(QStringLiteral("AF-2"), 1, cari2, "20.5");
    const qint64 f3 = Invoice(QStringLiteral("AF-3"), 1, cari1, "30");
    F &form = Open(13);
    Header(form, QStringLiteral("O1"));
    EnterLine(form, 1, QStringLiteral("C2"), QStringLiteral("1"));
    EnterLine(form, 2, QStringLiteral("C1"), QStringLiteral("99"));
    int asked = 0;
    QString cariKodu;
    const F::TInvoicePicker list = F::InvoicePicker;
    ASSERT_TRUE(list);
    F::InvoicePicker = [&](QWidget *, TConnection &AConn, int AListTip, const QString &ACariKodu,
                           TDataSet &AChosen) {
        asked = AListTip;
        cariKodu = ACariKodu;
        AChosen = QueryToDataSet(
            AConn,
            QStringLiteral("SELECT F.ID, F.BELGEKODU, F.CARIID, C.CARIKODU, C.CARIADI, "
                           "F.TOPLAMTUTAR FROM TBL_FATURA_MAIN F JOIN TBL_CARI_MAIN C ON C.ID = "
                           "F.CARIID ORDER BY F.ID"),
            {});
        return true;
    };
    form.grdMainEllipsClick(F::colFaturaKodu, 2);
    F::InvoicePicker = list;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cariKodu, "C1");
    const struct {
        int Row;
        const char *Cari, *Tutar, *Fatura;
        qint64 FaturaID;
    } rows[] = {{1, "C2", "1", "", 0},
                {2, "C1", "10", "AF-1", f1},
                {3, "C2", "20.5", "AF-2", f2},
                {4, "C1", "30", "AF-3", f3}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.Row);
        EXPECT_EQ(form.grdMain->Cells(F::colCariKodu, r.Row), r.Cari);
        EXPECT_EQ(Number(form.grdMain->Cells(F::colTutar, r.Row)), D(r.Tutar));
        EXPECT_EQ(form.grdMain->Cells(F::colFaturaKodu, r.Row), r.Fatura);
        EXPECT_EQ(form.grdMain->Cells(F::colFaturaID, r.Row),
                  r.FaturaID ? QString::number(r.FaturaID) : QString());
        EXPECT_EQ(form.grdMain->Cells(F::colMasrafID, r.Row), QString::number(masraf));
    }
    EXPECT_TRUE(form.grdMain->Cells(F::colCariKodu, 5).isEmpty());
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("61.5"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM TBL_BANKA_FIS_DETAY WHERE FATURAID IS NOT "
                                   "NULL")),
              3);
    EXPECT_EQ(OpenAmount(f2, 1).ToString(), D("0").ToString());
    ExpectBalancesKept();
}

// A stored line whose amount was set to 0 and which was then deleted goes
// with its postings: the deletion is not skipped as an empty line.
TEST_P(VoucherSave, AStoredLineSetToZeroAndDeletedGoesWithItsPostings) {
    F &form = Open(11);
    Header(form, QStringLiteral("Z1"));
    EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("70"));
    EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("30"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    const qint64 id = form.edtID->text().toLongLong();
    ASSERT_TRUE(Type(form, F::colTutar, 1, QStringLiteral("0")));
    form.grdMain->SelectCell(F::colCariKodu, 1);
    form.iActiveRow = 1;
    form.SatirSilClick();
    EXPECT_EQ(form.edtToplamTutar->Decimal(), D("30"));
    ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
    EXPECT_EQ(StoredLines(kKasaFis, id), QStringList({"C2=30"}));
    EXPECT_EQ(HolderMovements(kKasaFis, id), 1);
    EXPECT_EQ(CariMovements(id, 11), 1);
    ExpectBalance(TParaHesap::Kasa, kasa1, "-30");
    EXPECT_EQ(CariStored(cari1).ToString(), D("0").ToString());
    ExpectBalancesKept();
}

// With KAYITSONRASIYENIKAYIT "1" a save ends in a new voucher; without it
// in the saved voucher, shown again.
TEST_P(VoucherSave, ASaveEndsInANewVoucherWhenTheCompanyAsks) {
    for (const bool yeni : {false, true}) {
        SCOPED_TRACE(yeni);
        SetSetting("KAYITSONRASIYENIKAYIT", yeni ? QStringLiteral("1") : QStringLiteral("0"));
        F &form = Open(12);
        Header(form, yeni ? QStringLiteral("N1") : QStringLiteral("N0"));
        EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("5"));
        ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
        EXPECT_EQ(form.edtID->text().isEmpty(), yeni);
        EXPECT_EQ(form.grdMain->Cells(F::colCariKodu, 1).isEmpty(), yeni);
        delete &form;
    }
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN"), 2);
}

// The cash and the bank voucher get the base's bar without code of their
// own: one step per line, back at 0 after a line the database refuses (the
// voucher then saves at the next try) and after the save.
TEST_P(VoucherSave, TheSaveMovesTheBarOncePerLineAndLeavesItAtZero) {
    for (const TFisCase *f : {&kKasaFis, &kBankaFis}) {
        SCOPED_TRACE(f->Stem);
        F &form = Open(f->Tahsilat);
        Header(form, QStringLiteral("P1"));
        EnterLine(form, 1, QStringLiteral("C1"), QStringLiteral("10"));
        EnterLine(form, 2, QStringLiteral("C2"), QStringLiteral("20"));
        EnterLine(form, 3, QStringLiteral("C1"), QStringLiteral("30"));
        std::vector<int> steps;
        QObject::connect(form.pBar, &QProgressBar::valueChanged, &form,
                         [&](int AValue) { steps.push_back(AValue); });
        {
            TFailingProcedure failing(
                QStringLiteral("SP_%1_FIS_DETAY_INSERT").arg(QLatin1String(f->Stem)), 3);
            EXPECT_FALSE(form.btnSaveClick());
        }
        EXPECT_EQ(steps, (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(form.pBar->maximum(), 3);
        steps.clear();
        ASSERT_TRUE(form.btnSaveClick()) << Messages().join('\n').toStdString();
        EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 0}));
        EXPECT_EQ(StoredLines(*f, form.edtID->text().toLongLong()),
                  QStringList({"C1=10", "C2=20", "C1=30"}));
        delete &form;
    }
}

CARI_MAIN_BACKENDS(VoucherSave);
} // namespace
