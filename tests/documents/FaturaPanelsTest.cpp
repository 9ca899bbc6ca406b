// The invoice form's discount panel, its product-on-product discount and its
// purchase price check, through the form offscreen.
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "documents/common/LineRows.h"
#include "documents/common/PurchasePriceCheck.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/documents/SatinalmaFiyatSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {
using F = TfrmFaturaKayit;

class FaturaPanels : public FaturaFormDb {
protected:
    // A line entered as the line fill leaves it: the stock, its quantity,
    // price, VAT and unit multiplier, computed.
    void Line(F &AForm, int ARow, qint64 AStok, const char *AMiktar, const char *AFiyat,
              const char *ACarpan = "1") {
        TDocumentGrid &g = *AForm.grdMain;
        g.SetCells(F::colStokID, ARow, QString::number(AStok));
        g.SetCells(F::colStokKodu, ARow, AStok == parca ? "S001" : "S002");
        g.SetCells(F::colStokAdi, ARow, AStok == parca ? "ÇAY 1 KG" : "BEYAZ PEYNİR");
        g.SetCells(F::colMiktar, ARow, AMiktar);
        g.SetCells(F::colFiyat, ARow, AFiyat);
        g.SetCells(F::colKDV, ARow, AStok == parca ? "8" : "18");
        g.SetCells(F::colBirimCarpan, ARow, ACarpan);
        AForm.CalculateRow(ARow, true);
    }
    static TDecimal Cell(F &AForm, int ACol, int ARow) {
        return TextToDecimalDef(AForm.grdMain->Cells(ACol, ARow), TDecimal());
    }
    // Whether the panel locks the grid and the header panels.
    static bool Locked(F &AForm, TDocumentGrid *AGrid) {
        return !AGrid->isEnabled() && !AForm.pnlTop->isEnabled() && !AForm.pnlBottom->isEnabled();
    }
    static bool Unlocked(F &AForm, TDocumentGrid *AGrid) {
        return AGrid->isEnabled() && AForm.pnlTop->isEnabled() && AForm.pnlBottom->isEnabled();
    }
};

