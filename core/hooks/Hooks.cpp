#include "core/hooks/Hooks.h"
#include "core/hooks/Timers.h"

THooks &Hooks() {
    static THooks hooks;
    // The timers' hooks live apart but exist whenever the others do.
    static TTimerHooks &timers = TimerHooks();
    (void)timers;
    return hooks;
}

TTimerHooks &TimerHooks() {
    static TTimerHooks hooks;
    return hooks;
}

bool LoginRowAllows(const QString &AOperationWords) {
    const auto &check = Hooks().Session.LoginRowCheck;
    return !check || check(AOperationWords);
}
