#include "accounts/branches/SubeLists.h"
#include "core/db/StoredProc.h"

namespace {
// The list's form, caption and procedure, the visible columns in order and
// the hidden ones after them (the audit columns always).
void Setup(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
           const QString &ACaption, const QString &AProcedure,
           std::initializer_list<TListColumn> AVisible,
           std::initializer_list<const char *> AHidden) {
    AList.setObjectName(AFormName);
    AList.setWindowTitle(ACaption);
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
    AList.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    for (const TListColumn &c : AVisible)
        AList.AddColumn(c);
    for (const char *hidden : AHidden)
        AList.AddColumn(TListColumn{QString::fromLatin1(hidden), QString(), 0, false, 1});
    for (const char *audit : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AList.AddColumn(TListColumn{QString::fromLatin1(audit), QString(), 0, false, 1});
}
} // namespace

TfrmlstSube::TfrmlstSube(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstSube"), QStringLiteral("Şube Listesi"),
          QStringLiteral("SP_SUBE_MAIN_LIST;1"),
          {TListColumn{QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu")},
           TListColumn{QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı")}},
          {"ADRES", "ACIKLAMA", "TELEFON", "ISMERKEZ", "FIYATTIPID", "FIYATTIPI", "POSURUNISIMTIPI",
           "CONNSTR"});
}

void TfrmlstSube::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@ISRAPOR")) = true;
}

TfrmlstMuhasebeCSGBIsKolu::TfrmlstMuhasebeCSGBIsKolu(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstMuhasebeCSGBIsKolu"),
          QStringLiteral("Çalışma Bakanlığı İş Kolları Listesi"),
          QStringLiteral("SP_MUHASEBE_TANIM_CSGB_ISKOLLARI_BROWSE;1"),
          {TListColumn{QStringLiteral("NUMARA"), QStringLiteral("No")},
           TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("İş Kolu Tanımı")}},
          {});
}

TfrmlstMuhasebeIGIAIsKolu::TfrmlstMuhasebeIGIAIsKolu(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstMuhasebeIGIAIsKolu"),
          QStringLiteral("İşe Giriş-Ayrılış İş Kolları Listesi"),
          QStringLiteral("SP_MUHASEBE_TANIM_IGIA_ISKOLLARI_BROWSE;1"),
          {TListColumn{QStringLiteral("NUMARA"), QStringLiteral("No")},
           TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("İş Kolu Tanımı")}},
          {});
}

TfrmlstMuhasebeIsyeriBolum::TfrmlstMuhasebeIsyeriBolum(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstMuhasebeIsyeriBolum"),
          QStringLiteral("İşyeri Bölüm Listesi"),
          QStringLiteral("SP_MUHASEBE_TANIM_ISYERI_BOLUM_BROWSE;1"),
          {TListColumn{QStringLiteral("BOLUMADI"), QStringLiteral("Bölüm Adı")}},
          {"TEHLIKESINIFI", "TEHLIKEDERECESI", "PRIMORANI", "TEHLIKEACIKLAMA"});
}
