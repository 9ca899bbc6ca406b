/*
 * Checks how the remote help package is fetched, compared with its checksum, unpacked and started,
 * and checks the unzip function on its own. The remote help tests work in a temporary home folder
 * with a fake HTTP server, a scripted prompt and a starter that records calls. A test first puts
 * the address, checksum and program name it needs into the settings, then calls
 * DownloadRemoteHelp. Afterwards it looks at the result, the messages, the recorded starts and
 * often the whole folder tree, so that leftovers are noticed too.
 */
#include "core/outside/RemoteHelp.h"
#include "core/config/Settings.h"
#include "core/platform/Processes.h"
#include "core/platform/Zip.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

struct TZipEntry {
    QString Name;
    QByteArray Data;
    unsigned Mode = 0100644; // regular file, rw-r--r--
};

// Builds an archive the way outside tools do, with libzip, entry names as given.
QByteArray MakeZip(const std::vector<TZipEntry> &AEntries) {
    // The folder is deleted when the function returns, so the finished archive is read into memory
    // at the end.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("t.zip")));
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // ASSERT macros work only in functions returning void, so a failure here is recorded by hand
    // and an empty archive is returned.
    if (!archive) {
        ADD_FAILURE() << "zip_open " << error;
        return {};
    }
    for (const TZipEntry &entry : AEntries) {
        const QByteArray name = entry.Name.toUtf8();
        zip_int64_t index = -1;
        // A name ending in a slash becomes a folder entry, and its Data is not used.
        if (name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 means that libzip neither copies nor frees the bytes. It reads
            // them in zip_close, so AEntries has to live until then.
            zip_source_t *source = zip_source_buffer(archive, entry.Data.constData(),
                                                     zip_uint64_t(entry.Data.size()), 0);
            index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
            // After a successful add the archive owns the source; only after a failed one must it
            // be freed here.
            if (index < 0)
                zip_source_free(source);
        }
        EXPECT_GE(index, 0) << name.constData() << ": " << zip_strerror(archive);
        // Zip keeps the Unix mode in the upper 16 bits of the external attributes, hence the
        // shift. The mode carries the file type as well as the permissions, which is how a test
        // can make a link entry.
        if (index >= 0)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(entry.Mode) << 16);
    }
    // libzip writes the file only on closing, so it can't be read any earlier.
    EXPECT_EQ(zip_close(archive), 0);
    QFile file(dir.filePath(QStringLiteral("t.zip")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Gives 64 hexadecimal digits in lower case.
QString Sha256(const QByteArray &AData) {
    return QString::fromLatin1(QCryptographicHash::hash(AData, QCryptographicHash::Sha256).toHex());
}

QByteArray ReadFile(const QString &APath) {
    QFile file(APath);
    // The marker keeps a file that can't be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &APath, const QByteArray &AData) {
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile file(APath);
    // A failing ASSERT leaves only this helper, not the test that called it. The test goes on and
    // is reported as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AData);
}

// Every file and folder below APath, relative to it.
QStringList Tree(const QString &APath) {
    QStringList result;
    QDirIterator it(APath, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(APath).relativeFilePath(it.next());
    // The iterator promises no order, so the paths are sorted. The order goes by character code:
    // capitals come before small letters, and "UzakYardim" before "ammyy.zip".
    result.sort();
    return result;
}

// ---------------------------------------------------------------------------
// The safe unzip on its own

class UnzipTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The destination is not created here, so unpacking has to create it. Files that must stay
    // untouched can be placed beside it in dir.
    QString Dest() const { return dir.filePath(QStringLiteral("hedef")); }
    QTemporaryDir dir;
};

TEST_F(UnzipTest, WritesFilesAndFoldersAndKeepsTheExecutableBit) {
    // The modes are octal: 0100755 is an executable file and 040755 a folder. The last name starts
    // with "./", which must not show up in the unpacked tree.
    const QByteArray archive = MakeZip({{QStringLiteral("program"), "ELF", 0100755},
                                        {QStringLiteral("alt/"), {}, 040755},
                                        {QStringLiteral("alt/oku.txt"), "merhaba"},
                                        {QStringLiteral("./Türkçe ad.txt"), "ş"}});
    const TUnzipResult result = UnzipSafe(archive, Dest());
    ASSERT_TRUE(result.Ok) << qPrintable(result.Error);
    EXPECT_EQ(Tree(Dest()),
              (QStringList{QStringLiteral("Türkçe ad.txt"), QStringLiteral("alt"),
                           QStringLiteral("alt/oku.txt"), QStringLiteral("program")}));
    EXPECT_EQ(ReadFile(Dest() + QStringLiteral("/alt/oku.txt")), QByteArray("merhaba"));
    EXPECT_TRUE(QFileInfo(Dest() + QStringLiteral("/program")).isExecutable());
    EXPECT_FALSE(QFileInfo(Dest() + QStringLiteral("/alt/oku.txt")).isExecutable());
}

TEST_F(UnzipTest, DamagedArchiveIsRefused) {
    QByteArray archive = MakeZip({{QStringLiteral("a.txt"), QByteArray(5000, 'a')}});
    // A zip file has its directory at the end, so the first half of one lacks it and can't be
    // opened as an archive.
    EXPECT_FALSE(UnzipSafe(archive.left(archive.size() / 2), Dest()).Ok);
    EXPECT_FALSE(UnzipSafe("not a zip at all", Dest()).Ok);
    EXPECT_FALSE(QFileInfo::exists(Dest() + QStringLiteral("/a.txt")));
}

TEST_F(UnzipTest, ALinkStandingInTheFolderIsReplacedNotFollowed) {
    const QString outside = dir.filePath(QStringLiteral("disarida.txt"));
    WriteFile(outside, "dokunma");
    QDir().mkpath(Dest());
    // The destination already holds a link with the name of the entry. Writing through it would
    // change the file outside, so the link itself has to give way to a regular file.
    ASSERT_TRUE(QFile::link(outside, Dest() + QStringLiteral("/a.txt")));
    const TUnzipResult result = UnzipSafe(MakeZip({{QStringLiteral("a.txt"), "yeni"}}), Dest());
    ASSERT_TRUE(result.Ok) << qPrintable(result.Error);
    EXPECT_EQ(ReadFile(outside), QByteArray("dokunma"));
    EXPECT_FALSE(QFileInfo(Dest() + QStringLiteral("/a.txt")).isSymLink());
    EXPECT_EQ(ReadFile(Dest() + QStringLiteral("/a.txt")), QByteArray("yeni"));
}

// A backslash separates folders just as a slash does, and drive letters, absolute names and the
// empty name are refused. Dots within a longer name are harmless, as in "a..b/c..", but a
// component that is exactly ".." is refused even in "alt/..", which would not leave the folder.
TEST(ZipEntryNameTest, RefusesNamesThatLeaveTheFolder) {
    const struct {
        const char *Name;
        bool Safe;
    } cases[] = {
        {"ammyy.Exe", true},          {"alt/oku.txt", true}, {"./a", true},
        {"a..b/c..", true},           {"..", false},         {"../evil", false},
        {"alt/../../evil", false},    {"alt/..", false},     {"..\\evil", false},
        {"alt\\..\\..\\evil", false}, {"/abs/evil", false},  {"\\abs", false},
        {"C:/evil", false},           {"c:evil", false},     {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsSafeZipEntryName(QString::fromUtf8(c.Name)), c.Safe);
    }
}

// ---------------------------------------------------------------------------
// Remote help

const QString PackagePath = QStringLiteral("/phocadownload/ammyy.zip");

// Gives each test a fresh home, prompt, starter and server. The members are destroyed in reverse
// order, so the home folder outlasts the others. SetUp configures only the address; a test that
// wants to get as far as downloading must set a checksum, usually through Publish.
class RemoteHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("ADRES"), server.Url(PackagePath));
    }
    // Serves the archive and configures its checksum.
    void Publish(const QByteArray &AArchive) {
        server.Serve(PackagePath, AArchive);
        // The checksum is taken from the very bytes that are served, so a published package passes
        // the comparison. Tests for a mismatch write this key themselves.
        WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("SHA256"), Sha256(AArchive));
    }
    TScriptedPrompt &Shown() { return prompt.Scripted(); }
    QString Help(const QString &AName) const { return RemoteHelpFolder() + AName; }
    // The content "eski" tells the earlier program from the "yeni" that the packages bring.
    void KeepEarlierProgram() { WriteFile(Help(QStringLiteral("ammyy.Exe")), "eski"); }

    TTempHome home;
    TPromptScope prompt;
    TRecordingStarter starter;
    TFakeHttpServer server;
};

