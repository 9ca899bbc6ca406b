// The stock a typed code stands for, the row a document line is filled from
// and the units with their prices, as the document forms read them.
#include "core/db/Query.h"
#include "core/text/TextRoutines.h"
#include "stock/db/StokFindProcedures.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/TestAccounts.h"

namespace {
QVariant D(const char *AText) {
    return QVariant::fromValue(*TDecimal::Parse(AText));
}

// A scale label: the item part, five digits of the value and the check digit.
QString ScaleLabel(const QString &AItem, const QString &AValue) {
    // Seven digits of the item and five of the value make twelve, so the check digit lands in the
    // thirteenth place. Tests that cut a label with left(12) depend on these lengths.
    const QString code = AItem + AValue;
    return code + CalcEanCheckDigit(code);
}

class StokFind : public StokKartDb {
protected:
    // The order matters: units come first because stocks store their ids, stocks come before the
    // barcodes and supplier code that point at them, and the base SetUp runs before everything
    // because conn is used from the first call.
    void SetUp() override {
        StokKartDb::SetUp();
        adet = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "TANE"}});
        koli = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KOLİ"}});
        kg = CallProc(*conn, "SP_BIRIM_INSERT;1", {{"@BIRIM", "KİLO"}});
        // No @BIRIMINDEX is given here, so a price of this type counts per piece; the purchase
        // type below gets index 1 and counts per box.
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        // The purchase price is agreed per box.
        alis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                        {{"@ACIKLAMA", "ALIŞ"},
                         {"@ALISSATIS", "A"},
                         {"@GECERLIFIYAT", "E"},
                         {"@BIRIMINDEX", 1}});
        usd = CallProc(*conn, "SP_DOVIZ_MAIN_INSERT;1",
                       {{"@DOVIZKODU", "USD"}, {"@DOVIZADI", "ABD DOLARI"}});
        // The stock most tests look at: the piece is its base unit, a box holds 12, and its own
        // price of 2.50 is for one piece. The working kind D and PLU number 7 are read back by the
        // tests, so changing a value here changes their expectations.
        cay = CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                       {{"@STOKKODU", "CAY"},
                        {"@STOKADI", "Çay"},
                        {"@BIRIMID", adet},
                        {"@BIRIMID2", koli},
                        {"@BIRIMCARPAN2", D("12")},
                        {"@FIYAT", D("2.50")},
                        {"@PLUNO", 7},
                        {"@ALISISKONTO", D("5")},
                        {"@SATISISKONTO", D("7.5")},
                        {"@CALISMASEKLI", "D"}});
        // Two barcodes lead to the same stock but to different units, which is how a find can tell
        // a piece from a box.
        Barkod(cay, "8690000000011", adet);
        Barkod(cay, "8690000000028", koli);
        // The TARTILI letter decides how the five value digits are read. With E they are
        // thousandths, so 01250 becomes 1.25; with A they are a plain count, so 00003 becomes 3;
        // with P they are an amount, so 01999 becomes 19.99.
        peynir = Weighed("PEYNIR", "E", "2712345");
        simit = Weighed("SIMIT", "A", "2700077");
        zeytin = Weighed("ZEYTIN", "P", "2854321");
        // A code that is one stock's code and another's barcode.
        kodlu = NewStok("8690000000035");
        Barkod(cay, "8690000000035", adet);
        cari = NewTestCari(*conn, "TEDARIKCI");
        // The supplier's code is stored together with cari, so a search for TDR-9 that passes no
        // @CARIID must come back empty.
        CallProc(*conn, "SP_STOK_FIRMA_KODU_INSERT;1",
                 {{"@STOKID", cay}, {"@CARIID", cari}, {"@FIRMASTOKKODU", "TDR-9"}});
        // The weighed stocks above have barcodes starting with 27 and 28; their labels are taken
        // apart only while this setting lists those prefixes.
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "TERAZIBARKOD"}, {"@VALUE", "27,28"}});
    }
    void Barkod(qint64 AStok, const char *ACode, qint64 ABirim) {
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                 {{"@STOKID", AStok}, {"@BARKOD", ACode}, {"@BIRIMID", ABirim}});
    }
    // The barcode stored is just the seven digit item part of a label. A full label therefore
    // never equals a stored barcode and is found only after it has been split.
    qint64 Weighed(const char *AKod, const char *ATartili, const char *ABarkod) {
        const qint64 id = CallProc(
            *conn, "SP_STOK_MAIN_INSERT;1",
            {{"@STOKKODU", AKod}, {"@STOKADI", AKod}, {"@TARTILI", ATartili}, {"@BIRIMID", kg}});
        Barkod(id, ABarkod, kg);
        return id;
    }
    // The ids are filled anew by SetUp for each test. Zero means "no stock" in the expectations
    // below, so it cannot stand for a real id.
    qint64 adet = 0, koli = 0, kg = 0, satis = 0, alis = 0, usd = 0;
    qint64 cay = 0, peynir = 0, simit = 0, zeytin = 0, kodlu = 0, cari = 0;
};

