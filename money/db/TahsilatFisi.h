#pragma once
#include "core/hooks/Finance.h"

class TConnection;

// The collection vouchers other folders book through the finance hooks: the
// head of a cash ("SP_KASA_FIS_MAIN_INSERT;1") or bank voucher
// ("SP_BANKA_FIS_MAIN_INSERT;1") and its one line, in the caller's
// transaction. The database's refusal is thrown.
qint64 WriteTahsilatFisi(TConnection &AConn, const TTahsilatFisi &AFis);
void WriteTahsilatFisiDetay(TConnection &AConn, qint64 ABelgeID, const TTahsilatFisi &AFis);
