// The conversion and request fills as plain code: which source column goes
// into which cell and header control, the price rule, and how scanned
// quantities are given out over order lines.
#include "documents/common/DonusumFill.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "documents/common/LineRows.h"
#include "documents/common/StokMiktarList.h"
#include "documents/common/TalepFill.h"
#include "tests/support/Decimals.h"

#include <gtest/gtest.h>

namespace {
// Wraps the text's TDecimal in a QVariant, so a row holds the decimal type itself and the fills
// read a number, not a string.
QVariant D(const char *AText) {
    return QVariant::fromValue(DecimalOf(AText));
}

// Rows of a procedure's result: every column it returns, those a case does
// not name null.
TDataSet Rows(const QStringList &AColumns, const std::vector<QVariantHash> &ARows) {
    // Values are laid down in the order of AColumns, whatever order a row names them in. A key
    // that is not among AColumns is dropped without a word, so a misspelt name shows up only as a
    // null cell.
    TDataSet set(AColumns);
    for (const QVariantHash &row : ARows) {
        std::vector<QVariant> values;
        for (const QString &column : AColumns)
            values.push_back(row.value(column));
        set.AddRow(std::move(values));
    }
    return set;
}

// The discount, free goods and currency columns that the request and order rows below have in
// common. The builders append them to their own columns, and a term that a row does not name stays
// null.
const QStringList kTerms{"ISKONTO1",       "ISKONTO2",       "ISKONTO3",         "ISKONTO4",
                         "ISKONTO5",       "ISKONTO6",       "MALFAZISK",        "ISKONTOTUTAR",
                         "HARICIISKYUZDE", "HARICIISKTUTAR", "URUNISKONTOTUTAR", "ALTISKONTOTUTAR",
                         "DOVIZID",        "DOVIZKURU"};

// A source line of "SP_DONUSUM_IRSALIYE_LIST;1" with every column a
// distinct value, so that a value landing in the wrong cell shows.
TDataSet SourceLines() {
    // AddRow takes the values by position, so the row below must keep exactly this order. A column
    // added here needs its value at the same place there.
    TDataSet lines({"ID",
                    "BELGEID",
                    "STOKID",
                    "STOKKODU",
                    "STOKADI",
                    "MIKTAR",
                    "BIRIM",
                    "BIRIMID",
                    "BIRIMCARPAN",
                    "BIRIMFIYATI",
                    "KDV",
                    "ISKONTO1",
                    "ISKONTO2",
                    "ISKONTO3",
                    "ISKONTO4",
                    "ISKONTO5",
                    "ISKONTO6",
                    "MALFAZISK",
                    "ISKONTOTUTAR",
                    "HARICIISKYUZDE",
                    "HARICIISKTUTAR",
                    "URUNISKONTOTUTAR",
                    "ALTISKONTOTUTAR",
                    "TOPLAMTUTAR",
                    "DOVIZID",
                    "DOVIZKURU",
                    "VADE",
                    "DEPOID",
                    "DEPOADI",
                    "MALIYETFIYATI"});
    // The figures that the cell checks derive from: quantity 3, unit price 24, multiplier 12 and
    // line total 60. The total is deliberately not 3 x 24 = 72, so a price taken from the total
    // (60 / 3 = 20) can be told from the unit price.
    lines.AddRow({qint64(501), qint64(41), qint64(7),  "S007",    "ÇAY",       D("3"),
                  "KOLİ",      qint64(12), D("12"),    D("24"),   D("8"),      D("1"),
                  D("2"),      D("3"),     D("4"),     D("5"),    D("6"),      D("0.5"),
                  D("1.25"),   D("7"),     D("0.75"),  D("0.1"),  D("0.2"),    D("60"),
                  qint64(2),   D("32.5"),  qint64(30), qint64(4), "ŞUBE DEPO", D("19.75")});
    return lines;
}

TEST(DonusumFill, AnInvoiceLineTakesEachSourceColumnInItsPlace) {
    TTextFillRows rows(46, 11);
    // Both cells are filled beforehand to tell overwriting from leaving alone: after the fill
    // column 37 must read "0", while column 41 must still hold its text.
    rows.SetText(37, 1, QStringLiteral("9"));
    rows.SetText(41, 1, QStringLiteral("kept"));
    auto seri = std::make_shared<TSeriList>();
    seri->AddSeri(QStringLiteral("A-1"), QStringLiteral("ilk"));
    // The serial numbers are asked for by the source line's ID, 501, and not by its document's,
    // 41. With another ID the callback gives null and the check of SeriList(1) fails.
    const std::vector<TDonusumRow> written =
        FillDonusumLines(SourceLines(), QStringLiteral("IF"), TDonusumColumns::Invoice(), QString(),
                         rows, [&](qint64 AID) { return AID == 501 ? seri : nullptr; });
    ASSERT_EQ(written.size(), 1u);
    // The returned record ties grid row 1 to its source: BELGEID becomes SourceID and ID becomes
    // SourceLineID. Swapping the two would link the new line to the wrong record.
    EXPECT_EQ(written[0].Row, 1);
    EXPECT_EQ(written[0].SourceID, 41);
    EXPECT_EQ(written[0].SourceLineID, 501);
    EXPECT_EQ(rows.RowCount(), 3);
    // Column 7 is the total by the quantity, 60 / 3 = 20, while column 21 is 3 x 24 = 72 from the
    // source's unit price, so the two do not multiply out to each other. Texts carry a decimal
    // comma, and column 21 has two fixed decimals.
    const std::vector<std::pair<int, const char *>> cells{
        {0, "1"},     {1, "S007"}, {2, ""},       {3, ""},           {4, "ÇAY"},  {5, "3"},
        {6, "KOLİ"},  {7, "20"},   {8, "8"},      {9, "1"},          {14, "6"},   {15, "0,5"},
        {16, "1,25"}, {17, "7"},   {18, "0,75"},  {19, "0,1"},       {20, "0,2"}, {21, "72,00"},
        {26, "32,5"}, {27, "2"},   {29, "19,75"}, {30, "7"},         {31, "12"},  {32, "12"},
        {34, "30"},   {35, "2"},   {37, "0"},     {39, "ŞUBE DEPO"}, {40, "4"},   {41, "kept"}};
    for (const auto &[col, text] : cells)
        EXPECT_EQ(rows.Text(col, 1), QString::fromUtf8(text)) << "column " << col;
    ASSERT_NE(rows.SeriList(1), nullptr);
    EXPECT_EQ(rows.SeriList(1)->Count(), 1);
}

TEST(DonusumFill, AWaybillLineTakesTheOrderLineInTheWaybillsPlaces) {
    TTextFillRows rows(36, 11);
    FillDonusumLines(SourceLines(), QStringLiteral("SI"), TDonusumColumns::Waybill(), QString(),
                     rows);
    // An order line keeps its unit price, so column 7 reads 24 and not 20. Column 34 is the price
    // of a base unit, 24 / 12 = 2. The cost price has no place here: the stock's ID stands in
    // column 29, where the invoice has the cost, and the cells after it sit one column lower than
    // on the invoice.
    const std::vector<std::pair<int, const char *>> cells{
        {7, "24"},  {21, "72,00"}, {26, "32,5"}, {27, "2"},  {28, ""},  {29, "7"},
        {30, "12"}, {31, "12"},    {32, ""},     {33, "30"}, {34, "2"}, {35, ""}};
    for (const auto &[col, text] : cells)
        EXPECT_EQ(rows.Text(col, 1), QString::fromUtf8(text)) << "column " << col;
    // No serial callback was passed to the fill, so the row has no list at all rather than an
    // empty one.
    EXPECT_EQ(rows.SeriList(1), nullptr);
}

// The price of column 7: a waybill line's total by its quantity, except for
// a quantity of 0 or less and the setting "2"; an order line's unit price.
TEST(DonusumFill, ThePriceRuleFollowsTheKindTheQuantityAndTheSetting) {
    struct TCase {
        const char *Kind, *Miktar, *Toplam, *Setting, *Fiyat;
    };
    // The unit price is 20 throughout.
    for (const TCase &c :
         {TCase{"IF", "4", "60", "", "15"}, TCase{"IF", "4", "60", "1", "15"},
          TCase{"IF", "3", "10", "", "3,33333333333333"}, TCase{"IF", "4", "60", "2", "20"},
          TCase{"IF", "0", "60", "", "20"}, TCase{"IF", "-2", "60", "", "20"},
          TCase{"SF", "4", "60", "", "20"}, TCase{"SI", "4", "60", "", "20"}}) {
        SCOPED_TRACE(std::string(c.Kind) + " " + c.Miktar + " " + c.Setting);
        // The price is compared as cell text, which also pins how a quotient that does not end, 10
        // / 3, is rounded and written with a comma.
        EXPECT_EQ(
            CellText(DonusumFiyati(QLatin1String(c.Kind), DecimalOf(c.Miktar), DecimalOf(c.Toplam),
                                   DecimalOf("20"), QLatin1String(c.Setting)),
                     TCellFormat::Plain),
            QString::fromUtf8(c.Fiyat));
    }
}

// Orders and waybills store the index of "Evet", "Hayır": true reads "Hayır"
// on the invoice and on the waybill alike.
TEST(DonusumFill, TheHeaderReversesKdvDahilAndTakesTheAccountFirst) {
    for (const TDonusumHedef hedef : {TDonusumHedef::Fatura, TDonusumHedef::Irsaliye})
        for (const bool stored : {true, false}) {
            // ISVADELI is stored as the opposite of ISKDVDAHIL, so reading one flag in place of
            // the other would turn the expected text around. The columns that are not named are
            // null, and the fill has to cope with them.
            const TDataSet header =
                Rows({"CARIID",        "CARIKODU",      "CARIADI",          "CARIADRESID",
                      "ADRES",         "CARIYETKILIID", "YETKILIADISOYADI", "PLASIYERID",
                      "PLASIYERADI",   "VERGIDAIRESI",  "VERGINO",          "FIYATTIPID",
                      "FIYATTIPI",     "DEPOID",        "DEPOADI",          "MASRAFMERKEZIID",
                      "MASRAFMERKEZI", "DOVIZID",       "DOVIZADI",         "DOVIZKURU",
                      "ISKDVDAHIL",    "ISVADELI",      "SATISTIPI",        "ACIKLAMA",
                      "ISKONTO1",      "ISKONTO2",      "ISKONTO3",         "ISKONTOTUTAR"},
                     {{{"CARIID", qint64(5)},
                       {"ISKDVDAHIL", stored},
                       {"ISVADELI", !stored},
                       {"SATISTIPI", "T"},
                       {"ISKONTO1", D("2.5")},
                       {"DOVIZKURU", D("1")}}});
            const std::vector<THeaderValue> values = DonusumHeaderValues(header, hedef);
            // Must stop the test here, since front() on an empty vector is undefined.
            ASSERT_FALSE(values.empty());
            EXPECT_EQ(values.front().Control, QStringLiteral("edtCariID"));
            QHash<QString, QVariant> by;
            // Looking controls up by name loses their order, which is why the first one is checked
            // before this. A control listed twice would keep its last value.
            for (const THeaderValue &v : values)
                by.insert(v.Control, v.Value);
            EXPECT_EQ(by.value("cbxKDVDahil").toString(),
                      stored ? QStringLiteral("Hayır") : QStringLiteral("Evet"));
            // Unlike the VAT flag this one is not reversed: with stored true ISVADELI is false,
            // and false reads "Peşin".
            EXPECT_EQ(by.value("cbxOdemeTuru").toString(),
                      stored ? QStringLiteral("Peşin") : QStringLiteral("Vadeli"));
            EXPECT_EQ(by.value("cbxSatisTipi").toString(), QStringLiteral("Toptan"));
            EXPECT_EQ(by.value("edtFatIsk1").value<TDecimal>(), DecimalOf("2.5"));
            // This control belongs to the waybill's header alone; the invoice must not be handed a
            // value for it.
            EXPECT_EQ(by.contains("cbxBozuk"), hedef == TDonusumHedef::Irsaliye);
            // The source document's date is not carried over, for either target.
            EXPECT_FALSE(by.contains("edtBelgeTarihi"));
        }
}

TEST(StokMiktarList, EachLineReceivesWhatIsLeftAndAShortfallClosesTheStock) {
    TStokMiktarList list;
    list.AddStok(1, DecimalOf("10"));
    list.AddStok(2, DecimalOf("0"));
    list.AddStok(1, DecimalOf("99")); // a second scan of the stock is never reached
    struct TCase {
        qint64 Stok;
        const char *Asked, *Given, *Left;
    };
    // The steps share one list, so their order matters. Stock 1 starts with 10: asked 6 it gives 6
    // and keeps 4; asked 8 it gives the 4 and falls to 4 - 8 = -4; asked 1 it gives 0 and stays at
    // -4. Stock 2, at 0 from the start, is not lowered either, and stock 3 is not in the list.
    for (const TCase &c : {TCase{3, "5", "0", ""}, TCase{2, "5", "0", "0"}, TCase{1, "6", "6", "4"},
                           TCase{1, "8", "4", "-4"}, TCase{1, "1", "0", "-4"}}) {
        SCOPED_TRACE(c.Stok);
        // StokKontrol both answers and lowers the entry, so what is left can be read only after
        // this call.
        EXPECT_EQ(list.StokKontrol(c.Stok, DecimalOf(c.Asked)), DecimalOf(c.Given));
        TStokMiktar *item = list.FindStokMiktar(c.Stok);
        // Tests for an empty string, the mark for a stock without an entry. The text "0" begins
        // with the character '0', not with a NUL, and so still expects an entry.
        if (*c.Left == 0)
            EXPECT_EQ(item, nullptr);
        else
            EXPECT_EQ(item->Miktar, DecimalOf(c.Left));
    }
    // The later entry of stock 1 is untouched even after the first one ran out: the search stops
    // at the first entry of a stock.
    EXPECT_EQ(list.Items()[2].Miktar, DecimalOf("99"));
}

// Each tuple is the stock, the scanned quantity and the free goods. AWithOrder gives every line
// order 9, the order price 30 and currency 2; without it these are 0, which stands for a line that
// came from no order.
TDataSet RequestLines(std::initializer_list<std::tuple<qint64, const char *, const char *>> ALines,
                      bool AWithOrder = false) {
    QStringList columns{"STOKID", "IRSALIYEMIKTARI", "BIRIMID",      "BIRIMCARPAN",
                        "BIRIM",  "SIPARISID",       "SIPARISFIYATI"};
    columns << kTerms;
    std::vector<QVariantHash> rows;
    for (const auto &[stok, miktar, malFaz] : ALines)
        rows.push_back({{"STOKID", stok},
                        {"IRSALIYEMIKTARI", D(miktar)},
                        {"MALFAZISK", D(malFaz)},
                        {"BIRIMID", qint64(3)},
                        {"BIRIMCARPAN", D("6")},
                        {"BIRIM", "PAKET"},
                        {"SIPARISID", qint64(AWithOrder ? 9 : 0)},
                        {"SIPARISFIYATI", D(AWithOrder ? "30" : "0")},
                        {"ISKONTO1", D("5")},
                        {"DOVIZID", qint64(AWithOrder ? 2 : 0)},
                        {"DOVIZKURU", D("32")}});
    return Rows(columns, rows);
}

// Unit 4, multiplier 12, price 24 and discount 10 all differ from what RequestLines gives, so a
// result shows which of the two sets its terms came from.
TDataSet OrderLines(std::initializer_list<std::pair<qint64, const char *>> ALines) {
    QStringList columns{"STOKID", "MIKTAR", "BIRIMID", "BIRIMCARPAN", "BIRIM", "BIRIMFIYATI"};
    columns << kTerms;
    std::vector<QVariantHash> rows;
    for (const auto &[stok, miktar] : ALines)
        rows.push_back({{"STOKID", stok},
                        {"MIKTAR", D(miktar)},
                        {"BIRIMID", qint64(4)},
                        {"BIRIMCARPAN", D("12")},
                        {"BIRIM", "KOLİ"},
                        {"BIRIMFIYATI", D("24")},
                        {"ISKONTO1", D("10")},
                        {"DOVIZID", qint64(1)},
                        {"DOVIZKURU", D("1")}});
    return Rows(columns, rows);
}

// What a waybill request that answers orders gives the order lines.
TEST(TalepFill, TheScannedQuantitiesAreGivenOutOverTheOrderLines) {
    struct TCase {
        const char *Name;
        TDataSet Request;
        TDataSet Orders;
        std::vector<std::pair<qint64, const char *>> Lines;
    };
    // In the first case 10 is spread over 6, 8 and 3: the lines get 6 and 4, and the third, left
    // with nothing, gives no row. In the second the later scan of 3 is not added to the 5, so the
    // second order line gets only 5 - 4 = 1.
    const std::vector<TCase> cases{
        {"partial lines",
         RequestLines({{1, "10", "0"}}),
         OrderLines({{1, "6"}, {1, "8"}, {1, "3"}}),
         {{1, "6"}, {1, "4"}}},
        {"a second scan of one stock",
         RequestLines({{1, "5", "0"}, {1, "3", "0"}}),
         OrderLines({{1, "4"}, {1, "4"}}),
         {{1, "4"}, {1, "1"}}},
        {"an order line of a stock not scanned",
         RequestLines({{1, "2", "0"}}),
         OrderLines({{2, "5"}, {1, "5"}}),
         {{1, "2"}}},
        {"nothing scanned", RequestLines({{1, "0", "0"}}), OrderLines({{1, "5"}}), {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The orders are passed by pointer; the null passed in the next test selects the request's
        // own lines instead.
        const std::vector<TTalepSatiri> lines = IrsaliyeTalepSatirlari(c.Request, &c.Orders);
        // Has to be fatal, because the loop indexes the expected lines by the result's size.
        ASSERT_EQ(lines.size(), c.Lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].StokID, c.Lines[i].first);
            EXPECT_EQ(*lines[i].Miktar, DecimalOf(c.Lines[i].second));
            // The order line's unit and terms.
            EXPECT_EQ(lines[i].Birim.ID(), 4);
            EXPECT_EQ(*lines[i].SiparisFiyati, DecimalOf("24"));
            EXPECT_EQ(lines[i].Isk[0], DecimalOf("10"));
            EXPECT_EQ(*lines[i].DovizID, QStringLiteral("1"));
        }
    }
}

// A request without orders: its own lines, less the free goods; a line that
// came from an order takes the order's terms, keeping the stock's price for
// an order price of 0.
TEST(TalepFill, ARequestWithoutOrdersGivesItsLinesLessTheFreeGoods) {
    // The first line gives 12 - 2 = 10; the second has a quantity of 0 and is left out.
    TDataSet request = RequestLines({{1, "12", "2"}, {2, "0", "0"}});
    std::vector<TTalepSatiri> lines = IrsaliyeTalepSatirlari(request, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(*lines[0].Miktar, DecimalOf("10"));
    EXPECT_EQ(lines[0].Birim.BirimCarpan(), DecimalOf("6"));
    EXPECT_FALSE(lines[0].Kosullar);
    EXPECT_FALSE(lines[0].SiparisFiyati);

    TDataSet fromOrder = RequestLines({{1, "3", "0"}}, true);
    lines = IrsaliyeTalepSatirlari(fromOrder, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].Kosullar);
    EXPECT_EQ(*lines[0].SiparisFiyati, DecimalOf("30"));

    // The price of a multiplier 6 and a price 30 is 5 a base unit; the
    // terms go into the waybill's places.
    TTextFillRows rows(36, 3);
    WriteTalepKosullari(lines[0], TDonusumColumns::Waybill(), rows, 1);
    EXPECT_EQ(rows.Text(7, 1), QStringLiteral("30"));
    // The order price by the multiplier, 30 / 6 = 5. The 5 in column 9 is another value, the first
    // discount.
    EXPECT_EQ(rows.Text(34, 1), QStringLiteral("5"));
    EXPECT_EQ(rows.Text(9, 1), QStringLiteral("5"));
    EXPECT_EQ(rows.Text(27, 1), QStringLiteral("2"));
    EXPECT_EQ(rows.Text(26, 1), QStringLiteral("32"));

    fromOrder = RequestLines({{1, "3", "0"}}, true);
    // A data set with the same columns takes a copy of the row whose order price alone is changed.
    // SIPARISID stays 9, so the line still counts as coming from an order.
    TDataSet zeroPrice(fromOrder.Columns());
    std::vector<QVariant> row = fromOrder.Row(0);
    row[size_t(fromOrder.ColumnIndex("SIPARISFIYATI"))] = D("0");
    zeroPrice.AddRow(row);
    lines = IrsaliyeTalepSatirlari(zeroPrice, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // An order price of 0 counts as no price, but the discount of the same line is still taken.
    EXPECT_FALSE(lines[0].SiparisFiyati);
    EXPECT_EQ(lines[0].Isk[0], DecimalOf("5"));
}

// An invoice request by the kind of the invoice: the sales invoice keeps the
// request's price, the purchase invoice subtracts the free goods and takes
// the order's terms only for a line that came from an order.
TEST(TalepFill, AnInvoiceRequestLineFollowsTheInvoiceKind) {
    QStringList columns{"STOKID", "FATURAMIKTARI", "BIRIMFIYATI",   "BIRIMID",      "BIRIMCARPAN",
                        "BIRIM",  "SIPARISID",     "SIPARISFIYATI", "MALIYETFIYATI"};
    columns << kTerms;
    // The three lines are one without an order, one from order 8 and one with quantity 0. The last
    // is dropped for every kind of invoice, hence the two results expected below.
    const TDataSet lines = Rows(
        columns, {{{"STOKID", qint64(1)},
                   {"FATURAMIKTARI", D("10")},
                   {"MALFAZISK", D("2")},
                   {"BIRIMFIYATI", D("7.5")},
                   {"BIRIMCARPAN", D("1")},
                   {"SIPARISID", qint64(0)}},
                  {{"STOKID", qint64(2)},
                   {"FATURAMIKTARI", D("10")},
                   {"MALFAZISK", D("2")},
                   {"BIRIMFIYATI", D("7.5")},
                   {"BIRIMCARPAN", D("1")},
                   {"SIPARISID", qint64(8)},
                   {"SIPARISFIYATI", D("9")},
                   {"ISKONTO1", D("4")},
                   {"DOVIZID", qint64(0)},
                   {"MALIYETFIYATI", D("6.125")}},
                  {{"STOKID", qint64(3)}, {"FATURAMIKTARI", D("0")}, {"SIPARISID", qint64(8)}}});
    // Miktar and Fiyat are what the first line, the one without an order, must give: its quantity,
    // and whether it carries the request's price. Only the purchase invoice takes off the free
    // goods, 10 - 2 = 8; the purchase return keeps the 10 but has no price.
    struct TCase {
        int Tip;
        const char *Miktar;
        bool Fiyat;
    };
    for (const TCase &c : {TCase{HareketTip::SatisFaturasi, "10", true},
                           TCase{HareketTip::AlisIadeFaturasi, "10", false},
                           TCase{HareketTip::AlisFaturasi, "8", false}}) {
        SCOPED_TRACE(c.Tip);
        const std::vector<TTalepSatiri> out = FaturaTalepSatirlari(lines, c.Tip);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(*out[0].Miktar, DecimalOf(c.Miktar));
        EXPECT_EQ(out[0].Fiyat.has_value(), c.Fiyat);
        const bool alis = c.Tip == HareketTip::AlisFaturasi;
        EXPECT_FALSE(out[0].Kosullar);
        // The line of order 8 takes the order's terms on a purchase invoice only; on the other two
        // kinds its order is passed over.
        EXPECT_EQ(out[1].Kosullar, alis);
        if (alis) {
            TTextFillRows rows(46, 3);
            WriteTalepKosullari(out[1], TDonusumColumns::Invoice(), rows, 1);
            // The order's price 9 wins over the request's 7.5.
            EXPECT_EQ(rows.Text(7, 1), QStringLiteral("9"));
            EXPECT_EQ(rows.Text(15, 1), QStringLiteral("2"));
            EXPECT_EQ(rows.Text(9, 1), QStringLiteral("4"));
            // The cost price is written here with four fixed decimals, so 6.125 gains a trailing
            // zero.
            EXPECT_EQ(rows.Text(29, 1), QStringLiteral("6,1250"));
            EXPECT_EQ(rows.Text(37, 1), QStringLiteral("0"));
            // No currency of the order: the line keeps its own.
            EXPECT_EQ(rows.Text(27, 1), QString());
        }
    }
}
} // namespace
