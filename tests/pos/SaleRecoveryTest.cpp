// A sale is never lost: a till killed in the middle of a sale offers it back
// the next time the screen opens, and gives it up as "YENİ" does when the
// cashier says no.
#include "pos/sale/SaleRecovery.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "tests/pos/ScreenFixture.h"

#include <QFile>
#include <QProcess>

namespace {

class MovementFileCount : public ISalePosting {
public:
    void WriteSaleMovementFile(TfrmFaturaKayitHizliSatisEkrani &) override { ++Written; }
    int Written = 0;
};

class SaleRecoveryAfterACrash : public SaleScreen {
protected:
    // The till started, two items scanned, the till killed.
    void CrashDuringASale() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TALVO_HOME"), home.Path());
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(TALVO_SALE_CRASH_CHILD),
                    {db->ConnectionString(), QStringLiteral("8690000000017"),
                     QStringLiteral("8690000000024")});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << child.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(SaleRecovery::FileName()));
    }
};

TEST_P(SaleRecoveryAfterACrash, TheNextOpeningOffersTheSaleBack) {
    CrashDuringASale();
    prompt.Scripted().AnswerQuestion(true);
    Open();
    EXPECT_TRUE(prompt.Scripted().Contains("Kaydedilmemiş Bir Satış Kaldı"));
    EXPECT_EQ(ScreenRows(), (QStringList{"S001|1|10", "S001|1|120"}));
    EXPECT_TRUE(Sale().IsModified);
    EXPECT_EQ(Sale().Totals.Toplam, TDecimal(130));
    // The copy stays until the sale is posted, held or given up.
    EXPECT_TRUE(QFile::exists(SaleRecovery::FileName()));
    TAuthorizedPasswordScope granted([](const QString &) { return true; });
    prompt.Scripted().AnswerQuestion(true);
    screen->btnNewClick();
    EXPECT_FALSE(QFile::exists(SaleRecovery::FileName()));
}

TEST_P(SaleRecoveryAfterACrash, NoGivesTheSaleUpAsANewDocumentDoes) {
    CrashDuringASale();
    auto movements = std::make_shared<MovementFileCount>();
    DefaultSaleSeams().Posting = movements;
    prompt.Scripted().AnswerQuestion(false);
    Open();
    DefaultSaleSeams().Posting = std::make_shared<ISalePosting>();
    EXPECT_TRUE(ScreenRows().isEmpty());
    EXPECT_FALSE(Sale().IsModified);
    EXPECT_EQ(movements->Written, 1);
    EXPECT_FALSE(QFile::exists(SaleRecovery::FileName()));
}

INSTANTIATE_TEST_SUITE_P(SQLite, SaleRecoveryAfterACrash, ::testing::Values(TTestBackend::SQLite),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
