#include "documents/db/DocumentsDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "chemical/db/ChemicalDatabase.h"
#include "core/db/Registration.h"
#include "documents/db/LinkDatabase.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/invoices/db/FiyatFarkDatabase.h"
#include "money/MoneyDatabase.h"
#include "stock/db/StockDatabase.h"
#include "textile/db/TextileDatabase.h"

void RegisterDocumentsDatabase() {
    if (!FirstRegistration(&RegisterDocumentsDatabase))
        return;
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterTextileDatabase();
    RegisterChemicalDatabase();
    RegisterMoneyDatabase();
    RegisterLinkDatabase();
    RegisterFaturaDatabase();
    RegisterFiyatFarkDatabase();
}
