/*
 * Keeps the stock movements and answers the reports drawn from them. Documents write through
 * PostStokHareket and the Replace and Delete functions, which find a document's rows by movement
 * type and document id. The movement and warehouse reports and the card's information read through
 * Movements, whose oldest-first order the running balances and last dates depend on, and add up in
 * memory. No balance is stored: it is quantity in minus quantity out over the rows read.
 * RegisterStokHareketDatabase must run before rows are posted, since posting looks the table up in
 * the schema.
 */
#include "stock/db/StokHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/HareketTip.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <set>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;

const QString kTable = QStringLiteral("TBL_STOK_HAREKET");

// Movement types whose effect the card's information fields name.
const std::set<int> kPurchaseTypes{HareketTip::AlisFaturasi, HareketTip::AlisIrsaliyesi};
// The two sets decide only the purchase and sale dates and the sale days. A movement of a type in
// neither set still counts in the quantities and balances.
const std::set<int> kSalesTypes{HareketTip::SatisFaturasi, HareketTip::SatisIrsaliyesi,
                                HareketTip::PosSatisFaturasi};

using ProcParams::P;

// TDecimal is not a type QVariant has a constructor for, so it has to be wrapped with fromValue
// before it can go into a row.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The stock itself and, for the "sub-product" reports, the stocks it is made of
// with their names.
std::vector<std::pair<qint64, QString>> ReportStocks(TConnection &conn, qint64 stokId,
                                                     bool withRelated) {
    // The stock itself comes first with an empty name, so the list is never empty and Movements
    // can build its IN list from it without a check.
    std::vector<std::pair<qint64, QString>> stocks{{stokId, QString()}};
    if (!withRelated)
        return stocks;
    // Reads one level of relations only: the parts of a part are not followed.
    TDataSet rel = QueryToDataSet(
        conn,
        QStringLiteral("SELECT I.ILISKILISTOKID, S.STOKADI FROM TBL_STOK_ILISKI I "
                       "JOIN TBL_STOK_MAIN S ON S.ID = I.ILISKILISTOKID WHERE I.STOKID = ? "
                       "ORDER BY I.ID"),
        {stokId});
    // Starts with the stock itself, so a relation that points back to it, or the same part entered
    // twice, adds no second entry.
    std::set<qint64> seen{stokId};
    for (rel.First(); !rel.Eof(); rel.Next()) {
        const qint64 id = rel.FieldByName(QStringLiteral("ILISKILISTOKID")).AsLargeInt();
        if (seen.insert(id).second)
            stocks.emplace_back(id, rel.FieldByName(QStringLiteral("STOKADI")).AsString());
    }
    return stocks;
}

// The movements of the stocks, oldest first, with what the report shows of them.
TDataSet Movements(TProcContext &ctx, const std::vector<std::pair<qint64, QString>> &stocks,
                   const QVariant &depoId, const QVariant &before) {
    // One placeholder per stock: three stocks give "?,?,?". The binds must be pushed in the order
    // the placeholders appear in the text, which is stocks, then warehouse, then date.
    QStringList marks;
    std::vector<QVariant> binds;
    for (const auto &s : stocks) {
        marks << QStringLiteral("?");
        binds.emplace_back(s.first);
    }
    // The aliases B, D, DV and HT given to ColumnOf must match those given to JoinById further
    // down. The stock is an inner join, so a movement whose stock record is absent is left out.
    QString sql =
        QStringLiteral("SELECT H.*, S.STOKKODU, S.STOKADI, ") +
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM")) +
        QStringLiteral(", ") +
        ColumnOf(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"), QStringLiteral("DEPOKODU"),
                 QStringLiteral("DEPOKODU")) +
        QStringLiteral(", ") +
        ColumnOf(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"), QStringLiteral("DOVIZADI"),
                 QStringLiteral("DOVIZADI")) +
        QStringLiteral(", ") +
        ColumnOf(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                 QStringLiteral("ACIKLAMA"), QStringLiteral("HAREKETACIKLAMA")) +
        QStringLiteral(" FROM TBL_STOK_HAREKET H JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID") +
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("S.BIRIMID")) +
        JoinById(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"), QStringLiteral("H.DEPOID")) +
        JoinById(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DV"),
                 QStringLiteral("H.DOVIZID")) +
        JoinById(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                 QStringLiteral("H.HAREKETTIPID")) +
        QStringLiteral(" WHERE H.STOKID IN (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    if (!depoId.isNull()) {
        sql += QStringLiteral(" AND H.DEPOID = ?");
        binds.push_back(depoId);
    }
    // The limit is exclusive, so a caller that wants a whole day passes the midnight after it.
    if (!before.isNull()) {
        sql += QStringLiteral(" AND H.TARIH < ?");
        binds.push_back(before);
    }
    // The ID settles the order of movements with the same time. The running balances, and the last
    // dates in BilgiBody, are right only while the rows come in this order.
    return QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY H.TARIH, H.ID"), binds);
}

