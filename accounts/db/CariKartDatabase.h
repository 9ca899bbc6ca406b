#pragma once
#include <QString>

class TProcCatalogue;

// The account card's own rows beside the master: identity, guarantors,
// sub-accounts and order criteria.
void RegisterCariKartDatabase();

// "SP_" + the table's stem + "_LIST" and "_BROWSE": the rows of one account
// ("@CARIID") or one row ("@ID"), in the order they were entered. ASelect is
// the query without its WHERE, the table aliased X.
void RegisterCariRowList(TProcCatalogue &cat, const QString &ATable, const QString &ASelect);
