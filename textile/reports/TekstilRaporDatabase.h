#pragma once
#include "core/db/DataSet.h"

#include <QString>

class TConnection;

// The balances of the models' variants by size, over the stock movements:
// "SP_TEKSTIL_ENVANTER_REPORT;1" and "SP_TEKSTIL_GIRIS_CIKIS_REPORT;1".
void RegisterTekstilRaporDatabase();

// The size entries of the models (all models for an empty list of model IDs
// joined by ","): MODELID, ID (the size row) and NUMARASI, ordered by model and
// size row. The reports lay their size columns out from it and the procedures
// give a group's rows in its order.
TDataSet TekstilBedenleri(TConnection &AConn, const QString &AModelIDs);
