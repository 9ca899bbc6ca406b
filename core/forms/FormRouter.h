#pragma once
#include <QChar>
#include <QString>
#include <vector>

// Report and list forms open the card of an entity or the entry form of the
// document behind a row through these routers. The forms belong to their own
// folders and reach the routers only through the form registry; a form the
// program has not registered opens nothing.

// One card: the one-letter type a report row carries, and its form.
struct TDefinitionRoute {
    QChar Type;
    QString FormName; // the class is "T" + FormName
    QString Caption;
};

// One kind of document: its movement type and its entry form. For receipts
// the ID a row carries is that of a receipt line; the document is the line's
// BELGEID in ReceiptDetailTable.
struct TDocumentRoute {
    int HareketTipID;
    QString FormName; // the class is "T" + FormName
    QString Caption;
    QString ReceiptDetailTable; // empty: the row carries the document's own ID
};

const std::vector<TDefinitionRoute> &DefinitionRoutes();
const std::vector<TDocumentRoute> &DocumentRoutes();
// The route of a type; nullptr when the type opens nothing.
const TDefinitionRoute *DefinitionRouteOf(QChar AType);
const TDocumentRoute *DocumentRouteOf(int AHareketTipID);

// The movement type as a report row gives it: text that is no number counts as 0.
int HareketTipOf(const QString &AHareketTipID);

// Opens (or brings to the front) the card for the type and moves it to the
// record AID; for "M" AID is the ledger account code. Refused with a warning
// without the browse right on the form. True when a form was shown.
bool OpenDefinitionForm(QChar AType, const QString &AID);
// Opens (or brings to the front) the entry form of the movement type and loads
// the document ABelgeID (for receipts: the document of the receipt line
// ABelgeID). Refused with a warning without the browse right on the form. True
// when a form was shown.
bool OpenDocumentForm(const QString &AHareketTipID, const QString &ABelgeID);
