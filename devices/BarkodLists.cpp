/*
 * Two lookup lists defined entirely by their constructors: each passes DefineList its form name,
 * title, list procedure and single column, and inherits the rest from TfrmlstMain.
 */
#include "devices/BarkodLists.h"

TfrmlstBarkodTip::TfrmlstBarkodTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    DefineList(*this, AConn, QStringLiteral("frmlstBarkodTip"),
               QStringLiteral("Barkod Tip Listesi"), QStringLiteral("SP_STOK_BARKOD_TIP_LIST;1"),
               {TListColumn{QStringLiteral("TIPADI"), QStringLiteral("Tip Adı")}});
}

TfrmlstBarkodEtiket::TfrmlstBarkodEtiket(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // ETIKETADI is also the column TfrmBarkodDosyaTanim asks this list for, so both must change
    // together.
    DefineList(*this, AConn, QStringLiteral("frmlstBarkodEtiket"),
               QStringLiteral("Barkod Etiket Listesi"),
               QStringLiteral("SP_STOK_BARKOD_ETIKET_LIST;1"),
               {TListColumn{QStringLiteral("ETIKETADI"), QStringLiteral("Etiket Adı")}});
}
