/*
 * Works out two profit reports for the company's procedure catalogue, one per stock and one for a
 * single account. KarZararBody makes one pass over the stock movements that Moves returns oldest
 * first, gathers sales, costs and FIFO layers per stock in TStokKar, then prices the sales on the
 * chosen basis. The order matters, because Consume can only draw on layers already added.
 * CariKarBody sums one account's sales and ledger rows, but takes the cost total and profit
 * percentage as parameters.
 */
#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <deque>
#include <map>

namespace {
using ProcParams::P;
using namespace OptionalJoin;

// The costing bases that are no price type of their own.
constexpr int kOrtalamaAlis = -3;
// The bases are negative so that KarZararBody's test for fiyatTipi > 0 keeps them out of the
// TBL_STOK_FIYAT lookup. A new one needs its own case in the switch there; otherwise it finds no
// list price and costs 0.
constexpr int kSonAlisMaliyeti = -2;
constexpr int kSatinalmaFiyati = -1;
constexpr int kFifo = -4;

TDecimal Dec(const QVariant &AValue) {
    return TField(AValue).AsDecimal();
}
QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}
// A / B (times 10^APower) to ADecimals, halves away from zero; 0 without B.
TDecimal Ratio(const TDecimal &A, const TDecimal &B, int ADecimals, int APower = 0) {
    // APower 2 gives a percentage directly: 30 / 120 to 3 decimals is 25.000. The fallback to 0
    // spares callers a test for stocks with no quantity.
    return TDecimal::Divide(A, B, ADecimals, APower).value_or(TDecimal());
}
// A price without VAT with ARate percent of VAT on it, to 6 decimals.
TDecimal WithVat(const TDecimal &APrice, const TDecimal &ARate) {
    return Ratio(APrice * (TDecimal(100) + ARate), TDecimal(100), 6);
}

// A NULL parameter gives an empty set, which is read in two ways: for stocks and warehouses it
// means no restriction, for the sales and cost types it means that no movement matches.
QSet<qint64> IdSet(const TProcContext &ctx, const QString &AName) {
    if (ctx.IsNull(AName))
        return {};
    const QList<qint64> ids =
        SplitIdList(ctx.Str(AName), QStringLiteral("Geçersiz kayıt numarası: %1"));
    return QSet<qint64>(ids.begin(), ids.end());
}

// Midnight of the parameter's day, moved by AAddDays. End dates pass 1 and are compared with <, so
// 31 January becomes 1 February 00:00 and a movement at 23:59 on the 31st still counts. The
// fallback year 9998 leaves room for the added day.
QDateTime DayOf(const TProcContext &ctx, const QString &AName, int AAddDays, const QDate &AOr) {
    const QDate day = ctx.IsNull(AName) ? AOr : TField(ctx.Param(AName)).AsDateTime().date();
    return QDateTime(day.addDays(AAddDays), QTime(0, 0));
}

bool KdvDahil(const TProcContext &ctx) {
    return ctx.IsNull(QStringLiteral("@ISKDVDAHIL")) || ctx.Bool(QStringLiteral("@ISKDVDAHIL"));
}

struct TMove {
    qint64 StokID = 0;
    int Tip = 0;
    QDateTime Tarih;
    TDecimal Giren, Cikan, Tutar;
};

