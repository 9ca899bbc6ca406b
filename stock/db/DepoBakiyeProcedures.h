#pragma once
#include "core/text/Decimal.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <optional>

class TConnection;

// "SP_GET_DEPO_BAKIYE;1": a stock's balance over its movements, in one
// warehouse or in all of them; "SP_GET_DEPO_STOK_BAKIYE" (with or without
// ";1"): the balances of a list of stocks ("@STOKIDS") in the given
// warehouse, in the head-office warehouse and in all of them (STOKID,
// DEPOBAKIYE, MERKEZBAKIYE, GENELBAKIYE, one row per stock of the list in
// its order). Both from one read.
void RegisterDepoBakiyeDatabase();

// A stock's balances: in a warehouse, in the head-office warehouse, in all.
struct TDepoStokBakiye {
    TDecimal Depo, Merkez, Genel;
};
// The balances of the stocks, what came in less what went out, summed in SQL
// over the stock movements in one statement per part of the list; a stock
// without movements is not in the answer (all 0). A warehouse of 0 has no
// movements.
QHash<qint64, TDepoStokBakiye> ReadDepoStokBakiye(TConnection &AConn, const QList<qint64> &AStokIDs,
                                                  qint64 ADepoID, qint64 AMerkezDepoID);
// The procedure's balance as the core routines read it (ReadHooks().DepotBalance):
// the row's BAKIYE, or its return value when it gives no row; without a
// warehouse the parameter stays unset.
TDecimal ReadDepoBakiye(TConnection &AConn, const QVariant &AStokID,
                        const std::optional<QVariant> &ADepoID);
