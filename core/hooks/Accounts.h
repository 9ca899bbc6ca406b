#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <optional>
#include <vector>

class QWidget;
class TConnection;
class TfrmlstMain;

// An account chosen in the account list.
struct TCariSecim {
    QString ID;
    QString CariKodu;
    QString CariAdi;
};

// The lists of the accounts folder (current accounts, branches, warehouses
// and their halls and units), reached from the stock forms.
struct TAccountHooks {
    // The current-account list ("frmlstCari") made for the caller, which runs
    // and frees it; it hands back ID, CARIKODU and CARIADI.
    THook<TfrmlstMain *(QWidget *AParent, TConnection *AConn)> AccountList{"Accounts.AccountList"};
    // Several accounts, in the order of the chosen set; nothing when cancelled.
    THook<std::optional<std::vector<TCariSecim>>(QWidget *AParent)> PickAccounts{
        "Accounts.PickAccounts"};
    // One account: ID, code (Text) and name (Extra).
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickAccount{
        "Accounts.PickAccount"};
    // One warehouse of the reports' list: ID and code.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickWarehouse{
        "Accounts.PickWarehouse"};
    // One branch: ID and code.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickBranch{
        "Accounts.PickBranch"};
    // One hall, one unit of a warehouse: ID and name.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickHall{
        "Accounts.PickHall"};
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickUnit{
        "Accounts.PickUnit"};
};
