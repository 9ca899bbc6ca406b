#pragma once
#include "core/db/Schema.h"

#include <QString>
#include <vector>

class TProcCatalogue;

// An amount of a trade document's table: 21 digits, 6 after the point. One
// the save always sends is required; the rest default to 0.
TColumnDef TradeAmount(const char *AName, bool ANotNull = false);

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
