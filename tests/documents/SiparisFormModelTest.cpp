// The order form's model lines offscreen: the row arithmetic on the shared
// model code with the order's map (the invoice's cases and the order's own:
// the cost unrounded, no cost difference), the row filled from the model
// card at the order's rate without the card's discounts, the unit chosen
// with its ID and multiplier, the discount panel on a model row, and a model
// line saved with its variants, loaded back and saved again without doubling.
#include "core/catalogue/ActionCatalogue.h"
#include "core/db/Query.h"
#include "core/db/RowReader.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineArithmetic.h"
#include "documents/order/SiparisVariants.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/documents/TextileModelFixture.h"
#include "tests/support/CardRights.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {
using F = TfrmSiparisKayit;

class SiparisFormModel : public TextileModelsOn<InvoiceDb> {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        SetUpModels();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        const int id =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmSiparisKayitAlis"}}));
        GrantEveryRight(*conn, 1, id);
        OnlyAction(QStringLiteral("frmSiparisKayitAlis"), id, &owner);
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        form = new TfrmSiparisKayitAlis(nullptr, conn.get());
        form->FormActivate();
    }
    void TearDown() override {
        if (form) {
            prompt.Scripted().AnswerQuestion(true);
            delete form.data();
        }
        ActionList().Assign({});
        CurrentUser.reset();
        InvoiceDb::TearDown();
    }
    // A model row as a fill leaves it, with the cells given typed over it.
    void Row(int ARow, const char *AMiktar, const char *AFiyat, const char *AKDV,
             const std::vector<std::pair<int, QString>> &AMore = {}) {
        TDocumentGrid &m = *form->grdModel;
        m.SetCells(F::colStokID, ARow, QString::number(gomlek));
        m.SetCells(F::colStokKodu, ARow, QStringLiteral("GM01"));
        m.SetCells(F::colMiktar, ARow, QString::fromUtf8(AMiktar));
        m.SetCells(F::colFiyat, ARow, QString::fromUtf8(AFiyat));
        m.SetCells(F::colKDV, ARow, QString::fromUtf8(AKDV));
        m.SetCells(F::colBirimCarpan, ARow, QStringLiteral("1"));
        m.SetCells(F::colDovizKuru, ARow, QStringLiteral("1"));
        for (const auto &[col, text] : AMore)
            m.SetCells(col, ARow, text);
    }
    TDecimal Model(int ACol, int ARow) const { return ModelCell(*form, ACol, ARow); }
    void Header() {
        form->edtCariID->setText(QString::number(cari));
        form->edtFiyatTipID->setText(QString::number(alisFiyat));
        form->edtBelgeKodu->setText(QStringLiteral("SM-1"));
        form->edtDovizKuru->SetDecimal(DecimalOf("1"));
    }
    qint64 Count(const char *ATable) const {
        return InvoiceDb::Count(
            QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(ATable)));
    }
    QString LastMessage() { return prompt.Scripted().LastMessage(); }
    QObject owner;
    QPointer<TfrmSiparisKayit> form;
};

