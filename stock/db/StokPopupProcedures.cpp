/*
 * Builds the figures behind a stock's pop-up reports from TBL_STOK_HAREKET and registers them as
 * catalogue procedures, together with the stock-to-CARI link table and the update of a stock's
 * units. A report reads its rows through the context's connection, sums or prices them in
 * TDecimal, and hands finished data sets back through AddResult. Tables that may be undeclared,
 * such as warehouses, VAT rates or price types, are tested or joined optionally, so a report then
 * gives blank names, zero rates or fewer rows. RegisterStokPopupDatabase registers the movements
 * first, because the reports query them.
 */
#include "stock/db/StokPopupProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"
#include "stock/db/StokHareketDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <set>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;
using ProcParams::P;
using ProcParams::Required;

// The schema calls use this constant, but the SQL of the list and delete procedures spells the
// table name out, so a rename has to change both.
const QString kLinkTable = QStringLiteral("TBL_CARI_STOK");

// Movement types by their role in the monthly figures.
const std::set<int> kPurchaseReturnTypes{3, 9};
// No type stands in both return sets, so MonthlyReport can test one after the other without the
// order mattering.
const std::set<int> kSalesReturnTypes{4, 10, 37};
const std::set<int> kPurchaseInvoiceTypes{1};
const std::set<int> kSalesInvoiceTypes{2, 36};

// Turns a missing, zero or negative id into a null variant, which StockMovements reads as "no
// warehouse filter". A caller may therefore send 0 for every warehouse.
QVariant OptionalId(const TProcContext &ctx, const QString &name) {
    return ctx.IsNull(name) || ctx.Int64(name) <= 0 ? QVariant() : QVariant(ctx.Int64(name));
}

// The movements of one stock (optionally of one warehouse), oldest first.
TDataSet StockMovements(TConnection &conn, qint64 stokId, const QVariant &depoId) {
    // A condition and its bind are added together, because the placeholders are filled by
    // position.
    QString sql = QStringLiteral("SELECT H.* FROM TBL_STOK_HAREKET H WHERE H.STOKID = ?");
    std::vector<QVariant> binds{stokId};
    if (!depoId.isNull()) {
        sql += QStringLiteral(" AND H.DEPOID = ?");
        binds.push_back(depoId);
    }
    // The ID settles the order of movements that carry the same TARIH, so the result is the same
    // on every run.
    return QueryToDataSet(conn, sql + QStringLiteral(" ORDER BY H.TARIH, H.ID"), binds);
}

