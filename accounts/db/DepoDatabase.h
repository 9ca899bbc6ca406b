#pragma once
#include "core/db/DataSet.h"
#include "core/hooks/Hook.h"

#include <vector>

class TConnection;

// Warehouses, halls and units.
void RegisterDepoDatabase();
// The head-office warehouse: the first row "SP_DEPO_MAIN_LIST;1" returns for
// "@ISMERKEZ" true; 0 when there is none (or the database has no warehouses).
int MerkezDepoID(TConnection &AConn);
// Every warehouse of the list: ID and DEPOADI.
std::vector<TLookupChoice> DepoListesi(TConnection &AConn);
// The listed stocks whose state in the warehouse's branch does not suit the
// kind of check (the branch stock check of the documents).
TDataSet SubeStokUyumsuzlari(TConnection &AConn, const QString &AStokIDs, const QString &ADepoID,
                             const QString &AKontrolTip);
