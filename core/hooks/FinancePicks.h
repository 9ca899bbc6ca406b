#pragma once
#include "core/hooks/Hook.h"

#include <optional>

class QWidget;
class TConnection;

// The money folder's lists, reached from the documents and the account
// reports; the money folder installs them. Modal: the chosen row's ID and
// name, nothing when the list was cancelled.
struct TFinancePicks {
    // "Döviz Listesi": DOVIZADI, with DOVIZKODU as the second text.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickCurrency{
        "Finance.PickCurrency"};
    // "Masraf Merkezi Listesi": ACIKLAMA.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickCostCentre{
        "Finance.PickCostCentre"};
    // "Plasiyer Listesi": PLASIYERADI, with PLASIYERKODU as the second text.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickSalesman{
        "Finance.PickSalesman"};
};

inline TFinancePicks &FinancePicks() {
    static TFinancePicks picks;
    return picks;
}