// Null and 0 both mean all warehouses: they give a null variant, for which Movements adds no
// condition.
QVariant OptionalDepo(const TProcContext &ctx) {
    return ctx.IsNull(QStringLiteral("@DEPOID")) || ctx.Int64(QStringLiteral("@DEPOID")) == 0
               ? QVariant()
               : QVariant(ctx.Int64(QStringLiteral("@DEPOID")));
}

// MovementReport adds its period rows by position, so a column inserted or moved here needs the
// same change in its AddRow call. The opening row finds its columns by name.
const QStringList kMovementColumns{QStringLiteral("ID"),
                                   QStringLiteral("ILKTARIH"),
                                   QStringLiteral("SONTARIH"),
                                   QStringLiteral("STOKKODU"),
                                   QStringLiteral("STOKADI"),
                                   QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("BELGEID"),
                                   QStringLiteral("DETAYID"),
                                   QStringLiteral("BELGETARIHI"),
                                   QStringLiteral("BELGEKODU"),
                                   QStringLiteral("HAREKETACIKLAMA"),
                                   QStringLiteral("BIRIM"),
                                   QStringLiteral("GIREN"),
                                   QStringLiteral("CIKAN"),
                                   QStringLiteral("BAKIYE"),
                                   QStringLiteral("BIRIMFIYAT"),
                                   QStringLiteral("TUTAR"),
                                   QStringLiteral("DEPOKODU"),
                                   QStringLiteral("ACIKLAMA"),
                                   QStringLiteral("DOVIZADI"),
                                   QStringLiteral("DOVIZTUTARI"),
                                   QStringLiteral("ILISKILISTOKADI"),
                                   QStringLiteral("KDVHARICBIRIMFIYAT")};
// The order matches the values added by monthSet; both month sets share these columns.
const QStringList kMonthColumns{QStringLiteral("AYACIKLAMA"), QStringLiteral("GIREN"),
                                QStringLiteral("CIKAN"),      QStringLiteral("FARK"),
                                QStringLiteral("BAKIYE"),     QStringLiteral("AY"),
                                QStringLiteral("YIL")};

