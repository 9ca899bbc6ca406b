#include "accounts/branches/DepoForms.h"
#include "accounts/branches/DepoHolUniteTanim.h"
#include "accounts/branches/DepoLists.h"
#include "accounts/branches/DepoTanim.h"
#include "accounts/db/DepoDatabase.h"
#include "core/catalogue/FormRegistry.h"
#include "core/forms/ListChoice.h"
#include "core/hooks/Hooks.h"
#include "core/hooks/Reads.h"
#include "core/ui/Prompt.h"

void RegisterDepoForms() {
    RegisterForm<TfrmDepoTanim>(QStringLiteral("frmDepoTanim"));
    RegisterForm<TfrmDepoHolTanim>(QStringLiteral("frmDepoHolTanim"));
    RegisterForm<TfrmDepoUniteTanim>(QStringLiteral("frmDepoUniteTanim"));
}

void InstallDepoHooks() {
    TAccountHooks &accounts = Hooks().Accounts;
    // The stock reports' and the stock card's warehouse pickers: ID and code.
    accounts.PickWarehouse = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDepo list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("DEPOKODU"));
    };
    // The hall and the unit of the stock card's branch page.
    accounts.PickHall = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDepoHol list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("HOL"));
    };
    accounts.PickUnit = [](QWidget *AParent, TConnection *AConn) {
        TfrmlstDepoUnite list(AParent, AConn);
        return ChooseFromList(list, QStringLiteral("UNITE"));
    };
    // The core routines' head office and the stock reports' warehouse combos.
    ReadHooks().CentralDepotID = MerkezDepoID;
    ReadHooks().Warehouses = DepoListesi;
    ReadHooks().BranchStockMismatches = SubeStokUyumsuzlari;
}
