/*
 * Defines three lookup lists by handing a procedure, a caption and the captioned columns to
 * DefineList; the choosing itself is left to TfrmlstMain. Callers ask for the chosen text by field
 * name, so DEPOKODU, DEPOADI, HOL and UNITE have to stay among the columns.
 */
#include "accounts/branches/DepoLists.h"
#include "core/db/StoredProc.h"

// Only this list can be opened for several rows at once; AMultiSelect goes straight to the base,
// where the other two pass false.
TfrmlstDepo::TfrmlstDepo(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstDepo"), QStringLiteral("Depo Listesi"),
               QStringLiteral("SP_DEPO_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("DEPOKODU"), QStringLiteral("Depo Kodu")},
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
                TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
                TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı")}});
}

// The base does its own preparation first; the report filter is added last, before the procedure
// opens.
void TfrmlstDepo::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Every lookup offers the warehouses marked for reports; the card lists all.
    DataSet.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

TfrmlstDepoHol::TfrmlstDepoHol(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The lookup reads the BROWSE procedure, while the hall card lists through SP_SUBE_HOL_LIST.
    DefineList(*this, AConn, QStringLiteral("frmlstDepoHol"), QStringLiteral("Depo Hol Listesi"),
               QStringLiteral("SP_SUBE_HOL_BROWSE;1"),
               {TListColumn{QStringLiteral("HOL"), QStringLiteral("Hol")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

TfrmlstDepoUnite::TfrmlstDepoUnite(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstDepoUnite"),
               QStringLiteral("Depo Ünite Listesi"), QStringLiteral("SP_SUBE_UNITE_BROWSE;1"),
               {TListColumn{QStringLiteral("UNITE"), QStringLiteral("Ünite")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}
