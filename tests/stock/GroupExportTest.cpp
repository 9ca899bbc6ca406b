/*
 * Checks the export that writes groups and their lists to GRUP.DAT and GRUPLISTE.DAT as
 * fixed-width lines. WriteGroupExportFiles gets a folder, both sets of rows and, in the fault
 * tests, a callback that is asked about each step and can make it fail. The rule behind most tests
 * is that the two files change as a pair: after a refusal or a failure the old ones must be there
 * byte for byte, with nothing left beside them. To see this, tests put old files in a temporary
 * folder, run the export, then compare contents and the folder's listing.
 */
#include "stock/codes/GroupExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray Blanks(int n) {
    return QByteArray(n, ' ');
}

// A file that can't be opened gives a marker and not an empty array, so a missing file can't pass
// for the empty file that an export without rows must produce.
QByteArray ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// ASSERT needs a void function and leaves only this helper; the calling test is marked as failed
// but runs on.
void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden and system files are listed too, so a leftover working file would be noticed. Sorting by
// name keeps the comparison stable.
QStringList Entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The second row has blanks around both values, and they must be trimmed before padding. The third
// number has 20 digits and fills its column, so the name follows with no gap. In the expected
// bytes each line is 20 + 40 columns: "10" and 18 blanks, then the 9 letters of Şekerleme and 31
// blanks.
const std::vector<TGroupRow> kGroups = {
    {"10", "Şekerleme"},
    {"  2 ", " İçecek ğüöı "},
    {"12345678901234567890", "ÇAY"},
};

// Windows-1254: Ş DE, e 65 ... İ DD, ç E7, ğ F0, ü FC, ö F6, ı FD, Ç C7.
const QByteArray kGroupFile = QByteArray("10") + Blanks(18) +
                              QByteArray("\xDE"
                                         "ekerleme") +
                              Blanks(31) + "\r\n" + QByteArray("2") + Blanks(19) +
                              QByteArray("\xDD\xE7"
                                         "ecek \xF0\xFC\xF6\xFD") +
                              Blanks(29) + "\r\n" + QByteArray("12345678901234567890") +
                              QByteArray("\xC7"
                                         "AY") +
                              Blanks(37) + "\r\n";

// An empty value still takes its whole column. The padded number in the last row is 12 characters
// long and fits its 10 columns only after trimming.
const std::vector<TGroupListRow> kList = {
    {"", "10"},
    {"1001", ""},
    {" 1234567890 ", "12345678901234567890"},
};

// Each line has 10 + 20 columns before its CR LF, so the group number starts at column 11 even
// when the first value is empty.
const QByteArray kListFile = Blanks(10) + QByteArray("10") + Blanks(18) + "\r\n" +
                             QByteArray("1001") + Blanks(6) + Blanks(20) + "\r\n" +
                             QByteArray("1234567890") + QByteArray("12345678901234567890") + "\r\n";
} // namespace

// Windows-1254 stores each of these letters in one byte, so characters and columns agree. In UTF-8
// a letter such as Ş takes two bytes and would shift the columns.
TEST(GroupExport, FilesHoldFixedColumnsIn1254WithCrLfInRowOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TGroupExportResult r = WriteGroupExportFiles(dir.path(), kGroups, kList);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.Message, QStringLiteral("İşlem Tamamlandı."));
    EXPECT_EQ(r.GroupFile, dir.path() + "/GRUP.DAT");
    EXPECT_EQ(r.ListFile, dir.path() + "/GRUPLISTE.DAT");
    EXPECT_EQ(ReadAll(r.GroupFile), kGroupFile);
    EXPECT_EQ(ReadAll(r.ListFile), kListFile);
    // Every line is exactly as wide as the columns, whatever letters it holds.
    for (const QByteArray &line : ReadAll(r.GroupFile).split('\n'))
        if (!line.isEmpty())
            EXPECT_EQ(line.size(), 61); // 60 columns + CR
    EXPECT_EQ(Entries(dir.path()), QStringList({"GRUP.DAT", "GRUPLISTE.DAT"}));
}

TEST(GroupExport, EmptyRowsGiveEmptyFilesAndOldFilesAreReplaced) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("GRUP.DAT"), "old group\r\n");
    WriteFile(dir.filePath("GRUPLISTE.DAT"), "old list\r\n");
    // The folder is passed with a trailing slash, yet the returned path must contain only one.
    const TGroupExportResult r = WriteGroupExportFiles(dir.path() + "/", {}, {});
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(r.GroupFile, dir.path() + "/GRUP.DAT");
    EXPECT_EQ(ReadAll(r.GroupFile), QByteArray());
    EXPECT_EQ(ReadAll(r.ListFile), QByteArray());
    EXPECT_EQ(Entries(dir.path()), QStringList({"GRUP.DAT", "GRUPLISTE.DAT"}));
}

TEST(GroupExport, FolderAndFileNameAreJoinedWithOneSeparator) {
    EXPECT_EQ(GroupExportPath("/data", "GRUP.DAT"), "/data/GRUP.DAT");
    EXPECT_EQ(GroupExportPath("/data/", "GRUP.DAT"), "/data/GRUP.DAT");
    // The root folder already ends in the separator, so none is added.
    EXPECT_EQ(GroupExportPath("/", "GRUPLISTE.DAT"), "/GRUPLISTE.DAT");
}

// A folder name of nothing but blanks counts as no folder; it must not be used as a relative path.
TEST(GroupExport, BlankFolderWritesNothing) {
    const TGroupExportResult r = WriteGroupExportFiles("   ", kGroups, kList);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(QFile::exists("   /GRUP.DAT"));
}

