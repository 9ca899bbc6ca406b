#pragma once
#include "core/db/DataSet.h"

#include <QDateTime>
#include <QList>
#include <QSet>

class TConnection;
class TProcContext;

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
// A comma list of IDs of a procedure parameter; empty means all. A part that
// is no whole number raises the procedure's error.
QSet<qint64> CariRaporIdSet(const TProcContext &ctx, const QString &AName);
// The period of @ILKTARIH and @SONTARIH: from the first day's start to the
// first moment after the last day (open ends without them).
QDateTime CariRaporBaslangic(const TProcContext &ctx);
QDateTime CariRaporBitis(const TProcContext &ctx);
// The branches' registers, the branch reports (SubeRaporDatabase.cpp).
void RegisterSubeRaporDatabase();
