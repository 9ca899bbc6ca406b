/*
 * Writes and removes the ledger movements of a document and keeps the stored balances in step.
 * Both entry points delete through RemoveInto, gather the balance changes in one TBalanceMoves and
 * apply them just before the commit. BalanceDifferences is a separate check that only reports.
 */
#include "posting/Postings.h"
#include "core/db/Connection.h"
#include "core/db/StoredBalance.h"

#include <QSqlQuery>

namespace {
// Removal, writing and checking all walk this list, so a money kind left out of it would be
// skipped by all three.
constexpr TParaHesap kMoneyKinds[] = {TParaHesap::Kasa, TParaHesap::Banka, TParaHesap::KrediKart};

// Every movement of the document under its types goes; the stored balances'
// share of it is added to AMoves.
void RemoveInto(TConnection &AConn, const std::vector<int> &ATypes, qint64 ABelgeID,
                TBalanceMoves &AMoves) {
    const QString where = QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?");
    for (int type : ATypes) {
        DeleteStokHareketByBelge(AConn, type, ABelgeID);
        AMoves.DeleteMovements(AConn, CariBalance(), where, {type, ABelgeID});
        for (TParaHesap kind : kMoneyKinds)
            AMoves.DeleteMovements(AConn, ParaHesapTables(kind), where, {type, ABelgeID});
    }
}
} // namespace

void ReplacePostings(TConnection &AConn, const std::vector<int> &AHareketTipIDs, qint64 ABelgeID,
                     const TPostings &APostings) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    // The old movements must go first: the new ones carry the same document ID and types, so a
    // later delete would take them too.
    RemoveInto(AConn, AHareketTipIDs, ABelgeID, moves);
    PostStokHareket(AConn, APostings.Stock);
    WriteCariHareket(AConn, APostings.Account, moves);
    // Postings of all money kinds arrive mixed in one vector, while WriteParaHareket takes one
    // kind at a time.
    for (TParaHesap kind : kMoneyKinds) {
        std::vector<TParaHareketRow> rows;
        for (const TMoneyPosting &p : APostings.Money)
            if (p.Kind == kind)
                rows.push_back(p.Row);
        if (!rows.empty())
            WriteParaHareket(AConn, kind, rows, moves);
    }
    moves.Apply(AConn);
    scope.Commit();
}

void RemovePostings(TConnection &AConn, const std::vector<int> &AHareketTipIDs, qint64 ABelgeID) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    RemoveInto(AConn, AHareketTipIDs, ABelgeID, moves);
    moves.Apply(AConn);
    scope.Commit();
}

QStringList BalanceDifferences(TConnection &AConn) {
    QStringList out;
    // Keeps addresses, so CariBalance and ParaHesapTables have to return references to objects
    // that outlive this loop.
    std::vector<const TStoredBalance *> holders{&CariBalance()};
    for (TParaHesap kind : kMoneyKinds)
        holders.push_back(&ParaHesapTables(kind));
    for (const TStoredBalance *holder : holders)
        for (const TBalanceDifference &d : CheckStoredBalances(AConn, *holder))
            out << QStringLiteral("%1 %2: %3 ≠ %4")
                       .arg(holder->Holder)
                       .arg(d.ID)
                       .arg(d.Stored.ToString(), d.Moved.ToString());
    return out;
}
