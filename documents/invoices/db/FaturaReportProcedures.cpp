#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/TextRoutines.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/invoices/db/FaturaReportDatabase.h"
#include "stock/db/StockDatabase.h"
#include "stock/db/StokPopupProcedures.h"

#include <QDateTime>
#include <algorithm>
#include <set>

namespace {
using ProcParams::P;
using ProcParams::Required;

QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// ------------------------------------------------------------ the cost detail

// The purchase invoices' lines of the stock in the period, in date order. The
// cost and agreed purchase prices are stored as the invoice priced them, with
// VAT when its prices include VAT; the report shows both forms.
TDataSet InvoiceCostRows(TConnection &AConn, qint64 AStokID, const QDate &AFirst,
                         const QDate &ALast) {
    const TDataSet lines = QueryToDataSet(
        AConn,
        QStringLiteral(
            "SELECT F.ID AS BELGEID, F.CARIID, F.ISKDVDAHIL, F.BELGETARIHI, F.BELGEKODU, "
            "D.MIKTAR, D.BIRIMFIYATI, B.BIRIM, D.KDV, D.ISKONTO1, D.ISKONTO2, D.ISKONTO3, "
            "D.ISKONTO4, D.ISKONTO5, D.ISKONTO6, D.ISKONTOTUTAR, D.HARICIISKYUZDE, "
            "D.HARICIISKTUTAR, D.ALTISKONTOTUTAR, D.TOPLAMTUTAR, D.MALIYETFIYATI, "
            "D.SATINALMAFIYATI, C.CARIADI FROM %1 D JOIN %2 F ON F.ID = D.BELGEID "
            "LEFT JOIN TBL_BIRIM B ON B.ID = D.BIRIMID LEFT JOIN TBL_CARI_MAIN C ON C.ID = "
            "F.CARIID "
            "WHERE D.STOKID = ? AND F.HAREKETTIPID = ? AND F.BELGETARIHI >= ? AND "
            "F.BELGETARIHI < ? ORDER BY F.BELGETARIHI, F.ID, D.KALEMNO, D.ID")
            .arg(FaturaTables::Detay, FaturaTables::Main),
        {AStokID, HareketTip::AlisFaturasi, QDateTime(AFirst, QTime(0, 0)),
         QDateTime(ALast.addDays(1), QTime(0, 0))});
    TDataSet set(StokMaliyetColumns());
    for (int r = 0; r < lines.RecordCount(); ++r) {
        auto v = [&](const char *AColumn) { return lines.Value(r, QLatin1String(AColumn)); };
        const bool vatIncluded = v("ISKDVDAHIL").AsBoolean();
        const TDecimal vat = v("KDV").AsDecimal();
        auto both = [&](const char *AColumn) {
            const TDecimal stored = v(AColumn).AsDecimal();
            return vatIncluded ? std::pair{PriceWithoutVat(stored, vat), stored}
                               : std::pair{stored, PriceWithVat(stored, vat)};
        };
        const auto [cost, costVat] = both("MALIYETFIYATI");
        const auto [agreed, agreedVat] = both("SATINALMAFIYATI");
        set.AddRow({v("BELGEID").AsLargeInt(),
                    v("CARIID").Value(),
                    vatIncluded,
                    v("BELGETARIHI").AsDateTime(),
                    v("BELGEKODU").AsString(),
                    V(v("MIKTAR").AsDecimal()),
                    V(v("BIRIMFIYATI").AsDecimal()),
                    v("BIRIM").Value(),
                    vatIncluded ? QStringLiteral("Dahil") : QStringLiteral("Hariç"),
                    V(vat),
                    V(v("ISKONTO1").AsDecimal()),
                    V(v("ISKONTO2").AsDecimal()),
                    V(v("ISKONTO3").AsDecimal()),
                    V(v("ISKONTO4").AsDecimal()),
                    V(v("ISKONTO5").AsDecimal()),
                    V(v("ISKONTO6").AsDecimal()),
                    V(v("ISKONTOTUTAR").AsDecimal()),
                    V(v("HARICIISKYUZDE").AsDecimal()),
                    V(v("HARICIISKTUTAR").AsDecimal()),
                    V(v("ALTISKONTOTUTAR").AsDecimal()),
                    V(v("TOPLAMTUTAR").AsDecimal()),
                    V(TDecimal()),
                    V(TDecimal()),
                    V(cost),
                    V(costVat),
                    V(agreed),
                    V(agreedVat),
                    v("CARIADI").Value(),
                    HareketTip::AlisFaturasi});
    }
    return set;
}

// The report as registered before (the stock folder's, from the movements),
// whose rows of the purchase invoices' movements the invoices' lines replace;
// the rows of other documents stay as that report gives them.
void CostReport(TProcContext &ACtx, const TProcFunction &AEarlier) {
    const qint64 stok = ACtx.Int64(QStringLiteral("@STOKID"));
    const QDate first = ReportTextDate(ACtx, QStringLiteral("@ILKTARIH"));
    const QDate last = ReportTextDate(ACtx, QStringLiteral("@SONTARIH"));
    TDataSet rows = InvoiceCostRows(ACtx.Conn, stok, first, last);
    if (AEarlier) {
        std::vector<TDataSet> own = std::move(ACtx.Results);
        ACtx.Results.clear();
        AEarlier(ACtx);
        std::vector<TDataSet> earlier = std::move(ACtx.Results);
        ACtx.Results = std::move(own);
        if (!earlier.empty()) {
            std::set<qint64> invoices;
            for (int r = 0; r < rows.RecordCount(); ++r)
                invoices.insert(rows.Value(r, QStringLiteral("BELGEID")).AsLargeInt());
            const TDataSet &other = earlier.front();
            for (int r = 0; r < other.RecordCount(); ++r) {
                if (other.Value(r, QStringLiteral("HAREKETTIPID")).AsInteger() ==
                        HareketTip::AlisFaturasi &&
                    invoices.count(other.Value(r, QStringLiteral("BELGEID")).AsLargeInt()))
                    continue;
                std::vector<QVariant> row;
                for (const QString &column : StokMaliyetColumns())
                    row.push_back(other.Value(r, column).Value());
                rows.AddRow(std::move(row));
            }
        }
    }
    std::vector<int> order(size_t(rows.RecordCount()));
    for (int i = 0; i < rows.RecordCount(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rows.Value(a, QStringLiteral("BELGETARIHI")).AsDateTime() <
               rows.Value(b, QStringLiteral("BELGETARIHI")).AsDateTime();
    });
    TDataSet sorted(StokMaliyetColumns());
    for (int i : order)
        sorted.AddRow(rows.Row(i));
    ACtx.AddResult(std::move(sorted));
}

void RegisterCostReport(TProcCatalogue &ACat) {
    const QString name = QStringLiteral("SP_STOK_MALIYET_REPORT");
    const TProcDef *earlier = ACat.Find(name);
    TProcFunction body = earlier ? earlier->Body : TProcFunction();
    ACat.Register(TProcDef{name,
                           {Required("@STOKID", TParamType::Integer),
                            Required("@ILKTARIH", TParamType::String),
                            Required("@SONTARIH", TParamType::String)},
                           [body](TProcContext &ctx) { CostReport(ctx, body); },
                           true});
}

// ------------------------------------------------- the purchase price change

struct TGivenPrice {
    qint64 StokID = 0;
    TDecimal Fiyat;
};

QString MalformedPriceList(const QString &APart) {
    return QStringLiteral("Stok Fiyat Listesi Hatalı.! \"%1\" Stok ID~Fiyat Biçiminde Değil.")
        .arg(APart);
}

// "12~4.5,15~10" as stocks and prices: every part a whole stock ID, "~" and a
// number with "." as its decimal separator; an empty part (a trailing comma
// included) is no pair either.
std::vector<TGivenPrice> SplitPriceList(const TProcContext &ACtx, const QString &AList) {
    std::vector<TGivenPrice> prices;
    if (AList.trimmed().isEmpty())
        return prices;
    for (const QString &part : AList.split(QLatin1Char(','))) {
        const QStringList pair = part.split(QLatin1Char('~'));
        bool ok = pair.size() == 2;
        const qint64 id = ok ? pair[0].trimmed().toLongLong(&ok) : 0;
        const std::optional<TDecimal> fiyat =
            ok && !pair[1].contains(QLatin1Char('e'), Qt::CaseInsensitive)
                ? TDecimal::Parse(pair[1])
                : std::nullopt;
        if (!ok || id <= 0 || !fiyat)
            ACtx.Raise(MalformedPriceList(part.trimmed()));
        prices.push_back({id, *fiyat});
    }
    return prices;
}

// The stock's current purchase price: the unit price of its last purchase
// invoice line, which is in the unit and on the VAT basis the invoice's lines
// are priced in (the price list keeps a base unit's price); for a stock never
// bought, its price of the purchase price list (the valid purchase price type
// first). Nothing when it was never bought nor priced.
std::optional<TDecimal> CurrentPurchasePrice(TConnection &AConn, qint64 AStokID) {
    const TDataSet bought = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT D.BIRIMFIYATI FROM %1 D JOIN %2 F ON F.ID = D.BELGEID WHERE "
                       "D.STOKID = ? AND F.HAREKETTIPID = ? ORDER BY F.BELGETARIHI DESC, D.ID "
                       "DESC LIMIT 1")
            .arg(FaturaTables::Detay, FaturaTables::Main),
        {AStokID, HareketTip::AlisFaturasi});
    if (!bought.IsEmpty())
        return bought.Value(0, QStringLiteral("BIRIMFIYATI")).AsDecimal();
    const TDataSet list = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT F.FIYAT FROM TBL_STOK_FIYAT F JOIN TBL_FIYAT_TIP T ON "
                       "T.ID = F.FIYATTIPID WHERE F.STOKID = ? AND T.ALISSATIS = 'A' ORDER BY "
                       "CASE WHEN T.GECERLIFIYAT = 'E' THEN 0 ELSE 1 END, T.ID LIMIT 1"),
        {AStokID});
    if (!list.IsEmpty())
        return list.Value(0, QStringLiteral("FIYAT")).AsDecimal();
    return std::nullopt;
}

