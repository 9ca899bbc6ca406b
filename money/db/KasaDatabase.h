#pragma once
#include <QStringList>

// The cash-box types and cash boxes with their movements: TBL_KASA_TIP,
// TBL_KASA_MAIN (whose BAKIYE only the posting routines move) and
// TBL_KASA_HAREKET, their list, browse, insert, update and delete procedures
// and "SP_KASA_HAREKET_REPORT;1".
void RegisterKasaDatabase();

// The register kinds by their index (POSTIPI): the drop-down's items and the
// names the lists return as POSTIPIACIKLAMA; the first is no register kind.
const QStringList &PosTipiNames();

// The movement types a cash box's movement page offers, in their order.
const QList<int> &KasaHareketTipleri();
