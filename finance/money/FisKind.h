#pragma once
#include "core/document/Document.h"

// The cash and the bank vouchers: one family, a cash box or a bank account
// in the header. A voucher's lines each name an account, an amount in local
// currency, a cost centre and, optionally, the invoice they settle; the
// procedures post every line on the holder and on the account in the save's
// transaction, and the ledger's voucher follows the lines when the company
// keeps a ledger (MUHASEBE "1").
struct TFisFamily {
    QString Stem;          // "KASA_FIS"
    QString HolderColumn;  // "KASAID"
    QString HolderCode;    // "KASAKODU"
    QString HolderName;    // "KASAADI"
    QString HolderCaption; // "Kasa"
    QString MissingHolder; // "Kasa Seçimi Yapılmamış.!"
    int Odeme = 0, Tahsilat = 0;
    bool IsBanka = false;

    QString MainTable() const { return QStringLiteral("TBL_%1_MAIN").arg(Stem); }
    QString LineTable() const { return QStringLiteral("TBL_%1_DETAY").arg(Stem); }
    QString Procedure(const char *AWhat) const {
        return QStringLiteral("SP_%1_%2;1").arg(Stem, QLatin1String(AWhat));
    }
};
const TFisFamily &KasaFisFamily();
const TFisFamily &BankaFisFamily();

class TFisKind : public TDocumentKind {
public:
    TFisKind(const TFisFamily &AFamily, int AHareketTipID);

    const TFisFamily &Family() const { return fFamily; }
    int HareketTipID() const { return fHareketTipID; }
    bool IsOdeme() const { return fHareketTipID == fFamily.Odeme; }

    TRefusal Validate(const TDocument &ADocument) const override;
    // Each line's currency amount from its amount and rate, the total and
    // the total in words.
    void Calculate(TDocument &ADocument) const override;
    // The ledger's voucher, after the lines.
    void WritePostings(TConnection &AConn, const TDocument &ADocument) const override;

    // A line the save leaves as it is: one without an account or with amount
    // 0 that is not marked deleted. A line marked deleted always goes.
    static bool Skipped(const TDocumentRow &ALine);
    // A line's currency amount: the amount at its rate, the amount itself
    // when the rate is not above 0.
    static TDecimal DovizTutari(const TDecimal &ATutar, const TDecimal &AKur);

private:
    const TFisFamily &fFamily;
    int fHareketTipID;
};

// The kind of each movement type (11, 12 cash; 13, 14 bank), one object each.
const TFisKind &FisKind(int AHareketTipID);
