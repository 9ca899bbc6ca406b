// The vouchers' automatic codes: a save that fails uses no code up, and
// workstations saving at once each get a code of their own.
#include "finance/money/FisKind.h"
#include "tests/documents/FailingProcedure.h"
#include "tests/finance/FisFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/Workstations.h"

#include <mutex>

namespace {
// Saves cash vouchers that have no code of their own and checks the automatic code each receives
// and the counter left behind. The fixture turns automatic codes on and stores one series for the
// form; the tests then build a voucher, save it through its document and read the counter back
// from the table. One test makes the save fail part-way, on each backend the suite is given. The
// other saves from several connections at once, on the server backends, with a subclass keeping
// the two sets of backends apart.
class VoucherSaveCode : public FisDb {
protected:
    void SetUp() override {
        FisDb::SetUp();
        formID =
            int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmKasaFisKayitTahsilat"}}));
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "OTOMATIKKOD"}, {"@VALUE", "1"}});
        // Series KT, next number 1 and length 6 make the first code KT000001: the number is padded
        // to six digits behind the series.
        conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                                  "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
                   {formID, QStringLiteral("1"), QStringLiteral("KT"), QStringLiteral("1"), 6})
            .finish();
    }
    // A cash collection of three lines without a code: the series gives it.
    TDocument NewVoucher() const {
        TDocument d(FisKind(12));
        d.Set(QStringLiteral("KASAID"), kasa1);
        d.Set(QStringLiteral("BELGETARIHI"), QDateTime(QDate(2026, 5, 4), QTime(0, 0)));
        d.Set(QStringLiteral("DOVIZID"), dovizId);
        d.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(D("1")));
        // Three lines matter twice: the failure can strike the third after two went in, and each
        // voucher adds 3 x 10 = 30 to the cash box.
        for (const qint64 cari : {cari1, cari2, cari1}) {
            TDocumentRow &line = d.AddLine();
            line.Set(QStringLiteral("CARIID"), cari);
            line.Set(QStringLiteral("TUTAR"), QVariant::fromValue(D("10")));
            line.Set(QStringLiteral("DOVIZID"), dovizId);
            line.Set(QStringLiteral("DOVIZKURU"), QVariant::fromValue(D("1")));
            line.Set(QStringLiteral("MASRAFMERKEZIID"), masraf);
        }
        return d;
    }
    TDocumentAccess Access() const {
        TDocumentAccess access;
        access.FormID = formID;
        access.Unattended = true;
        return access;
    }
    QString NextCode() {
        return Column(QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"),
                      {formID})
            .value(0);
    }
    int formID = 0;
};

TEST_P(VoucherSaveCode, AFailedSaveUsesNoCodeAndTheNextSaveTakesIt) {
    TScriptedPrompt prompt;
    {
        // The third line's insert fails, when the code has been needed and two lines are already
        // written. The inner braces end the failure before the second save.
        TFailingProcedure failing(QStringLiteral("SP_KASA_FIS_DETAY_INSERT"), 3);
        TDocument d = NewVoucher();
        EXPECT_FALSE(d.Save(*conn, Access(), prompt).Saved);
    }
    EXPECT_EQ(NextCode(), "1");
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_FIS_MAIN"), 0);
    EXPECT_EQ(CountRows(*conn, "TBL_KASA_HAREKET"), 0);
    TDocument d = NewVoucher();
    ASSERT_TRUE(d.Save(*conn, Access(), prompt).Saved) << prompt.LastMessage().toStdString();
    EXPECT_EQ(Column(QStringLiteral("SELECT BELGEKODU FROM TBL_KASA_FIS_MAIN")).value(0),
              "KT000001");
    EXPECT_EQ(NextCode(), "2");
    ExpectBalancesKept();
}

CARI_MAIN_BACKENDS(VoucherSaveCode);

class VoucherSaveCodeServer : public VoucherSaveCode {};

TEST_P(VoucherSaveCodeServer, WorkstationsSavingAtOnceGetDistinctCodes) {
    constexpr int kStations = 8;
    constexpr int kEach = 3;
    std::mutex mutex;
    QStringList codes;
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &AConn, int) {
        AConn.Session().UserID = 1;
        TScriptedPrompt quiet;
        for (int i = 0; i < kEach; ++i) {
            TDocument d = NewVoucher();
            if (!d.Save(AConn, Access(), quiet).Saved)
                throw EDatabaseError(quiet.LastMessage());
            // The stations share one list, and QStringList is not safe for concurrent writes.
            const std::lock_guard<std::mutex> lock(mutex);
            codes << d.Text(QStringLiteral("BELGEKODU"));
        }
    });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // A code given twice would shrink the list below 8 x 3 = 24.
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), kStations * kEach);
    EXPECT_EQ(NextCode(), QString::number(kStations * kEach + 1));
    // 24 vouchers of 30 each make 720, so no concurrent posting was lost from the balance.
    ExpectBalance(TParaHesap::Kasa, kasa1, "720");
    ExpectBalancesKept();
}

INSTANTIATE_TEST_SUITE_P(Server, VoucherSaveCodeServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
// ServerBackends() can be empty, and GoogleTest would then report the uninstantiated suite as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(VoucherSaveCodeServer);
} // namespace
