// Row editing on the touch sale's rows: the cells typed, the unit and price
// type, the row delete and its right, the row discount keys and the note.
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "tests/pos/SaleFixture.h"

namespace {
using namespace SaleCol;

class SaleEditing : public SaleDb {
protected:
    // The sale with rows sold by code, in order.
    TSale &Sold(std::initializer_list<const char *> ACodes) {
        TSale &s = NewSale();
        for (const char *code : ACodes)
            s.TypeCode(s.Rows.FirstEmptyCode(), QString::fromUtf8(code));
        return s;
    }
    // A value typed into a cell as the grid commits it.
    bool Type(int ACol, int ARow, const QString &AText) {
        QString value = AText;
        sale->iActiveRow = ARow;
        if (!sale->ValidateCell(ACol, ARow, value))
            return false;
        sale->Rows.SetText(ACol, ARow, value);
        return true;
    }
    QString Cell(int ACol, int ARow) const { return sale->Rows.Text(ACol, ARow); }
};

// Each rule of the cell validation, on a row of "KALEM" (3 a piece) and a
// weighed row of "BEYAZ PEYNİR" (100 a kilo).
TEST_P(SaleEditing, TheCellsTypedAndWhatTheyChange) {
    struct TCase {
        const char *Name;
        bool TutarFiyat;
        int Row, Col;
        const char *Typed;
        bool Taken;
        std::vector<std::pair<int, const char *>> Cells; // of the row, after
    } cases[] = {
        {"NoQuantityIsRefused", false, 1, Miktar, "0", false, {{Miktar, "1"}}},
        {"AnEmptyQuantityIsRefused", false, 1, Miktar, "", false, {{Miktar, "1"}}},
        {"AQuantityWorksTheRowOut", false, 1, Miktar, "4", true, {{Tutar, "12,00"}}},
        {"APriceAndItsBasePrice",
         false,
         1,
         Fiyat,
         "2,5",
         true,
         {{Fiyat, "2,5"}, {IlkFiyat, "2,5"}, {DovizKuru, "1"}, {Tutar, "2,50"}}},
        {"AnAmountSetsThePrice",
         false,
         1,
         Tutar,
         "9",
         true,
         {{Fiyat, "9"}, {Tutar, "9,00"}, {Miktar, "1"}}},
        {"AWeighedAmountSetsTheQuantity",
         false,
         2,
         Tutar,
         "250",
         true,
         {{Miktar, "2,5"}, {Fiyat, "100"}, {Tutar, "250,00"}}},
        {"AWeighedAmountSetsThePriceWhenAsked",
         true,
         2,
         Tutar,
         "50",
         true,
         {{Miktar, "1"}, {Fiyat, "50"}, {Tutar, "50,00"}}},
        {"AScanInThePriceSellsInANewRow", false, 1, Fiyat, "8690000000017", false, {{Fiyat, "3"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TTempHome own;
        WriteIni("DB", "TUTARFIYAT", c.TutarFiyat ? "1" : "0");
        Sold({"S006", "2700021"});
        ASSERT_EQ(Cell(StokID, 2).toLongLong(), peynir);
        EXPECT_EQ(Type(c.Col, c.Row, QString::fromUtf8(c.Typed)), c.Taken);
        for (const auto &[col, text] : c.Cells)
            EXPECT_EQ(Cell(col, c.Row), QString::fromUtf8(text))
                << SaleColumnDefs()[size_t(col)].Name;
        // The scan went into the next empty row.
        if (QLatin1String(c.Name) == QLatin1String("AScanInThePriceSellsInANewRow"))
            EXPECT_EQ(Cell(StokID, 3).toLongLong(), cay);
    }
}

// A new price type reprices every row from its price list by the row's unit
// multiplier; a stock without a price of the type keeps its own.
TEST_P(SaleEditing, APriceTypeRepricesEveryRow) {
    TSale &s = Sold({"S001", "8690000000024", "S006"});
    s.ChangePriceType(QString::number(toptan));
    EXPECT_EQ(s.FiyatTipAdi, "TOPTAN");
    EXPECT_EQ(Cell(Fiyat, 1), "9");
    EXPECT_EQ(Cell(Fiyat, 2), "108");
    EXPECT_EQ(Cell(Fiyat, 3), "3");
    EXPECT_EQ(s.Totals.Toplam, TDecimal(120));
}

// "S.Sil" on the empty row below the items takes the last item; a saved row
// is kept marked deleted and counts no more; the last item leaves an empty
// document. Without the right an authorised password is asked.
TEST_P(SaleEditing, DeletingRows) {
    TSale &s = Sold({"S001", "S006", "S003"});
    s.Rows.SetText(ID, 2, "77"); // a saved row
    TAuthorizedPasswordScope password([](const QString &) { return false; });
    s.iActiveRow = 4;
    s.DeleteRow(true);
    EXPECT_EQ(prompt.Scripted().Messages(),
              QStringList{QString::fromUtf8("Satır Silme Yetkiniz Yok.!")});
    EXPECT_EQ(FilledRows().size(), 3);

    TAuthorizedPasswordScope granted([](const QString &) { return true; });
    s.iActiveRow = 4;
    s.DeleteRow(true); // the empty row: the last item goes
    EXPECT_EQ(granted.Asked(), QStringList{"HIZLISATISSATIRSILYETKI"});
    EXPECT_EQ(FilledRows(), (QStringList{"S001|1|10", "S006|1|3"}));
    s.iActiveRow = 2;
    s.DeleteRow(false); // the saved row: marked, kept, not counted
    ASSERT_EQ(FilledRows().size(), 2);
    EXPECT_EQ(Cell(IsDelete, 2), "1");
    EXPECT_EQ(s.Totals.Toplam, TDecimal(10));
    s.iActiveRow = 1;
    s.DeleteRow(false);
    // Only the saved row is left, hidden, for the posting to delete.
    EXPECT_EQ(FilledRows(), QStringList{"S006|1|3"});
    EXPECT_TRUE(s.Rows.IsDeleted(1));
    EXPECT_EQ(s.Totals.Toplam, TDecimal());

    TSale &one = Sold({"S006"});
    one.iActiveRow = 1;
    one.DeleteRow(false);
    EXPECT_TRUE(FilledRows().isEmpty());
    EXPECT_EQ(one.Rows.RowCount(), 11);
    EXPECT_EQ(one.Totals.Toplam, TDecimal());
}

// A temporary row a merged item left goes when it is still empty; "Satır
// Ekle" puts an empty row before the active one.
TEST_P(SaleEditing, RowsInsertedAndTheMergedItemsRowRemoved) {
    Setting("HIZLISATISMIKTARBIRLESTIRME", "0");
    TSale &s = Sold({"S001", "S001"});
    ASSERT_EQ(view.Timers, QStringList{"tmrSatirSil:2"});
    const int before = s.Rows.RowCount();
    s.RemoveTemporaryRow(2);
    EXPECT_EQ(s.Rows.RowCount(), before - 1);
    EXPECT_EQ(FilledRows(), QStringList{"S001|2|10"});
    s.iActiveRow = 1;
    s.InsertRowBefore();
    EXPECT_FALSE(s.Rows.IsFilled(1));
    EXPECT_EQ(Cell(StokKodu, 2), "S001");
    EXPECT_EQ(Cell(No, 2), "2");
}

// The row discount keys: refused under automatic promotions and on a row
// without an item, else the panel on the row. The note replaces an earlier
// one.
TEST_P(SaleEditing, DiscountKeysAndTheNote) {
    TSale &s = Sold({"S006"});
    s.iActiveRow = 1;
    s.RowDiscountKey(true);
    EXPECT_EQ(prompt.Scripted().LastMessage(), QString::fromUtf8("Manuel Promosyon Yapılamaz.!"));
    Setting("HIZLISATISPROMOSYON", "1");
    TSale &manual = Sold({"S006"});
    manual.iActiveRow = 2;
    manual.RowDiscountKey(false);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QString::fromUtf8("Lütfen Ürünün Bulunduğu Satırı Seçiniz.!"));
    manual.iActiveRow = 1;
    manual.RowDiscountKey(false);
    EXPECT_EQ(view.DiscountPanel, "1:TL");

    manual.ApplyNote(1, manual.NoteCaption(1), "KIRMIZI");
    manual.ApplyNote(1, manual.NoteCaption(1), "MAVİ");
    EXPECT_EQ(Cell(StokAdi, 1), QString::fromUtf8("KALEM MAVİ"));
    EXPECT_EQ(Cell(Aciklama, 1), QString::fromUtf8("MAVİ"));
}

// Features chosen when the item is sold and again on the row: the price and
// the name follow the ticked ones.
TEST_P(SaleEditing, FeaturesOnTheRow) {
    auto both = std::make_shared<TStokOzellikList>();
    both->AddOzellik(1, QString::fromUtf8("EKSTRA PEYNİR"), TDecimal(5));
    both->AddOzellik(2, QStringLiteral("SUCUK"), TDecimal(7));
    view.PickAnswer = both;
    TSale &s = Sold({"S005"});
    EXPECT_EQ(Cell(Fiyat, 1), "62");
    EXPECT_EQ(Cell(StokAdi, 1), QString::fromUtf8("PİZZA\r\nEKSTRA PEYNİR-SUCUK"));
    auto one = std::make_shared<TStokOzellikList>();
    one->AddOzellik(2, QStringLiteral("SUCUK"), TDecimal(7));
    view.PickAnswer = one;
    ASSERT_TRUE(s.ChangeFeatures(1));
    EXPECT_EQ(view.Picked.get(), both.get());
    EXPECT_EQ(Cell(Fiyat, 1), "57");
    EXPECT_EQ(Cell(StokAdi, 1), QString::fromUtf8("PİZZA\r\nSUCUK"));
    EXPECT_FALSE(s.ChangeFeatures(2)); // an empty row has none
}

// The shortcut key's price change: the company setting, the stock card's
// browse right and the right or an authorised password, then the card.
TEST_P(SaleEditing, TheShortcutPriceChangeAndItsRefusals) {
    TSale &s = NewSale();
    s.ShortcutPriceChange(kalem);
    EXPECT_EQ(prompt.Scripted().LastMessage(), SaleTexts::KisayolFiyatAyari);
    Setting("HIZLISATISKISAYOLFIYAT", "1");
    TSale &again = NewSale();
    again.ShortcutPriceChange(kalem);
    EXPECT_EQ(prompt.Scripted().LastMessage(),
              QString::fromUtf8("Stok Tanımlarını Görme Yetkiniz Yok.!"));
    EXPECT_EQ(view.QuickCard, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaleEditing, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
