#pragma once
// The ledger step of the card and transfer vouchers' save.
#include <QString>

class TConnection;
class TDocument;

// When the company setting MUHASEBE is "1": AProcedure (the voucher's
// "…_MUHASEBE_INSERT;1") run with "@BELGEID" the saved voucher's ID, in the
// save's transaction after the lines. Its failure is raised again after
// "Muhasebe Kaydı Sırasında Hata.!\r\nHata : ".
void PostFisLedger(TConnection &AConn, const QString &AProcedure, const TDocument &ADocument);
