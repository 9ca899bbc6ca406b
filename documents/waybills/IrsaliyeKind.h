#pragma once
#include "core/document/Document.h"
#include "documents/common/LineArithmetic.h"

// The waybill as a document: the header of TBL_IRSALIYE_MAIN, the stock
// lines with their serial numbers, the model lines with their variant rows
// and the link to the request it was made from, in the order the save writes
// them. Every set below the header goes with it in the database and every
// set below a line with the line, so a delete sends one call for the header
// or the line alone.
//
// A waybill posts nothing: no stock, account or ledger movement, whatever
// MUHASEBE says. The balances count the invoice made from it; the stock
// card's waybill page counts the waybill instead (IrsaliyeReport.h).
//
// Its status is the database's: a new waybill is sent without one and
// stored open; the invoice made from it closes it by its conversion link.
class TIrsaliyeKind : public TDocumentKind {
public:
    // The header's sets, in the order of the declaration.
    enum THeaderSet { hsLines = 0, hsModel = 1, hsTalep = 2 };
    enum TLineSet { lsSeri = 0 };
    enum TModelSet { msStok = 0 };

    explicit TIrsaliyeKind(int AHareketTipID);
    int HareketTipID() const { return fHareketTipID; }

protected:
    // The header's values that follow from the lines: the movement type, the
    // currency total as the exact sum of the lines' and the total in words.
    // The lines' own arithmetic is the form's (the waybill column map).
    void Calculate(TDocument &ADocument) const override;

private:
    int fHareketTipID;
};

// The waybill's "KDV Dahil" as stored: ISKDVDAHIL holds the position of the
// choice "Evet", "Hayır", so true means the prices do NOT include VAT; the
// load reads it back the same way. The line arithmetic takes IrsaliyeKDVDahil;
// every pricing procedure's "@ISKDVDAHIL" (true: prices include VAT) takes
// IrsaliyePricesIncludeVat, and a conversion into an invoice (whose header
// stores true for "Evet") takes it too.
TKDVDahil IrsaliyeKDVDahil(bool AStoredIsKDVDahil);
bool IrsaliyePricesIncludeVat(bool AStoredIsKDVDahil);
// The stored flag for a choice index of "Evet" (0), "Hayır" (1).
bool IrsaliyeStoredKDVDahil(int AItemIndex);

// The return request the waybill settles (the order fulfilment report's
// purchase return waybill): the request's ID and its kind, "I" for a waybill
// request, anything else for an invoice request. Empty: none.
struct TIrsaliyeIade {
    qint64 TalepID = 0;
    QString BelgeTip;
};

// Saves the waybill through the document model in one transaction: header,
// lines and serial numbers, model lines and variants, the conversion links
// (a stored waybill's deleted first), the request link, the return request's
// mark and the change-log row (with a form ID in AAccess). A failure at any
// step leaves nothing. AAccess.AfterWrite, when set, runs after the mark.
TDocument::TSaveOutcome SaveIrsaliye(TDocument &ADocument, TConnection &AConn,
                                     TDocumentAccess AAccess, TPrompt &APrompt,
                                     const TIrsaliyeIade &AIade = {});

// The status-only road of the save: the stored waybill's DURUMU, change date
// and change user, for the version the document was loaded with, and the
// change-log row (with a form ID), in one transaction. A refusal or failure
// is shown ("Durum Bilgisi Değiştirilemedi.!") and changes nothing; on
// success the document is loaded again.
bool SaveIrsaliyeDurumu(TDocument &ADocument, TConnection &AConn, const QString &ADurumu,
                        int AFormID, TPrompt &APrompt);

// The kind of the purchase (7), sales (8), purchase return (9) and sales
// return (10) waybill, one object per type, shared.
const TIrsaliyeKind &IrsaliyeKind(int AHareketTipID);
