#pragma once
#include "core/text/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

class TConnection;
class TProcCatalogue;

// What a line of an order still waits for, as SQL over the line aliased
// AAlias (the line's quantity, in its unit, until conversions are recorded
// against order lines).
QString SipBakiyeSql(const QString &AAlias);

// An order blocks the stock of its lines while it waits for delivery: the
// sales orders that are open ("A") or approved ("O") block what their lines
// still wait for, in base units (the remaining quantity times the line's
// multiplier), in the order's warehouse. Closed and cancelled orders and
// purchase orders block nothing. The blocked quantity of each stock of the
// list in ADepoID (0: every warehouse), leaving out the order AExceptID;
// a stock no order blocks is not in the answer.
QHash<qint64, TDecimal> BlockedQuantities(TConnection &AConn, const QList<qint64> &AStokIDs,
                                          qint64 ADepoID, qint64 AExceptID = 0);

// The reads other forms make of orders: the block list, the pending-orders
// report, the order list, the order lines a conversion fills from, the
// order's stock row and last cost, and the stock card's blocked quantity.
void RegisterSiparisReads(TProcCatalogue &ACat);

// "SP_SUBE_STOK_SIPARIS_KONTROL_REPORT;1" ("@DEPOID", "@STOKIDS" a comma
// list): the stocks of the list closed to ordering in the branch of the
// warehouse (STOKID, STOKKODU, STOKADI), which a purchase order may not be
// saved with; a warehouse of no branch closes none.
void RegisterSiparisKapaliStok(TProcCatalogue &ACat);
