// The embedded company database as a file: made for its owner alone, and
// still readable where its user may not write.
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Procedures.h"
#include "core/db/Query.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/db/StoredProc.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTable = QStringLiteral("TBL_SALT_DENEME");

// FirstRegistration lets the body run only once however often a test asks for it. The table has to
// be in the schema before the procedures are registered, because that call looks it up there by
// name and dereferences the result.
void RegisterReadOnlyTable() {
    if (!FirstRegistration(&RegisterReadOnlyTable))
        return;
    TSchema::Company().AddTable(
        {kTable, {TColumnDef{QStringLiteral("AD"), TColumnType::Text, 20}}, {}});
    RegisterCrudProcedures(*TSchema::Company().Table(kTable), TProcCatalogue::Company());
}

mode_t ModeOf(const QString &path) {
    struct stat st {};
    // A failed stat gives 07777, which no real result can equal because the last line masks with
    // 0777. A missing file therefore fails a comparison with 0600 instead of passing by chance.
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return 07777;
    return st.st_mode & 0777;
}

TEST(CompanyFile, ANewDatabaseFileIsReadableByItsOwnerAlone) {
    QTemporaryDir dir;
    // The subfolder does not exist in the fresh temporary directory, so the setup has to make the
    // folder as well as the file.
    const QString file = dir.filePath(QStringLiteral("yeni/Firma.db"));
    // Under this mask a file created with 0666 ends up as 0644, so a result of 0600 can only come
    // from the database code itself. The mask belongs to the whole process, which is why the old
    // value is kept and put back.
    const mode_t oldMask = umask(022); // the usual mask, which leaves files readable by all
    const TSetupResult r =
        CreateOrUpgradeDatabase(QStringLiteral("Provider=SQLite;Data Source=") + file);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ModeOf(file), mode_t(0600));
    // The write-ahead log of an open connection holds company data too.
    TConnection conn;
    conn.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
    ASSERT_TRUE(conn.Open());
    conn.ExecScript(QStringLiteral("CREATE TABLE TBL_X (A INTEGER)"));
    // The two files are checked only if present, since SQLite makes them only in write-ahead mode.
    for (const char *suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(file + QLatin1String(suffix)))
            EXPECT_EQ(ModeOf(file + QLatin1String(suffix)), mode_t(0600)) << suffix;
    umask(oldMask);
}

// What the user of a read-only folder sees, told back by the process that
// worked there.
struct TReadOnlyRun {
    QString OpenError;
    bool ReadOnly = false;
    // Stays at -1 unless the listing finishes, which tells a listing that failed from one that
    // found no rows.
    int RowsRead = -1;
    QString ReadError, ProcedureWrite, QueryWrite;
};

// Six fields in a fixed order, joined by the unit separator 0x1f, which ordinary message text does
// not contain. Unpack reads them by position, so a new field has to be added to both functions and
// to the count checked there.
QByteArray Pack(const TReadOnlyRun &r) {
    return QStringList{r.OpenError,
                       r.ReadOnly ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::number(r.RowsRead),
                       r.ReadError,
                       r.ProcedureWrite,
                       r.QueryWrite}
        .join(QChar(0x1f))
        .toUtf8();
}

TReadOnlyRun Unpack(const QByteArray &bytes) {
    const QStringList f = QString::fromUtf8(bytes).split(QChar(0x1f));
    TReadOnlyRun r;
    // Empty input still splits into one part, so a missing report lands here too. The text put
    // into OpenError makes the caller's first assertion on the result fail, rather than letting it
    // judge default values.
    if (f.size() != 6) {
        r.OpenError = QStringLiteral("<no report>");
        return r;
    }
    r.OpenError = f[0];
    r.ReadOnly = f[1] == QLatin1String("1");
    r.RowsRead = f[2].toInt();
    r.ReadError = f[3];
    r.ProcedureWrite = f[4];
    r.QueryWrite = f[5];
    return r;
}