TEST_F(RemoteHelpTest, GoodPackageIsCheckedUnpackedIntoItsFolderAndStarted) {
    KeepEarlierProgram();
    Publish(MakeZip({{QStringLiteral("ammyy.Exe"), "yeni", 0100644},
                     {QStringLiteral("belgeler/oku.txt"), "merhaba"}}));

    EXPECT_TRUE(DownloadRemoteHelp());
    EXPECT_EQ(Shown().Messages(), QStringList());
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, Help(QStringLiteral("ammyy.Exe")));
    EXPECT_EQ(starter.Calls[0].Arguments, QStringList());
    EXPECT_EQ(starter.Calls[0].WorkingDir, RemoteHelpFolder());
    EXPECT_EQ(ReadFile(Help(QStringLiteral("ammyy.Exe"))), QByteArray("yeni"));
    // A package made without permission bits still gives a program that runs.
    EXPECT_TRUE(QFileInfo(Help(QStringLiteral("ammyy.Exe"))).isExecutable());
    // The earlier program is not overwritten but kept under the name ammyyOld.Exe.
    EXPECT_EQ(ReadFile(Help(QStringLiteral("ammyyOld.Exe"))), QByteArray("eski"));
    EXPECT_EQ(ReadFile(Help(QStringLiteral("belgeler/oku.txt"))), QByteArray("merhaba"));
    EXPECT_TRUE(QFileInfo::exists(RemoteHelpPackage()));
    // Comparing the whole tree shows that no temporary file or folder stays behind. The package
    // itself remains in the home folder, outside the folder it was unpacked into.
    EXPECT_EQ(Tree(home.Path()),
              (QStringList{
                  QStringLiteral("Ayarlar.ini"), QStringLiteral("UzakYardim"),
                  QStringLiteral("UzakYardim/ammyy.Exe"), QStringLiteral("UzakYardim/ammyyOld.Exe"),
                  QStringLiteral("UzakYardim/belgeler"),
                  QStringLiteral("UzakYardim/belgeler/oku.txt"), QStringLiteral("ammyy.zip")}));
}

