#pragma once
#include <QString>

// The requests hand terminals leave in the company database, in three
// families of one pattern: waybill requests (TBL_IRSALIYE_TALEP_MAIN, kind
// column IRSTYPE), invoice requests (TBL_FATURA_TALEP_MAIN, FATTYPE) and
// order requests (TBL_SIPARIS_TALEP_MAIN, SIPTYPE), each with its lines
// (..._DETAY, by BELGEID, going with the header). Per family ("SP_" + stem
// + suffix + ";1", stems IRSALIYE_TALEP, FATURA_TALEP, SIPARIS_TALEP):
// - MAIN_LIST ("@ID"): the header with CARIKODU, CARIADI, DEPOADI and, for
//   the waybill and invoice requests, SIPARISBELGEKODLARI (the codes of the
//   orders of SIPARISIDS, in their order);
// - MAIN_INSERT, MAIN_UPDATE: the header; "@RETURN_VALUE" the request ID
//   either way; a new request is stored waiting (0) whatever "@DURUMU" says;
//   an approved request (1) is never changed, and nobody approves one by
//   hand; an order request is closed (4) only by the warehouse collection;
// - MAIN_DELETE ("@ID"): refused for an approved request (and a closed order
//   request); its lines go with it;
// - MAIN_BROWSE: the lookup list (ID, BELGEKODU, BELGETARIHI, CARIKODU,
//   CARIADI, DEPOADI, DURUMACIKLAMA, ACIKLAMA, DURUMU and the kind) with the
//   filters "@" + kind column, "@FATTYPES" (a list of kinds), "@DEPOID",
//   "@CARIID" (each when above 0), "@DURUMU" (a state), "@STOKIDS" (requests
//   with a line of one of them), "@ILKTARIH", "@SONTARIH" (dates in the short
//   date format) and the searches by code, account and state text;
// - DETAY_LIST ("@BELGEID"): the lines with STOKKODU, STOKADI and BIRIM (the
//   order requests also BIRIM2, BIRIMCARPAN2: the stock's second unit); with
//   "@ISOKUTMANO" true the waybill and invoice request lines also carry the
//   terms of the order line each answers (below);
// - DETAY_INSERT, DETAY_UPDATE, DETAY_DELETE: the lines.
//
// The order line a request line answers: the first line of the same stock
// among the request's orders (SIPARISIDS in its order, else SIPARISID), in
// their line order. Its order's ID is the line's SIPARISID (0 for none), its
// price SIPARISFIYATI, its discounts, currency and cost price the line's
// ISKONTO1 to ISKONTO6, ISKONTOTUTAR, HARICIISKYUZDE, HARICIISKTUTAR,
// URUNISKONTOTUTAR, ALTISKONTOTUTAR, DOVIZID, DOVIZKURU and MALIYETFIYATI (0
// without one). MALFAZISK is always the request line's own: the free goods
// the terminal scanned with it.
//
// A request follows its links: the document saved from it (its link
// procedure, "SP_" + stem + "_DONUSUM_INSERT;1") approves it, and refuses a
// request that is no longer waiting (of two workstations transferring one
// request, one links it and the other is told); when the document is deleted
// or linked to another request instead, a request no document names any more
// is waiting again.
void RegisterTalepDatabase();

namespace TalepTables {
inline const QString IrsaliyeMain = QStringLiteral("TBL_IRSALIYE_TALEP_MAIN");
inline const QString IrsaliyeDetay = QStringLiteral("TBL_IRSALIYE_TALEP_DETAY");
inline const QString FaturaMain = QStringLiteral("TBL_FATURA_TALEP_MAIN");
inline const QString FaturaDetay = QStringLiteral("TBL_FATURA_TALEP_DETAY");
inline const QString SiparisMain = QStringLiteral("TBL_SIPARIS_TALEP_MAIN");
inline const QString SiparisDetay = QStringLiteral("TBL_SIPARIS_TALEP_DETAY");
} // namespace TalepTables

// The request states as stored (order requests add the last two).
namespace TalepDurumu {
enum : int { Beklemede = 0, Onaylandi = 1, Reddedildi = 2, SubeOnay = 3, Kapatildi = 4 };
} // namespace TalepDurumu
// The state's text in the lookup lists ("BEKLEMEDE" for a waiting request).
QString TalepDurumAciklama(int ADurumu);

// The refusal of a transfer of a request that is no longer waiting.
inline const QString kTalepBeklemedeDegil =
    QStringLiteral("Yanlızca Bekleme Durumundaki Belgeler Aktarılabilir.!");

// The request tables' declaration (also made by the documents that name the
// request headers before the procedures are registered).
void DeclareTalepTables();
