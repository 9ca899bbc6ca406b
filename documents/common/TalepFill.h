#pragma once
#include "core/session/Records.h"
#include "core/text/Decimal.h"

#include <QString>
#include <QVariant>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class TConnection;
class TDataSet;
class TFillRows;
struct TDonusumColumns;
struct THeaderValue;

// A request turned into a document: which lines the document gets, as plain
// code over the request's rows, so that what each request line becomes is
// the same with a window and without one. The form enters each line as its
// line entry enters a stock (the unit handed in first, the quantity written
// before, the terms written over the entered line after), and saves nothing.

// One line a request transfer enters.
struct TTalepSatiri {
    qint64 StokID = 0;
    // The request's unit (ID, multiplier, name), handed to the line entry.
    TBirim Birim{0, TDecimal(1), QString(), TDecimal()};
    // Written before the stock is entered (the line entry keeps it); none:
    // the entry's own.
    std::optional<TDecimal> Miktar;
    std::optional<TDecimal> Fiyat;
    // The terms of the order the line answers, written over the entered
    // line: the price (none keeps the entry's), the six discounts and the
    // other discount columns, the currency (none keeps the entry's) and the
    // cost price (none leaves it).
    bool Kosullar = false;
    std::optional<TDecimal> SiparisFiyati;
    std::array<TDecimal, 6> Isk;
    TDecimal MalFazIsk, IskTutar, HariciIskYuzde, HariciIskTutar, UrunIskTutar, AltIskTutar;
    std::optional<QString> DovizID;
    TDecimal DovizKuru;
    std::optional<TDecimal> MaliyetFiyati;
    // The first discount alone (the purchase order's), written after entry.
    std::optional<TDecimal> Isk1;
};

// The invoice request lines ("SP_FATURA_TALEP_DETAY_LIST;1") an invoice of
// the movement type takes: every line with FATURAMIKTARI above 0, in order.
// The sales invoice writes the quantity and the request's price; the
// purchase return invoice the quantity; the purchase invoice the quantity
// less the free goods, and, for a line that answers an order (SIPARISID 1
// or more), the order's terms.
std::vector<TTalepSatiri> FaturaTalepSatirlari(const TDataSet &ALines, int AHareketTipID);

// The waybill request lines ("SP_IRSALIYE_TALEP_DETAY_LIST;1") a waybill
// takes. A request that answers orders gives the lines of the orders
// (AOrderLines, "SP_SIPARIS_DETAY_LIST;1" of its orders, in their order),
// each with what the request scanned of its stock and earlier order lines
// left (TStokMiktarList.StokKontrol of the request's quantities), the order
// line's price and terms; order lines that receive nothing are left out. A
// request without orders (AOrderLines null) gives one line per request line
// with a quantity above 0, less its free goods, with its order's terms when
// it answers one.
std::vector<TTalepSatiri> IrsaliyeTalepSatirlari(const TDataSet &ALines,
                                                 const TDataSet *AOrderLines);

// The order request lines ("SP_SIPARIS_TALEP_DETAY_LIST;1"): every line,
// whatever its quantity, with its first discount.
std::vector<TTalepSatiri> SiparisTalepSatirlari(const TDataSet &ALines);

// What is written over the entered line ARow of ARows (the columns of the
// target in AColumns): the terms of the order, numbers as plain decimal
// text, the cost price as "0,.###0". Nothing for a line without terms.
void WriteTalepKosullari(const TTalepSatiri &ALine, const TDonusumColumns &AColumns,
                         TFillRows &ARows, int ARow);

// A request's header (the first row of its family's "..._MAIN_LIST;1") as
// the document made from it takes it: the code, the account, the date into
// both dates, the warehouse and the note, then the account's first address
// ("SP_CARI_ADRES_LIST;1") and the warehouse's cost centre
// ("SP_DEPO_MAIN_LIST;1"), each left empty where there is none. Price type,
// currency and rate stay as the document's new record set them.
std::vector<THeaderValue> TalepHeaderValues(TConnection &AConn, const TDataSet &AHeader);

// The rows of the first result of a procedure called with the parameters
// given (the others left to their defaults).
TDataSet ReadRows(TConnection &AConn, const char *AProcedure,
                  std::initializer_list<std::pair<const char *, QVariant>> AParams);
