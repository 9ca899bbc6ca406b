#pragma once
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class TConnection;
class TDataSet;
class TProcContext;
struct TProcParamDef;

// One effect of a document line on a stock in a warehouse.
struct TStokHareketRow {
    qint64 StokID = 0;
    QVariant DepoID;      // NULL: no warehouse
    int HareketTipID = 0; // the document's movement type
    QVariant BelgeID;     // the document
    QVariant DetayID;     // the document line
    QString BelgeKodu;    // the document's code, as the reports show it
    QDateTime Tarih;
    TDecimal GirenMiktar;
    TDecimal CikanMiktar;
    TDecimal Fiyat; // unit price without VAT
    TDecimal Tutar;
    QVariant DovizID;
    TDecimal DovizTutari;
    QString Aciklama;
    QVariant CariID;   // the account the document is with; NULL: none
    TDecimal Kdv;      // the line's VAT rate
    TDecimal KdvTutar; // the line's VAT amount
};

void RegisterStokHareketDatabase();

// The stock card's movement report ("@STOKID", "@DEPOID" when chosen,
// "@ILKTARIH", "@SONTARIH"; the period's rows after the opening row, and the
// months by amount and by quantity) over the movements as AAdjust gives
// them back: a report that counts some deliveries at another document drops
// their movements and adds that document's rows (same columns, dated before
// AUntil, oldest first) before the balances are run.
using TStokMovementAdjust =
    std::function<TDataSet(TProcContext &, const TDataSet &AMovements, const QDateTime &AUntil)>;
void StokMovementReport(TProcContext &ctx, const TStokMovementAdjust &AAdjust);
std::vector<TProcParamDef> StokMovementReportParams();

// Writes the rows in the caller's transaction (one of its own when none is open).
void PostStokHareket(TConnection &conn, const std::vector<TStokHareketRow> &rows);
// Removes the movements of one document and returns how many went.
int DeleteStokHareketByBelge(TConnection &conn, int hareketTipId, qint64 belgeId);
// Removes the movements of one line of a document and returns how many went.
int DeleteStokHareketByDetay(TConnection &conn, int hareketTipId, qint64 belgeId, qint64 detayId);
// A document saved again: its old movements make way for the new ones.
void ReplaceStokHareket(TConnection &conn, int hareketTipId, qint64 belgeId,
                        const std::vector<TStokHareketRow> &rows);
// A line saved again: its old movements make way for the new ones.
void ReplaceStokHareketOfDetay(TConnection &conn, int hareketTipId, qint64 belgeId, qint64 detayId,
                               const std::vector<TStokHareketRow> &rows);
