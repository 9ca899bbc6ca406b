#pragma once
#include <QtGlobal>

class TConnection;

// The stock and account movements of an invoice. The invoice procedures
// write them themselves, in their caller's transaction, so that every path
// that stores invoices through them (the invoice form, the touch quick sale,
// the instalment sale, the registers' day-end) posts the same movements:
// - each stock line one stock movement in base units (quantity × unit
//   multiplier, free goods included), in the line's warehouse or else the
//   header's, on the header's date, replaced when the line is saved again and
//   removed with it; a header saved with another date, warehouse, code or
//   account carries its lines' movements along;
// - the header one account movement by its total and due date.
// The invoice's delete removes them all, their effect on the balances with
// them.

// +1 where the lines enter the stock (purchases 1, sales returns 4 and 37),
// -1 where they leave it (sales 2, 36 and 75, purchase returns 3), else 0.
// The account moves the other way: it owes more when goods leave.
int FaturaStockSign(int AHareketTipID);

// The line's stock movement, written anew (none for a line of no quantity).
// A line just inserted has none to replace (line IDs are never reused): its
// movement is only written.
void PostFaturaLine(TConnection &AConn, qint64 ADetayID, bool AInserted = false);
// The line's stock movement removed (before the line itself goes).
void RemoveFaturaLine(TConnection &AConn, qint64 ADetayID);
// The header's account movement written anew; with ACarryLines every line's
// stock movement too.
void PostFaturaHeader(TConnection &AConn, qint64 ABelgeID, bool ACarryLines);
// Every movement of the invoice removed, under its movement type.
void RemoveFaturaPostings(TConnection &AConn, qint64 ABelgeID);
