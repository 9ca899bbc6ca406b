/*
 * Connects a document's save and removal to the posting ledger. On a save, Post fills an empty
 * TPostings and ReplacePostings swaps the document's earlier movements for it. The three row
 * builders serve Post: they fill in only what identifies the document, and the amounts are left to
 * the family.
 */
#include "posting/PostedDocument.h"

namespace {
// A kind without movement types gives 0, as front() must not be called on an empty vector.
int FirstType(const TDocumentKind &AKind) {
    return AKind.MovementTypes().empty() ? 0 : AKind.MovementTypes().front();
}

QString CodeOf(const TDocument &ADocument) {
    const QString &column = ADocument.Kind().CodeColumn();
    return column.isEmpty() ? QString() : ADocument.Text(column);
}

QDateTime DateOf(const TDocument &ADocument) {
    const QString &column = ADocument.Kind().DateColumn();
    return column.isEmpty() ? QDateTime() : ADocument.Date(column).startOfDay();
}
} // namespace

void TPostedDocumentKind::WritePostings(TConnection &AConn, const TDocument &ADocument) const {
    TPostings postings;
    Post(ADocument, postings);
    // Old movements are found by MovementTypes and the document's ID. A row that Post gives a type
    // outside that list would survive the next save and be doubled.
    ReplacePostings(AConn, MovementTypes(), ADocument.ID(), postings);
}

// The body needs its leading :: because this method hides the ledger function of the same name.
void TPostedDocumentKind::RemovePostings(TConnection &AConn, const TDocument &ADocument) const {
    ::RemovePostings(AConn, MovementTypes(), ADocument.ID());
}

TStokHareketRow TPostedDocumentKind::StockMovement(const TDocument &ADocument,
                                                   const TDocumentRow &ALine) const {
    TStokHareketRow r;
    r.HareketTipID = FirstType(*this);
    r.BelgeID = ADocument.ID();
    r.DetayID = ALine.ID();
    r.BelgeKodu = CodeOf(ADocument);
    r.Tarih = DateOf(ADocument);
    r.StokID = ALine.Id(QStringLiteral("STOKID"));
    return r;
}

TCariHareketRow TPostedDocumentKind::AccountMovement(const TDocument &ADocument,
                                                     const TDocumentRow *ALine) const {
    TCariHareketRow r;
    r.HareketTipID = FirstType(*this);
    r.BelgeID = ADocument.ID();
    if (ALine)
        r.DetayID = ALine->ID();
    r.BelgeKodu = CodeOf(ADocument);
    r.BelgeTarihi = DateOf(ADocument);
    r.CariID = ADocument.Id(QStringLiteral("CARIID"));
    return r;
}

TParaHareketRow TPostedDocumentKind::MoneyMovement(const TDocument &ADocument,
                                                   const TDocumentRow *ALine) const {
    TParaHareketRow r;
    r.HareketTipID = FirstType(*this);
    r.BelgeID = ADocument.ID();
    if (ALine)
        r.DetayID = ALine->ID();
    r.BelgeKodu = CodeOf(ADocument);
    r.BelgeTarihi = DateOf(ADocument);
    return r;
}
