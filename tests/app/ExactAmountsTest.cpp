// Amounts that a double cannot hold go through every procedure that takes a
// price, an amount or a limit, and come back with every digit.
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "posting/Postings.h"
#include "stock/db/StokKartFiyatDatabase.h"
#include "tests/support/Decimals.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
const char *const kAmounts[] = {"123456789012345.123456", "1234567890.123456"};

class ExactAmounts : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
    }
    TDecimal Read(const QString &ASql, const std::vector<QVariant> &ABinds) {
        return QueryToDataSet(*conn, ASql, ABinds).Value(0, QStringLiteral("V")).AsDecimal();
    }
    qint64 NewStok(const QString &AKod) {
        return CallProc(*conn, QStringLiteral("SP_STOK_MAIN_INSERT;1"),
                        {{"@STOKKODU", AKod}, {"@STOKADI", AKod}, {"@KISAADI", AKod}});
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(ExactAmounts, EveryAmountProcedureStoresAndReadsBackEveryDigit) {
    const qint64 tip =
        CallProc(*conn, QStringLiteral("SP_FIYAT_TIP_INSERT;1"),
                 {{"@ACIKLAMA", "SATIŞ"}, {"@ALISSATIS", "S"}, {"@GECERLIFIYAT", "E"}});
    int n = 0;
    // Each case stores AValue its way and reads back what was stored.
    const struct {
        const char *Name;
        std::function<TDecimal(const TDecimal &AValue)> RoundTrip;
    } cases[] = {
        {"the price change",
         [&](const TDecimal &AValue) {
             const qint64 stok = NewStok(QStringLiteral("F%1").arg(++n));
             CallProc(*conn, QStringLiteral("SP_STOK_FIYAT_INSERT_UPDATE;1"),
                      {{"@STOKID", stok},
                       {"@FIYATTIPID", tip},
                       {"@FIYAT", QVariant::fromValue(AValue)}});
             return Read(QStringLiteral("SELECT FIYAT AS V FROM TBL_STOK_FIYAT WHERE STOKID = ?"),
                         {stok});
         }},
        {"the product import's price",
         [&](const TDecimal &AValue) {
             const QString barkod = QStringLiteral("86900000%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_STOK_MAIN_IMPORT;1"),
                      {{"@BARKOD", barkod},
                       {"@STOKADI", "İthal"},
                       {"@FIYAT", QVariant::fromValue(AValue)}});
             return Read(QStringLiteral("SELECT S.FIYAT AS V FROM TBL_STOK_MAIN S JOIN "
                                        "TBL_STOK_BARKOD B ON B.STOKID = S.ID WHERE B.BARKOD = ?"),
                         {barkod});
         }},
        {"the account import's risk limit",
         [&](const TDecimal &AValue) {
             const QString kod = QStringLiteral("R%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_CARI_MAIN_IMPORT;1"),
                      {{"@CARIKODU", kod},
                       {"@CARIADI", kod},
                       {"@RISKLIMITI", QVariant::fromValue(AValue)}});
             return Read(
                 QStringLiteral("SELECT RISKLIMITI AS V FROM TBL_CARI_MAIN WHERE CARIKODU = ?"),
                 {kod});
         }},
        {"the account import's credit limit",
         [&](const TDecimal &AValue) {
             const QString kod = QStringLiteral("K%1").arg(++n);
             CallProc(*conn, QStringLiteral("SP_CARI_MAIN_IMPORT;1"),
                      {{"@CARIKODU", kod},
                       {"@CARIADI", kod},
                       {"@KREDILIMITI", QVariant::fromValue(AValue)}});
             return Read(
                 QStringLiteral("SELECT KREDILIMITI AS V FROM TBL_CARI_MAIN WHERE CARIKODU = ?"),
                 {kod});
         }},
        {"a stock movement's price and amount",
         [&](const TDecimal &AValue) {
             TPostings postings;
             TStokHareketRow row;
             row.StokID = NewStok(QStringLiteral("H%1").arg(++n));
             row.HareketTipID = HareketTip::SatisFaturasi;
             row.BelgeID = n;
             row.Tarih = QDateTime(QDate(2026, 3, 1), QTime());
             row.CikanMiktar = TDecimal(1);
             row.Fiyat = AValue;
             row.Tutar = AValue;
             postings.Stock.push_back(row);
             ReplacePostings(*conn, {HareketTip::SatisFaturasi}, n, postings);
             EXPECT_EQ(
                 Read(QStringLiteral("SELECT TUTAR AS V FROM TBL_STOK_HAREKET WHERE BELGEID = ?"),
                      {n}),
                 AValue);
             return Read(
                 QStringLiteral("SELECT FIYAT AS V FROM TBL_STOK_HAREKET WHERE BELGEID = ?"), {n});
         }},
        {"an account movement and the balance it moves",
         [&](const TDecimal &AValue) {
             TPostings postings;
             TCariHareketRow row;
             row.CariID = NewTestCari(*conn, QStringLiteral("M%1").arg(++n));
             row.HareketTipID = HareketTip::SatisFaturasi;
             row.BelgeID = n;
             row.BelgeTarihi = QDateTime(QDate(2026, 3, 1), QTime());
             row.Borc = AValue;
             postings.Account.push_back(row);
             ReplacePostings(*conn, {HareketTip::SatisFaturasi}, n, postings);
             EXPECT_EQ(
                 Read(QStringLiteral("SELECT BORC AS V FROM TBL_CARI_HAREKET WHERE BELGEID = ?"),
                      {n}),
                 AValue);
             return Read(QStringLiteral("SELECT BAKIYE AS V FROM TBL_CARI_MAIN WHERE ID = ?"),
                         {row.CariID});
         }},
    };
    for (const auto &c : cases)
        for (const char *amount : kAmounts) {
            SCOPED_TRACE(std::string(c.Name) + " " + amount);
            const TDecimal value = DecimalOf(amount);
            EXPECT_EQ(c.RoundTrip(value).ToString(), value.ToString());
        }
    EXPECT_TRUE(BalanceDifferences(*conn).isEmpty());
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ExactAmounts, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
