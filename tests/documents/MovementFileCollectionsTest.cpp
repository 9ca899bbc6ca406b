// A receipt's payment lines from the vouchers that collected the invoice:
// cash as NAK, a card bank as KRD with the bank's credit type.
#include "core/config/Settings.h"
#include "core/db/StoredProc.h"
#include "core/outside/RegisterFiles.h"
#include "core/text/Codec.h"
#include "documents/invoices/HareketDosyasi.h"
#include "tests/documents/TahsilatFixture.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>

namespace {

// Checks which payment lines a sales receipt gets, depending on how its invoice was collected.
// SetUp points the settings at a temporary folder and creates two credit types, one tied to a bank
// and one without. The test books collections, has CreateOnlineHr write the day's file, and
// Payments reads back only the payment lines.
class MovementFileCollections : public TahsilatDb {
protected:
    void SetUp() override {
        TahsilatDb::SetUp();
        klasor = home.FilePath(QStringLiteral("hareket"));
        ASSERT_TRUE(QDir().mkpath(klasor));
        WriteIni(QStringLiteral("DB"), QStringLiteral("PATHHAREKET"), klasor);
        WriteIni(QStringLiteral("DB"), QStringLiteral("POSKASANO"), QStringLiteral("3"));
        CallProc(*conn, "SP_POS_KREDI_TIP_INSERT;1",
                 {{"@KREDINO", 4}, {"@ACIKLAMA", "KART"}, {"@BANKAID", kKartBanka}});
        CallProc(*conn, "SP_POS_KREDI_TIP_INSERT;1", {{"@KREDINO", 7}, {"@ACIKLAMA", "AÇIK"}});
    }
    // A line starts like "1,00001,09,NAK", so the payment code sits at offset 11. Cutting the
    // first 8 characters drops the running number, which keeps the expectations independent of how
    // many other lines the receipts have.
    QStringList Payments() const {
        QFile f(QDir(klasor).filePath(HrFileName(QStringLiteral("3"), QDate(2026, 3, 10))));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList out;
        for (const QString &line :
             DecodeText(f.readAll(), TCodePage::Windows1254).split(QStringLiteral("\r\n")))
            if (line.mid(11, 3) == QLatin1String("NAK") || line.mid(11, 3) == QLatin1String("KRD"))
                out << line.mid(8);
        return out;
    }
    TTempHome home;
    QString klasor;
};

TEST_P(MovementFileCollections, EachCollectionIsAPaymentLine) {
    const qint64 fatura = Invoice(QStringLiteral("SF000301"), "100");
    Book(*conn, fatura, false, kKasa1, "60");
    Book(*conn, fatura, true, kKartBanka, "40", "0", 2);
    // An invoice nobody collected goes on the credit type without a bank.
    Invoice(QStringLiteral("SF000302"), "25.50");
    ASSERT_EQ(
        CreateOnlineHr(*conn, prompt.Scripted(), HareketTip::SatisFaturasi, QDate(2026, 3, 10)),
        THareketSonucu::Yazildi);
    // Amounts are written in hundredths: 60 becomes 6000. The card payment carries credit type 04,
    // found through its bank, and the uncollected 25.50 falls to 07.
    EXPECT_EQ(Payments(), (QStringList{QStringLiteral("09,NAK,            ,        6000"),
                                       QStringLiteral("10,KRD,          04,        4000"),
                                       QStringLiteral("10,KRD,          07,        2550")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, MovementFileCollections, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
