#pragma once
#include "core/db/DataSet.h"
#include "core/hooks/Hook.h"

#include <QString>
#include <vector>

class TConnection;

// The label definitions: the label types (TBL_STOK_BARKOD_ETIKET) and, for
// each pair of barcode type and label type, the file a label is printed with
// (TBL_STOK_BARKOD_DOSYA), with their list, insert, update and delete
// procedures, and "SP_STOK_MAIN_BARKOD_LIST;1", the stock row of a barcode as
// the label designs and templates read it, and "SP_STOK_MAIN_ETIKET_LIST;1",
// the stock of a barcode with its price for one label row.
void RegisterBarkodEtiketDatabase();

// What the label routine and the stock lists read of them (the hooks of
// TDeviceHooks): the design file of a barcode type and a label type, empty
// when none is given; the stock row of a barcode, on its first row, no row
// when no stock has it; the label types, ID and ETIKETADI.
QString BarkodDosyasi(TConnection &AConn, int ABarkodTipID, int ABarkodEtiketID);
TDataSet BarkodluStok(TConnection &AConn, const QString &ABarkod);
std::vector<TLookupChoice> EtiketTipleri(TConnection &AConn);