// The movement report: the rows of the period after an opening row of type 0
// that carries what came before it, and the period's months by amount and by
// quantity, each with the running balance.
void MovementReport(TProcContext &ctx, bool withRelated, const TStokMovementAdjust &AAdjust = {}) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // Only the date part of the two parameters is used, so a time of day sent by the caller does
    // not shorten the period.
    const QDate first = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    const QDateTime from(first, QTime(0, 0));
    // For a last day of 31 March this is 1 April 00:00: a movement at 23:59 on the 31st is in, one
    // at midnight on the 1st is out.
    const QDateTime until(last.addDays(1), QTime(0, 0)); // the whole last day
    const auto stocks = ReportStocks(ctx.Conn, stokId, withRelated);
    std::map<qint64, QString> relatedName(stocks.begin(), stocks.end());
    // No lower date is passed on purpose: the rows before the period are needed for the opening
    // figures.
    TDataSet all = Movements(ctx, stocks, OptionalDepo(ctx), until);
    // The adjustment runs before anything is added up, so the opening row, the balances and the
    // months all follow the set it returns. That set must keep the columns read below and stay in
    // date order.
    if (AAdjust)
        all = AAdjust(ctx, all, until);

    TDataSet rows(kMovementColumns);
    TDecimal balance, amountBalance;
    // Totals of what came before the period. They feed the opening row and are also the starting
    // balances of the two month sets.
    TDecimal openIn, openOut, openInAmount, openOutAmount;
    struct TMonth {
        TDecimal In, Out, InAmount, OutAmount;
    };
    // The year comes first in the key so that the map runs through the months in time order across
    // a year's end, which the running balance in monthSet relies on.
    std::map<std::pair<int, int>, TMonth> months; // (year, month)
    std::vector<int> periodRows;
    for (int i = 0; i < all.RecordCount(); ++i) {
        const QDateTime when = all.Value(i, QStringLiteral("TARIH")).AsDateTime();
        const TDecimal in = all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal();
        const TDecimal out = all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        const TDecimal amount = all.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        // TUTAR is added without a sign of its own, so the quantity in decides the side: a row
        // with a quantity in adds its amount to the incoming total, and one without adds it to the
        // outgoing total. A movement at exactly 00:00 on the first day belongs to the period.
        if (when < from) {
            openIn += in;
            openOut += out;
            (!in.IsZero() ? openInAmount : openOutAmount) += amount;
            continue;
        }
        // Only the index is kept; the row is written in a second pass, because the opening balance
        // is not known until the whole set has been read.
        periodRows.push_back(i);
        TMonth &m = months[{when.date().year(), when.date().month()}];
        m.In += in;
        m.Out += out;
        (!in.IsZero() ? m.InAmount : m.OutAmount) += amount;
    }
    // All four totals are tested, not their differences: 10 in and 10 out before the period still
    // give an opening row with a balance of 0.
    if (!openIn.IsZero() || !openOut.IsZero() || !openInAmount.IsZero() ||
        !openOutAmount.IsZero()) {
        // With 10 in and 4 out before the period the balance starts at 6, and a first period row
        // with 2 out then shows 4.
        balance = openIn - openOut;
        amountBalance = openInAmount - openOutAmount;
        std::vector<QVariant> &r = rows.AppendRow();
        r[size_t(rows.ColumnIndex(QStringLiteral("ILKTARIH")))] = from;
        r[size_t(rows.ColumnIndex(QStringLiteral("SONTARIH")))] = QDateTime(last, QTime(0, 0));
        r[size_t(rows.ColumnIndex(QStringLiteral("HAREKETTIPID")))] = 0;
        r[size_t(rows.ColumnIndex(QStringLiteral("BELGETARIHI")))] = from;
        r[size_t(rows.ColumnIndex(QStringLiteral("HAREKETACIKLAMA")))] = QStringLiteral("DEVİR");
        r[size_t(rows.ColumnIndex(QStringLiteral("GIREN")))] = Dec(openIn);
        r[size_t(rows.ColumnIndex(QStringLiteral("CIKAN")))] = Dec(openOut);
        r[size_t(rows.ColumnIndex(QStringLiteral("BAKIYE")))] = Dec(balance);
        // Here TUTAR is the net amount, incoming minus outgoing, whereas in the rows below it is
        // the movement's own amount.
        r[size_t(rows.ColumnIndex(QStringLiteral("TUTAR")))] = Dec(amountBalance);
    }
    // The balance carries on from the opening figure. In the sub-product report it runs across all
    // the stocks together, not for each one separately.
    for (int i : periodRows) {
        balance += all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal() -
                   all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        const qint64 rowStock = all.Value(i, QStringLiteral("STOKID")).AsLargeInt();
        // Document ids and joined names are copied as raw variants so that a null stays null,
        // while the other fields go through a typed read. The sub-product's name is filled only
        // for rows of another stock than the one asked for.
        rows.AddRow({all.Value(i, QStringLiteral("ID")).AsLargeInt(),
                     from,
                     QDateTime(last, QTime(0, 0)),
                     all.Value(i, QStringLiteral("STOKKODU")).AsString(),
                     all.Value(i, QStringLiteral("STOKADI")).AsString(),
                     all.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger(),
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("BELGEID")))],
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("DETAYID")))],
                     all.Value(i, QStringLiteral("TARIH")).AsDateTime(),
                     all.Value(i, QStringLiteral("BELGEKODU")).AsString(),
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("HAREKETACIKLAMA")))],
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("BIRIM")))],
                     Dec(all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal()),
                     Dec(all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal()),
                     Dec(balance),
                     Dec(all.Value(i, QStringLiteral("FIYAT")).AsDecimal()),
                     Dec(all.Value(i, QStringLiteral("TUTAR")).AsDecimal()),
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("DEPOKODU")))],
                     all.Value(i, QStringLiteral("ACIKLAMA")).AsString(),
                     all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("DOVIZADI")))],
                     Dec(all.Value(i, QStringLiteral("DOVIZTUTARI")).AsDecimal()),
                     rowStock == stokId ? QVariant() : QVariant(relatedName[rowStock]),
                     Dec(all.Value(i, QStringLiteral("FIYAT")).AsDecimal())});
    }
    // The sets are told apart by position: movements first, then months by amount, then months by
    // quantity.
    ctx.AddResult(std::move(rows));

    // Only months with a movement in the period have an entry, so an idle month gives no row and
    // the balance passes over it unchanged.
    auto monthSet = [&](bool byAmount, const TDecimal &opening) {
        TDataSet set(kMonthColumns);
        TDecimal running = opening;
        for (const auto &[key, m] : months) {
            const TDecimal &in = byAmount ? m.InAmount : m.In;
            const TDecimal &out = byAmount ? m.OutAmount : m.Out;
            // With an opening of 6, a month with 5 in and 2 out shows a difference of 3 and a
            // balance of 9. For March 2024 the label reads "03 - 2024".
            running += in - out;
            set.AddRow(
                {QStringLiteral("%1 - %2").arg(key.second, 2, 10, QLatin1Char('0')).arg(key.first),
                 Dec(in), Dec(out), Dec(in - out), Dec(running), key.second, key.first});
        }
        return set;
    };
    // Both sets start from the figures of the opening row, so the last month's balance by quantity
    // equals the balance of the last movement row.
    ctx.AddResult(monthSet(true, openInAmount - openOutAmount));
    ctx.AddResult(monthSet(false, openIn - openOut));
}

