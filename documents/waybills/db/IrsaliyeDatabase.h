#pragma once
#include <QString>

// The waybill tables and their procedures: the header (TBL_IRSALIYE_MAIN),
// the stock lines with their serial numbers, the model lines with their
// variant rows and the link to the waybill request the waybill was made
// from. Every row below the header goes with it, every row below a line with
// the line; the account, warehouse, currency, price type, cost centre and
// each line's stock and unit stay and cannot be deleted while a waybill names
// them.
//
// The waybill's status is kept by the database: a waybill turned into an
// invoice (a conversion link of kind "IF" naming it as the source) is closed,
// and deleting that link, or the invoice with it, opens it again. A closed or
// cancelled waybill is never the source of a second link.
//
// A waybill moves no balance: the stock balances count the invoices, and the
// stock card's waybill page ("SP_STOK_HAREKET_IRSALIYE_REPORT;1") counts each
// delivery at its waybill instead of at the invoice made from it.
void RegisterIrsaliyeDatabase();

namespace IrsaliyeTables {
inline const QString Main = QStringLiteral("TBL_IRSALIYE_MAIN");
inline const QString Detay = QStringLiteral("TBL_IRSALIYE_DETAY");
inline const QString Serino = QStringLiteral("TBL_IRSALIYE_DETAY_SERINO");
inline const QString ModelDetay = QStringLiteral("TBL_IRSALIYE_MODEL_DETAY");
inline const QString ModelStok = QStringLiteral("TBL_IRSALIYE_MODEL_DETAY_STOK");
inline const QString TalepDonusum = QStringLiteral("TBL_IRSALIYE_TALEP_DONUSUM");
} // namespace IrsaliyeTables

// The waybill states as stored: open, closed (turned into an invoice),
// cancelled.
namespace IrsaliyeDurumu {
inline const QString Acik = QStringLiteral("A");
inline const QString Kapali = QStringLiteral("K");
inline const QString Iptal = QStringLiteral("I");
} // namespace IrsaliyeDurumu

// The conversion of waybills into an invoice, the link kind that closes them.
inline const QString kIrsaliyeFaturaDonusum = QStringLiteral("IF");

// The special right of the status-only save, and its refusal.
inline const QString kIrsaliyeDurumYetki = QStringLiteral("IRSALIYEDURUMYETKI");

// The refusal of a second conversion of a waybill that is no longer open.
inline const QString kIrsaliyeAcikDegil =
    QStringLiteral("Yanlızca Açık Durumundaki Belgeler Dönüştürülebilirler.!");

// The waybill tables' declaration, for the registration of their procedures.
void DeclareIrsaliyeTables();
