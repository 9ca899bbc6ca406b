// Where the waybill's model lines, discount panel and serial-number panel
// differ from the invoice's: the model price with VAT only on a purchase
// waybill with "Evet", unconverted in its own currency, without the card's
// discounts; the discount panel without an expense amount, its "İptal" on
// the model tab giving back both grids; serial numbers that leave the
// quantity alone and are checked against nothing; a model line stored with
// its variants and loaded back.
#include "core/db/Query.h"
#include "core/db/RowReader.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineEntry.h"
#include "tests/documents/IrsaliyeFormFixture.h"
#include "tests/documents/TextileModelFixture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
class IrsaliyeFormDiff : public TextileModelsOn<IrsaliyeFormDb> {
protected:
    void SetUp() override {
        IrsaliyeFormDb::SetUp();
        SetUpModels();
    }
    static TDecimal Model(const F &AForm, int ACol, int ARow) {
        return ModelCell(AForm, ACol, ARow);
    }
    QString LastMessage() { return prompt.Scripted().LastMessage(); }
};

// A model taken into a row: the price of the price type as it stands (with
// the model's VAT on a purchase waybill that says "Evet"), at the waybill's
// rate, in no other currency, and none of the card's discounts.
TEST_P(IrsaliyeFormDiff, TheModelRowTakesItsPriceAsTheWaybillKindSays) {
    struct TCase {
        const char *Name;
        int HareketTipID;
        int KDVDahil; // 0 "Evet", 1 "Hayır"
        bool Pantolon;
        const char *Fiyat;
    };
    const std::vector<TCase> cases{
        {"purchase with Evet: plus VAT", 7, 0, false, "47.2"},
        {"purchase with Hayır: as it stands", 7, 1, false, "40"},
        {"sales with Evet: as it stands", 8, 0, false, "60"},
        {"another currency: not converted", 7, 1, true, "10"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        F &form = Open(c.HareketTipID);
        form.edtFiyatTipID->setText(QString::number(form.IsAlisFiyat() ? alisFiyat : satisFiyat));
        form.edtDovizKuru->SetDecimal(DecimalOf("1"));
        form.cbxKDVDahil->setCurrentIndex(c.KDVDahil);
        TakeModel(form, 1, c.Pantolon ? pantolon : gomlek);
        EXPECT_EQ(Model(form, F::colFiyat, 1), DecimalOf(c.Fiyat));
        EXPECT_EQ(Model(form, F::colIlkFiyat, 1), DecimalOf(c.Fiyat));
        for (int col = F::colIsk1; col <= F::colMalFazIsk; ++col)
            EXPECT_EQ(form.grdModel->Cells(col, 1), QStringLiteral("0")) << col;
        EXPECT_TRUE(CellObject<TModelDetayList>(form.grdModel->Objects(F::colMiktar, 1)));
    }
}

// The discount panel of a model row: no expense amount; its entries work
// out the row; "İptal" drops them and gives back the line grid and the
// model grid, the model grid focused.
TEST_P(IrsaliyeFormDiff, TheDiscountPanelHasNoExpenseAndItsCancelGivesBackBothGrids) {
    F &form = Open(7);
    form.edtFiyatTipID->setText(QString::number(alisFiyat));
    form.cbxKDVDahil->setCurrentIndex(1);
    form.pgGrid->setCurrentIndex(1);
    TakeModel(form, 1, gomlek);
    Quantities(form, 1, {{varyant[0], "10"}});
    form.iModelActiveRow = 1;
    form.skontoBilgileri2Click();
    ASSERT_FALSE(form.pnlIskonto->isHidden());
    EXPECT_TRUE(form.fIskontoPaneli->edtSatMasrafTutari->isHidden());
    EXPECT_TRUE(form.fIskontoPaneli->edtSonKulTarihi->isHidden());
    EXPECT_FALSE(form.grdMain->isEnabled());
    EXPECT_FALSE(form.grdModel->isEnabled());
    EXPECT_EQ(form.fIskontoPaneli->edtSatTutar->Decimal(), DecimalOf("400"));
    form.fIskontoPaneli->edtSatIsk[0]->SetDecimal(DecimalOf("10"));
    emit form.fIskontoPaneli->Edited();
    EXPECT_EQ(form.fIskontoPaneli->edtSatIskTutar[0]->Decimal(), DecimalOf("40"));
    form.fIskontoPaneli->btnIskClose->click();
    EXPECT_TRUE(form.pnlIskonto->isHidden());
    EXPECT_TRUE(form.grdMain->isEnabled());
    EXPECT_TRUE(form.grdModel->isEnabled());
    EXPECT_EQ(Model(form, F::colIsk1, 1), TDecimal(0));

    // "Tamam" writes the discounts into the row and works every row out.
    form.skontoBilgileri2Click();
    form.fIskontoPaneli->edtSatIsk[0]->SetDecimal(DecimalOf("10"));
    form.fIskontoPaneli->btnIskOk->click();
    EXPECT_EQ(Model(form, F::colIsk1, 1), DecimalOf("10"));
    // 360 after the discount, with its 18 % VAT added.
    EXPECT_EQ(Model(form, F::colToplamTutar, 1), DecimalOf("424.8"));
    EXPECT_EQ(form.edtToplamTutar->Decimal(), DecimalOf("424.8"));
}

// Serial numbers on a sales waybill: opened by the menu command on a line,
// three numbers never received kept without a check, the quantity 1 left;
// stored with the line and loaded back; "Tamam" with no row filled leaves
// the line without a list.
TEST_P(IrsaliyeFormDiff, SerialNumbersLeaveTheQuantityAndAreCheckedAgainstNothing) {
    F &form = Open(8);
    Fill(form, QStringLiteral("IS-1"), {{parca, "1", "10"}});
    form.iActiveRow = 1;
    form.mnuSeriNumaralari->trigger();
    ASSERT_FALSE(form.pnlSeri->isHidden());
    EXPECT_EQ(form.lblSeriTop->text(), QStringLiteral("ÇAY 1 KG"));
    for (int r = 1; r <= 3; ++r)
        form.grdSeri->SetCells(1, r, QStringLiteral("SN-%1").arg(r));
    form.findChild<QPushButton *>(QStringLiteral("btnSeriOk"))->click();
    EXPECT_TRUE(form.pnlSeri->isHidden());
    EXPECT_EQ(form.grdMain->Cells(F::colMiktar, 1), QStringLiteral("1"));
    ASSERT_TRUE(form.btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = SavedID(QStringLiteral("IS-1"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY_SERINO S JOIN "
                                   "TBL_IRSALIYE_DETAY D ON D.ID = S.DETAYID WHERE D.BELGEID = ?"),
                    {id}),
              3);
    const auto list = CellObject<TSeriList>(form.grdMain->Objects(F::colNo, 1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(form.grdMain->Cells(F::colMiktar, 1), QStringLiteral("1"));

    form.iActiveRow = 1;
    form.mnuSeriNumaralari->trigger();
    EXPECT_EQ(form.grdSeri->Cells(1, 2), QStringLiteral("SN-2"));
    prompt.Scripted().AnswerQuestion(true);
    form.findChild<QPushButton *>(QStringLiteral("btnSeriClear"))->click();
    form.findChild<QPushButton *>(QStringLiteral("btnSeriOk"))->click();
    EXPECT_FALSE(CellObject<TSeriList>(form.grdMain->Objects(F::colNo, 1)));
}

// A model line of a waybill saved: its variants become the stock lines with
// the model row's price, the model line and its variant rows are stored;
// the load opens the model page with the row and its list; saved again
// nothing doubles.
TEST_P(IrsaliyeFormDiff, AModelLineIsStoredWithItsVariantsAndLoadedBack) {
    F &form = Open(7);
    Fill(form, QStringLiteral("IM-1"), {});
    form.cbxKDVDahil->setCurrentIndex(1);
    form.pgGrid->setCurrentIndex(1);
    TakeModel(form, 1, gomlek);
    Quantities(form, 1, {{varyant[1], "4"}, {varyant[2], "1"}});
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("200"));
    ASSERT_TRUE(form.btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = SavedID(QStringLiteral("IM-1"));
    ASSERT_GT(id, 0);
    const auto count = [&](const char *ASql) { return Count(QString::fromUtf8(ASql), {id}); };
    const char *lines = "SELECT COUNT(*) AS N FROM TBL_IRSALIYE_DETAY WHERE BELGEID = ?";
    const char *models = "SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MODEL_DETAY WHERE BELGEID = ?";
    const char *variants = "SELECT COUNT(*) AS N FROM TBL_IRSALIYE_MODEL_DETAY_STOK S JOIN "
                           "TBL_IRSALIYE_MODEL_DETAY M ON M.ID = S.DETAYID WHERE M.BELGEID = ?";
    EXPECT_EQ(count(lines), 2);
    EXPECT_EQ(count(models), 1);
    EXPECT_EQ(count(variants), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SUM(MIKTAR * BIRIMFIYATI) AS T FROM "
                                    "TBL_IRSALIYE_DETAY WHERE BELGEID = ?"),
                     {id})
                  .AsDecimal(),
              DecimalOf("200"));

    EXPECT_EQ(form.pgGrid->currentIndex(), 1);
    EXPECT_EQ(form.grdModel->Cells(F::colStokKodu, 1), QStringLiteral("GM01"));
    EXPECT_EQ(Model(form, F::colMiktar, 1), DecimalOf("5"));
    EXPECT_EQ(Model(form, F::colAraToplam, 1), DecimalOf("200"));
    ASSERT_TRUE(CellObject<TModelDetayList>(form.grdModel->Objects(F::colMiktar, 1)));

    ASSERT_TRUE(form.btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(count(lines), 2);
    EXPECT_EQ(count(models), 1);
    EXPECT_EQ(count(variants), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, IrsaliyeFormDiff, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