// The movements of the stocks in the warehouses up to AUntil, oldest first,
// their amounts with VAT when asked.
std::vector<TMove> Moves(TProcContext &ctx, const QSet<qint64> &AStocks,
                         const QSet<qint64> &ADepots, const QDateTime &AUntil, bool AKdv) {
    // No lower date is applied, since movements before the period build the FIFO layers and the
    // average. ID settles the order of movements with the same time, which keeps the layers in a
    // stable order. Stocks and warehouses are filtered in the loop.
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT STOKID, DEPOID, HAREKETTIPID, TARIH, GIRENMIKTAR, CIKANMIKTAR, "
                       "TUTAR, KDVTUTAR FROM TBL_STOK_HAREKET WHERE TARIH < ? ORDER BY TARIH, ID"),
        {AUntil});
    std::vector<TMove> moves;
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const std::vector<QVariant> &r = rows.Row(i);
        const qint64 stok = TField(r[0]).AsLargeInt();
        if (!AStocks.isEmpty() && !AStocks.contains(stok))
            continue;
        if (!ADepots.isEmpty() && !ADepots.contains(TField(r[1]).AsLargeInt()))
            continue;
        TMove m;
        m.StokID = stok;
        m.Tip = TField(r[2]).AsInteger();
        m.Tarih = TField(r[3]).AsDateTime();
        m.Giren = Dec(r[4]);
        m.Cikan = Dec(r[5]);
        m.Tutar = AKdv ? Dec(r[6]) + Dec(r[7]) : Dec(r[6]);
        moves.push_back(m);
    }
    return moves;
}

struct TStokKar {
    TDecimal SatisMiktar, SatisTutar;
    // Cost lines: what came in and what it cost, for the average and the last.
    TDecimal MaliyetMiktar, MaliyetTutar, SonFiyat;
    // FIFO: the layers of what came in (quantity and what it cost), and the
    // cost of the period's sales.
    std::deque<std::pair<TDecimal, TDecimal>> Katmanlar;
    TDecimal FifoMaliyet;
};

// Takes AQuantity off the oldest layers; returns what it cost. A layer taken
// in part keeps the rest of its cost, so that the layers' costs always add
// up to what came in.
TDecimal Consume(std::deque<std::pair<TDecimal, TDecimal>> &ALayers, TDecimal AQuantity) {
    // With layers of 10 for 100 and 5 for 60, taking 12 uses up the first (100) and 2 of the
    // second (60 * 2 / 5 = 24), returns 124 and leaves 3 for 36. Quantity beyond the last layer
    // adds no cost, and a quantity of 0 or less takes nothing.
    TDecimal cost;
    while (TDecimal() < AQuantity && !ALayers.empty()) {
        auto &[have, amount] = ALayers.front();
        // An exact match counts as a whole layer, so its remaining cost goes out undivided and no
        // layer of quantity 0 stays behind.
        if (!(AQuantity < have)) {
            cost += amount;
            AQuantity -= have;
            ALayers.pop_front();
            continue;
        }
        // The rounded share is also what the layer loses, so rounding evens out: 3 for 10, taken
        // one by one, cost 3.333333, 3.333334 and 3.333333.
        const TDecimal part = Ratio(amount * AQuantity, have, 6);
        cost += part;
        amount -= part;
        have -= AQuantity;
        break;
    }
    return cost;
}

