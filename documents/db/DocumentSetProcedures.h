#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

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
