// The invoice's line entry through the form: a stock entered by code,
// barcode, scale label, name or list fills its line; typed cells are taken
// in the document's currency; the merge, the units, apply to lower rows and
// the refusals.
#include "core/outside/RegisterFiles.h"
#include "core/text/TextRoutines.h"
#include "stock/lookups/StokLookupValues.h"
#include "tests/documents/FaturaFormFixture.h"
#include "tests/stock/ListChoose.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace {
using F = TfrmFaturaKayit;

// Counts the tones of the alert instead of sounding them.
class TCountingBeeper : public TBeeper {
public:
    void Beep(int, int) override { ++Beeps; }
    void Pause(int) override {}
    int Beeps = 0;
};

class FaturaLineEntry : public FaturaFormDb {
protected:
    void SetUp() override {
        FaturaFormDb::SetUp();
        for (const auto &[stok, tip, fiyat] :
             {std::tuple{parca, satisFiyat, "10"}, std::tuple{parca, alisFiyat, "8"},
              std::tuple{tartili, satisFiyat, "10"}, std::tuple{tartili, alisFiyat, "10"}})
            CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                     {{"@STOKID", stok}, {"@FIYATTIPID", tip}, {"@FIYAT", Dec(fiyat)}});
    }
    void TearDown() override {
        SetBeeper(nullptr);
        FaturaFormDb::TearDown();
    }

    // A form of the kind with the fixture's header: the warehouse, the price
    // type of the kind and the lira at 1.
    F &Form(int ATip = HareketTip::SatisFaturasi) {
        F &form = Open(ATip);
        form.edtDepoID->setText(QString::number(depo));
        form.edtDepoAdi->setText(QStringLiteral("MERKEZ DEPO"));
        form.edtFiyatTipID->setText(
            QString::number(ATip == HareketTip::AlisFaturasi ? alisFiyat : satisFiyat));
        Currency(form, tl, "1");
        prompt.Scripted().ClearCalls();
        return form;
    }
    static void Currency(F &AForm, qint64 ADoviz, const char *AKur) {
        AForm.edtDovizID->setText(QString::number(ADoviz));
        AForm.edtDovizKuru->SetDecimal(DecimalOf(AKur));
    }
    // A cell typed and left as the grid does it: the validation, then the
    // text into the cell and the change. False when the validation refused.
    static bool Type(F &AForm, int ACol, int ARow, const QString &AText) {
        AForm.iActiveRow = ARow;
        AForm.grdMain->SelectCell(ACol, ARow);
        QString value = AText;
        if (!AForm.grdMain->OnCellValidate(ACol, ARow, value))
            return false;
        AForm.grdMain->SetCells(ACol, ARow, value);
        emit AForm.grdMain->CellChanged(ACol, ARow);
        return true;
    }
    // A code typed into the code cell of the active row.
    static bool Scan(F &AForm, const QString &ACode) {
        return Type(AForm, F::colStokKodu, AForm.iActiveRow, ACode);
    }
    static QString Cell(const F &AForm, int ACol, int ARow) {
        return AForm.grdMain->Cells(ACol, ARow);
    }
    // The rows holding a stock, as "code quantity".
    static QStringList Lines(const F &AForm) {
        QStringList out;
        for (int r = 1; r < AForm.grdMain->RowCount(); ++r)
            if (!Cell(AForm, F::colStokID, r).isEmpty())
                out << Cell(AForm, F::colStokKodu, r) + " " + Cell(AForm, F::colMiktar, r);
        return out;
    }
    static void PressKey(QWidget *AWidget, int AKey, Qt::KeyboardModifiers AMods = {},
                         const QString &AText = QString()) {
        QKeyEvent press(QEvent::KeyPress, AKey, AMods, AText);
        QApplication::sendEvent(AWidget, &press);
    }
    // A weighed stock sold by weight with its scale barcode, and the label
    // of AGrams of it.
    QString ScaleLabel(const char *AGrams) {
        SetSetting("TERAZIBARKOD", QStringLiteral("27"));
        const qint64 tartilan = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                                         {{"@STOKKODU", "S003"},
                                          {"@STOKADI", "KAŞAR"},
                                          {"@TOPTANKDVID", kdv8},
                                          {"@PERAKENDEKDVID", kdv8},
                                          {"@TARTILI", "E"},
                                          {"@BIRIMID", kg}});
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", tartilan}, {"@BARKOD", "2712345"}, {"@BIRIMID", kg}});
        const QString code = QStringLiteral("2712345") + QLatin1String(AGrams);
        return code + CalcEanCheckDigit(code);
    }
};

