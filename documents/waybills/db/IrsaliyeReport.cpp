/*
 * Feeds the stock movement report with rows in which a delivery counts at its waybill instead of
 * at the invoice made from it. RegisterIrsaliyeReport hands CountedByWaybill to
 * StokMovementReport; it drops the movements of converted invoices, appends rows built from
 * waybill lines and returns the result in date order. Dropping and appending belong together:
 * without the first a delivery would count twice, without the second not at all. IrsaliyeStockSign
 * settles whether a waybill's quantity goes into the incoming or the outgoing column.
 */
#include "documents/waybills/db/IrsaliyeReport.h"
#include "core/db/Connection.h"
#include "core/db/HareketTip.h"
#include "core/db/Procedures.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "stock/db/StokHareketDatabase.h"

#include <QSet>
#include <algorithm>
#include <numeric>

namespace {
// The invoices made from waybills: their movements are counted at the
// waybills instead.
QSet<qint64> InvoicesFromWaybills(TConnection &AConn) {
    // DISTINCT, because an invoice linked to several waybills has several link rows while the set
    // needs its ID once.
    const TDataSet links = QueryToDataSet(
        AConn, QStringLiteral("SELECT DISTINCT HEDEFID FROM TBL_DONUSUM_MAIN WHERE TIP = ?"),
        {kIrsaliyeFaturaDonusum});
    QSet<qint64> ids;
    for (int r = 0; r < links.RecordCount(); ++r)
        ids.insert(links.Value(r, QStringLiteral("HEDEFID")).AsLargeInt());
    return ids;
}

bool IsInvoiceType(int AHareketTipID) {
    return AHareketTipID == HareketTip::AlisFaturasi ||
           AHareketTipID == HareketTip::SatisFaturasi ||
           AHareketTipID == HareketTip::AlisIadeFaturasi ||
           AHareketTipID == HareketTip::SatisIadeFaturasi;
}

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The waybill lines of the stock dated before AUntil as movement rows.
void AddWaybillRows(TProcContext &ACtx, const QDateTime &AUntil, TDataSet &AOut) {
    // Unit, warehouse, currency and type name are left joins, so a line that lacks one of them
    // still counts. The date has an upper bound alone: lines from before the report's first day
    // come along too.
    QString sql = QStringLiteral(
        "SELECT D.ID AS DETAYID, M.ID AS BELGEID, M.HAREKETTIPID, M.BELGETARIHI, M.BELGEKODU, "
        "M.DEPOID, M.CARIID, M.ACIKLAMA, D.STOKID, D.MIKTAR, D.BIRIMCARPAN, D.MALFAZISK, D.KDV, "
        "D.KDVTUTARI, D.TOPLAMTUTAR, D.DOVIZID, D.DOVIZTUTARI, S.STOKKODU, S.STOKADI, B.BIRIM, "
        "DP.DEPOKODU, DV.DOVIZADI, HT.ACIKLAMA AS HAREKETACIKLAMA FROM TBL_IRSALIYE_DETAY D "
        "JOIN TBL_IRSALIYE_MAIN M ON M.ID = D.BELGEID JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
        "LEFT JOIN TBL_BIRIM B ON B.ID = S.BIRIMID LEFT JOIN TBL_DEPO_MAIN DP ON DP.ID = M.DEPOID "
        "LEFT JOIN TBL_DOVIZ_MAIN DV ON DV.ID = D.DOVIZID LEFT JOIN TBL_HAREKET_TIP HT ON HT.ID = "
        "M.HAREKETTIPID WHERE D.STOKID = ? AND M.DURUMU <> ? AND M.BELGETARIHI < ?");
    // The values stand in the order of the question marks: stock, status, end date. The warehouse
    // condition is appended to the text and its value to the list in the same step, which keeps
    // the two aligned.
    std::vector<QVariant> binds{ACtx.Int64(QStringLiteral("@STOKID")), IrsaliyeDurumu::Iptal,
                                AUntil};
    if (!ACtx.IsNull(QStringLiteral("@DEPOID")) && ACtx.Int64(QStringLiteral("@DEPOID")) != 0) {
        sql += QStringLiteral(" AND M.DEPOID = ?");
        binds.push_back(ACtx.Int64(QStringLiteral("@DEPOID")));
    }
    const TDataSet lines = QueryToDataSet(ACtx.Conn, sql + QStringLiteral(" ORDER BY D.ID"), binds);
    auto place = [&](const char *AColumn) { return AOut.ColumnIndex(QLatin1String(AColumn)); };
    for (int r = 0; r < lines.RecordCount(); ++r) {
        auto v = [&](const char *AColumn) { return lines.Value(r, QLatin1String(AColumn)); };
        const int sign = IrsaliyeStockSign(v("HAREKETTIPID").AsInteger());
        // Free goods come in base units beside the quantity, as an invoice's do.
        const TDecimal miktar =
            v("MIKTAR").AsDecimal() * v("BIRIMCARPAN").AsDecimal() + v("MALFAZISK").AsDecimal();
        // A MIKTAR of 3 with BIRIMCARPAN 12 and MALFAZISK 2 gives 38 base units. A zero quantity
        // is skipped here, which also keeps the price division below from a zero divisor.
        if (sign == 0 || miktar.IsZero())
            continue;
        // The amount without VAT: a total of 118 with 18 VAT leaves 100, and over 8 units the
        // FIYAT below becomes 12.5.
        const TDecimal tutar = v("TOPLAMTUTAR").AsDecimal() - v("KDVTUTARI").AsDecimal();
        std::vector<QVariant> &row = AOut.AppendRow();
        // The columns come from the movement set, so a name that set does not have is passed over
        // instead of written outside the row.
        auto set = [&](const char *AColumn, const QVariant &AValue) {
            if (const int at = place(AColumn); at >= 0)
                row[size_t(at)] = AValue;
        };
        // These columns carry the same name on both sides and are copied as they are; the renamed
        // and calculated ones follow one by one.
        for (const char *column :
             {"DETAYID", "BELGEID", "HAREKETTIPID", "BELGEKODU", "DEPOID", "CARIID", "ACIKLAMA",
              "STOKID", "DOVIZID", "STOKKODU", "STOKADI", "BIRIM", "DEPOKODU", "DOVIZADI",
              "HAREKETACIKLAMA", "KDV", "DOVIZTUTARI"})
            set(column, v(column).Value());
        set("TARIH", v("BELGETARIHI").Value());
        set("KDVTUTAR", v("KDVTUTARI").Value());
        set(sign > 0 ? "GIRENMIKTAR" : "CIKANMIKTAR", Dec(miktar));
        set(sign > 0 ? "CIKANMIKTAR" : "GIRENMIKTAR", Dec(TDecimal()));
        set("TUTAR", Dec(tutar));
        set("FIYAT", Dec(TDecimal::Divide(tutar, miktar, 6).value_or(TDecimal())));
    }
}

// Works on a new set with the columns of AMovements, so the waybill rows and the kept movements
// can be sorted as one list.
TDataSet CountedByWaybill(TProcContext &ACtx, const TDataSet &AMovements, const QDateTime &AUntil) {
    const QSet<qint64> converted = InvoicesFromWaybills(ACtx.Conn);
    TDataSet all(AMovements.Columns());
    for (int r = 0; r < AMovements.RecordCount(); ++r) {
        // The type is tested together with the ID, because BELGEID alone does not say which kind
        // of document it names.
        const int tip = AMovements.Value(r, QStringLiteral("HAREKETTIPID")).AsInteger();
        if (IsInvoiceType(tip) &&
            converted.contains(AMovements.Value(r, QStringLiteral("BELGEID")).AsLargeInt()))
            continue;
        all.AddRow(AMovements.Row(r));
    }
    AddWaybillRows(ACtx, AUntil, all);
    // Oldest first; a waybill after the movements of its moment.
    std::vector<int> order(size_t(all.RecordCount()));
    std::iota(order.begin(), order.end(), 0);
    // Row numbers are sorted instead of rows. The sort must stay stable: with equal TARIH the
    // earlier position wins, and the waybill rows were appended last.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return all.Value(a, QStringLiteral("TARIH")).AsDateTime() <
               all.Value(b, QStringLiteral("TARIH")).AsDateTime();
    });
    TDataSet sorted(all.Columns());
    for (int i : order)
        sorted.AddRow(all.Row(i));
    return sorted;
}
} // namespace

// A type that falls to 0 makes AddWaybillRows leave the line out, so a new waybill type has to be
// added here to reach the report.
int IrsaliyeStockSign(int AHareketTipID) {
    switch (AHareketTipID) {
    case HareketTip::AlisIrsaliyesi:
    case HareketTip::SatisIadeIrsaliyesi:
        return 1;
    case HareketTip::SatisIrsaliyesi:
    case HareketTip::AlisIadeIrsaliyesi:
        return -1;
    default:
        return 0;
    }
}

void RegisterIrsaliyeReport(TProcCatalogue &ACat) {
    ACat.Register(
        TProcDef{QStringLiteral("SP_STOK_HAREKET_IRSALIYE_REPORT"), StokMovementReportParams(),
                 [](TProcContext &ctx) { StokMovementReport(ctx, CountedByWaybill); }, true});
}