// Month by month: entries, issues and both kinds of returns, with the running
// balance; amounts first, then quantities.
void MonthlyReport(TProcContext &ctx) {
    // Both result sets are built from this single read, so amounts and quantities describe the
    // same movements.
    const TDataSet all = StockMovements(ctx.Conn, ctx.Int64(QStringLiteral("@STOKID")),
                                        OptionalId(ctx, QStringLiteral("@DEPOID")));
    // The sums of one month. Returns are counted in addition to the entry and issue totals, not
    // taken out of them: a purchase return issuing 3 pieces raises both Out and PurchaseReturn by
    // 3.
    struct TMonth {
        TDecimal In, Out, InAmount, OutAmount;
        TDecimal PurchaseReturn, SalesReturn, PurchaseReturnAmount, SalesReturnAmount;
    };
    // Keyed by year and then month, so walking the map goes forward in time, which the running
    // balance depends on. A month without movements gets no key and so no row.
    std::map<std::pair<int, int>, TMonth> months;
    for (int i = 0; i < all.RecordCount(); ++i) {
        const QDate day = all.Value(i, QStringLiteral("TARIH")).AsDateTime().date();
        // The first movement of a month creates its entry, with the sums at zero.
        TMonth &m = months[{day.year(), day.month()}];
        const TDecimal in = all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal();
        const TDecimal out = all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        const TDecimal amount = all.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        const int type = all.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger();
        // The amount goes to one side only: to the entries when the row has an entry quantity,
        // otherwise to the issues. A row with entry 0, issue 3 and amount 30 adds 30 to OutAmount;
        // a row with neither quantity also lands there.
        m.In += in;
        m.Out += out;
        (!in.IsZero() ? m.InAmount : m.OutAmount) += amount;
        // Adding both quantities takes the returned pieces from whichever column the row fills, so
        // the report need not know on which side a return type is booked.
        if (kPurchaseReturnTypes.count(type)) {
            m.PurchaseReturn += in + out;
            m.PurchaseReturnAmount += amount;
        } else if (kSalesReturnTypes.count(type)) {
            m.SalesReturn += in + out;
            m.SalesReturnAmount += amount;
        }
    }
    // Makes one result set from the months. Both sets share their layout except for the two return
    // columns, whose names say whether they hold amounts or quantities.
    auto monthSet = [&](bool byAmount) {
        TDataSet set(
            {QStringLiteral("AYACIKLAMA"), QStringLiteral("GIREN"), QStringLiteral("CIKAN"),
             QStringLiteral("FARK"), QStringLiteral("BAKIYE"),
             byAmount ? QStringLiteral("ALISIADETUTAR") : QStringLiteral("ALISIADEMIKTAR"),
             byAmount ? QStringLiteral("SATISIADETUTAR") : QStringLiteral("SATISIADEMIKTAR"),
             QStringLiteral("AY"), QStringLiteral("YIL")});
        // Starts at zero in each set, so amounts and quantities are never mixed. With 10 in and 4
        // out, then 2 in and 5 out, BAKIYE reads 6 and then 3.
        TDecimal running;
        for (const auto &[key, m] : months) {
            const TDecimal in = byAmount ? m.InAmount : m.In;
            const TDecimal out = byAmount ? m.OutAmount : m.Out;
            running += in - out;
            // The key holds the year first, but the caption shows the month first, padded to two
            // digits: March of 2024 reads "03 - 2024". AY and YIL repeat both as plain numbers.
            set.AddRow(
                {QStringLiteral("%1 - %2").arg(key.second, 2, 10, QLatin1Char('0')).arg(key.first),
                 QVariant::fromValue(in), QVariant::fromValue(out), QVariant::fromValue(in - out),
                 QVariant::fromValue(running),
                 QVariant::fromValue(byAmount ? m.PurchaseReturnAmount : m.PurchaseReturn),
                 QVariant::fromValue(byAmount ? m.SalesReturnAmount : m.SalesReturn), key.second,
                 key.first});
        }
        return set;
    };
    ctx.AddResult(monthSet(true));
    ctx.AddResult(monthSet(false));
}

// Quantities bought and sold at each unit price (invoices only), one set per side.
void PriceQuantityReport(TProcContext &ctx) {
    // Each side reads the movements anew, because purchases and sales may be limited to different
    // warehouses.
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // "types" picks the invoices of one side and "entering" the quantity column that belongs to
    // them; the two must agree, or the quantities come from the wrong column.
    auto side = [&](const std::set<int> &types, const QVariant &depoId, bool entering) {
        const TDataSet all = StockMovements(ctx.Conn, stokId, depoId);
        // Keyed by value: 2.5 and 2.50 are one price.
        std::map<TDecimal, TDecimal> byPrice;
        for (int i = 0; i < all.RecordCount(); ++i) {
            if (!types.count(all.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger()))
                continue;
            // Lines at the same price add up: 5 pieces at 2.50 and 3 at 2.5 give one row of 8.
            byPrice[all.Value(i, QStringLiteral("FIYAT")).AsDecimal()] +=
                all.Value(i,
                          entering ? QStringLiteral("GIRENMIKTAR") : QStringLiteral("CIKANMIKTAR"))
                    .AsDecimal();
        }
        // The map is ordered by price, so the rows come from the cheapest to the dearest.
        TDataSet set({QStringLiteral("BIRIMFIYATI"), QStringLiteral("MIKTAR")});
        for (const auto &[price, qty] : byPrice)
            set.AddRow({QVariant::fromValue(price), QVariant::fromValue(qty)});
        return set;
    };
    // Purchases come first and sales second. Both sets have the same column names, so only their
    // order tells a reader which is which.
    ctx.AddResult(
        side(kPurchaseInvoiceTypes, OptionalId(ctx, QStringLiteral("@ALISDEPOID")), true));
    ctx.AddResult(side(kSalesInvoiceTypes, OptionalId(ctx, QStringLiteral("@SATISDEPOID")), false));
}

