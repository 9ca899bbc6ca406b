// The register movement file's lines byte for byte, from receipts of our own.
#include "core/outside/RegisterFiles.h"
#include "core/text/Codec.h"
#include "documents/invoices/HareketDosyasi.h"
#include "tests/support/Decimals.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Checks that receipts turn into the fixed-width lines of a register's movement file, that an
// existing file is carried on, and that the file names follow from the day and the register. Two
// small builders make a receipt out of text amounts; a test hands it to THareketDosyasi through
// FisEkle and reads the result from Satirlar or Bytes. Line numbers run through the whole file, so
// Oku has to come before FisEkle when there are lines to continue. The expected lines are written
// out as literals, so a change of width, padding or order fails the comparison.
THareketSatiri Satir(int APlu, int ADept, const char *AMiktar, const char *AFiyat,
                     const char *AIndirim = "0", const char *APlasiyer = "",
                     const char *ACarpan = "1") {
    THareketSatiri s;
    s.PluNo = APlu;
    s.DeptNo = ADept;
    // A quantity above 99.999 is written in chunks, each with its own rounded amount: 250 at 3
    // gives 99.999 twice, 299.997 rounded to 30000, and 50.002 with 150.006 rounded to 15001.
    s.Miktar = DecimalOf(AMiktar);
    // Base units in one sold unit. The quantity is multiplied by it and the price divided by it.
    s.BirimCarpan = DecimalOf(ACarpan);
    s.BirimFiyati = DecimalOf(AFiyat);
    s.IndirimTutari = DecimalOf(AIndirim);
    s.PlasiyerKodu = QString::fromUtf8(APlasiyer);
    return s;
}

// The total is handed in, not added up from the rows, so a caller works it out: 2 x 12.50 - 2.50 +
// 1.5 x 40 = 82.50.
THareketFisi Fis(const char *AKod, const char *AToplam, QList<THareketSatiri> ASatirlar) {
    THareketFisi f;
    // The FIS line has four places for this, so it appears there as ADMI.
    f.KasiyerKodu = QStringLiteral("ADMIN");
    f.BelgeKodu = QString::fromUtf8(AKod);
    f.Tarih = QStringLiteral("10.03.2026");
    f.Saat = QStringLiteral("14:05:09");
    f.Satirlar = std::move(ASatirlar);
    // The TOP line carries this value as it stands. In the chunked case the lines less the
    // discount come to 74501, yet TOP shows 74500.
    f.ToplamTutar = DecimalOf(AToplam);
    // Appears as 05 in the KRD line of a sale without collections; a K collection brings its own
    // number instead.
    f.AcikKrediNo = 5;
    f.CariKodu = QStringLiteral("C001");
    return f;
}