// The line fill: the stock's code, name, unit of the code typed, its price
// of the price type per that unit, its VAT by the sales type, the header's
// warehouse and rate.
TEST_P(FaturaLineEntry, ACodeBarcodeOrBoxBarcodeFillsTheLineInItsUnit) {
    F &form = Form();
    struct {
        const char *kod, *birim;
        qint64 birimId;
        const char *carpan, *fiyat, *tutar;
    } cases[] = {{"S001", "ADET", adet, "1", "10", "10,00"},
                 {"8690000000017", "ADET", adet, "1", "10", "10,00"},
                 {"8690000000024", "KOLİ", koli, "12", "120", "120,00"}};
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kod);
        form.iActiveRow = row;
        ASSERT_TRUE(Scan(form, c.kod));
        EXPECT_EQ(Cell(form, F::colStokKodu, row), "S001");
        EXPECT_EQ(Cell(form, F::colStokAdi, row), "ÇAY 1 KG");
        EXPECT_EQ(Cell(form, F::colMiktar, row), "1");
        EXPECT_EQ(Cell(form, F::colBirim, row), c.birim);
        EXPECT_EQ(Cell(form, F::colBirimID, row), QString::number(c.birimId));
        EXPECT_EQ(Cell(form, F::colBirimCarpan, row), c.carpan);
        EXPECT_EQ(Cell(form, F::colFiyat, row), c.fiyat);
        EXPECT_EQ(Cell(form, F::colIlkFiyat, row), "10");
        EXPECT_EQ(Cell(form, F::colKDV, row), "8");
        EXPECT_EQ(Cell(form, F::colStokID, row), QString::number(parca));
        EXPECT_EQ(Cell(form, F::colDepoID, row), QString::number(depo));
        EXPECT_EQ(Cell(form, F::colDepoAdi, row), "MERKEZ DEPO");
        EXPECT_EQ(Cell(form, F::colDovizID, row), QString::number(tl));
        EXPECT_EQ(Cell(form, F::colDovizKuru, row), "1");
        EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"),
                              TextToDecimalDef(Cell(form, F::colAraToplam, row), TDecimal(0))),
                  c.tutar);
        EXPECT_FALSE(F::KodBirim) << "the code's unit is taken by the fill";
        EXPECT_TRUE(form.edtStokID->text().isEmpty());
        ++row;
    }
    EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
        << prompt.Scripted().LastMessage().toStdString();
}

