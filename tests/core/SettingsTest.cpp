/*
 * Checks how settings are found, stored and picked apart. The first tests fix how the program
 * folder is derived from TALVO_HOME or the executable's folder. A parameterised suite then runs
 * one body over three read/write function pairs, each backed by its own ini file in that folder,
 * and two more tests cover file permissions and a missing folder. The last suites are tables for
 * ExtractKeyValue and PosFrom. Tests that touch files hold a TTempHome, which must exist before
 * the first read or write because the folder is looked up through the environment.
 */
#include "core/config/Settings.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

namespace {

// Decodes to QString so that positions count characters, not bytes. In "aşbş" the second "ş" is
// character 4 but would start at byte 5, and the PosFrom table expects 4.
QString U(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// ---------------------------------------------------------------------------
// The program folder

TEST(Settings, ProgramFolderIsTalvoHomeWhenSet) {
    TTempHome home;
    EXPECT_EQ(ProgramFolder(), home.Path());
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));

    // A value that already ends in "/" gets no second one.
    qputenv("TALVO_HOME", QFile::encodeName(home.Path()));
    EXPECT_EQ(ProgramFolder(), home.Path());
}

TEST(Settings, ProgramFolderIsTheProgramsFolderOtherwise) {
    // Whether the variable was set is kept apart from its value, since qgetenv gives an empty
    // array both for an unset and for an empty variable. EXPECT does not leave the test on
    // failure, so the restore below still runs and later tests see the old environment.
    const bool had = qEnvironmentVariableIsSet("TALVO_HOME");
    const QByteArray old = qgetenv("TALVO_HOME");
    qunsetenv("TALVO_HOME");
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (had)
        qputenv("TALVO_HOME", old);
}

// ---------------------------------------------------------------------------
// The three files

struct TStore {
    // Serves both as the file name expected on disk and as the source of the test's name.
    const char *file;
    QString (*read)(const QString &, const QString &);
    void (*write)(const QString &, const QString &, const QString &);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TStore.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const TStore &s, std::ostream *os) {
    *os << s.file;
}

class SettingsStore : public ::testing::TestWithParam<TStore> {
protected:
    // GoogleTest builds a new fixture for each test, so the files written for one store are gone
    // when the next one is checked.
    TTempHome fHome;
};

