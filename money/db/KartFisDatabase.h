#pragma once
#include <QString>
#include <QVariant>

class TConnection;
class TDataSet;

// The credit-card collection vouchers (74, TBL_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN
// and _DETAY) and the company-card payment vouchers (73,
// TBL_BANKA_KREDI_KART_ODEME_FIS_MAIN and _DETAY): one header per paying or
// paid account, one line per card payment. Their procedures post every line
// in the voucher's own transaction:
// - a collection line debits its bank account by the line's TOPLAMTUTAR at
//   once, on the voucher's date, and credits the header's account by the
//   same amount. The instalment count and the instalments skipped are kept on
//   the line only: the bank pays the merchant the whole amount, so neither
//   splits the movement; no commission and no value date are booked (the bank
//   voucher carries a commission where one is charged). The amount counts in
//   the bank's BAKIYE from here on; a POS blocked-amount release only marks
//   it free and never books it into the balance a second time.
// - a payment line credits its company card (its used limit rises, its
//   remaining limit falls) and debits the header's account.
void RegisterKartFisDatabase();

// The card vouchers bound to an invoice (every bound one when AFaturaID is
// NULL), one row per voucher, appended to the invoice's payment list: ISLEMTIPI
// 3 a company-card payment, 4 a card collection. AOut has the list's columns
// (ID, ACIKLAMA, BELGEID, BELGEKODU, ODEMETUTARI, ISLEMTIPI, FATURAID); ALock
// is appended to the read (the connection's row lock inside a transaction).
void AddKartFisOdemeleri(TConnection &AConn, TDataSet &AOut, const QVariant &AFaturaID,
                         const QString &ALock);