// Balances per warehouse with the sales rhythm that the card shows beside them.
void DepotReport(TProcContext &ctx, bool withRelated) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // No date limit is passed, so the figures cover the whole history of the stocks. With
    // sub-products included, each warehouse's totals are those of all the stocks together.
    TDataSet all =
        Movements(ctx, ReportStocks(ctx.Conn, stokId, withRelated), OptionalDepo(ctx), QVariant());
    // SaleDays is a set so that several sales on one day count as one sale day; its size is the
    // divisor of the average below.
    struct TDepot {
        QVariant Name;
        TDecimal In, Out, Amount;
        QDate FirstPurchase, LastSale;
        std::set<QDate> SaleDays;
    };
    std::map<qint64, TDepot> depots;
    std::map<qint64, int> order;
    for (int i = 0; i < all.RecordCount(); ++i) {
        // Movements without a warehouse read as 0 and are gathered under that key, which goes out
        // as null again in the result.
        const qint64 depo = all.Value(i, QStringLiteral("DEPOID")).AsLargeInt();
        TDepot &d = depots[depo];
        d.Name = all.Row(i)[size_t(all.ColumnIndex(QStringLiteral("DEPOKODU")))];
        const TDecimal in = all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal();
        d.In += in;
        d.Out += all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        const TDecimal amount = all.Value(i, QStringLiteral("TUTAR")).AsDecimal();
        // Signed as it is added: an incoming movement of 100 and an outgoing one of 60 leave 40.
        d.Amount += in.IsZero() ? -amount : amount;
        const int type = all.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger();
        const QDate day = all.Value(i, QStringLiteral("TARIH")).AsDateTime().date();
        if (kPurchaseTypes.count(type) && (!d.FirstPurchase.isValid() || day < d.FirstPurchase))
            d.FirstPurchase = day;
        if (kSalesTypes.count(type)) {
            d.SaleDays.insert(day);
            if (!d.LastSale.isValid() || day > d.LastSale)
                d.LastSale = day;
        }
    }
    // Until here Name holds the warehouse code. When the warehouse table is registered the full
    // name replaces it; a warehouse not found there keeps what the movement rows gave.
    if (HasTable(QStringLiteral("TBL_DEPO_MAIN"))) {
        TDataSet names =
            QueryToDataSet(ctx.Conn, QStringLiteral("SELECT ID, DEPOADI FROM TBL_DEPO_MAIN"), {});
        for (names.First(); !names.Eof(); names.Next()) {
            auto it = depots.find(names.FieldByName(QStringLiteral("ID")).AsLargeInt());
            if (it != depots.end())
                it->second.Name = names.FieldByName(QStringLiteral("DEPOADI")).AsString();
        }
    }
    TDataSet set({QStringLiteral("DEPOID"), QStringLiteral("DEPOADI"), QStringLiteral("GIREN"),
                  QStringLiteral("CIKAN"), QStringLiteral("BAKIYE"), QStringLiteral("TOPLAMTUTAR"),
                  QStringLiteral("ILKALISTARIHI"), QStringLiteral("SONSATISTARIHI"),
                  QStringLiteral("GUNFARK"), QStringLiteral("ORTSATGUN"),
                  QStringLiteral("SATISCOUNT"), QStringLiteral("RBG"), QStringLiteral("SAPMAGUN")});
    const QDate today = QDate::currentDate();
    for (const auto &[id, d] : depots) {
        QVariant gunFark, ortSatGun, sapma;
        // Without both a purchase and a sale the three rhythm figures stay null. A valid LastSale
        // also means SaleDays holds at least one day, so the division below never has a zero
        // divisor.
        if (d.FirstPurchase.isValid() && d.LastSale.isValid()) {
            gunFark = d.FirstPurchase.daysTo(d.LastSale);
            // A first purchase on 1 March and a last sale on 31 March are 30 days apart; with 10
            // sale days the average is 3 days per sale day. The figure is negative when the last
            // sale is older than the first purchase.
            const double avg = double(gunFark.toLongLong()) / double(d.SaleDays.size());
            ortSatGun = avg;
            // Days since the last sale less the average: 8 days without a sale against an average
            // of 3 give 5. Because it counts from today, the value changes daily without a new
            // movement.
            sapma = double(d.LastSale.daysTo(today)) - avg;
        }
        set.AddRow(
            {id == 0 ? QVariant() : QVariant(id), d.Name, Dec(d.In), Dec(d.Out), Dec(d.In - d.Out),
             Dec(d.Amount),
             d.FirstPurchase.isValid() ? QVariant(QDateTime(d.FirstPurchase, QTime(0, 0)))
                                       : QVariant(),
             d.LastSale.isValid() ? QVariant(QDateTime(d.LastSale, QTime(0, 0))) : QVariant(),
             gunFark, ortSatGun, int(d.SaleDays.size()), QVariant(), sapma});
    }
    ctx.AddResult(std::move(set));
}

