#include "core/hooks/Hooks.h"

THooks &Hooks() {
    static THooks hooks;
    return hooks;
}

bool LoginRowAllows(const QString &AOperationWords) {
    const auto &check = Hooks().Session.LoginRowCheck;
    return !check || check(AOperationWords);
}
