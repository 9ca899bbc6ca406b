/*
 * Shows open invoices for picking and gives their stored procedure its movement type. The shared
 * ListHareketTipID is read twice, by Caption() during construction and by spListBeforeOpen() ahead
 * of the query, so a caller sets it before making the list and leaves it alone until the list has
 * closed.
 */
#include "finance/money/FaturaOdemeList.h"
#include "core/db/StoredProc.h"
#include "documents/DocumentListValues.h"

namespace {
QString Caption() {
    switch (ListHareketTipID) {
    case 1:
        return QStringLiteral("Alış Faturaları");
    case 2:
        return QStringLiteral("Satış Faturaları");
    default:
        return QStringLiteral("Fatura Listesi");
    }
}
} // namespace

TfrmlstFaturaOdeme::TfrmlstFaturaOdeme(QWidget *parent, TConnection *AConn, bool AMultiSelect,
                                       const QString &ASetFieldValue)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QStringLiteral("CARIKODU"), ASetFieldValue,
                  parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstFaturaOdeme"), Caption(),
               QStringLiteral("SP_FATURA_MAIN_ODEME_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                TListColumn{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam"), 0, true,
                            0, QStringLiteral("0,.#0")},
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")}},
               {"CARIID"});
}

// The base handler runs first, so the type written here stands over whatever the base may have put
// into the same parameter.
void TfrmlstFaturaOdeme::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // Always set: 0 lists the open invoices of every type.
    DataSet.ParamByName(QStringLiteral("@HAREKETTIPID")) = ListHareketTipID;
}