void PurchasePriceChange(TProcContext &ACtx) {
    const std::vector<TGivenPrice> given = SplitPriceList(ACtx, ACtx.Str(QStringLiteral("@STOKS")));
    TDataSet set({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("ESKIFIYAT"), QStringLiteral("YENIFIYAT")});
    std::set<qint64> reported;
    for (const TGivenPrice &g : given) {
        if (reported.count(g.StokID))
            continue;
        const TDataSet stok = QueryToDataSet(
            ACtx.Conn, QStringLiteral("SELECT STOKKODU, STOKADI FROM TBL_STOK_MAIN WHERE ID = ?"),
            {g.StokID});
        if (stok.IsEmpty())
            continue; // a stock that is gone has no price to change
        const std::optional<TDecimal> current = CurrentPurchasePrice(ACtx.Conn, g.StokID);
        // Prices are kept to six decimals: what differs beyond them is no change.
        if (current && current->Rounded(6) == g.Fiyat.Rounded(6))
            continue;
        reported.insert(g.StokID);
        set.AddRow({g.StokID, stok.Value(0, QStringLiteral("STOKKODU")).AsString(),
                    stok.Value(0, QStringLiteral("STOKADI")).AsString(),
                    current ? V(*current) : QVariant(), V(g.Fiyat)});
    }
    ACtx.AddResult(std::move(set));
}

