#pragma once
#include <QString>

// What documents link to besides each other: the request headers their
// saves answer (TBL_FATURA_TALEP_MAIN, TBL_IRSALIYE_TALEP_MAIN, declared with
// their lines in documents/requests/db), and the e-invoices another system writes
// into the database (TBL_EFATURA_RECEIVE_MAIN with its lines,
// TBL_EFATURA_SEND), with the procedures a document's save runs on them:
// - "SP_TALEP_IADE_UPDATE;1" ("@TALEPID", "@BELGETIP" "I" for a waybill
//   request, else an invoice request, "@IADETIP", "@IADEBELGEID"): the return
//   request marked as settled by the document;
// - "SP_EFATURA_RECEIVE_BAGLA;1" ("@BELGEID", "@HAREKETTIPID",
//   "@EFATURAKODU", "@VERGINO"): the received e-invoice the document books,
//   found by its code and the tax number without blanks; the document's
//   earlier link is dropped first.
void RegisterLinkDatabase();

namespace LinkTables {
inline const QString FaturaTalep = QStringLiteral("TBL_FATURA_TALEP_MAIN");
inline const QString IrsaliyeTalep = QStringLiteral("TBL_IRSALIYE_TALEP_MAIN");
inline const QString EFaturaReceive = QStringLiteral("TBL_EFATURA_RECEIVE_MAIN");
inline const QString EFaturaReceiveDetay = QStringLiteral("TBL_EFATURA_RECEIVE_DETAY");
inline const QString EFaturaSend = QStringLiteral("TBL_EFATURA_SEND");
} // namespace LinkTables
