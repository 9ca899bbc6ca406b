/*
 * Sets up the order list's columns and narrows its browse procedure by the shared list filters.
 * The constructor defines the list, and spListBeforeOpen passes on the filter values, so an opener
 * has to set them before the list is opened.
 */
#include "documents/order/SiparisList.h"
#include "core/db/StoredProc.h"
#include "documents/DocumentListValues.h"

TfrmlstSiparis::TfrmlstSiparis(QWidget *parent, TConnection *AConn, bool AMultiSelect)
    : TfrmlstMain(AMultiSelect, QStringLiteral("ID"), QString(), QString(), parent) {
    TListColumn total{QStringLiteral("TOPLAMTUTAR"), QStringLiteral("Genel Toplam")};
    total.DisplayFormat = QStringLiteral("0,.#0");
    DefineList(*this, AConn, QStringLiteral("frmlstSiparis"), QStringLiteral("Sipariş Listesi"),
               QStringLiteral("SP_SIPARIS_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")}, total,
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
                TListColumn{QStringLiteral("DURUMACIKLAMA"), QStringLiteral("Durum")},
                TListColumn{QStringLiteral("TESLIMDURUMU"), QStringLiteral("Teslim Durumu")}},
               {"CARIID", "TESLIMTARIHI", "KDVHARICTUTAR", "DURUMU"});
}

void TfrmlstSiparis::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // The base prepares the procedure first, then each filter is applied only if it is set. Zero,
    // a negative ID or an empty state leaves the parameter as it was; a type of 6 with the rest
    // unset narrows the list by movement type alone.
    if (ListHareketTipID > 0)
        DataSet.ParamByName(QStringLiteral("@HAREKETTIPID")) = ListHareketTipID;
    if (!ListDurumu.isEmpty())
        DataSet.ParamByName(QStringLiteral("@DURUMU")) = ListDurumu;
    if (ListCariID > 0)
        DataSet.ParamByName(QStringLiteral("@CARIID")) = ListCariID;
    if (ListDepoID > 0)
        DataSet.ParamByName(QStringLiteral("@DEPOID")) = ListDepoID;
}