TEST_F(RemoteHelpTest, ProgramNameComesFromTheSettings) {
    // Replaces the name ammyy.Exe, which the other tests rely on without setting it.
    WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("PROGRAM"), QStringLiteral("Yardim"));
    Publish(MakeZip({{QStringLiteral("Yardim"), "p", 0100755}}));
    EXPECT_TRUE(DownloadRemoteHelp());
    ASSERT_EQ(starter.Calls.size(), 1u);
    EXPECT_EQ(starter.Calls[0].Program, Help(QStringLiteral("Yardim")));
}

TEST_F(RemoteHelpTest, WrongChecksumDeletesThePackageAndChangesNothing) {
    KeepEarlierProgram();
    server.Serve(PackagePath, MakeZip({{QStringLiteral("ammyy.Exe"), "sahte"}}));
    // This is the checksum of an archive with other content, so the served one can't match it.
    WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("SHA256"),
             Sha256(MakeZip({{QStringLiteral("ammyy.Exe"), "yeni"}})).toUpper());
    const QStringList before = Tree(home.Path());

    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_TRUE(starter.Calls.empty());
    EXPECT_EQ(Shown().Messages(),
              QStringList{QStringLiteral("Uzak Yardım Paketi Doğrulanamadı. Paket Silindi.!")});
    EXPECT_EQ(Shown().LastMessageType(), mtWarning);
    // The same tree as before means two things: the package is deleted, and the earlier program
    // was not renamed. The comparison therefore has to come before any change in the program
    // folder.
    EXPECT_EQ(Tree(home.Path()), before);
    EXPECT_EQ(ReadFile(Help(QStringLiteral("ammyy.Exe"))), QByteArray("eski"));
}

struct TUnsafeCase {
    const char *Label;
    const char *Entry; // "<abs>" stands for a fresh absolute folder
};

// GoogleTest finds this function by the type of its argument and uses it to show the parameter;
// without it the raw bytes of the struct would be printed.
void PrintTo(const TUnsafeCase &ACase, std::ostream *AOut) {
    *AOut << ACase.Entry;
}

class RemoteHelpUnsafeTest : public RemoteHelpTest,
                             public ::testing::WithParamInterface<TUnsafeCase> {};

