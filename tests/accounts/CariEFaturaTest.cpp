// Which accounts take e-invoices: their tax number, blanks removed, is
// registered and active.
#include "core/db/Schema.h"
#include "tests/accounts/CariMainFixture.h"

namespace {
// Puts the same question to three procedures: two look an account up by its ID and read ISEFATURA,
// the third takes a tax number directly.
class CariEFatura : public CariMainDb {
protected:
    void Register(const char *AIdentifier, bool AAktif) {
        TableWriter::Insert(*conn, *TSchema::Company().Table("TBL_CARI_EFATURA_STATUS"),
                            {{"IDENTIFIER", QString::fromLatin1(AIdentifier)},
                             {"TITLE", QStringLiteral("FİRMA")},
                             {"AKTIF", AAktif}});
    }
    bool Browse(qint64 ACari) {
        auto sp = Open("SP_CARI_MAIN_BROWSE;1", {{"@ID", ACari}});
        return sp->FieldByName("ISEFATURA").AsBoolean();
    }
    // EXPECT_EQ because ASSERT_EQ cannot be used in a function that returns a value.
    bool MainBrowse(qint64 ACari) {
        auto sp = Open("SP_CARI_MAIN_EFATURA_BROWSE;1", {{"@ID", ACari}});
        EXPECT_EQ(sp->RecordCount(), 1);
        return sp->FieldByName("ISEFATURA").AsBoolean();
    }
    // Gives 1 for a number that is registered and active, otherwise 0.
    int Status(const char *AIdentifier) {
        return Open("SP_CARI_EFATURA_STATUS_BROWSE;1",
                    {{"@IDENTIFIER", QString::fromLatin1(AIdentifier)}})
            ->RecordCount();
    }
};

TEST_P(CariEFatura, AnAccountTakesEInvoicesWhileItsTaxNumberIsRegisteredAndActive) {
    Register("1234567890", true);
    Register("9999999999", false);
    // The blanks are stored with the account here; further down they come with the number asked
    // for, at its ends too.
    const qint64 kayitli = NewCari("C1", "KAYITLI", {{"@VERGINO", "123 456 7890"}});
    const qint64 pasif = NewCari("C2", "PASİF", {{"@VERGINO", "9999999999"}});
    const qint64 yok = NewCari("C3", "YOK", {{"@VERGINO", "5555555555"}});
    const qint64 bos = NewCari("C4", "BOŞ");
    const struct {
        qint64 Cari;
        bool EFatura;
    } cases[] = {{kayitli, true}, {pasif, false}, {yok, false}, {bos, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(MainBrowse(c.Cari), c.EFatura) << c.Cari;
        EXPECT_EQ(Browse(c.Cari), c.EFatura) << c.Cari;
    }
    EXPECT_EQ(Status("1234567890"), 1);
    EXPECT_EQ(Status(" 123 4567 890 "), 1);
    EXPECT_EQ(Status("9999999999"), 0);
    EXPECT_EQ(Status(""), 0);
    // An unknown account gives no row at all, whereas an account that takes no e-invoices gives
    // one row with false.
    EXPECT_EQ(Open("SP_CARI_MAIN_EFATURA_BROWSE;1", {{"@ID", 999999}})->RecordCount(), 0);
}

// gtest accepts only letters, digits and underscores in these name suffixes, and each must be
// unique.
INSTANTIATE_TEST_SUITE_P(Backends, CariEFatura, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });
} // namespace
