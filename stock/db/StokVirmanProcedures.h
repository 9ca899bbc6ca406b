#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class TConnection;

// What a stock movement transfer moves: the source stock's rows dated from
// From (included) up to Until (excluded; the day after the last day of the
// range) go to the target stock.
struct TStokVirmanRequest {
    qint64 SourceID = 0;
    qint64 TargetID = 0;
    QDateTime From;
    QDateTime Until;
};

// One table family's share of a transfer, run in the transfer's transaction.
// The shared movement table has its step; every document family whose lines
// name a stock adds its own, so that its lines follow their movements.
using TStokVirmanStep = std::function<void(TConnection &AConn, const TStokVirmanRequest &AReq)>;
void AddStokVirmanStep(const QString &AName, TStokVirmanStep AStep);
// The names of the steps, in the order they run.
QStringList StokVirmanStepNames();

// Gives the rows of `ATable` whose `AStokColumn` is ASourceID the target stock,
// stamping the change columns; `AWhere` (with its binds, after the source ID)
// narrows the rows further. Returns how many rows moved.
int MoveStokRows(TConnection &AConn, const QString &ATable, const QString &AStokColumn,
                 qint64 ASourceID, qint64 ATargetID, const QString &AWhere = QString(),
                 const std::vector<QVariant> &AWhereBinds = {});

// The transfer ("SP_STOK_HAREKET_VIRMAN") and the users' assignments of a
// stock or an account ("SP_USER_STOK_CARI_LIST", "SP_USER_STOK_CARI_INSERT_UPDATE").
void RegisterStokVirmanDatabase();
