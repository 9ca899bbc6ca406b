// Automatic invoice codes under workstations saving at once: every invoice
// takes the series' next number in its own save, none is given twice and
// none is skipped.
#include "core/db/DbError.h"
#include "tests/documents/InvoiceFixture.h"
#include "tests/support/Workstations.h"

#include <QSet>
#include <mutex>

namespace {
// Turns automatic codes on for one sales form, then has eight connections save invoices without a
// code and compares four records of the outcome: the codes the saves handed back, those stored,
// the series' counter and the change log. SetUp needs the base fixture first and then the form's
// ID, since the series row is keyed to it and the saves pass it on in their access. Each
// workstation has its own connection, prompt and documents; the code list is shared.
class InvoiceCodeServer : public InvoiceDb {
protected:
    void SetUp() override {
        InvoiceDb::SetUp();
        formID = int(CallProc(*conn, "SP_FORMS_INSERT;1", {{"@FORMADI", "frmFaturaKayitSatis"}}));
        CallProc(*conn, "SP_SETTINGS_INSERT;1", {{"@NAME", "OTOMATIKKOD"}, {"@VALUE", "1"}});
        // The series keeps its next number as text, here 1, with the prefix SF and six digits.
        conn->Exec(QStringLiteral("INSERT INTO TBL_OTOMATIK_KOD (FORMID, USERIDS, SERI, BELGEKODU, "
                                  "UZUNLUK) VALUES (?, ?, ?, ?, ?)"),
                   {formID, QStringLiteral("1"), QStringLiteral("SF"), QStringLiteral("1"), 6})
            .finish();
    }
    int formID = 0;
};

TEST_P(InvoiceCodeServer, WorkstationsSavingAtOnceGetDistinctCodes) {
    constexpr int kStations = 8;
    constexpr int kEach = 3;
    std::mutex mutex;
    QStringList codes;
    const QStringList errors = AtOnce(*db, kStations, [&](TConnection &AConn, int AStation) {
        AConn.Session().UserID = 1;
        TScriptedPrompt quiet;
        TDocumentAccess access;
        access.FormID = formID;
        access.Unattended = true;
        for (int i = 0; i < kEach; ++i) {
            // The empty code is what leaves the number to the series.
            TDocument d =
                NewInvoice(QString(), HareketTip::SatisFaturasi, (AStation + i) % 2 ? cari : cari2);
            d.Set(QStringLiteral("TOPLAMTUTAR"), Dec("6"));
            AddLine(d, parca, "2", "3", "6");
            if (!d.Save(AConn, access, quiet).Saved)
                throw EDatabaseError(quiet.LastMessage());
            // Workstations append to one list at the same time, which QStringList does not allow
            // unguarded.
            const std::lock_guard<std::mutex> lock(mutex);
            codes << d.Text(QStringLiteral("BELGEKODU"));
        }
    });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // What each workstation was told is what was stored, and the numbers run
    // from the series' first without a gap.
    QStringList stored;
    const TDataSet rows =
        QueryToDataSet(*conn, QStringLiteral("SELECT BELGEKODU FROM TBL_FATURA_MAIN"), {});
    for (int r = 0; r < rows.RecordCount(); ++r)
        stored << rows.Value(r, QStringLiteral("BELGEKODU")).AsString();
    QStringList expected;
    // Zero-padded to six digits, 1 gives SF000001 and 24 gives SF000024, so sorting as text is
    // also numeric order.
    for (int n = 1; n <= kStations * kEach; ++n)
        expected << QStringLiteral("SF%1").arg(n, 6, 10, QLatin1Char('0'));
    codes.sort();
    stored.sort();
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(stored, expected);
    // The counter holds the next number unpadded: 25 after 24 saves.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT BELGEKODU FROM TBL_OTOMATIK_KOD WHERE FORMID = ?"), {formID})
            .AsString(),
        QString::number(kStations * kEach + 1));
    // Each save wrote its change-log row with its code.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT YENIKOD) AS N FROM TBL_LOG WHERE "
                                   "FORMID = ? AND ISLEMTIPI = 'I'"),
                    {formID}),
              kStations * kEach);
}

INSTANTIATE_TEST_SUITE_P(Server, InvoiceCodeServer, ::testing::ValuesIn(ServerBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InvoiceCodeServer);
} // namespace
