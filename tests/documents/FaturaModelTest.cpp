// The invoice's model rows priced by the shared line arithmetic with the
// model grid's column map, and expanded into stock lines: on the stock tab's
// return and in the save, replacing every line that has a code.
#include "core/widgets/DocumentGrid.h"
#include "tests/documents/FaturaModelFixture.h"

#include <QCheckBox>

namespace {
class FaturaModel : public FaturaModelDb {
protected:
    // A model row filled from its model (with its empty quantity list), then
    // the quantity, price, VAT and the cells given typed over it; without
    // AFilled only those cells, as no fill leaves a row (no list).
    static void Row(F &AForm, int ARow, qint64 AModel, const char *AMiktar, const char *AFiyat,
                    const char *AKDV = "0", const std::vector<std::pair<int, QString>> &AMore = {},
                    bool AFilled = true) {
        TDocumentGrid &m = *AForm.grdModel;
        if (AFilled)
            TakeModel(AForm, ARow, AModel);
        m.SetCells(F::colStokID, ARow, QString::number(AModel));
        m.SetCells(F::colStokKodu, ARow, QStringLiteral("GM01"));
        m.SetCells(F::colMiktar, ARow, QString::fromUtf8(AMiktar));
        m.SetCells(F::colFiyat, ARow, QString::fromUtf8(AFiyat));
        m.SetCells(F::colKDV, ARow, QString::fromUtf8(AKDV));
        m.SetCells(F::colIsk1, ARow, QStringLiteral("0"));
        m.SetCells(F::colBirimCarpan, ARow, QStringLiteral("1"));
        m.SetCells(F::colDovizKuru, ARow, QStringLiteral("1"));
        for (const auto &[col, text] : AMore)
            m.SetCells(col, ARow, text);
    }
};

// The row arithmetic of the model grid, the Part's cases among them: every
// expected value worked out by hand.
TEST_P(FaturaModel, TheRowArithmeticIsTheLineArithmeticOnTheModelGrid) {
    struct TCase {
        const char *Name;
        const char *Miktar, *Fiyat, *KDV;
        std::vector<std::pair<int, QString>> More;
        int KDVDahil; // the item of "KDV Dahil"
        const char *AraToplam, *Indirim, *KDVTutar, *Toplam, *Maliyet, *DovizTutari;
    };
    const std::vector<TCase> cases{
        {"two compounding discounts",
         "10",
         "5",
         "0",
         {{F::colIsk1, "10"}, {F::colIsk2, "10"}},
         0,
         "50",
         "9.5",
         "0",
         "40.5",
         "4.05",
         "50"},
        {"VAT added", "2", "50", "18", {}, 0, "100", "0", "18", "118", "50", "100"},
        {"VAT included",
         "2",
         "50",
         "18",
         {},
         1,
         "100",
         "0",
         "15.2542372881356",
         "100",
         "50",
         "100"},
        {"no quantity: no cost", "0", "50", "18", {}, 0, "0", "0", "0", "0", "0", "0"},
        {"external discount stays out of the net",
         "4",
         "25",
         "0",
         {{F::colHariciIskYuzde, "10"}, {F::colHariciIskTutar, "1"}},
         0,
         "100",
         "0",
         "0",
         "100",
         "21.5",
         "100"},
        {"the amount in the row's currency",
         "3",
         "10",
         "0",
         {{F::colDovizKuru, "2"}},
         0,
         "30",
         "0",
         "0",
         "30",
         "10",
         "15"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = OpenWatched();
        form.cbxKDVDahil->setCurrentIndex(c.KDVDahil);
        Row(form, 1, gomlek, c.Miktar, c.Fiyat, c.KDV, c.More);
        form.CalculateModelRow(1, true);
        EXPECT_EQ(ModelCell(form, F::colAraToplam, 1), DecimalOf(c.AraToplam));
        EXPECT_EQ(ModelCell(form, F::colIndirimToplami, 1), DecimalOf(c.Indirim));
        EXPECT_EQ(ModelCell(form, F::colKDVTutar, 1), DecimalOf(c.KDVTutar));
        EXPECT_EQ(ModelCell(form, F::colToplamTutar, 1), DecimalOf(c.Toplam));
        EXPECT_EQ(ModelCell(form, F::colMaliyetFiyati, 1), DecimalOf(c.Maliyet));
        EXPECT_EQ(ModelCell(form, F::colDovizTutari, 1), DecimalOf(c.DovizTutari));
        // The model rows share no expense.
        EXPECT_EQ(ModelCell(form, F::colMasrafTutari, 1), TDecimal(0));
        EXPECT_EQ(form.grdModel->Cells(F::colNo, 1), QStringLiteral("1"));
        // The header shows the model rows.
        EXPECT_EQ(form.edtToplamTutar->Decimal(), TLineArithmetic::Round2(DecimalOf(c.Toplam)));
        EXPECT_EQ(form.edtAraToplam->Decimal(), TLineArithmetic::Round2(DecimalOf(c.AraToplam)));
    }
}

// The invoice's amount discount is shared by the rows' amounts: 100 over
// 300 and 100 is 75 and 25; a price typed on one row works out both.
TEST_P(FaturaModel, TheInvoiceAmountDiscountIsSharedAndFollowsAChangedRow) {
    F &form = OpenWatched();
    Row(form, 1, gomlek, "3", "100");
    form.CalculateModelRow(1, true);
    Row(form, 2, gomlek, "1", "100");
    form.CalculateModelRow(2, true);
    form.edtFatIskTL->SetDecimal(DecimalOf("100"));
    form.ReCalculateAllModelRow();
    EXPECT_EQ(ModelCell(form, F::colAltIskTutar, 1), DecimalOf("75"));
    EXPECT_EQ(ModelCell(form, F::colAltIskTutar, 2), DecimalOf("25"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("300"));
    EXPECT_EQ(form.edtIndTutar->Decimal(), DecimalOf("100"));

    QString typed = QStringLiteral("300");
    ASSERT_TRUE(form.grdModel->OnCellValidate(F::colFiyat, 2, typed));
    // 300 and 300 of 600: half each.
    EXPECT_EQ(ModelCell(form, F::colAltIskTutar, 1), DecimalOf("50"));
    EXPECT_EQ(ModelCell(form, F::colAltIskTutar, 2), DecimalOf("50"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("500"));
}

// The header totals of the model rows: the rounding amount and the withheld
// VAT, the currency total by the header's rate; the stock lines' own totals
// come back with their tab.
TEST_P(FaturaModel, TheHeaderTotalsFollowTheTabInUse) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("T-1"), {{parca, "1", "10"}});
    const TDecimal lines = form.edtToplamTutar->Decimal();
    form.pgGrid->setCurrentIndex(1);
    Row(form, 1, gomlek, "2", "50", "18", {}, false);
    form.edtYuvarlamaTutari->SetDecimal(DecimalOf("0.5"));
    form.edtKDVTevkifati->SetDecimal(DecimalOf("3"));
    form.edtDovizKuru->SetDecimal(DecimalOf("2"));
    form.CalculateModelRow(1, true);
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("100"));
    EXPECT_EQ(form.edtKDVTutar->Decimal(), DecimalOf("15"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("115.5"));
    EXPECT_EQ(form.edtDovizToplam->Decimal(), DecimalOf("57.75"));
    // Leaving an invoice discount on the model tab keeps the model rows' totals.
    form.edtFatIsk1->SetDecimal(DecimalOf("10"));
    emit form.edtFatIsk1->editingFinished();
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("100"));
    EXPECT_EQ(form.edtIndTutar->Decimal(), DecimalOf("10"));
    // A row without quantities expands into nothing, and the stock lines
    // show their totals again.
    form.edtYuvarlamaTutari->SetDecimal(TDecimal());
    form.edtKDVTevkifati->SetDecimal(TDecimal());
    form.edtFatIsk1->SetDecimal(TDecimal());
    emit form.edtFatIsk1->editingFinished();
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("118"));
    form.pgGrid->setCurrentIndex(0);
    EXPECT_EQ(form.edtToplamTutar->Decimal(), lines);
    EXPECT_EQ(ShownLines(form), QStringList{Line(parca, "1")});
}