// Per stock: what the sales types took out in the period and what it cost on
// the chosen basis, the profit and its share of the cost (100 without cost).
void KarZararBody(TProcContext &ctx) {
    const QDateTime from = DayOf(ctx, QStringLiteral("@ILKTARIH"), 0, QDate(1900, 1, 1));
    const QDateTime until = DayOf(ctx, QStringLiteral("@SONTARIH"), 1, QDate(9998, 12, 31));
    const QSet<qint64> satisTipleri = IdSet(ctx, QStringLiteral("@SATISTIPIDS"));
    const QSet<qint64> maliyetTipleri = IdSet(ctx, QStringLiteral("@MALIYETTIPIDS"));
    const QSet<qint64> stoklar = IdSet(ctx, QStringLiteral("@STOKIDS"));
    const bool kdv = KdvDahil(ctx);
    // ok stays false when the parameter is NULL, which is why the test below asks for NULL first.
    // Text that is no whole number is refused instead of being read as 0.
    bool ok = false;
    const int fiyatTipi = ctx.IsNull(QStringLiteral("@FIYATTIPID"))
                              ? kOrtalamaAlis
                              : ctx.Str(QStringLiteral("@FIYATTIPID")).trimmed().toInt(&ok);
    if (!ctx.IsNull(QStringLiteral("@FIYATTIPID")) && !ok)
        ctx.Raise(QStringLiteral("Geçersiz fiyat tipi."));

    std::map<qint64, TStokKar> kar;
    for (const TMove &m : Moves(ctx, stoklar, IdSet(ctx, QStringLiteral("@DEPOIDS")), until, kdv)) {
        TStokKar &k = kar[m.StokID];
        // Cost movements going out lower quantity and amount together: 10 in for 100 and 2 out for
        // 20 leave 8 for 80, an average of 10. The whole history up to the end date counts.
        const TDecimal net = m.Giren - m.Cikan;
        if (maliyetTipleri.contains(m.Tip)) {
            k.MaliyetMiktar += net;
            k.MaliyetTutar += net.IsNegative() ? -m.Tutar : m.Tutar;
            if (!m.Giren.IsZero()) {
                k.SonFiyat = Ratio(m.Tutar, m.Giren, 6);
                k.Katmanlar.emplace_back(m.Giren, m.Tutar);
            }
        }
        if (!satisTipleri.contains(m.Tip))
            continue;
        const TDecimal out = m.Cikan - m.Giren;
        // A sale before the period still has to use up its layers, or the period's sales would be
        // costed from stock already gone; its own cost is dropped.
        if (m.Tarih < from) {
            Consume(k.Katmanlar, out);
            continue;
        }
        // A return subtracts: 5 sold for 50 and 1 back for 10 count as 4 for 40.
        k.SatisMiktar += m.Cikan - m.Giren;
        k.SatisTutar += m.Cikan.IsZero() ? -m.Tutar : m.Tutar;
        k.FifoMaliyet += Consume(k.Katmanlar, out);
    }

    QList<qint64> ids;
    for (const auto &[id, k] : kar)
        if (!k.SatisMiktar.IsZero() || !k.SatisTutar.IsZero())
            ids << id;
    const TDataSet names = CariRaporStoklari(ctx.Conn, ids);
    // Stays empty unless a list price was chosen and the table exists; a stock without an entry is
    // priced at 0. If a stock has several rows for the type, the one read last wins.
    QHash<qint64, TDecimal> fiyatlar;
    if (fiyatTipi > 0 && HasTable(QStringLiteral("TBL_STOK_FIYAT"))) {
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_FIYAT WHERE FIYATTIPID = ?"),
            {fiyatTipi});
        for (int i = 0; i < rows.RecordCount(); ++i)
            fiyatlar.insert(TField(rows.Row(i)[0]).AsLargeInt(), Dec(rows.Row(i)[1]));
    }
    QStringList cols{QStringLiteral("STOKID"),       QStringLiteral("STOKKODU"),
                     QStringLiteral("STOKADI"),      QStringLiteral("CIKISFIYATI"),
                     QStringLiteral("CIKISMIKTARI"), QStringLiteral("CIKISTUTARI"),
                     QStringLiteral("MALIYETFIYAT"), QStringLiteral("MALIYETTUTARI"),
                     QStringLiteral("KARTUTARI"),    QStringLiteral("KARYUZDE"),
                     QStringLiteral("GRUPTIPI")};
    for (int i = 1; i <= 10; ++i)
        cols << QStringLiteral("OZELKOD%1").arg(i);
    cols << QStringLiteral("URETICIADI") << QStringLiteral("SATICIKODU")
         << QStringLiteral("SATICIADI");
    TDataSet result(cols);
    for (int i = 0; i < names.RecordCount(); ++i) {
        const std::vector<QVariant> &n = names.Row(i);
        const qint64 id = TField(n[0]).AsLargeInt();
        const TStokKar &k = kar[id];
        // The list prices are without VAT; the stock's wholesale VAT goes on them.
        const TDecimal vat = kdv ? Dec(n[9]) : TDecimal();
        TDecimal fiyat, tutar;
        // Average, last and FIFO costs get no VAT here, because Moves already put it into the
        // amounts they come from.
        switch (fiyatTipi) {
        case kOrtalamaAlis:
            fiyat = Ratio(k.MaliyetTutar, k.MaliyetMiktar, 6);
            break;
        case kSonAlisMaliyeti:
            fiyat = k.SonFiyat;
            break;
        case kSatinalmaFiyati:
            fiyat = WithVat(Dec(n[8]), vat);
            break;
        case kFifo:
            // FIFO runs the other way round: the total is known and the unit price derived from
            // it, so 100.00 for 3 shows 33.333333. That is why the multiplication after the switch
            // leaves this basis out.
            tutar = k.FifoMaliyet.Rounded(2);
            fiyat = Ratio(tutar, k.SatisMiktar, 6);
            break;
        default:
            fiyat = WithVat(fiyatlar.value(id), vat);
        }
        if (fiyatTipi != kFifo)
            tutar = TDecimal::Multiply(fiyat, k.SatisMiktar, 2);
        const TDecimal karTutari = k.SatisTutar - tutar;
        // The profit is measured against the cost, not the sales: sales of 150 at a cost of 120
        // give 30, which is 25.000 percent.
        const TDecimal karYuzde = tutar.IsZero() ? TDecimal(100) : Ratio(karTutari, tutar, 3, 2);
        std::vector<QVariant> r{id,
                                n[1],
                                n[2],
                                V(Ratio(k.SatisTutar, k.SatisMiktar, 6)),
                                V(k.SatisMiktar),
                                V(k.SatisTutar),
                                V(fiyat),
                                V(tutar),
                                V(karTutari),
                                V(karYuzde),
                                n[4]};
        for (int c = 0; c < 10; ++c)
            r.push_back(n[size_t(10 + c)]);
        r.push_back(n[5]);
        r.push_back(n[6]);
        r.push_back(n[7]);
        result.AddRow(std::move(r));
    }
    ctx.AddResult(std::move(result));
}

