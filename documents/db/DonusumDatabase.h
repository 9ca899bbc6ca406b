#pragma once
#include <QString>

// The conversions between the documents of the trade chain, as the database
// keeps them (the link table itself is the document model's, TBL_DONUSUM_MAIN
// with its line links):
// - "SP_DONUSUM_IRSALIYE_LIST;1" ("@IRSALIYEIDS", a comma list): the lines of
//   the waybills an invoice is filled from, waybill by waybill in the list's
//   order, each with its waybill's warehouse (DEPOID, DEPOADI), its ID, its
//   waybill's (BELGEID) and the cost price the waybill form shows for it
//   (MALIYETFIYATI: the amount less the external discount and the free
//   goods, per unit);
// - "SP_DONUSUM_MAIN_HEDEF_LIST;1" ("@KAYNAKID", "@KAYNAKTIP" "S" an order,
//   "I" a waybill): the documents made from it; "SP_DONUSUM_MAIN_KAYNAK_LIST;1"
//   ("@HEDEFID", "@HEDEFTIP" "F" an invoice, "I" a waybill): the documents
//   and requests it was made from (a waybill request is of movement type 49,
//   its return kind 50; an invoice request 51, its return kind 52). Both give
//   BELGEID, HAREKETTIPID, BELGETARIHI, BELGEKODU, HAREKETTIPI (the kind's
//   name) and BELGETUTARI, in the order the links were written.
//
// An order follows its links as a waybill does: an order turned into an
// invoice ("SF") or a waybill ("SI") is closed by the link, which refuses an
// order that is not approved (of two workstations converting one order at
// once, one closes it and the other is told); once no such link names it,
// it is approved again. Deleting the invoice or the waybill through its
// procedure alone takes its links along.
void RegisterDonusumDatabase();

namespace DonusumTip {
inline const QString SiparisFatura = QStringLiteral("SF");
inline const QString IrsaliyeFatura = QStringLiteral("IF");
inline const QString SiparisIrsaliye = QStringLiteral("SI");
} // namespace DonusumTip

// The movement types the conversion lists give the requests a document was
// made from.
namespace TalepHareketTip {
enum : int {
    IrsaliyeTalebi = 49,
    IrsaliyeIadeTalebi = 50,
    FaturaTalebi = 51,
    FaturaIadeTalebi = 52
};
} // namespace TalepHareketTip

// The refusal of a conversion of an order that is not approved (closed,
// cancelled or still open).
inline const QString kSiparisOnayliDegil =
    QStringLiteral("Yanlızca Onaylı Durumdaki Siparişler Dönüştürülebilir.!");
