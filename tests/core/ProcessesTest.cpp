/*
 * Checks name matching, lookup, killing, starting, restarting and the shell verbs for processes.
 * Lookup reads a temporary folder laid out like the process tree, which SetProcessRoot puts in the
 * place of the real one until the fake tree is destroyed. The kill and start tests launch real
 * programs, a link to or copy of /bin/sleep and /bin/sh, so they need the real root back. Restart
 * and print go through a recording starter that notes program, arguments and working folder, and
 * URL handlers catch what would be opened on the desktop.
 */
#include "core/platform/Processes.h"
#include "tests/support/RecordingStarter.h"
#include "tests/support/TempHome.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// The name rule

TEST(ExeNameMatchesTest, ComparesAsciiLettersWithoutCaseAndIgnoresExe) {
    // A match needs the whole name once a final .exe is dropped from both sides: TalvoPOS2 and
    // TalvoPOS.exe.bak fail against TalvoPOS.exe. An empty wanted name matches nothing, not even
    // an empty process name.
    const struct {
        const char *Process;
        const char *Wanted;
        bool Matches;
    } cases[] = {
        {"SharpCom.exe", "sharpcom.EXE", true},
        {"SharpCom", "SHARPCOM.exe", true},
        {"TalvoPOS", "TalvoPOS.exe", true},
        {"TalvoPOS.Exe", "talvopos", true},
        {"/opt/talvo/TalvoPOS", "/OPT/Talvo/talvopos.exe", true},
        {"TalvoPOS", "Talvo", false},
        {"TalvoPOS2", "TalvoPOS.exe", false},
        {"TalvoPOS.exe.bak", "TalvoPOS.exe", false},
        // Only A to Z fold: the Turkish dotted and dotless i do not.
        {"KASAİ", "kasai", false},
        {"kasaı", "KASAI", false},
        {"ÇEKİM", "çekim", false},
        {"ÇEKIM", "çekim", false},
        {"ÇEKİM", "ÇEKİM", true},
        {"", "", false},
        {"x", "", false},
    };
    for (const auto &c : cases) {
        // The trace names the pair that failed, since the expectation line is the same for the
        // whole table.
        SCOPED_TRACE(std::string(c.Process) + " / " + c.Wanted);
        EXPECT_EQ(ExeNameMatches(QString::fromUtf8(c.Process), QString::fromUtf8(c.Wanted)),
                  c.Matches);
    }
}

// ---------------------------------------------------------------------------
// A process tree of our own

// A command line as the process tree keeps it: each argument ends in a zero byte.
QByteArray CmdLine(std::initializer_list<const char *> AArguments) {
    // An empty argument still leaves its zero byte: "a", "", "b" become a, 0, 0, b, 0, so the
    // reader can tell that an argument was there.
    QByteArray result;
    for (const char *argument : AArguments)
        result += QByteArray(argument) + '\0';
    return result;
}

// Owns the temporary folder and the redirected root together, so one object's lifetime covers
// both. Two of them at a time would overwrite each other's root.
class TFakeProcessTree {
public:
    TFakeProcessTree() { SetProcessRoot(fDir.path()); }
    // This body runs before fDir is removed, so lookups are not left pointing at a deleted folder
    // and later tests see real processes again.
    ~TFakeProcessTree() { SetProcessRoot({}); }

