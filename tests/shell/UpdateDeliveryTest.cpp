/*
 * Follows a program update along its whole way: signature check, unpacking into the program
 * folder, the database script, the queue per user, and the link in the login window.
 * UpdateDeliveryBase prepares a temporary program folder, a key pair, users and a signed package
 * built in memory; the fixtures add a database backend, a login form or local HTTP and SOAP
 * servers. A publisher's click downloads, checks, installs and stores a package, and the other
 * users receive it at their next login. Most refusals are checked by what must not have changed:
 * the program file, the kept previous program, the staging folder and the tables.
 */
#include "shell/UpdateDelivery.h"
#include "core/catalogue/AuthorizedPassword.h"
#include "core/config/Settings.h"
#include "core/db/Connection.h"
#include "core/db/Password.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"
#include "core/platform/Zip.h"
#include "shell/Login.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoapTestServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>
#include <zip.h>

namespace {

// Name goes into the archive as it stands, so paths such as "../x" can be packed too.
struct TEntry {
    QString Name;
    QByteArray Data;
};

// Builds the archive as a file in a temporary folder, because zip_open works on a path, and
// returns its bytes.
QByteArray MakeZip(const std::vector<TEntry> &AEntries) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("p.zip"));
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        ADD_FAILURE() << "zip_open " << error;
        return {};
    }
    for (const TEntry &e : AEntries) {
        const QByteArray name = e.Name.toUtf8();
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so the entries must stay alive until then.
        zip_source_t *source =
            zip_source_buffer(archive, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
        if (zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // After a successful add the archive owns the source; it is freed here only because
            // the add failed.
            zip_source_free(source);
            ADD_FAILURE() << name.constData() << ": " << zip_strerror(archive);
        }
    }
    // The file is written at this point, so the reading below has to come after it.
    EXPECT_EQ(zip_close(archive), 0);
    QFile file(dir.filePath("p.zip"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// A missing file gives "<yok>", which sets it apart from an empty one in a comparison.
QByteArray ReadFile(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// Creates the folders on the way, as needed for "lib/ek.dat". ASSERT_TRUE leaves only this
// function; the calling test goes on with the failure recorded.
void WriteFile(const QString &name, const QByteArray &data) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A key pair of "the maker": the public half is what the program is given.
struct TKeys {
    unsigned char Public[crypto_sign_PUBLICKEYBYTES];
    unsigned char Secret[crypto_sign_SECRETKEYBYTES];
    TKeys() {
        // sodium_init may be called repeatedly, as every key pair does here: only a negative
        // result is an error, and 1 means it was already initialised.
        if (sodium_init() < 0)
            ADD_FAILURE() << "sodium_init";
        crypto_sign_keypair(Public, Secret);
    }
    QByteArray PublicKey() const {
        return QByteArray(reinterpret_cast<const char *>(Public), sizeof Public);
    }
    // Makes a detached signature, kept apart from the data. Its length is fixed at
    // crypto_sign_BYTES, 64, so the length output can be null.
    QByteArray Sign(const QByteArray &data) const {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()), Secret);
        return sig;
    }
};

const QString kCompleted =
    QStringLiteral("Program Güncellenmesi Tamamlandı.\r\n\r\nLütfen Programı Tekrar Başlatınız.!");

// Not derived from a GoogleTest class, so that it can be combined with both Test and
// TestWithParam. For the same reason the preparation is called Open and takes the backend, and
// each fixture calls it from its own SetUp.
class UpdateDeliveryBase {
protected:
    void Open(TTestBackend backend) {
        LoginAccepted = false;
        LoginRetryDelay().Reset();
        db = std::make_unique<TTestDatabase>(backend);
        conn = db->Connect();
        publisher = AddUser("YAYIN", "yayin-1", true, true);
        ahmet = AddUser("AHMET", "ahmet-1", false, true);
        mehmet = AddUser("MEHMET", "mehmet-1", false, true);
        AddUser("PASIF", "pasif-1", false, false);
        // The program under test learns the public key through this setting, in hexadecimal; the
        // secret half never leaves the test.
        WriteIni("GUNCELLEME", "ACIKANAHTAR", QString::fromLatin1(keys.PublicKey().toHex()));
        // The package must contain an entry with exactly the name of the running program, here the
        // test binary, or the installation would not replace it.
        programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        WriteFile(RunningProgramFile(), "eski program");
        package = MakeZip({{programName, "yeni program"},
                           {"lib/ek.dat", "ek dosya"},
                           {"DBUPDATE.TXT", "CREATE TABLE TBL_GUNCELLEME_DENEME (A INTEGER)\r\n"
                                            "GO\r\n"}});
        // Signs the finished archive, so it has to follow the last change to package.
        signature = keys.Sign(package);
    }
    // right is the permission to publish updates. Of the four users the first has it, and the last
    // is inactive.
    int AddUser(const QString &code, const QString &password, bool right, bool active) {
        return int(CallProc(*conn, "SP_USER_MAIN_INSERT;1",
                            {{"@USERCODE", code},
                             {"@DESCRIPTION", code},
                             {"@PASSWORD", HashPassword(password)},
                             {"@ISPROGRAMUPDATE", right},
                             {"@AKTIF", active}}));
    }
    // Stores the package straight through the procedure, with no signature check on the way, which
    // lets a test put a wrongly signed package into the table.
    void Publish(const QByteArray &data, const QByteArray &sig) {
        CallProc(*conn, "SP_DOWNLOADED_FILES_INSERT_UPDATE;1",
                 {{"@USERID", publisher},
                  {"@TIP", 0},
                  {"@FILENAME", "Talvo.Zip"},
                  {"@DATA", data},
                  {"@IMZA", sig}});
    }
    // Number of packages still waiting for this user.
    int Queued(int userId) {
        TQuery q(conn.get());
        q.SetSQL("SELECT COUNT(*) AS N FROM TBL_DOWNLOADED_FILES_USERS WHERE USERID = ?");
        q.AddValue(userId);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
    // Counts from the table instead of assuming three, since the test database may bring users of
    // its own.
    int ActiveUsers() {
        TQuery q(conn.get());
        q.SetSQL("SELECT COUNT(*) AS N FROM TBL_USER_MAIN WHERE AKTIF = 1");
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
    // Takes any failure of the count as "no such table".
    bool TableExists(const QString &table) {
        try {
            CountRows(*conn, table);
            return true;
        } catch (...) {
            return false;
        }
    }

    TTempHome home;
    TPromptScope prompt;
    TKeys keys;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TConnection> conn;
    int publisher = 0, ahmet = 0, mehmet = 0;
    QString programName;
    QByteArray package, signature;
};

class UpdatePackage : public UpdateDeliveryBase, public ::testing::Test {
protected:
    void SetUp() override { Open(TTestBackend::SQLite); }
};

} // namespace

// ---------------------------------------------------------------------------
// The signature

TEST_F(UpdatePackage, OnlyTheMakersSignatureOfTheWholePackagePasses) {
    TKeys other;
    QByteArray tampered = package;
    // Flips a single bit in the middle; the length and all other bytes stay the same.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x20);
    struct TCase {
        const char *Name;
        QByteArray Package, Signature, Key;
        bool Passes;
    };
    // A signature cut to 63 of its 64 bytes must be refused before it is used. The empty package
    // has a correct signature over no bytes and is refused all the same.
    const std::vector<TCase> cases{
        {"signed", package, signature, keys.PublicKey(), true},
        {"changed after signing", tampered, signature, keys.PublicKey(), false},
        {"signed by someone else", package, other.Sign(package), keys.PublicKey(), false},
        {"no signature", package, QByteArray(), keys.PublicKey(), false},
        {"cut signature", package, signature.left(63), keys.PublicKey(), false},
        {"no key", package, signature, QByteArray(), false},
        {"empty package", QByteArray(), keys.Sign(QByteArray()), keys.PublicKey(), false},
    };
    // The result is the text of the refusal, so an empty text means the package passed.
    for (const TCase &c : cases)
        EXPECT_EQ(VerifyUpdatePackage(c.Package, c.Signature, c.Key).isEmpty(), c.Passes) << c.Name;
}

TEST_F(UpdatePackage, TheKeyFileBesideTheProgramComesBeforeTheSetting) {
    // Without a key argument the function looks for the key itself: first in the file beside the
    // program, then in the setting written by Open.
    EXPECT_EQ(VerifyUpdatePackage(package, signature), "");
    TKeys other;
    // A foreign key in the file makes the same package fail although the setting still holds the
    // right one. The text form may end in a newline.
    WriteFile(home.FilePath("TalvoUpdate.pub"), other.PublicKey().toHex() + "\n");
    EXPECT_NE(VerifyUpdatePackage(package, signature), "");
    WriteFile(home.FilePath("TalvoUpdate.pub"), keys.PublicKey()); // the 32 bytes themselves
    EXPECT_EQ(VerifyUpdatePackage(package, signature), "");
    // With neither file nor setting there is no key, and a missing key must mean refusal, not a
    // skipped check.
    WriteIni("GUNCELLEME", "ACIKANAHTAR", "");
    QFile::remove(home.FilePath("TalvoUpdate.pub"));
    EXPECT_NE(VerifyUpdatePackage(package, signature), "");
}

// ---------------------------------------------------------------------------
// Putting the files in place

TEST_F(UpdatePackage, FilesReplaceTheirNamesakesAndTheRunningProgramIsKept) {
    WriteFile(home.FilePath("lib/ek.dat"), "eski ek");
    // A leftover from an earlier update is lying there already. It must not get in the way: the
    // kept program afterwards is the one that was running, "eski program".
    WriteFile(home.FilePath("TalvoTmp.Exe"), "daha eski program");
    const TPackageInstall r = InstallPackageFiles(package, home.Path());
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(RunningProgramFile()), "yeni program");
    EXPECT_EQ(ReadFile(PreviousProgramFile()), "eski program");
    EXPECT_EQ(ReadFile(home.FilePath("lib/ek.dat")), "ek dosya");
    // The old file was written without the execute permission, so the installation has to see to
    // it that the new program can be started.
    EXPECT_TRUE(QFileInfo(RunningProgramFile()).isExecutable());
    // The script is only handed back; running it is left to the caller, because not every user may
    // do so.
    EXPECT_TRUE(r.HasScript);
    EXPECT_TRUE(r.Script.startsWith("CREATE TABLE TBL_GUNCELLEME_DENEME"));
    // The staging folder is gone after success, and the refusal tests below expect the same after
    // a failure.
    EXPECT_FALSE(QFileInfo::exists(home.FilePath("GuncellemeHazirlik")));
}

TEST_F(UpdatePackage, APackageWithAnEntryOutsideTheFolderChangesNothing) {
    // A step upwards, a step upwards hidden behind a folder, and an absolute path. The entry for
    // the program stands first and is harmless in itself, so the test also shows that nothing is
    // put in place before all entries have been judged.
    for (const char *bad : {"../x", "lib/../../x", "/tmp/x"}) {
        const QByteArray evil = MakeZip({{programName, "kötü program"}, {bad, "kötü"}});
        const TPackageInstall r = InstallPackageFiles(evil, home.Path());
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_FALSE(r.Error.isEmpty()) << bad;
        EXPECT_EQ(ReadFile(RunningProgramFile()), "eski program") << bad;
        EXPECT_FALSE(QFileInfo::exists(PreviousProgramFile())) << bad;
        // The staging folder lies inside the program folder, so "../x" from there
        // would be a file of the program folder.
        EXPECT_FALSE(QFileInfo::exists(home.FilePath("x"))) << bad;
        EXPECT_FALSE(QFileInfo::exists(home.FilePath("GuncellemeHazirlik"))) << bad;
    }
}

// A package whose files would fill the disk is refused from what its entries
// declare, before the first byte is written; an entry that unpacks beyond what
// it declared is refused as it is read.
namespace {
// The archive with the declared unpacked size of the entry named AName (in
// its local header and in the central directory) replaced.
QByteArray WithDeclaredSize(QByteArray AZip, const QByteArray &AName, quint32 ASize) {
    // Writes the size as four bytes, lowest first, as the zip format wants it: 100 becomes 64 00
    // 00 00 in hexadecimal, 0x30000000 becomes 00 00 00 30.
    auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            AZip[at + i] = char((ASize >> (8 * i)) & 0xff);
    };
    // Reads a two-byte length, lowest byte first; uchar keeps bytes from 0x80 up from turning
    // negative.
    auto u16 = [&](qsizetype at) { return int(uchar(AZip[at])) | (int(uchar(AZip[at + 1])) << 8); };
    int patched = 0;
    // Looks for the header signatures byte by byte. 46 is the fixed length of a central directory
    // header, the longer of the two, so the bound keeps all fixed fields read below inside the
    // array.
    for (qsizetype at = 0; at + 46 < AZip.size(); ++at) {
        // Local header: name length at offset 26, unpacked size at 22, name from 30.
        if (AZip.mid(at, 4) == QByteArray("PK\x03\x04", 4) &&
            AZip.mid(at + 30, u16(at + 26)) == AName) {
            put(at + 22);
            ++patched;
        } else if (AZip.mid(at, 4) == QByteArray("PK\x01\x02", 4) &&
                   AZip.mid(at + 46, u16(at + 28)) == AName) {
            // In the central directory the same three values lie at 28, 24 and 46.
            put(at + 24);
            ++patched;
        }
    }
    // Both places must have been changed; with one missed, the two headers would disagree and the
    // test would check something else.
    EXPECT_EQ(patched, 2) << AName.constData();
    return AZip;
}
} // namespace

TEST_F(UpdatePackage, APackageThatUnpacksBeyondTheLimitChangesNothing) {
    const QByteArray big(64 * 1024, 'x');
    // The package from which the altered ones are made. It is installed unaltered at the end,
    // which shows that the refusals come from the declared sizes and not from the content.
    const QByteArray honest =
        MakeZip({{programName, "kötü program"}, {"a.dat", big}, {"b.dat", big}});
    struct TCase {
        const char *Name;
        QByteArray Package;
        const char *Error; // a part of the refusal
    };
    // 0xfffffff0 is nearly 4 GiB and stays below 0xffffffff, which the zip format reserves for
    // sizes kept in a zip64 field.
    const std::vector<TCase> cases{
        // 2 x 768 MiB: each would be taken, together they are beyond 1 GiB.
        {"beyond the limit together",
         WithDeclaredSize(WithDeclaredSize(honest, "a.dat", 0x30000000u), "b.dat", 0x30000000u),
         "en fazla 1024 MB"},
        {"one entry beyond the limit", WithDeclaredSize(honest, "a.dat", 0xfffffff0u),
         "en fazla 1024 MB"},
        // Declares a few bytes and holds 64 KiB.
        {"more than declared", WithDeclaredSize(honest, "b.dat", 100),
         "bildirdiği boyuttan büyük: b.dat"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TPackageInstall r = InstallPackageFiles(c.Package, home.Path());
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.Error))) << r.Error.toStdString();
        // All cases share one folder, so each refusal must leave it as it was for the next case,
        // too.
        EXPECT_EQ(ReadFile(RunningProgramFile()), "eski program");
        EXPECT_FALSE(QFileInfo::exists(PreviousProgramFile()));
        EXPECT_FALSE(QFileInfo::exists(home.FilePath("a.dat")));
        EXPECT_FALSE(QFileInfo::exists(home.FilePath("b.dat")));
        EXPECT_FALSE(QFileInfo::exists(home.FilePath("GuncellemeHazirlik")));
    }
    const TPackageInstall r = InstallPackageFiles(honest, home.Path());
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(ReadFile(home.FilePath("b.dat")), big);
}

