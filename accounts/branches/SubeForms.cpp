#include "accounts/branches/SubeForms.h"
#include "accounts/branches/SubeLists.h"
#include "accounts/branches/SubeRapor.h"
#include "accounts/branches/SubeTanim.h"
#include "core/catalogue/FormRegistry.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/ui/Prompt.h"

void RegisterSubeForms() {
    RegisterForm<TfrmSubeTanim>(QStringLiteral("frmSubeTanim"));
    RegisterForm<TfrmSubeDurumRapor>(QStringLiteral("frmSubeDurumRapor"));
    RegisterForm<TfrmSubeDurumGrupRapor>(QStringLiteral("frmSubeDurumGrupRapor"));
    RegisterForm<TfrmSubeSevkRapor>(QStringLiteral("frmSubeSevkRapor"));
}

void InstallSubeHooks() {
    // The warehouse order-request form of the requests installs
    // SubeRaporHooks().SiparisTalepDepo; made here so that start-up lists it
    // among the hooks still waiting.
    SubeRaporHooks();
    // The stock card's branch page: the branch's ID and code.
    Hooks().Accounts.PickBranch = [](QWidget *AParent,
                                     TConnection *AConn) -> std::optional<TLookupChoice> {
        TfrmlstSube list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("SUBEKODU"));
    };
}
