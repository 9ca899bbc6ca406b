#pragma once
#include "core/hooks/Hook.h"
#include "core/text/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>

class QDialog;
class QWidget;
class TConnection;

// A collection voucher of one account, as a lower folder asks the money
// folder to book it: a cash voucher or, for a card payment, a bank voucher,
// with one line that credits the account.
struct TTahsilatFisi {
    bool Banka = false;
    qint64 HesapID = 0; // the cash box or the bank account
    QString BelgeKodu;
    int HareketTipID = 0;
    QDate BelgeTarihi;
    qint64 DovizID = 0; // 0: none
    TDecimal Tutar;
    QString TutarYazi;
    qint64 CariID = 0;
    qint64 MasrafMerkeziID = 0; // 0: none
};

// A document line put into another currency by "Döviz Seçimi".
struct TLineCurrency {
    qint64 DovizID = 0;
    TDecimal DovizKuru;
    TDecimal DovizTutari; // the amount in the currency
    TDecimal Tutar;       // the amount in the local currency
};

// The money folder's vouchers and the cheques, notes and instalments forms,
// reached from the account cards.
struct TFinanceHooks {
    // "Taksit Raporu" of an account (its ID, and the name its page header
    // prints), its list already open: made for the caller, which shows it
    // modally and frees it.
    THook<QDialog *(QWidget *AParent, TConnection *AConn, const QString &ACariID,
                    const QString &ACariAdi)>
        InstalmentReport{"Finance.InstalmentReport"};
    // Writes the head of a collection voucher in the caller's transaction and
    // gives its ID; the database's refusal is thrown.
    THook<qint64(TConnection &AConn, const TTahsilatFisi &AFis)> CollectionVoucher{
        "Finance.CollectionVoucher"};
    // Writes the voucher's line, in the same transaction.
    THook<void(TConnection &AConn, qint64 ABelgeID, const TTahsilatFisi &AFis)>
        CollectionVoucherLine{"Finance.CollectionVoucherLine"};

    // The money folder's lists, reached from the documents and the account
    // reports. Modal: the chosen row's ID and name, nothing when the list was
    // cancelled.
    // "Döviz Listesi": DOVIZADI, with DOVIZKODU as the second text.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickCurrency{
        "Finance.PickCurrency"};
    // "Masraf Merkezi Listesi": ACIKLAMA.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickCostCentre{
        "Finance.PickCostCentre"};
    // "Plasiyer Listesi": PLASIYERADI, with PLASIYERKODU as the second text.
    THook<std::optional<TLookupChoice>(QWidget *AParent, TConnection *AConn)> PickSalesman{
        "Finance.PickSalesman"};
    // "Döviz Seçimi" of one document line: its currency (1 when it has none),
    // the rate side (0 buying, 1 selling), its amount, rate and amount in the
    // currency; modal; what the user settled, nothing when it was closed.
    THook<std::optional<TLineCurrency>(QWidget *AParent, TConnection *AConn, int ADovizID,
                                       int AAlisSatis, const TDecimal &ATutar,
                                       const TDecimal &ADovizKuru, const TDecimal &ADovizTutari)>
        ChooseLineCurrency{"Finance.ChooseLineCurrency"};
    // "Plasiyer Seçimi" of one document line, opened on its salesman (0 for
    // none); modal; the salesman's ID as the dialog leaves it (empty when the
    // user cleared it), nothing when it was closed.
    THook<std::optional<QString>(QWidget *AParent, TConnection *AConn, qint64 APlasiyerID)>
        ChooseLineSalesman{"Finance.ChooseLineSalesman"};
};