// The VAT rate of a stock as a percentage, from its retail or its wholesale rate. The result is 0
// when the rates' table is not there, and also when the inner join finds no rate for the stock.
TDecimal VatRateOf(TConnection &conn, qint64 stokId, bool retail) {
    if (!HasTable(QStringLiteral("TBL_KDV_MAIN")))
        return {};
    const TDataSet vat = QueryToDataSet(
        conn,
        retail ? QStringLiteral("SELECT K.KDV FROM TBL_STOK_MAIN S JOIN TBL_KDV_MAIN K "
                                "ON K.ID = S.PERAKENDEKDVID WHERE S.ID = ?")
               : QStringLiteral("SELECT K.KDV FROM TBL_STOK_MAIN S JOIN TBL_KDV_MAIN K "
                                "ON K.ID = S.TOPTANKDVID WHERE S.ID = ?"),
        {stokId});
    return vat.IsEmpty() ? TDecimal() : vat.Value(0, QStringLiteral("KDV")).AsDecimal();
}

// The unit price of the newest purchase invoice line, in whatever warehouse; of several lines with
// the same TARIH the one with the highest ID counts. Without a purchase the result is 0, which
// PriceProfitList treats as "no cost known".
TDecimal LastPurchasePrice(TConnection &conn, qint64 stokId) {
    const TDataSet last = QueryToDataSet(
        conn,
        QStringLiteral("SELECT FIYAT FROM TBL_STOK_HAREKET WHERE STOKID = ? AND HAREKETTIPID = ? "
                       "ORDER BY TARIH DESC, ID DESC LIMIT 1"),
        {stokId, HareketTip::AlisFaturasi});
    return last.IsEmpty() ? TDecimal() : last.Value(0, QStringLiteral("FIYAT")).AsDecimal();
}

