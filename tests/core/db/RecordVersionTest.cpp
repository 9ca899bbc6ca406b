// The row version every table carries: each update counts it up, and an
// update made against a version that is no longer the row's is refused in the
// statement itself, so that of workstations saving one record at once only the
// first wins and no later one silently undoes it.
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The queries below and the SP_SURUM_DENEME procedures spell this name out, so a change here has
// to be made there too.
const QString kTable = QStringLiteral("TBL_SURUM_DENEME");

// The function's own address serves as the key, so the table is added once although each SetUp
// calls this.
void RegisterVersionTable() {
    if (!FirstRegistration(&RegisterVersionTable))
        return;
    TSchema::Company().AddTable(
        {kTable, {TColumnDef{QStringLiteral("AD"), TColumnType::Text, 20}}, {}});
    // The procedures are built from the table as the schema holds it, so AddTable has to come
    // first.
    RegisterCrudProcedures(*TSchema::Company().Table(kTable), TProcCatalogue::Company());
}

class RecordVersion : public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override {
        RegisterVersionTable();
        db = std::make_unique<TTestDatabase>(GetParam());
        conn = db->Connect();
    }
    qint64 Version(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT ROWVERSION FROM TBL_SURUM_DENEME WHERE ID = ?"));
        q.AddValue(AID);
        q.Open();
        return q.FieldByName(QStringLiteral("ROWVERSION")).AsLargeInt();
    }
    QString Name(qint64 AID) {
        TQuery q(conn.get());
        q.SetSQL(QStringLiteral("SELECT AD FROM TBL_SURUM_DENEME WHERE ID = ?"));
        q.AddValue(AID);
        q.Open();
        return q.IsEmpty() ? QStringLiteral("<none>")
                           : q.FieldByName(QStringLiteral("AD")).AsString();
    }
    // The update procedure; the text of its refusal, empty after success.
    static QString Update(TConnection &AConn, qint64 AID, const QString &AName,
                          const QVariant &AVersion) {
        // The connection is a parameter so that each thread can pass its own.
        TStoredProc sp(&AConn);
        sp.SetProcedureName(QStringLiteral("SP_SURUM_DENEME_UPDATE;1"));
        sp.Parameters.Refresh();
        sp.ParamByName(QStringLiteral("@ID")) = AID;
        sp.ParamByName(QStringLiteral("@AD")) = AName;
        // An invalid QVariant leaves @ROWVERSION unset, and the update then runs without the
        // version check.
        if (AVersion.isValid())
            sp.ParamByName(QStringLiteral("@ROWVERSION")) = AVersion;
        try {
            sp.ExecProc();
        } catch (const EDatabaseError &e) {
            return e.Message;
        }
        return QString();
    }

    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
};

TEST_P(RecordVersion, AnUpdateCountsTheVersionUpAndAStaleOrMissingRowIsRefused) {
    const qint64 id = CallProc(*conn, "SP_SURUM_DENEME_INSERT;1", {{"@AD", "BIR"}});
    EXPECT_EQ(Version(id), 0);
    // The cases run in order on one row and build on each other. The version goes from 0 to 1 with
    // IKI, stays 1 when the stale 0 is refused, and reaches 2 and 3 with the last two.
    struct Case {
        const char *Name;
        QVariant Version; // invalid: none sent
        bool Saved;
        const char *Refusal; // the start of the text
    } cases[] = {
        {"IKI", QVariant(qint64(0)), true, ""},
        {"UC", QVariant(qint64(0)), false,
         "Kayıt Siz Çağırdıktan Sonra Başka Bir Kullanıcı Tarafından"},
        {"UC", QVariant(qint64(1)), true, ""},
        {"DORT", QVariant(), true, ""}, // a writer that loaded no version is not checked
    };
    // The version the row should have now; it is counted up only for the cases that save.
    qint64 version = 0;
    for (const Case &c : cases) {
        const QString refusal = Update(*conn, id, c.Name, c.Version);
        if (c.Saved) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(Name(id), c.Name);
            EXPECT_EQ(Version(id), ++version);
        } else {
            // Only the start of the refusal is compared, because the text goes on after it.
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.Refusal))) << refusal.toStdString();
            EXPECT_EQ(Version(id), version) << "nothing written";
        }
    }
    // No row has this ID. The refusal must differ from the one for a stale version, and the row
    // count must stay at 1.
    const QString missing = Update(*conn, id + 100, "YOK", QVariant());
    EXPECT_TRUE(missing.startsWith("Güncellenmek İstenen Kayıt Bulunamadı.!"))
        << missing.toStdString();
    EXPECT_EQ(CountRows(*conn, kTable), 1);
}

// Workstations that all loaded one version save at once: exactly one wins.
TEST_P(RecordVersion, OfStationsSavingOneLoadedVersionAtOnceExactlyOneWins) {
    constexpr int kStations = 6;
    const qint64 id = CallProc(*conn, "SP_SURUM_DENEME_INSERT;1", {{"@AD", "ILK"}});
    std::atomic<int> ready{0}, saved{0}, refused{0};
    // Each thread writes only to its own slot, so no lock is needed; the slots are read after the
    // joins.
    std::vector<QString> faults(kStations);
    auto station = [&](int AIndex) {
        auto c = db->Connect();
        ++ready;
        // Waits until all stations are connected, so that their updates really overlap and are not
        // spread out by the time it takes to connect.
        while (ready.load() < kStations)
            std::this_thread::yield();
        // All send version 0, the one the row had after the insert, so the first update to get
        // through makes the others stale.
        const QString refusal =
            Update(*c, id, QStringLiteral("S%1").arg(AIndex), QVariant(qint64(0)));
        // Any other text, such as a locking error, is kept as a fault and not counted as a
        // refusal.
        if (refusal.isEmpty())
            ++saved;
        else if (refusal.startsWith(QStringLiteral("Kayıt Siz Çağırdıktan Sonra")))
            ++refused;
        else
            faults[size_t(AIndex)] = refusal;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kStations; ++i)
        threads.emplace_back(station, i);
    for (std::thread &t : threads)
        t.join();
    for (const QString &f : faults)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // Of the six stations one saves and five are refused, and the version moves by exactly one
    // step.
    EXPECT_EQ(saved.load(), 1);
    EXPECT_EQ(refused.load(), kStations - 1);
    EXPECT_EQ(Version(id), 1);
}

// A database made before rows had versions gets the column, every row at 0.
TEST_P(RecordVersion, AnOlderDatabaseGetsTheVersionColumnOnUpgrade) {
    const qint64 id = CallProc(*conn, "SP_SURUM_DENEME_INSERT;1", {{"@AD", "ESKI"}});
    // Dropping the column puts the table into the shape it had before versions, with a row already
    // in it.
    conn->ExecScript(QStringLiteral("ALTER TABLE TBL_SURUM_DENEME DROP COLUMN ROWVERSION"));
    // Apply runs on a database that already has the table, so it has to add the column and keep
    // the row.
    TSchema::Company().Apply(*conn);
    EXPECT_EQ(Version(id), 0);
    // The version 0 given by the upgrade must work like that of a new row: an update sent with 0
    // is accepted and leaves 1.
    EXPECT_EQ(Update(*conn, id, "YENI", QVariant(qint64(0))), QString());
    EXPECT_EQ(Version(id), 1);
}

// Runs each test once per backend and puts the backend's name into the test name.
INSTANTIATE_TEST_SUITE_P(Backends, RecordVersion, ::testing::ValuesIn(TestBackends()),
                         [](const auto &info) { return std::string(BackendName(info.param)); });
} // namespace
