/*
 * Describes four lookup lists as data: each constructor gives DefineList a form name, a caption, a
 * procedure and its captioned columns, followed by a list, sometimes empty, of further field names
 * without captions. Only the branch list adds behaviour, a parameter set before its procedure
 * opens.
 */
#include "accounts/branches/SubeLists.h"
#include "core/db/StoredProc.h"

TfrmlstSube::TfrmlstSube(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The warehouse card takes SUBEADI from this list and the stock card's branch picker takes
    // SUBEKODU, so both columns must stay.
    DefineList(*this, AConn, QStringLiteral("frmlstSube"), QStringLiteral("Şube Listesi"),
               QStringLiteral("SP_SUBE_MAIN_LIST;1"),
               {TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
                TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı")}},
               {"ADRES", "ACIKLAMA", "TELEFON", "ISMERKEZ", "FIYATTIPID", "FIYATTIPI",
                "POSURUNISIMTIPI", "CONNSTR"});
}

// The base prepares the data set first, then the parameter is added. The warehouse card's default
// branch comes from the same procedure, but is asked for with @ISMERKEZ.
void TfrmlstSube::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

TfrmlstMuhasebeCSGBIsKolu::TfrmlstMuhasebeCSGBIsKolu(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // This list and the next use the same field names and differ in their procedure, so mixing up
    // the two classes would raise no error about a field.
    DefineList(*this, AConn, QStringLiteral("frmlstMuhasebeCSGBIsKolu"),
               QStringLiteral("Çalışma Bakanlığı İş Kolları Listesi"),
               QStringLiteral("SP_MUHASEBE_TANIM_CSGB_ISKOLLARI_BROWSE;1"),
               {TListColumn{QStringLiteral("NUMARA"), QStringLiteral("No")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("İş Kolu Tanımı")}},
               {});
}

TfrmlstMuhasebeIGIAIsKolu::TfrmlstMuhasebeIGIAIsKolu(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstMuhasebeIGIAIsKolu"),
               QStringLiteral("İşe Giriş-Ayrılış İş Kolları Listesi"),
               QStringLiteral("SP_MUHASEBE_TANIM_IGIA_ISKOLLARI_BROWSE;1"),
               {TListColumn{QStringLiteral("NUMARA"), QStringLiteral("No")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("İş Kolu Tanımı")}},
               {});
}

TfrmlstMuhasebeIsyeriBolum::TfrmlstMuhasebeIsyeriBolum(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstMuhasebeIsyeriBolum"),
               QStringLiteral("İşyeri Bölüm Listesi"),
               QStringLiteral("SP_MUHASEBE_TANIM_ISYERI_BOLUM_BROWSE;1"),
               {TListColumn{QStringLiteral("BOLUMADI"), QStringLiteral("Bölüm Adı")}},
               {"TEHLIKESINIFI", "TEHLIKEDERECESI", "PRIMORANI", "TEHLIKEACIKLAMA"});
}