// With the merge box ticked the same stock adds to its line, a quantity
// typed before the code ("5", "*") adding that much; without it every entry
// is a line.
TEST_P(FaturaLineEntry, TheMergeAddsTheQuantityToTheStocksLine) {
    // A step: a code and whether the cell takes it (a merged code is
    // refused, the cell waiting for the next one), or a quantity and "*".
    struct TStep {
        const char *typed;
        bool accepted = true;
        bool quantity = false;
    };
    struct {
        bool merge;
        std::vector<TStep> steps;
        QStringList lines;
    } cases[] = {
        {true, {{"8690000000017"}, {"8690000000017", false}, {"8690000000017", false}}, {"S001 3"}},
        {true, {{"S001"}, {"5", true, true}, {"S001", false}}, {"S001 6"}},
        {true, {{"S001"}, {"2700021"}, {"S001", false}}, {"S001 2", "S002 1"}},
        {false, {{"8690000000017"}, {"8690000000017"}}, {"S001 1", "S001 1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.join(", ").toStdString());
        F &form = Form();
        form.chkMiktar->setChecked(c.merge);
        for (const TStep &step : c.steps) {
            const int row = form.iActiveRow;
            SCOPED_TRACE(row);
            if (step.quantity) {
                // The quantity in the open code cell, then "*".
                form.grdMain->SelectCell(F::colStokKodu, row);
                form.grdMain->edit(form.grdMain->model()->index(row - 1, F::colStokKodu));
                auto *editor = qobject_cast<QLineEdit *>(form.grdMain->Editor());
                ASSERT_NE(editor, nullptr);
                editor->setText("beş");
                PressKey(editor, Qt::Key_Asterisk, {}, "*");
                EXPECT_EQ(editor->text(), "beş") << "no number, no quantity";
                EXPECT_EQ(Cell(form, F::colMiktar, row), "");
                editor->setText(step.typed);
                PressKey(editor, Qt::Key_Asterisk, {}, "*");
                EXPECT_EQ(editor->text(), "") << "the code cell waits for the code";
                EXPECT_EQ(Cell(form, F::colMiktar, row), step.typed);
                form.grdMain->CancelEdit();
                continue;
            }
            EXPECT_EQ(Scan(form, step.typed), step.accepted) << step.typed;
            if (!step.accepted) {
                EXPECT_TRUE(Cell(form, F::colStokID, row).isEmpty());
                EXPECT_TRUE(Cell(form, F::colMiktar, row).isEmpty());
                EXPECT_EQ(form.iActiveRow, row);
            } else if (c.merge) {
                EXPECT_EQ(form.iActiveRow, row + 1) << "a new line moves to the next row";
            } else {
                EXPECT_EQ(form.iActiveRow, row);
                form.iActiveRow = row + 1; // the grid's Enter
            }
        }
        EXPECT_EQ(Lines(form), c.lines);
        EXPECT_EQ(form.Document().Lines().size(), size_t(c.lines.size()));
        EXPECT_FALSE(F::bMiktarBirlestirildi);
    }
}

// A scale label gives the weight as the quantity and moves to the next row.
TEST_P(FaturaLineEntry, AScaleLabelSetsTheQuantityAndMovesOn) {
    const QString label = ScaleLabel("01250");
    F &form = Form();
    ASSERT_TRUE(Scan(form, label));
    EXPECT_EQ(Cell(form, F::colStokKodu, 1), "S003");
    EXPECT_EQ(Cell(form, F::colMiktar, 1), "1,25");
    EXPECT_EQ(Cell(form, F::colBirim, 1), "KG");
    EXPECT_EQ(form.iActiveRow, 2);
    EXPECT_EQ(form.grdMain->Row(), 2);
    // A code without a quantity stays on its row.
    ASSERT_TRUE(Scan(form, "S001"));
    EXPECT_EQ(form.iActiveRow, 2);
}

// The price of the stock's currency comes into the document's at the
// current rate of the form's side; a price typed is in the document's
// currency; the grid holds the lira.
TEST_P(FaturaLineEntry, PricesAreConvertedAtTheRates) {
    CallProc(*conn, "SP_STOK_FIYAT_UPDATE;1",
             {{"@ID", Scalar("SELECT ID FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?",
                             {parca, satisFiyat})
                          .AsLargeInt()},
              {"@STOKID", parca},
              {"@FIYATTIPID", satisFiyat},
              {"@DOVIZID", usd},
              {"@FIYAT", Dec("5")}});
    struct {
        int tip;
        qint64 doviz;
        const char *kur, *fiyat;
    } cases[] = {
        // 5 dollars at the selling rate 32,5630 in a lira invoice.
        {HareketTip::SatisFaturasi, tl, "1", "162,815"},
        // In a dollar invoice at 2 the dollar price is the invoice's own.
        {HareketTip::SatisFaturasi, usd, "2", "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fiyat);
        F &form = Form(c.tip);
        Currency(form, c.doviz, c.kur);
        ASSERT_TRUE(Scan(form, "S001"));
        EXPECT_EQ(Cell(form, F::colFiyat, 1), c.fiyat);
        EXPECT_EQ(Cell(form, F::colDovizKuru, 1), c.kur);
    }
    // A lira stock (the weighed one) in a dollar invoice at 2: 10 lira.
    F &form = Form();
    Currency(form, usd, "2");
    ASSERT_TRUE(Scan(form, "S002"));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "10");
    // Typing 7 dollars stores 14 lira, and its base-unit price.
    ASSERT_TRUE(Type(form, F::colFiyat, 1, "7"));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "14");
    EXPECT_EQ(Cell(form, F::colIlkFiyat, 1), "14");
    EXPECT_EQ(Cell(form, F::colDovizID, 1), QString::number(usd));
    EXPECT_EQ(Cell(form, F::colDovizKuru, 1), "2");
    EXPECT_EQ(TextToDecimalDef(Cell(form, F::colAraToplam, 1), TDecimal(0)), DecimalOf("14"));
}

// The kind chooses the stock's discount and the sales type its VAT rate; a
// purchase invoice with prices including VAT adds the wholesale rate to the
// purchase price (four decimals, halves to even).
TEST_P(FaturaLineEntry, TheKindChoosesDiscountVatAndPriceBasis) {
    conn->Write(QStringLiteral("UPDATE TBL_STOK_MAIN SET ALISISKONTO = 5, SATISISKONTO = 3, "
                               "PERAKENDEKDVID = ? WHERE ID = ?"),
                {kdv18, parca});
    CallProc(*conn, "SP_STOK_FIYAT_UPDATE;1",
             {{"@ID", Scalar("SELECT ID FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ?",
                             {parca, alisFiyat})
                          .AsLargeInt()},
              {"@STOKID", parca},
              {"@FIYATTIPID", alisFiyat},
              {"@FIYAT", Dec("1.00375")}});
    struct {
        int tip;
        int kdvDahil, satisTipi;
        const char *isk1, *kdv, *fiyat;
    } cases[] = {
        {HareketTip::AlisFaturasi, 0, 0, "5", "8", "1.00375"},
        // 1,00375 × 1,08 = 1,08405: the half goes to the even 1,0840.
        {HareketTip::AlisFaturasi, 1, 0, "5", "8", "1.084"},
        {HareketTip::SatisFaturasi, 1, 0, "3", "8", "10"},
        {HareketTip::SatisFaturasi, 0, 1, "3", "18", "10"},
        {HareketTip::SatisIadeFaturasi, 0, 0, "0", "8", "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.tip) + " " + c.fiyat);
        F &form = Form(c.tip);
        form.cbxKDVDahil->setCurrentIndex(c.kdvDahil);
        form.cbxSatisTipi->setCurrentIndex(c.satisTipi);
        ASSERT_TRUE(Scan(form, "S001"));
        EXPECT_EQ(TextToDecimalDef(Cell(form, F::colIsk1, 1), TDecimal(-1)), DecimalOf(c.isk1));
        EXPECT_EQ(Cell(form, F::colKDV, 1), c.kdv);
        EXPECT_EQ(TextToDecimalDef(Cell(form, F::colFiyat, 1), TDecimal(-1)), DecimalOf(c.fiyat));
    }
}

// The weight over the density gives the quantity, rounded to a whole
// number with halves to the even one; either alone leaves it.
TEST_P(FaturaLineEntry, WeightAndDensityGiveTheQuantity) {
    struct {
        const char *agirlik, *kesafet, *miktar;
    } cases[] = {{"5", "2", "2"}, {"7", "2", "4"}, {"1000", "0,8", "1250"}, {"5", "", "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.agirlik) + " / " + c.kesafet);
        F &form = Form(HareketTip::AlisFaturasi);
        ASSERT_TRUE(Scan(form, "S001"));
        ASSERT_TRUE(Type(form, F::colAgirlik, 1, c.agirlik));
        ASSERT_TRUE(Type(form, F::colKesafetOrani, 1, c.kesafet));
        EXPECT_EQ(Cell(form, F::colMiktar, 1), c.miktar);
    }
}

// A typed amount gives the quantity of a stock sold by amount and the price
// of any other; without a quantity it is refused to 0.
TEST_P(FaturaLineEntry, ATypedAmountGivesTheQuantityOrThePrice) {
    struct {
        const char *kod, *miktar, *tutar;
        const char *miktarSonra, *fiyatSonra, *ilkFiyatSonra, *tutarSonra;
    } cases[] = {
        {"S002", "1", "25", "2,5", "10", "10", "25,00"},
        {"S002", "1", "33,3333", "3,333", "10", "10", "33,33"},
        {"S001", "2", "25", "2", "12.5", "12.5", "25,00"},
        {"S001", "0", "25", "0", "0", "0", "0,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kod) + " " + c.tutar);
        F &form = Form();
        ASSERT_TRUE(Scan(form, c.kod));
        ASSERT_TRUE(Type(form, F::colMiktar, 1, c.miktar));
        ASSERT_TRUE(Type(form, F::colAraToplam, 1, c.tutar));
        EXPECT_EQ(Cell(form, F::colMiktar, 1), c.miktarSonra);
        EXPECT_EQ(TextToDecimalDef(Cell(form, F::colFiyat, 1), TDecimal(-1)),
                  DecimalOf(c.fiyatSonra));
        EXPECT_EQ(TextToDecimalDef(Cell(form, F::colIlkFiyat, 1), TDecimal(-1)),
                  DecimalOf(c.ilkFiyatSonra));
        EXPECT_EQ(FormatFloat(QStringLiteral("0,.#0"),
                              TextToDecimalDef(Cell(form, F::colAraToplam, 1), TDecimal(0))),
                  c.tutarSonra);
    }
}

// A unit without a price of its own takes the base-unit price times its
// multiplier; the combo offers the stock's units and the VAT rates.
TEST_P(FaturaLineEntry, AUnitWithoutItsOwnPriceMultipliesTheBasePrice) {
    // No sales price: the units carry none.
    conn->Write(QStringLiteral("DELETE FROM TBL_STOK_FIYAT WHERE FIYATTIPID = ?"), {satisFiyat});
    F &form = Form();
    ASSERT_TRUE(Scan(form, "S001"));
    ASSERT_TRUE(Type(form, F::colFiyat, 1, "2,5"));
    form.grdMainSelectCell(F::colBirim, 1);
    const QStringList units = form.grdMain->ComboItems(F::colBirim);
    ASSERT_EQ(units, (QStringList{"ADET", "KOLİ"}));
    form.grdMainComboObjectChange(F::colBirim, 1, 1);
    EXPECT_EQ(Cell(form, F::colBirim, 1), "KOLİ");
    EXPECT_EQ(Cell(form, F::colBirimID, 1), QString::number(koli));
    EXPECT_EQ(Cell(form, F::colBirimCarpan, 1), "12");
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "30");
    EXPECT_EQ(TextToDecimalDef(Cell(form, F::colAraToplam, 1), TDecimal(0)), DecimalOf("30"));

    // A unit with its own price takes it.
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", parca}, {"@FIYATTIPID", satisFiyat}, {"@FIYAT", Dec("3")}});
    form.grdMainSelectCell(F::colBirim, 1);
    form.grdMainComboObjectChange(F::colBirim, 1, 1);
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "36");

    form.grdMainSelectCell(F::colKDV, 1);
    const QStringList rates = form.grdMain->ComboItems(F::colKDV);
    EXPECT_TRUE(rates.contains("8") && rates.contains("18")) << rates.join(' ').toStdString();
    EXPECT_EQ(rates.size(), Count("SELECT COUNT(*) AS N FROM TBL_KDV_MAIN"));
    form.grdMainSelectCell(F::colBirim, 2);
    EXPECT_TRUE(form.grdMain->ComboItems(F::colBirim).isEmpty()) << "a row without a stock";
}

// Apply to lower rows copies the value to the lines below that hold a stock,
// for its ten columns only.
TEST_P(FaturaLineEntry, ApplyToLowerRowsChangesOnlyTheLinesBelowWithAStock) {
    F &form = Form();
    for (const char *kod : {"S001", "S001", "8690000000024"}) {
        form.iActiveRow = form.Document().Lines().size() + 1;
        ASSERT_TRUE(Scan(form, kod));
    }
    ASSERT_TRUE(Type(form, F::colIsk1, 2, "10"));
    form.ApplyToLowerRows(F::colIsk1, 2);
    EXPECT_EQ(Cell(form, F::colIsk1, 1), "0");
    EXPECT_EQ(Cell(form, F::colIsk1, 2), "10");
    EXPECT_EQ(Cell(form, F::colIsk1, 3), "10");
    EXPECT_EQ(Cell(form, F::colIsk1, 4), "") << "an empty row makes no line";
    EXPECT_EQ(form.Document().Lines().size(), 3u);
    EXPECT_NE(Cell(form, F::colIndirimToplami, 3), "0") << "the line is worked out";

    // The price: the box line's base-unit price follows its multiplier.
    ASSERT_TRUE(Type(form, F::colFiyat, 2, "24"));
    form.ApplyToLowerRows(F::colFiyat, 2);
    EXPECT_EQ(Cell(form, F::colFiyat, 3), "24");
    EXPECT_EQ(Cell(form, F::colIlkFiyat, 3), "2");
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "10");

    // Another column does nothing.
    ASSERT_TRUE(Type(form, F::colVade, 2, "30"));
    form.ApplyToLowerRows(F::colVade, 2);
    form.ApplyToLowerRows(F::colKDV, 2);
    EXPECT_EQ(Cell(form, F::colVade, 3), "0");
}

// The invoice's discount amount is shared by every line: a line changed or
// deleted changes the others' shares.
TEST_P(FaturaLineEntry, TheInvoiceDiscountFollowsAChangedOrDeletedLine) {
    F &form = Form();
    for (int row : {1, 2}) {
        form.iActiveRow = row;
        ASSERT_TRUE(Scan(form, "S001"));
    }
    form.edtFatIskTL->SetDecimal(DecimalOf("12"));
    form.ReCalculateAllRow();
    auto share = [&](int ARow) {
        return TextToDecimalDef(Cell(form, F::colAltIskTutar, ARow), TDecimal(-1));
    };
    EXPECT_EQ(share(2), DecimalOf("6"));
    ASSERT_TRUE(Type(form, F::colMiktar, 1, "3"));
    EXPECT_EQ(share(1), DecimalOf("9"));
    EXPECT_EQ(share(2), DecimalOf("3"));
    form.iActiveRow = 1;
    form.mnuSatirSilClick();
    EXPECT_EQ(Lines(form), QStringList{"S001 1"});
    EXPECT_EQ(share(form.iActiveRow), DecimalOf("12"));
    EXPECT_EQ(form.edtAraToplam->Decimal(), DecimalOf("10")) << "the totals without it";
}

// A request's line keeps the price its caller wrote; a line filled for a
// caller that marked the stock skips the price check once.
TEST_P(FaturaLineEntry, ARequestLineKeepsItsPrice) {
    F &form = Form();
    form.edtTalepID->setProperty("Tag", 3);
    form.iActiveRow = 1;
    form.grdMain->SetCells(F::colFiyat, 1, "4,5");
    form.edtStokID->setProperty("Tag", 1);
    form.edtStokID->setText(QString::number(parca));
    EXPECT_EQ(Cell(form, F::colFiyat, 1), "4,5");
    EXPECT_EQ(Cell(form, F::colStokKodu, 1), "S001");
    EXPECT_EQ(form.edtStokID->property("Tag").toInt(), 0);
    EXPECT_TRUE(form.edtStokID->text().isEmpty());
}

// Each refusal with its text, and nothing changed by it.
TEST_P(FaturaLineEntry, TheRefusalsSayWhy) {
    struct {
        const char *text;
        std::function<void(F &)> arrange, act;
    } cases[] = {
        {"Seçilen Stok Sistemde Kayıtlı Değil.!", [](F &) {},
         [](F &AForm) { AForm.edtStokID->setText("999999"); }},
        {"Cari Seçimi Yapılmamış.!", [](F &) {},
         [](F &AForm) {
             AForm.grdMain->SelectCell(F::colStokKodu, 1);
             PressKey(AForm.grdMain, Qt::Key_F10, Qt::ControlModifier);
         }},
        {"Talepten Gelen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!",
         [](F &AForm) { AForm.edtTalepID->setText("7"); },
         [](F &AForm) {
             AForm.grdMain->SelectCell(F::colDepoAdi, 1);
             PressKey(AForm.grdMain, Qt::Key_F10);
         }},
        {"1. Satırdaki 'beş' Değeri Geçersiz.!", [](F &) {},
         [](F &AForm) { EXPECT_FALSE(Type(AForm, F::colMiktar, 1, "beş")); }},
        {"Dönüştürülen Belgeler Üzerinde Depo Bilgisi Değiştirilemez.!",
         [](F &AForm) { FillDonusumRec(AForm.fDonusumRec, "SF", "5,6"); },
         [](F &AForm) {
             AForm.grdMain->SelectCell(F::colDepoAdi, 1);
             PressKey(AForm.grdMain, Qt::Key_F10);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        F &form = Form();
        ASSERT_TRUE(Scan(form, "S001"));
        form.iActiveRow = 1;
        c.arrange(form);
        prompt.Scripted().ClearCalls();
        c.act(form);
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_TRUE(prompt.Scripted().ModalCalls().empty()) << "no list opens";
        EXPECT_EQ(Lines(form), QStringList{"S001 1"});
        EXPECT_EQ(Cell(form, F::colDepoID, 1), QString::number(depo));
        EXPECT_EQ(LookupCariID, 0);
    }
}

// The stock list: several stocks, a line each, the list filters set for it
// and reset after; with Ctrl the account's stocks.
TEST_P(FaturaLineEntry, TheStockListFillsALinePerChosenStock) {
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl);
        F &form = Form();
        form.edtCariID->setText(QString::number(cari));
        int cariSeen = -1, depoSeen = -1;
        prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
            cariSeen = LookupCariID;
            depoSeen = LookupDepoID;
            auto &list = static_cast<TfrmlstMain &>(ADialog);
            list.EnsureCreated();
            if (list.grdList->Model()->RowCount() == 0) {
                list.CloseList();
                return list.result();
            }
            list.grdList->clearSelection();
            for (int r = 0; r < list.grdList->Model()->RowCount(); ++r)
                list.grdList->selectionModel()->select(list.grdList->Model()->index(r, 1),
                                                       QItemSelectionModel::Select |
                                                           QItemSelectionModel::Rows);
            list.TransferSelection();
            list.Confirm();
            return list.result();
        });
        form.grdMain->SelectCell(F::colMiktar, 1);
        PressKey(form.grdMain, Qt::Key_F10, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(cariSeen, ctrl ? int(cari) : 0);
        EXPECT_EQ(depoSeen, int(depo));
        EXPECT_EQ(LookupCariID, 0);
        EXPECT_EQ(LookupDepoID, 0);
        if (!ctrl) {
            QStringList lines = Lines(form);
            lines.sort();
            EXPECT_EQ(lines, (QStringList{"S001 1", "S002 1"}));
            EXPECT_EQ(form.iActiveRow, 3);
        }
        EXPECT_EQ(form.pBar->value(), 0);
        EXPECT_TRUE(prompt.Scripted().Messages().isEmpty())
            << prompt.Scripted().LastMessage().toStdString();
    }
}