TEST_P(RemoteHelpUnsafeTest, ArchiveLeavingItsFolderIsRefusedWhole) {
    KeepEarlierProgram();
    QString unsafe = QString::fromUtf8(GetParam().Entry);
    // An absolute entry points at a fresh place, so nothing could be there before.
    const QString absolute =
        QDir::tempPath() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the Absolute case contains the mark; the other entries pass through unchanged.
    unsafe.replace(QStringLiteral("<abs>"), absolute);
    // Two good entries come before the bad one. An unzip that wrote entry by entry until it met
    // the bad one would leave them behind, and the tree below would show it.
    Publish(MakeZip({{QStringLiteral("ammyy.Exe"), "yeni", 0100755},
                     {QStringLiteral("belgeler/oku.txt"), "merhaba"},
                     {unsafe, "kotu"}}));
    const QStringList before = Tree(home.Path());

    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_TRUE(starter.Calls.empty());
    ASSERT_EQ(Shown().Calls().size(), 1u);
    EXPECT_EQ(Shown().Calls()[0].kind, TPromptCall::TKind::SystemMessage);
    EXPECT_TRUE(Shown().Calls()[0].text.startsWith(RemoteHelpPackage() +
                                                   QStringLiteral(" Dosyasını Açarken Hata : ")))
        << qPrintable(Shown().Calls()[0].text);
    // Only the downloaded package is new; the earlier program is in its place.
    QStringList expected = before;
    expected << QStringLiteral("ammyy.zip");
    expected.sort();
    EXPECT_EQ(Tree(home.Path()), expected);
    EXPECT_EQ(ReadFile(Help(QStringLiteral("ammyy.Exe"))), QByteArray("eski"));
    EXPECT_FALSE(QFileInfo::exists(absolute));
    // The program folder lies directly in the home folder, so "../evil" would end up in the home
    // folder, where the tree comparison finds it. "../../evil" would end up one level higher,
    // which has to be checked separately here.
    const QString parent = QFileInfo(home.Path() + QStringLiteral("..")).canonicalFilePath();
    EXPECT_FALSE(QFileInfo::exists(parent + QStringLiteral("/evil")));
}

// The label serves as the end of the test name, because GoogleTest accepts only letters, digits
// and underscores there and the entries contain dots and slashes.
INSTANTIATE_TEST_SUITE_P(Entries, RemoteHelpUnsafeTest,
                         ::testing::Values(TUnsafeCase{"Parent", "../evil"},
                                           TUnsafeCase{"Grandparent", "../../evil"},
                                           TUnsafeCase{"ThroughSubfolder", "belgeler/../../evil"},
                                           TUnsafeCase{"Backslash", "..\\evil"},
                                           TUnsafeCase{"Absolute", "<abs>/evil"}),
                         [](const auto &i) { return std::string(i.param.Label); });

// A link entry is refused as well, whatever it points at.
TEST_F(RemoteHelpTest, ArchiveWithALinkEntryIsRefused) {
    // The type bits 0120000 mark a symbolic link, and the data of such an entry is the path it
    // points at.
    Publish(MakeZip({{QStringLiteral("ammyy.Exe"), "yeni"},
                     {QStringLiteral("kisayol"), "/etc/passwd", 0120777}}));
    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_TRUE(starter.Calls.empty());
    // The good entry came first in the archive and must be missing as well: one refused entry
    // refuses the whole package.
    EXPECT_FALSE(QFileInfo::exists(Help(QStringLiteral("ammyy.Exe"))));
    EXPECT_FALSE(QFileInfo(Help(QStringLiteral("kisayol"))).exists());
    EXPECT_TRUE(Shown().LastMessage().contains(QStringLiteral(" Dosyasını Açarken Hata : ")));
}

TEST_F(RemoteHelpTest, CancelledDownloadLeavesNothing) {
    KeepEarlierProgram();
    // Random bytes do not shrink in the archive, so most of it is still to come.
    QByteArray program(200000, Qt::Uninitialized);
    // Fills the 200000 bytes as 50000 numbers of four bytes.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(program.data()),
                                          program.size() / 4);
    const QByteArray archive = MakeZip({{QStringLiteral("ammyy.Exe"), program}});
    // Makes sure that the archive really stayed large; a small one could arrive whole before the
    // cancel takes effect.
    ASSERT_GT(archive.size(), 100000);
    server.ServeStalled(PackagePath, archive, 1000);
    WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("SHA256"), Sha256(archive));
    const QStringList before = Tree(home.Path());

    std::atomic_bool cancel{false};
    TDownloadControl control;
    control.Cancel = &cancel;
    // Cancels as soon as the first bytes have arrived. A progress call with nothing received yet
    // is ignored, so that the cancel falls into a running transfer and not before it.
    control.Progress = [&](qint64 received, qint64) {
        if (received > 0)
            cancel = true;
    };
    EXPECT_FALSE(DownloadRemoteHelp(control));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(starter.Calls.empty());
    // Cancelling is the user's own choice and no error, so no message may appear.
    EXPECT_EQ(Shown().Messages(), QStringList());
    EXPECT_EQ(Tree(home.Path()), before);
}

