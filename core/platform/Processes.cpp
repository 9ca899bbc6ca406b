#include "core/platform/Processes.h"
#include "core/config/Settings.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <csignal>
#include <cstdlib>
#include <sys/types.h>
#include <unistd.h>

namespace {

QString gProcessRoot;

// The kernel keeps the base name of the started file in "comm", cut to this
// many bytes.
constexpr int CommLength = 15;

QChar FoldAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i]))
            return false;
    return true;
}

QStringView WithoutExeSuffix(QStringView name) {
    static const QString suffix = QStringLiteral(".exe");
    if (name.size() > suffix.size() && EqualsIgnoringAsciiCase(name.right(suffix.size()), suffix))
        return name.chopped(suffix.size());
    return name;
}

QByteArray ReadSmallFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The target of a link of the process tree as raw bytes; " (deleted)" marks a
// program file that was replaced while it ran and is not part of the path.
QByteArray ReadLinkTarget(const QString &path) {
    QByteArray buffer(4096, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return {};
    buffer.truncate(qsizetype(n));
    static const QByteArray deleted(" (deleted)");
    if (buffer.endsWith(deleted))
        buffer.chop(deleted.size());
    return buffer;
}

QByteArray BaseName(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.mid(slash + 1);
}

struct TProcessEntry {
    pid_t Pid = 0;
    QStringList Names;
};

// The state letter of "stat" stands after the closing bracket of the name,
// which itself may hold brackets and blanks.
bool IsZombie(const QByteArray &stat) {
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size())
        return true; // unreadable: the process is gone or going
    const char state = stat.at(close + 2);
    return state == 'Z' || state == 'X';
}

std::vector<TProcessEntry> ListProcesses() {
    std::vector<TProcessEntry> result;
    const QDir root(ProcessRoot());
    const QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qlonglong pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        const QString folder = root.absoluteFilePath(entry) + u'/';
        if (IsZombie(ReadSmallFile(folder + QStringLiteral("stat"))))
            continue;

        TProcessEntry process;
        process.Pid = pid_t(pid);
        const QByteArray exe = ReadLinkTarget(folder + QStringLiteral("exe"));
        if (!exe.isEmpty())
            process.Names << QFile::decodeName(exe) << QFile::decodeName(BaseName(exe));

        QByteArray comm = ReadSmallFile(folder + QStringLiteral("comm"));
        if (comm.endsWith('\n'))
            comm.chop(1);
        // Shorter than the cut, comm is the whole base name of the started file.
        if (!comm.isEmpty() && comm.size() < CommLength)
            process.Names << QFile::decodeName(comm);

        // The first argument is the path the program was started under, e.g.
        // a link with the connector's name; the program may have set it to
        // anything, so it counts only where the kernel's record agrees.
        const QByteArray cmdline = ReadSmallFile(folder + QStringLiteral("cmdline"));
        const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
        const QByteArray argv0Base = BaseName(argv0);
        const bool agrees =
            comm.size() < CommLength ? argv0Base == comm : argv0Base.startsWith(comm);
        if (!argv0.isEmpty() && !comm.isEmpty() && agrees)
            process.Names << QFile::decodeName(argv0) << QFile::decodeName(argv0Base);

        if (!process.Names.isEmpty())
            result.push_back(std::move(process));
    }
    return result;
}

bool ProcessMatches(const TProcessEntry &process, const QString &AExeName) {
    for (const QString &name : process.Names)
        if (ExeNameMatches(name, AExeName))
            return true;
    return false;
}

class TDetachedStarter : public TProgramStarter {
public:
    bool Start(const QString &AProgram, const QStringList &AArguments,
               const QString &AWorkingDir) override {
        // Detached programs are started in a session and process group of
        // their own, so they outlive this program and its terminal.
        return QProcess::startDetached(AProgram, AArguments, AWorkingDir);
    }
};

TProgramStarter *gStarter = nullptr;

} // namespace

bool ExeNameMatches(const QString &AProcessName, const QString &AExeName) {
    if (AProcessName.isEmpty() || AExeName.isEmpty())
        return false;
    return EqualsIgnoringAsciiCase(WithoutExeSuffix(AProcessName), WithoutExeSuffix(AExeName));
}

QString ProcessRoot() {
    return gProcessRoot.isEmpty() ? QStringLiteral("/proc") : gProcessRoot;
}

void SetProcessRoot(const QString &ARoot) {
    gProcessRoot = ARoot;
}

bool IsProcessRunning(const QString &AExeName) {
    for (const TProcessEntry &process : ListProcesses())
        if (ProcessMatches(process, AExeName))
            return true;
    return false;
}

bool KillProcess(const QString &AExeName) {
    bool result = false;
    for (const TProcessEntry &process : ListProcesses())
        if (ProcessMatches(process, AExeName))
            result = ::kill(process.Pid, SIGKILL) == 0;
    return result;
}

bool StartProgramAgain() {
    const QString self = ProcessRoot() + QStringLiteral("/self/");
    const QByteArray program = ReadLinkTarget(self + QStringLiteral("exe"));
    if (program.isEmpty())
        return false;
    QByteArray cmdline = ReadSmallFile(self + QStringLiteral("cmdline"));
    if (cmdline.endsWith('\0'))
        cmdline.chop(1);
    QStringList arguments;
    const QList<QByteArray> parts = cmdline.split('\0');
    for (qsizetype i = 1; i < parts.size(); ++i)
        arguments << QFile::decodeName(parts.at(i));
    return StartProgram(QFile::decodeName(program), arguments, ProgramFolder());
}

void RestartProgram(bool ARestart) {
    if (ARestart)
        StartProgramAgain();
    std::_Exit(1);
}

TProgramStarter::~TProgramStarter() = default;

TProgramStarter &ProgramStarter() {
    static TDetachedStarter detached;
    return gStarter ? *gStarter : detached;
}

void SetProgramStarter(TProgramStarter *AStarter) {
    gStarter = AStarter;
}

bool StartProgram(const QString &AProgram, const QStringList &AArguments,
                  const QString &AWorkingDir) {
    if (AProgram.isEmpty())
        return false;
    return ProgramStarter().Start(AProgram, AArguments, AWorkingDir);
}

bool ShellOpen(const QString &AFileOrUrl) {
    if (AFileOrUrl.isEmpty())
        return false;
    // A text with a scheme ("https:", "mailto:") is an address; everything
    // else, including a path with a colon in a file name, is a local file.
    const QUrl asUrl(AFileOrUrl, QUrl::StrictMode);
    const bool isAddress = asUrl.isValid() && asUrl.scheme().size() > 1 &&
                           !AFileOrUrl.startsWith(u'/') && !QFileInfo::exists(AFileOrUrl);
    const QUrl url =
        isAddress ? asUrl : QUrl::fromLocalFile(QFileInfo(AFileOrUrl).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

bool ShellPrint(const QString &AFileName, const QString &APrinter) {
    const QFileInfo file(AFileName);
    if (!file.isFile())
        return false;
    QStringList arguments;
    if (!APrinter.isEmpty())
        arguments << QStringLiteral("-d") << APrinter;
    // "--" ends the options, so no file name is ever read as one.
    arguments << QStringLiteral("--") << file.absoluteFilePath();
    return StartProgram(QStringLiteral("lp"), arguments);
}
