#pragma once
#include "core/hooks/Finance.h"

#include <QDateTime>

class TConnection;

// The collection vouchers other folders book through the finance hooks: the
// head of a cash ("SP_KASA_FIS_MAIN_INSERT;1") or bank voucher
// ("SP_BANKA_FIS_MAIN_INSERT;1") and its one line, in the caller's
// transaction. The database's refusal is thrown.
qint64 WriteTahsilatFisi(TConnection &AConn, const TTahsilatFisi &AFis);
void WriteTahsilatFisiDetay(TConnection &AConn, qint64 ABelgeID, const TTahsilatFisi &AFis);

// A voucher that settles an invoice: the collection's currency and rate, a
// card's instalments and the commission the amount holds, and the invoice
// its line names. A payment takes the same road with its own movement type.
struct TFaturaTahsilatFisi : TTahsilatFisi {
    TDecimal DovizKuru = TDecimal::FromParts(1, 0);
    TDecimal DovizTutari;
    TDecimal KomisyonTutari, KomisyonOrani;
    int TaksitSayisi = 0;
    qint64 FaturaID = 0; // 0: none
};
// The head and the line of one voucher in the caller's transaction; a refusal
// is thrown as the row's text: ARow + " Nolu Tahsilat Kayıt Sırasında Hata : "
// (the head) or " Nolu Tahsilat Kayıt Detayı Sırasında Hata : " (the line)
// and the database's words. Gives the voucher's ID.
qint64 BookFaturaTahsilatFisi(TConnection &AConn, const TFaturaTahsilatFisi &AFis, int ARow);
// Removes the cash and bank vouchers whose lines settle the invoice, with
// every movement they posted, in the caller's transaction; the look-up
// locks the lines until it ends. A refusal is thrown as
// "Kasa Tahsilat Silme İşlemi Sırasında Hata : " or
// "Banka Tahsilatı Silme İşlemi Sırasında Hata : " and the database's words.
void DeleteFaturaTahsilatFisleri(TConnection &AConn, qint64 AFaturaID);
// The code of a collection voucher: APrefix ("K_", "B_"), the date without
// its separators, "_", the time without them, "_" and ATail.
QString TahsilatFisKodu(const QString &APrefix, const QDateTime &ANow, const QString &ATail);
