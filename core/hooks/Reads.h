#pragma once
#include "core/db/DataSet.h"
#include "core/hooks/Hook.h"
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class TConnection;

// What a lower folder reads of a higher folder's tables: the folder that keeps
// the table installs the reader with its other hooks. Each throws the
// database's error. Listed with every other hook (Hooks() makes them); apart
// from Hooks() so that only their readers include them.
struct TReadHooks {
    // The stock folder: a stock's balance over its movements, exactly, in the
    // warehouse given or in every warehouse without one.
    THook<TDecimal(TConnection &AConn, const QVariant &AStokID,
                   const std::optional<QVariant> &ADepoID)>
        DepotBalance{"Stock.DepotBalance"};
    // The accounts folder: the head-office warehouse, the first warehouse
    // flagged as head office (0 when there is none), and every warehouse as
    // the warehouse list orders them (ID and DEPOADI).
    THook<int(TConnection &AConn)> CentralDepotID{"Accounts.CentralDepotID"};
    THook<std::vector<TLookupChoice>(TConnection &AConn)> Warehouses{"Accounts.Warehouses"};
    // The accounts folder's branch stock check: the stocks of the list (IDs
    // joined with ",") whose state in the warehouse's branch does not suit
    // the kind of check (STOKID, STOKKODU, STOKADI); no row when all suit.
    THook<TDataSet(TConnection &AConn, const QString &AStokIDs, const QString &ADepoID,
                   const QString &AKontrolTip)>
        BranchStockMismatches{"Accounts.BranchStockMismatches"};
    // The devices folder's label definitions: the design file of a label type
    // for a barcode type (empty when none is given), the stock row of a
    // barcode with the columns a label prints (no row when no stock has it),
    // and the label types (ID and ETIKETADI).
    THook<QString(TConnection &AConn, int ABarkodTipID, int ABarkodEtiketID)> LabelDesignFile{
        "Devices.LabelDesignFile"};
    THook<TDataSet(TConnection &AConn, const QString &ABarkod)> LabelStock{"Devices.LabelStock"};
    THook<std::vector<TLookupChoice>(TConnection &AConn)> LabelTypes{"Devices.LabelTypes"};
};

TReadHooks &ReadHooks();
