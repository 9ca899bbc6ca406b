// Required values of the writers are refused blank and NULL in the system's
// words, with nothing written, and a delete of a record that is not there
// says so instead of reporting success.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/TestAccounts.h"
#include "tests/support/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets its own database on the backend under test, so the row counts and IDs of one test
// do not reach another. The tests call the procedures directly, with no form between, which means
// a refusal seen here comes from the database side.
class RequiredValues : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
        // The session has to name a user before any writer runs, and EnsureUser makes the record
        // for that same ID 1.
        conn->Session().UserID = 1;
        EnsureUser(*conn, 1);
    }
    // The table name is put into the SQL text, as an identifier cannot be a bound value, so pass
    // only constant names.
    int Count(const QString &ATable) {
        return QueryToDataSet(*conn, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(ATable), {})
            .Value(0, QStringLiteral("N"))
            .AsInteger();
    }
    // Turns a refusal into its text, and a call that went through into an empty string. Other
    // exception types are not caught and fail the test by themselves.
    QString Failure(const std::function<void()> &ACall) {
        try {
            ACall();
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }

    // Declared before conn so that it is destroyed after it: members go in reverse order, and the
    // connection must not outlive its database.
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(RequiredValues, BlankOrNullCodesAreRefusedAndNothingIsWritten) {
    const qint64 sube = AddSube(*conn, QStringLiteral("S1"));
    const qint64 cari = NewTestCari(*conn, QStringLiteral("C1"));
    // An empty QVariant stands for NULL. The parameter is still passed, which is a different case
    // from leaving it out.
    const QVariant null;
    const struct {
        const char *Proc;
        const char *Table;
        std::function<void()> Call;
        const char *Refusal;
    } cases[] = {
        {"SP_HEDIYE_CEK_INSERT;1", "TBL_HEDIYE_CEK",
         [&] {
             CallProc(*conn, "SP_HEDIYE_CEK_INSERT;1", {{"@CEKNO", "  "}, {"@SUBEID", sube}});
         },
         "CEKNO Bilgisi Boş Geçilemez.!"},
        {"SP_HEDIYE_CEK_INSERT;1", "TBL_HEDIYE_CEK",
         [&] {
             CallProc(*conn, "SP_HEDIYE_CEK_INSERT;1", {{"@CEKNO", null}, {"@SUBEID", sube}});
         },
         "CEKNO Bilgisi Boş Geçilemez.!"},
        {"SP_DEPO_MAIN_INSERT;1", "TBL_DEPO_MAIN",
         [&] {
             CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                      {{"@SUBEID", sube}, {"@DEPOKODU", ""}, {"@DEPOADI", "ANA DEPO"}});
         },
         "DEPOKODU Bilgisi Boş Geçilemez.!"},
        {"SP_CARI_HAREKET_DEKONT_INSERT;1", "TBL_CARI_HAREKET",
         [&] {
             CallProc(*conn, "SP_CARI_HAREKET_DEKONT_INSERT;1",
                      {{"@CARIID", cari},
                       {"@BELGEKODU", null},
                       {"@BELGETARIHI", QDateTime(QDate(2026, 2, 5), QTime(0, 0))},
                       {"@TUTAR", 10}});
         },
         "Belge Kodu Boş Geçilemez.!"},
        {"SP_STOK_MAIN_INSERT;1", "TBL_STOK_MAIN",
         [&] {
             // The code and the short name are filled, so only the blank name is left to be
             // refused.
             CallProc(*conn, "SP_STOK_MAIN_INSERT;1",
                      {{"@STOKKODU", "S1"}, {"@STOKADI", " "}, {"@KISAADI", "S1"}});
         },
         "Stok Adı Boş Geçilemez.!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Proc);
        // Counted anew for each case, so rows written by the set-up calls do not matter, only a
        // change made by this call.
        const int before = Count(QLatin1String(c.Table));
        // Also fails when the call succeeds, as Failure then returns an empty string. The texts
        // hold Turkish letters, hence fromUtf8.
        EXPECT_EQ(Failure(c.Call), QString::fromUtf8(c.Refusal));
        EXPECT_EQ(Count(QLatin1String(c.Table)), before);
    }
}

// The counterpart of the refusals: it shows that the blank value was the reason there, and not
// some other part of the call.
TEST_P(RequiredValues, TheSameValuesGivenAreSaved) {
    const qint64 sube = AddSube(*conn, QStringLiteral("S1"));
    EXPECT_GT(CallProc(*conn, "SP_HEDIYE_CEK_INSERT;1", {{"@CEKNO", "H1"}, {"@SUBEID", sube}}), 0);
    EXPECT_GT(CallProc(*conn, "SP_DEPO_MAIN_INSERT;1",
                       {{"@SUBEID", sube}, {"@DEPOKODU", "D1"}, {"@DEPOADI", "ANA DEPO"}}),
              0);
}

// Every delete that takes a record by its ID alone, hand-written or not.
TEST_P(RequiredValues, ADeleteOfAMissingRecordSaysSo) {
    QStringList swept;
    for (const QString &name : TProcCatalogue::Company().Names()) {
        const TProcDef *def = TProcCatalogue::Company().Find(name);
        if (!name.endsWith(QLatin1String("_DELETE"), Qt::CaseInsensitive) || !def || def->ReadOnly)
            continue;
        // Only a procedure with a required @ID and defaults for the rest can be called with an ID
        // alone. Parameters @ID (required) and @USERID (default) qualify; a second required one,
        // or an @ID that has a default, takes the procedure out.
        bool byIdAlone = false, otherRequired = false;
        for (const TProcParamDef &p : def->Params) {
            const bool required = !p.HasDefault;
            if (p.Name.compare(QLatin1String("@ID"), Qt::CaseInsensitive) == 0)
                byIdAlone = required;
            else
                otherRequired = otherRequired || required;
        }
        if (!byIdAlone || otherRequired)
            continue;
        swept << TProcCatalogue::NormalName(name);
        SCOPED_TRACE(name.toStdString());
        // The database is new and holds no record with this ID, so a delete that returns quietly
        // would have reported success for nothing. The wording is left open, only some message is
        // required.
        const QString failure = Failure([&] { CallProc(*conn, name, {{"@ID", 987654}}); });
        EXPECT_FALSE(failure.isEmpty()) << "reported success";
    }
    // Guards the filter above: if it let nothing through, the loop would pass without testing a
    // single delete.
    for (const char *proc : {"SP_HEDIYE_CEK_DELETE", "SP_DEPO_MAIN_DELETE", "SP_SUBE_MAIN_DELETE",
                             "SP_KASA_MAIN_DELETE", "SP_BANKA_KREDI_KART_DELETE"})
        EXPECT_TRUE(swept.contains(TProcCatalogue::NormalName(QLatin1String(proc)))) << proc;
}

INSTANTIATE_TEST_SUITE_P(Backends, RequiredValues, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

} // namespace