// Shared by the movement, order and waybill reports, so that a form can call each of them with the
// same values. The warehouse is optional, the stock and both dates are not.
std::vector<TProcParamDef> ReportParams() {
    return {ProcParams::Required("@STOKID", TParamType::Integer), P("@DEPOID", TParamType::Integer),
            ProcParams::Required("@ILKTARIH", TParamType::DateTime),
            ProcParams::Required("@SONTARIH", TParamType::DateTime)};
}

// What the stock card shows beside the record: the last purchase and sale and
// the quantities in and out; ordered quantities are blocked by the order lines.
void BilgiBody(TProcContext &ctx) {
    // The stock alone, without its sub-products, over all warehouses and dates.
    TDataSet all =
        Movements(ctx, {{ctx.Int64(QStringLiteral("@STOKID")), QString()}}, QVariant(), QVariant());
    QDateTime lastPurchase, lastSale;
    TDecimal in, out;
    for (int i = 0; i < all.RecordCount(); ++i) {
        in += all.Value(i, QStringLiteral("GIRENMIKTAR")).AsDecimal();
        out += all.Value(i, QStringLiteral("CIKANMIKTAR")).AsDecimal();
        const int type = all.Value(i, QStringLiteral("HAREKETTIPID")).AsInteger();
        const QDateTime when = all.Value(i, QStringLiteral("TARIH")).AsDateTime();
        // Each match overwrites the one before. As the rows come oldest first, the value left
        // after the loop is the latest date.
        if (kPurchaseTypes.count(type))
            lastPurchase = when;
        if (kSalesTypes.count(type))
            lastSale = when;
    }
    TDataSet set({QStringLiteral("SONALISTARIHI"), QStringLiteral("SONSATISTARIHI"),
                  QStringLiteral("GIRENMIKTAR"), QStringLiteral("CIKANMIKTAR"),
                  QStringLiteral("SIPBLOKEMIKTARI")});
    set.AddRow({lastPurchase.isValid() ? QVariant(lastPurchase) : QVariant(),
                lastSale.isValid() ? QVariant(lastSale) : QVariant(), Dec(in), Dec(out),
                Dec(TDecimal())});
    ctx.AddResult(std::move(set));
}

