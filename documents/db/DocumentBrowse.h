#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <vector>

class TProcContext;

// What the document lists' browse procedures (the invoice and the waybill
// list) share: the conditions they build from their parameters, each bound,
// and their order, the newest first. The document header is aliased AAlias,
// its account "C".
struct TBrowseWhere {
    QStringList Conditions;
    std::vector<QVariant> Binds;
    void Add(const QString &ACondition, std::initializer_list<QVariant> ABinds);
    // The conditions after " WHERE ", or nothing without one.
    QString Sql() const;
};

namespace DocumentBrowse {
// A text parameter that holds more than blanks.
bool Given(const TProcContext &ACtx, const QString &AName);
// The searches of the list's edits, from the beginning ("%" the wildcard):
// "@BELGEKODU" on the header's table ATable, "@CARIKODU" and "@CARIADI" on
// the account. True when the code was searched.
bool AddSearches(TBrowseWhere &AWhere, TProcContext &ACtx, const QString &ATable,
                 const QString &AAlias);
// "@ILKTARIH" to "@SONTARIH", whole days (texts in the short date format or
// dates; anything else is refused naming the parameter).
void AddDays(TBrowseWhere &AWhere, const TProcContext &ACtx, const QString &AAlias);
// The next page: the rows after "@SONBELGETARIHI", "@SONID" in the order.
void AddNextPage(TBrowseWhere &AWhere, const TProcContext &ACtx, const QString &AAlias);
// " ORDER BY" the date and the ID, newest first, and " LIMIT ?" (bound into
// ABinds) for "@RECORDCOUNT" above 0. A code's few rows are sorted after
// they are found: SQLite would otherwise walk the date index of every
// document of the kind to test each against the code.
QString OrderAndLimit(TProcContext &ACtx, const QString &AAlias, bool AByCode,
                      std::vector<QVariant> &ABinds);
} // namespace DocumentBrowse