TEST_P(SettingsStore, ReadsAndWritesItsOwnFileInTheProgramFolder) {
    const TStore &s = GetParam();
    const QString section = QStringLiteral("frmFaturaAlis");
    // No file yet, then an empty value, then a value: the first two read alike.
    EXPECT_EQ(s.read(section, QStringLiteral("1")), QString());
    s.write(section, QStringLiteral("1"), QString());
    EXPECT_EQ(s.read(section, QStringLiteral("1")), QString());
    s.write(section, QStringLiteral("1"), QStringLiteral("120"));
    // Section names match regardless of case: the value written under "frmFaturaAlis" is found
    // under "FRMFATURAALIS".
    EXPECT_EQ(s.read(section.toUpper(), QStringLiteral("1")), QStringLiteral("120"));
    EXPECT_EQ(s.read(section, QStringLiteral("2")), QString());

    // Only its own file exists, and no other store sees the value.
    const QStringList files{QStringLiteral("Ayarlar.ini"), QStringLiteral("Graphic.ini"),
                            QStringLiteral("Masa.ini")};
    for (const QString &f : files)
        EXPECT_EQ(QFile::exists(fHome.FilePath(f)), f == QLatin1String(s.file)) << f.toStdString();
    // The Ayarlar.ini run is left out because there ReadIni is the store under test and would
    // rightly return "120".
    if (QLatin1String(s.file) != QLatin1String("Ayarlar.ini")) {
        EXPECT_EQ(ReadIni(section, QStringLiteral("1")), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStore,
    ::testing::Values(TStore{"Ayarlar.ini", ReadIni, WriteIni},
                      TStore{"Graphic.ini", ReadGraphicIni, WriteGraphicIni},
                      TStore{"Masa.ini", ReadMasaIni, WriteMasaIni}),
    [](const auto &i) {
        // Test names may hold only letters, digits and underscores, so "Ayarlar.ini" is cut at the
        // dot to "Ayarlar".
        return QString::fromLatin1(i.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
    });

// The settings file holds connection strings with passwords.
TEST(Settings, ANewAyarlarIniIsPrivateToItsOwner) {
    TTempHome home;
    WriteIni(QStringLiteral("DB"), QStringLiteral("CONNSTR"), QStringLiteral("Password=x"));
    struct stat st {};
    // ASSERT stops here if the file is missing; otherwise the zeroed st would give a misleading
    // mode failure below.
    ASSERT_EQ(
        ::stat(QFile::encodeName(home.FilePath(QStringLiteral("Ayarlar.ini"))).constData(), &st),
        0);
    // The mask drops the file type bits that st_mode also carries, leaving read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Settings, AWriteIntoAMissingProgramFolderThrows) {
    TTempHome home;
    // Nothing has created "gone", so the folder does not exist. A read treats that as no value,
    // while a write must throw so that a lost setting does not pass unnoticed.
    qputenv("TALVO_HOME", QFile::encodeName(home.FilePath(QStringLiteral("gone"))));
    EXPECT_EQ(ReadIni(QStringLiteral("DB"), QStringLiteral("CONNSTR")), QString());
    EXPECT_THROW(WriteIni(QStringLiteral("DB"), QStringLiteral("CONNSTR"), QStringLiteral("x")),
                 std::runtime_error);
}

// ---------------------------------------------------------------------------
// Values inside connection strings

struct TExtractCase {
    const char *text;
    // The key is passed with its "=", as the function searches for the text as it stands.
    const char *key;
    // Empty stands for a missing key as well as for an empty value; the result does not tell them
    // apart.
    const char *expected;
};

void PrintTo(const TExtractCase &c, std::ostream *os) {
    *os << '"' << c.key << "\" in \"" << c.text << '"';
}

class SettingsExtractKeyValue : public ::testing::TestWithParam<TExtractCase> {};

TEST_P(SettingsExtractKeyValue, GivesTheValueAfterTheKey) {
    const TExtractCase &c = GetParam();
    EXPECT_EQ(ExtractKeyValue(U(c.text), U(c.key)), U(c.expected));
}

// The blanks are there to show where trimming happens: "gizli " and " sa " keep theirs in the
// middle, while the last pair loses the two on each side of its value.
const char *const kConn = "Provider=SQLOLEDB.1;Password=gizli ;Persist Security Info=True;"
                          "User ID= sa ;Data Source=SUNUCU;Initial Catalog=  TALVO  ";

INSTANTIATE_TEST_SUITE_P(Cases, SettingsExtractKeyValue,
                         ::testing::Values(
                             // The last pair: the rest of the text, trimmed.
                             TExtractCase{kConn, "Initial Catalog=", "TALVO"},
                             // A pair in the middle: up to the next ";", untrimmed.
                             TExtractCase{kConn, "User ID=", " sa "},
                             TExtractCase{kConn, "Password=", "gizli "},
                             TExtractCase{kConn, "Provider=", "SQLOLEDB.1"},
                             TExtractCase{kConn, "Persist Security Info=", "True"},
                             // Missing and case-sensitive keys.
                             TExtractCase{kConn, "Workstation ID=", ""},
                             TExtractCase{kConn, "user id=", ""}, TExtractCase{kConn, "", ""},
                             TExtractCase{"", "Password=", ""},
                             // The first occurrence counts, even inside a longer key.
                             TExtractCase{"XPassword=a;Password=b", "Password=", "a"},
                             // Empty values.
                             TExtractCase{"Password=;User ID=sa", "Password=", ""},
                             TExtractCase{"User ID=sa;Password=", "Password=", ""},
                             TExtractCase{"Password=  ", "Password=", ""},
                             // Only the next ";" ends the value.
                             TExtractCase{"Data Source=a=b;c", "Data Source=", "a=b"},
                             TExtractCase{"Adı=Şükrü Öğün;", "Adı=", "Şükrü Öğün"}));

struct TPosCase {
    const char *sub;
    const char *text;
    // Positions are 1-based, and an expected 0 means not found.
    int offset;
    int expected;
};

void PrintTo(const TPosCase &c, std::ostream *os) {
    *os << '"' << c.sub << "\" in \"" << c.text << "\" from " << c.offset;
}

class SettingsPosFrom : public ::testing::TestWithParam<TPosCase> {};

TEST_P(SettingsPosFrom, FindsTheFirstOccurrenceFromTheOffset) {
    const TPosCase &c = GetParam();
    EXPECT_EQ(PosFrom(U(c.sub), U(c.text), c.offset), c.expected)
        << c.sub << " in " << c.text << " from " << c.offset;
}

// In "abcb" the letter "b" stands at 2 and 4. A search from 2 finds 2 itself, from 3 it finds 4,
// and from 5 nothing. The result counts from the start of the text, not from the offset. Offsets
// below 1 act like 1, and an empty search text is never found.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPosFrom,
    ::testing::Values(TPosCase{"b", "abcb", 1, 2}, TPosCase{"b", "abcb", 2, 2},
                      TPosCase{"b", "abcb", 3, 4}, TPosCase{"b", "abcb", 4, 4},
                      TPosCase{"b", "abcb", 5, 0}, TPosCase{"b", "abcb", 99, 0},
                      TPosCase{"b", "abcb", 0, 2}, TPosCase{"b", "abcb", -7, 2},
                      TPosCase{"abcb", "abcb", 1, 1}, TPosCase{"abcbx", "abcb", 1, 0},
                      TPosCase{"B", "abcb", 1, 0}, TPosCase{"", "abcb", 1, 0},
                      TPosCase{"ş", "aşbş", 3, 4}, TPosCase{";", "", 1, 0}));

} // namespace
