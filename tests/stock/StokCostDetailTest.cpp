// The cost detail: the purchase lines of a stock, and an earlier line's price
// and discounts taken into the active line of an open purchase document.
#include "core/db/DataSet.h"
#include "core/db/DbError.h"
#include "core/forms/GridTanim.h"
#include "core/text/Regional.h"
#include "core/text/TextRoutines.h"
#include "core/widgets/DateEdit.h"
#include "core/widgets/DocumentGrid.h"
#include "core/widgets/ListGrid.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokHareketDatabase.h"
#include "stock/lookups/StokMaliyetDetayi.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// A purchase document's line grid as the document forms name its columns.
class TfrmAlisDeneme : public TfrmGridTanim, public IStokMaliyetHedef {
public:
    // Column 0 holds the line number. The six discounts take columns 3 to 8, which puts the
    // discount amount in 9, the total in 10 and colSil in 11.
    enum { colMiktar = 1, colFiyat, colIsk1, colIskTutar = colIsk1 + 6, colTutar, colSil };
    explicit TfrmAlisDeneme(TConnection *AConn) : TfrmGridTanim(nullptr, AConn) {
        setObjectName(QStringLiteral("frmAlisDeneme"));
        grdMain->SetColCount(colSil + 1);
        grdMain->SetFilterColumn(colSil);
        // Row 0 carries the headers, so rows 1 to 3 are left for document lines; the tests write
        // to rows 1 and 2.
        grdMain->SetRowCount(4);
        const QStringList headers{"No",   "Miktar", "Fiyat", "İsk1",     "İsk2",  "İsk3",
                                  "İsk4", "İsk5",   "İsk6",  "İskTutar", "Tutar", ""};
        for (int c = 0; c < headers.size(); ++c)
            grdMain->SetCells(c, 0, headers[c]);
    }
    bool MaliyetHedefKDVDahil() const override { return KDVDahil; }
    TDocumentGrid *MaliyetHedefGrid() const override { return grdMain; }
    int MaliyetHedefActiveRow() const override { return iActiveRow; }
    // Quantity × price less the six discounts in turn, less the discount amount.
    void MaliyetHedefCalculateRow(int ARow) override {
        // Counted so that a test can tell whether a transfer recalculated the line, and that it
        // did so once.
        ++Calculated;
        const auto cell = [&](int ACol) {
            // An empty or unreadable cell counts as zero, so a line with missing discounts can
            // still be calculated.
            return TextToDecimalDef(grdMain->Cells(ACol, ARow), TDecimal());
        };
        // Each discount d multiplies the running total by (100 - d) and by 0.01. With 4 × 100, a
        // first discount of 5 and an amount of 12, this gives 400, then 380, then 368.
        TDecimal total = cell(colMiktar) * cell(colFiyat);
        for (int i = 0; i < 6; ++i)
            total *= (TDecimal(100) - cell(colIsk1 + i)) * TDecimal::FromParts(1, 2);
        // The product is rounded to six decimals before the discount amount is taken off; the
        // expected total in the transfer test is worked out in the same order.
        grdMain->SetCells(colTutar, ARow,
                          FloatToStr((total.Rounded(6) - cell(colIskTutar)).Normalised()));
    }
    QString Cell(int ACol) const { return grdMain->Cells(ACol, iActiveRow); }
    bool KDVDahil = false;
    int Calculated = 0;
};

