#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class TConnection;

// A holder whose balance the database stores beside its movements: an
// account's BAKIYE, a cash box's and a bank account's, a company card's used
// limit. Every movement row names its holder and carries a debit (BORC) and a
// credit (ALACAK); the stored balance is the sum of their effects.
struct TStoredBalance {
    QString Movements;     // "TBL_CARI_HAREKET"
    QString HolderColumn;  // "CARIID"
    QString Holder;        // "TBL_CARI_MAIN"
    QString BalanceColumn; // "BAKIYE"
    // A balance grows by debit - credit; a company card's used limit by
    // credit - debit (a payment with the card is a credit).
    bool CreditIncreases = false;

    TDecimal EffectOf(const TDecimal &ABorc, const TDecimal &AAlacak) const {
        return CreditIncreases ? AAlacak - ABorc : ABorc - AAlacak;
    }
};

// The balance changes of one transaction, collected while its movements are
// written and deleted and applied together: every holder once, in one order
// (holder table, then ID) whatever wrote them, so that workstations posting to
// the same holders at once wait for each other instead of deadlocking. Each
// change is made in the statement itself, so what one posting adds is never
// lost to another's.
class TBalanceMoves {
public:
    void Add(const TStoredBalance &AHolder, qint64 AID, const TDecimal &ADelta);
    // Deletes the movements AWhere names (a condition on the movement table)
    // and adds the undoing of their effect: only what this statement removed
    // counts, so two workstations deleting the same movements undo them once.
    // Returns how many rows went.
    int DeleteMovements(TConnection &AConn, const TStoredBalance &AHolder, const QString &AWhere,
                        const std::vector<QVariant> &ABinds);
    // Moves the stored balances and forgets the changes.
    void Apply(TConnection &AConn);
    bool IsEmpty() const { return fDeltas.empty(); }

private:
    struct THolderKey {
        QString Holder;
        qint64 ID;
        friend bool operator<(const THolderKey &a, const THolderKey &b) {
            return std::pair(a.Holder, a.ID) < std::pair(b.Holder, b.ID);
        }
    };
    std::map<THolderKey, std::pair<const TStoredBalance *, TDecimal>> fDeltas;
};

// The holder's balance as its movements make it.
TDecimal BalanceOfMovements(TConnection &AConn, const TStoredBalance &AHolder, qint64 AID);

// A holder whose stored balance is not what its movements make it.
struct TBalanceDifference {
    qint64 ID = 0;
    TDecimal Stored, Moved;
};
// The check routine: every holder (or the one given) whose stored balance
// differs from the sum of its movements; empty when all agree.
std::vector<TBalanceDifference> CheckStoredBalances(TConnection &AConn,
                                                    const TStoredBalance &AHolder,
                                                    std::optional<qint64> AID = {});
// Sets the stored balance of the holder (of every holder without one) to what
// its movements make it; returns how many holders had another value. The
// holders are locked first, in ID order, and their movements summed after
// that: a posting that committed meanwhile is counted, one still running
// waits and then adds its movements to what is written here.
int RecomputeStoredBalances(TConnection &AConn, const TStoredBalance &AHolder,
                            std::optional<qint64> AID = {});