// The unit price of the last purchase, with the stock's wholesale VAT when asked.
void SonMaliyetBody(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    // Counts purchase invoices only; a later purchase waybill does not change this price. Where
    // two invoices share a date the higher ID wins.
    TDataSet last = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT FIYAT FROM TBL_STOK_HAREKET WHERE STOKID = ? AND HAREKETTIPID = ? "
                       "ORDER BY TARIH DESC, ID DESC LIMIT 1"),
        {stokId, HareketTip::AlisFaturasi});
    // A stock that was never bought on an invoice has a cost of 0, and still gets its one result
    // row.
    TDecimal price =
        last.IsEmpty() ? TDecimal() : last.Value(0, QStringLiteral("FIYAT")).AsDecimal();
    // The price stays without VAT when the flag is off, when no VAT table is registered, or when
    // the query finds no rate for the stock.
    if (ctx.Bool(QStringLiteral("@ISKDVDAHIL")) && HasTable(QStringLiteral("TBL_KDV_MAIN"))) {
        TDataSet vat =
            QueryToDataSet(ctx.Conn,
                           QStringLiteral("SELECT K.KDV FROM TBL_STOK_MAIN S JOIN TBL_KDV_MAIN K "
                                          "ON K.ID = S.TOPTANKDVID WHERE S.ID = ?"),
                           {stokId});
        // KDV is a percentage: a price of 100 with a rate of 20 adds 100 * 20 * 0.01 = 20 and
        // gives 120.
        if (!vat.IsEmpty())
            price +=
                price * vat.Value(0, QStringLiteral("KDV")).AsDecimal() * TDecimal::FromParts(1, 2);
    }
    TDataSet set({QStringLiteral("MALIYETFIYATI")});
    set.AddRow({Dec(price)});
    ctx.AddResult(std::move(set));
}
} // namespace