TEST_P(FaturaPanels, TheDiscountPanelShowsTheLineAndWritesItsDiscountsBackOnOkOnly) {
    F &form = Open();
    Line(form, 1, parca, "10", "5");
    // Without a stock there is nothing to show.
    form.iActiveRow = 2;
    form.skontoBilgileri1Click();
    EXPECT_FALSE(form.pnlIskonto->isVisibleTo(&form));

    form.iActiveRow = 1;
    form.skontoBilgileri1Click();
    ASSERT_TRUE(form.pnlIskonto->isVisibleTo(&form));
    EXPECT_TRUE(Locked(form, form.grdMain));
    EXPECT_EQ(form.edtSatBirimFiyat->Decimal(), DecimalOf("5"));
    EXPECT_EQ(form.edtSatMiktar->Decimal(), DecimalOf("10"));
    EXPECT_EQ(form.edtSatTutar->Decimal(), DecimalOf("50"));
    EXPECT_TRUE(form.edtSatUrunIskTutar->isReadOnly());
    // The purchase invoice keeps expiry dates.
    EXPECT_TRUE(form.edtSonKulTarihi->isVisibleTo(form.pnlIskonto));
    EXPECT_TRUE(form.lblSonKulTarihi->isVisibleTo(form.pnlIskonto));

    // Leaving an entry works the panel out again.
    form.edtSatIsk1->SetDecimal(DecimalOf("10"));
    form.edtSatIskTL->SetDecimal(DecimalOf("2"));
    emit form.edtSatIsk1->editingFinished();
    EXPECT_EQ(form.edtSatIsk1Tutar->Decimal(), DecimalOf("5"));
    EXPECT_EQ(form.edtSatSatirIskToplam->Decimal(), DecimalOf("7"));

    // "İptal" writes nothing.
    form.btnIskClose->click();
    EXPECT_FALSE(form.pnlIskonto->isVisibleTo(&form));
    EXPECT_TRUE(Unlocked(form, form.grdMain));
    EXPECT_EQ(Cell(form, F::colIsk1, 1), TDecimal());
    EXPECT_EQ(Cell(form, F::colIskTutar, 1), TDecimal());

    form.skontoBilgileri1Click();
    form.edtSatIsk1->SetDecimal(DecimalOf("10"));
    form.edtSatIskTL->SetDecimal(DecimalOf("2"));
    form.edtSatMalFazIsk->SetDecimal(DecimalOf("1"));
    form.edtSatHariciIsk->SetDecimal(DecimalOf("4"));
    form.edtSonKulTarihi->SetDate(QDate(2027, 1, 31));
    form.btnIskOk->click();
    EXPECT_FALSE(form.pnlIskonto->isVisibleTo(&form));
    EXPECT_TRUE(Unlocked(form, form.grdMain));
    EXPECT_EQ(Cell(form, F::colIsk1, 1), DecimalOf("10"));
    EXPECT_EQ(Cell(form, F::colIskTutar, 1), DecimalOf("2"));
    EXPECT_EQ(Cell(form, F::colMalFazIsk, 1), DecimalOf("1"));
    EXPECT_EQ(Cell(form, F::colHariciIskYuzde, 1), DecimalOf("4"));
    // 50 less 10 % and 2: the line's discounts, recomputed on OK.
    EXPECT_EQ(Cell(form, F::colIndirimToplami, 1), DecimalOf("7"));
    EXPECT_EQ(form.Document().Lines()[0].Value("SONKULLANMATARIHI").toDateTime().date(),
              QDate(2027, 1, 31));

    // Opened again: the line's values and its date; OK without a date
    // leaves the line without one.
    form.skontoBilgileri1Click();
    EXPECT_EQ(form.edtSatIsk1->Decimal(), DecimalOf("10"));
    EXPECT_EQ(form.edtSonKulTarihi->Date(), QDate(2027, 1, 31));
    form.edtSonKulTarihi->Clear();
    form.btnIskOk->click();
    EXPECT_TRUE(form.Document().Lines()[0].Value("SONKULLANMATARIHI").isNull());
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

// Ctrl+K in a discount entry is "Tamam" (the value then goes on to the lower
// lines); in an entry that does not pass on it is no key of the panel.
TEST_P(FaturaPanels, CtrlKInADiscountEntryConfirmsThePanel) {
    F &form = Open();
    Line(form, 1, parca, "10", "5");
    form.iActiveRow = 1;
    for (const bool passes : {false, true}) {
        form.skontoBilgileri1Click();
        TNumberEdit *entry = passes ? form.edtSatIsk2 : form.edtSatIskTL;
        entry->SetDecimal(DecimalOf("20"));
        QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
        QCoreApplication::sendEvent(entry, &ctrlK);
        EXPECT_EQ(form.pnlIskonto->isVisibleTo(&form), !passes);
        if (!passes)
            form.btnIskClose->click();
    }
    EXPECT_EQ(Cell(form, F::colIsk2, 1), DecimalOf("20"));
    EXPECT_EQ(Cell(form, F::colIskTutar, 1), TDecimal());
    EXPECT_TRUE(Unlocked(form, form.grdMain));
}

// A model row is edited in the same panel, without an expiry date, and the
// model rows are worked out again on OK.
TEST_P(FaturaPanels, TheDiscountPanelEditsAModelRowOnTheModelTab) {
    F &form = Open();
    TDocumentGrid &m = *form.grdModel;
    m.SetCells(F::colStokID, 1, "1");
    m.SetCells(F::colMiktar, 1, "2");
    m.SetCells(F::colFiyat, 1, "10");
    m.SetCells(F::colKDV, 1, "8");
    m.SetCells(F::colBirimCarpan, 1, "1");
    form.pgGrid->setCurrentIndex(1);
    form.iModelActiveRow = 1;
    form.skontoBilgileri2Click();
    ASSERT_TRUE(form.pnlIskonto->isVisibleTo(&form));
    EXPECT_TRUE(Locked(form, form.grdModel));
    EXPECT_FALSE(form.edtSonKulTarihi->isVisibleTo(form.pnlIskonto));
    EXPECT_EQ(form.edtSatTutar->Decimal(), DecimalOf("20"));
    form.edtSatIsk1->SetDecimal(DecimalOf("10"));
    form.btnIskOk->click();
    EXPECT_TRUE(Unlocked(form, form.grdModel));
    EXPECT_EQ(m.Cells(F::colIsk1, 1), "10");
    EXPECT_EQ(TextToDecimalDef(m.Cells(F::colIndirimToplami, 1), TDecimal()), DecimalOf("2"));
    // The stock lines are untouched; the purchase form shows the date again.
    EXPECT_TRUE(form.Document().Lines().empty());
    EXPECT_TRUE(form.edtSonKulTarihi->isVisibleTo(form.pnlIskonto));
}

TEST_P(FaturaPanels, TheExpiryDateIsTheDiscountPanelsOnThePurchaseInvoiceOnly) {
    for (const int tip : {int(HareketTip::AlisFaturasi), int(HareketTip::SatisFaturasi),
                          int(HareketTip::AlisIadeFaturasi)}) {
        SCOPED_TRACE(tip);
        F &form = Open(tip);
        // Esc reads what the user sees.
        form.show();
        Line(form, 1, parca, "1", "5");
        form.skontoBilgileri1Click();
        EXPECT_EQ(form.edtSonKulTarihi->isVisibleTo(form.pnlIskonto),
                  tip == HareketTip::AlisFaturasi);
        // Esc closes it as "İptal" does.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        EXPECT_TRUE(form.FormKeyDown(&esc));
        EXPECT_FALSE(form.pnlIskonto->isVisibleTo(&form));
        EXPECT_TRUE(Unlocked(form, form.grdMain));
    }
}

TEST_P(FaturaPanels, TheProductOnProductDiscountSharesTheFreeLineByTheTickedAmounts) {
    F &form = Open();
    Line(form, 1, parca, "1", "100");
    Line(form, 2, tartili, "1", "30");
    Line(form, 3, parca, "2", "100");
    form.iActiveRow = 2;
    form.rnernskontosu1Click();
    ASSERT_TRUE(form.pnlUrunIsk->isVisibleTo(&form));
    EXPECT_TRUE(Locked(form, form.grdMain));
    EXPECT_EQ(form.edtUrunIskStokKodu->text(), "S002");
    EXPECT_EQ(form.edtUrunIskTutar->Decimal(), DecimalOf("30"));
    TDocumentGrid &g = *form.grdUrunIsk;
    // The other lines, with their numbers in the line grid, ticked, shared.
    EXPECT_EQ(g.Cells(F::ucNo, 1), "1");
    EXPECT_EQ(g.Cells(F::ucNo, 2), "3");
    EXPECT_EQ(g.Cells(F::ucAraToplam, 2), "200,00");
    EXPECT_EQ(g.Cells(F::ucIndirimTutari, 1), "10");
    EXPECT_EQ(g.Cells(F::ucIndirimTutari, 2), "20");
    EXPECT_EQ(g.Cells(F::ucOnay, 1), "1");
    EXPECT_TRUE(g.Cells(F::ucNo, 3).isEmpty());

    // Only the second ticked: it takes the whole amount.
    g.SetCells(F::ucOnay, 1, "0");
    form.btnUrunIskAccept->click();
    EXPECT_EQ(g.Cells(F::ucIndirimTutari, 1), "0");
    EXPECT_EQ(g.Cells(F::ucIndirimTutari, 2), "30");
    form.btnUrunIskOk->click();
    EXPECT_FALSE(form.pnlUrunIsk->isVisibleTo(&form));
    EXPECT_TRUE(Unlocked(form, form.grdMain));
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 1), TDecimal());
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 3), DecimalOf("30"));
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 2), TDecimal()); // the free line keeps its amount
    EXPECT_EQ(Cell(form, F::colAraToplam, 2), DecimalOf("30"));
    // The discount is in the line's total.
    EXPECT_EQ(Cell(form, F::colIndirimToplami, 3), DecimalOf("30"));

    // Again, all ticked: the shares add to what the lines have.
    form.rnernskontosu1Click();
    form.btnUrunIskOk->click();
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 1), DecimalOf("10"));
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 3), DecimalOf("50"));

    // The header click clears every tick; "Uygula" then changes nothing and
    // "Tamam" adds the shares last shown. The next click ticks all again.
    form.rnernskontosu1Click();
    form.grdUrunIskClickCell(F::ucOnay, 0);
    EXPECT_EQ(g.Cells(F::ucOnay, 1), "0");
    EXPECT_EQ(g.Cells(F::ucOnay, 2), "0");
    form.btnUrunIskAccept->click();
    EXPECT_EQ(g.Cells(F::ucIndirimTutari, 2), "20");
    form.grdUrunIskClickCell(F::ucOnay, 0);
    EXPECT_EQ(g.Cells(F::ucOnay, 1), "1");
    // A click on the header as the user makes it: the grid sorts itself,
    // the split comes back in its order with its line numbers.
    emit g.HeaderClicked(F::ucOnay);
    g.SortByColumn(F::ucAraToplam);
    g.SortByColumn(F::ucAraToplam); // descending: 200 first
    ASSERT_EQ(g.Cells(F::ucAraToplam, 1), "200,00");
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Cells(F::ucNo, 1), "1");
    EXPECT_EQ(g.Cells(F::ucNo, 2), "3");
    EXPECT_EQ(g.Cells(F::ucOnay, 2), "0");
    form.btnUrunIskCancel->click();
    EXPECT_TRUE(Unlocked(form, form.grdMain));
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 3), DecimalOf("50"));

    // Removing them asks first.
    prompt.Scripted().AnswerQuestion(false);
    form.rnernskontosunuTemizle1Click();
    EXPECT_EQ(Cell(form, F::colUrunIskTutar, 3), DecimalOf("50"));
    prompt.Scripted().AnswerQuestion(true);
    form.rnernskontosunuTemizle1Click();
    EXPECT_TRUE(prompt.Scripted().Contains("Ürüne Ürün İskontolarını Temizlemek İstiyor musunuz?"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(Cell(form, F::colUrunIskTutar, r), TDecimal()) << r;
    EXPECT_EQ(Cell(form, F::colIndirimToplami, 3), TDecimal());
    EXPECT_EQ(form.edtIndTutar->Decimal(), TDecimal());
}

TEST_P(FaturaPanels, ThePurchasePriceCheckPricesTheLinesAndColoursThem) {
    AddSatinalmaFiyatListesi(*conn, cari, parca, "10", "9",
                             {{"@ISKONTO1", "5"}, {"@ISKONTO2", "2"}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", tartili}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec("50")}});

    F &form = Open();
    form.edtCariID->setText(QString::number(cari));
    form.edtDepoID->setText(QString::number(depo));
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
    form.edtDovizKuru->SetDecimal(DecimalOf("30"));
    form.cbxOdemeTuru->setCurrentIndex(1);
    Line(form, 1, parca, "2", "1", "12");
    Line(form, 2, tartili, "1", "1");
    form.grdMain->SetCells(F::colIsk1, 2, "3");
    form.grdMain->SetCells(F::colIsk2, 2, "4");

    form.bSatinalmaKontrol = false;
    form.SatinalmaFiyatKontrol(1, true, false);
    EXPECT_TRUE(form.bSatinalmaKontrol);
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("3600"));
    EXPECT_EQ(Cell(form, F::colIlkFiyat, 1), DecimalOf("300"));
    EXPECT_EQ(Cell(form, F::colIsk2, 1), DecimalOf("2"));
    EXPECT_EQ(Cell(form, F::colSatinalmaFiyati, 1), DecimalOf("9"));
    const QColor orange(0xFC, 0xB9, 0x5F);
    for (int col : {F::colFiyat, F::colIsk1, F::colMalFazIsk, F::colVade, F::colSatinalmaFiyati})
        EXPECT_EQ(form.SatinalmaKontrolColor(col, 1), orange) << col;
    EXPECT_EQ(form.grdMain->OnCellColor(F::colFiyat, 1), orange);
    // The line is computed: 2 boxes at 3600, less 5 % and 2 %.
    EXPECT_EQ(Cell(form, F::colAraToplam, 1), DecimalOf("7200"));
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("7201"));

    // No agreement for the second line: the price type's price, the first
    // discount kept, the others 0, the even row's banding colour.
    form.bSatinalmaKontrol = false;
    form.SatinalmaFiyatKontrol(2, true, false);
    EXPECT_FALSE(form.bSatinalmaKontrol);
    EXPECT_EQ(Cell(form, F::colFiyat, 2), DecimalOf("1500"));
    EXPECT_EQ(Cell(form, F::colIsk1, 2), DecimalOf("3"));
    EXPECT_EQ(Cell(form, F::colIsk2, 2), TDecimal());
    EXPECT_EQ(form.SatinalmaKontrolColor(F::colFiyat, 2), QColor(0xEC, 0xF2, 0xF9));

    // "Satınalma Fiyat Güncelle" refreshes the purchase price alone.
    form.grdMain->SetCells(F::colFiyat, 1, "1");
    form.grdMain->SetCells(F::colSatinalmaFiyati, 1, "1");
    form.popGridPopupInvoice();
    ASSERT_TRUE(form.mnuSatinalmaFiyat->isVisible());
    form.mnuSatinalmaFiyat->trigger();
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("1"));
    EXPECT_EQ(Cell(form, F::colSatinalmaFiyati, 1), DecimalOf("9"));
    EXPECT_EQ(form.pBar->value(), 0);
    // "... ve İskonto Güncelle" prices every line again.
    form.mnuSatinalmaFiyatIskonto->trigger();
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("3600"));
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("8700"));

    // Without a warehouse the check of every line changes nothing.
    form.edtDepoID->clear();
    form.grdMain->SetCells(F::colFiyat, 1, "1");
    form.mnuSatinalmaFiyatIskonto->trigger();
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("1"));
    EXPECT_TRUE(prompt.Scripted().Calls().empty())
        << prompt.Scripted().Messages().join('|').toStdString();
}

TEST_P(FaturaPanels, ThePosInvoiceHasNoPurchasePriceCheck) {
    F &form = Open(HareketTip::PosSatisFaturasi);
    form.edtCariID->setText(QString::number(cari));
    form.edtDepoID->setText(QString::number(depo));
    form.edtBelgeTarihi->SetDate(QDate(2026, 3, 10));
    Line(form, 1, parca, "2", "7");
    form.popGridPopupInvoice();
    EXPECT_FALSE(form.mnuSatinalmaFiyat->isVisible());
    EXPECT_FALSE(form.mnuSatinalmaFiyatIskonto->isVisible());
    form.SatinalmaFiyatKontrol(1, true, false);
    EXPECT_EQ(Cell(form, F::colFiyat, 1), DecimalOf("7"));
    EXPECT_FALSE(form.SatinalmaKontrolColor(F::colFiyat, 1).isValid());
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaPanels, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
