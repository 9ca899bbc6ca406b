#pragma once
// What the cheque and note procedures share: a cheque (note) as stored with
// its voucher, its state kept from the receipts, and the registrations of the
// procedure files.
#include "core/text/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class TConnection;
class TDataSet;
class TProcCatalogue;
class TProcContext;
struct TEvrakFamily;

// One cheque or note: its line and what it takes from its voucher.
struct TEvrakLine {
    qint64 ID = 0;
    qint64 BelgeID = 0;
    qint64 CariID = 0; // the voucher's account
    int Origin = 0;    // the voucher's movement type
    int IslemTipi = 0; // the status
    TDecimal Tutar, MakbuzTutari, DovizKuru, DovizTutari;
    QVariant DovizID;
    QString No, Aciklama;
    QDateTime VadeTarihi;

    // What receipts may still move of it.
    TDecimal Kalan() const { return Tutar - MakbuzTutari; }
};

// The cheque AID; with ALock under a row lock until the transaction ends, so
// that receipts moving it on two workstations wait for each other. Raises
// when there is none.
TEvrakLine ReadEvrakLine(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID, bool ALock);
// Whether a receipt row names the cheque.
bool EvrakMoved(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID);
// The cheque's state as its receipt rows make it: MAKBUZTUTARI the sum of
// its money rows, ISLEMTIPI the operation of its latest receipt row (0 when
// none is left).
void RecomputeEvrakState(TConnection &AConn, const TEvrakFamily &AFamily, qint64 AID);

// AData with one more column, its values made from each row.
TDataSet WithColumn(const TDataSet &AData, const QString &AColumn,
                    const std::function<QVariant(int ARow)> &AValue);
QVariant DecimalValue(const TDecimal &AValue);
// The date part of a stored date, at midnight.
QDateTime DayOf(const QVariant &AValue);
// The text of an amount as the messages show it ("1.250,00").
QString MoneyText(const TDecimal &AValue);

// The values a procedure writes, as RecordValues makes them: the one of a
// column (null when it is not among them), whether it is, and one put in.
using TRecordValues = std::vector<std::pair<QString, QVariant>>;
QVariant ValueOf(const TRecordValues &AValues, const QString &AColumn);
bool HasValue(const TRecordValues &AValues, const QString &AColumn);
void PutValue(TRecordValues &AValues, const QString &AColumn, const QVariant &AValue);

// Whether a text is a whole number written in digits alone ("0045" is).
bool AllDigits(const QString &AText);
QString WithoutLeadingZeros(const QString &ADigits);

// A delete given the version its caller loaded ("@ROWVERSION") refuses a
// record changed since then.
void RefuseStaleDelete(TProcContext &ACtx, const QString &ATable, qint64 AID);

// The registrations of the procedure files, in the order they run.
void DeclareEvrakFisTables(const TEvrakFamily &AFamily);
void RegisterEvrakFisProcedures(const TEvrakFamily &AFamily, TProcCatalogue &ACat);
void DeclareMakbuzTables(const TEvrakFamily &AFamily);
void RegisterMakbuzProcedures(const TEvrakFamily &AFamily, TProcCatalogue &ACat);
void RegisterEvrakReportProcedures(TProcCatalogue &ACat);
