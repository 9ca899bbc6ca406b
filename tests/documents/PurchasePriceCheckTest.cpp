// The purchase price check of document lines on both databases: the agreed
// price of a supplier's list with its discounts and colour, the price type's
// price when there is none (with VAT for the purchase kinds only), the
// price-only mode, the kinds that are not checked, and the run over all lines.
#include "documents/common/PurchasePriceCheck.h"
#include "core/db/Schema.h"
#include "core/widgets/DocumentGrid.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/documents/SatinalmaFiyatSupport.h"

#include <map>

namespace {
using TCell = std::pair<int, int>; // column, row

// Gives the cases a header that would find the agreed list, and records what the check reports
// through its callbacks. Cases change the header or clear the records between calls. The test
// framework builds a new fixture for each test, so such changes don't reach the next one.
class PurchasePriceCheck : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        // These are the prices used when no agreement is found. With 12.3457 the four decimals are
        // all in use, so a changed order of rounding shows up in the results.
        for (const auto &[stok, fiyat] : {std::pair{parca, "12.3457"}, std::pair{tartili, "50"}})
            CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                     {{"@STOKID", stok}, {"@FIYATTIPID", alisFiyat}, {"@FIYAT", Dec(fiyat)}});
        header.BelgeTarihi = QDate(2026, 3, 10);
        header.CariID = cari;
        header.DepoID = depo;
        header.FiyatTipID = alisFiyat;
        // The rate multiplies agreed and price type prices alike, so cases that want plain numbers
        // set it to 1.
        header.DovizKuru = DecimalOf("30");
        // Matches the list that the support function inserts as an on-credit one.
        header.IsVadeli = true;
        header.HareketTipID = HareketTip::AlisFaturasi;
    }

    // The supplier's list of March for the piece stock: 10 a piece, its
    // purchase price 9, discounts 5 and 1.5, two free.
    void AddAgreedList() {
        // Only the first and the sixth discount are given, at the two ends of the range, so the
        // four between them must come out as 0.
        AddSatinalmaFiyatListesi(*conn, cari, parca, "10", "9",
                                 {{"@ISKONTO1", "5"}, {"@ISKONTO6", "1.5"}, {"@MALFAZISK", "2"}});
    }

    // A line of the stock in the places of the map, with a price, discounts,
    // free goods and due days of its own.
    void FillRow(TTextLineRows &ARows, int ARow, const TPurchasePriceColumns &AMap, qint64 AStok,
                 const char *ACarpan, const char *AKdv) {
        // The starting values differ from what the check should write, so a cell that was left
        // alone can be told from one that was set.
        ARows.SetText(AMap.StokID, ARow, QString::number(AStok));
        ARows.SetText(AMap.BirimCarpan, ARow, QLatin1String(ACarpan));
        ARows.SetText(AMap.KDV, ARow, QLatin1String(AKdv));
        ARows.SetText(AMap.Fiyat, ARow, QStringLiteral("1"));
        // The discounts start as 3, 4, 5, 6, 7 and 8. A later "3" in the first discount therefore
        // means it was kept, and a "0" means it was reset.
        for (size_t i = 0; i < AMap.Isk.size(); ++i)
            ARows.SetText(AMap.Isk[i], ARow, QString::number(i + 3));
        ARows.SetText(AMap.MalFazIsk, ARow, QStringLiteral("1"));
        ARows.SetText(AMap.Vade, ARow, QStringLiteral("30"));
        ARows.SetText(AMap.IlkFiyat, ARow, QStringLiteral("1"));
        // A negative column number means the map has no such column, and writing to it must be
        // skipped.
        if (AMap.SatinalmaFiyati >= 0)
            ARows.SetText(AMap.SatinalmaFiyati, ARow, QStringLiteral("7"));
    }

    // A check whose colours and computed rows are recorded.
    TPurchasePriceCheck
    Check(TTextLineRows &ARows,
          const TPurchasePriceColumns &AMap = TPurchasePriceColumns::Invoice()) {
        // The callbacks capture the fixture and not this local object, so they remain valid in the
        // check that is returned.
        TPurchasePriceCheck check(*conn, ARows, AMap);
        // Keeps the last colour per cell. The size of the map is thus the number of different
        // cells painted, however often one was painted.
        check.OnColor = [this](int ACol, int ARow, const QColor &AColor) {
            colours[TCell(ACol, ARow)] = AColor;
        };
        // Keeps the order of the calls and the flag passed with them, so a row computed twice or
        // out of order fails the comparison.
        check.OnCalculateRow = [this](int ARow, bool AutoCalcTotal) {
            calculated.emplace_back(ARow, AutoCalcTotal);
        };
        check.OnCalculateTotal = [this] { ++totals; };
        check.OnProgress = [this](int APosition, int) { progress.push_back(APosition); };
        return check;
    }

    // Takes a copy of the whole row, so that a case can prove no other column was changed without
    // naming the columns.
    static std::vector<QString> RowTexts(const TTextLineRows &ARows, int ARow) {
        std::vector<QString> texts;
        for (int col = 0; col < ARows.ColCount(); ++col)
            texts.push_back(ARows.Text(col, ARow));
        return texts;
    }

    // Cases edit this directly before a check. It is passed with each call, so one check object
    // can be run again with another date.
    TPurchasePriceHeader header;
    std::map<TCell, QColor> colours;
    std::vector<std::pair<int, bool>> calculated;
    int totals = 0;
    std::vector<int> progress;
};