// The limit counts what the files unpack to, not what the archive weighs:
// zeros pack to almost nothing.
TEST_F(UpdatePackage, TheUnpackLimitCountsTheUnpackedSizesBeforeWriting) {
    // Two files of 700 KiB make 1400 KiB unpacked: too much for the limit of 1024 KiB, though each
    // alone would fit, and within the 2048 KiB of the second call.
    const QByteArray zeros(700 * 1024, '\0');
    const QByteArray archive = MakeZip({{"a.dat", zeros}, {"b.dat", zeros}});
    // The premise of the test: the archive itself is far below either limit.
    ASSERT_LT(archive.size(), 64 * 1024);
    QTemporaryDir dir;
    const TUnzipResult refused = UnzipSafe(archive, dir.filePath("x"), 1024 * 1024);
    EXPECT_FALSE(refused.Ok);
    EXPECT_TRUE(refused.Error.contains("en fazla 1 MB")) << refused.Error.toStdString();
    // The first file would still have fitted, yet it is neither listed nor written, because the
    // sum is taken beforehand.
    EXPECT_TRUE(refused.Files.isEmpty());
    EXPECT_TRUE(QDir(dir.filePath("x")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    const TUnzipResult taken = UnzipSafe(archive, dir.filePath("y"), 2 * 1024 * 1024);
    ASSERT_TRUE(taken.Ok) << taken.Error.toStdString();
    EXPECT_EQ(taken.Files, (QStringList{"a.dat", "b.dat"}));
}

TEST_F(UpdatePackage, APackageWithoutScriptHasNone) {
    // The script is recognised by the entry DBUPDATE.TXT, and this package has none.
    const TPackageInstall r = InstallPackageFiles(MakeZip({{"a.txt", "a"}}), home.Path());
    ASSERT_TRUE(r.Ok);
    EXPECT_FALSE(r.HasScript);
    EXPECT_EQ(r.Files, QStringList{"a.txt"});
}

// ---------------------------------------------------------------------------
// The stored packages

namespace {
// Runs on every backend TestBackends returns, since the queue is filled by stored procedures of
// the database.
class DownloadedFiles : public UpdateDeliveryBase, public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override { Open(GetParam()); }
};
} // namespace

TEST_P(DownloadedFiles, APackageIsQueuedForEveryOtherActiveUserAndANewerOneReplacesIt) {
    Publish(package, signature);
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES"), 1);
    // Every active user except the publisher, who already has the new program. The inactive user
    // gets no entry.
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES_USERS"), ActiveUsers() - 1);
    EXPECT_EQ(Queued(publisher), 0);
    EXPECT_EQ(Queued(ahmet), 1);

    const QByteArray newer = MakeZip({{"b.txt", "b"}});
    Publish(newer, keys.Sign(newer));
    // The second package takes the place of the first in both tables; a user who skipped one
    // update must not find two waiting.
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES"), 1);
    EXPECT_EQ(Queued(ahmet), 1);
    TStoredProc sp(conn.get());
    sp.SetProcedureName("SP_DOWNLOADED_FILES_USERS_LIST;1");
    sp.Parameters.Refresh();
    sp.ParamByName("@TIP") = 0;
    sp.ParamByName("@USERID") = ahmet;
    sp.Open();
    ASSERT_FALSE(sp.IsEmpty());
    EXPECT_EQ(sp.FieldByName("DATA").Value().toByteArray(), newer);
    // Signing the same bytes again gives the same signature, since Ed25519 signatures are
    // deterministic, so a fresh one can be compared with the stored one.
    EXPECT_EQ(sp.FieldByName("IMZA").Value().toByteArray(), keys.Sign(newer));
}

// The suffix of each test name is the backend's name; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, DownloadedFiles, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// The package's database script: a batch that fails after its first
// statements ran is counted, written to the error table and leaves nothing.
namespace {
class UpdateScript : public UpdateDeliveryBase, public ::testing::TestWithParam<TTestBackend> {
protected:
    void SetUp() override { Open(GetParam()); }
};
} // namespace

TEST_P(UpdateScript, ABatchFailingAfterItsFirstStatementsIsCountedAndLeavesNothing) {
    const int errorsBefore = CountRows(*conn, "TBL_ERRORS");
    // Four batches, separated by GO. The third statement of the second batch names a table that
    // does not exist, so its rows 1 and 2 must be undone as well. The batch after it still runs
    // and inserts 5.
    const QStringList failures =
        RunUpdateScript(*conn, "CREATE TABLE TBL_GUNCELLEME_DENEME (A INTEGER)\nGO\n"
                               "INSERT INTO TBL_GUNCELLEME_DENEME VALUES (1);\n"
                               "INSERT INTO TBL_GUNCELLEME_DENEME VALUES (2);\n"
                               "INSERT INTO TBL_GUNCELLEME_YOK VALUES (3)\nGO\n"
                               "INSERT INTO TBL_GUNCELLEME_DENEME VALUES (5)\nGO\n");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("TBL_GUNCELLEME_YOK", Qt::CaseInsensitive))
        << failures[0].toStdString();
    EXPECT_EQ(CountRows(*conn, "TBL_ERRORS"), errorsBefore + 1);
    TQuery q(conn.get());
    q.SetSQL("SELECT COUNT(*) AS N, SUM(A) AS S FROM TBL_GUNCELLEME_DENEME");
    q.Open();
    // One row with the sum 5: if the failed batch had kept its first rows, this would be three
    // rows with the sum 8.
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("S").AsInteger(), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, UpdateScript, ::testing::ValuesIn(TestBackends()),
                         [](const auto &i) { return std::string(BackendName(i.param)); });

