// The dependency levels written in the root CMakeLists.txt, checked against
// every #include of the tree: a folder includes only its own level or lower
// ones, and no folders include each other in a circle. The same levels hold
// for the procedures a folder calls by name: each is registered by the
// calling folder or a lower one, as the include check cannot see a name.
#include "accounts/db/AccountsDatabase.h"
#include "chemical/db/ChemicalDatabase.h"
#include "core/db/CoreDatabase.h"
#include "core/db/Procedures.h"
#include "devices/db/DevicesDatabase.h"
#include "money/MoneyDatabase.h"
#include "shell/db/ShellDatabase.h"
#include "stock/db/StockDatabase.h"
#include "textile/db/TextileDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace {

const QString kRoot = QStringLiteral(TALVO_SOURCE_DIR);

// The folders of set(TALVO_LEVELS ...), one quoted group a level, bottom up.
struct TLevels {
    QHash<QString, int> LevelOf; // folder -> level
    QStringList Folders;         // longest first, for the prefix match

    // The listed folder that holds a path of the tree, if any.
    std::optional<QString> FolderOf(const QString &APath) const {
        for (const QString &f : Folders)
            if (APath.startsWith(f + QLatin1Char('/')))
                return f;
        return std::nullopt;
    }
};

// Reads the levels from the CMake text; an empty result when the block is
// missing or holds no folder.
TLevels ParseLevels(const QString &ACMakeText) {
    TLevels levels;
    static const QRegularExpression block(QStringLiteral(R"re(set\(TALVO_LEVELS\s+([^)]*)\))re"));
    const QRegularExpressionMatch m = block.match(ACMakeText);
    if (!m.hasMatch())
        return levels;
    static const QRegularExpression group(QStringLiteral(R"re("([^"]*)")re"));
    int level = 0;
    for (auto it = group.globalMatch(m.captured(1)); it.hasNext(); ++level)
        for (const QString &folder :
             it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            levels.LevelOf.insert(folder, level);
    levels.Folders = levels.LevelOf.keys();
    std::sort(levels.Folders.begin(), levels.Folders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return levels;
}

struct TInclude {
    QString File; // relative to the root
    int Line = 0;
    QString Target; // the included path, as written
};

// The source files of the tree outside the folders that are not the program
// (tests, benchmarks, build output, CMake helpers, scripts).
QStringList SourceFiles(const QString &ARoot) {
    static const QSet<QString> skipped{QStringLiteral("tests"), QStringLiteral("bench"),
                                       QStringLiteral("cmake"), QStringLiteral("scripts")};
    QStringList files;
    const QDir root(ARoot);
    for (const QString &top : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(top) || top.startsWith(QLatin1String("build")) ||
            top.startsWith(QLatin1Char('.')))
            continue;
        QDirIterator it(root.filePath(top), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The quoted includes of a file that name a file of the tree.
std::vector<TInclude> IncludesOf(const QString &ARoot, const QString &AFile) {
    std::vector<TInclude> result;
    QFile file(QDir(ARoot).filePath(AFile));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QTextStream in(&file);
    for (int line = 1; !in.atEnd(); ++line) {
        const QRegularExpressionMatch m = include.match(in.readLine());
        if (m.hasMatch() && QFile::exists(QDir(ARoot).filePath(m.captured(1))))
            result.push_back({AFile, line, m.captured(1)});
    }
    return result;
}

// Upward includes, files in no listed folder, and the folder graph.
struct TCheck {
    QStringList Faults;
    std::map<QString, std::set<QString>> Edges; // folder -> folders it includes
};

TCheck CheckTree(const TLevels &ALevels, const QString &ARoot) {
    TCheck check;
    for (const QString &file : SourceFiles(ARoot)) {
        const std::optional<QString> from = ALevels.FolderOf(file);
        if (!from) {
            check.Faults << QStringLiteral("%1 lies in no folder of TALVO_LEVELS").arg(file);
            continue;
        }
        for (const TInclude &inc : IncludesOf(ARoot, file)) {
            const std::optional<QString> to = ALevels.FolderOf(inc.Target);
            if (!to || *to == *from)
                continue;
            check.Edges[*from].insert(*to);
            if (ALevels.LevelOf.value(*to) > ALevels.LevelOf.value(*from))
                check.Faults << QStringLiteral("%1:%2 includes %3 upward (%4 is above %5)")
                                    .arg(file)
                                    .arg(inc.Line)
                                    .arg(inc.Target, *to, *from);
        }
    }
    return check;
}

// The first circle of folders found, as "a -> b -> a"; empty when none.
QString FindCircle(const std::map<QString, std::set<QString>> &AEdges) {
    std::map<QString, int> state; // 0 unseen, 1 on the path, 2 done
    QStringList path;
    QString circle;
    std::function<bool(const QString &)> visit = [&](const QString &AFolder) {
        state[AFolder] = 1;
        path << AFolder;
        const auto it = AEdges.find(AFolder);
        if (it != AEdges.end())
            for (const QString &next : it->second) {
                if (state[next] == 1) {
                    circle = (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
                    return true;
                }
                if (state[next] == 0 && visit(next))
                    return true;
            }
        path.removeLast();
        state[AFolder] = 2;
        return false;
    };
    for (const auto &[folder, targets] : AEdges)
        if (state[folder] == 0 && visit(folder))
            break;
    return circle;
}

QString ReadRootCMake() {
    QFile file(QDir(kRoot).filePath(QStringLiteral("CMakeLists.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(IncludeLevels, TheTreeIncludesNothingUpwardAndNoFoldersInACircle) {
    const TLevels levels = ParseLevels(ReadRootCMake());
    ASSERT_FALSE(levels.Folders.isEmpty()) << "no TALVO_LEVELS in the root CMakeLists.txt";
    ASSERT_GT(SourceFiles(kRoot).size(), 100)
        << "the sources were not found under " << kRoot.toStdString();
    const TCheck check = CheckTree(levels, kRoot);
    EXPECT_TRUE(check.Faults.isEmpty()) << check.Faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(FindCircle(check.Edges), QString());
}

void WriteFile(const QString &ARoot, const QString &APath, const QString &AText) {
    QDir(ARoot).mkpath(QFileInfo(APath).path());
    QFile file(QDir(ARoot).filePath(APath));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AText.toUtf8());
}

// The check itself, on a small made-up tree: what it must catch.
TEST(IncludeLevels, TheCheckFindsUpwardIncludesStrayFilesAndCircles) {
    const TLevels levels = ParseLevels(QStringLiteral(
        "project(X)\nset(TALVO_LEVELS\n  \"core/db core/text\"\n  \"core/forms\"\n  \"stock\")\n"));
    EXPECT_EQ(levels.LevelOf.value(QStringLiteral("core/text")), 0);
    EXPECT_EQ(levels.LevelOf.value(QStringLiteral("stock")), 2);
    EXPECT_EQ(levels.FolderOf(QStringLiteral("stock/card/StokTanim.h")), QStringLiteral("stock"));
    EXPECT_FALSE(levels.FolderOf(QStringLiteral("core/dbx/A.h")).has_value());
    EXPECT_TRUE(ParseLevels(QStringLiteral("project(X)")).Folders.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    WriteFile(root, "core/db/Connection.h", "#pragma once\n#include <QString>\n");
    WriteFile(root, "core/forms/Tanim.h", "#include \"core/db/Connection.h\"\n");
    WriteFile(root, "stock/card/StokTanim.h", "#include \"core/forms/Tanim.h\"\n");
    WriteFile(root, "tests/Anything.cpp", "#include \"stock/card/StokTanim.h\"\n");
    const TCheck clean = CheckTree(levels, root);
    EXPECT_TRUE(clean.Faults.isEmpty()) << clean.Faults.join('\n').toStdString();
    EXPECT_EQ(FindCircle(clean.Edges), QString());

    // The engine reaching up into the forms, a file at the root of core/, and
    // the two folders of the bottom level including each other.
    WriteFile(root, "core/db/Schema.cpp",
              "#include <vector>\n  #  include \"core/forms/Tanim.h\"\n");
    WriteFile(root, "core/Stray.h", "#pragma once\n");
    WriteFile(root, "core/text/Regional.h", "#include \"core/db/Connection.h\"\n");
    WriteFile(root, "core/db/Query.h", "#include \"core/text/Regional.h\"\n");
    const TCheck faulty = CheckTree(levels, root);
    EXPECT_EQ(faulty.Faults, (QStringList{"core/Stray.h lies in no folder of TALVO_LEVELS",
                                          "core/db/Schema.cpp:2 includes core/forms/Tanim.h upward "
                                          "(core/forms is above core/db)"}));
    EXPECT_EQ(FindCircle(faulty.Edges), QStringLiteral("core/db -> core/forms -> core/db"));
}

// ---------------------------------------------------------------------------
// Procedures called by name

// The folder that registers each procedure of the company catalogue, from
// each folder's registration run in level order: what a run adds is its.
QHash<QString, QString> RegisteredByFolder() {
    const std::pair<const char *, void (*)()> folders[] = {
        {"core/db", RegisterCoreDatabase},      {"stock", RegisterStockDatabase},
        {"accounts", RegisterAccountsDatabase}, {"textile", RegisterTextileDatabase},
        {"devices", RegisterDevicesDatabase},   {"chemical", RegisterChemicalDatabase},
        {"money", RegisterMoneyDatabase},       {"shell", RegisterShellDatabase},
    };
    QHash<QString, QString> owner;
    for (const auto &[folder, registration] : folders) {
        registration();
        for (const QString &name : TProcCatalogue::Company().Names())
            if (!owner.contains(name))
                owner.insert(name, QLatin1String(folder));
    }
    return owner;
}

// Every procedure name a file of the tree writes ("SP_X;1" or "SP_X") that
// a folder above the file's own registers, outside comments.
QStringList CheckProcedureCalls(const TLevels &ALevels, const QString &ARoot,
                                const QHash<QString, QString> &ARegisteredBy) {
    static const QRegularExpression name(QStringLiteral(R"re("(SP_[A-Z0-9_]+)(;1)?")re"));
    QStringList faults;
    for (const QString &file : SourceFiles(ARoot)) {
        const std::optional<QString> from = ALevels.FolderOf(file);
        QFile source(QDir(ARoot).filePath(file));
        if (!from || !source.open(QIODevice::ReadOnly))
            continue;
        QTextStream in(&source);
        for (int line = 1; !in.atEnd(); ++line) {
            const QString text = in.readLine();
            for (auto it = name.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // A name in a comment is no call.
                if (text.left(m.capturedStart()).contains(QLatin1String("//")))
                    continue;
                const QString procedure = TProcCatalogue::NormalName(m.captured(1));
                const QString owner = ARegisteredBy.value(procedure);
                if (!owner.isEmpty() && ALevels.LevelOf.value(owner) > ALevels.LevelOf.value(*from))
                    faults << QStringLiteral("%1:%2 calls %3, which %4 registers above %5")
                                  .arg(file)
                                  .arg(line)
                                  .arg(procedure, owner, *from);
            }
        }
    }
    return faults;
}

TEST(IncludeLevels, NoFolderCallsAProcedureThatAHigherFolderRegisters) {
    const TLevels levels = ParseLevels(ReadRootCMake());
    ASSERT_FALSE(levels.Folders.isEmpty());
    const QHash<QString, QString> owners = RegisteredByFolder();
    ASSERT_GT(owners.size(), 100) << "the folders registered no procedures";
    for (auto it = owners.begin(); it != owners.end(); ++it)
        EXPECT_TRUE(levels.LevelOf.contains(it.value())) << it.value().toStdString();
    // The calls that were there before the check go through hooks now, or
    // their procedures are registered by the folder they belong to.
    const QStringList faults = CheckProcedureCalls(levels, kRoot, owners);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The check on a small made-up tree: a lower folder naming a higher folder's
// procedure is caught, with or without its ";1"; a name in a comment, a name
// no folder registers (another package's) and the folder's own pass.
TEST(IncludeLevels, TheProcedureCheckFindsCallsUpward) {
    const TLevels levels = ParseLevels(
        QStringLiteral("set(TALVO_LEVELS\n  \"core/db\"\n  \"accounts\"\n  \"money\")\n"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    WriteFile(root, "accounts/Kart.cpp",
              "sp.SetProcedureName(\"SP_CARI_MAIN_LIST;1\");\n"
              "sp.SetProcedureName(\"SP_MUHFIS_INSERT;1\");\n"
              "x = \"SP_FORMS_LIST;1\"; y = QStringLiteral(\"SP_KASA_FIS_MAIN_INSERT\");\n"
              "z = 1; // as \"SP_KASA_FIS_MAIN_INSERT;1\" does\n");
    WriteFile(root, "money/Fis.cpp", "sp.SetProcedureName(\"SP_CARI_MAIN_LIST;1\");\n");
    WriteFile(root, "tests/Anything.cpp", "\"SP_KASA_FIS_MAIN_INSERT;1\"\n");
    const QHash<QString, QString> owners{{"SP_CARI_MAIN_LIST", "accounts"},
                                         {"SP_FORMS_LIST", "core/db"},
                                         {"SP_KASA_FIS_MAIN_INSERT", "money"}};
    EXPECT_EQ(CheckProcedureCalls(levels, root, owners),
              (QStringList{"accounts/Kart.cpp:3 calls SP_KASA_FIS_MAIN_INSERT, which money "
                           "registers above accounts"}));
}

} // namespace
