#pragma once
#include <QString>
#include <QStringList>

// Other programs on this computer: finding and ending them by the name of their
// program file, starting them, and restarting this program.
//
// A process matches a wanted name when one of its names equals it with the
// letters A to Z compared without regard to case (no other letter is folded,
// so "İ" never equals "i"). A trailing ".exe" (in any case) is ignored on both
// sides, so the register connectors keep the names they are configured with
// ("SharpCom.exe") while the Linux programs carry none. The names of a process
// are the path of its program file and that file's base name, and the path it
// was started under (its first argument) and that path's base name when the
// kernel's record of the started file agrees with it; this finds programs
// started through a link under another name too. Zombies never match.

// True when any running process matches AExeName.
bool IsProcessRunning(const QString &AExeName);

// Ends every matching process at once (SIGKILL; an ended process has no exit
// code of our choosing on this system). The result is that of the last ending;
// False when nothing matched.
bool KillProcess(const QString &AExeName);

// When ARestart, starts this program again with the arguments of the running
// process, detached in a new process group, with the program folder as current
// folder. Then ends the running process at once with exit code 1: no forms or
// connections are closed. Does not return.
[[noreturn]] void RestartProgram(bool ARestart);

// The first half of RestartProgram: starts this program again as described
// there. Returns whether it started.
bool StartProgramAgain();

// Whether AProcessName (a path or a file name) and AExeName name the same
// program by the rule above.
bool ExeNameMatches(const QString &AProcessName, const QString &AExeName);

// The folder the processes are read from ("/proc" by default). Tests point it
// at a tree of their own; an empty text restores "/proc".
QString ProcessRoot();
void SetProcessRoot(const QString &ARoot);

// Starts AProgram with AArguments handed over one by one, never through a
// shell, detached from this program. An empty AWorkingDir keeps the current
// folder. Returns whether it started.
bool StartProgram(const QString &AProgram, const QStringList &AArguments = {},
                  const QString &AWorkingDir = {});

// What StartProgram starts programs with. The program starts them detached;
// tests install one that records the calls.
class TProgramStarter {
public:
    virtual ~TProgramStarter();
    virtual bool Start(const QString &AProgram, const QStringList &AArguments,
                       const QString &AWorkingDir) = 0;
};

TProgramStarter &ProgramStarter(); // the installed one; by default the detached start
void SetProgramStarter(TProgramStarter *AStarter); // nullptr restores it; not owned

// The system's "open" verb: shows the file or address in the program the
// desktop associates with it. A program file is not run by it: programs are
// started with StartProgram.
bool ShellOpen(const QString &AFileOrUrl);

// The system's "print" verb: hands the file to the default printer, or to
// APrinter when given, through CUPS ("lp").
bool ShellPrint(const QString &AFileName, const QString &APrinter = {});