void RegisterStokHareketDatabase() {
    if (!FirstRegistration(&RegisterStokHareketDatabase))
        return;
    // The indexes follow the queries of this code: stock and date for Movements and the last cost,
    // movement type and document for the deletes that run each time a document's rows are
    // replaced.
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true}, C{QStringLiteral("DEPOID"), T::Integer},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("DETAYID"), T::Integer},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("TARIH"), T::DateTime, 0, true},
          DecimalColumn(QStringLiteral("GIRENMIKTAR"), 21, 6, true, 0),
          DecimalColumn(QStringLiteral("CIKANMIKTAR"), 21, 6, true, 0),
          DecimalColumn(QStringLiteral("FIYAT"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("TUTAR"), 21, 6, false, 0),
          C{QStringLiteral("DOVIZID"), T::Integer},
          DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
          C{QStringLiteral("ACIKLAMA"), T::Text, 255}, C{QStringLiteral("CARIID"), T::Integer},
          DecimalColumn(QStringLiteral("KDV"), 5, 2, false, 0),
          DecimalColumn(QStringLiteral("KDVTUTAR"), 21, 6, false, 0)},
         {TIndexDef{{QStringLiteral("STOKID"), QStringLiteral("TARIH")}, false},
          TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("TARIH")}, false},
          TIndexDef{{QStringLiteral("DEPOID"), QStringLiteral("STOKID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEID")}, false}}});
    // A movement goes with its document, never with what it names: a stock, a
    // warehouse or a currency with movements stays. BELGEID and DETAYID name
    // rows of the table of the movement's type.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{{"STOKID", "TBL_STOK_MAIN"},
                                                                      {"DEPOID", "TBL_DEPO_MAIN"},
                                                                      {"DOVIZID", "TBL_DOVIZ_MAIN"},
                                                                      {"CARIID", "TBL_CARI_MAIN"}})
        TSchema::Company().AddReference({kTable, QLatin1String(column), QLatin1String(target),
                                         false, QStringLiteral("Stok Hareketi")});

    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_STOK_HAREKET_REPORT"), ReportParams(),
                          [](TProcContext &ctx) { MovementReport(ctx, false); }, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_HAREKET_ALTURUN_REPORT"), ReportParams(),
                          [](TProcContext &ctx) { MovementReport(ctx, true); }, true});
    // The warehouse reports take no dates, since their balances run over the whole history.
    const std::vector<TProcParamDef> depotParams{
        ProcParams::Required("@STOKID", TParamType::Integer), P("@DEPOID", TParamType::Integer)};
    cat.Register(TProcDef{QStringLiteral("SP_STOK_HAREKET_DEPO_REPORT"), depotParams,
                          [](TProcContext &ctx) { DepotReport(ctx, false); }, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_HAREKET_ALTURUN_DEPO_REPORT"), depotParams,
                          [](TProcContext &ctx) { DepotReport(ctx, true); }, true});
    // Orders and waybills keep their lines in their own folder's tables; until
    // those exist a stock has no order or waybill lines to list (the
    // documents register the waybill report's body over this one).
    cat.Register(TProcDef{QStringLiteral("SP_SIPARIS_DETAY_REPORT"), ReportParams(),
                          [](TProcContext &ctx) {
                              ctx.AddResult(TDataSet(
                                  {QStringLiteral("BELGEID"), QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("DEPOID"), QStringLiteral("CARIID"),
                                   QStringLiteral("BELGETARIHI"), QStringLiteral("BELGEKODU"),
                                   QStringLiteral("HAREKETTIPI"), QStringLiteral("SIPARISMIKTARI"),
                                   QStringLiteral("TESLIMMIKTARI"), QStringLiteral("KALANMIKTAR"),
                                   QStringLiteral("DEPOADI"), QStringLiteral("CARIKODU"),
                                   QStringLiteral("CARIADI")}));
                          },
                          true});
    // Gives a set with the movement columns and no rows, so a grid bound to the movement report's
    // fields finds them here too.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_HAREKET_IRSALIYE_REPORT"), ReportParams(),
                          [](TProcContext &ctx) { ctx.AddResult(TDataSet(kMovementColumns)); },
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_BILGI"),
                          {ProcParams::Required("@STOKID", TParamType::Integer)},
                          BilgiBody,
                          true});
    // VAT is included unless the caller passes false.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_SON_MALIYET_FIYATI"),
                          {ProcParams::Required("@STOKID", TParamType::Integer),
                           P("@ISKDVDAHIL", TParamType::Boolean, true)},
                          SonMaliyetBody,
                          true});
}

// Runs the plain stock report, without sub-products, with the caller's adjustment applied to the
// rows before they are added up. An empty adjustment gives the same result as
// SP_STOK_HAREKET_REPORT.
void StokMovementReport(TProcContext &ctx, const TStokMovementAdjust &AAdjust) {
    MovementReport(ctx, false, AAdjust);
}

// Lets a procedure built on StokMovementReport declare the parameters that its body reads.
std::vector<TProcParamDef> StokMovementReportParams() {
    return ReportParams();
}

