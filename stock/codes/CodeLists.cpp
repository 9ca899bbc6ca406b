#include "stock/codes/CodeLists.h"
#include "core/db/StoredProc.h"

namespace {
// The list's procedure and its columns: ID and the audit columns hidden, then
// the visible ones in order.
void Setup(TfrmlstMain &AList, TConnection *AConn, const QString &AFormName,
           const QString &ACaption, const QString &AProcedure,
           std::initializer_list<TListColumn> AVisible) {
    AList.setObjectName(AFormName);
    AList.setWindowTitle(ACaption);
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
    AList.AddColumn(TListColumn{QStringLiteral("ID"), QStringLiteral("ID"), 0, false, 1});
    for (const TListColumn &c : AVisible)
        AList.AddColumn(c);
    for (const char *audit : {"CREATEDATE", "CREATEUSERID", "CHANGEDATE", "CHANGEUSERID"})
        AList.AddColumn(TListColumn{QString::fromLatin1(audit), QString(), 0, false, 1});
}
} // namespace

TfrmlstBirim::TfrmlstBirim(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstBirim"), QStringLiteral("Birim Listesi"),
          QStringLiteral("SP_BIRIM_LIST;1"),
          {TListColumn{QStringLiteral("BIRIM"), QStringLiteral("Birim")},
           TListColumn{QStringLiteral("EFATURAKODU"), QStringLiteral("E-Fatura Kodu")}});
}

TfrmlstFiyatGrup::TfrmlstFiyatGrup(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstFiyatGrup"), QStringLiteral("Fiyat Grup Listesi"),
          QStringLiteral("SP_STOK_FIYAT_GRUP_LIST;1"),
          {TListColumn{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}});
}

TfrmlstReyon::TfrmlstReyon(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstReyon"), QStringLiteral("Reyon Listesi"),
          QStringLiteral("SP_STOK_REYON_LIST;1"),
          {TListColumn{QStringLiteral("REYONADI"), QStringLiteral("Reyon Adı")},
           TListColumn{QStringLiteral("REYONKODU"), QStringLiteral("Reyon Kodu")}});
}

TfrmlstUretici::TfrmlstUretici(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstUretici"), QStringLiteral("Üretici Listesi"),
          QStringLiteral("SP_STOK_URETICI_LIST;1"),
          {TListColumn{QStringLiteral("URETICIADI"), QStringLiteral("Üretici Adı")}});
}

TfrmlstKDV::TfrmlstKDV(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstKDV"), QStringLiteral("KDV Listesi"),
          QStringLiteral("SP_KDV_MAIN_LIST;1"),
          {TListColumn{QStringLiteral("KDV"), QStringLiteral("KDV Miktarı")},
           TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}

TfrmlstDepartman::TfrmlstDepartman(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    Setup(*this, AConn, QStringLiteral("frmlstDepartman"), QStringLiteral("Departman Listesi"),
          QStringLiteral("SP_KDV_DEPARTMAN_LIST;1"),
          {TListColumn{QStringLiteral("DEPTNO"), QStringLiteral("Departman No")},
           TListColumn{QStringLiteral("KDV"), QStringLiteral("Kdv")},
           TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
}