// The expansion over two model rows: the stored line is kept marked deleted
// and hidden, the typed one goes, each variant with a quantity becomes a
// line with the model row's unit, price, discounts and warehouse, not its
// stock card's; a deleted model row and one of zero quantities make none.
TEST_P(FaturaModel, TheExpansionReplacesEveryLineByTheVariants) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("E-1"), {{parca, "1", "10"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("E-1"));
    ASSERT_EQ(form.grdMain->Cells(F::colStokKodu, 1), QStringLiteral("S001"));
    const QString storedLine = form.grdMain->Cells(F::colID, 1);
    ASSERT_FALSE(storedLine.isEmpty());
    // A line typed after the load.
    form.grdMain->SetCells(F::colStokID, 2, QString::number(tartili));
    form.grdMain->SetCells(F::colStokKodu, 2, QStringLiteral("S002"));
    form.grdMain->SetCells(F::colMiktar, 2, QStringLiteral("4"));

    const QString yanDepo = QString::number(
        CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                 {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}}));
    Row(form, 1, gomlek, "0", "30", "8",
        {{F::colIsk1, "10"},
         {F::colBirim, QStringLiteral("KOLİ")},
         {F::colBirimID, QString::number(koli)},
         {F::colBirimCarpan, "6"},
         {F::colDepoID, yanDepo},
         {F::colDepoAdi, "YAN DEPO"}});
    Quantities(form, 1, {{varyant[0], "2"}, {varyant[2], "1.5"}});
    Row(form, 2, gomlek, "0", "45");
    Quantities(form, 2, {{varyant[1], "3"}});
    Row(form, 3, gomlek, "0", "45");
    Quantities(form, 3, {});
    Row(form, 4, gomlek, "0", "45", "0", {{F::colIsDelete, "1"}});
    Quantities(form, 4, {{varyant[1], "7"}});

    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(form.FillModelStok()) << prompt.Scripted().LastMessage().toStdString();
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty());
    EXPECT_EQ(ShownLines(form),
              (QStringList{Line(varyant[0], "2"), Line(varyant[2], "1.5"), Line(varyant[1], "3")}));
    // The stored line waits, hidden, for the save to delete it; the typed
    // one is gone.
    int hidden = 0;
    for (int r = 1; r < form.grdMain->RowCount(); ++r) {
        if (form.grdMain->Cells(F::colStokID, r) == QString::number(tartili))
            ADD_FAILURE() << "the typed line stayed";
        if (form.grdMain->IsRowHidden(r)) {
            ++hidden;
            EXPECT_EQ(form.grdMain->Cells(F::colID, r), storedLine);
            EXPECT_EQ(form.grdMain->Cells(F::colIsDelete, r), QStringLiteral("1"));
        }
    }
    EXPECT_EQ(hidden, 1);
    // The first row's lines carry its unit, price, discount and warehouse.
    for (int r : {1, 2}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(form.grdMain->Cells(F::colBirimID, r + 1), QString::number(koli));
        EXPECT_EQ(LineCell(form, F::colBirimCarpan, r + 1), DecimalOf("6"));
        EXPECT_EQ(LineCell(form, F::colFiyat, r + 1), DecimalOf("30"));
        EXPECT_EQ(LineCell(form, F::colKDV, r + 1), DecimalOf("8"));
        EXPECT_EQ(LineCell(form, F::colIsk1, r + 1), DecimalOf("10"));
        EXPECT_EQ(form.grdMain->Cells(F::colDepoID, r + 1), yanDepo);
    }
    // Worked out as lines: 2 x 30 less 10 %.
    EXPECT_EQ(LineCell(form, F::colAraToplam, 2), DecimalOf("60"));
    EXPECT_EQ(LineCell(form, F::colIndirimToplami, 2), DecimalOf("6"));
    EXPECT_EQ(LineCell(form, F::colFiyat, 4), DecimalOf("45"));
    EXPECT_EQ(form.grdMain->Cells(F::colDepoID, 4), form.grdModel->Cells(F::colDepoID, 2));

    // Saved: the stored line deleted, the three variant lines and the
    // model rows written once.
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE ID = ?"),
                    {storedLine.toLongLong()}),
              0);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE BELGEID = ?"), {id}),
        3);
}