const QColor kOrange(0xFC, 0xB9, 0x5F);

TEST_P(PurchasePriceCheck, AnAgreedPriceGivesTheLineItsPriceDiscountsAndOrangeUntilItExpires) {
    AddAgreedList();
    // Row 1 is used because the banding colours depend on whether the row number is odd or even.
    // The 46 columns leave room for the columns of the maps.
    TTextLineRows rows(46, 4);
    FillRow(rows, 1, TPurchasePriceColumns::Invoice(), parca, "12", "8");
    TPurchasePriceCheck check = Check(rows);

    EXPECT_EQ(check.Check(1, header, true, false), TPurchasePriceResult::Agreed);
    // Rate 30, 10 a piece, a box of twelve.
    EXPECT_EQ(rows.Text(7, 1), "3.600,0000");
    // The first price is the one for a single piece, 30 × 10 = 300, without the factor of twelve.
    // It is also written without the fixed four decimals of the line price.
    EXPECT_EQ(rows.Text(35, 1), "300");
    const char *isk[] = {"5", "0", "0", "0", "0", "1,5"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rows.Text(9 + i, 1), isk[i]) << "İsk" << i + 1;
    EXPECT_EQ(rows.Text(15, 1), "2");
    // The purchase price is taken as it stands in the list: neither the rate of 30 nor the box of
    // twelve is applied to the 9.
    EXPECT_EQ(rows.Text(29, 1), "9,0000");
    EXPECT_EQ(rows.Text(34, 1), "30"); // the due days stay
    for (int col : {7, 9, 10, 11, 12, 13, 14, 15, 29, 34})
        EXPECT_EQ(colours[TCell(col, 1)], kOrange) << "column " << col;
    // Ten cells and no more: the first price in column 35 is changed but not painted, while the
    // due days are painted although their text stays.
    EXPECT_EQ(colours.size(), 10u);
    // The third argument of the check is handed on as the callback's flag: true here, false in the
    // second call below.
    EXPECT_EQ(calculated, (std::vector<std::pair<int, bool>>{{1, true}}));

    // After the list's end the price type's price comes back, in the odd
    // row's banding colour; the first discount stays.
    header.BelgeTarihi = QDate(2026, 4, 1);
    // Without this the orange cells of the first call would still be in the map, and a cell missed
    // by the second call would go unnoticed.
    colours.clear();
    EXPECT_EQ(check.Check(1, header, false, false), TPurchasePriceResult::Fallback);
    EXPECT_EQ(rows.Text(7, 1), "4.444,4520"); // 30 × 12.3457 × 12
    // 30 × 12.3457 = 370.371 for one piece; the line price above is twelve times that.
    EXPECT_EQ(rows.Text(35, 1), "370,371");
    EXPECT_EQ(rows.Text(9, 1), "5");
    for (int col : {10, 11, 12, 13, 14, 15})
        EXPECT_EQ(rows.Text(col, 1), "0") << "column " << col;
    EXPECT_EQ(rows.Text(29, 1), "0,0000");
    for (int col : {7, 9, 10, 11, 12, 13, 14, 15, 29, 34})
        EXPECT_EQ(colours[TCell(col, 1)], TDocumentGrid::OddRowColor()) << "column " << col;
    EXPECT_EQ(calculated.back(), std::make_pair(1, false));
}