    // stat carries the state letter after a name with a blank and brackets in
    // it, as a program may call itself.
    void Add(const QString &AEntry, char AState, const QByteArray &AComm,
             const QByteArray &ACmdline, const QByteArray &AExeTarget) {
        // The ASSERT macros need a function that returns void, and a failure leaves just this
        // function, not the calling test.
        const QString folder = fDir.filePath(AEntry);
        ASSERT_TRUE(QDir().mkpath(folder));
        // For entry 101 this gives "101 (a (b) c) S 1 2 3". A parser that stops at the first
        // closing bracket would read "c)" instead of the state S, so it has to look for the last
        // one.
        Write(folder + "/stat", AEntry.toUtf8() + " (a (b) c) " + AState + " 1 2 3\n");
        Write(folder + "/comm", AComm + '\n');
        Write(folder + "/cmdline", ACmdline);
        // The link may dangle: its target is read as text and need not exist on the test machine.
        if (!AExeTarget.isEmpty())
            ASSERT_TRUE(QFile::link(QString::fromUtf8(AExeTarget), folder + "/exe"));
    }

private:
    // The file is flushed and closed when it goes out of scope, so the content is on disk before a
    // lookup reads it.
    static void Write(const QString &APath, const QByteArray &AData) {
        QFile file(APath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(AData);
    }
    QTemporaryDir fDir;
};

TEST(ProcessLookupTest, FindsProcessesByProgramFileStartedNameAndKernelName) {
    TFakeProcessTree tree;
    tree.Add("101", 'S', "TalvoPOS", CmdLine({"/opt/talvo/TalvoPOS", "--kasa"}),
             "/opt/talvo/TalvoPOS");
    // Another user's process: no program file link, the kernel's name is cut.
    tree.Add("102", 'S', "FP300Service.ex", CmdLine({"/opt/fp/FP300Service.exe"}), {});
    // A program that gave itself another first argument.
    tree.Add("103", 'S', "sleep", CmdLine({"SharpCom.exe"}), "/usr/bin/sleep");
    // State Z is a process that has ended but has not been collected by its parent. Its folder is
    // still there, yet it must not count as running.
    tree.Add("104", 'Z', "KemviraIWE280", {}, {});
    // The program file was replaced while it ran.
    tree.Add("105", 'R', "Updater", {}, "/opt/talvo/Updater (deleted)");
    // The folder name is not a number, so this is no process, although the rest of the entry would
    // match Ghost.
    tree.Add("sys", 'S', "Ghost", CmdLine({"Ghost"}), "/usr/bin/Ghost");

    // A wanted name with a folder is held against the full path, one without against the file
    // name. The kernel's cut name FP300Service.ex does not count as a name of its own, nor do
    // later arguments such as --kasa or folders such as talvo.
    const struct {
        const char *Wanted;
        bool Running;
    } cases[] = {
        {"TalvoPOS.exe", true},
        {"talvopos", true},
        {"/OPT/TALVO/TalvoPOS", true},
        {"FP300Service.exe", true},
        {"fp300service", true},
        {"/opt/fp/fp300service.EXE", true},
        {"FP300Service.ex", false},
        {"FP300Service.exeX", false},
        {"sleep", true},
        {"/usr/bin/sleep", true},
        {"SharpCom.exe", false},
        {"KemviraIWE280.exe", false},
        {"Updater", true},
        {"/opt/talvo/Updater", true},
        {"Updater (deleted)", false},
        {"Ghost", false},
        {"--kasa", false},
        {"talvo", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Wanted);
        EXPECT_EQ(IsProcessRunning(QString::fromUtf8(c.Wanted)), c.Running);
    }
}

// ---------------------------------------------------------------------------
// Real processes

class TChildren {
public:
    // Ends whatever a failed expectation left running, as a sleeping leftover could be found by
    // name in a later test. Each wait is limited to five seconds.
    ~TChildren() {
        for (auto &p : fProcesses) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    QProcess &Start(const QString &AProgram) {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        fProcesses.push_back(std::make_unique<QProcess>());
        QProcess &p = *fProcesses.back();
        // 1000 seconds of sleep outlast every wait in the test, so a child that ends early was
        // killed.
        p.start(AProgram, {QStringLiteral("1000")});
        EXPECT_TRUE(p.waitForStarted(10000)) << qPrintable(p.errorString());
        return p;
    }
    std::vector<std::unique_ptr<QProcess>> &All() { return fProcesses; }

private:
    std::vector<std::unique_ptr<QProcess>> fProcesses;
};

// One way of putting the sleep program under another name, with the spelling used to look for it.
struct TChildCase {
    const char *FileName; // under the test's folder
    bool AsLink;          // a link to the sleep program, else a copy of it
    const char *Wanted;   // how the caller names it
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const TChildCase &ACase, std::ostream *AOut) {
    *AOut << ACase.FileName;
}

class KillProcessTest : public ::testing::TestWithParam<TChildCase> {};

TEST_P(KillProcessTest, EndsEveryCopyFoundByNameInAnyCase) {
    const TChildCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QString::fromUtf8(c.FileName));
    // For a link the process tree names the real sleep file as the program, so the match must come
    // from the name it was started under. A copy is a program file with the wanted name itself.
    if (c.AsLink)
        ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sleep"), program));
    else
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    const QString wanted = QString::fromUtf8(c.Wanted);