// ---------------------------------------------------------------------------
// The login window's steps

namespace {
class UpdateAtLogin : public UpdateDeliveryBase, public ::testing::Test {
protected:
    void SetUp() override {
        Open(TTestBackend::SQLite);
        // Needs the connection, so Open has to come first.
        form = new TfrmUserPass(conn.get());
    }
    void TearDown() override {
        delete form.data();
        // Carries out pending deleteLater calls while the connection is still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(prompt.Scripted().UnexpectedCalls().isEmpty())
            << prompt.Scripted().UnexpectedCalls().join("; ").toStdString();
        // The factory is program-wide; an empty one takes back whatever a test had set.
        SetUpdateInfoServiceFactory({});
        LoginAccepted = false;
        LoginRetryDelay().Reset();
    }
    // The mark on the link that an update is running: 1 blocks a further click, and 0 is expected
    // again after every failure.
    int Tag() const { return form->lblUpdate->property("Tag").toInt(); }

    QPointer<TfrmUserPass> form;
    // Notes the program that was to be started, so the tests can check the restart.
    TRecordingStarter starter;
};
} // namespace

TEST_F(UpdateAtLogin, AQueuedPackageIsInstalledAndTheNewProgramStarted) {
    Publish(package, signature);
    EXPECT_EQ(InstallUpdateAtLogin(*form, ahmet), TUpdateAtLogin::Installed);
    EXPECT_EQ(ReadFile(RunningProgramFile()), "yeni program");
    EXPECT_EQ(ReadFile(PreviousProgramFile()), "eski program");
    // Installing removes the entry of this user only; the next check shows another user's entry
    // still in place.
    EXPECT_EQ(Queued(ahmet), 0);
    EXPECT_EQ(Queued(mehmet), 1);
    EXPECT_EQ(prompt.Scripted().LastMessage(), kCompleted);
    // Only the publisher runs the database script.
    EXPECT_FALSE(TableExists("TBL_GUNCELLEME_DENEME"));
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, RunningProgramFile());
}

