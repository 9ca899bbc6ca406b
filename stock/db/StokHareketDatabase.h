#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

class TConnection;

// One effect of a document line on a stock in a warehouse.
struct TStokHareketRow {
    qint64 StokID = 0;
    QVariant DepoID;      // NULL: no warehouse
    int HareketTipID = 0; // the document's movement type
    QVariant BelgeID;     // the document
    QVariant DetayID;     // the document line
    QString BelgeKodu;    // the document's code, as the reports show it
    QDateTime Tarih;
    double GirenMiktar = 0;
    double CikanMiktar = 0;
    double Fiyat = 0; // unit price without VAT
    double Tutar = 0;
    QVariant DovizID;
    double DovizTutari = 0;
    QString Aciklama;
    QVariant CariID;     // the account the document is with; NULL: none
    double Kdv = 0;      // the line's VAT rate
    double KdvTutar = 0; // the line's VAT amount
};

void RegisterStokHareketDatabase();

// Writes the rows in the caller's transaction (one of its own when none is open).
void PostStokHareket(TConnection &conn, const std::vector<TStokHareketRow> &rows);
// Removes the movements of one document and returns how many went.
int DeleteStokHareketByBelge(TConnection &conn, int hareketTipId, qint64 belgeId);
// A document saved again: its old movements make way for the new ones.
void ReplaceStokHareket(TConnection &conn, int hareketTipId, qint64 belgeId,
                        const std::vector<TStokHareketRow> &rows);
