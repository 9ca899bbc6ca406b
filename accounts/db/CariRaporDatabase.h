#pragma once
#include "core/db/DataSet.h"

#include <QList>

class TConnection;

// The procedures of the account reports.
void RegisterCariRaporDatabase();
// The statement with its letter, the balance pop-up (CariEkstreDatabase.cpp).
void RegisterCariEkstreDatabase();
// The debit/credit, limit and monthly balance reports (CariBakiyeRaporDatabase.cpp).
void RegisterCariBakiyeRaporDatabase();
// The account stock movement reports (CariStokRaporDatabase.cpp).
void RegisterCariStokRaporDatabase();
// The profitability report's stock profit analysis and account profit
// (CariKarRaporDatabase.cpp).
void RegisterCariKarRaporDatabase();
// The user's route over the account addresses (CariRotaDatabase.cpp).
void RegisterCariRotaDatabase();
// What the account stock reports show of the stocks beside their figures, one
// row each: ID, STOKKODU, STOKADI, BIRIM, GRUPADI, URETICIADI, SATICIKODU,
// SATICIADI, FIYAT, TOPTANKDV, OZELKOD1 to OZELKOD10.
TDataSet CariRaporStoklari(TConnection &AConn, const QList<qint64> &AIds);