TEST_F(UpdateAtLogin, NothingQueuedIsNothingToDo) {
    EXPECT_EQ(InstallUpdateAtLogin(*form, ahmet), TUpdateAtLogin::NothingWaiting);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_EQ(ReadFile(RunningProgramFile()), "eski program");
}

TEST_F(UpdateAtLogin, AStoredPackageWithABadSignatureIsNotUnpackedAndStaysQueued) {
    const QByteArray evil = MakeZip({{programName, "kötü program"}});
    // The signature is a valid one, but for the package from Open, so the mismatch can only be
    // found by checking it against these bytes.
    Publish(evil, signature); // the signature of another package
    EXPECT_EQ(InstallUpdateAtLogin(*form, ahmet), TUpdateAtLogin::Failed);
    EXPECT_EQ(ReadFile(RunningProgramFile()), "eski program");
    EXPECT_FALSE(QFileInfo::exists(PreviousProgramFile()));
    // The check comes before the package is written to disk, so not even the archive file may be
    // there.
    EXPECT_FALSE(QFileInfo::exists(UpdatePackageFile()));
    // The entry survives the failure, so the user is offered the package again at a later login.
    EXPECT_EQ(Queued(ahmet), 1);
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Güncelleme Paketi Doğrulanamadı.!"));
    EXPECT_EQ(Tag(), 0);
    EXPECT_TRUE(starter.Calls.empty());
}

