#pragma once
#include "accounts/db/CariHareketDatabase.h"
#include "money/db/ParaHareketDatabase.h"
#include "stock/db/StokHareketDatabase.h"

#include <vector>

class TConnection;

// The posting ledger: what a saved document does to stocks, accounts and money
// holders, as one set of movement rows. Every document family collects its
// postings here and the ledger writes them; the movement tables stay declared
// beside their holders (stock/, accounts/, money/).
struct TMoneyPosting {
    TParaHesap Kind = TParaHesap::Kasa; // a cash box, a bank account, a company card
    TParaHareketRow Row;
};

struct TPostings {
    std::vector<TStokHareketRow> Stock;   // warehouse, in and out, price, amount, VAT
    std::vector<TCariHareketRow> Account; // debit, credit, due date, currency
    std::vector<TMoneyPosting> Money;
    bool IsEmpty() const { return Stock.empty() && Account.empty() && Money.empty(); }
};

// The movements of the document ABelgeID under its movement types replaced by
// APostings, in the caller's transaction (one of its own when none is open):
// its old movements go from every movement table, their effect on the stored
// balances with them, the new ones are written, and every balance they touch
// is moved once, in one order, so that workstations saving at once wait for
// each other instead of deadlocking.
void ReplacePostings(TConnection &AConn, const std::vector<int> &AHareketTipIDs, qint64 ABelgeID,
                     const TPostings &APostings);
// The movements of the document removed, their effect on the balances too.
void RemovePostings(TConnection &AConn, const std::vector<int> &AHareketTipIDs, qint64 ABelgeID);

// The check routine: every holder whose stored balance is not the sum of its
// movements (accounts, cash boxes, bank accounts, company cards), as
// "TABLE ID: stored ≠ moved"; empty when all agree.
QStringList BalanceDifferences(TConnection &AConn);