// Runs as the other user and only collects what happens; the expectations stay in the test's own
// process. Each step has its own try block, so a refused procedure write does not keep the plain
// query from being tried. If the connection does not open, the remaining fields keep their
// defaults.
TReadOnlyRun WorkIn(const QString &cs) {
    TReadOnlyRun r;
    TConnection conn;
    conn.ConnectionString = cs;
    if (!conn.Open(&r.OpenError))
        return r;
    r.ReadOnly = conn.ReadOnly();
    try {
        TStoredProc list(&conn);
        list.SetProcedureName(QStringLiteral("SP_SALT_DENEME_LIST;1"));
        list.Parameters.Refresh();
        list.Open();
        r.RowsRead = list.RecordCount();
    } catch (const EDatabaseError &e) {
        r.ReadError = e.Message;
    }
    try {
        TStoredProc insert(&conn);
        insert.SetProcedureName(QStringLiteral("SP_SALT_DENEME_INSERT;1"));
        insert.Parameters.Refresh();
        insert.ParamByName(QStringLiteral("@AD")) = QStringLiteral("YENI");
        insert.ExecProc();
    } catch (const EDatabaseError &e) {
        r.ProcedureWrite = e.Message;
    }
    try {
        TQuery q(&conn);
        q.SetSQL(QStringLiteral("UPDATE TBL_SALT_DENEME SET AD = ?"));
        q.AddValue(QStringLiteral("DEGISTI"));
        q.ExecSQL();
    } catch (const EDatabaseError &e) {
        r.QueryWrite = e.Message;
    }
    return r;
}

TEST(CompanyFile, InAReadOnlyFolderReadsWorkAndWritesAreRefusedWithAClearText) {
    RegisterReadOnlyTable();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("salt"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Firma.db");
    {
        // The rows are written in an ordinary test database and the closed file is then copied, so
        // the read-only folder starts with one complete file and no log beside it.
        TTestDatabase db(TTestBackend::SQLite);
        auto conn = db.Connect();
        CallProc(*conn, "SP_SALT_DENEME_INSERT;1", {{"@AD", "ILK"}});
        CallProc(*conn, "SP_SALT_DENEME_INSERT;1", {{"@AD", "IKINCI"}});
        conn->Close(); // the log is written back into the file
        ASSERT_TRUE(QFile::copy(TConnectionInfo::Parse(db.ConnectionString()).DataSource, file));
    }
    const uid_t user = OtherUser();
    // QTemporaryDir makes its directory for the owner alone, so without this the other user could
    // not even pass through it to the folder inside.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(chown(QFile::encodeName(folder).constData(), user, user), 0);
    ASSERT_EQ(chown(QFile::encodeName(file).constData(), user, user), 0);
    // The other user owns the file and may write to it. What is refused is the folder, set to 0555
    // on the next line, where SQLite can then create no log or journal.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0600), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const std::optional<QByteArray> report = RunAsUser(
        user, [&] { return Pack(WorkIn(QStringLiteral("Provider=SQLite;Data Source=") + file)); });
    // Write permission comes back before the first assertion on the report, so it is restored even
    // when that assertion ends the test.
    chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(report.has_value()) << "the process of the other user did not report";
    const TReadOnlyRun r = Unpack(*report);
    ASSERT_TRUE(r.OpenError.isEmpty()) << r.OpenError.toStdString();
    EXPECT_TRUE(r.ReadOnly);
    EXPECT_EQ(r.ReadError.toStdString(), "");
    EXPECT_EQ(r.RowsRead, 2);
    EXPECT_EQ(r.ProcedureWrite.toStdString(), kReadOnlyDatabaseText);
    EXPECT_EQ(r.QueryWrite.toStdString(), kReadOnlyDatabaseText);
    // Nothing beside the file and nothing in it changed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Firma.db")});
    // The folder was listed before this connection opens, because an open connection may put its
    // own log files beside the database. The count of 2 shows that the row YENI was not stored.
    TConnection conn;
    conn.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + file;
    ASSERT_TRUE(conn.Open());
    EXPECT_EQ(CountRows(conn, kTable), 2);
}

} // namespace