// A price with the VAT rate added or taken out, to the six decimals of a price
// column, halves away from zero.
constexpr int kPriceDecimals = 6;
// The rate is a percentage: 100 at 18 gives 100 * 118 / 100 = 118. If the division yields no
// value, the price comes back unchanged.
TDecimal WithVat(const TDecimal &APrice, const TDecimal &AVat) {
    return TDecimal::Divide(APrice * (TDecimal(100) + AVat), TDecimal(100), kPriceDecimals)
        .value_or(APrice);
}
// The reverse of WithVat: 118 at 18 gives 118 * 100 / 118 = 100. Multiplying before dividing
// leaves a single rounding at the end.
TDecimal WithoutVat(const TDecimal &APrice, const TDecimal &AVat) {
    const auto excl =
        TDecimal::Divide(APrice * TDecimal(100), TDecimal(100) + AVat, kPriceDecimals);
    return excl ? *excl : APrice; // a rate of -100 takes nothing out
}
// Wraps a decimal as a cell of a result row.
QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The prices of a stock beside its cost: the first row (TIP 1) is the cost, the
// given price or, when none is given, the last purchase price; then the stock's
// price of every price type (TIP 2 for sales types, 3 for purchase types) with
// its profit over that cost. "@ISKDVDAHIL" says whether the given price
// includes VAT; "@TIP" "A" takes the wholesale VAT rate, "B" the retail rate.
void PriceProfitList(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // Only "B", in either case and with blanks around it, selects the retail rate; every other
    // value falls to the wholesale rate.
    const bool retail = ctx.Str(QStringLiteral("@TIP")).trimmed().toUpper() == QLatin1String("B");
    const TDecimal vat = VatRateOf(ctx.Conn, stokId, retail);
    TDecimal cost = ctx.Decimal(QStringLiteral("@FIYAT"));
    const TDecimal zero;
    // Only a given price has its VAT taken out: 120 at a rate of 20 becomes a cost of 100. This
    // stands before the fallback below, so the last purchase price is used as it was stored, as a
    // price without VAT.
    if (cost > zero && ctx.Bool(QStringLiteral("@ISKDVDAHIL")))
        cost = WithoutVat(cost, vat);
    // A negative price counts as not given, just like 0.
    if (cost <= zero)
        cost = LastPurchasePrice(ctx.Conn, stokId);
    TDataSet set({QStringLiteral("FIYATTIPI"), QStringLiteral("KDVHARIC"),
                  QStringLiteral("KDVDAHIL"), QStringLiteral("KARYUZDE"), QStringLiteral("TIP")});
    // The cost row is added even when the cost is 0, so the result has its first row in every
    // case.
    set.AddRow({QStringLiteral("MALİYET"), V(cost), V(WithVat(cost, vat)), V(zero), 1});
    // The price rows need both tables; if either is missing, the result is the cost row alone.
    if (HasTable(QStringLiteral("TBL_STOK_FIYAT")) && HasTable(QStringLiteral("TBL_FIYAT_TIP"))) {
        const TDataSet prices = QueryToDataSet(
            ctx.Conn,
            QStringLiteral(
                "SELECT T.ACIKLAMA, T.KDVDURUMU, T.ALISSATIS, F.FIYAT FROM TBL_STOK_FIYAT F "
                "JOIN TBL_FIYAT_TIP T ON T.ID = F.FIYATTIPID WHERE F.STOKID = ? "
                "ORDER BY T.ID"),
            {stokId});
        for (int i = 0; i < prices.RecordCount(); ++i) {
            const TDecimal price = prices.Value(i, QStringLiteral("FIYAT")).AsDecimal();
            // KDVDURUMU "D" marks a price type whose prices already contain VAT; other values are
            // read as prices without it.
            const bool included =
                prices.Value(i, QStringLiteral("KDVDURUMU")).AsString() == QLatin1String("D");
            // Cost and price are compared without VAT, otherwise the tax would show up as profit.
            const TDecimal excl = included ? WithoutVat(price, vat) : price;
            // Profit as a percentage of the cost. With a cost of 100 and a price of 150 including
            // 20 percent VAT, the price without VAT is 125 and the profit 25. A cost of 0 would
            // leave nothing to divide by, so the profit is shown as 0.
            const TDecimal profit =
                cost > zero ? TDecimal::Divide((excl - cost) * TDecimal(100), cost, kPriceDecimals)
                                  .value_or(zero)
                            : zero;
            const bool purchase =
                prices.Value(i, QStringLiteral("ALISSATIS")).AsString() == QLatin1String("A");
            // Both price columns start from the price without VAT, so they relate to each other
            // the same way in every row, whichever way the price was stored.
            set.AddRow({prices.Value(i, QStringLiteral("ACIKLAMA")).AsString(), V(excl),
                        V(WithVat(excl, vat)), V(profit), purchase ? 3 : 2});
        }
    }
    ctx.AddResult(std::move(set));
}

// The stock's balance in each warehouse it has movements in.
void WarehouseBalances(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    const QString depo = QStringLiteral("TBL_DEPO_MAIN");
    // The warehouse name is grouped by only when its table exists, because alias D is not in the
    // query otherwise. Entries less issues are summed per warehouse, so one with 5 in and 5 out
    // still has a row, with balance 0.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT H.DEPOID, ") +
            ColumnOf(depo, QStringLiteral("D"), QStringLiteral("DEPOADI"),
                     QStringLiteral("DEPOADI")) +
            QStringLiteral(", S.ID AS STOKID, S.STOKKODU, S.STOKADI, S.FIYAT, "
                           "SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)) AS BAKIYE "
                           "FROM TBL_STOK_HAREKET H JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID") +
            JoinById(depo, QStringLiteral("D"), QStringLiteral("H.DEPOID")) +
            QStringLiteral(" WHERE H.STOKID = ? GROUP BY H.DEPOID, ") +
            (HasTable(depo) ? QStringLiteral("D.DEPOADI, ") : QString()) +
            QStringLiteral("S.ID, S.STOKKODU, S.STOKADI, S.FIYAT ORDER BY H.DEPOID"),
        {stokId});
    // The rows are copied into a set with its own column order, and price and balance are turned
    // into decimals on the way.
    TDataSet set({QStringLiteral("DEPOID"), QStringLiteral("DEPOADI"), QStringLiteral("FIYAT"),
                  QStringLiteral("BAKIYE"), QStringLiteral("STOKID"), QStringLiteral("STOKKODU"),
                  QStringLiteral("STOKADI")});
    for (int i = 0; i < rows.RecordCount(); ++i)
        set.AddRow({rows.Value(i, QStringLiteral("DEPOID")).Value(),
                    rows.Value(i, QStringLiteral("DEPOADI")).Value(),
                    V(rows.Value(i, QStringLiteral("FIYAT")).AsDecimal()),
                    V(rows.Value(i, QStringLiteral("BAKIYE")).AsDecimal()),
                    rows.Value(i, QStringLiteral("STOKID")).AsLargeInt(),
                    rows.Value(i, QStringLiteral("STOKKODU")).AsString(),
                    rows.Value(i, QStringLiteral("STOKADI")).AsString()});
    ctx.AddResult(std::move(set));
}

