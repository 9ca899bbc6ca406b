#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/hooks/Timers.h"

THooks &Hooks() {
    static THooks hooks;
    // The timers' hooks and the reads live apart but exist whenever the others do.
    static TTimerHooks &timers = TimerHooks();
    static TReadHooks &reads = ReadHooks();
    (void)timers;
    (void)reads;
    return hooks;
}

TTimerHooks &TimerHooks() {
    static TTimerHooks hooks;
    return hooks;
}

TReadHooks &ReadHooks() {
    static TReadHooks hooks;
    return hooks;
}

bool LoginRowAllows(const QString &AOperationWords) {
    const auto &check = Hooks().Session.LoginRowCheck;
    return !check || check(AOperationWords);
}