namespace {
class Publishing : public UpdateAtLogin {
protected:
    void SetUp() override {
        // The base prepares the form and the signed package that the lines below use.
        UpdateAtLogin::SetUp();
        WriteIni("GUNCELLEME", "INDIRMEADRESI", http.Url("/paket/Talvo.zip"));
        Serve(package, signature);
        form->edtUserCode->setText("YAYIN");
        form->edtPassword->setText("yayin-1");
    }
    // The signature is fetched from the package's address with ".sig" added.
    void Serve(const QByteArray &data, const QByteArray &sig) {
        http.Serve("/paket/Talvo.zip", data);
        http.Serve("/paket/Talvo.zip.sig", sig);
    }
    TFakeHttpServer http;
};
} // namespace

TEST_F(Publishing, TheCheckedPackageIsInstalledScriptedAndStoredForTheOthers) {
    // Answers the question put before the update begins; it must be scripted before the click.
    prompt.Scripted().AnswerQuestion(true);
    // Set to true so that the check below can show the completed update taking it back: the
    // program has to be started anew before anybody goes on working.
    LoginAccepted = true;
    UpdateLinkClicked(*form);
    EXPECT_EQ(prompt.Scripted().LastMessage(), kCompleted);
    EXPECT_FALSE(LoginAccepted);
    EXPECT_EQ(ReadFile(RunningProgramFile()), "yeni program");
    // The publisher's own installation runs the script, in contrast to the installation at login.
    EXPECT_TRUE(TableExists("TBL_GUNCELLEME_DENEME"));
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES"), 1);
    EXPECT_EQ(Queued(ahmet), 1);
    EXPECT_EQ(Queued(publisher), 0);
}

