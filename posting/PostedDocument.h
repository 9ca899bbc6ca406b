#pragma once
#include "core/document/Document.h"
#include "posting/Postings.h"

// A document kind whose save posts to the ledger: the family writes Post, the
// ledger replaces the document's movements with what it collects, inside the
// save's transaction, and removes them with the document.
class TPostedDocumentKind : public TDocumentKind {
public:
    using TDocumentKind::TDocumentKind;

    // The postings of the saved document (its lines have their IDs).
    virtual void Post(const TDocument &ADocument, TPostings &APostings) const = 0;

    void WritePostings(TConnection &AConn, const TDocument &ADocument) const final;
    void RemovePostings(TConnection &AConn, const TDocument &ADocument) const final;

protected:
    // Rows that name the document already: its first movement type, ID,
    // code and date; a line's with its ID and, for stock, its STOKID.
    TStokHareketRow StockMovement(const TDocument &ADocument, const TDocumentRow &ALine) const;
    TCariHareketRow AccountMovement(const TDocument &ADocument,
                                    const TDocumentRow *ALine = nullptr) const;
    TParaHareketRow MoneyMovement(const TDocument &ADocument,
                                  const TDocumentRow *ALine = nullptr) const;
};
