#pragma once
#include <QString>

// The order tables and their procedures: the header (TBL_SIPARIS_MAIN), the
// stock lines with the head-office warehouse's approved quantities, the model
// lines with their variant rows and the link to the order request the order
// was made from. Every row below the header goes with it, every row below a
// line with the line; the account, warehouse, currency, price type, cost
// centre and each line's stock, unit and warehouse stay and cannot be deleted
// while an order names them. Orders post no movement: the balances a line
// shows are read from the stock movements.
void RegisterSiparisDatabase();

namespace SiparisTables {
inline const QString Main = QStringLiteral("TBL_SIPARIS_MAIN");
inline const QString Detay = QStringLiteral("TBL_SIPARIS_DETAY");
inline const QString ModelDetay = QStringLiteral("TBL_SIPARIS_MODEL_DETAY");
inline const QString ModelStok = QStringLiteral("TBL_SIPARIS_MODEL_DETAY_STOK");
inline const QString DetayFark = QStringLiteral("TBL_SIPARIS_DETAY_FARK");
inline const QString TalepDonusum = QStringLiteral("TBL_SIPARIS_TALEP_DONUSUM");
// Declared by other folders (or later).
inline const QString Plasiyer = QStringLiteral("TBL_PLASIYER_MAIN");
} // namespace SiparisTables

// The order states as stored: open, approved, closed (by conversion),
// cancelled.
namespace SiparisDurumu {
inline const QString Acik = QStringLiteral("A");
inline const QString Onay = QStringLiteral("O");
inline const QString Kapali = QStringLiteral("K");
inline const QString Iptal = QStringLiteral("I");
} // namespace SiparisDurumu

// The special rights an order's save asks for: changing an approved order
// (reopening or cancelling it) and changing an order's state. Every company
// database has their rows, so that an administrator can grant them.
namespace SiparisYetki {
inline const QString OnayDuzen = QStringLiteral("SIPONAYDUZENYETKI");
inline const QString DurumDuzen = QStringLiteral("SIPDURUMDUZENYETKI");
} // namespace SiparisYetki