// The purchase lines of a stock in the period with what made up their cost. The
// movement rows carry quantity, price and amount; the line discounts and the
// other cost parts that the purchase documents keep are 0 here: the folder of
// those documents registers the report anew over this one, taking the rows of
// its own movement types from its lines (HAREKETTIPID says whose a row is).
void CostReport(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // An unreadable date raises an error here, before the movements are queried.
    const QDate first = ReportTextDate(ctx, QStringLiteral("@ILKTARIH"));
    const QDate last = ReportTextDate(ctx, QStringLiteral("@SONTARIH"));
    // One rate serves every row: the stock's present wholesale rate, not the rate at the time of
    // the purchase.
    const TDecimal vat = VatRateOf(ctx.Conn, stokId, false);
    // The period runs from midnight of the first day up to, but not including, midnight after the
    // last day, so a movement at 17:30 on the last day is still counted.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT H.*, ") +
            ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("BIRIM"),
                     QStringLiteral("BIRIM")) +
            QStringLiteral(" FROM TBL_STOK_HAREKET H JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID") +
            JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"),
                     QStringLiteral("S.BIRIMID")) +
            QStringLiteral(" WHERE H.STOKID = ? AND H.HAREKETTIPID IN (1, 35) AND H.TARIH >= ? "
                           "AND H.TARIH < ? ORDER BY H.TARIH, H.ID"),
        {stokId, QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0))});
    TDataSet set(StokMaliyetColumns());
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const TDecimal qty = rows.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal();
        const TDecimal price = rows.Value(i, QStringLiteral("FIYAT")).AsDecimal();
        const TDecimal amount = rows.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        // The cost of one piece is the line's amount over its quantity: 10 for 3 pieces gives
        // 3.333333. A line without quantity cannot be divided and takes its unit price instead.
        const TDecimal cost =
            qty.IsZero() ? price : TDecimal::Divide(amount, qty, kPriceDecimals).value_or(price);
        // Stands in each row for the discounts and other cost parts that movements do not carry,
        // so those columns hold the number 0 and not null.
        const QVariant none = V(TDecimal());
        // The values are matched to StokMaliyetColumns by position alone, so a column added or
        // moved there needs the same change here. CARIID and CARIADI stay null, and prices are
        // marked as excluding VAT.
        set.AddRow({rows.Value(i, QStringLiteral("BELGEID")).Value(),
                    QVariant(),
                    false,
                    rows.Value(i, QStringLiteral("TARIH")).AsDateTime(),
                    rows.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                    V(qty),
                    V(price),
                    rows.Value(i, QStringLiteral("BIRIM")).Value(),
                    QStringLiteral("Hariç"),
                    V(vat),
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    V(amount),
                    none,
                    none,
                    V(cost),
                    V(WithVat(cost, vat)),
                    V(price),
                    V(WithVat(price, vat)),
                    QVariant(),
                    rows.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger()});
    }
    ctx.AddResult(std::move(set));
}

