#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

class TConnection;
class TProcCatalogue;
class TProcContext;
struct TTableDef;

// A set below a document's header or one of its lines (lines, serial
// numbers, expenses, model lines, links): its "SP_" + stem + "_LIST;1",
// "_INSERT;1", "_UPDATE;1" and "_DELETE;1", which every document family
// registers alike. The family says how its list reads and how an insert or
// an update reads the row the client sends.
struct TDocumentSetProcs {
    QString Table;
    QString Parent;      // BELGEID or DETAYID
    QString ListSql;     // the list's statement, "?" standing for the parent's ID
    bool DeleteByParent; // the delete takes "@" + parent, not "@ID"
    bool Updates;        // has an update procedure
    std::function<std::vector<std::pair<QString, QVariant>>(const TTableDef &, const TProcContext &,
                                                            bool AUpdate)>
        Values;
};
void RegisterDocumentSet(TProcCatalogue &ACat, const TDocumentSetProcs &ASet);

// What a document procedure's insert or update writes, as the table declares
// it. The client sends the whole row and leaves a parameter unset where its
// cell is empty ("@PLASIYERID", "@CARIADRESID" ...): an insert then writes
// the column's default, an update empties a column that may be empty and
// keeps one the row is not made without. A reference sent as 0 names nothing
// and is stored as NULL.
std::vector<std::pair<QString, QVariant>> DocumentSaveValues(const TTableDef &ATable,
                                                             const TProcContext &ACtx, bool AUpdate,
                                                             const QStringList &AExcept = {});

// The special rights a document family asks for (name and description),
// each made once (two workstations upgrading at once make one row), with a
// refused grant for every user, so that an administrator can grant them.
void AddDocumentSpecialRights(TConnection &AConn,
                              const std::vector<std::pair<QString, QString>> &ARights);

// A document family's share of a stock movement transfer: its lines, their
// serial numbers and its model lines' variant rows that name the source
// stock, of the documents (AMain) dated in the transfer's range, go to the
// target stock with the movements.
struct TDocumentStockTables {
    QString Main, Detay, Serino, ModelDetay, ModelStok;
};
void AddDocumentVirmanSteps(const TDocumentStockTables &ATables);

// A date a list procedure is sent as text in the short date format (a date
// value is taken as it is); anything else is refused, naming the parameter.
QDate ProcedureTextDate(const TProcContext &ACtx, const QString &AName);