// The account's profit over the period: its sales and their returns with the
// account, the cost the stock analysis worked out, what it paid and what it
// owes at the end. TIP sorts the rows into totals (0, 6, 7, 8), figures (1,
// 2, 4, 5) and the result (3).
void CariKarBody(TProcContext &ctx) {
    const qint64 cari = ctx.Int64(QStringLiteral("@CARIID"));
    const QDateTime from = DayOf(ctx, QStringLiteral("@ILKTARIH"), 0, QDate(1900, 1, 1));
    const QDateTime until = DayOf(ctx, QStringLiteral("@SONTARIH"), 1, QDate(9998, 12, 31));
    const bool kdv = KdvDahil(ctx);
    const TDataSet sales = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT HAREKETTIPID, TUTAR, KDVTUTAR FROM TBL_STOK_HAREKET "
                       "WHERE CARIID = ? AND TARIH >= ? AND TARIH < ? "
                       "AND HAREKETTIPID IN (?, ?, ?, ?, ?, ?, ?)"),
        {cari, from, until, HareketTip::SatisFaturasi, HareketTip::SatisIadeFaturasi,
         HareketTip::SatisIrsaliyesi, HareketTip::SatisIadeIrsaliyesi, HareketTip::PosSatisFaturasi,
         HareketTip::PosIadeFaturasi, HareketTip::TaksitliSatisFaturasi});
    TDecimal satis, iade;
    for (int i = 0; i < sales.RecordCount(); ++i) {
        const std::vector<QVariant> &r = sales.Row(i);
        const TDecimal amount = kdv ? Dec(r[1]) + Dec(r[2]) : Dec(r[1]);
        const int tip = TField(r[0]).AsInteger();
        (tip == 4 || tip == 10 || tip == 37 ? iade : satis) += amount;
    }
    TDecimal tahsilat, bakiye;
    if (HasTable(QStringLiteral("TBL_CARI_HAREKET"))) {
        // One query covers two ranges: the CASE limits payments to the period, while debit and
        // credit run from the first movement. With 1000 owed before, 500 more in the period and
        // 300 paid by a listed type, TAHSILAT is 300 and the balance 1200. The first placeholder
        // stands in the SELECT list, so from precedes cari.
        const TDataSet ledger = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT SUM(CASE WHEN BELGETARIHI >= ? AND HAREKETTIPID IN "
                           "(12, 14, 21, 38, 60, 72, 74, 77) THEN ALACAK END) AS TAHSILAT, "
                           "SUM(BORC) AS BORC, SUM(ALACAK) AS ALACAK FROM TBL_CARI_HAREKET "
                           "WHERE CARIID = ? AND BELGETARIHI < ?"),
            {from, cari, until});
        if (!ledger.IsEmpty()) {
            tahsilat = Dec(ledger.Row(0)[0]);
            bakiye = Dec(ledger.Row(0)[1]) - Dec(ledger.Row(0)[2]);
        }
    }
    // Cost and percentage come from the caller and fall back to 0; neither is checked against the
    // sales read here.
    const TDecimal maliyet = ctx.IsNull(QStringLiteral("@MALIYETTOPLAM"))
                                 ? TDecimal()
                                 : Dec(ctx.Param(QStringLiteral("@MALIYETTOPLAM")));
    const TDecimal yuzde = ctx.IsNull(QStringLiteral("@SATISKARYUZDE"))
                               ? TDecimal()
                               : Dec(ctx.Param(QStringLiteral("@SATISKARYUZDE")));
    const TDecimal net = satis - iade;
    TDataSet result(
        {QStringLiteral("ACIKLAMA"), QStringLiteral("TOPLAMTUTAR"), QStringLiteral("TIP")});
    // Sales of 1000, returns of 100 and a cost of 600 give 900 net and a gross profit of 300. The
    // rows are added in reading order, which TIP does not follow.
    result.AddRow({QStringLiteral("Satış Tutarı"), V(satis), 1});
    result.AddRow({QStringLiteral("Satış İade Tutarı"), V(iade), 2});
    result.AddRow({QStringLiteral("Net Satış Tutarı"), V(net), 0});
    result.AddRow({QStringLiteral("Satışların Maliyeti"), V(maliyet), 4});
    result.AddRow({QStringLiteral("Satış Kar %"), V(yuzde), 5});
    result.AddRow({QStringLiteral("Brüt Kar"), V(net - maliyet), 3});
    result.AddRow({QStringLiteral("Dönem Tahsilatı"), V(tahsilat), 6});
    result.AddRow({QStringLiteral("Dönem Sonu Bakiye"), V(bakiye), 7});
    ctx.AddResult(std::move(result));
}
} // namespace

void RegisterCariKarRaporDatabase() {
    if (!FirstRegistration(&RegisterCariKarRaporDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_KAR_ZARAR_ANALIZ_REPORT"),
        {P("@ILKTARIH", TParamType::DateTime), P("@SONTARIH", TParamType::DateTime),
         P("@SATISTIPIDS", TParamType::String, QString()),
         P("@MALIYETTIPIDS", TParamType::String, QString()),
         P("@DEPOIDS", TParamType::String, QString()), P("@STOKIDS", TParamType::String, QString()),
         P("@FIYATTIPID", TParamType::String), P("@ISKDVDAHIL", TParamType::Boolean, true)},
        KarZararBody,
        true});
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_KAR_REPORT"),
        {ProcParams::Required("@CARIID", TParamType::Integer), P("@ILKTARIH", TParamType::DateTime),
         P("@SONTARIH", TParamType::DateTime), P("@ISKDVDAHIL", TParamType::Boolean, true),
         P("@MALIYETTOPLAM", TParamType::Decimal, 0), P("@SATISKARYUZDE", TParamType::Decimal, 0)},
        CariKarBody,
        true});
}
