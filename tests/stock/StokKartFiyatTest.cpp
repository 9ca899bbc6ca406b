/*
 * Checks that a stock's price and its history move together, whether the price is written through
 * the insert, update or combined procedure or through SetStokFiyat. The fixture makes one stock
 * with a sales and a purchase price type; the tests write prices for them and read the price
 * table, the history table or their list procedures back. One test leaves the shared connection
 * and has sixteen threads set first prices at once, each on a connection of its own. Another rolls
 * a change back and expects both tables to be empty.
 */
#include "core/db/DbError.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "tests/stock/StokKartTestSupport.h"
#include "tests/support/Decimals.h"

#include <latch>
#include <mutex>
#include <thread>

namespace {
class StokKartFiyat : public StokKartDb {
protected:
    void SetUp() override {
        // The base comes first because the calls below already use its connection.
        StokKartDb::SetUp();
        stok = NewStok("P1");
        satis = CallProc(*conn, "SP_FIYAT_TIP_INSERT;1",
                         {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
        alis =
            CallProc(*conn, "SP_FIYAT_TIP_INSERT;1", {{"@ACIKLAMA", "ALIŞ"}, {"@ALISSATIS", "A"}});
    }
    qint64 stok = 0, satis = 0, alis = 0;
};

// Every change of a price leaves one history row with the old and the new
// price; saving a price unchanged leaves none.
TEST_P(StokKartFiyat, EveryChangeOfAPriceIsInTheHistory) {
    const qint64 row = CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
                                {{"@STOKID", stok}, {"@FIYATTIPID", satis}, {"@FIYAT", 10.0}});
    struct TStep {
        double Price;
        int LogRows;
    };
    // The insert above has written the first history row, so the count starts at 1: 12.5 makes it
    // 2, the same 12.5 again leaves it at 2, and 9.0 makes it 3.
    for (const TStep &s : {TStep{12.5, 2}, TStep{12.5, 2}, TStep{9.0, 3}}) {
        CallProc(*conn, "SP_STOK_FIYAT_UPDATE;1",
                 {{"@ID", row}, {"@STOKID", stok}, {"@FIYATTIPID", satis}, {"@FIYAT", s.Price}});
        EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT_LOG"), s.LogRows) << s.Price;
    }
    auto log = Open("SP_STOK_FIYAT_LOG_LIST;1", {{"@STOKID", stok}, {"@FIYATTIPID", satis}});
    ASSERT_EQ(log->RecordCount(), 3);
    EXPECT_DOUBLE_EQ(log->FieldByName("ESKIFIYAT").AsFloat(), 12.5); // newest first
    EXPECT_DOUBLE_EQ(log->FieldByName("YENIFIYAT").AsFloat(), 9.0);
    log->Data().Last();
    EXPECT_TRUE(log->FieldByName("ESKIFIYAT").IsNull()); // the first price had none before
    EXPECT_DOUBLE_EQ(log->FieldByName("YENIFIYAT").AsFloat(), 10.0);
    // The history is kept per price type, so the changes of the sales price must not show under
    // the purchase type.
    EXPECT_EQ(
        Open("SP_STOK_FIYAT_LOG_LIST;1", {{"@STOKID", stok}, {"@FIYATTIPID", alis}})->RecordCount(),
        0);
}

TEST_P(StokKartFiyat, ADocumentSettingAPriceIsNamedInTheHistoryAndOnTheRow) {
    CallProc(*conn, "SP_STOK_FIYAT_INSERT;1",
             {{"@STOKID", stok}, {"@FIYATTIPID", satis}, {"@FIYAT", 4.0}});
    TStokFiyatChange change;
    change.StokID = stok;
    change.FiyatTipID = satis;
    change.Fiyat = DecimalOf("4.75");
    change.BelgeID = 77;
    change.BelgeKodu = "FDF-0001";
    // IsInsert is stored with the change: it comes back as ISINSERT in the history row and in the
    // price list below.
    change.IsInsert = false;
    conn->BeginTrans();
    SetStokFiyat(*conn, change);
    conn->CommitTrans();
    // A price type the stock has no row for gets one.
    change.FiyatTipID = alis;
    change.Fiyat = 3;
    change.BelgeID = 78;
    change.BelgeKodu = "INS-0002";
    change.IsInsert = true;
    // This call runs without a transaction opened here, the one above inside one, so SetStokFiyat
    // has to work both ways.
    SetStokFiyat(*conn, change);

    auto log = Open("SP_STOK_FIYAT_LOG_LIST;1", {{"@STOKID", stok}, {"@FIYATTIPID", satis}});
    ASSERT_EQ(log->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(log->FieldByName("ESKIFIYAT").AsFloat(), 4.0);
    EXPECT_DOUBLE_EQ(log->FieldByName("YENIFIYAT").AsFloat(), 4.75);
    EXPECT_EQ(log->FieldByName("BELGEID").AsInteger(), 77);
    EXPECT_EQ(log->FieldByName("BELGEKODU").AsString(), "FDF-0001");
    EXPECT_FALSE(log->FieldByName("ISINSERT").AsBoolean());

    auto prices = Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", stok}});
    ASSERT_EQ(prices->RecordCount(), 2);
    // The list holds both price types, so the row is looked up and not taken by its position.
    ASSERT_TRUE(prices->Data().Locate("FIYATTIPID", alis));
    EXPECT_DOUBLE_EQ(prices->FieldByName("FIYAT").AsFloat(), 3.0);
    EXPECT_EQ(prices->FieldByName("BELGEKODU").AsString(), "INS-0002");
    EXPECT_TRUE(prices->FieldByName("ISINSERT").AsBoolean());

    // The sales prices alone, the valid one first.
    auto sales = Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", stok}, {"@ALISSATIS", "S"}});
    ASSERT_EQ(sales->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(sales->FieldByName("FIYAT").AsFloat(), 4.75);
}

// Forms that know only the stock, the type and the price: the first call adds
// the row, the next changes that same row, and both are in the history.
TEST_P(StokKartFiyat, ThePriceProcedureAddsThenChangesOneRowWithItsHistory) {
    const qint64 row = CallProc(*conn, "SP_STOK_FIYAT_INSERT_UPDATE;1",
                                {{"@STOKID", stok}, {"@FIYATTIPID", alis}, {"@FIYAT", 2.5}});
    // Getting the first call's ID back shows that the second call changed that row and did not add
    // another.
    EXPECT_EQ(CallProc(*conn, "SP_STOK_FIYAT_INSERT_UPDATE;1",
                       {{"@STOKID", stok}, {"@FIYATTIPID", alis}, {"@FIYAT", 2.75}}),
              row);
    auto prices = Open("SP_STOK_FIYAT_LIST;1", {{"@STOKID", stok}});
    ASSERT_EQ(prices->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(prices->FieldByName("FIYAT").AsFloat(), 2.75);
    auto log = Open("SP_STOK_FIYAT_LOG_LIST;1", {{"@STOKID", stok}, {"@FIYATTIPID", alis}});
    EXPECT_EQ(log->RecordCount(), 2);
}

// Workstations setting the first price of fresh stocks at the same moment:
// one row per stock and price type, and every call a success.
TEST_P(StokKartFiyat, WorkstationsSettingTheFirstPriceAtOnceMakeOneRowEach) {
    constexpr int kStations = 16;
    std::vector<qint64> stocks;
    for (int i = 0; i < 5; ++i)
        stocks.push_back(NewStok(QStringLiteral("ES%1").arg(i)));
    // Each thread connects first and then waits here, so the time a connection takes does not
    // spread the calls apart. The stations walk the stocks and types in the same order and so meet
    // on the same pairs.
    std::latch start(kStations);
    std::mutex mutex;
    QStringList errors;
    auto station = [&](int n) {
        auto c = db->Connect();
        start.arrive_and_wait();
        for (const qint64 s : stocks)
            for (const qint64 tip : {satis, alis}) {
                try {
                    CallProc(*c, "SP_STOK_FIYAT_INSERT_UPDATE;1",
                             {{"@STOKID", s}, {"@FIYATTIPID", tip}, {"@FIYAT", 1.0 + n}});
                } catch (const EDatabaseError &e) {
                    // The threads share one QStringList, which has no locking of its own. After
                    // the joins it is read without the lock.
                    const std::lock_guard<std::mutex> lock(mutex);
                    errors << e.Message;
                }
            }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kStations; ++n)
        threads.emplace_back(station, n);
    for (std::thread &t : threads)
        t.join();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT"), int(stocks.size()) * 2);
    // The total of 5 * 2 = 10 rows could also come from one doubled pair and one missing pair, so
    // doubled pairs are counted separately.
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM (SELECT STOKID, FIYATTIPID FROM TBL_STOK_FIYAT "
                    "GROUP BY STOKID, FIYATTIPID HAVING COUNT(*) > 1) D"),
              0);
}

TEST_P(StokKartFiyat, APriceChangeThatFailsLeavesNoHistory) {
    TStokFiyatChange change;
    change.StokID = stok;
    change.FiyatTipID = satis;
    change.Fiyat = 8;
    conn->BeginTrans();
    // The price and its history row must both belong to the caller's transaction; a commit inside
    // this call would leave rows behind after the rollback.
    SetStokFiyat(*conn, change);
    conn->RollbackTrans();
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) AS N FROM TBL_STOK_FIYAT_LOG"), 0);
}
} // namespace

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the fixture has to be named
// here.
STOK_KART_BACKENDS(StokKartFiyat);
