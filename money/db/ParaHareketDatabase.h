#pragma once
#include "core/db/StoredBalance.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class TConnection;
class TDataSet;

// The money holders whose balance the database keeps from their movements:
// each has its own movement table, one row per effect of one document line.
enum class TParaHesap {
    Kasa,     // TBL_KASA_HAREKET, BAKIYE of TBL_KASA_MAIN
    Banka,    // TBL_BANKA_HAREKET, BAKIYE of TBL_BANKA_MAIN
    KrediKart // TBL_BANKA_KREDI_KART_HAREKET, KULLANILANLIMIT of TBL_BANKA_KREDI_KART
};

// The tables of one holder kind, as the posting routines and reports name
// them: a cash box or a bank account holds debit - credit, a company card has
// used credit - debit of its limit (a payment with the card is a credit).
struct TParaHesapTables : TStoredBalance {
    QString UsedBy; // what a refused delete calls the rows
};
const TParaHesapTables &ParaHesapTables(TParaHesap AKind);

// Declares the movement table of a kind with its references. Its holder
// table is declared by the holder's own registration, before this.
void DeclareParaHareket(TParaHesap AKind);

// One effect of a document line on a money holder.
struct TParaHareketRow {
    qint64 HesapID = 0;   // the box, the bank account or the card
    int HareketTipID = 0; // the document's movement type
    QVariant BelgeID;     // the document
    QVariant DetayID;     // the document line
    QString BelgeKodu;
    QDateTime BelgeTarihi;
    TDecimal Borc, Alacak;
    QVariant DovizID; // NULL: no currency
    TDecimal DovizKuru, DovizTutari;
    QVariant CariID, MasrafMerkeziID;
    QString Aciklama;
};

// Writes the rows in the caller's transaction and adds their effect on the
// holders' balances to AMoves; returns the new movement IDs in row order.
std::vector<qint64> WriteParaHareket(TConnection &AConn, TParaHesap AKind,
                                     const std::vector<TParaHareketRow> &ARows,
                                     TBalanceMoves &AMoves);
// The balance changes of the documents written in the open transaction of
// AConn, applied together just before it commits: a save of many lines (and a
// delete of a document) then moves every box, bank, card and account once, in
// the one order of TBalanceMoves, so that workstations saving on the same
// holders at once wait for each other instead of deadlocking. Called inside
// a transaction only (a procedure's own one at least).
TBalanceMoves &TransactionBalanceMoves(TConnection &AConn);

// Writes the rows and moves each holder's stored balance with them, in the
// caller's transaction (one of its own when none is open). Returns the new
// movement IDs in the order of the rows.
std::vector<qint64> PostParaHareket(TConnection &AConn, TParaHesap AKind,
                                    const std::vector<TParaHareketRow> &ARows);
// Removes the movements of one document (of one of its lines), their effect on
// the balances with them; returns how many went.
int DeleteParaHareketByBelge(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ABelgeID);
int DeleteParaHareketByDetay(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ADetayID);
// A document saved again: its old movements make way for the new ones.
void ReplaceParaHareket(TConnection &AConn, TParaHesap AKind, int AHareketTipID, qint64 ABelgeID,
                        const std::vector<TParaHareketRow> &ARows);
// The holder's balance as its movements make it.
TDecimal ParaBakiyeOfMovements(TConnection &AConn, TParaHesap AKind, qint64 AHesapID);
// Sets the stored balance of the holder (of every holder without one) to what
// its movements make it; returns how many holders had another value.
int RecomputeParaBakiye(TConnection &AConn, TParaHesap AKind, std::optional<qint64> AHesapID = {});

class TProcContext;
// Columns a holder's report adds after the shared ones, with their values
// for a movement of a holder on a given date (NULL when no function is given).
struct TParaReportExtra {
    QStringList Columns;
    std::function<std::vector<QVariant>(qint64 AHesapID, const QDateTime &ABelgeTarihi)> Values;
    // The holder's code as the rows show it, from its stored value (a company
    // card's number is stored sealed); as stored when no function is given.
    std::function<QVariant(const QVariant &AStored)> Code;
};
// Which side of the movements a report lists: all, the money in (a debit)
// or the money out (a credit).
enum class TParaYon { Hepsi = 0, Giris = 1, Cikis = 2 };
// What a movement report of several holders reads: the holders in the order
// their rows come, the days, and what narrows the movements.
struct TParaReportScope {
    std::vector<qint64> Holders;
    QDate First, Last;
    // The movement types listed; without a list every type, an empty list none.
    std::optional<std::vector<QVariant>> Types;
    std::vector<QVariant> ExceptTypes; // never listed
    QVariant MasrafMerkeziID;          // null: every cost centre
    TParaYon Yon = TParaYon::Hepsi;
    // Each holder's rows begin with the balance of what the same filters
    // select before the first day ("DEVİR", movement type 0, no document),
    // when anything came before it; the running balance starts from there.
    bool Devir = false;
};
// The movements of the holders between the two days (both whole), each
// holder's in date order with the running balance of the rows listed: the
// holder's ID, code and name, the days asked, the document and the movement
// type, debit, credit, BAKIYE, currency, description, the current account
// and the cost centre, then AExtra. ACodeColumn and ANameColumn name the
// holder's code and name (KASAKODU, KASAADI). One indexed read per holder;
// the names come from small maps.
TDataSet ParaHareketRows(TConnection &AConn, TParaHesap AKind, const QString &ACodeColumn,
                         const QString &ANameColumn, const TParaReportScope &AScope,
                         const TParaReportExtra &AExtra = {});
// The movement page of one holder: ParaHareketRows over the holder of
// "@" + its column, "@ILKTARIH", "@SONTARIH" and the types of "@HAREKETTIPIDS".
void ParaHareketReport(TProcContext &ACtx, TParaHesap AKind, const QString &ACodeColumn,
                       const QString &ANameColumn, const TParaReportExtra &AExtra = {});

// The holders (a KASAIDS or BANKAIDS column of TBL_USER_MAIN) given to the
// session's user; empty for an administrator, for a user given none and for
// a session without a user, who all see every holder.
std::vector<QVariant> UserHolderIds(TProcContext &ACtx, const QString &AUserColumn);
