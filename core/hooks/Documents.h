#pragma once
#include "core/hooks/Hook.h"

#include <QString>
#include <utility>

class QWidget;

// The document families (orders, purchasing), reached from the stock card.
struct TDocumentHooks {
    // "Sipariş Hareketleri" of a stock: the chosen document's BelgeID and
    // HareketTipID, empty without a choice.
    THook<std::pair<QString, QString>(int AStokID)> OrderDetail{"Documents.OrderDetail"};
    // "Satınalma Fiyat Listesi" of a stock; its choice opens the price list.
    THook<void(const QString &AStokID)> PurchasePriceList{"Documents.PurchasePriceList"};
};