// Every model row without a quantity list: nothing to expand, the typed
// lines stay as they are.
TEST_P(FaturaModel, WithoutQuantityListsTheLinesStay) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("N-1"), {{parca, "2", "10"}, {tartili, "1", "5"}});
    Row(form, 1, gomlek, "4", "45", "0", {}, false);
    ASSERT_TRUE(form.FillModelStok());
    EXPECT_EQ(ShownLines(form), (QStringList{Line(parca, "2"), Line(tartili, "1")}));
    // A row filled from its model has a list, empty as it is: the lines go.
    Row(form, 2, gomlek, "0", "45");
    ASSERT_TRUE(form.FillModelStok());
    EXPECT_TRUE(ShownLines(form).isEmpty());
}

// The same variant on two model rows becomes two lines even when the form
// adds a stock entered twice to its first line: each row keeps its price,
// and the quantities stay those of the matrices.
TEST_P(FaturaModel, AVariantOnTwoRowsIsNotMergedIntoOneLine) {
    F &form = OpenWatched();
    form.chkMiktar->setChecked(true);
    Row(form, 1, gomlek, "0", "30");
    Quantities(form, 1, {{varyant[0], "2"}});
    Row(form, 2, gomlek, "0", "35");
    Quantities(form, 2, {{varyant[0], "5"}});
    ASSERT_TRUE(form.FillModelStok());
    EXPECT_EQ(ShownLines(form), (QStringList{Line(varyant[0], "2"), Line(varyant[0], "5")}));
    EXPECT_EQ(LineCell(form, F::colFiyat, 2), DecimalOf("35"));
    EXPECT_TRUE(form.chkMiktar->isChecked());
}

