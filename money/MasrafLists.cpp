/*
 * Defines two lookup lists, for cost centres and for salesmen. Each constructor gives TfrmlstMain
 * "ID" as the key field, then passes DefineList the procedure that supplies the rows, the
 * captioned columns and the names of further fields.
 */
#include "money/MasrafLists.h"

TfrmlstMasraf::TfrmlstMasraf(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstMasraf"),
               QStringLiteral("Masraf Merkezi Listesi"), QStringLiteral("SP_MASRAF_MERKEZI_LIST;1"),
               {TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Masraf Merkezi")},
                TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı")}},
               {"SUBEID", "SUBEKODU", "MUHASEBENO"});
}

TfrmlstPlasiyer::TfrmlstPlasiyer(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    // The captioned columns are the ones meant for the user; the names in the last list have no
    // caption and are there for callers that need more of the chosen record.
    DefineList(*this, AConn, QStringLiteral("frmlstPlasiyer"), QStringLiteral("Plasiyer Listesi"),
               QStringLiteral("SP_PLASIYER_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("PLASIYERKODU"), QStringLiteral("Plasiyer Kodu")},
                TListColumn{QStringLiteral("PLASIYERADI"), QStringLiteral("Plasiyer Adı")}},
               {"ADRES", "IL", "ILCE", "TELEFON", "PRIMYUZDE", "ACIKLAMA", "LIMIT", "LIMITTUTARI",
                "CARIID", "CARIKODU", "CARIADI"});
}