// Keeps one purchase document and registers it as the target for the types 1, 3, 5, 7 and 9. The
// registered functions look up the document when they are called, so they depend on this fixture
// being alive.
class StokCostDetail : public StokKartDb {
protected:
    void SetUp() override {
        // Registered ahead of the base set-up, after which the connection is already in use.
        RegisterStockDatabase();
        StokKartDb::SetUp();
        AddDepots(1);
        doc = std::make_unique<TfrmAlisDeneme>(conn.get());
        for (int type : {1, 3, 5, 7, 9})
            RegisterStokMaliyetHedef(type, [this] { return doc.get(); });
    }
    void TearDown() override {
        // The registrations would outlive the test and they capture this fixture, so they are
        // cleared before the document is destroyed.
        for (int type : {1, 3, 5, 7, 9})
            RegisterStokMaliyetHedef(type, nullptr);
        doc.reset();
    }
    // Posts one movement on depot 1 under the next document code, A1, A2 and so on within a test.
    // Type 1 fills the incoming quantity and any other type the outgoing one.
    void Post(qint64 stok, int type, int daysAgo, double qty, double price) {
        TStokHareketRow r;
        r.StokID = stok;
        r.DepoID = 1;
        r.HareketTipID = type;
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("A%1").arg(belge);
        // The date counts back from today, so the period tests hold on whatever day they run.
        r.Tarih = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(11, 0));
        (type == 1 ? r.GirenMiktar : r.CikanMiktar) = DecimalOf(qty);
        r.Fiyat = DecimalOf(price);
        r.Tutar = DecimalOf(qty * price);
        PostStokHareket(*conn, {r});
    }
    // One earlier line as the cost report gives it.
    static TDataSet CostRow(const TDecimal &price, bool vatIncluded, int vat, const TDecimal &qty,
                            const TDecimal &discount, const QStringList &discounts = {}) {
        // Built in memory under the report's field names, so the transfer can be tested with
        // values that never pass through the database.
        TDataSet set({"BIRIMFIYATI", "ISKDVDAHIL", "KDV", "MIKTAR", "ISKONTOTUTAR", "ISKONTO1",
                      "ISKONTO2", "ISKONTO3", "ISKONTO4", "ISKONTO5", "ISKONTO6"});
        std::vector<QVariant> row{QVariant::fromValue(price), vatIncluded, vat,
                                  QVariant::fromValue(qty), QVariant::fromValue(discount)};
        // Discounts not given stay null, which lets a case mix values, empty texts, invalid texts
        // and nulls.
        for (int i = 0; i < 6; ++i)
            row.emplace_back(i < discounts.size() ? QVariant(discounts[i]) : QVariant());
        set.AddRow(row);
        return set;
    }
    TTempHome home;
    TPromptScope prompts;
    std::unique_ptr<TfrmAlisDeneme> doc;
    qint64 belge = 0;
};

// Four lines are posted and two must come back: A1 is too old and A3 is a sale, which leaves A2
// and A4.
TEST_P(StokCostDetail, TheReportListsThePurchaseLinesOfThePeriod) {
    const qint64 stok = NewStok("C1");
    Post(stok, 1, 100, 3, 9.0); // before the 90 days
    Post(stok, 1, 20, 10, 4.0);
    Post(stok, 2, 10, 2, 6.0); // a sale
    Post(stok, 1, 0, 5, 5.0);
    // The dates go in as text in the regional short format, the same one the procedure has to read
    // them with.
    auto sp = Open("SP_STOK_MALIYET_REPORT;1",
                   {{"@STOKID", stok},
                    {"@ILKTARIH", QDate::currentDate().addDays(-90).toString(ShortDateFormat())},
                    {"@SONTARIH", QDate::currentDate().toString(ShortDateFormat())}});
    ASSERT_EQ(sp->RecordCount(), 2);
    EXPECT_EQ(sp->FieldByName("BELGEKODU").AsString(), "A2");
    EXPECT_DOUBLE_EQ(sp->FieldByName("MIKTAR").AsFloat(), 10);
    EXPECT_DOUBLE_EQ(sp->FieldByName("BIRIMFIYATI").AsFloat(), 4);
    // The amount is 10 × 4 = 40, and 40 over a quantity of 10 gives the cost of 4.
    EXPECT_DOUBLE_EQ(sp->FieldByName("TOPLAMTUTAR").AsFloat(), 40);
    EXPECT_DOUBLE_EQ(sp->FieldByName("MALIYETFIYATI").AsFloat(), 4);

    // Amounts beyond a double's digits: the cost is the amount over the
    // quantity to a price's six decimals, the price with VAT likewise.
    struct TWide {
        // Kept as text and turned straight into decimals, because a double literal would already
        // have lost the last digits.
        const char *Qty, *Price, *Amount, *Cost, *CostVat, *PriceVat;
    };
    // The first case gives 99999999999999.99 / 3 = 33333333333333.33, and with 20 percent VAT
    // 39999999999999.996. In the last, 34.123456 × 1.2 = 40.9481472 is rounded to 40.948147.
    for (const TWide &w :
         {TWide{"3", "33333333333333.33", "99999999999999.99", "33333333333333.33",
                "39999999999999.996", "39999999999999.996"},
          TWide{"1", "123456789012345.123456", "123456789012345.123456", "123456789012345.123456",
                "148148146814814.148147", "148148146814814.148147"},
          TWide{"7", "34.123456", "238.864192", "34.123456", "40.948147", "40.948147"}}) {
        // A stock of its own for each case, named W3, W1 or W7 after the quantity, so the report
        // returns just the one line posted for it.
        const qint64 wide = NewStok(QStringLiteral("W") + w.Qty);
        SetVat(wide, 20);
        TStokHareketRow r;
        r.StokID = wide;
        r.DepoID = 1;
        r.HareketTipID = 1;
        r.BelgeID = ++belge;
        r.BelgeKodu = QStringLiteral("A%1").arg(belge);
        r.Tarih = QDateTime(QDate::currentDate(), QTime(11, 0));
        r.GirenMiktar = DecimalOf(w.Qty);
        r.Fiyat = DecimalOf(w.Price);
        r.Tutar = DecimalOf(w.Amount);
        PostStokHareket(*conn, {r});
        auto rows = Open("SP_STOK_MALIYET_REPORT;1",
                         {{"@STOKID", wide},
                          {"@ILKTARIH", QDate::currentDate().toString(ShortDateFormat())},
                          {"@SONTARIH", QDate::currentDate().toString(ShortDateFormat())}});
        ASSERT_EQ(rows->RecordCount(), 1) << w.Amount;
        EXPECT_EQ(rows->FieldByName("MIKTAR").AsDecimal(), DecimalOf(w.Qty)) << w.Amount;
        EXPECT_EQ(rows->FieldByName("BIRIMFIYATI").AsDecimal(), DecimalOf(w.Price)) << w.Amount;
        EXPECT_EQ(rows->FieldByName("TOPLAMTUTAR").AsDecimal(), DecimalOf(w.Amount)) << w.Amount;
        EXPECT_EQ(rows->FieldByName("KDV").AsDecimal(), DecimalOf("20")) << w.Amount;
        EXPECT_EQ(rows->FieldByName("MALIYETFIYATI").AsDecimal(), DecimalOf(w.Cost)) << w.Amount;
        EXPECT_EQ(rows->FieldByName("MALIYETFIYATIKDV").AsDecimal(), DecimalOf(w.CostVat))
            << w.Amount;
        EXPECT_EQ(rows->FieldByName("SATINALMAFIYATIKDV").AsDecimal(), DecimalOf(w.PriceVat))
            << w.Amount;
    }

    // There is no month 31, so the procedure must report a database error and not return an empty
    // list.
    EXPECT_THROW(
        Open("SP_STOK_MALIYET_REPORT;1",
             {{"@STOKID", stok}, {"@ILKTARIH", "31.31.2026"}, {"@SONTARIH", "01.01.2026"}}),
        EDatabaseError);

    // The window reads the same lines over its default 90 days.
    QPointer<TfrmStokMaliyetDetayi> form(
        new TfrmStokMaliyetDetayi(QString::number(stok), 0, conn.get()));
    EXPECT_EQ(form->edtIlkTarih->Date(), QDate::currentDate().addDays(-90));
    EXPECT_EQ(form->grdMain->RowCount(), 2);
    // The footer under the document code counts the lines, here A2 and A4.
    EXPECT_EQ(form->grdMain->FooterText("BELGEKODU"), "2");
    // The two amounts are 10 × 4 = 40 and 5 × 5 = 25.
    EXPECT_EQ(form->grdMain->FooterText("TOPLAMTUTAR"), FormatFloat("0,.#0", 40 + 25));
    delete form.data();
}

