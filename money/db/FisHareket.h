#pragma once
#include "accounts/db/CariHareketDatabase.h"
#include "money/db/ParaHareketDatabase.h"

#include <optional>
#include <utility>
#include <vector>

class TConnection;

// What one voucher line books: its current-account movements and its money
// holders' movements (a box, a bank account, a company card), in order.
struct TFisLineMovements {
    std::vector<TCariHareketRow> Cari;
    std::vector<std::pair<TParaHesap, TParaHareketRow>> Para;
};
// The IDs of the movements written, in the order of the rows.
struct TFisLineMovementIds {
    std::vector<qint64> Cari, Para;
};

// The line's movements made anew in the caller's transaction: what the line
// (of the voucher and movement type) had booked goes, the new rows are
// written, and every balance they touch moves once, in one order. A line
// that names its movements lets go of them before this.
TFisLineMovementIds ReplaceFisLineMovements(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                                            qint64 ADetayID, const TFisLineMovements &ARows);
// Removes what the voucher (one line of it, when given) booked, with its
// effect on the balances.
void RemoveFisMovements(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                        std::optional<qint64> ADetayID = {});
