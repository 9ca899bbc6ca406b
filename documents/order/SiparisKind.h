#pragma once
#include "core/document/Document.h"
#include "documents/common/LineArithmetic.h"

#include <QHash>

// The order as a document: the header of TBL_SIPARIS_MAIN, the stock lines
// (each with the head-office warehouse's approved quantity when it was filled
// from that report), the request link and the model lines with their variant
// rows, in the order the save writes them. Every set below the header goes
// with it in the database and every set below a line with the line, so a
// delete sends one call for the header or the line alone.
//
// An order posts nothing: no stock, account or ledger movement. The stock
// balances a line shows are read from the movements at each load.
class TSiparisKind : public TDocumentKind {
public:
    // The header's sets, in the order of the declaration.
    enum THeaderSet { hsLines = 0, hsTalep = 1, hsModel = 2 };
    enum TLineSet { lsFark = 0 };
    enum TModelSet { msStok = 0 };

    explicit TSiparisKind(int AHareketTipID);
    int HareketTipID() const { return fHareketTipID; }

    // The document's values the line arithmetic reads, from the header.
    static TDocumentValues DocumentValues(const TDocument &ADocument);

protected:
    // Each stock line takes the order's warehouse and is priced and totalled
    // again by the order's arithmetic, each model line by the model grid's;
    // the header's totals come from the stock lines.
    void Calculate(TDocument &ADocument) const override;

private:
    int fHareketTipID;
};

// The order's "KDV Dahil" as stored: ISKDVDAHIL holds the position of the
// choice "Evet", "Hayır", so true means the prices do NOT include VAT. The
// invoice conversion and the order list read it so; the price checks and the
// last-cost reads take the other reading (true for "Evet") and are given
// SiparisPricesIncludeVat's answer.
TKDVDahil SiparisKDVDahil(bool AStoredIsKDVDahil);
bool SiparisPricesIncludeVat(bool AStoredIsKDVDahil);

// Where the order's line and model grids keep each field of a line: the
// grid position (the arithmetic's column map, TLineColumns::Order()) and the
// line's column. Positions the save does not store name columns the table
// does not have (TUTAR, MALIYETFARKI, ILKFIYAT): the lines hold them unsaved.
const QHash<int, QString> &SiparisLineFields();
const QHash<int, QString> &SiparisModelFields();

// The kind of the purchase (5) or the sales order (6), one object per type.
const TSiparisKind &SiparisKind(int AHareketTipID);
