#pragma once
#include "core/document/Document.h"

// The invoice as a document: the header of TBL_FATURA_MAIN with its address
// copy, the stock lines with their serial numbers, expenses and produce tag,
// the header expenses, the model lines with their variant rows and the
// request link, in the order the save writes them. Every set below the
// header goes with it in the database, and every set below a line with the
// line, so deleting sends one call for the header or the line alone.
//
// The invoice posts below the document: its procedures write the stock and
// account movements (documents/invoices/db/FaturaPostings.h), so that every
// path storing invoices posts alike. What the save adds after the rows is the
// received e-invoice's link and the ledger voucher.
class TFaturaKind : public TDocumentKind {
public:
    // The header's sets, in the order of the declaration (the lines' place
    // is LineIndex()).
    enum THeaderSet { hsAdres = 0, hsLines = 1, hsMasraf = 2, hsModel = 3, hsTalep = 4 };
    // The sets of a stock line and of a model line.
    enum TLineSet { lsSeri = 0, lsMasraf = 1, lsKunye = 2 };
    enum TModelSet { msStok = 0 };

    explicit TFaturaKind(int AHareketTipID);
    int HareketTipID() const { return fHareketTipID; }

protected:
    void Calculate(TDocument &ADocument) const override;
    // The e-invoice link, then the ledger voucher when MUHASEBE is "1".
    void WritePostings(TConnection &AConn, const TDocument &ADocument) const override;

private:
    // The kind's movement type, or the document's for the kind of type 0.
    int HareketTipOf(const TDocument &ADocument) const;
    int fHareketTipID;
};

// Whether an invoice of the movement type makes a ledger voucher: purchases,
// sales and their returns and the instalment sale, never the POS invoices.
bool FaturaPostsToLedger(int AHareketTipID);

// The kind of the invoices of one movement type (1, 2, 3, 4, 36, 37, 75),
// one object per type, shared. Type 0 is the kind of a form that switches
// between a sale and a return (the quick-sale invoice): its invoices carry
// the movement type the form put into the document.
const TFaturaKind &FaturaKind(int AHareketTipID);
