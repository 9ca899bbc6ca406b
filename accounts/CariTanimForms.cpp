#include "accounts/CariTanimForms.h"
#include "accounts/CariTanim.h"
#include "core/catalogue/FormRegistry.h"

void RegisterCariTanimForms() {
    // The definition router opens the card for "C" through the registry:
    // an open card is brought to the front, otherwise one is made, and then
    // moved to the account (FindID).
    RegisterForm<TfrmCariTanim>(QStringLiteral("frmCariTanim"));
}

// The card reaches the forms of other folders through their hooks and offers
// none of its own: the other folders open it by its form name.
void InstallCariTanimHooks() {}
