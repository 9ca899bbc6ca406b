/*
 * Gathers the registrations that the documents rest on into one call with a fixed order: stock,
 * accounts, textile, chemical and money come first, then the links, invoices, orders, waybills and
 * what goes with them. The order matters where a registration builds on what an earlier one has
 * brought in.
 */
#include "documents/db/DocumentsDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "chemical/db/ChemicalDatabase.h"
#include "core/db/Registration.h"
#include "documents/db/LinkDatabase.h"
#include "documents/db/StokKontrolDatabase.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/invoices/db/FaturaListProcedures.h"
#include "documents/invoices/db/FaturaOdemeProcedures.h"
#include "documents/invoices/db/FaturaReportDatabase.h"
#include "documents/invoices/db/FaturaSeriNoDatabase.h"
#include "documents/invoices/db/FiyatFarkDatabase.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/pricechange/db/FiyatDegisiklikFoyuDatabase.h"
#include "documents/vouchers/db/StokFireDatabase.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "money/MoneyDatabase.h"
#include "stock/db/StockDatabase.h"
#include "textile/db/TextileDatabase.h"

void RegisterDocumentsDatabase() {
    // The function's own address serves as the key, so a second call ends here and registers
    // nothing twice.
    if (!FirstRegistration(&RegisterDocumentsDatabase))
        return;
    RegisterStockDatabase();
    RegisterAccountsDatabase();
    RegisterTextileDatabase();
    RegisterChemicalDatabase();
    RegisterMoneyDatabase();
    RegisterLinkDatabase();
    RegisterFaturaDatabase();
    RegisterFaturaListProcedures();
    RegisterStokFireDatabase();
    RegisterStokKontrolDatabase();
    RegisterFaturaReportDatabase();
    RegisterSiparisDatabase();
    RegisterFiyatFarkDatabase();
    RegisterFaturaOdemeProcedures();
    RegisterIrsaliyeDatabase();
    // The sheet reads the invoice, waybill and order lines.
    RegisterFiyatDegisiklikFoyuDatabase();
    RegisterFaturaSeriNoDatabase();
}
