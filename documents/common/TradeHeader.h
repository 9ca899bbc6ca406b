#pragma once
#include <QString>

class TDocumentKind;
class TDocumentSet;

// The header every trade document (invoice, order, waybill) begins with:
// the code, the account with its address and contact, the dates, the
// movement type, the warehouse, currency, price type, cost centre and
// salesman, VAT inclusion, payment kind and sales type, with their captions
// and the header's failure text, declared on the family's kind.
void DeclareTradeHeader(TDocumentKind &AKind);

// What the header's list reads beside its own columns: the names of the
// account (code, name, tax office and number), address, contact, price type,
// warehouse, cost centre, currency and salesman, by left joins (a name that
// is gone leaves the document), for the header read as AAlias.
QString TradeHeaderNameColumns();
QString TradeHeaderNameJoins(const QString &AAlias);

// The fields of a trade document's stock or model line (waybill, order) in
// the order the save sends them, as TradeLineColumns declares them: the item
// (AItemColumn with its caption) to the total, AAfterTotals' fields, then the
// discounts. Rows without an item or with no quantity are no lines.
void DeclareTradeLineFields(TDocumentSet &ASet, const char *AItemColumn,
                            const QString &AItemCaption,
                            void (*AAfterTotals)(TDocumentSet &) = nullptr);