// A variant that is no stock (any more) refuses the expansion and the save:
// no line of the model stays with a quantity the matrix did not give, and
// nothing is stored.
TEST_P(FaturaModel, AVariantThatCannotBeFilledRefusesTheExpansionAndTheSave) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("R-1"), {{parca, "1", "10"}});
    Row(form, 1, gomlek, "0", "30");
    Quantities(form, 1, {{varyant[0], "2"}, {987654, "1"}});
    prompt.Scripted().ClearCalls();
    EXPECT_FALSE(form.btnSaveClick());
    EXPECT_EQ(prompt.Scripted().Messages(),
              (QStringList{QStringLiteral("Seçilen Stok Sistemde Kayıtlı Değil.!"),
                           QStringLiteral("1 Nolu Satırda GM01 Kodlu Modelin Stok Kalemleri "
                                          "Oluşturulamadı.!")}));
    EXPECT_TRUE(ShownLines(form).isEmpty());
    ExpectNothingStored();
    // Mended, the same model saves.
    Quantities(form, 1, {{varyant[0], "2"}, {varyant[1], "1"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY")), 2);
}

// A model invoice saved, loaded and saved again: its lines are made anew
// from the model rows each time, and nothing is there twice, the stock
// movements included.
TEST_P(FaturaModel, AModelInvoiceSavedAgainHoldsEverythingOnce) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("K-1"), {});
    Row(form, 1, gomlek, "0", "40", "18");
    Quantities(form, 1, {{varyant[0], "2"}, {varyant[1], "3"}});
    Row(form, 2, gomlek, "0", "50", "18");
    Quantities(form, 2, {{varyant[2], "1"}});
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    const qint64 id = SavedID(QStringLiteral("K-1"));
    const auto counts = [&] {
        return std::vector<int>{
            Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_DETAY WHERE BELGEID = ?"),
                  {id}),
            Count(QStringLiteral(
                      "SELECT COUNT(*) AS N FROM TBL_FATURA_MODEL_DETAY WHERE BELGEID = ?"),
                  {id}),
            Count(
                QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MODEL_DETAY_STOK S JOIN "
                               "TBL_FATURA_MODEL_DETAY D ON D.ID = S.DETAYID WHERE D.BELGEID = ?"),
                {id}),
            Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_STOK_HAREKET")),
        };
    };
    EXPECT_EQ(counts(), (std::vector<int>{3, 2, 3, 3}));
    const TDecimal total =
        Scalar(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
            .AsDecimal();
    // 5 x 40 and 1 x 50, with 18 % VAT.
    EXPECT_EQ(total, DecimalOf("295"));

    // Loaded into a new form: the model rows with their variants, on their
    // tab, and the lines made from them.
    auto &again = OpenWatched();
    again.edtID->setText(QString::number(id));
    EXPECT_EQ(again.pgGrid->currentIndex(), 1);
    EXPECT_EQ(again.grdModel->Cells(F::colStokKodu, 1), QStringLiteral("GM01"));
    EXPECT_EQ(again.grdModel->Cells(F::colStokAdi, 1), QStringLiteral("GÖMLEK MODEL"));
    EXPECT_EQ(again.grdModel->Cells(F::colStokID, 2), QString::number(gomlek));
    const auto variants = CellObject<TModelDetayList>(again.grdModel->Objects(F::colMiktar, 1));
    ASSERT_TRUE(variants);
    EXPECT_EQ(variants->Miktar(), DecimalOf("5"));
    EXPECT_EQ(ShownLines(again).size(), 3);
    again.IsShowSaveMessage = false;

    // The reload opens on the model rows; saved twice more, nothing doubles.
    ASSERT_EQ(form.pgGrid->currentIndex(), 1);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
        EXPECT_EQ(counts(), (std::vector<int>{3, 2, 3, 3})) << round;
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(MIKTAR) AS N FROM TBL_FATURA_DETAY WHERE "
                                    "BELGEID = ?"),
                     {id})
                  .AsDecimal(),
              DecimalOf("6"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TOPLAMTUTAR FROM TBL_FATURA_MAIN WHERE ID = ?"), {id})
                  .AsDecimal(),
              total);
}

