#pragma once
#include "core/text/Decimal.h"
#include <QDate>
#include <QString>
#include <QStringList>

class TProcContext;

// The reads behind the stock pop-ups (monthly balances, prices and quantities,
// prices per price type, balances per warehouse, purchase costs), the unit
// update of a stock and the stock-account link table with its procedures.
void RegisterStokPopupDatabase();

// A date parameter the reports take as text in the short date format (or as a
// date); refused in the program's words when it names no day.
QDate ReportTextDate(const TProcContext &ctx, const QString &name);

// A price with the VAT rate added or taken out, to the six decimals of a
// price column, halves away from zero (a rate of -100 takes nothing out).
TDecimal PriceWithVat(const TDecimal &APrice, const TDecimal &AVat);
TDecimal PriceWithoutVat(const TDecimal &APrice, const TDecimal &AVat);

// The columns of the cost detail's report ("SP_STOK_MALIYET_REPORT;1"), in
// order; HAREKETTIPID says which movement type a row comes from.
const QStringList &StokMaliyetColumns();