// The three units of a stock. A second or third unit the caller leaves unset is
// taken away with its multiplier: the dialog sends every unit it shows.
void UnitUpdate(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // Gives a unit and its multiplier as a pair, so they are set or cleared together. With a null,
    // zero or negative unit the multiplier becomes 0, even if the caller sent one.
    auto unit = [&](const char *id, const char *factor) -> std::pair<QVariant, QVariant> {
        if (ctx.IsNull(QLatin1String(id)) || ctx.Int64(QLatin1String(id)) <= 0)
            return {QVariant(), QVariant(0.0)};
        return {ctx.Int64(QLatin1String(id)),
                QVariant::fromValue(ctx.Decimal(QLatin1String(factor)))};
    };
    const auto [id2, factor2] = unit("@BIRIMID2", "@BIRIMCARPAN2");
    const auto [id3, factor3] = unit("@BIRIMID3", "@BIRIMCARPAN3");
    // The first unit arrives as text, so a blank string has to be caught before the conversion and
    // is stored as null. It has no multiplier of its own.
    const QVariant id1 = ctx.IsNull(QStringLiteral("@BIRIMID")) ||
                                 ctx.Str(QStringLiteral("@BIRIMID")).trimmed().isEmpty()
                             ? QVariant()
                             : QVariant(ctx.Int64(QStringLiteral("@BIRIMID")));
    // Through the writer, so the row version counts up and the units are
    // checked against the declaration like every other write.
    const int n = TableWriter::Update(
        ctx.Conn, *TSchema::Company().Table(QStringLiteral("TBL_STOK_MAIN")), stokId,
        {{QStringLiteral("BIRIMID"), id1},
         {QStringLiteral("BIRIMID2"), id2},
         {QStringLiteral("BIRIMCARPAN2"), factor2},
         {QStringLiteral("BIRIMID3"), id3},
         {QStringLiteral("BIRIMCARPAN3"), factor3}});
    // No row changed means there is no stock with this id; the caller gets an error instead of a
    // silent success.
    if (n == 0)
        ctx.Raise(QStringLiteral("Stok bulunamadı."));
}

