/*
 * Configures the general list form for picking a stock group: the constructor names the list
 * procedure and declares the columns, and the base class does the rest.
 */
#include "stock/codes/GrupLists.h"
#include "core/db/StoredProc.h"

TfrmlstGrupStok::TfrmlstGrupStok(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    setObjectName(QStringLiteral("frmlstGrupStok"));
    setWindowTitle(QStringLiteral("Stok Grup Listesi"));
    // Without a connection argument the one spList already has is left in place.
    if (AConn)
        spList->SetConnection(AConn);
    spList->SetProcedureName(QStringLiteral("SP_STOK_GRUP_LIST;1"));
    AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    AddColumn(TListColumn{QStringLiteral("GRUPNO"), QStringLiteral("Grup No")});
    AddColumn(TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")});
    AddColumn(TListColumn{QStringLiteral("KARYUZDE"), QStringLiteral("Kar Yüzdesi")});
    // These columns get an empty heading and the same zero width as ID; number, name and profit
    // percentage are the ones with headings.
    for (const char *hidden :
         {"MALIYETYUZDE", "KACGUNLUKSIPARIS", "STOKDEVIRGUNU", "HEDEFCIRO", "PRINTINDEX",
          "PRINTERADI", "GRUPADIADET", "CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AddColumn(TListColumn{QString::fromLatin1(hidden), QString(), 0, false, 1});
}