TEST(MovementFileLines, ReceiptsByteForByte) {
    struct Case {
        const char *name;
        THareketFisi fis;
        QStringList lines;
    };
    // A line is a prefix of 15 characters, a field of 12, a comma and another field of 12. Amounts
    // are in hundredths, aligned right. SAT holds six places of quantity, six of PLU, the
    // department and the amount before discount, which is why 2 x 12.50 shows 2500 and the 2.50
    // follows in IND.
    std::vector<Case> cases;

    // Two lines, the first with a discount and a salesman; no collection, so
    // the sale goes on the credit type without a bank.
    cases.push_back({"sale of two lines",
                     Fis("SF-000123", "82.50",
                         {Satir(12, 3, "2", "12.50", "2.50", "P01"), Satir(345, 1, "1.5", "40")}),
                     {
                         "1,00001,01,FIS,007     ADMI,000123      ",
                         "1,00002,03,TAR,10.03.2026  ,14:05:09    ",
                         "1,00003,04,SAT, 2.000000012,03      2500",
                         "1,00004,06,IND,SNS      %  ,         250",
                         "1,00005,20,STC,007     0P01,            ",
                         "1,00006,04,SAT, 1.500000345,01      6000",
                         "1,00007,08,TOP,            ,        8250",
                         "1,00008,10,KRD,          05,        8250",
                         "1,00009,10,SON,        C001,            ",
                     }});

    // A return without a collection is paid back in cash; a code of 15
    // characters is split at the twelfth.
    THareketFisi iade = Fis("7", "10", {Satir(1, 1, "1", "10")});
    // Turns the payment line from KRD to NAK; the amounts stay positive, as in a sale.
    iade.Iade = true;
    iade.CariKodu = QStringLiteral("ABCDEFGHIJKLMNO");
    cases.push_back({"return",
                     iade,
                     {
                         "1,00001,01,FIS,007     ADMI,000007      ",
                         "1,00002,03,TAR,10.03.2026  ,14:05:09    ",
                         "1,00003,04,SAT, 1.000000001,01      1000",
                         "1,00004,08,TOP,            ,        1000",
                         "1,00005,09,NAK,            ,        1000",
                         "1,00006,10,SON,ABCDEFGHIJKL,MNO         ",
                     }});

    // The default account's sale names no customer; the cashier's code is
    // padded with zeros to four.
    THareketFisi varsayilan = Fis("A1B2C3D4E5", "3.33", {Satir(7, 2, "1", "3.33")});
    // Wins over the customer code, which Fis has already set to C001: both fields of the SON line
    // stay blank.
    varsayilan.VarsayilanCari = true;
    varsayilan.KasiyerKodu = QStringLiteral("AB");
    // Only the digits of the document code reach the FIS line, padded to six, so A1B2C3D4E5
    // becomes 012345.
    cases.push_back({"default account",
                     varsayilan,
                     {
                         "1,00001,01,FIS,007     00AB,012345      ",
                         "1,00002,03,TAR,10.03.2026  ,14:05:09    ",
                         "1,00003,04,SAT, 1.000000007,02       333",
                         "1,00004,08,TOP,            ,         333",
                         "1,00005,10,KRD,          05,         333",
                         "1,00006,10,SON,            ,            ",
                     }});

    // 25 boxes of ten at 30 a box: 250 base units at 3, in chunks of 99.999;
    // the discount after the first chunk only, the salesman after each.
    cases.push_back({"above the chunk size",
                     Fis("9", "745", {Satir(88, 4, "25", "30", "5", "12345", "10")}),
                     {
                         "1,00001,01,FIS,007     ADMI,000009      ",
                         "1,00002,03,TAR,10.03.2026  ,14:05:09    ",
                         "1,00003,04,SAT,99.999000088,04     30000",
                         "1,00004,06,IND,SNS      %  ,         500",
                         "1,00005,20,STC,007     1234,            ",
                         "1,00006,04,SAT,99.999000088,04     30000",
                         "1,00007,20,STC,007     1234,            ",
                         "1,00008,04,SAT,50.002000088,04     15001",
                         "1,00009,20,STC,007     1234,            ",
                         "1,00010,08,TOP,            ,       74500",
                         "1,00011,10,KRD,          05,       74500",
                         "1,00012,10,SON,        C001,            ",
                     }});

    // The increase of the invoice as a line of its own; the collections as
    // the database lists them, a row without an amount writing nothing.
    THareketFisi arttirim = Fis("12", "83.75", {Satir(3, 1, "4", "20")});
    // Becomes a SAT line of quantity 1, PLU 0 and department 1. Its quantity is padded with a
    // zero, 01.000, where an item's is padded with a space.
    arttirim.ArttirimTutari = DecimalOf("3.75");
    // N gives a NAK line and K a KRD line with the row's number. The X row writes nothing although
    // it has an amount; the rows written make up the total, 50 + 33.75 = 83.75.
    arttirim.Odemeler = {{QStringLiteral("N"), 0, DecimalOf("50")},
                         {QStringLiteral("K"), 3, DecimalOf("0")},
                         {QStringLiteral("K"), 4, DecimalOf("33.75")},
                         {QStringLiteral("X"), 9, DecimalOf("1")}};
    cases.push_back({"increase and collections",
                     arttirim,
                     {
                         "1,00001,01,FIS,007     ADMI,000012      ",
                         "1,00002,03,TAR,10.03.2026  ,14:05:09    ",
                         "1,00003,04,SAT, 4.000000003,01      8000",
                         "1,00004,04,SAT,01.000000000,01       375",
                         "1,00005,08,TOP,            ,        8375",
                         "1,00006,09,NAK,            ,        5000",
                         "1,00007,10,KRD,          04,        3375",
                         "1,00008,10,SON,        C001,            ",
                     }});

    for (const Case &c : cases) {
        // A new object for each case, because numbering runs on within one and every expected list
        // starts at 00001.
        THareketDosyasi dosya(QStringLiteral("7"));
        dosya.FisEkle(c.fis);
        EXPECT_EQ(dosya.Satirlar(), c.lines) << c.name;
        // Tests the literals as well: one typed a character short could otherwise agree with
        // equally short output.
        for (const QString &line : dosya.Satirlar())
            EXPECT_EQ(line.size(), 40) << c.name << ": " << line.toStdString();
    }
}

