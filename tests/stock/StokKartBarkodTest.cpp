/*
 * Checks how barcodes are generated and how they are stored for a stock. Codes come from
 * SP_GET_BARKOD, which keeps a running number per prefix in TBL_STOK_BARKOD_SAYAC, and most tests
 * reach it through NextCode. They check length, prefix, check digit and counting, codes already in
 * use, refused prefixes and many connections asking at once. The last test leaves the generator
 * and covers the barcode types and the rule that one barcode belongs to one stock.
 */
#include "core/db/DbError.h"
#include "tests/stock/StokKartTestSupport.h"

#include <latch>
#include <mutex>
#include <set>
#include <thread>

namespace {
class StokKartBarkod : public StokKartDb {
protected:
    // Each successful call uses up a number, so asking twice with the same arguments gives two
    // different codes.
    QString NextCode(const QString &prefix, int length) {
        auto sp = Open("SP_GET_BARKOD;1", {{"@BARKOD", prefix}, {"@UZUNLUK", length}});
        return sp->FieldByName("BARKOD").AsString();
    }
};

// Ean tells whether the last digit is a check digit. In the cases below it is for lengths 8 and
// 13, while the codes of length 7 are prefix and running number alone.
struct TNumberingCase {
    const char *Prefix;
    int Length;
    bool Ean;
};

TEST_P(StokKartBarkod, NewCodesHaveTheLengthThePrefixAndACheckDigitAndCountOn) {
    for (const TNumberingCase &c : {TNumberingCase{"869", 13, true}, TNumberingCase{"", 13, true},
                                    TNumberingCase{"20", 8, true}, TNumberingCase{"27", 7, false},
                                    TNumberingCase{"", 7, false}}) {
        SCOPED_TRACE(std::string(c.Prefix) + "/" + std::to_string(c.Length));
        std::set<QString> seen;
        // -1 marks that there is no previous code yet, since a code read as a number is never
        // negative.
        qint64 previous = -1;
        for (int i = 0; i < 3; ++i) {
            const QString code = NextCode(QString::fromLatin1(c.Prefix), c.Length);
            ASSERT_EQ(code.size(), c.Length) << code.toStdString();
            EXPECT_TRUE(code.startsWith(QString::fromLatin1(c.Prefix)));
            if (c.Ean)
                EXPECT_TRUE(ValidEan(code)) << code.toStdString();
            EXPECT_TRUE(seen.insert(code).second) << code.toStdString();
            // The running number (without the check digit) goes up by one.
            const qint64 number = code.left(c.Ean ? c.Length - 1 : c.Length).toLongLong();
            if (previous >= 0)
                EXPECT_EQ(number, previous + 1);
            previous = number;
        }
    }
}

TEST_P(StokKartBarkod, ACodeInUseIsSkipped) {
    const QString first = NextCode("4", 8);
    // The next code is taken by hand before it is generated.
    const qint64 stok = NewStok("S1");
    // An 8-digit code here is the prefix 4, six digits of running number and a check digit.
    // Padding keeps the leading zeros: after 000001 the taken code starts with 4000002.
    QString taken = "4" + QString::number(first.mid(1, 6).toLongLong() + 1).rightJustified(6, '0');
    int sum = 0;
    // The digits are weighted 3, 1, 3 and so on from the left. For 4000002 the sum is 12 + 6 = 18,
    // so the check digit is 2.
    for (int i = 0; i < 7; ++i)
        sum += taken[i].digitValue() * (i % 2 == 0 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    taken += QChar('0' + (10 - sum % 10) % 10);
    ASSERT_TRUE(ValidEan(taken));
    CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", stok}, {"@BARKOD", taken}});
    const QString next = NextCode("4", 8);
    EXPECT_NE(next, taken);
    EXPECT_TRUE(ValidEan(next));
    EXPECT_GT(next.left(7).toLongLong(), taken.left(7).toLongLong());
}

// Workstations taking the first codes of a prefix nobody used yet, all at
// once: every call gets a code, no code twice, and no database error.
TEST_P(StokKartBarkod, WorkstationsTakingTheFirstCodesOfANewPrefixAtOnce) {
    constexpr int kStations = 16;
    constexpr int kEach = 10;
    // The stations connect first and then wait for each other, so the time a connection takes does
    // not spread out their first calls.
    std::latch start(kStations);
    std::mutex mutex;
    // A multiset keeps repeated codes, so its size counts the calls that succeeded, and comparing
    // it with a plain set reveals duplicates.
    std::multiset<QString> codes;
    QStringList errors;
    auto station = [&] {
        auto c = db->Connect();
        start.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
            // An exception that leaves a thread function ends the whole process, so database
            // errors are collected here and reported after the joins.
            try {
                TStoredProc sp(c.get());
                sp.SetProcedureName("SP_GET_BARKOD;1");
                sp.ParamByName("@BARKOD") = "29";
                sp.ParamByName("@UZUNLUK") = 13;
                sp.Open();
                // The lock is taken after Open. Taken earlier, it would make the stations call the
                // procedure one after the other and the test would prove nothing.
                const std::lock_guard<std::mutex> lock(mutex);
                codes.insert(sp.FieldByName("BARKOD").AsString());
            } catch (const EDatabaseError &e) {
                const std::lock_guard<std::mutex> lock(mutex);
                errors << e.Message;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station);
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(codes.size(), size_t(kStations * kEach));
    EXPECT_EQ(std::set<QString>(codes.begin(), codes.end()).size(), codes.size());
    // The stations all met a prefix without a counter row, yet just one row may have been created
    // for it.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_BARKOD_SAYAC WHERE ONEK = '29'"), 1);
}

// Without "@BARKOD" there is no prefix: a code of the length and nothing else.
TEST_P(StokKartBarkod, AMissingPrefixIsAnEmptyOne) {
    auto sp = Open("SP_GET_BARKOD;1", {{"@UZUNLUK", 13}});
    const QString code = sp->FieldByName("BARKOD").AsString();
    EXPECT_EQ(code.size(), 13);
    EXPECT_TRUE(ValidEan(code)) << code.toStdString();
    // An empty prefix shares its counter with a missing one, so this code follows directly on the
    // first, again compared without the check digit.
    EXPECT_EQ(Open("SP_GET_BARKOD;1", {{"@BARKOD", ""}, {"@UZUNLUK", 13}})
                  ->FieldByName("BARKOD")
                  .AsString()
                  .left(12)
                  .toLongLong(),
              code.left(12).toLongLong() + 1);
}

TEST_P(StokKartBarkod, PrefixesThatCannotMakeACodeAreRefused) {
    // The first and third prefixes are not made of digits. The second already fills all 8 places
    // and leaves no room for a running number.
    for (const auto &[prefix, length] :
         std::vector<std::pair<QString, int>>{{"12a", 13}, {"12345678", 8}, {"' OR 1=1 --", 13}}) {
        SCOPED_TRACE(prefix.toStdString());
        EXPECT_THROW(NextCode(prefix, length), EDatabaseError);
    }
    // A refused prefix must not leave a counter row behind.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_BARKOD_SAYAC"), 0);
}

TEST_P(StokKartBarkod, TypesAreFoundByNameAndABarcodeNamesOneStock) {
    for (const char *name : {"TERAZİ", "EAN8", "EAN13"}) {
        auto sp = Open("SP_STOK_BARKOD_TIP_LIST;1", {{"@TIPADI", QString::fromUtf8(name)}});
        ASSERT_EQ(sp->RecordCount(), 1) << name;
        EXPECT_EQ(sp->FieldByName("TIPADI").AsString(), QString::fromUtf8(name));
    }
    EXPECT_EQ(Open("SP_STOK_BARKOD_TIP_LIST;1", {})->RecordCount(), 3);

    const qint64 a = NewStok("A");
    const qint64 b = NewStok("B");
    const QVariant ean13 =
        Open("SP_STOK_BARKOD_TIP_LIST;1", {{"@TIPADI", "EAN13"}})->FieldByName("ID").AsInteger();
    const qint64 row = CallProc(*conn, "SP_STOK_BARKOD_INSERT;1",
                                {{"@STOKID", a},
                                 {"@BARKOD", "8690000000012"},
                                 {"@BARKODTIPID", ean13},
                                 {"@BARKODMIKTAR", 6.0}});
    // The barcode already belongs to stock A, so stock B cannot have it as well.
    EXPECT_THROW(
        CallProc(*conn, "SP_STOK_BARKOD_INSERT;1", {{"@STOKID", b}, {"@BARKOD", "8690000000012"}}),
        EDatabaseError);
    // Saving the row again under its own ID is no clash.
    CallProc(*conn, "SP_STOK_BARKOD_UPDATE;1",
             {{"@ID", row},
              {"@STOKID", a},
              {"@BARKOD", "8690000000012"},
              {"@BARKODTIPID", ean13},
              {"@BARKODMIKTAR", 12.0}});
    // The update changed the existing row, so there is one row with quantity 12 and not a second
    // one beside the 6.
    auto list = Open("SP_STOK_BARKOD_LIST;1", {{"@STOKID", a}});
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName("TIPADI").AsString(), "EAN13");
    EXPECT_DOUBLE_EQ(list->FieldByName("BARKODMIKTAR").AsFloat(), 12.0);
    EXPECT_EQ(Open("SP_STOK_BARKOD_LIST;1", {{"@STOKID", b}})->RecordCount(), 0);
}
} // namespace

STOK_KART_BACKENDS(StokKartBarkod);
