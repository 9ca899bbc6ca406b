/*
 * Keeps balances stored on holder rows in line with the movement rows they sum up. During a
 * posting, changes are collected per holder by Add and DeleteMovements and written by Apply, which
 * should run in the same transaction as the movements. Separately, the check compares stored
 * balances with the movement sums, and the recompute writes those sums back. Debit and credit are
 * combined once in SQL and once in EffectOf, and the two must agree.
 */
#include "core/db/StoredBalance.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"

#include <QSqlQuery>

namespace {
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The effect of a movement row in SQL, with the table's alias.
QString EffectSql(const TStoredBalance &AHolder, const QString &AAlias) {
    // The alias brings its own dot: "H." gives DECIMAL_SUB(H.BORC, H.ALACAK), an empty one the
    // bare column names.
    return AHolder.CreditIncreases ? QStringLiteral("DECIMAL_SUB(%1ALACAK, %1BORC)").arg(AAlias)
                                   : QStringLiteral("DECIMAL_SUB(%1BORC, %1ALACAK)").arg(AAlias);
}

// Summing in a subquery keeps holders without movements in the result, with a NULL sum, where an
// inner join would lose them.
TDataSet StoredAndMoved(TConnection &AConn, const TStoredBalance &AHolder,
                        std::optional<qint64> AID) {
    std::vector<QVariant> binds;
    if (AID)
        binds.push_back(*AID);
    return QueryToDataSet(
        AConn,
        QStringLiteral("SELECT X.ID, X.%1 AS STORED, (SELECT SUM(%2) FROM %3 H WHERE H.%4 = X.ID) "
                       "AS MOVED FROM %5 X%6 ORDER BY X.ID")
            .arg(AHolder.BalanceColumn, EffectSql(AHolder, QStringLiteral("H.")), AHolder.Movements,
                 AHolder.HolderColumn, AHolder.Holder,
                 AID ? QStringLiteral(" WHERE X.ID = ?") : QString()),
        binds);
}
} // namespace

// The table name is upper-cased so that two spellings share one entry: +100 and then -30 for the
// same ID leave a single +70. Only the address of AHolder is kept, so it must outlive the call to
// Apply.
void TBalanceMoves::Add(const TStoredBalance &AHolder, qint64 AID, const TDecimal &ADelta) {
    auto &entry = fDeltas[THolderKey{AHolder.Holder.toUpper(), AID}];
    entry.first = &AHolder;
    entry.second += ADelta;
}

int TBalanceMoves::DeleteMovements(TConnection &AConn, const TStoredBalance &AHolder,
                                   const QString &AWhere, const std::vector<QVariant> &ABinds) {
    QSqlQuery &q = AConn.Exec(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING %3, BORC, ALACAK")
                                  .arg(AHolder.Movements, AWhere, AHolder.HolderColumn),
                              ABinds);
    // A deleted row with debit 100 and credit 0 had the effect +100 and is noted as -100; with
    // CreditIncreases it had -100 and is noted as +100.
    std::vector<std::pair<qint64, TDecimal>> undo;
    while (q.next())
        undo.emplace_back(
            q.value(0).toLongLong(),
            -AHolder.EffectOf(TField(q.value(1)).AsDecimal(), TField(q.value(2)).AsDecimal()));
    q.finish();
    for (const auto &[id, delta] : undo)
        Add(AHolder, id, delta);
    return int(undo.size());
}

void TBalanceMoves::Apply(TConnection &AConn) {
    for (const auto &[key, entry] : fDeltas) {
        const auto &[holder, delta] = entry;
        // Changes that cancel out need no UPDATE, so that holder's row is not touched.
        if (delta.IsZero())
            continue;
        // Subtracting the negated change adds it: a stored 250 with a change of 70 becomes 250 -
        // (-70) = 320.
        AConn
            .Exec(QStringLiteral("UPDATE %1 SET %2 = DECIMAL_SUB(%2, ?) WHERE ID = ?")
                      .arg(holder->Holder, holder->BalanceColumn),
                  {Dec(-delta), key.ID})
            .finish();
    }
    // Cleared only after the whole loop, since a second Apply would otherwise add the same changes
    // again.
    fDeltas.clear();
}

TDecimal BalanceOfMovements(TConnection &AConn, const TStoredBalance &AHolder, qint64 AID) {
    QSqlQuery &q =
        AConn.Exec(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
                       .arg(EffectSql(AHolder, QString()), AHolder.Movements, AHolder.HolderColumn),
                   {AID});
    TDecimal total;
    // An aggregate without GROUP BY yields one row even when no movement matches; its sum is then
    // NULL.
    if (q.next())
        total = TField(q.value(0)).AsDecimal();
    q.finish();
    return total;
}

std::vector<TBalanceDifference>
CheckStoredBalances(TConnection &AConn, const TStoredBalance &AHolder, std::optional<qint64> AID) {
    const TDataSet rows = StoredAndMoved(AConn, AHolder, AID);
    std::vector<TBalanceDifference> out;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        TBalanceDifference d{rows.Value(i, QStringLiteral("ID")).AsLargeInt(),
                             rows.Value(i, QStringLiteral("STORED")).AsDecimal(),
                             rows.Value(i, QStringLiteral("MOVED")).AsDecimal()};
        if (d.Stored != d.Moved)
            out.push_back(d);
    }
    return out;
}

int RecomputeStoredBalances(TConnection &AConn, const TStoredBalance &AHolder,
                            std::optional<qint64> AID) {
    TTransactionScope scope(AConn);
    std::vector<QVariant> binds;
    if (AID)
        binds.push_back(*AID);
    // Run for its row locks alone; the IDs are discarded and the check below reads the rows again.
    AConn
        .Exec(QStringLiteral("SELECT ID FROM %1%2 ORDER BY ID")
                      .arg(AHolder.Holder, AID ? QStringLiteral(" WHERE ID = ?") : QString()) +
                  AConn.ForUpdate(),
              binds)
        .finish();
    const std::vector<TBalanceDifference> differences = CheckStoredBalances(AConn, AHolder, AID);
    // An absolute value is written here, unlike the relative change in Apply, so the rows must
    // stay locked from before the summing until the commit.
    for (const TBalanceDifference &d : differences)
        AConn
            .Exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?")
                      .arg(AHolder.Holder, AHolder.BalanceColumn),
                  {Dec(d.Moved), d.ID})
            .finish();
    scope.Commit();
    return int(differences.size());
}
