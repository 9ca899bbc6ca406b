#pragma once
#include "core/platform/Processes.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TStartCall {
    QString Program;
    QStringList Arguments;
    QString WorkingDir;
};

// Takes the place of the real program starter for its lifetime and records
// what would have been started.
class TRecordingStarter : public TProgramStarter {
public:
    TRecordingStarter() { SetProgramStarter(this); }
    ~TRecordingStarter() override { SetProgramStarter(nullptr); }
    bool Start(const QString &AProgram, const QStringList &AArguments,
               const QString &AWorkingDir) override {
        Calls.push_back({AProgram, AArguments, AWorkingDir});
        return true;
    }
    std::vector<TStartCall> Calls;
};
