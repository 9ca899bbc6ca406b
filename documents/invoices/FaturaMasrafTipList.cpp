/*
 * Defines the pick list of invoice expense types as a single-choice list indexed by ID, with its
 * whole setup made by one DefineList call.
 */
#include "documents/invoices/FaturaMasrafTipList.h"
#include "core/widgets/ListGrid.h"

TfrmlstFaturaMasrafTip::TfrmlstFaturaMasrafTip(QWidget *parent, TConnection *AConn)
    : TfrmlstMain(false, QStringLiteral("ID"), QString(), QString(), parent) {
    // The last argument names three further fields, which get no caption or format here.
    DefineList(*this, AConn, QStringLiteral("frmlstFaturaMasrafTip"),
               QStringLiteral("Fatura Masraf Listesi"),
               QStringLiteral("SP_FATURA_MASRAF_TIP_LIST;1"),
               {TListColumn{QStringLiteral("MASRAFADI"), QStringLiteral("Masraf Adı")},
                TListColumn{QStringLiteral("KDV"), QStringLiteral("KDV")},
                TListColumn{QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 0, true, 0,
                            QStringLiteral("0,.#0")}},
               {"KDVID", "ISMALIYET", "ISTOPLAM"});
}
