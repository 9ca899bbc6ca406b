#pragma once
#include <QString>
#include <QtGlobal>

class TConnection;
class TProcCatalogue;

// The account master: the account (TBL_CARI_MAIN), its addresses
// (TBL_CARI_ADRES, the first of which the card edits with the account), its
// contacts (TBL_CARI_YETKILI) and its row of ten special codes
// (TBL_CARI_OZEL_KOD), with their procedures and the account list's browse.
void RegisterCariMainDatabase();

// The account's special-code row, made empty when it has none yet: its ID.
// Of workstations asking for the same account at once exactly one makes it.
qint64 CariOzelKodRowOf(TConnection &AConn, qint64 ACariID);

// "SP_CARI_MAIN_BROWSE;1", the account list's search (CariMainBrowse.cpp).
void RegisterCariMainBrowse();

// "SP_" + the table's stem + "_LIST" and "_BROWSE": the rows of one account
// ("@CARIID") or one row ("@ID"), in the order they were entered. ASelect is
// the query without its WHERE, the table aliased X.
void RegisterCariRowList(TProcCatalogue &cat, const QString &ATable, const QString &ASelect);