// A variant row of a model line that fails takes the whole invoice back:
// no line without its model, no model half written.
TEST_P(FaturaModel, AFailingVariantRowLeavesNothing) {
    F &form = OpenWatched();
    Fill(form, QStringLiteral("F-1"), {});
    Row(form, 1, gomlek, "0", "40");
    Quantities(form, 1, {{varyant[0], "2"}});
    Row(form, 2, gomlek, "0", "40");
    Quantities(form, 2, {{varyant[1], "1"}, {varyant[2], "1"}});
    {
        TFailingProcedure failing(QStringLiteral("SP_FATURA_MODEL_DETAY_STOK_INSERT"), 3);
        EXPECT_FALSE(form.btnSaveClick());
    }
    EXPECT_TRUE(prompt.Scripted().LastMessage().contains(TFailingProcedure::Text()))
        << prompt.Scripted().LastMessage().toStdString();
    ExpectNothingStored();
    // The screen keeps the model rows and their lines for the next try.
    EXPECT_EQ(ShownLines(form).size(), 3);
    ASSERT_TRUE(form.btnSaveClick()) << prompt.Scripted().Messages().join('\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_FATURA_MODEL_DETAY_STOK")), 3);
}

// "Tamam" of either expense panel works everything out again, the model
// rows too: a discount changed without leaving its edit reaches the model
// row, and on the model tab the header keeps the model rows' totals.
TEST_P(FaturaModel, TheExpensePanelsOkWorksOutTheModelRowsToo) {
    for (const bool detay : {false, true}) {
        SCOPED_TRACE(detay ? "the line's expenses" : "the invoice's expenses");
        F &form = OpenWatched();
        Fill(form, QStringLiteral("F-1"), {{parca, "1", "10"}});
        form.pgGrid->setCurrentIndex(1);
        Row(form, 1, gomlek, "2", "50", "0", {}, false);
        form.CalculateModelRow(1, true);
        EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("100"));
        form.edtFatIsk1->SetDecimal(DecimalOf("10"));
        if (detay)
            form.btnMasrafDetayOkClick();
        else
            form.btnMasrafOkClick();
        EXPECT_EQ(ModelCell(form, F::colAltIskTutar, 1), DecimalOf("10"));
        EXPECT_EQ(ModelCell(form, F::colToplamTutar, 1), DecimalOf("90"));
        EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("90"));
        EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("100"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaturaModel, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
