#pragma once
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>
#include <functional>

class TConnection;

// Routines that wrap one stored procedure of the company database each, shared
// by the document forms of several subsystems. The business logic is in the
// procedures; these fix the parameters, confirmations, transactions and
// messages. Without a connection argument they work on the company connection.

// Cut or delete the price-difference invoices of an insert price list after a
// Yes/No question. False on No; true after the procedure ran and its transaction
// was committed ("İşlem Tamamlandı"). A database error is rolled back and raised
// again with the same text.
bool CreatePriceDiffInvoices(const QString &AInsertBelgeID);
bool CreatePriceDiffInvoices(TConnection &conn, const QString &AInsertBelgeID);
bool DeletePriceDiffInvoices(const QString &AInsertBelgeID);
bool DeletePriceDiffInvoices(TConnection &conn, const QString &AInsertBelgeID);

// Whether the listed stocks (IDs joined with ",") suit the warehouse for the
// control type ("1" active, "2" order active, "3" price active). When they do
// not, it warns, opens the branch stock control report and gives false.
bool CheckBranchStockStatus(const QString &AStokIDs, const QString &ADepoID,
                            const QString &AKontrolTip);
bool CheckBranchStockStatus(TConnection &conn, const QString &AStokIDs, const QString &ADepoID,
                            const QString &AKontrolTip);

// A stock's balance in a warehouse, exactly and with its decimals (weighed
// goods): the column BAKIYE of the procedure's row, or its return value when
// it gives no row. A warehouse of 0 (or none) leaves the procedure's
// warehouse parameter unset, so that the procedure's own default (every
// warehouse) applies. The stock folder reads it (ReadHooks().DepotBalance).
TDecimal GetDepotBalance(const QVariant &AStokID, const QVariant &ADepoID);
TDecimal GetDepotBalance(TConnection &conn, const QVariant &AStokID, const QVariant &ADepoID);
// The head-office warehouse, as the warehouses' folder answers it
// (ReadHooks().CentralDepotID): the first warehouse flagged as head
// office; 0 when there is none (or the program has no warehouses). Every
// reader of the head office asks here, so all of them agree.
int CentralDepotID(TConnection &conn);
// The balance in the head-office warehouse (0 when there is none, which is
// still passed as the warehouse).
TDecimal GetCentralDepotBalance(const QVariant &AStokID);
TDecimal GetCentralDepotBalance(TConnection &conn, const QVariant &AStokID);

// The ID of the ledger voucher of a document of a movement type; empty when
// either argument is empty or the document has no voucher.
QString GetLedgerSlipID(const QString &ABelgeID, const QString &AHareketTipID);
QString GetLedgerSlipID(TConnection &conn, const QString &ABelgeID, const QString &AHareketTipID);
