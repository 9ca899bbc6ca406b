// Line entry of the order form offscreen: a code or barcode fills the line
// in the code's unit at the order's rate, a stock entered twice is merged
// with "Ürün Girişinde Miktarları Birleştir", a price typed at rate 2 is
// converted once and an unchanged cell left again converts nothing, the
// amount of a weighed "P" stock gives its quantity, "Alt Satırlara Uygula"
// copies a column to the lines below, and an unknown code is refused when
// the stock list is cancelled.
#include "core/catalogue/ActionCatalogue.h"
#include "core/session/Module.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/LookupEdit.h"
#include "core/widgets/NumberEdit.h"
#include "documents/common/IskontoPanels.h"
#include "documents/common/LineRows.h"
#include "documents/order/SiparisKayit.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/CardRights.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QPushButton>

namespace {
using F = TfrmSiparisKayit;

class SiparisFormLines : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        CurrentUser = std::make_unique<TUser>(1, "AYSE", "", "Ayşe", false);
        const int id =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmSiparisKayitAlis"}}));
        GrantEveryRight(*conn, 1, id);
        OnlyAction(QStringLiteral("frmSiparisKayitAlis"), id, &owner);
        conn->Write(QStringLiteral("INSERT INTO TBL_USER_DEFAULTS (USERID, DEPOID, DOVIZID) "
                                   "VALUES (?, ?, ?)"),
                    {1, depo, tl});
        for (const auto &[stok, fiyat] : {std::pair{parca, "5"}, std::pair{tartili, "10"}})
            CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                     {{"@STOKID", stok}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec(fiyat)}});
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
    // A text typed into a cell and its editor closed.
    bool Type(int ACol, int ARow, const QString &AText) {
        form->iActiveRow = ARow;
        form->grdMain->SelectCell(ACol, ARow);
        QString value = AText;
        if (!form->grdMain->OnCellValidate(ACol, ARow, value))
            return false;
        form->grdMain->SetCells(ACol, ARow, value);
        emit form->grdMain->CellChanged(ACol, ARow);
        return true;
    }
    QString Cell(int ACol, int ARow) const { return form->grdMain->Cells(ACol, ARow); }

    TdmdPrj module;
    QObject owner;
    QPointer<F> form;
};

TEST_P(SiparisFormLines, ACodeFillsTheLineInItsUnitAtTheOrdersRate) {
    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    const struct {
        const char *Code;
        const char *Birim, *Carpan, *Fiyat, *IlkFiyat, *Kdv;
    } cases[] = {{"S001", "ADET", "1", "10", "10", "8"},
                 // The box's barcode: twelve pieces of 5 at rate 2.
                 {"8690000000024", "KOLİ", "12", "120", "10", "8"},
                 {"S002", "KG", "1", "20", "20", "18"}};
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        ASSERT_TRUE(Type(F::colStokKodu, row, QString::fromLatin1(c.Code)));
        EXPECT_EQ(Cell(F::colBirim, row), QString::fromUtf8(c.Birim));
        EXPECT_EQ(Cell(F::colBirimCarpan, row), QString::fromLatin1(c.Carpan));
        EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(row)),
                  DecimalOf(c.Fiyat));
        EXPECT_EQ(Cell(F::colIlkFiyat, row), QString::fromLatin1(c.IlkFiyat));
        EXPECT_EQ(Cell(F::colKDV, row), QString::fromLatin1(c.Kdv));
        EXPECT_EQ(Cell(F::colMiktar, row), QStringLiteral("1"));
        EXPECT_EQ(Cell(F::colSBakiye, row), QStringLiteral("1"));
        // Without movements the balances are 0; the previous cost is the
        // cost just worked out.
        EXPECT_EQ(form->LineRows().Number(F::colSbBakiye, form->ArithmeticRow(row)), TDecimal());
        EXPECT_EQ(Cell(F::colOncekiMaliyet, row), Cell(F::colMaliyetFiyati, row));
        ++row;
    }
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("150"));
    EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
        << prompt.Scripted().UnexpectedCalls().join('\n').toStdString();
}

TEST_P(SiparisFormLines, AStockEnteredTwiceIsMergedOnlyWithTheBoxTicked) {
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge);
        form->Clear();
        form->chkMiktar->setChecked(merge);
        ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
        EXPECT_EQ(Type(F::colStokKodu, 2, QStringLiteral("S001")), !merge);
        EXPECT_EQ(Cell(F::colMiktar, 1), merge ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(Cell(F::colSBakiye, 1), Cell(F::colMiktar, 1));
        EXPECT_EQ(Cell(F::colStokID, 2).isEmpty(), merge);
    }
}