// Checks the conversion between prices with and without VAT, the discount amount scaled to the
// document's quantity, and the discounts copied slot by slot.
TEST_P(StokCostDetail, AnEarlierLineGoesIntoTheActiveDocumentLine) {
    struct TCase {
        const char *Name;
        const char *Price;
        bool LineVat;
        bool DocVat;
        int Vat;
        const char *LineQty, *Discount, *DocQty;
        const char *WantPrice, *WantIskTutar;
    };
    // Adding 18 percent VAT turns 100 into 118, and removing it turns 10 into 10 / 1.18 =
    // 8.474576. A discount of 30 on 10 units is 3 per unit, so 4 units get 12. For 10 on 3 units
    // the third must not be rounded early, or 3 units would get less than 10. A quantity of 0
    // gives no discount amount.
    const TCase cases[] = {
        {"excluded into included", "100", false, true, 18, "1", "0", "1", "118", "0"},
        {"included into excluded", "118", true, false, 18, "1", "0", "1", "100", "0"},
        {"same inclusion", "100", true, true, 18, "1", "0", "1", "100", "0"},
        {"rounded to six places", "10", false, true, 8, "1", "0", "1", "10.8", "0"},
        {"divided and rounded to six places", "10", true, false, 18, "1", "0", "1", "8.474576",
         "0"},
        {"discount per unit", "100", false, false, 18, "10", "30", "4", "100", "12"},
        {"a third per unit comes back whole", "100", false, false, 18, "3", "10", "3", "100", "10"},
        {"a line without quantity", "100", false, false, 18, "0", "30", "4", "100", "0"},
        // More digits than a double holds: every one reaches the document line.
        {"a price of 21 digits", "123456789012345.123456", true, true, 18, "1", "0", "1",
         "123456789012345.123456", "0"},
        {"a large price with VAT added", "99999999999999.99", false, true, 18, "1", "0", "1",
         "117999999999999.9882", "0"},
        {"a large discount amount", "100", false, false, 18, "1", "99999999999999.99", "1", "100",
         "99999999999999.99"},
    };
    for (const TCase &c : cases) {
        doc->KDVDahil = c.DocVat;
        // Row 2 is the active one so that row 1 can show, at the end of the round, that no other
        // line was touched.
        doc->iActiveRow = 2;
        // The quantity has to be in the line before the transfer, because the discount amount is
        // the unit discount times this quantity.
        doc->grdMain->SetCells(TfrmAlisDeneme::colMiktar, 2, FloatToStr(DecimalOf(c.DocQty)));
        // Only the first discount is a number; the empty and the invalid text must arrive as 0,
        // and the last three are null.
        const TDataSet rows = CostRow(DecimalOf(c.Price), c.LineVat, c.Vat, DecimalOf(c.LineQty),
                                      DecimalOf(c.Discount), {"5", "", "abc"});
        MaliyetSatiriAktar(MaliyetSatiriOku(rows, 0), *doc);
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colFiyat), FloatToStr(DecimalOf(c.WantPrice)))
            << c.Name;
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colIskTutar), FloatToStr(DecimalOf(c.WantIskTutar)))
            << c.Name;
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colIsk1), "5") << c.Name;
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colIsk1 + 1), "0") << c.Name;
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colIsk1 + 2), "0") << c.Name; // invalid is 0
        // The one valid discount of 5 percent gives the factor 0.95. For the case of 4 units at
        // 100 with an amount of 12, the total is 400 × 0.95 - 12 = 368.
        const TDecimal want =
            TDecimal::Multiply(DecimalOf(c.DocQty) * DecimalOf(c.WantPrice), DecimalOf("0.95"), 6) -
            DecimalOf(c.WantIskTutar);
        EXPECT_EQ(TextToDecimal(doc->Cell(TfrmAlisDeneme::colTutar)), want) << c.Name;
        EXPECT_TRUE(doc->grdMain->Cells(TfrmAlisDeneme::colFiyat, 1).isEmpty()) << c.Name;
    }
    // A line with quantity 0 has no unit discount to work out; the result is zero, without a
    // division by the quantity.
    EXPECT_EQ(BirimIskonto(MaliyetSatiriOku(CostRow(100, false, 18, 0, 30), 0)), TDecimal());
}

