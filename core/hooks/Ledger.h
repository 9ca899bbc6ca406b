#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <optional>

class QWidget;
class TConnection;
class TfrmlstMain;

// The general ledger's forms, reached from the documents and the cards.
struct TLedgerHooks {
    // The accounting voucher form opened at a voucher ID.
    THook<void(const QString &ASlipID)> OpenSlip{"Ledger.OpenSlip"};
    // The chart of accounts: the chosen account code, nothing when cancelled.
    THook<std::optional<QString>(QWidget *AParent)> PickAccountCode{"Ledger.PickAccountCode"};
    // The list of accounting detail codes ("frmlstDetayKod"), made for the
    // caller, which runs and frees it; it hands back ID and DETAYNO.
    THook<TfrmlstMain *(QWidget *AParent, TConnection *AConn)> DetailCodeList{
        "Ledger.DetailCodeList"};
};
