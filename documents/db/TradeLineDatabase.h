#pragma once
#include "core/db/Schema.h"

#include <QString>
#include <vector>

class TProcCatalogue;

// An amount of a trade document's table: 21 digits, 6 after the point. One
// the save always sends is required; the rest default to 0.
TColumnDef TradeAmount(const char *AName, bool ANotNull = false);

// The first columns of a trade document's header (waybill, order), in the
// order the save sends their parameters: the code, the account with its
// address and contact, the dates, the movement type, warehouse, currency,
// price type, cost centre and salesman, "KDV Dahil" (true: the prices do NOT
// include VAT, the choice's position), the payment kind, the sales type and
// the status (open unless the save says otherwise).
std::vector<TColumnDef> TradeHeaderColumns();

// The columns of a trade document's stock or model line (waybill, order),
// in the order the save sends their parameters: the document, the item
// (AItemColumn: STOKID or MODELID), quantity, unit, price, VAT, due days,
// number, salesman, currency and the amounts up to the total, then
// AAfterTotals, then the six discounts, the free goods and the discount
// amounts.
std::vector<TColumnDef> TradeLineColumns(const char *AItemColumn,
                                         const std::vector<TColumnDef> &AAfterTotals = {});

// The values such a line is not stored without, with their refusals, on
// "SP_" + AStem + "_INSERT;1" and "_UPDATE;1".
void RequireTradeLineValues(TProcCatalogue &ACat, const QString &AStem, const char *AItemParam,
                            const char *AItemText);

// A trade document's tables (waybill, order): the header, the stock lines,
// the model lines, their variant rows and the request link, with the link's
// kind column (SIPTYPE, IRSTYPE) and what a refused delete names.
struct TTradeDocumentTables {
    QString Main, Detay, ModelDetay, ModelStok, TalepDonusum;
    const char *TalepKind;
    const char *Document, *Line, *ModelLine;
};
// Declares the variant rows and the request link (one link per document,
// request and kind, however often the document is saved again) and the
// references of all five: what the document names stays (a stock, an
// account or a warehouse in use cannot be deleted), everything below it goes
// with it.
void DeclareTradeDocumentTables(const TTradeDocumentTables &ATables);

class TDataSet;
class TProcContext;
// The header rows of a trade document's list procedure ("@ID", or
// "@HAREKETTIPID", or every one): the table's columns with the row version
// and the names beside its IDs (left joins: a name that is gone leaves the
// document), by ID.
TDataSet TradeHeaderRows(TProcContext &ACtx, const QString &ATable);
