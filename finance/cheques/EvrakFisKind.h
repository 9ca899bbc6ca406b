#pragma once
#include "core/document/Document.h"

struct TEvrakFamily;
struct TVadeOrtalama;

// The cheque and the note vouchers: one kind for both families and both
// directions. A line is one cheque (note); its due days are the master
// value, so the voucher's date moves every due date; the voucher's average
// due date weighs the lines' amounts. The database posts each line to the
// voucher's account and keeps the cheque's status; the ledger's voucher
// follows the lines when the company keeps a ledger.
class TEvrakFisKind : public TDocumentKind {
public:
    TEvrakFisKind(const TEvrakFamily &AFamily, int AHareketTipID);

    const TEvrakFamily &Family() const { return fFamily; }
    int HareketTipID() const { return fHareketTipID; }
    bool IsGiris() const;
    // Own cheques: a bank account on every line, the own-cheque numbers and
    // the limit.
    bool IsFirmaCeki() const;

    TRefusal Validate(const TDocument &ADocument) const override;
    // Each line's due date from the voucher's date and its due days, its
    // currency amount, the totals and the average due date.
    void Calculate(TDocument &ADocument) const override;
    void WritePostings(TConnection &AConn, const TDocument &ADocument) const override;

    // Whether a line counts: it has a number and is not marked deleted.
    bool Counts(const TDocumentRow &ALine) const;
    // A line the save leaves as it is: one without a number or with amount
    // 0 that is not marked deleted.
    bool Skipped(const TDocumentRow &ALine) const;
    // A line's currency amount: the amount at its rate, kept to the family's
    // decimals and shown to two; the amount itself without a rate above 0.
    TDecimal DovizTutari(const TDecimal &ATutar, const TDecimal &AKur) const;
    TVadeOrtalama VadeOrtalama(const TDocument &ADocument) const;

private:
    const TEvrakFamily &fFamily;
    int fHareketTipID;
};

// The kind of each voucher movement type (21, 22, 60, 61), one object each.
const TEvrakFisKind &EvrakFisKind(int AHareketTipID);