// Declares the links between stocks and CARI records, then the procedures that list, add, change
// and delete them.
void RegisterLinks(TProcCatalogue &cat) {
    // Neither index is unique, so the table itself accepts the same pair of stock and CARI more
    // than once.
    TSchema::Company().AddTable({kLinkTable,
                                 {C{QStringLiteral("STOKID"), T::Integer, 0, true},
                                  C{QStringLiteral("CARIID"), T::Integer, 0, true}},
                                 {TIndexDef{{QStringLiteral("STOKID")}, false},
                                  TIndexDef{{QStringLiteral("CARIID")}, false}}});
    // Declared with false where the special code targets pass true, so links are not carried off
    // together with a deleted stock. The same holds for the CARI reference below.
    TSchema::Company().AddReference({kLinkTable, QStringLiteral("STOKID"),
                                     QStringLiteral("TBL_STOK_MAIN"), false,
                                     QStringLiteral("Stok Satıcı Kodu")});
    TSchema::Company().AddReference({kLinkTable, QStringLiteral("CARIID"),
                                     QStringLiteral("TBL_CARI_MAIN"), false,
                                     QStringLiteral("Stok Satıcı Kodu")});
    // Looks the definition up at each call, so the procedures work from the declaration as it
    // stands at that moment and hold no copy of it.
    auto table = []() -> const TTableDef & { return *TSchema::Company().Table(kLinkTable); };
    const QString cari = QStringLiteral("TBL_CARI_MAIN");
    cat.Register(TProcDef{QStringLiteral("SP_CARI_STOK_LIST"),
                          {P("@STOKID", TParamType::Integer), P("@CARIID", TParamType::Integer)},
                          [cari](TProcContext &ctx) {
                              // The left join keeps a link in the list even when its stock is not
                              // found; its code and name are then null.
                              QString sql =
                                  QStringLiteral("SELECT X.ID, X.STOKID, X.CARIID, ") +
                                  ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIKODU"),
                                           QStringLiteral("CARIKODU")) +
                                  QStringLiteral(", ") +
                                  ColumnOf(cari, QStringLiteral("CR"), QStringLiteral("CARIADI"),
                                           QStringLiteral("CARIADI")) +
                                  QStringLiteral(", S.STOKKODU, S.STOKADI FROM TBL_CARI_STOK X "
                                                 "LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID") +
                                  JoinById(cari, QStringLiteral("CR"), QStringLiteral("X.CARIID")) +
                                  QStringLiteral(" WHERE 1 = 1");
                              std::vector<QVariant> binds;
                              // Both filters are optional and narrow the list together; with
                              // neither, every link is listed. The names come from this fixed
                              // pair, so building the column name into the SQL takes in no caller
                              // text.
                              for (const char *name : {"@STOKID", "@CARIID"}) {
                                  if (ctx.IsNull(QLatin1String(name)))
                                      continue;
                                  // Skipping the first character drops the "@": "@STOKID" becomes
                                  // the condition on X.STOKID.
                                  sql +=
                                      QStringLiteral(" AND X.%1 = ?").arg(QLatin1String(name + 1));
                                  binds.push_back(ctx.Int64(QLatin1String(name)));
                              }
                              ctx.Select(sql + QStringLiteral(" ORDER BY X.ID"), binds);
                          },
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_STOK_INSERT"),
        {Required("@CARIID", TParamType::Integer), Required("@STOKID", TParamType::Integer)},
        [table](TProcContext &ctx) {
            ctx.SetReturn(TableWriter::Insert(
                ctx.Conn, table(),
                {{QStringLiteral("CARIID"), ctx.Int64(QStringLiteral("@CARIID"))},
                 {QStringLiteral("STOKID"), ctx.Int64(QStringLiteral("@STOKID"))}}));
        }});
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_STOK_UPDATE"),
                 {Required("@ID", TParamType::Integer), Required("@CARIID", TParamType::Integer),
                  Required("@STOKID", TParamType::Integer)},
                 [table](TProcContext &ctx) {
                     TableWriter::UpdateRecord(
                         ctx.Conn, table(), ctx.Int64(QStringLiteral("@ID")),
                         {{QStringLiteral("CARIID"), ctx.Int64(QStringLiteral("@CARIID"))},
                          {QStringLiteral("STOKID"), ctx.Int64(QStringLiteral("@STOKID"))}});
                 }});
    // One link by "@ID", or every link of a stock by "@STOKID".
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_STOK_DELETE"),
        {P("@ID", TParamType::Integer), P("@STOKID", TParamType::Integer)},
        [](TProcContext &ctx) {
            // When both parameters are given, "@ID" wins and only that one link goes.
            const bool byId = !ctx.IsNull(QStringLiteral("@ID"));
            // Without either parameter there is nothing to choose the rows by, so the call is
            // refused before a statement runs.
            if (!byId && ctx.IsNull(QStringLiteral("@STOKID")))
                ctx.Raise(QStringLiteral("Silinecek bağlantı belirtilmedi."));
            QSqlQuery &q = ctx.Conn.Exec(
                byId ? QStringLiteral("DELETE FROM TBL_CARI_STOK WHERE ID = ?")
                     : QStringLiteral("DELETE FROM TBL_CARI_STOK WHERE STOKID = ?"),
                {byId ? ctx.Int64(QStringLiteral("@ID")) : ctx.Int64(QStringLiteral("@STOKID"))});
            // The count is read before the query is finished, while its result still belongs to
            // the delete.
            const int n = q.numRowsAffected();
            q.finish();
            // A missing single link is refused, but a stock without links is no error: deleting by
            // "@STOKID" then returns 0.
            if (byId && n == 0)
                TableWriter::RefuseMissingRecord(ctx.Int64(QStringLiteral("@ID")));
            ctx.SetReturn(n);
        }});
}
} // namespace

// The column order of the cost report, kept in one place so that every builder of the report can
// produce the same layout. The list is created at the first call and shared by reference
// afterwards.
const QStringList &StokMaliyetColumns() {
    static const QStringList columns{QStringLiteral("BELGEID"),
                                     QStringLiteral("CARIID"),
                                     QStringLiteral("ISKDVDAHIL"),
                                     QStringLiteral("BELGETARIHI"),
                                     QStringLiteral("BELGEKODU"),
                                     QStringLiteral("MIKTAR"),
                                     QStringLiteral("BIRIMFIYATI"),
                                     QStringLiteral("BIRIM"),
                                     QStringLiteral("KDVDURUMU"),
                                     QStringLiteral("KDV"),
                                     QStringLiteral("ISKONTO1"),
                                     QStringLiteral("ISKONTO2"),
                                     QStringLiteral("ISKONTO3"),
                                     QStringLiteral("ISKONTO4"),
                                     QStringLiteral("ISKONTO5"),
                                     QStringLiteral("ISKONTO6"),
                                     QStringLiteral("ISKONTOTUTAR"),
                                     QStringLiteral("HARICIISK"),
                                     QStringLiteral("HARICIISKTUTAR"),
                                     QStringLiteral("FATURAALTISKTUT"),
                                     QStringLiteral("TOPLAMTUTAR"),
                                     QStringLiteral("FIYATFARKTUTAR"),
                                     QStringLiteral("GERIDONUSUMTUTAR"),
                                     QStringLiteral("MALIYETFIYATI"),
                                     QStringLiteral("MALIYETFIYATIKDV"),
                                     QStringLiteral("SATINALMAFIYATI"),
                                     QStringLiteral("SATINALMAFIYATIKDV"),
                                     QStringLiteral("CARIADI"),
                                     QStringLiteral("HAREKETTIPID")};
    return columns;
}

