#pragma once
#include <QString>
#include <QtGlobal>

class TConnection;

// The invoice tables and their procedures: the header (TBL_FATURA_MAIN), its
// address copy, the stock lines with their serial numbers, expenses and
// produce tags, the header expenses, the model lines with their variant rows
// and the link to the request the invoice was made from. Lines and every
// sub-record go with their header or line; the account, warehouse, currency,
// price type, cost centre and each line's stock, unit and warehouse stay and
// cannot be deleted while an invoice names them.
void RegisterFaturaDatabase();

namespace FaturaTables {
inline const QString Main = QStringLiteral("TBL_FATURA_MAIN");
inline const QString Adres = QStringLiteral("TBL_FATURA_ADRES");
inline const QString Detay = QStringLiteral("TBL_FATURA_DETAY");
inline const QString Serino = QStringLiteral("TBL_FATURA_DETAY_SERINO");
inline const QString DetayMasraf = QStringLiteral("TBL_FATURA_DETAY_MASRAF");
inline const QString Kunye = QStringLiteral("TBL_FATURA_DETAY_KUNYE");
inline const QString MainMasraf = QStringLiteral("TBL_FATURA_MAIN_MASRAF");
inline const QString ModelDetay = QStringLiteral("TBL_FATURA_MODEL_DETAY");
inline const QString ModelStok = QStringLiteral("TBL_FATURA_MODEL_DETAY_STOK");
inline const QString TalepDonusum = QStringLiteral("TBL_FATURA_TALEP_DONUSUM");
// Tables of other folders the invoice names, declared there (or later).
inline const QString MasrafTip = QStringLiteral("TBL_FATURA_MASRAF_TIP");
inline const QString Plasiyer = QStringLiteral("TBL_PLASIYER_MAIN");
inline const QString FaturaTalep = QStringLiteral("TBL_FATURA_TALEP_MAIN");
} // namespace FaturaTables

// The special rights of the quick-sale invoice's guards: leaving an unsaved
// sale for another invoice, starting a new one, closing the form, "Vazgeç"
// and "Satır Sil".
namespace HizliSatisYetki {
inline const QString Gecis = QStringLiteral("HIZLISATISGECISYETKI");
inline const QString Yeni = QStringLiteral("HIZLISATISYENIYETKI");
inline const QString Cikis = QStringLiteral("HIZLISATISCIKISYETKI");
inline const QString Vazgec = QStringLiteral("HIZLISATISVAZGECYETKI");
inline const QString SatirSil = QStringLiteral("HIZLISATISSATIRSILYETKI");
} // namespace HizliSatisYetki

// The refusal of a document code that another invoice of the same movement
// type and account carries.
QString TakenCodeText(const QString &ABelgeKodu);

// Whether the codes of this movement type are checked at all: the POS
// invoices (36, 37) that the day-end makes from register receipts repeat the
// receipts' numbers, so their codes may repeat.
bool CodeIsChecked(int AHareketTipID);

// The invoice of this movement type with exactly this document code (the
// first one stored), 0 when there is none: what a new invoice's code field
// looks up before it offers the stored invoice. Code and type are bound.
qint64 FaturaOfCode(TConnection &AConn, const QString &ABelgeKodu, int AHareketTipID);