// The price is typed in the order's currency and kept in the lira; leaving
// the unchanged cell again must not multiply it by the rate once more.
TEST_P(SiparisFormLines, APriceAtRateTwoIsConvertedOnceAndAnUnchangedCellNever) {
    form->edtDovizKuru->SetDecimal(DecimalOf("2"));
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colFiyat, 1, QStringLiteral("7")));
    EXPECT_EQ(Cell(F::colIlkFiyat, 1), QStringLiteral("14"));
    const QString shown = Cell(F::colFiyat, 1);
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(Type(F::colFiyat, 1, shown));
        EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(1)), DecimalOf("14"));
    }
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("14"));

    // The amount of a weighed stock gives its quantity at the price.
    ASSERT_TRUE(Type(F::colStokKodu, 2, QStringLiteral("S002")));
    ASSERT_TRUE(Type(F::colTutar, 2, QStringLiteral("25")));
    // 25 at rate 2 is 50, at 20 a kilo.
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("2,5"));
    // A piece stock's amount gives its price instead.
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("4")));
    ASSERT_TRUE(Type(F::colTutar, 1, QStringLiteral("10")));
    EXPECT_EQ(form->LineRows().Number(F::colFiyat, form->ArithmeticRow(1)), DecimalOf("5"));
    EXPECT_EQ(Cell(F::colMiktar, 1), QStringLiteral("4"));
}

TEST_P(SiparisFormLines, ApplyToLowerRowsCopiesTheColumnToTheLinesWithAStock) {
    for (int row : {1, 2, 3})
        ASSERT_TRUE(Type(F::colStokKodu, row, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 2, QStringLiteral("6")));
    form->grdMain->SelectCell(F::colMiktar, 2);
    form->AltSatrlaraUygula1Click();
    EXPECT_EQ(Cell(F::colMiktar, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(F::colMiktar, 3), QStringLiteral("6"));
    EXPECT_EQ(Cell(F::colSBakiye, 3), QStringLiteral("6"));
    EXPECT_TRUE(Cell(F::colMiktar, 4).isEmpty());
    EXPECT_EQ(form->edtAraToplam->Decimal(), DecimalOf("65"));
    // Another column is not applied.
    form->grdMain->SelectCell(F::colStokAdi, 1);
    form->AltSatrlaraUygula1Click();
    EXPECT_EQ(Cell(F::colMiktar, 2), QStringLiteral("6"));
}

TEST_P(SiparisFormLines, AnUnknownCodeOpensTheStockListAndItsCancelRefusesTheCell) {
    prompt.Scripted().AnswerModal([](QDialog &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Type(F::colStokKodu, 1, QStringLiteral("YOK123")));
    EXPECT_TRUE(Cell(F::colStokID, 1).isEmpty());
    EXPECT_EQ(prompt.Scripted().ModalCalls().size(), 1u);
}

// The discount panel shows what the line's discounts come to; OK writes
// them into the line, "İptal" leaves the line as it was.
TEST_P(SiparisFormLines, TheDiscountPanelsAmountsAndItsTwoEnds) {
    ASSERT_TRUE(Type(F::colStokKodu, 1, QStringLiteral("S001")));
    ASSERT_TRUE(Type(F::colMiktar, 1, QStringLiteral("10")));
    form->edtFatIsk1->SetDecimal(DecimalOf("10"));
    form->ReCalculateAllRow();
    TIskontoPaneli &p = *form->fIskontoPaneli;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        form->iActiveRow = 1;
        form->skontoBilgileri1Click();
        ASSERT_TRUE(!form->pnlIskonto->isHidden());
        EXPECT_FALSE(form->grdMain->isEnabled());
        EXPECT_FALSE(form->pnlTop->isEnabled());
        EXPECT_EQ(p.edtSatTutar->Decimal(), DecimalOf("50"));
        p.edtSatIsk[0]->SetDecimal(DecimalOf("20"));
        p.edtSatIsk[1]->SetDecimal(DecimalOf("10"));
        p.edtSatIskTL->SetDecimal(DecimalOf("1"));
        emit p.Edited();
        // 50 less 20 % is 40, less 10 % is 36, less 1 is 35; the header's
        // 10 % then takes 3.5.
        EXPECT_EQ(p.edtSatIskTutar[0]->Decimal(), DecimalOf("10"));
        EXPECT_EQ(p.edtSatIskTutar[1]->Decimal(), DecimalOf("4"));
        EXPECT_EQ(p.edtSatSatirIskToplam->Decimal(), DecimalOf("15"));
        EXPECT_EQ(p.edtSatFatIskTutar[0]->Decimal(), DecimalOf("3.5"));
        (ok ? p.btnIskOk : p.btnIskClose)->click();
        EXPECT_FALSE(!form->pnlIskonto->isHidden());
        EXPECT_TRUE(form->grdMain->isEnabled());
        EXPECT_EQ(Cell(F::colIsk1, 1), ok ? QStringLiteral("20") : QStringLiteral("0"));
        // The net 31.5 with 8 % VAT, or 45 without the line's discounts.
        EXPECT_EQ(form->edtToplamTutar->Decimal(), ok ? DecimalOf("34.02") : DecimalOf("48.6"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SiparisFormLines, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