// The order's model rows on the shared arithmetic with the order's model
// map: the invoice's cases, and the order's own (its VAT list reads "Evet",
// "Hayır"; the cost of a model row is not rounded and has no difference).
TEST_P(SiparisFormModel, TheRowArithmeticIsTheSharedOneWithTheOrdersModelMap) {
    struct TCase {
        const char *Name;
        const char *Miktar, *Fiyat, *KDV;
        std::vector<std::pair<int, QString>> More;
        int KDVDahil; // the item of "KDV Dahil": 0 "Evet", 1 "Hayır"
        const char *Tutar, *Indirim, *KDVTutar, *Toplam, *Maliyet, *DovizTutari;
    };
    const std::vector<TCase> cases{
        {"two compounding discounts",
         "10",
         "5",
         "0",
         {{F::colIsk1, "10"}, {F::colIsk1 + 1, "10"}},
         1,
         "50",
         "9.5",
         "0",
         "40.5",
         "4.05",
         "50"},
        {"VAT added", "2", "50", "18", {}, 1, "100", "0", "18", "118", "50", "100"},
        {"VAT included",
         "2",
         "50",
         "18",
         {},
         0,
         "100",
         "0",
         "15.2542372881356",
         "100",
         "50",
         "100"},
        {"no quantity: no cost", "0", "50", "18", {}, 1, "0", "0", "0", "0", "0", "0"},
        {"external discount stays out of the net",
         "4",
         "25",
         "0",
         {{F::colHariciIskYuzde, "10"}, {F::colHariciIskTutar, "1"}},
         1,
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
         1,
         "30",
         "0",
         "0",
         "30",
         "10",
         "15"},
        // A stock line would show 3.3333: the model row keeps every digit.
        {"the cost unrounded",
         "3",
         "10",
         "0",
         {{F::colIskTutar, "20"}},
         1,
         "30",
         "20",
         "0",
         "10",
         "3.33333333333333",
         "30"},
        {"free goods in the cost",
         "4",
         "10",
         "0",
         {{F::colMalFazIsk, "1"}},
         1,
         "40",
         "0",
         "0",
         "40",
         "8",
         "40"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        form->btnNewClick();
        form->cbxKDVDahil->setCurrentIndex(c.KDVDahil);
        Row(1, c.Miktar, c.Fiyat, c.KDV, c.More);
        form->grdModel->SetCells(F::colMaliyetFarki, 1, QStringLiteral("x"));
        form->CalculateModelRow(1, true);
        EXPECT_EQ(Model(F::colTutar, 1), DecimalOf(c.Tutar));
        EXPECT_EQ(Model(F::colIndTutar, 1), DecimalOf(c.Indirim));
        EXPECT_EQ(Model(F::colKDVTutar, 1), DecimalOf(c.KDVTutar));
        EXPECT_EQ(Model(F::colToplamTutar, 1), DecimalOf(c.Toplam));
        EXPECT_EQ(Model(F::colMaliyetFiyati, 1), DecimalOf(c.Maliyet));
        EXPECT_EQ(Model(F::colDovizTutari, 1), DecimalOf(c.DovizTutari));
        // No cost difference is worked out on a model row.
        EXPECT_EQ(form->grdModel->Cells(F::colMaliyetFarki, 1), QStringLiteral("x"));
        EXPECT_EQ(form->grdModel->Cells(F::colNo, 1), QStringLiteral("1"));
        // The header shows the model rows.
        EXPECT_EQ(form->edtToplamTutar->Decimal(), TLineArithmetic::Round2(DecimalOf(c.Toplam)));
        EXPECT_EQ(form->edtAraToplam->Decimal(), TLineArithmetic::Round2(DecimalOf(c.Tutar)));
    }
}

// The document amount discount is shared by the rows' amounts (100 over 300
// and 100: 75 and 25), and a price typed on one row works out both; at rate
// 2 a typed price is converted once and an unchanged one never again.
TEST_P(SiparisFormModel, TheAmountDiscountIsSharedAndATypedPriceConvertedOnce) {
    Row(1, "3", "100", "0");
    form->CalculateModelRow(1, true);
    Row(2, "1", "100", "0");
    form->CalculateModelRow(2, true);
    form->edtFatIskTL->SetDecimal(DecimalOf("100"));
    emit form->edtFatIskTL->editingFinished();
    EXPECT_EQ(Model(F::colAltIskTutar, 1), DecimalOf("75"));
    EXPECT_EQ(Model(F::colAltIskTutar, 2), DecimalOf("25"));

    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    QString typed = QStringLiteral("150");
    ASSERT_TRUE(form->grdModel->OnCellValidate(F::colFiyat, 2, typed));
    form->grdModel->SetCells(F::colFiyat, 2, typed);
    EXPECT_EQ(Model(F::colFiyat, 2), DecimalOf("300"));
    // 300 and 300 of 600: half each.
    EXPECT_EQ(Model(F::colAltIskTutar, 1), DecimalOf("50"));
    EXPECT_EQ(Model(F::colAltIskTutar, 2), DecimalOf("50"));
    QString unchanged = form->grdModel->Cells(F::colFiyat, 2);
    ASSERT_TRUE(form->grdModel->OnCellValidate(F::colFiyat, 2, unchanged));
    EXPECT_EQ(Model(F::colFiyat, 2), DecimalOf("300"));
    // The quantity is the variants' sum, whatever is typed.
    QString miktar = QStringLiteral("7");
    ASSERT_TRUE(form->grdModel->OnCellValidate(F::colMiktar, 1, miktar));
    EXPECT_EQ(miktar, QStringLiteral("0"));
}

// A model taken into a row of a purchase order: the card's code, name and
// first unit, its price in the price type at the order's rate (no discount
// of the card), an empty variant list and a new row after it; the unit
// chosen in the drop-down comes with its ID and multiplier.
TEST_P(SiparisFormModel, AModelFillsItsRowAtTheOrdersRateWithoutTheCardsDiscounts) {
    form->edtFiyatTipID->setText(QString::number(alisFiyat));
    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    const int rows = form->grdModel->RowCount();
    TakeModel(*form, 1, gomlek);
    TDocumentGrid &m = *form->grdModel;
    EXPECT_EQ(m.Cells(F::colStokKodu, 1), QStringLiteral("GM01"));
    EXPECT_EQ(m.Cells(F::colStokAdi, 1), QStringLiteral("GÖMLEK MODEL"));
    EXPECT_EQ(m.Cells(F::colBirimID, 1), QString::number(adet));
    EXPECT_EQ(Model(F::colFiyat, 1), DecimalOf("80"));
    EXPECT_EQ(Model(F::colIlkFiyat, 1), DecimalOf("80"));
    EXPECT_EQ(Model(F::colKDV, 1), DecimalOf("18"));
    // The card's purchase discount of 5 is the invoice's, not the order's.
    EXPECT_EQ(Model(F::colIsk1, 1), TDecimal(0));
    EXPECT_EQ(Model(F::colMiktar, 1), TDecimal(0));
    EXPECT_EQ(Model(F::colSBakiye, 1), TDecimal(0));
    EXPECT_TRUE(CellObject<TModelDetayList>(m.Objects(F::colMiktar, 1)));
    EXPECT_EQ(m.RowCount(), rows + 1);
    EXPECT_TRUE(form->edtModelID->text().isEmpty());

    TakeModel(*form, 2, 999999);
    EXPECT_EQ(LastMessage(), QStringLiteral("Seçilen Model Sistemde Kayıtlı Değil.!"));
    EXPECT_TRUE(m.Cells(F::colStokID, 2).isEmpty());

    m.SelectCell(F::colBirim, 1);
    emit m.CellSelected(F::colBirim, 1);
    const QStringList units = m.ComboItems(F::colBirim);
    const int box = int(units.indexOf(QStringLiteral("KOLİ")));
    ASSERT_GE(box, 0) << units.join(',').toStdString();
    emit m.ComboObjectChanged(F::colBirim, 1, box, QVariant());
    EXPECT_EQ(m.Cells(F::colBirimID, 1), QString::number(koli));
    EXPECT_EQ(Model(F::colBirimCarpan, 1), DecimalOf("6"));
}

// "İskonto Bilgileri" on a model row: the panel shows the row's amounts,
// "Tamam" writes its discounts into the model row and works it out again.
TEST_P(SiparisFormModel, TheDiscountPanelWorksOnTheModelRow) {
    form->pgGrid->setCurrentWidget(form->tbsModel);
    Row(1, "10", "5", "0");
    form->CalculateModelRow(1, true);
    form->iModelActiveRow = 1;
    form->skontoBilgileri2->trigger();
    ASSERT_FALSE(form->pnlIskonto->isHidden());
    EXPECT_EQ(form->fIskontoPaneli->edtSatTutar->Decimal(), DecimalOf("50"));
    form->fIskontoPaneli->edtSatIsk[0]->SetDecimal(DecimalOf("10"));
    emit form->fIskontoPaneli->Edited();
    EXPECT_EQ(form->fIskontoPaneli->edtSatIskTutar[0]->Decimal(), DecimalOf("5"));
    form->fIskontoPaneli->btnIskOk->click();
    EXPECT_TRUE(form->pnlIskonto->isHidden());
    EXPECT_EQ(Model(F::colIsk1, 1), DecimalOf("10"));
    EXPECT_EQ(Model(F::colToplamTutar, 1), DecimalOf("45"));
    EXPECT_TRUE(form->grdModel->isEnabled());
    EXPECT_EQ(form->edtToplamTutar->Decimal(), DecimalOf("45"));
}

// A model line with two variants saved: the stock lines are the variants
// with the model row's price, the model line and its variant rows are
// stored; loaded back it opens the model page with its list; saved again
// nothing doubles.
TEST_P(SiparisFormModel, AModelLineIsSavedWithItsVariantsAndLoadedBack) {
    Header();
    form->edtFiyatTipID->setText(QString::number(alisFiyat));
    form->pgGrid->setCurrentWidget(form->tbsModel);
    TakeModel(*form, 1, gomlek);
    Quantities(*form, 1, {{varyant[0], "2"}, {varyant[2], "3"}});
    QString fiyat = QStringLiteral("45");
    ASSERT_TRUE(form->grdModel->OnCellValidate(F::colFiyat, 1, fiyat));
    form->grdModel->SetCells(F::colFiyat, 1, fiyat);
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("225"));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    const qint64 id = form->edtID->text().toLongLong();
    ASSERT_GT(id, 0);

    const auto stored = [&] {
        return QueryToDataSet(*conn,
                              QStringLiteral("SELECT D.STOKID, D.MIKTAR, D.BIRIMFIYATI FROM "
                                             "TBL_SIPARIS_DETAY D WHERE D.BELGEID = ? "
                                             "ORDER BY D.STOKID"),
                              {id});
    };
    TDataSet lines = stored();
    ASSERT_EQ(lines.RecordCount(), 2);
    EXPECT_EQ(lines.Value(0, QStringLiteral("STOKID")).AsLargeInt(), varyant[0]);
    EXPECT_EQ(lines.Value(0, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("2"));
    EXPECT_EQ(lines.Value(1, QStringLiteral("MIKTAR")).AsDecimal(), DecimalOf("3"));
    EXPECT_EQ(lines.Value(1, QStringLiteral("BIRIMFIYATI")).AsDecimal(), DecimalOf("45"));
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY"), 1);
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY_STOK"), 2);

    // The reload shows the model page with the stored row and its list.
    EXPECT_EQ(form->pgGrid->currentWidget(), form->tbsModel);
    EXPECT_EQ(form->grdModel->Cells(F::colStokKodu, 1), QStringLiteral("GM01"));
    EXPECT_EQ(Model(F::colMiktar, 1), DecimalOf("5"));
    EXPECT_EQ(Model(F::colTutar, 1), DecimalOf("225"));
    const auto list = CellObject<TModelDetayList>(form->grdModel->Objects(F::colMiktar, 1));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Miktar(), DecimalOf("5"));
    EXPECT_EQ(ShownLines(*form).size(), 2);

    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_EQ(stored().RecordCount(), 2);
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY"), 1);
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY_STOK"), 2);

    // Copy as new: a second order with its own model line and variants.
    prompt.Scripted().AnswerQuestion(true);
    form->SaveAs();
    form->edtBelgeKodu->setText(QStringLiteral("SM-2"));
    ASSERT_TRUE(form->btnSaveClick()) << LastMessage().toStdString();
    EXPECT_NE(form->edtID->text().toLongLong(), id);
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY"), 2);
    EXPECT_EQ(Count("TBL_SIPARIS_MODEL_DETAY_STOK"), 4);
    EXPECT_EQ(stored().RecordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, SiparisFormModel, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
