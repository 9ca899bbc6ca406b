/*
 * Calls the registration function of the core, the document layer, the shell and the business
 * folders in turn, with no condition and no result to check. Unlike RegisterAllForms it has no
 * guard of its own, so a second call reaches them all again. A new folder with tables needs its
 * call here.
 */
#include "app/common/DatabaseObjects.h"
#include "accounts/db/AccountsDatabase.h"
#include "chemical/db/ChemicalDatabase.h"
#include "core/db/CoreDatabase.h"
#include "core/document/Document.h"
#include "devices/db/DevicesDatabase.h"
#include "documents/db/DocumentsDatabase.h"
#include "finance/FinanceDatabase.h"
#include "ledger/db/LedgerDatabase.h"
#include "money/MoneyDatabase.h"
#include "pos/db/PosDatabase.h"
#include "purchasing/db/PurchasingDatabase.h"
#include "shell/db/ShellDatabase.h"
#include "stock/db/StockDatabase.h"
#include "textile/db/TextileDatabase.h"

void RegisterDatabaseObjects() {
    RegisterCoreDatabase();
    RegisterDocumentDatabase();
    RegisterShellDatabase();
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterTextileDatabase();
    RegisterDevicesDatabase();
    RegisterChemicalDatabase();
    RegisterMoneyDatabase();
    RegisterDocumentsDatabase();
    RegisterFinanceDatabase();
    RegisterLedgerDatabase();
    RegisterPurchasingDatabase();
    RegisterPosDatabase();
}
