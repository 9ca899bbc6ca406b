/*
 * Sets up the lookup list of order requests. The constructor hands the browse procedure, the
 * visible columns and the names of the filter values to the shared list set-up, and the hook run
 * before the query opens turns the filter values into procedure parameters. An empty state or
 * kind, or a warehouse ID of 0 or below, sets no parameter here.
 */
#include "documents/requests/SiparisTalepList.h"
#include "core/db/StoredProc.h"
#include "documents/DocumentListValues.h"

TfrmlstSiparisTalep::TfrmlstSiparisTalep(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QStringLiteral("DURUMACIKLAMA"),
                  QStringLiteral("BEKLEMEDE"), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstSiparisTalep"),
               QStringLiteral("Sipariş Talep Listesi"),
               QStringLiteral("SP_SIPARIS_TALEP_MAIN_BROWSE;1"),
               {TListColumn{QStringLiteral("BELGEKODU"), QStringLiteral("Belge Kodu")},
                TListColumn{QStringLiteral("BELGETARIHI"), QStringLiteral("Belge Tarihi")},
                TListColumn{QStringLiteral("CARIKODU"), QStringLiteral("Cari Kodu")},
                TListColumn{QStringLiteral("CARIADI"), QStringLiteral("Cari Adı")},
                TListColumn{QStringLiteral("DEPOADI"), QStringLiteral("Depo Adı")},
                TListColumn{QStringLiteral("DURUMACIKLAMA"), QStringLiteral("Durumu")},
                TListColumn{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}},
               {"DURUMU", "SIPTYPE", "CARIID", "DEPOID"});
}

void TfrmlstSiparisTalep::spListBeforeOpen(TStoredProc &DataSet) {
    TfrmlstMain::spListBeforeOpen(DataSet);
    // The base class has already run, so a value set here replaces whatever it put in the same
    // parameter.
    if (!ListDurumu.isEmpty())
        DataSet.ParamByName(QStringLiteral("@DURUMU")) = ListDurumu;
    if (!ListSipType.isEmpty())
        DataSet.ParamByName(QStringLiteral("@SIPTYPE")) = ListSipType;
    if (ListDepoID > 0)
        DataSet.ParamByName(QStringLiteral("@DEPOID")) = ListDepoID;
}
