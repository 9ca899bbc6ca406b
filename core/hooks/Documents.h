#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <utility>

class QWidget;
class TConnection;
class TfrmlstMain;

// The document families (orders, purchasing), reached from the stock card
// and the warehouse card.
struct TDocumentHooks {
    // The invoices' document line importer, modal, made with the caller's
    // form name (the older one when AOlder): the imported lines are left open
    // in the data module's QryImport (BARKOD, MIKTAR, FIYAT), which stays
    // closed when nothing was imported.
    THook<void(QWidget *AParent, const QString &AOwnerFormName, bool AOlder)> ImportDocumentLines{
        "Documents.ImportDocumentLines"};
    // "Sipariş Hareketleri" of a stock: the chosen document's BelgeID and
    // HareketTipID, empty without a choice.
    THook<std::pair<QString, QString>(int AStokID)> OrderDetail{"Documents.OrderDetail"};
    // "Satınalma Fiyat Listesi" of a stock; its choice opens the price list.
    THook<void(const QString &AStokID)> PurchasePriceList{"Documents.PurchasePriceList"};
    // "Satınalma Aktivite Listesi" (purchasing activity types), made for the
    // caller, which runs and frees it; it hands back ID and AKTIVITEADI.
    THook<TfrmlstMain *(QWidget *AParent, TConnection *AConn)> PurchaseActivityList{
        "Documents.PurchaseActivityList"};
};
