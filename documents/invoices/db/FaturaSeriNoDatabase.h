#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TConnection;

// The serial numbers the invoices carry, as other forms look them up:
// "SP_STOK_SERINO_BROWSE;1" ("@STOKID") lists the serial numbers of a stock
// that are in the house, those received on purchase and sales-return
// invoices more often than they left on sales and purchase-return invoices,
// with SERINO and the ACIKLAMA they came in with.
void RegisterFaturaSeriNoDatabase();

// The first of ASeriNolar (in their order) that no invoice line other than
// those of the invoice AExceptBelgeID carries; empty when every one is known.
// One bound query for the whole list, each number found through the index
// (SQLite: in parts of some thousands; PostgreSQL: the list as one array
// value); on PostgreSQL the rows found stay locked against deletion until the
// running transaction ends, so a purchase line deleted meanwhile on another
// workstation either waits or is seen gone.
QString FirstUnknownSeriNo(TConnection &AConn, const QStringList &ASeriNolar,
                           qint64 AExceptBelgeID);