// The upper limit of each column. The refused cases go past these same widths, for instance 41
// letters in a name against the 40 accepted here.
TEST(GroupExport, ValuesExactlyAsWideAsTheirColumnFit) {
    const QString name40 = QString(40, QChar(u'ğ'));
    EXPECT_EQ(GroupFileLine({QString(20, '9'), name40}),
              QByteArray(20, '9') + QByteArray(40, '\xF0'));
    EXPECT_EQ(GroupListFileLine({QString(10, '1'), QString(20, '2')}),
              QByteArray(10, '1') + QByteArray(20, '2'));
}

// One export that must be refused: the rows to write and the text its message has to contain.
struct TRefusedCase {
    const char *Name;
    std::vector<TGroupRow> Groups;
    std::vector<TGroupListRow> List;
    QString Value; // named in the message
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const TRefusedCase &c, std::ostream *os) {
    *os << c.Name;
}

class GroupExportRefused : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(GroupExportRefused, NothingIsWrittenAndTheMessageNamesTheValue) {
    const TRefusedCase &c = GetParam();
    QTemporaryDir dir;
    WriteFile(dir.filePath("GRUP.DAT"), "old group\r\n");
    WriteFile(dir.filePath("GRUPLISTE.DAT"), "old list\r\n");
    // In the PluNumber case the group rows are fine and only the list row is too long, so GRUP.DAT
    // must also stay as it was.
    const TGroupExportResult r = WriteGroupExportFiles(dir.path(), c.Groups, c.List);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains(c.Value)) << r.Message.toStdString();
    EXPECT_FALSE(r.Message.contains(QStringLiteral("Tamamlandı")));
    EXPECT_EQ(ReadAll(dir.filePath("GRUP.DAT")), QByteArray("old group\r\n"));
    EXPECT_EQ(ReadAll(dir.filePath("GRUPLISTE.DAT")), QByteArray("old list\r\n"));
    EXPECT_EQ(Entries(dir.path()), QStringList({"GRUP.DAT", "GRUPLISTE.DAT"}));
}

// Each case has a single bad value, so the message can only be about that one. A line break can't
// be shown usefully, so that case expects the column's title instead of the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupExportRefused,
    ::testing::Values(
        // A 24-digit group number would push the name to column 25.
        TRefusedCase{
            "GroupNumber", {{"123456789012345678901234", "A"}}, {}, "123456789012345678901234"},
        TRefusedCase{"GroupName", {{"1", QString(41, QChar(u'Ş'))}}, {}, QString(41, QChar(u'Ş'))},
        TRefusedCase{"PluNumber", {{"1", "A"}}, {{"12345678901", "1"}}, "12345678901"},
        TRefusedCase{"ListGroupNumber", {}, {{"1", QString(21, '7')}}, QString(21, '7')},
        // A line break inside a name would split the line in two.
        TRefusedCase{"LineBreak", {{"1", "Süt\r\nÜrünleri"}}, {}, "Grup Adı"}),
    [](const auto &i) { return std::string(i.param.Name); });

struct TFaultCase {
    const char *Name;
    TGroupExportStep Step;
};

void PrintTo(const TFaultCase &c, std::ostream *os) {
    *os << c.Name;
}

class GroupExportFault : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(GroupExportFault, PreviousPairStaysWhole) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("GRUP.DAT"), "old group\r\n");
    WriteFile(dir.filePath("GRUPLISTE.DAT"), "old list\r\n");
    const TGroupExportStep failing = GetParam().Step;
    // The callback returns false for the one chosen step and true for the others, which makes the
    // export fail at exactly that point.
    const TGroupExportResult r = WriteGroupExportFiles(
        dir.path(), kGroups, kList, [&](TGroupExportStep s) { return s != failing; });
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("Hata : "))) << r.Message.toStdString();
    // Whichever of the two replacements fails, both files must hold their old text; a new file
    // beside an old one is not accepted.
    EXPECT_EQ(ReadAll(dir.filePath("GRUP.DAT")), QByteArray("old group\r\n"));
    EXPECT_EQ(ReadAll(dir.filePath("GRUPLISTE.DAT")), QByteArray("old list\r\n"));
    EXPECT_EQ(Entries(dir.path()), QStringList({"GRUP.DAT", "GRUPLISTE.DAT"}));
}

TEST_P(GroupExportFault, NoFileWhenThereWasNone) {
    QTemporaryDir dir;
    const TGroupExportStep failing = GetParam().Step;
    const TGroupExportResult r = WriteGroupExportFiles(
        dir.path(), kGroups, kList, [&](TGroupExportStep s) { return s != failing; });
    EXPECT_FALSE(r.Ok);
    // With no earlier pair to restore, the folder must end up without files, including a first one
    // that was already written.
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, GroupExportFault,
    ::testing::Values(TFaultCase{"WriteGroupFile", TGroupExportStep::WriteGroupFile},
                      TFaultCase{"WriteListFile", TGroupExportStep::WriteListFile},
                      TFaultCase{"ReplaceGroupFile", TGroupExportStep::ReplaceGroupFile},
                      TFaultCase{"ReplaceListFile", TGroupExportStep::ReplaceListFile}),
    [](const auto &i) { return std::string(i.param.Name); });

TEST(GroupExport, MissingFolderIsReportedAndWritesNothing) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("nope");
    const TGroupExportResult r = WriteGroupExportFiles(missing, kGroups, kList);
    EXPECT_FALSE(r.Ok);
    // The message gives the full path of the file that could not be written, so the user can see
    // which folder is meant.
    EXPECT_TRUE(r.Message.contains(missing + "/GRUP.DAT")) << r.Message.toStdString();
    EXPECT_EQ(Entries(dir.path()), QStringList());
}