// An unknown code opens the stock list searched on it, or on the quick-sale
// invoice sounds the alert and empties the cell.
TEST_P(FaturaLineEntry, AnUnknownCodeOpensTheListOrBeepsOnTheQuickSale) {
    F &form = Form();
    QString searched;
    prompt.Scripted().AnswerModal([&](QDialog &ADialog) {
        auto &list = static_cast<TfrmlstMain &>(ADialog);
        list.EnsureCreated();
        if (QLineEdit *barkod = list.SearchEdit("BARKOD")) {
            searched = barkod->text();
            // The user clears the search to find the stock.
            barkod->clear();
            list.OpenList();
        }
        return Choose(ADialog, "STOKKODU", "S002");
    });
    QString value = QStringLiteral("BILINMEZ");
    ASSERT_TRUE(form.grdMain->OnCellValidate(F::colStokKodu, 1, value));
    EXPECT_EQ(searched, "BILINMEZ");
    EXPECT_EQ(value, "S002");
    EXPECT_EQ(Cell(form, F::colStokID, 1), QString::number(tartili));

    prompt.Scripted().AnswerModal([](QDialog &ADialog) { return Choose(ADialog, "ID", "-1"); });
    value = QStringLiteral("BILINMEZ");
    EXPECT_FALSE(form.grdMain->OnCellValidate(F::colStokKodu, 2, value));
    EXPECT_EQ(value, "");

    TCountingBeeper beeper;
    SetBeeper(&beeper);
    F &quick = Form();
    quick.setObjectName(QStringLiteral("frmFaturaKayitHizliSatis"));
    prompt.Scripted().ClearCalls();
    value = QStringLiteral("BILINMEZ");
    EXPECT_FALSE(quick.grdMain->OnCellValidate(F::colStokKodu, 1, value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(beeper.Beeps, 3);
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    // A known code on the quick sale moves on at once.
    ASSERT_TRUE(Scan(quick, "S001"));
    EXPECT_EQ(quick.iActiveRow, 2);
}

// The name typed finds the stock through the list; the line's own stock
// found first keeps the line without showing it.
TEST_P(FaturaLineEntry, TheNameSearchFillsTheLineUnlessItIsTheLinesOwnStock) {
    F &form = Form();
    prompt.Scripted().AnswerModal(
        [](QDialog &ADialog) { return Choose(ADialog, "STOKADI", "BEYAZ PEYNİR"); });
    ASSERT_TRUE(Type(form, F::colStokAdi, 1, "BEYAZ"));
    EXPECT_EQ(Cell(form, F::colStokAdi, 1), "BEYAZ PEYNİR");
    EXPECT_EQ(Cell(form, F::colStokID, 1), QString::number(tartili));
    prompt.Scripted().ClearCalls();
    ASSERT_TRUE(Type(form, F::colStokAdi, 1, "BEYAZ PEYNİR"));
    EXPECT_TRUE(prompt.Scripted().ModalCalls().empty());
    EXPECT_EQ(Lines(form), QStringList{"S002 1"});
}

// The line's warehouse from the list, and the line note.
TEST_P(FaturaLineEntry, TheLineWarehouseAndTheLineNote) {
    const qint64 depo2 =
        CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                 {{"@SUBEID", sube}, {"@DEPOKODU", "YD"}, {"@DEPOADI", "YAN DEPO"}});
    F &form = Form();
    ASSERT_TRUE(Scan(form, "S001"));
    form.iActiveRow = 1;
    prompt.Scripted().AnswerModal(
        [](QDialog &ADialog) { return Choose(ADialog, "DEPOADI", "YAN DEPO"); });
    form.grdMain->SelectCell(F::colDepoAdi, 1);
    PressKey(form.grdMain, Qt::Key_F10);
    EXPECT_EQ(Cell(form, F::colDepoID, 1), QString::number(depo2));
    EXPECT_EQ(Cell(form, F::colDepoAdi, 1), "YAN DEPO");
    form.iActiveRow = 2;
    ASSERT_TRUE(Scan(form, "S002"));
    EXPECT_EQ(Cell(form, F::colDepoID, 2), QString::number(depo2)) << "the row above's";

    form.iActiveRow = 1;
    form.mnuAciklamaClick();
    EXPECT_TRUE(form.pnlStokAciklama->isVisibleTo(&form));
    form.edtStokAciklama->setPlainText("kırık koli");
    form.btnStokAciklamaCloseClick();
    EXPECT_EQ(Cell(form, F::colAciklama, 1), "");
    form.mnuAciklamaClick();
    form.edtStokAciklama->setPlainText("kırık koli");
    form.btnStokAciklamaOkClick();
    EXPECT_FALSE(form.pnlStokAciklama->isVisibleTo(&form));
    EXPECT_EQ(Cell(form, F::colAciklama, 1), "kırık koli");

    // Leaving the header's description goes to the first row without a code.
    form.grdMain->SelectCell(F::colMiktar, 1);
    form.mMoAciklamaExit();
    EXPECT_EQ(form.grdMain->Row(), 3);
    EXPECT_EQ(form.grdMain->Col(), F::colStokKodu);
    EXPECT_EQ(form.iActiveRow, 3);
}

// The expiry dates' menu: one row's date emptied, or copied to the lower
// rows that have a stock code.
TEST_P(FaturaLineEntry, TheExpiryDateMenuClearsOrCopiesTheDate) {
    F &form = Form();
    TDocumentGrid &grid = *form.grdSonKul;
    grid.SetRowCount(6);
    const char *codes[] = {"S001", "S002", "", "S001"};
    for (int r = 1; r <= 4; ++r) {
        grid.SetCells(1, r, codes[r - 1]);
        grid.SetCells(3, r, QStringLiteral("0%1.01.2027").arg(r));
    }
    grid.SetRow(2);
    form.mnuSonKulTarihAltSatirlaraUygulaClick();
    QStringList dates;
    for (int r = 1; r <= 5; ++r)
        dates << grid.Cells(3, r);
    EXPECT_EQ(dates, (QStringList{"01.01.2027", "02.01.2027", "03.01.2027", "02.01.2027", ""}));
    grid.SetRow(1);
    form.mnuSonKulTarihTemizleClick();
    EXPECT_EQ(grid.Cells(3, 1), "");
    EXPECT_EQ(grid.Cells(3, 2), "02.01.2027");
    EXPECT_EQ(form.mnuSonKulTarihTemizle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(form.mnuSonKulTarihAltSatirlaraUygula->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_K));
}

// The pole display gets the stock's name and a line of quantity, unit and
// amount, each cut and padded to its place.
TEST_P(FaturaLineEntry, ThePoleDisplayGetsTheLinesNameQuantityUnitAndAmount) {
    class TGosterge : public TfrmFaturaKayitDeneme {
    public:
        using TfrmFaturaKayitDeneme::TfrmFaturaKayitDeneme;
        void SendGostergeMessage(const QString &ALine1, const QString &ALine2) override {
            Sent << ALine1 + "|" + ALine2;
        }
        QStringList Sent;
    };
    auto *form = new TGosterge(HareketTip::SatisFaturasi, conn.get());
    forms.push_back(form);
    form->FormActivate();
    form->edtFiyatTipID->setText(QString::number(satisFiyat));
    Currency(*form, tl, "1");
    form->iActiveRow = 1;
    ASSERT_TRUE(Scan(*form, "8690000000024"));
    ASSERT_TRUE(Type(*form, F::colMiktar, 1, "1234,5678"));
    ASSERT_EQ(form->Sent.size(), 2);
    EXPECT_EQ(form->Sent[0], "ÇAY 1 KG            |1       KOLİ  120,00");
    // The amount as its cell shows it (1234.5678 x 120 = 148,148.136), cut to
    // eight characters.
    EXPECT_EQ(form->Sent[1], "ÇAY 1 KG            |1234,56 KOLİ148.148,");
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FaturaLineEntry, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
