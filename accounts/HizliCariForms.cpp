#include "accounts/HizliCariForms.h"
#include "accounts/HizliCariTanim.h"
#include "accounts/lookups/CariLists.h"

void RegisterHizliCariForms() {
    // The quick card and the B2B rights dialog open from other forms; no
    // action opens either.
}

void InstallHizliCariHooks() {
    // The account list's F2 (a new account) and F3 (the focused one).
    CariListCommands().HizliCari = [](QWidget *AParent, const QString &ACariID, bool ANewRecord) {
        return ShowHizliCariTanim(AParent, ACariID, ANewRecord);
    };
}
