#pragma once
#include "core/hooks/Accounts.h"
#include "core/hooks/Documents.h"
#include "core/hooks/Finance.h"
#include "core/hooks/Fuel.h"
#include "core/hooks/Ledger.h"
#include "core/hooks/Mail.h"
#include "core/hooks/Pos.h"
#include "core/hooks/Printing.h"
#include "core/hooks/Purchasing.h"
#include "core/hooks/Session.h"
#include "core/hooks/Stock.h"

// Every call from a lower folder to a higher one, by the area that answers it:
//   Hooks().Ledger.OpenSlip = [](const QString &AID) { ... };   // the ledger installs
//   if (Hooks().Ledger.OpenSlip) Hooks().Ledger.OpenSlip(id);   // a document calls
// Each folder installs its hooks in one function (InstallStockHooks() and the
// like), which app/common calls after registering the forms.
struct THooks {
    TSessionHooks Session;
    TPrintHooks Print;
    TMailHooks Mail;
    TLedgerHooks Ledger;
    TAccountHooks Accounts;
    TDocumentHooks Documents;
    TStockHooks Stock;
    TPosHooks Pos;
    TFinanceHooks Finance;
    TFuelHooks Fuel;
    TPurchasingHooks Purchasing;
};

THooks &Hooks();