// Without an agreement: the price type's price, with the line's VAT only on
// the purchase invoice (and the purchase waybill) whose prices include VAT.
TEST_P(PurchasePriceCheck, TheFallbackAddsVatOnlyForThePurchaseKindWithVatIncluded) {
    // The last field tells the maps apart: on the invoice map the first discount keeps the 3 it
    // was filled with, on the waybill map it is reset to 0.
    const struct {
        const char *Name;
        const TPurchasePriceColumns &Map;
        int Tip;
        bool KdvDahil;
        const char *Fiyat;
        const char *Isk1; // the first discount afterwards
    } cases[] = {
        {"purchase, VAT included", TPurchasePriceColumns::Invoice(), HareketTip::AlisFaturasi, true,
         "13,3334", "3"},
        {"purchase, VAT excluded", TPurchasePriceColumns::Invoice(), HareketTip::AlisFaturasi,
         false, "12,3457", "3"},
        {"sales, VAT included", TPurchasePriceColumns::Invoice(), HareketTip::SatisFaturasi, true,
         "12,3457", "3"},
        {"purchase return, VAT included", TPurchasePriceColumns::Invoice(),
         HareketTip::AlisIadeFaturasi, true, "12,3457", "3"},
        {"purchase waybill, VAT included", TPurchasePriceColumns::Waybill(),
         HareketTip::AlisIrsaliyesi, true, "13,3334", "0"},
        {"sales waybill, VAT included", TPurchasePriceColumns::Waybill(),
         HareketTip::SatisIrsaliyesi, true, "12,3457", "0"},
    };
    // With a rate and a factor of 1 only the VAT can change the price: 12.3457 × 1.08 = 13.333356,
    // shown as 13,3334.
    header.DovizKuru = DecimalOf("1");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TTextLineRows rows(46, 3);
        // Row 2 is filled so that the even banding colour is tested; the other cases with a single
        // line use row 1.
        FillRow(rows, 2, c.Map, parca, "1", "8");
        header.HareketTipID = c.Tip;
        header.IsKDVDahil = c.KdvDahil;
        colours.clear();
        EXPECT_EQ(Check(rows, c.Map).Check(2, header, true, false), TPurchasePriceResult::Fallback);
        EXPECT_EQ(rows.Text(c.Map.Fiyat, 2), c.Fiyat);
        EXPECT_EQ(rows.Text(c.Map.Isk[0], 2), c.Isk1);
        // The sixth discount was filled with 8 and the free goods with 1, so both zeros show a
        // real reset.
        EXPECT_EQ(rows.Text(c.Map.Isk[5], 2), "0");
        EXPECT_EQ(rows.Text(c.Map.MalFazIsk, 2), "0");
        // The even row's banding colour.
        EXPECT_EQ(colours[TCell(c.Map.Fiyat, 2)], QColor(0xEC, 0xF2, 0xF9));
        EXPECT_EQ(colours[TCell(c.Map.Vade, 2)], QColor(0xEC, 0xF2, 0xF9));
    }
}