// The text has six places, three of them decimals. 99.999 fills them and 100.000 would need seven,
// hence the chunks. A half goes up: 0.0005 gives 0.001.
TEST(MovementFileLines, QuantitiesAsTheFilesWriteThem) {
    const struct {
        const char *in;
        const char *out;
    } cases[] = {{"2.5", " 2.500"}, {"99.999", "99.999"}, {"0.0005", " 0.001"},
                 {"10", "10.000"},  {"0.1234", " 0.123"}, {"1.2", " 1.200"}};
    for (const auto &c : cases)
        EXPECT_EQ(HareketMiktarMetni(DecimalOf(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MovementFileLines, AppendingNumbersOnAndTheBytesAre1254WithCrLf) {
    THareketDosyasi dosya(QStringLiteral("12"));
    // The two lines read are kept as they are, though shorter than 40 characters; the blank one is
    // dropped, and numbering goes on at 00003.
    dosya.Oku(QByteArray("1,00001,01,FIS,x\r\n1,00002,03,TAR,y\r\n\r\n"));
    // Without items or collections a receipt still writes five lines, FIS, TAR, TOP, KRD and SON,
    // which with the two read makes seven.
    THareketFisi f = Fis("1", "1", {});
    f.CariKodu = QStringLiteral("ÇAĞ01");
    dosya.FisEkle(f);
    // Stops the test here on a wrong count, since the indexes below would run past the end of a
    // shorter list.
    ASSERT_EQ(dosya.Satirlar().size(), 7);
    EXPECT_EQ(dosya.Satirlar()[2], QStringLiteral("1,00003,01,FIS,012     ADMI,000001      "));
    EXPECT_EQ(dosya.Satirlar()[6], QStringLiteral("1,00007,10,SON,       ÇAĞ01,            "));
    const QByteArray bytes = dosya.Bytes();
    EXPECT_TRUE(bytes.startsWith("1,00001,01,FIS,x\r\n1,00002,03,TAR,y\r\n1,00003"));
    // The literal is split because a hex escape takes in every hex digit that follows: the A and
    // the 01 would otherwise become part of the escapes.
    EXPECT_TRUE(bytes.endsWith("\xc7"
                               "A\xd0"
                               "01,            \r\n"));
    // Equal counts here and below mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), 7);
    EXPECT_EQ(bytes.count('\n'), 7);
}

// A name is the prefix, the day as two digits each of day, month and year, and the register as
// extension. The register is padded to three digits but not cut: 7 gives 007, 1234 stays whole.
TEST(MovementFileNames, DatesAndRegisters) {
    const struct {
        QDate day;
        const char *kasa;
        const char *hr, *hd, *hi;
    } cases[] = {
        {QDate(2026, 3, 10), "7", "Hr100326.007", "Hd100326.007", "Hi100326.007"},
        {QDate(2025, 12, 1), "12", "Hr011225.012", "Hd011225.012", "Hi011225.012"},
        {QDate(2030, 1, 31), "1234", "Hr310130.1234", "Hd310130.1234", "Hi310130.1234"},
    };
    for (const auto &c : cases) {
        const QString kasa = QString::fromUtf8(c.kasa);
        EXPECT_EQ(HrFileName(kasa, c.day), QString::fromUtf8(c.hr));
        EXPECT_EQ(HdFileName(kasa, c.day), QString::fromUtf8(c.hd));
        EXPECT_EQ(HiFileName(kasa, c.day), QString::fromUtf8(c.hi));
    }
}
} // namespace