TEST_F(Publishing, APackageWithABadSignatureIsNeitherUnpackedNorStored) {
    // Keeps the old signature beside a new package, so the download succeeds and the check fails.
    Serve(MakeZip({{programName, "kötü program"}}), signature);
    prompt.Scripted().AnswerQuestion(true);
    UpdateLinkClicked(*form);
    EXPECT_TRUE(prompt.Scripted().LastMessage().startsWith("Güncelleme Paketi Doğrulanamadı.!"))
        << prompt.Scripted().LastMessage().toStdString();
    EXPECT_EQ(ReadFile(RunningProgramFile()), "eski program");
    EXPECT_FALSE(QFileInfo::exists(PreviousProgramFile()));
    EXPECT_FALSE(QFileInfo::exists(UpdatePackageFile()));
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES"), 0);
    // With the mark back at 0 and the link's usual text restored, the user can try again.
    EXPECT_EQ(Tag(), 0);
    EXPECT_EQ(form->lblUpdate->text(), QStringLiteral("Programı Güncellemek İçin Tıklayınız..."));
}

TEST_F(Publishing, AFailingScriptBatchIsShownStoredAndTheUpdateIsNotComplete) {
    // The signature will be correct, so the package passes the check and fails only at its second
    // batch, which is not SQL.
    const QByteArray broken = MakeZip(
        {{programName, "yeni program"},
         {"DBUPDATE.TXT", "CREATE TABLE TBL_GUNCELLEME_DENEME (A INTEGER)\nGO\nBU SQL DEGIL\nGO\n"
                          "CREATE TABLE TBL_GUNCELLEME_IKI (A INTEGER)\nGO\n"}});
    Serve(broken, keys.Sign(broken));
    const int errorsBefore = CountRows(*conn, "TBL_ERRORS");
    prompt.Scripted().AnswerQuestion(true);
    LoginAccepted = true;
    UpdateLinkClicked(*form);
    const QString last = prompt.Scripted().LastMessage();
    EXPECT_TRUE(last.startsWith("Veri Tabanı Güncellemesi Sırasında Hata Oluştu."))
        << last.toStdString();
    EXPECT_TRUE(last.contains("BU SQL DEGIL"));
    EXPECT_TRUE(TableExists("TBL_GUNCELLEME_IKI")); // the batches after a failure still run
    EXPECT_EQ(CountRows(*conn, "TBL_ERRORS"), errorsBefore + 1);
    // A package whose script failed is not passed on to the other users.
    EXPECT_EQ(CountRows(*conn, "TBL_DOWNLOADED_FILES"), 0);
    // Unlike after a completed update, the accepted login stays as it was.
    EXPECT_TRUE(LoginAccepted);
    EXPECT_EQ(Tag(), 0);
}

