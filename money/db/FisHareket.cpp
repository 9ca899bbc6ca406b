/*
 * Replaces or removes the movements that a voucher or one of its lines has booked. Both entry
 * points open a transaction scope, send the old rows through Remove and gather the effects on the
 * balances in one TBalanceMoves. Apply runs once, after the last delete or write and before the
 * commit, so old and new amounts are settled together.
 */
#include "money/db/FisHareket.h"
#include "core/db/Connection.h"
#include "core/db/StoredBalance.h"

namespace {
constexpr TParaHesap kHesaplar[] = {TParaHesap::Kasa, TParaHesap::Banka, TParaHesap::KrediKart};

void Remove(TConnection &AConn, TBalanceMoves &AMoves, int AHareketTipID, qint64 ABelgeID,
            std::optional<qint64> ADetayID) {
    // The (HAREKETTIPID, BELGEID) index of every movement table finds them.
    QString where = QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?");
    std::vector<QVariant> binds{AHareketTipID, ABelgeID};
    if (ADetayID) {
        where += QStringLiteral(" AND DETAYID = ?");
        binds.push_back(*ADetayID);
    }
    AMoves.DeleteMovements(AConn, CariBalance(), where, binds);
    // The caller gives only type, voucher and line, not which kind of holder was booked, so every
    // kind's movement table is searched.
    for (const TParaHesap kind : kHesaplar)
        AMoves.DeleteMovements(AConn, ParaHesapTables(kind), where, binds);
}
} // namespace

TFisLineMovementIds ReplaceFisLineMovements(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                                            qint64 ADetayID, const TFisLineMovements &ARows) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    Remove(AConn, moves, AHareketTipID, ABelgeID, ADetayID);
    TFisLineMovementIds ids;
    if (!ARows.Cari.empty())
        ids.Cari = WriteCariHareket(AConn, ARows.Cari, moves);
    // Neighbouring rows may belong to different holder kinds, so each is written by its own call;
    // taking its single ID keeps ids.Para in step with ARows.Para.
    for (const auto &[kind, row] : ARows.Para)
        ids.Para.push_back(WriteParaHareket(AConn, kind, {row}, moves).front());
    moves.Apply(AConn);
    scope.Commit();
    return ids;
}

void RemoveFisMovements(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                        std::optional<qint64> ADetayID) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    Remove(AConn, moves, AHareketTipID, ABelgeID, ADetayID);
    moves.Apply(AConn);
    scope.Commit();
}
