#include "core/hooks/Hook.h"

#include <algorithm>

namespace {
// Hooks live in objects that exist for the whole run, but a copy may be made
// for a while (a test saving and restoring a group of hooks), so the list
// holds the live ones only.
std::vector<const THookBase *> &Live() {
    static std::vector<const THookBase *> hooks;
    return hooks;
}
} // namespace

THookBase::THookBase(const char *AName) : fName(QString::fromUtf8(AName)) {
    Live().push_back(this);
}

THookBase::THookBase(const THookBase &AOther) : fName(AOther.fName) {
    Live().push_back(this);
}

THookBase::~THookBase() {
    auto &hooks = Live();
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
}

std::vector<const THookBase *> AllHooks() {
    return Live();
}