// Opens the file's own VAT calculation to other code, so prices worked out elsewhere round exactly
// as they do in these reports.
TDecimal PriceWithVat(const TDecimal &APrice, const TDecimal &AVat) {
    return WithVat(APrice, AVat);
}

// The counterpart of PriceWithVat, with the same rounding; at a rate of -100 the price comes back
// unchanged.
TDecimal PriceWithoutVat(const TDecimal &APrice, const TDecimal &AVat) {
    return WithoutVat(APrice, AVat);
}

// Reads a report's date parameter, which may hold a real date or text as the user typed it. Text
// must follow the regional short date format; blank or unreadable text raises an error that quotes
// it.
QDate ReportTextDate(const TProcContext &ctx, const QString &name) {
    const QVariant v = ctx.Param(name);
    // A real date skips the text parsing, so it does not depend on the regional format. Any time
    // of day is dropped.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QDate d = QDate::fromString(v.toString().trimmed(), ShortDateFormat());
    if (!d.isValid())
        ctx.Raise(QStringLiteral("Tarih bilgisi geçersiz: ") + v.toString());
    return d;
}

void RegisterStokPopupDatabase() {
    // Other registrations may call this as well; only the first call does the work, so nothing is
    // declared twice.
    if (!FirstRegistration(&RegisterStokPopupDatabase))
        return;
    RegisterStokHareketDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_HAREKET_AY_REPORT"),
                 {Required("@STOKID", TParamType::Integer), P("@DEPOID", TParamType::Integer)},
                 MonthlyReport,
                 true});
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_FIYAT_MIKTAR_REPORT"),
                 {Required("@STOKID", TParamType::Integer), P("@ALISDEPOID", TParamType::Integer),
                  P("@SATISDEPOID", TParamType::Integer)},
                 PriceQuantityReport,
                 true});
    // With the defaults, a call that names only the stock uses the last purchase price as cost and
    // the wholesale VAT rate.
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_FIYAT_KAR_LIST"),
                 {Required("@STOKID", TParamType::Integer), P("@FIYAT", TParamType::Decimal, 0.0),
                  P("@TIP", TParamType::String, QStringLiteral("A")),
                  P("@ISKDVDAHIL", TParamType::Boolean, false)},
                 PriceProfitList,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BAKIYE_REPORT"),
                          {Required("@STOKID", TParamType::Integer)},
                          WarehouseBalances,
                          true});
    // The dates are declared as strings because ReportTextDate parses them in the regional format.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MALIYET_REPORT"),
                          {Required("@STOKID", TParamType::Integer),
                           Required("@ILKTARIH", TParamType::String),
                           Required("@SONTARIH", TParamType::String)},
                          CostReport,
                          true});
    // "@BIRIMID" is a string, unlike the other two units, which is why UnitUpdate checks it for
    // blanks. The reports above pass a closing true that this procedure, which writes, leaves out.
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_BIRIM_UPDATE"),
                 {Required("@STOKID", TParamType::Integer), P("@BIRIMID", TParamType::String),
                  P("@BIRIMID2", TParamType::Integer), P("@BIRIMCARPAN2", TParamType::Decimal),
                  P("@BIRIMID3", TParamType::Integer), P("@BIRIMCARPAN3", TParamType::Decimal)},
                 UnitUpdate});
    RegisterLinks(cat);
}
