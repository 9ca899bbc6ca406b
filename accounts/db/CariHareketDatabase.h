#pragma once
#include "core/db/StoredBalance.h"
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class TConnection;

// The account ledger: one movement row per effect of a document on an
// account (TBL_CARI_HAREKET), the balance BAKIYE of TBL_CARI_MAIN kept by its
// posting routines, the movement report and the debit/credit notes.
void RegisterCariHareketDatabase();

// One effect of a document (line) on an account. Debit (Borc) is what the
// account owes more, credit (Alacak) what it owes less.
struct TCariHareketRow {
    qint64 CariID = 0;
    int HareketTipID = 0; // the document's movement type
    QVariant BelgeID;     // the document
    QVariant DetayID;     // the document line
    QString BelgeKodu;    // the document's code, as the reports show it
    QDateTime BelgeTarihi;
    QVariant VadeTarihi; // NULL: no due date
    TDecimal Borc, Alacak;
    QVariant DovizID; // NULL: no currency
    TDecimal DovizKuru, DovizTutari;
    QVariant DepoID, MasrafMerkeziID;
    QString Aciklama;
};

// The accounts' stored balance: BAKIYE of TBL_CARI_MAIN, debit - credit of
// their movements.
const TStoredBalance &CariBalance();
// Writes the rows in the caller's transaction and adds their effect on the
// balances to AMoves; returns the new movement IDs in the order of the rows.
std::vector<qint64> WriteCariHareket(TConnection &AConn, const std::vector<TCariHareketRow> &ARows,
                                     TBalanceMoves &AMoves);
// Writes the rows and moves each account's BAKIYE by debit - credit, in the
// caller's transaction (one of its own when none is open). Returns the new
// movement IDs in the order of the rows.
std::vector<qint64> PostCariHareket(TConnection &AConn, const std::vector<TCariHareketRow> &ARows);
// Removes the movements of one document, their effect on the balances with
// them, and returns how many went.
int DeleteCariHareketByBelge(TConnection &AConn, int AHareketTipID, qint64 ABelgeID);
// The same for the movements of one document line.
int DeleteCariHareketByDetay(TConnection &AConn, int AHareketTipID, qint64 ADetayID);
// A document saved again: its old movements make way for the new ones.
void ReplaceCariHareket(TConnection &AConn, int AHareketTipID, qint64 ABelgeID,
                        const std::vector<TCariHareketRow> &ARows);
// The account's balance as its movements make it: the sum of debit - credit.
TDecimal CariBakiyeOfMovements(TConnection &AConn, qint64 ACariID);
// Sets BAKIYE of the account (of every account without one) to what its
// movements make it; returns how many accounts had another value.
int RecomputeCariBakiye(TConnection &AConn, std::optional<qint64> ACariID = {});