TEST_F(Publishing, OnlyTheRightUserWithTheRightPasswordMayPublish) {
    struct TCase {
        const char *Code, *Password;
    };
    // A wrong password, a correct login without the publishing right, and an unknown user. All
    // three get the same message, so the answer does not tell which of them it was.
    for (const TCase c : {TCase{"YAYIN", "yanlis"}, TCase{"AHMET", "ahmet-1"}, TCase{"YOK", "x"}}) {
        // Without the reset the failure of the previous case would still be counted, and its delay
        // would swallow the click.
        LoginRetryDelay().Reset();
        prompt.Scripted().ClearCalls();
        form->edtUserCode->setText(c.Code);
        form->edtPassword->setText(c.Password);
        UpdateLinkClicked(*form);
        EXPECT_EQ(prompt.Scripted().Messages(), QStringList{WrongLoginMessage()}) << c.Code;
        EXPECT_TRUE(prompt.Scripted().CallsOf(TPromptCall::TKind::Question).empty()) << c.Code;
        EXPECT_EQ(LoginRetryDelay().Failures(), 1) << c.Code;
        // A second click at once waits out the login's delay like "Tamam" does.
        form->edtPassword->setText("yayin-1");
        form->edtUserCode->setText("YAYIN");
        UpdateLinkClicked(*form);
        // Even the correct login brings no further prompt while the delay runs: the one call is
        // still the message from the first click.
        EXPECT_EQ(prompt.Scripted().Calls().size(), 1u) << c.Code;
    }
    // Nothing may be downloaded before the login has been accepted, and that holds for all the
    // clicks together.
    EXPECT_TRUE(http.Requests().isEmpty());
}

TEST_F(Publishing, AClickWhileAnUpdateRunsDoesNothing) {
    form->lblUpdate->setProperty("Tag", 1);
    UpdateLinkClicked(*form);
    EXPECT_TRUE(prompt.Scripted().Calls().empty());
    EXPECT_TRUE(http.Requests().isEmpty());
}

// ---------------------------------------------------------------------------
// The link check