    // Nothing has that name yet, so a true here would mean a process left over from elsewhere, and
    // killing nothing has to report false.
    EXPECT_FALSE(IsProcessRunning(wanted));
    EXPECT_FALSE(KillProcess(wanted));

    TChildren children;
    children.Start(program);
    // The second child shows that KillProcess goes on after its first hit.
    children.Start(program);
    EXPECT_TRUE(IsProcessRunning(wanted));
    EXPECT_TRUE(KillProcess(wanted));
    for (auto &p : children.All()) {
        EXPECT_TRUE(p->waitForFinished(10000));
        // QProcess reports a child ended by a signal as CrashExit; a normal end of sleep would
        // give NormalExit.
        EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);
    }
    // waitForFinished has collected both children by now, so they no longer have an entry in the
    // process tree.
    EXPECT_FALSE(IsProcessRunning(wanted));
    EXPECT_FALSE(KillProcess(wanted));
}

// The kernel keeps 15 characters, so both long names are cut to FP300ServiceLin and that alone
// could not tell them apart. The file name doubles as the test name and must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Children, KillProcessTest,
    ::testing::Values(TChildCase{"SharpCom", true, "sharpcom.EXE"},
                      TChildCase{"KemviraIWE280", false, "KEMVIRAIWE280.exe"},
                      // Longer than the kernel keeps of a name.
                      TChildCase{"FP300ServiceLinux", false, "fp300servicelinux.exe"},
                      TChildCase{"FP300ServiceLinkd", true, "FP300SERVICELINKD"}),
    [](const auto &i) { return std::string(i.param.FileName); });

TEST(ProcessStartTest, HandsEveryArgumentOverUnchangedWithoutAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With sh -c the first argument after the script becomes $0, here the output path, and the
    // others become "$@".
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // The child shell only writes its own argument list out, then renames
    // the file into place so a complete list appears at once.
    const QString script =
        QStringLiteral(R"(printf '%s\n' "$PWD" "$@" > "$0.tmp" && mv "$0.tmp" "$0")");
    // Each of these would change if a shell parsed it: split at the blank, run as a command, or
    // expanded.
    const QStringList arguments = {QStringLiteral("a b; touch hacked"), QStringLiteral("$HOME"),
                                   QStringLiteral("*"), QStringLiteral("\"tırnak\" 'ş'"),
                                   QStringLiteral("`id`")};
    ASSERT_TRUE(StartProgram(QStringLiteral("/bin/sh"),
                             QStringList{QStringLiteral("-c"), script, out} + arguments,
                             dir.path()));

    QElapsedTimer waited;
    waited.start();
    // StartProgram does not wait for the child to end, so the file is polled for up to 20 seconds.
    while (!QFile::exists(out) && waited.elapsed() < 20000)
        QThread::msleep(10);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The output ends in a line break, so the split leaves one empty piece at the end, which is
    // taken off here.
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines, QStringList{QDir(dir.path()).canonicalPath()} + arguments);
    // Had the first argument been run as a command, touch would have created this file in the
    // working folder.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hacked"))));
}

TEST(ProcessStartTest, StartFailsForAMissingProgram) {
    EXPECT_FALSE(StartProgram(QStringLiteral("/nonexistent/TalvoPOS")));
    EXPECT_FALSE(StartProgram(QString()));
}

// ---------------------------------------------------------------------------
// Through a starter that records

