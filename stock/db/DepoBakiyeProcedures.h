#pragma once
#include "core/text/Decimal.h"

#include <QVariant>
#include <optional>

class TConnection;

// "SP_GET_DEPO_BAKIYE;1": a stock's balance over its movements, in one
// warehouse or in all of them.
void RegisterDepoBakiyeDatabase();
// The procedure's balance as the core routines read it (ReadHooks().DepotBalance):
// the row's BAKIYE, or its return value when it gives no row; without a
// warehouse the parameter stays unset.
TDecimal ReadDepoBakiye(TConnection &AConn, const QVariant &AStokID,
                        const std::optional<QVariant> &ADepoID);