TEST_P(PurchasePriceCheck, ThePriceOnlyModeRefreshesThePurchasePriceAndItsColourAlone) {
    AddAgreedList();
    for (const bool agreed : {true, false}) {
        SCOPED_TRACE(agreed ? "agreed" : "none");
        // 10 April lies after the list's end, so the same line finds no agreement in the second
        // round.
        header.BelgeTarihi = agreed ? QDate(2026, 3, 10) : QDate(2026, 4, 10);
        TTextLineRows rows(46, 2);
        FillRow(rows, 1, TPurchasePriceColumns::Invoice(), parca, "12", "8");
        std::vector<QString> before = RowTexts(rows, 1);
        colours.clear();
        // The fourth argument turns the price-only mode on. The result still tells whether an
        // agreement was found, although the line's price isn't touched.
        EXPECT_EQ(Check(rows).Check(1, header, true, true),
                  agreed ? TPurchasePriceResult::Agreed : TPurchasePriceResult::Fallback);
        // The expected row is the old one with column 29 replaced. It was filled with 7, so both
        // outcomes must overwrite it: 9 when agreed, 0 when there is no agreement.
        before[29] = agreed ? QStringLiteral("9,0000") : QStringLiteral("0,0000");
        EXPECT_EQ(RowTexts(rows, 1), before);
        EXPECT_EQ(colours.size(), 1u);
        EXPECT_EQ(colours[TCell(29, 1)], agreed ? kOrange : TDocumentGrid::OddRowColor());
    }
}

TEST_P(PurchasePriceCheck, KindsOtherThanPurchasesSalesAndTheirReturnsAreLeftAlone) {
    AddAgreedList();
    // The agreed list is in force for this account and stock, so a skipped line is due to its kind
    // alone. The purchase order is skipped here with the invoice map, but it is priced with the
    // order map further down.
    for (const int tip : {int(HareketTip::PosSatisFaturasi), int(HareketTip::PosSatisFaturasi) + 1,
                          int(HareketTip::AlisSiparisi), int(HareketTip::TaksitliSatisFaturasi)}) {
        SCOPED_TRACE(tip);
        TTextLineRows rows(46, 2);
        FillRow(rows, 1, TPurchasePriceColumns::Invoice(), parca, "12", "8");
        const std::vector<QString> before = RowTexts(rows, 1);
        header.HareketTipID = tip;
        TPurchasePriceCheck check = Check(rows);
        EXPECT_EQ(check.Check(1, header, true, false), TPurchasePriceResult::Skipped);
        // The run over the lines must turn the kind down as well, and its false leaves the row as
        // it was.
        EXPECT_FALSE(check.CheckAll(header, false));
        EXPECT_EQ(RowTexts(rows, 1), before);
    }
    // Checked after the loop, so a colour or a computation caused by any of the kinds would be
    // seen here.
    EXPECT_TRUE(colours.empty());
    EXPECT_TRUE(calculated.empty());
}