TEST(RestartProgramTest, StartsTheRunningProgramWithItsArgumentsInTheProgramFolder) {
    TTempHome home;
    TFakeProcessTree tree;
    // An update replaced the program file; the new one stands under the name.
    tree.Add("self", 'R', "Talvo", CmdLine({"Talvo", "--firma", "Merkez Şube; x", "", "son"}),
             "/opt/talvo/Talvo (deleted)");
    TRecordingStarter starter;
    EXPECT_TRUE(StartProgramAgain());
    ASSERT_EQ(starter.Calls.size(), 1u);
    // The mark " (deleted)" is cut from the link target, so the restart picks up the new file at
    // the old path.
    EXPECT_EQ(starter.Calls[0].Program, QStringLiteral("/opt/talvo/Talvo"));
    // The first entry of the command line is the program's own name and is dropped, while the
    // empty argument keeps its place.
    EXPECT_EQ(starter.Calls[0].Arguments,
              (QStringList{QStringLiteral("--firma"), QStringLiteral("Merkez Şube; x"), QString(),
                           QStringLiteral("son")}));
    EXPECT_EQ(starter.Calls[0].WorkingDir, home.Path());
}

TEST(RestartProgramTest, EndsTheProcessWithExitCodeOne) {
    // The threadsafe style runs the test binary anew for the child instead of only forking a
    // process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RestartProgram(false), ::testing::ExitedWithCode(1), "");
}

TEST(ShellVerbTest, PrintHandsTheWholePathToLpAfterTheEndOfOptions) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("-Rapor 1; x.pdf"));
    // Opening for writing creates the empty file; yok.pdf is not created, so printing it is
    // refused before the starter is reached and two calls remain.
    QFile(file).open(QIODevice::WriteOnly);
    TRecordingStarter starter;

    EXPECT_TRUE(ShellPrint(file, QStringLiteral("Ofis Yazıcısı")));
    EXPECT_TRUE(ShellPrint(file));
    EXPECT_FALSE(ShellPrint(dir.filePath(QStringLiteral("yok.pdf"))));
    ASSERT_EQ(starter.Calls.size(), 2u);
    EXPECT_EQ(starter.Calls[0].Program, QStringLiteral("lp"));
    // The printer goes in as one argument after -d, blank included. Without a printer -d is left
    // out and lp uses its default.
    EXPECT_EQ(starter.Calls[0].Arguments,
              (QStringList{QStringLiteral("-d"), QStringLiteral("Ofis Yazıcısı"),
                           QStringLiteral("--"), file}));
    EXPECT_EQ(starter.Calls[1].Arguments, (QStringList{QStringLiteral("--"), file}));
}

// QDesktopServices calls the handler by its name as text, which needs Q_OBJECT, a slot and the moc
// include at the end of the file.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl &AUrl) { Urls << AUrl; }
};

TEST(ShellVerbTest, OpenShowsFilesAsFilesAndAddressesAsAddresses) {
    TUrlCatcher catcher;
    for (const char *scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
    QTemporaryDir dir;
    // Read as an address, # would start a fragment and %20 would turn into a blank, so the path
    // survives only if it is converted as a local file.
    const QString file = dir.filePath(QStringLiteral("Fatura #12 %20.pdf"));
    QFile(file).open(QIODevice::WriteOnly);

    EXPECT_TRUE(ShellOpen(file));
    EXPECT_TRUE(ShellOpen(QStringLiteral("https://destek.example/kayit?no=1")));
    // The handlers are removed before the first ASSERT, so a failure cannot leave them pointing at
    // a destroyed catcher.
    for (const char *scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));

    ASSERT_EQ(catcher.Urls.size(), 2);
    EXPECT_TRUE(catcher.Urls[0].isLocalFile());
    EXPECT_EQ(catcher.Urls[0].toLocalFile(), file);
    EXPECT_EQ(catcher.Urls[1], QUrl(QStringLiteral("https://destek.example/kayit?no=1")));
}

} // namespace

#include "ProcessesTest.moc"
