/*
 * Checks TIniFile against real files in a temporary folder, comparing the exact bytes on disk
 * wherever the layout matters. Put and Get of the fixture go around the class under test: one
 * plants raw bytes, the other fetches them, and ReadString or WriteString runs in between. The
 * reading half sends one sample file through a table of section and key pairs. The writing half
 * covers new and rewritten files, refused names, permission bits, symbolic links and folders that
 * take no new file. Tests share no state, because gtest builds a new fixture, and with it a new
 * folder, for each of them.
 */
#include "core/config/IniFile.h"
#include "tests/support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The permission bits of a file, as ls shows them.
unsigned Mode(const QString &path) {
    struct stat st {};
    // A failed stat gives 0, a value no test here expects, so a file that is missing fails the
    // comparison with 0640, 0600 or 0644.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // The mask drops the file type bits: a regular file with st_mode 0100640 gives 0640.
    return st.st_mode & 07777;
}

class IniFile : public ::testing::Test {
protected:
    QString Path(const char *name = "Ayarlar.ini") const {
        return fDir.filePath(QLatin1String(name));
    }
    // ASSERT_TRUE returns from the function it stands in, so Put must be void, and a failed open
    // ends Put but not the calling test. The bytes are flushed when f closes at the end of the
    // scope, before the caller goes on to read.
    void Put(const QByteArray &bytes, const char *name = "Ayarlar.ini") const {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that is missing or cannot be opened gives the same empty array as an empty file; a
    // test that needs the difference has to ask QFile::exists.
    QByteArray Get(const char *name = "Ayarlar.ini") const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Its destructor removes the folder with whatever the test left inside.
    QTemporaryDir fDir;
};

// ---------------------------------------------------------------------------
// Reading

struct TReadCase {
    const char *section;
    const char *key;
    const char *expected;
};

// gtest finds this printer by argument-dependent lookup, so it has to stay in the namespace of
// TReadCase. A failing row then shows as [DB]CONNSTR.
void PrintTo(const TReadCase &c, std::ostream *os) {
    *os << "[" << c.section << "]" << c.key;
}

// IniFile already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IniFileRead : public IniFile, public ::testing::WithParamInterface<TReadCase> {};

// One file with the shapes a hand-edited, Windows-born settings file has.
const QByteArray kSample = QByteArray("\xEF\xBB\xBF") + // byte order mark
                           "ORPHAN=before any section\r\n"
                           "; a comment\r\n"
                           "[DB]\r\n"
                           "CONNSTR = Provider=SQLOLEDB.1;Password=x \r\n"
                           "Empty=\r\n"
                           ";Commented=yes\r\n"
                           "  Indented  =  spaced value  \r\n"
                           "Quoted=\"raw\"\r\n"
                           "no equals sign here\r\n"
                           "Twice=first\r\n"
                           "Twice=second\r\n"
                           "\r\n"
                           "[ Yazıcı ]\n" // a line end without CR
                           "Fiş=Sıcak\n"
                           "[db]\r\n"
                           "Later=in the second DB section\r\n";

TEST_P(IniFileRead, ReadsTheValueAWindowsIniReaderWould) {
    Put(kSample);
    const TReadCase &c = GetParam();
    // A missing section, a missing key and an empty value all compare equal here, since QString
    // treats null and empty as the same text in ==.
    EXPECT_EQ(TIniFile(Path()).ReadString(U(c.section), U(c.key)), U(c.expected));
}

// The sample sets a trap for most rows. "Twice" must give the first of two lines, "Quoted" keeps
// its quotation marks, and "Indented" loses the blanks around both key and value. "Yazıcı" must
// match the header "[ Yazıcı ]", so blanks inside the brackets do not count, and "fiş" must find
// "Fiş". An empty section name does not reach the ORPHAN line above the first header.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileRead,
    ::testing::Values(TReadCase{"DB", "CONNSTR", "Provider=SQLOLEDB.1;Password=x"},
                      TReadCase{"db", "connstr", "Provider=SQLOLEDB.1;Password=x"},
                      TReadCase{"DB", "Empty", ""}, TReadCase{"DB", "Missing", ""},
                      TReadCase{"NoSuchSection", "CONNSTR", ""}, TReadCase{"DB", "Commented", ""},
                      TReadCase{"DB", "Indented", "spaced value"},
                      TReadCase{"DB", "Quoted", "\"raw\""},
                      TReadCase{"DB", "no equals sign here", ""}, TReadCase{"DB", "Twice", "first"},
                      TReadCase{"", "ORPHAN", ""}, TReadCase{"Yazıcı", "fiş", "Sıcak"},
                      // A second section of the same name is never looked at.
                      TReadCase{"DB", "Later", ""}));

TEST_F(IniFile, AMissingFileReadsEmpty) {
    EXPECT_EQ(TIniFile(Path("Yok.ini")).ReadString(QStringLiteral("DB"), QStringLiteral("X")),
              QString());
}