// Opens the window for purchase types and for others. Taken means that the call returns true, the
// window closes and the active line is filled and calculated once; refused means that none of this
// happens.
TEST_P(StokCostDetail, ADoubleClickWritesOnlyIntoPurchaseDocuments) {
    const qint64 stok = NewStok("C2");
    Post(stok, 1, 5, 10, 20.0);
    struct TCase {
        int Type;
        bool Taken;
    };
    for (const TCase &c : {TCase{1, true}, TCase{3, true}, TCase{5, true}, TCase{7, true},
                           TCase{9, true}, TCase{0, false}, TCase{2, false}, TCase{6, false}}) {
        RegisterStokMaliyetHedef(c.Type, [this] { return doc.get(); }); // ignored for others
        // One document serves all the rounds, so the price left by the previous round is cleared
        // before the cell is checked again.
        doc->grdMain->SetCells(TfrmAlisDeneme::colFiyat, 1, QString());
        doc->iActiveRow = 1;
        // The counter runs on through the rounds, so the check compares against its value from
        // before the double click.
        const int calculated = doc->Calculated;
        QPointer<TfrmStokMaliyetDetayi> form(
            new TfrmStokMaliyetDetayi(QString::number(stok), c.Type, conn.get()));
        form->show();
        form->grdMain->FocusRow(0, true);
        EXPECT_EQ(form->grdMainDblClick(), c.Taken) << c.Type;
        // No event loop runs in the test, so a deletion put off until the loop is carried out
        // here; without this the pointer would not yet be null for a closed window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), c.Taken) << c.Type; // taken: the window closed
        EXPECT_EQ(doc->Calculated, calculated + (c.Taken ? 1 : 0)) << c.Type;
        EXPECT_EQ(doc->Cell(TfrmAlisDeneme::colFiyat).isEmpty(), !c.Taken) << c.Type;
        // Removes a window that stayed open; for one already closed the pointer is null and the
        // delete does nothing.
        delete form.data();
    }
}
} // namespace

STOK_KART_BACKENDS(StokCostDetail);
