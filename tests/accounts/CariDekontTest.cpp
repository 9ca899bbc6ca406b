/*
 * Checks the money arithmetic behind an account note, the check made before it is saved and the
 * code a new note gets, all without a database. The handler functions take the panel's four
 * amounts as one TTutar and return a new one in which debit or credit, rate and currency amount
 * agree again. ReopenedRate() goes the other way, from stored amounts back to a rate. Both rest on
 * rounded decimals, so TDecimal's own multiplication and division are tested here as well.
 */
#include "accounts/CariDekont.h"

#include <gtest/gtest.h>

namespace {
using namespace CariDekont;

// value() throws on a text that does not parse, so a mistyped constant fails its test instead of
// being compared as some number.
TDecimal D(const char *AText) {
    return TDecimal::Parse(QString::fromLatin1(AText)).value();
}

// Puts all four amounts into one failure message as debit / credit @ rate = currency amount, so a
// mismatch in one field can be judged against the other three.
std::string Text(const TTutar &A) {
    return (A.Borc.ToString() + " / " + A.Alacak.ToString() + " @ " + A.DovizKuru.ToString() +
            " = " + A.DovizTutari.ToString())
        .toStdString();
}

// Each handler of the note panel from the amounts the panel holds when it runs.
TEST(CariDekontArithmetic, TheHandlersKeepTheLiraAndTheCurrencySidesTogether) {
    enum THandler { Borc, Alacak, DovizTutari, Doviz };
    // Before already holds the edited field's new value, next to amounts that may be stale. With a
    // debit of 300, a rate of 31.25 and a currency amount of 10, the currency handler replaces the
    // 300 with 10 * 31.25 = 312.50.
    struct TCase {
        const char *Name;
        THandler Handler;
        TTutar Before;
        // Left null for the other handlers; D() reads it in the Doviz branch alone.
        const char *Kur; // the chosen currency's rate, for Doviz
        TTutar After;
    };
    // Amounts stand in the order debit, credit, rate, currency amount. The sign of the currency
    // amount picks the side: -50 * 32.5 = -1625 clears the debit and becomes a credit of 1625.
    // Halves go outward: 0.05 / 2 = 0.025 gives 0.03, and -0.01 * 1.5 = -0.015 gives a credit of
    // 0.02.
    const std::vector<TCase> cases{
        {"debit at rate 0 sets the rate to 1",
         Borc,
         {D("100"), D("7"), D("0"), D("3")},
         nullptr,
         {D("100"), D("0"), D("1"), D("100")}},
        {"a negative rate counts as 1 too",
         Alacak,
         {D("0"), D("40"), D("-2"), D("0")},
         nullptr,
         {D("0"), D("40"), D("1"), D("-40")}},
        {"a negative currency amount is a credit",
         DovizTutari,
         {D("12"), D("0"), D("32.5"), D("-50")},
         nullptr,
         {D("0"), D("1625.00"), D("32.5"), D("-50")}},
        {"a rate changed after the currency amount",
         DovizTutari,
         {D("300"), D("0"), D("31.25"), D("10")},
         nullptr,
         {D("312.50"), D("0"), D("31.25"), D("10")}},
        {"credit divided by the rate, negative",
         Alacak,
         {D("5"), D("100"), D("3"), D("0")},
         nullptr,
         {D("0"), D("100"), D("3"), D("-33.33")}},
        {"a half cent of currency rounds away from zero",
         Borc,
         {D("0.05"), D("0"), D("2"), D("0")},
         nullptr,
         {D("0.05"), D("0"), D("2"), D("0.03")}},
        {"and so does a negative one",
         Alacak,
         {D("0"), D("0.05"), D("2"), D("0")},
         nullptr,
         {D("0"), D("0.05"), D("2"), D("-0.03")}},
        {"a half cent of lira rounds away from zero",
         DovizTutari,
         {D("0"), D("0"), D("1.5"), D("-0.01")},
         nullptr,
         {D("0"), D("0.02"), D("1.5"), D("-0.01")}},
        {"a chosen currency brings its rate",
         Doviz,
         {D("2"), D("0"), D("1"), D("2")},
         "32.5",
         {D("65.00"), D("0"), D("32.5"), D("2")}},
        {"a chosen currency without a rate counts as 1",
         Doviz,
         {D("0"), D("0"), D("5"), D("-8")},
         "0",
         {D("0"), D("8"), D("1"), D("-8")}},
    };
    for (const TCase &c : cases) {
        TTutar after;
        switch (c.Handler) {
        case Borc:
            after = BorcChanged(c.Before);
            break;
        case Alacak:
            after = AlacakChanged(c.Before);
            break;
        case DovizTutari:
            after = DovizTutariChanged(c.Before);
            break;
        case Doviz:
            after = DovizChosen(c.Before, D(c.Kur));
            break;
        }
        EXPECT_EQ(after.Borc, c.After.Borc) << c.Name << ": " << Text(after);
        EXPECT_EQ(after.Alacak, c.After.Alacak) << c.Name << ": " << Text(after);
        EXPECT_EQ(after.DovizKuru, c.After.DovizKuru) << c.Name << ": " << Text(after);
        EXPECT_EQ(after.DovizTutari, c.After.DovizTutari) << c.Name << ": " << Text(after);
    }
}

// The rate is the lira amount over the currency amount, without signs, to four decimals: a credit
// of 100 against +3 still gives 33.3333. A currency amount of 0 gives rate 1. Rounding may end at
// 0: 1 / 20000 = 0.00005 becomes 0.0001, but 1 / 30000 becomes 0 and is not raised to 1.
TEST(CariDekontArithmetic, AReopenedNoteWorksItsRateBack) {
    struct TCase {
        const char *Borc, *Alacak, *DovizTutari, *Kur;
    };
    for (const TCase &c : std::vector<TCase>{{"1625", "0", "50", "32.5"},
                                             {"0", "1625", "-50", "32.5"},
                                             {"100", "0", "0", "1"},
                                             {"0", "100", "3", "33.3333"},
                                             {"0", "200", "3", "66.6667"},
                                             {"1", "0", "20000", "0.0001"},
                                             {"1", "0", "-30000", "0"}}) {
        EXPECT_EQ(ReopenedRate(D(c.Borc), D(c.Alacak), D(c.DovizTutari)), D(c.Kur))
            << c.Borc << " " << c.Alacak << " " << c.DovizTutari;
    }
}

TEST(CariDekontArithmetic, MultiplyAndDivideRoundHalvesAwayFromZero) {
    struct TCase {
        const char *A, *B;
        int Decimals;
        const char *Product, *Quotient;
    };
    // 2.5 * 0.1 = 0.25 tells the rounding modes apart, since rounding to even would give 0.2. The
    // long product has 18 significant digits, more than a double can hold.
    for (const TCase &c : std::vector<TCase>{
             {"2.5", "0.1", 1, "0.3", "25.0"},
             {"-2.5", "0.1", 1, "-0.3", "-25.0"},
             {"1", "3", 4, "3.0000", "0.3333"},
             {"-2", "3", 4, "-6.0000", "-0.6667"},
             {"123456789012345.123456", "32.5", 2, "4012345642901216.51", "3798670431149.08"},
             {"7", "0", 2, "0.00", "0.00"},
         }) {
        EXPECT_EQ(TDecimal::Multiply(D(c.A), D(c.B), c.Decimals), D(c.Product))
            << c.A << " * " << c.B;
        // A division that yields no value counts as zero here, which is what the row dividing 7 by
        // 0 expects.
        EXPECT_EQ(TDecimal::Divide(D(c.A), D(c.B), c.Decimals).value_or(TDecimal()), D(c.Quotient))
            << c.A << " / " << c.B;
    }
}

TEST(CariDekontSave, TheChecksRefuseInTheirOrder) {
    struct TCase {
        const char *Kod, *Borc, *Alacak;
        QString Refusal;
    };
    const QString kod = QStringLiteral("Belge Kodu Girilmemiş.!");
    const QString negative = QStringLiteral("Borç yada Alacak Sıfırdan Küçük Olamaz.!");
    const QString none = QStringLiteral("Borç ve Alacak Bilgisi Girilmemiş.!");
    const QString both =
        QStringLiteral("Borç yada Alacak Bilgisinden Yanlızca Birisi Girilmelidir.!");
    // Rows break several rules at once to fix the order: the blank code wins over the negative
    // debit beside it, and -1 with 5 is reported as negative, not as both sides filled. An empty
    // refusal means the note may be saved.
    for (const TCase &c : std::vector<TCase>{{"  ", "-1", "5", kod},
                                             {"CD_1", "-1", "5", negative},
                                             {"CD_1", "5", "-0.01", negative},
                                             {"CD_1", "0", "0", none},
                                             {"CD_1", "5", "5", both},
                                             {"CD_1", "5", "0", QString()},
                                             {"CD_1", "0", "0.01", QString()}}) {
        EXPECT_EQ(SaveRefusal(QString::fromLatin1(c.Kod), D(c.Borc), D(c.Alacak)), c.Refusal)
            << c.Kod << " " << c.Borc << " " << c.Alacak;
    }
}

// Day, month, hour, minute and second are padded to two digits: 7 March 2026, 09:05:04 becomes
// 07032026 followed by 090504.
TEST(CariDekontSave, ANewNoteIsCodedByTheDateAndTimeWithoutSeparators) {
    // The tests run with the Turkish regional settings.
    EXPECT_EQ(NewNoteCode(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))),
              QStringLiteral("CD_07032026090504"));
    EXPECT_EQ(NewNoteCode(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))),
              QStringLiteral("CD_31122025235958"));
}
} // namespace