// ------------------------------------------------------ the monthly limit

// The account's invoices of the invoice's movement type dated in its month,
// their totals summed, against the limit: over it, a warning naming the
// account, the month, the sum and the limit. A limit of 0 or less checks
// nothing.
void InvoiceLimit(TProcContext &ACtx) {
    const qint64 id = ACtx.Int64(QStringLiteral("@BELGEID"));
    const TDecimal limit = ACtx.Decimal(QStringLiteral("@FATURALIMITIAY"));
    const TDataSet h = QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT F.CARIID, F.HAREKETTIPID, F.BELGETARIHI, C.CARIKODU, C.CARIADI "
                       "FROM %1 F LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID WHERE F.ID = ?")
            .arg(FaturaTables::Main),
        {id});
    if (h.IsEmpty())
        TableWriter::RefuseMissingRecord(id);
    const QDate day = h.Value(0, QStringLiteral("BELGETARIHI")).AsDateTime().date();
    const QDate from(day.year(), day.month(), 1);
    const TDataSet month = QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT TOPLAMTUTAR FROM %1 WHERE CARIID = ? AND HAREKETTIPID = ? AND "
                       "BELGETARIHI >= ? AND BELGETARIHI < ?")
            .arg(FaturaTables::Main),
        {h.Value(0, QStringLiteral("CARIID")).AsLargeInt(),
         h.Value(0, QStringLiteral("HAREKETTIPID")).AsInteger(), QDateTime(from, QTime(0, 0)),
         QDateTime(from.addMonths(1), QTime(0, 0))});
    TDecimal total;
    for (int r = 0; r < month.RecordCount(); ++r)
        total += month.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
    const QString ay = from.toString(QStringLiteral("MM.yyyy"));
    const QString cari = h.Value(0, QStringLiteral("CARIKODU")).AsString() + QStringLiteral(" - ") +
                         h.Value(0, QStringLiteral("CARIADI")).AsString();
    QString message;
    if (limit > TDecimal() && total > limit)
        message = QStringLiteral("%1 Carisinin %2 Ayı Fatura Toplamı %3, Aylık Fatura Limitini "
                                 "(%4) Aşıyor.!")
                      .arg(cari, ay, FormatFloat(QStringLiteral("0,.#0"), total),
                           FormatFloat(QStringLiteral("0,.#0"), limit));
    TDataSet set({QStringLiteral("CARIID"), QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"),
                  QStringLiteral("AY"), QStringLiteral("FATURATOPLAMI"),
                  QStringLiteral("FATURALIMITI"), QStringLiteral("FATURAMESSAGE")});
    set.AddRow({h.Value(0, QStringLiteral("CARIID")).AsLargeInt(),
                h.Value(0, QStringLiteral("CARIKODU")).Value(),
                h.Value(0, QStringLiteral("CARIADI")).Value(), ay, V(total), V(limit), message});
    ACtx.AddResult(std::move(set));
}
} // namespace

void RegisterFaturaReportDatabase() {
    if (!FirstRegistration(&RegisterFaturaReportDatabase))
        return;
    // The cost detail's report of the stock folder comes first, so that this
    // one is registered over it.
    RegisterStockDatabase();
    RegisterFaturaDatabase();
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCostReport(cat);
    cat.Register(TProcDef{QStringLiteral("SP_STOK_ALIS_FIYAT_DEGISIM_KONTROL"),
                          {ProcParams::Given("@STOKS", TParamType::String)},
                          PurchasePriceChange,
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_FATURA_LIMIT_KONTROL_REPORT"),
        {Required("@BELGEID", TParamType::Integer), P("@FATURALIMITIAY", TParamType::Decimal, 0)},
        InvoiceLimit,
        true});
}