namespace {
class UpdateLink : public UpdateAtLogin {
protected:
    void SetUp() override {
        UpdateAtLogin::SetUp();
        WriteIni("GUNCELLEME", "SERVISADRESI", soap.Url());
        WriteIni("GUNCELLEME", "SERVISSIFRE", "servis-sifre");
        soap.Answer("GetLastUploadDescription", TSoapTestAnswer::Result("Yeni fatura ekranı"));
        // The age of the program is taken from its file time, so it is set to a known moment, 1
        // June 2024 at 12:00. setFileTime works on an open file only.
        QFile program(RunningProgramFile());
        ASSERT_TRUE(program.open(QIODevice::ReadWrite));
        program.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(12, 0)),
                            QFileDevice::FileModificationTime);
    }
    // Asks for the label's own state, as the form is never shown here and isVisible would be false
    // in any case.
    bool LinkShown() const { return !form->lblUpdate->isHidden(); }
    TSoapTestServer soap;
};
} // namespace

TEST_F(UpdateLink, ANewerPublishedProgramShowsTheLinkWithTheNote) {
    // 20 hours later than the file time set in SetUp, so the published program counts as newer.
    soap.Answer("GetLastUploadTime", TSoapTestAnswer::Result("2024-06-02T08:00:00"));
    form->edtUserCode->setText("YAYIN");
    ShowUpdateLink(*form);
    EXPECT_TRUE(LinkShown());
    EXPECT_EQ(form->lblUpdate->toolTip(), QStringLiteral("Yeni fatura ekranı"));
    ASSERT_FALSE(soap.RequestsOf("GetLastUploadTime").empty());
    EXPECT_EQ(soap.RequestsOf("GetLastUploadTime")[0].Args.value("ProgramTipi"), "0");
    EXPECT_EQ(soap.RequestsOf("GetLastUploadTime")[0].Args.value("Sifre"), "servis-sifre");
}

TEST_F(UpdateLink, TheLinkStaysHidden) {
    struct TCase {
        const char *Name;
        const char *User;
        TSoapTestAnswer Time;
        bool Asks;
    };
    // The first time is a month before the program's. For the two users without permission it lies
    // far in the future, so only the missing right can keep the link hidden, and the service must
    // not even be asked. A fault or an unreadable time counts as "no update" and raises no
    // message.
    const std::vector<TCase> cases{
        {"program newer than the published one", "YAYIN",
         TSoapTestAnswer::Result("01.05.2024 10:00:00"), true},
        {"user without the right", "AHMET", TSoapTestAnswer::Result("2030-01-01T00:00:00"), false},
        {"unknown user", "YOK", TSoapTestAnswer::Result("2030-01-01T00:00:00"), false},
        {"service fault", "YAYIN", TSoapTestAnswer::Fault("bakım"), true},
        {"unreadable time", "YAYIN", TSoapTestAnswer::Result("yarın"), true},
    };
    for (const TCase &c : cases) {
        // A server of its own for each case, so that the count of requests starts at zero.
        TSoapTestServer service;
        WriteIni("GUNCELLEME", "SERVISADRESI", service.Url());
        service.Answer("GetLastUploadTime", c.Time);
        service.Answer("GetLastUploadDescription", TSoapTestAnswer::Result("not"));
        // Starts from a visible link with an old note; otherwise the checks would pass even if the
        // function did nothing.
        form->lblUpdate->setVisible(true);
        form->lblUpdate->setToolTip("eski");
        form->edtUserCode->setText(c.User);
        ShowUpdateLink(*form);
        EXPECT_FALSE(LinkShown()) << c.Name;
        EXPECT_EQ(form->lblUpdate->toolTip(), "") << c.Name;
        EXPECT_EQ(!service.Requests().empty(), c.Asks) << c.Name;
    }
}

TEST(ParseUploadTime, IsoAndTurkishTimes) {
    EXPECT_EQ(ParseUploadTime("2024-06-02T08:00:00"), QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    // The Turkish form puts the day first, so this is 2 June. Surrounding blanks are ignored, and
    // the next case shows that seconds and leading zeros may be left out.
    EXPECT_EQ(ParseUploadTime(" 02.06.2024 08:00:05 "),
              QDateTime(QDate(2024, 6, 2), QTime(8, 0, 5)));
    EXPECT_EQ(ParseUploadTime("2.6.2024 8:00"), QDateTime(QDate(2024, 6, 2), QTime(8, 0)));
    EXPECT_FALSE(ParseUploadTime("").isValid());
    // An impossible day gives an invalid time and does not roll over into February.
    EXPECT_FALSE(ParseUploadTime("32.01.2024 08:00").isValid());
}
