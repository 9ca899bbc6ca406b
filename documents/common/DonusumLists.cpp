#include "documents/common/DonusumLists.h"
#include "core/db/StoredProc.h"
#include "core/ui/Prompt.h"
#include "documents/DocumentListValues.h"

#include <QDialog>

namespace {
void DefineDonusumList(TfrmlstMain &AList, TConnection *AConn, const char *AName,
                       const QString &ACaption, const QString &AProcedure) {
    AList.setObjectName(QLatin1String(AName));
    AList.setWindowTitle(ACaption);
    if (AConn)
        AList.spList->SetConnection(AConn);
    AList.spList->SetProcedureName(AProcedure);
    AList.AddColumn(TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")});
    AList.AddColumn(TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")});
    AList.AddColumn(TListColumn{QStringLiteral("HAREKETTIPI"), QStringLiteral("Hareket Tipi")});
    TListColumn tutar{QStringLiteral("BELGETUTARI"), QStringLiteral("Belge Tutarı")};
    tutar.DisplayFormat = QStringLiteral("0,.#0");
    AList.AddColumn(tutar);
    AList.AddColumn(TListColumn{QStringLiteral("BELGEID"), QString(), 0, false, 1});
    AList.AddColumn(TListColumn{QStringLiteral("HAREKETTIPID"), QString(), 0, false, 1});
}
} // namespace

TfrmlstDonusumHedef::TfrmlstDonusumHedef(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("BELGEID"), QString(), QString(), parent) {
    DefineDonusumList(*this, AConn, "frmlstDonusumHedef",
                      QStringLiteral("Belge Dönüşümleri - Hedef"),
                      QStringLiteral("SP_DONUSUM_MAIN_HEDEF_LIST;1"));
}

void TfrmlstDonusumHedef::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@KAYNAKID")) = ListKaynakID;
    DataSet.ParamByName(QStringLiteral("@KAYNAKTIP")) = ListKaynakTip;
}

TfrmlstDonusumKaynak::TfrmlstDonusumKaynak(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("BELGEID"), QString(), QString(), parent) {
    DefineDonusumList(*this, AConn, "frmlstDonusumKaynak",
                      QStringLiteral("Belge Dönüşümleri - Kaynak"),
                      QStringLiteral("SP_DONUSUM_MAIN_KAYNAK_LIST;1"));
}

void TfrmlstDonusumKaynak::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    DataSet.ParamByName(QStringLiteral("@HEDEFID")) = ListHedefID;
    DataSet.ParamByName(QStringLiteral("@HEDEFTIP")) = ListHedefTip;
}

std::optional<TDonusumSecimi> ChooseDonusum(TfrmlstMain &AList) {
    QString belge, tip;
    AList.SetParameters(
        TListTarget([&belge](const QString &AText) { belge = AText; }), QStringLiteral("BELGEID"),
        TListTarget([&tip](const QString &AText) { tip = AText; }), QStringLiteral("HAREKETTIPID"));
    if (RunModal(AList) != QDialog::Accepted)
        return std::nullopt;
    if (belge.trimmed().toLongLong() <= 0)
        return std::nullopt;
    return TDonusumSecimi{belge.trimmed(), tip.trimmed().toInt()};
}
