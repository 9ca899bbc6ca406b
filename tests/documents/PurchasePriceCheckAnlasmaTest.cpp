// The agreement a new purchase document takes when its date or account is
// left, on both databases: none gives zeros, one is taken without a word,
// several open the agreement list for the user's choice (a cancelled list
// gives nothing).
#include "core/db/DataSet.h"
#include "documents/common/AnlasmaLists.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/documents/SatinalmaFiyatSupport.h"
#include "tests/stock/ListChoose.h"

#include <QDialog>

namespace {
class AnlasmaAdimi : public InvoiceDb {
protected:
    void Add(const char *AKod, qint64 ACari, bool AVadeli, const char *AIsk1, int AVade) {
        AddSatinalmaAnlasma(*conn, AKod, ACari, AVadeli, AIsk1, AVade);
    }
};

TEST_P(AnlasmaAdimi, NoneOneOrSeveralAgreementsGiveZerosTheOneOrTheChoice) {
    // One on credit for the first account, two for the second.
    Add("TEK", cari, true, "7.5", 60);
    Add("BIR", cari2, true, "2", 30);
    Add("IKI", cari2, true, "3", 45);
    int shown = 0;
    prompt.Scripted().AnswerModal([&](QDialog &d) {
        ++shown;
        return Choose(d, "BELGEKODU", "IKI");
    });
    const QDate tarih(2026, 3, 10);
    const struct {
        const char *Name;
        qint64 Cari;
        int Vadeli;
        int Shown; // the list opened so often, in all
        const char *Isk1;
        int Vade;
    } cases[] = {
        {"none: cash", cari, 0, 0, "0", 0},
        {"one", cari, 1, 0, "7.5", 60},
        {"several: the list", cari2, 1, 1, "3", 45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TSatinalmaAnlasma> taken =
            SatinalmaAnlasmaAdimi(nullptr, *conn, c.Cari, tarih, c.Vadeli);
        ASSERT_TRUE(taken);
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(taken->Isk[0], DecimalOf(c.Isk1));
        EXPECT_EQ(taken->Isk[1], DecimalOf(c.Vade ? "1.5" : "0"));
        EXPECT_EQ(taken->Vade, c.Vade);
    }
    // The list cancelled: nothing is taken.
    prompt.Scripted().AnswerModal([&](QDialog &) {
        ++shown;
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(SatinalmaAnlasmaAdimi(nullptr, *conn, cari2, tarih, 1));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prompt.Scripted().UnusedAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AnlasmaAdimi, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return BackendName(info.param); });
} // namespace
