#pragma once
#include <QString>

// The stock lookup lists' procedures: the stock browse with its search fields
// and filters (replacing the plain browse of the stock record, whose @ID call
// it keeps) and the compact browse of the stock card's jump list. Registered
// after the stock record.
void RegisterStokListProcedures();

// The search texts of the stock browse ("@BARKOD", "@STOKKODU", "@STOKADI")
// are LIKE patterns with "\" as the escape character: "%" and "_" are
// wildcards, "\%", "\_" and "\\" stand for themselves.
//
// What the user types in a search edit, as such a pattern: "%", "_" and "\"
// are matched literally and each "*" becomes "%".
QString StokSearchPattern(const QString &ATyped);
// True when the pattern holds a wildcard that is not escaped.
bool StokPatternHasWildcard(const QString &APattern);
// The pattern's text with its escapes taken out (for a pattern without wildcards).
QString StokPatternLiteral(const QString &APattern);

// The group column as the group-type combo names it (0 the stock group, 1 to
// 10 the special codes, 11 the manufacturer, 12 the supplier's code): the
// column "GRUPADI" over the stock "S", the join it needs and whether it
// needs StokSlotJoin (the special-code row as "OK") before that join.
struct TStokGroupColumn {
    QString Column;
    QString Join;
    bool NeedsSlots = false;
};
TStokGroupColumn StokGroupColumn(int AGrupTipi);
QString StokSlotJoin();