TEST_F(RemoteHelpTest, DownloadErrorIsShownAsAWarningAndNothingStarts) {
    KeepEarlierProgram();
    // The checksum only has to be well-formed here. Without one the call would stop before asking
    // the server, and the 404 would never be seen.
    WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("SHA256"), Sha256("x"));
    // Nothing is served at the address: the server answers 404.
    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_TRUE(starter.Calls.empty());
    ASSERT_EQ(Shown().Messages().size(), 1);
    EXPECT_TRUE(Shown().LastMessage().startsWith(QStringLiteral("Hata :")));
    // "Hata :" alone has 6 characters, so a longer text proves that a reason follows it.
    EXPECT_GT(Shown().LastMessage().size(), 6);
    EXPECT_EQ(Shown().LastMessageType(), mtWarning);
    EXPECT_FALSE(QFileInfo::exists(RemoteHelpPackage()));
}

TEST_F(RemoteHelpTest, EarlierPackageIsDeletedFirst) {
    WriteFile(RemoteHelpPackage(), "eski paket");
    // Without an address the call fails early, yet the old package must be gone. The deletion
    // therefore comes before the settings are checked.
    WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("ADRES"), QString());
    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_FALSE(QFileInfo::exists(RemoteHelpPackage()));
}

TEST_F(RemoteHelpTest, WithoutAddressChecksumOrAPlainProgramNameNothingIsFetched) {
    const QByteArray archive = MakeZip({{QStringLiteral("ammyy.Exe"), "yeni"}});
    // Each row spoils one setting and names the message expected for it. The checksum of 63 digits
    // is one short and counts as not set; a program name with a folder part, or "..", is refused
    // as invalid.
    const struct {
        const char *Key;
        QString Value;
        QString Message;
    } cases[] = {
        {"ADRES", QString(),
         QStringLiteral("Uzak Yardım Programının İndirme Adresi Ayarlanmamış.!")},
        {"SHA256", QString(), QStringLiteral("Uzak Yardım Paketinin SHA-256 Özeti Ayarlanmamış.!")},
        {"SHA256", Sha256(archive).left(63),
         QStringLiteral("Uzak Yardım Paketinin SHA-256 Özeti Ayarlanmamış.!")},
        {"PROGRAM", QStringLiteral("../ammyy.Exe"),
         QStringLiteral("Uzak Yardım Programının Adı Geçersiz.!")},
        {"PROGRAM", QStringLiteral(".."), QStringLiteral("Uzak Yardım Programının Adı Geçersiz.!")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        // Each round first puts all three settings right again, because the ini file still holds
        // the spoilt value of the round before. Only then is the one key of this case overwritten.
        Publish(archive);
        WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("ADRES"), server.Url(PackagePath));
        WriteIni(QStringLiteral("UZAKYARDIM"), QStringLiteral("PROGRAM"), QString());
        WriteIni(QStringLiteral("UZAKYARDIM"), QString::fromLatin1(c.Key), c.Value);
        // Drops the message of the round before, so that exactly one is expected each time.
        Shown().ClearCalls();
        EXPECT_FALSE(DownloadRemoteHelp());
        EXPECT_EQ(Shown().Messages(), QStringList{c.Message});
    }
    // Checked once for all rounds together: no request reached the server, and the program folder
    // was not even created.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_TRUE(starter.Calls.empty());
    EXPECT_FALSE(QFileInfo::exists(RemoteHelpFolder()));
}

TEST_F(RemoteHelpTest, PackageWithoutTheProgramStartsNothing) {
    // The checksum fits and the archive unpacks, but the configured program is not in it. Its
    // presence must be checked before starting, and the message names the missing file.
    Publish(MakeZip({{QStringLiteral("baska.Exe"), "p"}}));
    EXPECT_FALSE(DownloadRemoteHelp());
    EXPECT_TRUE(starter.Calls.empty());
    EXPECT_EQ(Shown().Messages(), QStringList{QStringLiteral("ammyy.Exe Bulunamadı.!")});
}

} // namespace