// No cache: what another writer puts into the file is read at once.
TEST_F(IniFile, SeesWhatAnotherWriterWroteAtOnce) {
    // Both objects are built while the file does not exist yet, and the same reader is used to the
    // end, so a value kept from an earlier read would show.
    const TIniFile reader(Path());
    const TIniFile writer(Path());
    EXPECT_EQ(reader.ReadString(QStringLiteral("DB"), QStringLiteral("CONNSTR")), QString());

    writer.WriteString(QStringLiteral("DB"), QStringLiteral("CONNSTR"), QStringLiteral("first"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("DB"), QStringLiteral("CONNSTR")),
              QStringLiteral("first"));

    // This change goes around TIniFile altogether, so the writer object could not have told the
    // reader about it.
    Put("[DB]\r\nCONNSTR=from the settings tool\r\n");
    EXPECT_EQ(reader.ReadString(QStringLiteral("DB"), QStringLiteral("CONNSTR")),
              QStringLiteral("from the settings tool"));
}

// ---------------------------------------------------------------------------
// Writing

TEST_F(IniFile, WriteCreatesFileAndSection) {
    TIniFile ini(Path());
    ini.WriteString(QStringLiteral("DB"), QStringLiteral("CONNSTR"), U("Şifre=ğüşiöç"));
    ini.WriteString(QStringLiteral("Other"), QStringLiteral("Empty"), QString());
    // A blank line separates a new section from the one before it, but none precedes the first. An
    // empty value still gets its "Empty=" line.
    EXPECT_EQ(Get(), QByteArray("[DB]\r\nCONNSTR=") + U("Şifre=ğüşiöç").toUtf8() +
                         "\r\n\r\n[Other]\r\nEmpty=\r\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("DB"), QStringLiteral("CONNSTR")), U("Şifre=ğüşiöç"));
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Ayarlar.ini")});
}

// The input ends its lines with a bare LF and the expected bytes with CR LF: line ends are made
// uniform while the text of untouched lines stays.
TEST_F(IniFile, RewriteKeepsEveryOtherLineAsItWas) {
    // A byte that is no UTF-8 (a Windows code page letter) must survive too.
    Put(QByteArray("\xEF\xBB\xBF") + "; settings of this till\n"
                                     "[DB]\n"
                                     "  ConnStr = old \n"
                                     "; the device comment\n"
                                     "Port=COM1\n"
                                     "\n"
                                     "; belongs to the next section\n"
                                     "[YAZICI]\n"
                                     "Ad=\xDD"
                                     "\n");
    TIniFile ini(Path());
    // Section and key are matched without regard to case, and the spelling in the file wins.
    // Everything up to the equals sign stays, indent and blank included, so "  ConnStr = old "
    // becomes "  ConnStr =new".
    ini.WriteString(QStringLiteral("db"), QStringLiteral("CONNSTR"), QStringLiteral("new"));
    // The new key goes right after "Port=COM1", not directly above "[YAZICI]"; otherwise it would
    // land below the comment that belongs to the next section.
    ini.WriteString(QStringLiteral("DB"), QStringLiteral("Baud"), QStringLiteral("9600"));
    ini.WriteString(QStringLiteral("KASA"), QStringLiteral("No"), QStringLiteral("3"));
    EXPECT_EQ(Get(), QByteArray("\xEF\xBB\xBF") + "; settings of this till\r\n"
                                                  "[DB]\r\n"
                                                  "  ConnStr =new\r\n"
                                                  "; the device comment\r\n"
                                                  "Port=COM1\r\n"
                                                  "Baud=9600\r\n"
                                                  "\r\n"
                                                  "; belongs to the next section\r\n"
                                                  "[YAZICI]\r\n"
                                                  "Ad=\xDD"
                                                  "\r\n"
                                                  "\r\n"
                                                  "[KASA]\r\n"
                                                  "No=3\r\n");
}

// Each line break turns into one blank, and CR LF counts as a single break: "a\r\n[DB]" is stored
// as "a [DB]".
TEST_F(IniFile, ALineBreakInAValueCannotPlantAnotherKey) {
    TIniFile ini(Path());
    ini.WriteString(QStringLiteral("LST_Kriter"), QStringLiteral("edtAd"),
                    QStringLiteral("a\r\n[DB]\r\nCONNSTR=elsewhere\nb"));
    // Written out raw, the value would have opened a [DB] section with a CONNSTR line of its own,
    // and this read would return "elsewhere".
    EXPECT_EQ(ini.ReadString(QStringLiteral("DB"), QStringLiteral("CONNSTR")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("LST_Kriter"), QStringLiteral("edtAd")),
              QStringLiteral("a [DB] CONNSTR=elsewhere b"));
}

TEST_F(IniFile, NamesThatCouldNeverBeReadBackAreRefused) {
    TIniFile ini(Path());
    for (const char *section : {"A]B", "A\nB"})
        EXPECT_THROW(ini.WriteString(U(section), QStringLiteral("K"), QStringLiteral("v")),
                     std::invalid_argument)
            << section;
    // In a file ";K" would be a comment, "[K" would look like a header and "A=B" would split at
    // its equals sign; a key of blanks is empty once trimmed.
    for (const char *key : {"", "  ", "A=B", "A\r\nB", ";K", "[K"})
        EXPECT_THROW(ini.WriteString(QStringLiteral("S"), U(key), QStringLiteral("v")),
                     std::invalid_argument)
            << key;
    // The refusal has to come before the file is touched: none of the eight calls may create it.
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniFile, ExistingFileKeepsItsPermissions) {
    Put("[A]\r\nB=1\r\n");
    // 0640 differs from both modes a new file can get, 0600 and 0644, so finding it afterwards
    // proves that it came from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0640), 0);
    TIniFile(Path(), TIniFile::TNewFileMode::OwnerOnly)
        .WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_EQ(Mode(Path()), 0640u);
    EXPECT_EQ(Get(), QByteArray("[A]\r\nB=2\r\n"));
}

TEST_F(IniFile, NewFilePermissionsFollowTheMode) {
    TIniFile(Path("Private.ini"), TIniFile::TNewFileMode::OwnerOnly)
        .WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"));
    TIniFile(Path("Shared.ini"), TIniFile::TNewFileMode::Shared)
        .WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"));
    EXPECT_EQ(Mode(Path("Private.ini")), 0600u);
    EXPECT_EQ(Mode(Path("Shared.ini")), 0644u);
}

TEST_F(IniFile, WritingThroughASymbolicLinkChangesItsTarget) {
    Put("[A]\r\nB=1\r\n", "Real.ini");
    // QFile::link takes the existing file first and the name of the link second.
    ASSERT_TRUE(QFile::link(Path("Real.ini"), Path("Link.ini")));
    TIniFile(Path("Link.ini"))
        .WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("2"));
    // Had the write replaced the link by a regular file, this check would fail and Real.ini would
    // still hold B=1.
    EXPECT_TRUE(QFileInfo(Path("Link.ini")).isSymLink());
    EXPECT_EQ(Get("Real.ini"), QByteArray("[A]\r\nB=2\r\n"));
}