TEST_P(StokFind, ACodeIsFoundAsStockCodeBarcodeSupplierCodeOrScaleLabel) {
    // Miktar is -1 when the code carries no quantity and Tutar is 0 when it carries no amount; a
    // priced label therefore expects -1 and 19.99 together. KodLen is 7, the length of the item
    // part, when a label was split, and 0 otherwise. A null Birim means the unit is not compared.
    const struct {
        QString Kod;
        qint64 CariID;
        qint64 StokID;
        const char *Miktar, *Tutar;
        qint64 BirimID;
        const char *Birim, *Carpan;
        int KodLen;
    } cases[] = {
        {"CAY", 0, cay, "-1", "0", adet, "TANE", "1", 0},
        {" CAY ", 0, cay, "-1", "0", adet, "TANE", "1", 0},
        {"8690000000011", 0, cay, "-1", "0", adet, "TANE", "1", 0},
        // A box's barcode stands for the box and its multiplier.
        {"8690000000028", 0, cay, "-1", "0", koli, "KOLİ", "12", 0},
        // The stock code comes before another stock's barcode.
        {"8690000000035", 0, kodlu, "-1", "0", 0, nullptr, "1", 0},
        // A supplier's own code, for that supplier only.
        {"TDR-9", cari, cay, "-1", "0", adet, "TANE", "1", 0},
        {"TDR-9", 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        // Weight in grams, a count, an amount in hundredths.
        {ScaleLabel("2712345", "01250"), 0, peynir, "1.25", "0", kg, "KİLO", "1", 7},
        {ScaleLabel("2700077", "00003"), 0, simit, "3", "0", kg, "KİLO", "1", 7},
        {ScaleLabel("2854321", "01999"), 0, zeytin, "-1", "19.99", kg, "KİLO", "1", 7},
        // A mistyped check digit, a prefix the setting does not name, an item
        // no barcode names: nothing.
        {ScaleLabel("2712345", "01250").left(12) +
             QString::number((ScaleLabel("2712345", "01250").right(1).toInt() + 1) % 10),
         0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        {ScaleLabel("2912345", "01250"), 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        {ScaleLabel("2799999", "01250"), 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        {"YOK", 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        {"", 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
        // A typed code is a value, never a piece of the statement.
        {"' OR 1=1 --", 0, 0, "-1", "0", 0, nullptr, nullptr, 0},
    };
    // The cases share the data of one SetUp and only read it, so their order makes no difference.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kod.toStdString());
        // The procedure is built by hand, and anew for each case, so that @CARIID is left unset
        // where no supplier is meant and no value is carried over from the case before.
        auto sp = std::make_unique<TStoredProc>(conn.get());
        sp->SetProcedureName("SP_STOK_MAIN_FIND_ID;1");
        sp->Parameters.Refresh();
        sp->ParamByName("@KOD") = c.Kod;
        if (c.CariID != 0)
            sp->ParamByName("@CARIID") = c.CariID;
        sp->Open();
        // One row comes back even when nothing is found, with STOKID 0. A caller has to test the
        // id, not the record count.
        ASSERT_EQ(sp->RecordCount(), 1);
        EXPECT_EQ(sp->FieldByName("STOKID").AsLargeInt(), c.StokID);
        EXPECT_EQ(sp->FieldByName("MIKTAR").AsDecimal(), *TDecimal::Parse(c.Miktar));
        EXPECT_EQ(sp->FieldByName("TUTAR").AsDecimal(), *TDecimal::Parse(c.Tutar));
        EXPECT_EQ(sp->FieldByName("KODLEN").AsInteger(), c.KodLen);
        // The stock's columns are null when nothing was found. The loop must go on to the next
        // case here, because Carpan is a null pointer in these rows and must not reach Parse.
        if (c.StokID == 0) {
            EXPECT_TRUE(sp->FieldByName("STOKKODU").IsNull());
            continue;
        }
        // The row returns the stock's own code and not what was typed: TDR-9 and both barcodes
        // give CAY, and a scale label gives the code of the weighed stock.
        const QString kod = c.StokID == cay      ? "CAY"
                            : c.StokID == kodlu  ? "8690000000035"
                            : c.StokID == peynir ? "PEYNIR"
                            : c.StokID == simit  ? "SIMIT"
                                                 : "ZEYTIN";
        EXPECT_EQ(sp->FieldByName("STOKKODU").AsString(), kod);
        if (c.Birim) {
            EXPECT_EQ(sp->FieldByName("BIRIMID").AsLargeInt(), c.BirimID);
            EXPECT_EQ(sp->FieldByName("BIRIM").AsString(), QString::fromUtf8(c.Birim));
        }
        // This check also covers the stock whose unit is not compared: without an expected unit
        // the multiplier is still 1, never null or 0.
        EXPECT_EQ(sp->FieldByName("BIRIMCARPAN").AsDecimal(), *TDecimal::Parse(c.Carpan));
    }
    EXPECT_EQ(Open("SP_STOK_MAIN_FIND_ID;1", {{"@KOD", "CAY"}})->FieldByName("PLUNO").AsInteger(),
              7);
}

TEST_P(StokFind, WorkingKindsAndTheScaleSettingNarrowTheSearch) {
    // The stock is of kind D. "T,F" does not hold that letter and finds nothing, "T,D" matches on
    // its second entry, and an empty list does not filter at all.
    const struct {
        const char *Kinds;
        qint64 Found;
    } kinds[] = {{"T,F", 0}, {"T,D", cay}, {"D", cay}, {"", cay}};
    // The warehouse and order arguments are passed in all four rows, so the kind list is the only
    // thing that differs between a hit and a miss.
    for (const auto &k : kinds)
        EXPECT_EQ(Open("SP_STOK_MAIN_FIND_ID;1", {{"@KOD", "8690000000028"},
                                                  {"@CALISMASEKLIS", k.Kinds},
                                                  {"@DEPOID", 1},
                                                  {"@ISSIPARIS", true}})
                      ->FieldByName("STOKID")
                      .AsLargeInt(),
                  k.Found)
            << k.Kinds;
    // Without scale prefixes a label is a plain code no stock carries.
    conn->Exec("UPDATE TBL_SETTINGS SET VALUE = '' WHERE NAME = 'TERAZIBARKOD'").finish();
    // The same label gives the cheese stock while the setting reads 27,28, so the 0 here comes
    // from the emptied setting alone.
    EXPECT_EQ(Open("SP_STOK_MAIN_FIND_ID;1", {{"@KOD", ScaleLabel("2712345", "01250")}})
                  ->FieldByName("STOKID")
                  .AsLargeInt(),
              0);
}

TEST_P(StokFind, TheFastRowCarriesThePriceOfThePriceTypeInItsCurrency) {
    // The price has 21 significant digits, more than a double can hold, so a conversion to
    // floating point anywhere on the way would show in the comparisons below.
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", cay},
              {"@FIYATTIPID", satis},
              {"@DOVIZID", usd},
              {"@FIYAT", D("123456789012345.123456")}});
    // Without a price type the row falls back on the stock's own price of 2.50, which has no
    // currency, although a dollar price is already stored.
    auto own = Open("SP_STOK_MAIN_FAST_LIST;1", {{"@ID", cay}});
    ASSERT_EQ(own->RecordCount(), 1);
    EXPECT_EQ(own->FieldByName("FIYAT").AsDecimal(), *TDecimal::Parse("2.5"));
    EXPECT_TRUE(own->FieldByName("DOVIZID").IsNull());
    EXPECT_EQ(own->FieldByName("BIRIM").AsString(), "TANE");
    EXPECT_EQ(own->FieldByName("BIRIM2").AsString(), QString::fromUtf8("KOLİ"));
    EXPECT_EQ(own->FieldByName("BIRIMCARPAN2").AsDecimal(), TDecimal(12));
    EXPECT_EQ(own->FieldByName("ALISISKONTO").AsDecimal(), TDecimal(5));
    EXPECT_EQ(own->FieldByName("SATISISKONTO").AsDecimal(), *TDecimal::Parse("7.5"));
    EXPECT_EQ(own->FieldByName("TARTILI").AsString(), "H");
    EXPECT_EQ(own->FieldByName("PLUNO").AsInteger(), 7);
    EXPECT_EQ(own->FieldByName("BIRIMINDEX").AsInteger(), 0);

    // The price type picks the price and currency, while the barcode picks the unit: the box's
    // code moves BIRIMINDEX from 0 to 1 and leaves the price as stored.
    auto typed = Open("SP_STOK_MAIN_FAST_LIST;1",
                      {{"@ID", cay}, {"@FIYATTIPID", satis}, {"@BARKOD", "8690000000028"}});
    EXPECT_EQ(typed->FieldByName("FIYAT").AsDecimal(), *TDecimal::Parse("123456789012345.123456"));
    EXPECT_EQ(typed->FieldByName("DOVIZID").AsLargeInt(), usd);
    EXPECT_EQ(typed->FieldByName("BIRIMINDEX").AsInteger(), 1); // the box
    // A price type the stock has no price of gives none.
    EXPECT_TRUE(Open("SP_STOK_MAIN_FAST_LIST;1", {{"@ID", cay}, {"@FIYATTIPID", alis}})
                    ->FieldByName("FIYAT")
                    .IsNull());
    // Unlike the find procedure, this one returns no row at all for an unknown id.
    EXPECT_EQ(Open("SP_STOK_MAIN_FAST_LIST;1", {{"@ID", 999999}})->RecordCount(), 0);

    // The stock record and its price list by price type.
    auto main = Open("SP_STOK_MAIN_LIST;1", {{"@ID", cay}, {"@FIYATTIPID", satis}});
    ASSERT_EQ(main->RecordCount(), 1);
    EXPECT_EQ(main->FieldByName("FIYAT").AsDecimal(), *TDecimal::Parse("123456789012345.123456"));
    EXPECT_EQ(main->FieldByName("STOKKODU").AsString(), "CAY");
    EXPECT_EQ(main->FieldByName("BIRIM2").AsString(), QString::fromUtf8("KOLİ"));
    // The full record follows the same rule as the fast row: no price type, so the stock's own
    // price.
    EXPECT_EQ(Open("SP_STOK_MAIN_LIST;1", {{"@ID", cay}})->FieldByName("FIYAT").AsDecimal(),
              *TDecimal::Parse("2.5"));
    // This price may be added only now, since the check above needs the stock to have no purchase
    // price yet.
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", cay}, {"@FIYATTIPID", alis}, {"@FIYAT", D("24")}});
    // Two rows are the dollar sales price from the start of the test and the purchase price just
    // added; the stock's own price is not among them.
    EXPECT_EQ(Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", cay}})->RecordCount(), 2);
    auto fiyat = Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", cay}, {"@FIYATTIPID", alis}});
    ASSERT_EQ(fiyat->RecordCount(), 1);
    EXPECT_EQ(fiyat->FieldByName("FIYAT").AsDecimal(), TDecimal(24));
}

TEST_P(StokFind, TheUnitsCarryTheirMultipliersAndThePriceOfTheKind) {
    // Purchase: 25 a box of 12. Sales: 3.1 a piece. Without a kind: the
    // stock's own price of a piece.
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", cay}, {"@FIYATTIPID", alis}, {"@FIYAT", D("25")}});
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", cay}, {"@FIYATTIPID", satis}, {"@FIYAT", D("3.1")}});
    // The purchase type is priced per box, so a piece costs 25 / 12 = 2.083333, rounded to six
    // decimals. The sales type is priced per piece, so a box costs 3.1 x 12 = 37.2. With no kind
    // the stock's own 2.50 gives 2.5 x 12 = 30.
    const struct {
        const char *AlisSatis;
        const char *Piece, *Box;
    } kinds[] = {{"A", "2.083333", "25"}, {"S", "3.1", "37.2"}, {nullptr, "2.5", "30"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.AlisSatis ? k.AlisSatis : "-");
        // For the row without a kind the parameter is left out altogether instead of being passed
        // as a null or empty text.
        auto sp = k.AlisSatis ? Open("SP_STOK_BIRIM_LIST;1",
                                     {{"@STOKID", cay}, {"@ALISSATIS", k.AlisSatis}})
                              : Open("SP_STOK_BIRIM_LIST;1", {{"@STOKID", cay}});
        // The stock has two units, and the checks rely on the piece coming first and the box
        // second.
        ASSERT_EQ(sp->RecordCount(), 2);
        EXPECT_EQ(sp->FieldByName("ID").AsInteger(), 1);
        EXPECT_EQ(sp->FieldByName("BIRIMID").AsLargeInt(), adet);
        EXPECT_EQ(sp->FieldByName("BIRIM").AsString(), "TANE");
        EXPECT_EQ(sp->FieldByName("BIRIMCARPAN").AsDecimal(), TDecimal(1));
        EXPECT_EQ(sp->FieldByName("BIRIMFIYAT").AsDecimal(), *TDecimal::Parse(k.Piece));
        sp->Next();
        EXPECT_EQ(sp->FieldByName("BIRIMID").AsLargeInt(), koli);
        EXPECT_EQ(sp->FieldByName("BIRIMCARPAN").AsDecimal(), TDecimal(12));
        EXPECT_EQ(sp->FieldByName("BIRIMFIYAT").AsDecimal(), *TDecimal::Parse(k.Box));
    }
}

TEST(ScaleCode, TheLabelIsReadOnlyWithAKnownPrefixAndAValidCheckDigit) {
    // The same object is filled again by later calls, so its fields are compared right after the
    // first one.
    TScaleCode code;
    const QString label = ScaleLabel("2812345", "00500");
    // Blanks around the entries of the prefix list are ignored, and the second entry matches as
    // well as the first.
    ASSERT_TRUE(ParseScaleCode(" 27 , 28", label, code));
    EXPECT_EQ(code.ItemCode, "2812345");
    // The value is the bare number of the five digits, 00500 as 500; turning it into kilos or
    // money is not done at this step.
    EXPECT_EQ(code.Value, 500);
    // Entries longer than the prefix count by their first two characters.
    EXPECT_TRUE(ParseScaleCode("2800", label, code));
    EXPECT_FALSE(ParseScaleCode("", label, code));
    EXPECT_FALSE(ParseScaleCode("27", label, code));
    // Twelve digits without the check digit are refused, and so is a letter in its place, even
    // though the prefix is known.
    EXPECT_FALSE(ParseScaleCode("28", label.left(12), code));
    EXPECT_FALSE(ParseScaleCode("28", label.left(12) + "X", code));
}

STOK_KART_BACKENDS(StokFind);
} // namespace