TEST_P(PurchasePriceCheck, TheRunOverAllLinesNeedsAnAccountAndAWarehouse) {
    AddAgreedList();
    header.DovizKuru = DecimalOf("1");
    TTextLineRows rows(46, 4);
    FillRow(rows, 1, TPurchasePriceColumns::Invoice(), parca, "1", "8");
    // The second line's stock isn't in the agreed list, so one run covers an agreed line and a
    // fallback line.
    FillRow(rows, 2, TPurchasePriceColumns::Invoice(), tartili, "1", "18");
    const std::vector<QString> first = RowTexts(rows, 1), second = RowTexts(rows, 2);

    for (const bool cariMissing : {true, false}) {
        // Works on a copy of the header and clears one id at a time, which shows that either
        // missing id is enough to refuse the run.
        TPurchasePriceHeader without = header;
        (cariMissing ? without.CariID : without.DepoID) = 0;
        EXPECT_FALSE(Check(rows).CheckAll(without, false));
        EXPECT_EQ(RowTexts(rows, 1), first);
        EXPECT_EQ(RowTexts(rows, 2), second);
    }
    EXPECT_EQ(totals, 0);
    EXPECT_TRUE(calculated.empty());

    // Drops anything the refused runs may have reported, so the values below belong to the full
    // run.
    progress.clear();
    // One agreed line is enough for true: row 1 has an agreement, row 2 falls back to its price
    // type's 50.
    EXPECT_TRUE(Check(rows).CheckAll(header, false));
    EXPECT_EQ(rows.Text(7, 1), "10,0000");
    EXPECT_EQ(rows.Text(7, 2), "50,0000");
    EXPECT_EQ(colours[TCell(7, 1)], kOrange);
    EXPECT_EQ(colours[TCell(7, 2)], QColor(0xEC, 0xF2, 0xF9));
    EXPECT_EQ(rows.Text(7, 3), ""); // the empty row
    // The rows are computed with the flag off and the total is computed once for the whole run,
    // instead of once per line. The empty row 3 isn't computed.
    EXPECT_EQ(calculated, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
    EXPECT_EQ(totals, 1);
    // Must stop the test when nothing was recorded, since back() and the dereferenced maximum
    // below are undefined on an empty vector.
    ASSERT_FALSE(progress.empty());
    // Progress rises to 3, the last row's number in a grid of four rows, and is put back to 0 at
    // the end.
    EXPECT_EQ(progress.back(), 0);
    EXPECT_EQ(*std::max_element(progress.begin(), progress.end()), 3);

    // Without an agreement for any line the run says so.
    header.BelgeTarihi = QDate(2026, 5, 1);
    // False has two meanings: the run was refused, or it went through the lines and found no
    // agreement. This is the second one.
    EXPECT_FALSE(Check(rows).CheckAll(header, true));
}

// The waybill's and the order's maps price their own columns: the agreed
// price (rate 30, 2 a piece) with the agreed discounts, else the price
// type's price (or, on an order that asks for it, the stock's last cost)
// with every discount reset, each in its colour; the order keeps the cost
// after the line's computation as its previous cost.
TEST_P(PurchasePriceCheck, TheWaybillAndOrderMapsPriceTheirOwnColumns) {
    AddSatinalmaFiyatListesi(*conn, cari, parca, "2", "1.5",
                             {{"@ISKONTO2", "4"}, {"@MALFAZISK", "1"}});
    // The piece stock's last purchase, at 3.
    TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_STOK_HAREKET"),
                        {{"STOKID", parca},
                         {"DEPOID", depo},
                         {"HAREKETTIPID", int(HareketTip::AlisFaturasi)},
                         {"TARIH", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
                         {"GIRENMIKTAR", Dec("1")},
                         {"CIKANMIKTAR", Dec("0")},
                         {"FIYAT", Dec("3")}});
    const TPurchasePriceColumns &irs = TPurchasePriceColumns::Waybill();
    const TPurchasePriceColumns &sip = TPurchasePriceColumns::Order();
    // VAT is added and rounded before the rate is applied: 12.3457 × 1.08 gives 13.3334, and × 30
    // that is 400.002. Applying the rate first would give 400.0007. The agreed purchase order also
    // asks for the last cost, yet gets 60 = 30 × 2, because an agreement comes first.
    const struct {
        const char *Name;
        const TPurchasePriceColumns &Map;
        int Tip;
        QDate Date;
        bool KdvDahil, SiparisMaliyet;
        TPurchasePriceResult Result;
        const char *Fiyat, *IlkFiyat, *Isk2, *MalFazIsk;
    } cases[] = {
        {"purchase waybill, agreed", irs, HareketTip::AlisIrsaliyesi, QDate(2026, 3, 10), false,
         false, TPurchasePriceResult::Agreed, "60,0000", "60", "4", "1"},
        {"sales waybill, agreed", irs, HareketTip::SatisIrsaliyesi, QDate(2026, 3, 10), false,
         false, TPurchasePriceResult::Agreed, "60,0000", "60", "4", "1"},
        {"purchase return waybill, price type", irs, HareketTip::AlisIadeIrsaliyesi,
         QDate(2026, 4, 10), true, false, TPurchasePriceResult::Fallback, "370,3710", "370,371",
         "0", "0"},
        {"purchase waybill, price type with VAT", irs, HareketTip::AlisIrsaliyesi,
         QDate(2026, 4, 10), true, false, TPurchasePriceResult::Fallback, "400,0020", "400,002",
         "0", "0"},
        {"purchase order, agreed", sip, HareketTip::AlisSiparisi, QDate(2026, 3, 10), false, true,
         TPurchasePriceResult::Agreed, "60,0000", "60", "4", "1"},
        {"sales order, price type with VAT", sip, HareketTip::SatisSiparisi, QDate(2026, 4, 10),
         true, false, TPurchasePriceResult::Fallback, "400,0020", "400,002", "0", "0"},
        // The last cost is written as it comes.
        {"purchase order, last cost", sip, HareketTip::AlisSiparisi, QDate(2026, 4, 10), false,
         true, TPurchasePriceResult::Fallback, "90", "90", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TTextLineRows rows(46, 3);
        FillRow(rows, 1, c.Map, parca, "1", "8");
        // Only a map with a cost column gets this old cost. The 7 must not turn up later as the
        // previous cost.
        if (c.Map.MaliyetFiyati >= 0)
            rows.SetText(c.Map.MaliyetFiyati, 1, QStringLiteral("7"));
        header.HareketTipID = c.Tip;
        header.BelgeTarihi = c.Date;
        header.IsKDVDahil = c.KdvDahil;
        header.IsSiparisMaliyet = c.SiparisMaliyet;
        colours.clear();
        calculated.clear();
        TPurchasePriceCheck check = Check(rows, c.Map);
        // The order's computation gives the line a cost of its own.
        check.OnCalculateRow = [&rows, &c, this](int ARow, bool AutoCalcTotal) {
            calculated.emplace_back(ARow, AutoCalcTotal);
            if (c.Map.MaliyetFiyati >= 0)
                rows.SetText(c.Map.MaliyetFiyati, ARow, QStringLiteral("8,25"));
        };
        EXPECT_EQ(check.Check(1, header, true, false), c.Result);
        EXPECT_EQ(rows.Text(c.Map.Fiyat, 1), c.Fiyat);
        EXPECT_EQ(rows.Text(c.Map.IlkFiyat, 1), c.IlkFiyat);
        EXPECT_EQ(rows.Text(c.Map.Isk[0], 1), "0"); // no first discount stays
        // The second discount was filled with 4, the same as the agreed value, so the reset to 0
        // in the fallback cases is the stronger proof.
        EXPECT_EQ(rows.Text(c.Map.Isk[1], 1), c.Isk2);
        EXPECT_EQ(rows.Text(c.Map.MalFazIsk, 1), c.MalFazIsk);
        EXPECT_EQ(rows.Text(c.Map.Vade, 1), "30");
        const QColor colour =
            c.Result == TPurchasePriceResult::Agreed ? kOrange : TDocumentGrid::OddRowColor();
        std::vector<int> painted{c.Map.Fiyat, c.Map.MalFazIsk, c.Map.Vade};
        painted.insert(painted.end(), c.Map.Isk.begin(), c.Map.Isk.end());
        for (int col : painted)
            EXPECT_EQ(colours[TCell(col, 1)], colour) << "column " << col;
        // No further cell may be painted, so the first price and the order's cost columns keep
        // their colour.
        EXPECT_EQ(colours.size(), painted.size());
        EXPECT_EQ(calculated, (std::vector<std::pair<int, bool>>{{1, true}}));
        if (c.Map.MaliyetFiyati >= 0) {
            // The previous cost is 8,2500 and not 7, so it must be copied after the row's
            // computation has written 8,25. The difference of the two costs is then 8.25 − 8.25 =
            // 0.
            EXPECT_EQ(rows.Text(c.Map.OncekiMaliyetFiyati, 1), "8,2500");
            EXPECT_EQ(rows.Text(c.Map.MaliyetFarki, 1), "0,0000");
        }
    }
}

// Runs the cases above once per backend and puts the backend's name into the test's name, so a
// failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, PurchasePriceCheck, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