// A folder the program may not write into: the error reaches the caller and
// the file that was there stays as it was.
TEST_F(IniFile, WriteToAFolderThatTakesNoFilesThrows) {
    // The missing folders are not created on the way; the write has to fail.
    const QString missing = fDir.filePath(QStringLiteral("no/such/folder/Ayarlar.ini"));
    EXPECT_THROW(TIniFile(missing).WriteString(QStringLiteral("A"), QStringLiteral("B"),
                                               QStringLiteral("1")),
                 std::runtime_error);

    // /proc takes no new files, not even from root.
    EXPECT_THROW(TIniFile(QStringLiteral("/proc/Ayarlar.ini"))
                     .WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1")),
                 std::runtime_error);
}

TEST_F(IniFile, WriteToAReadOnlyFolderThrowsAndLeavesTheFileAsItWas) {
    Put("[A]\r\nB=1\r\n");
    // The folder and the file belong to the user who writes, who may not
    // write into the folder.
    const uid_t user = OtherUser();
    const QByteArray folder = QFile::encodeName(fDir.path());
    const QByteArray file = QFile::encodeName(Path());
    ASSERT_EQ(::chown(folder.constData(), user, user), 0);
    ASSERT_EQ(::chown(file.constData(), user, user), 0);
    // With 0500 the owner can list and enter the folder but add no entry to it. The file itself
    // stays writable, so the expected error also shows that the write needs a new entry in the
    // folder. The mode goes back to 0700 before the next assertion that could leave the test.
    ASSERT_EQ(::chmod(folder.constData(), 0500), 0);
    // An exception cannot cross from one process to another, so it is caught inside and its text
    // travels back as the result.
    const std::optional<QByteArray> error = RunAsUser(user, [&] {
        try {
            TIniFile(Path()).WriteString(QStringLiteral("A"), QStringLiteral("B"),
                                         QStringLiteral("2"));
        } catch (const std::runtime_error &e) {
            return QByteArray(e.what());
        }
        // This text does not contain the file name, so a write that wrongly succeeds fails the
        // search for "Ayarlar.ini" below.
        return QByteArray("<no error>");
    });
    ::chmod(folder.constData(), 0700);
    // An empty optional means no report at all, which is different from "<no error>"; the lines
    // below dereference it.
    ASSERT_TRUE(error.has_value()) << "the process of the writing user did not report";
    EXPECT_NE(QString::fromUtf8(*error).indexOf(QStringLiteral("Ayarlar.ini")), -1)
        << error->toStdString();
    EXPECT_EQ(Get(), QByteArray("[A]\r\nB=1\r\n"));
    // A failed write may not leave a helper file behind either.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Ayarlar.ini")});
}

} // namespace
