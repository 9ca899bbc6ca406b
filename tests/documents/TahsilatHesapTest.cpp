// The collection dialog's arithmetic without its window: entries capped at
// what is left for the row, in the local and a foreign currency, the change,
// a card row's commission, the balance put on a kind, the checks of "Tamam"
// and the payment kind the register is told.
#include "documents/invoices/TahsilatHesap.h"
#include "tests/support/Decimals.h"

#include <gtest/gtest.h>

namespace {
// Checks the arithmetic of splitting an invoice total over payment rows, with no window or
// database. The helper builds a calculation from a total and a currency rate, with two "N" rows at
// indexes 0 and 1 and one "K" row at index 2, and the tests address rows by those indexes. Each
// test feeds it entries or a balance transfer, then reads back the row amounts and the totals
// derived from them. Results depend on the order of entries, since an accepted entry changes what
// is left for the next.
TTahsilatHesap Hesap(const char *AToplam, const char *AKur = "1") {
    TTahsilatHesap h;
    h.FaturaToplam = DecimalOf(AToplam);
    h.DovizKuru = DecimalOf(AKur);
    for (const auto &[tip, id] : {std::pair{"N", 1}, std::pair{"N", 2}, std::pair{"K", 7}}) {
        TTahsilatSatir s;
        s.Tip = QLatin1String(tip);
        s.FinansTipID = id;
        h.Satirlar.push_back(s);
    }
    return h;
}

// Compares at two decimals, so 40 / 30 matches "1.33" although the quotient does not end.
QString D(const TDecimal &AValue) {
    return AValue.ToString(2);
}

// The cap for a row is what is left plus what that row already holds. After 100 on row 0 nothing
// is left, yet retyping 80 there is accepted and frees 20, while 5 on the empty row 1 is refused.
TEST(TahsilatHesap, EntriesAreCappedAtWhatIsLeftForTheRow) {
    const struct {
        const char *Name;
        const char *Toplam, *Kur;
        std::vector<std::pair<size_t, const char *>> Entries; // row, typed
        std::vector<bool> Accepted;
        // per row: tendered, currency amount, applied
        std::vector<std::tuple<const char *, const char *, const char *>> Rows;
        // The change is the tendered sum less the applied sum. At rate 30, entries of 2 and 5
        // tender 60 + 150 = 210 against a total of 100, so 110 goes back.
        const char *Kalan, *ParaUstu;
    } cases[] = {
        {"cash over the total gives change",
         "100",
         "1",
         {{0, "150"}},
         {true},
         {{"150.00", "100.00", "100.00"}, {"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}},
         "0.00",
         "50.00"},
        {"a foreign currency at 30",
         "100",
         "30",
         {{0, "2"}, {1, "5"}},
         {true, true},
         {{"60.00", "2.00", "60.00"}, {"150.00", "1.33", "40.00"}, {"0.00", "0.00", "0.00"}},
         "0.00",
         "110.00"},
        {"a second entry on a row is limited by its own earlier amount",
         "100",
         "1",
         {{0, "100"}, {0, "80"}},
         {true, true},
         {{"80.00", "80.00", "80.00"}, {"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}},
         "20.00",
         "0.00"},
        {"nothing left refuses an empty row",
         "100",
         "1",
         {{0, "100"}, {1, "5"}},
         {true, false},
         {{"100.00", "100.00", "100.00"}, {"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}},
         "0.00",
         "0.00"},
        {"split over cash and card",
         "99.99",
         "1",
         {{0, "33.33"}, {2, "70"}},
         {true, true},
         {{"33.33", "33.33", "33.33"}, {"0.00", "0.00", "0.00"}, {"70.00", "66.66", "66.66"}},
         "0.00",
         "3.34"},
        {"a rate that is not above 0 counts as 1",
         "10",
         "0",
         {{0, "4"}},
         {true},
         {{"4.00", "4.00", "4.00"}, {"0.00", "0.00", "0.00"}, {"0.00", "0.00", "0.00"}},
         "6.00",
         "0.00"},
    };
    for (const auto &c : cases) {
        TTahsilatHesap h = Hesap(c.Toplam, c.Kur);
        // Accepted is read by the entry's index, so both lists of a case need the same length.
        for (size_t i = 0; i < c.Entries.size(); ++i)
            EXPECT_EQ(h.Gir(c.Entries[i].first, DecimalOf(c.Entries[i].second)), c.Accepted[i])
                << c.Name << " entry " << i;
        for (size_t r = 0; r < c.Rows.size(); ++r) {
            const auto &[tutar, doviz, uygulanan] = c.Rows[r];
            EXPECT_EQ(D(h.Satirlar[r].Tutar), tutar) << c.Name << " row " << r;
            // With a rate of 0 the currency amount is not compared, so the table's middle value
            // has no effect in that case.
            if (!DecimalOf(c.Kur).IsZero())
                EXPECT_EQ(D(h.Satirlar[r].DovizTutari), doviz) << c.Name << " row " << r;
            EXPECT_EQ(D(h.Satirlar[r].Uygulanan), uygulanan) << c.Name << " row " << r;
        }
        EXPECT_EQ(D(h.Kalan()), c.Kalan) << c.Name;
        EXPECT_EQ(D(h.ParaUstu()), c.ParaUstu) << c.Name;
        // Compared unrounded: change never counts as collected.
        EXPECT_EQ(h.TahsilatToplami(), h.FaturaToplam - h.Kalan()) << c.Name;
    }
}

// The commission is taken out of the amount, not added on top: amount * rate / (100 + rate). For
// 68 at 2.5 that is 170 / 102.5 = 1.66, and for 1000 at 12 it is 12000 / 112 = 107.14.
TEST(TahsilatHesap, ACardRowsCommissionIsHeldInItsAmount) {
    const struct {
        const char *Toplam, *Oran, *Komisyon;
    } cases[] = {{"102.50", "2.5", "2.50"},
                 {"68", "2.5", "1.66"},
                 {"100", "0", "0.00"},
                 {"1000", "12", "107.14"}};
    for (const auto &c : cases) {
        TTahsilatHesap h = Hesap(c.Toplam);
        h.TaksitSec(2, {3, DecimalOf(c.Oran)});
        ASSERT_TRUE(h.BakiyeAktar(QStringLiteral("K")));
        EXPECT_EQ(D(h.Satirlar[2].Uygulanan), D(DecimalOf(c.Toplam))) << c.Toplam;
        EXPECT_EQ(D(h.Satirlar[2].KomisyonTutari), c.Komisyon) << c.Toplam;
        EXPECT_EQ(D(h.KomisyonToplami()), c.Komisyon) << c.Toplam;
        EXPECT_EQ(h.Satirlar[2].TaksitSayisi, 3);
        // The grand total equals the collected total because the commission is already inside it.
        EXPECT_EQ(h.GenelToplam(), h.TahsilatToplami());
    }
}

TEST(TahsilatHesap, TheBalanceGoesOnTheFirstRowOfTheKindInTheLocalCurrency) {
    TTahsilatHesap h = Hesap("100", "30");
    h.Gir(1, DecimalOf("1")); // 30 on the second cash row
    ASSERT_EQ(h.BakiyeAktar(QStringLiteral("N")), std::optional<size_t>(0));
    // The transfer is in local money, unlike a typed entry, which is multiplied by the rate: 100 -
    // 30 leaves 70, held as 70 / 30 = 2.33 in the currency.
    EXPECT_EQ(D(h.Satirlar[0].Tutar), "70.00");
    EXPECT_EQ(D(h.Satirlar[0].Uygulanan), "70.00");
    EXPECT_EQ(D(h.Satirlar[0].DovizTutari), "2.33");
    EXPECT_EQ(D(h.Kalan()), "0.00");
    // Nothing left: the row is found and nothing changes.
    ASSERT_EQ(h.BakiyeAktar(QStringLiteral("K")), std::optional<size_t>(2));
    EXPECT_TRUE(h.Satirlar[2].Tutar.IsZero());
    // A kind without a row.
    TTahsilatHesap cashOnly = Hesap("10");
    // The "K" row was added last, so this leaves only the two "N" rows.
    cashOnly.Satirlar.pop_back();
    EXPECT_FALSE(cashOnly.BakiyeAktar(QStringLiteral("K")));
}

TEST(TahsilatHesap, TheChecksOfTamamAndThePaymentKind) {
    TTahsilatHesap h = Hesap("50");
    EXPECT_EQ(h.Kontrol(), TTahsilatHesap::TKontrol::Eksik);
    EXPECT_EQ(h.OdemeTipi(), -1);
    h.Gir(2, DecimalOf("49.99"));
    EXPECT_EQ(h.Kontrol(), TTahsilatHesap::TKontrol::Eksik);
    // Only the card row holds money here, which gives 1; the cent of cash added next turns the
    // kind to 0 although the card still carries 49.99.
    EXPECT_EQ(h.OdemeTipi(), 1);
    h.Gir(1, DecimalOf("0.01"));
    EXPECT_EQ(h.Kontrol(), TTahsilatHesap::TKontrol::Tamam);
    EXPECT_EQ(h.OdemeTipi(), 0);
    // A negative amount on a type is refused however the total stands.
    TTahsilatHesap n = Hesap("10");
    n.Gir(0, DecimalOf("20"));
    // Set on the field directly, bypassing the entry method. Row 0 already covers the total of 10,
    // so the result cannot come from a shortfall.
    n.Satirlar[1].Tutar = DecimalOf("-5");
    EXPECT_EQ(n.Kontrol(), TTahsilatHesap::TKontrol::Negatif);
}
} // namespace