// Inserts the rows exactly as given: ids, quantities and amounts are not checked or worked out
// here. The caller decides the side by filling GirenMiktar or CikanMiktar, and an empty list
// inserts nothing.
void PostStokHareket(TConnection &conn, const std::vector<TStokHareketRow> &rows) {
    const TTableDef &table = *TSchema::Company().Table(kTable);
    // One scope for the whole list, so that a document's movements are stored together or not at
    // all.
    TTransactionScope scope(conn);
    for (const TStokHareketRow &r : rows) {
        // Each report places a movement by its date, so a row without one is refused. The
        // exception leaves before Commit is reached, and the rows inserted earlier in the loop are
        // not committed by this scope.
        if (!r.Tarih.isValid())
            throw EDatabaseError(QStringLiteral("Stok hareketinin tarihi yok."));
        TableWriter::Insert(conn, table,
                            {{QStringLiteral("STOKID"), r.StokID},
                             {QStringLiteral("DEPOID"), r.DepoID},
                             {QStringLiteral("HAREKETTIPID"), r.HareketTipID},
                             {QStringLiteral("BELGEID"), r.BelgeID},
                             {QStringLiteral("DETAYID"), r.DetayID},
                             {QStringLiteral("BELGEKODU"), r.BelgeKodu},
                             {QStringLiteral("TARIH"), r.Tarih},
                             {QStringLiteral("GIRENMIKTAR"), QVariant::fromValue(r.GirenMiktar)},
                             {QStringLiteral("CIKANMIKTAR"), QVariant::fromValue(r.CikanMiktar)},
                             {QStringLiteral("FIYAT"), QVariant::fromValue(r.Fiyat)},
                             {QStringLiteral("TUTAR"), QVariant::fromValue(r.Tutar)},
                             {QStringLiteral("DOVIZID"), r.DovizID},
                             {QStringLiteral("DOVIZTUTARI"), QVariant::fromValue(r.DovizTutari)},
                             {QStringLiteral("ACIKLAMA"), r.Aciklama},
                             {QStringLiteral("CARIID"), r.CariID},
                             {QStringLiteral("KDV"), QVariant::fromValue(r.Kdv)},
                             {QStringLiteral("KDVTUTAR"), QVariant::fromValue(r.KdvTutar)}});
    }
    scope.Commit();
}

// The movement type is part of the condition because document ids come from a different table for
// each type: an invoice 7 and a waybill 7 can both exist. Returns the number of rows deleted, 0
// when the document had none.
int DeleteStokHareketByBelge(TConnection &conn, int hareketTipId, qint64 belgeId) {
    QSqlQuery &q = conn.Exec(
        QStringLiteral("DELETE FROM TBL_STOK_HAREKET WHERE HAREKETTIPID = ? AND BELGEID = ?"),
        {hareketTipId, belgeId});
    // The count is read before finish() releases the statement.
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// Narrows the delete to one line of the document, so the movements of its other lines stay as they
// are.
int DeleteStokHareketByDetay(TConnection &conn, int hareketTipId, qint64 belgeId, qint64 detayId) {
    QSqlQuery &q = conn.Exec(QStringLiteral("DELETE FROM TBL_STOK_HAREKET WHERE HAREKETTIPID = ? "
                                            "AND BELGEID = ? AND DETAYID = ?"),
                             {hareketTipId, belgeId, detayId});
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

// Rewrites the movements of a single document line. The rows must carry the same type, document
// and line ids as the arguments, as nothing compares them; a row with other ids would not be found
// by the next replace. An empty list just removes the line's movements.
void ReplaceStokHareketOfDetay(TConnection &conn, int hareketTipId, qint64 belgeId, qint64 detayId,
                               const std::vector<TStokHareketRow> &rows) {
    // Opened before the delete, so that the old rows do not disappear unless the new ones are
    // stored. PostStokHareket opens its own scope inside this one.
    TTransactionScope scope(conn);
    DeleteStokHareketByDetay(conn, hareketTipId, belgeId, detayId);
    PostStokHareket(conn, rows);
    scope.Commit();
}

// The same exchange for a whole document. It removes the movements of all its lines, so the list
// has to hold the complete document: a line left out loses its movements and the stock balance
// changes with it.
void ReplaceStokHareket(TConnection &conn, int hareketTipId, qint64 belgeId,
                        const std::vector<TStokHareketRow> &rows) {
    TTransactionScope scope(conn);
    DeleteStokHareketByBelge(conn, hareketTipId, belgeId);
    PostStokHareket(conn, rows);
    scope.Commit();
}
