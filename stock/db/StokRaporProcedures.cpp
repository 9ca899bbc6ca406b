/*
 * Computes two stock reports from posted rows: the latest purchase cost per stock, and an invoice
 * condensed by classification value and VAT rate. Each body reads its parameters from the context,
 * runs its queries, gathers the rows in memory and hands one data set back through AddResult.
 * Grouping and latest-row selection happen here and not in SQL, so both depend on the ORDER BY of
 * their queries. The registration at the end ties the bodies to their procedure names.
 */
#include "stock/db/StokRaporProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/text/Decimal.h"
#include "stock/db/StokListProcedures.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {
using ProcParams::P;
using ProcParams::Required;

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue.Normalised());
}

// The query sorts each stock's purchase movements newest first, so the first row met for a stock
// holds its latest cost and later ones are skipped. Ids are made unique beforehand (7, 3, 7 leaves
// 7, 3), which gives one output row per stock and keeps all movements of a stock within one chunk.
void NetMaliyetBody(TProcContext &ctx) {
    QList<qint64> ids;
    for (const QVariant &stok :
         IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS")))
        if (!ids.contains(stok.toLongLong()))
            ids << stok.toLongLong();
    QHash<qint64, TDecimal> costs;
    ForEachIdChunk(ids, [&](std::vector<QVariant> AIds) {
        // The movement type is bound first because its placeholder stands before the id list in
        // the statement.
        std::vector<QVariant> binds{int(HareketTip::AlisFaturasi)};
        binds.insert(binds.end(), AIds.begin(), AIds.end());
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT STOKID, FIYAT FROM TBL_STOK_HAREKET WHERE HAREKETTIPID = ? "
                           "AND STOKID IN (%1) ORDER BY STOKID, TARIH DESC, ID DESC")
                .arg(Placeholders(AIds.size())),
            binds);
        for (int r = 0; r < rows.RecordCount(); ++r) {
            const qint64 stok = rows.Value(r, QStringLiteral("STOKID")).AsLargeInt();
            if (!costs.contains(stok))
                costs.insert(stok, rows.Value(r, QStringLiteral("FIYAT")).AsDecimal());
        }
    });
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("KDVHARICALIS")});
    // Walking ids and not the hash keeps the order of the list, since a QHash has no defined
    // order.
    for (const qint64 stok : ids)
        if (costs.contains(stok))
            out.AddRow({stok, Dec(costs.value(stok))});
    ctx.AddResult(std::move(out));
}

void FaturaGrupBody(TProcContext &ctx) {
    const qint64 belge = ctx.Int64(QStringLiteral("@BELGEID"));
    const int grupTipi =
        ctx.IsNull(QStringLiteral("@GRUPTIPI")) ? 0 : ctx.Int(QStringLiteral("@GRUPTIPI"));
    const TDataSet header = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ISKDVDAHIL FROM TBL_FATURA_MAIN WHERE ID = ?"), {belge});
    // An invoice that is not found counts as priced without VAT; IsEmpty is tested first so that
    // row 0 is read only when it exists.
    const bool kdvDahil =
        !header.IsEmpty() && header.Value(0, QStringLiteral("ISKDVDAHIL")).AsBoolean();
    const TStokGroupColumn group = StokGroupColumn(grupTipi);
    // The classification column must come back under the name GRUPADI, which the loop below reads.
    // KALEMNO order decides the order of the groups in the report.
    const TDataSet lines = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT %1, X.MIKTAR, X.BIRIMCARPAN, X.KDV, X.KDVTUTARI, X.TOPLAMTUTAR, "
                       "X.INDIRIMTUTARI FROM TBL_FATURA_DETAY X "
                       "JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID%2%3 WHERE X.BELGEID = ? "
                       "ORDER BY X.KALEMNO, X.ID")
            .arg(group.Column, group.NeedsSlots ? StokSlotJoin() : QString(), group.Join),
        {belge});
    struct TSum {
        QString Grup;
        TDecimal Kdv, Miktar, KdvTutar, Indirim, Toplam;
    };
    // A vector with a linear search, not a map, so that groups stay in the order in which they
    // first appear.
    std::vector<TSum> sums;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const QString grup = lines.Value(r, QStringLiteral("GRUPADI")).AsString();
        const TDecimal kdv = lines.Value(r, QStringLiteral("KDV")).AsDecimal();
        auto at = std::find_if(sums.begin(), sums.end(),
                               [&](const TSum &s) { return s.Grup == grup && s.Kdv == kdv; });
        if (at == sums.end()) {
            sums.push_back(TSum{grup, kdv});
            // push_back may move the elements, which invalidates the old iterator, so it is taken
            // anew.
            at = sums.end() - 1;
        }
        // Quantities are brought to base units before adding, as lines of a group may use
        // different units: 3 with a multiplier of 12 adds 36.
        at->Miktar += lines.Value(r, QStringLiteral("MIKTAR")).AsDecimal() *
                      lines.Value(r, QStringLiteral("BIRIMCARPAN")).AsDecimal();
        at->KdvTutar += lines.Value(r, QStringLiteral("KDVTUTARI")).AsDecimal();
        at->Indirim += lines.Value(r, QStringLiteral("INDIRIMTUTARI")).AsDecimal();
        at->Toplam += lines.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
    }
    TDataSet out({QStringLiteral("GRUPTIPI"), QStringLiteral("MIKTAR"),
                  QStringLiteral("BIRIMFIYAT"), QStringLiteral("KDVORANI"),
                  QStringLiteral("KDVHARICTUTAR"), QStringLiteral("KDVTUTAR"),
                  QStringLiteral("ISKONTOYUZDE"), QStringLiteral("INDIRIMTUTARI"),
                  QStringLiteral("KDVDAHILTUTAR")});
    for (const TSum &s : sums) {
        // The line totals hold their VAT; prices with VAT hold it in the
        // gross amount too.
        const TDecimal brut = kdvDahil ? s.Toplam + s.Indirim : s.Toplam - s.KdvTutar + s.Indirim;
        // With a total of 120, VAT of 20, a discount of 25 and a quantity of 10, prices without
        // VAT give a gross of 125 and a unit price of 12.5; prices with VAT give 145 and 14.5. A
        // division without a result counts as zero.
        const TDecimal fiyat = TDecimal::Divide(brut, s.Miktar, 6).value_or(TDecimal());
        // The discount is a percentage of the gross before discount: 25 of 125 is 20.
        const TDecimal yuzde =
            TDecimal::Divide(s.Indirim * TDecimal(100), brut, 6).value_or(TDecimal());
        out.AddRow({s.Grup, Dec(s.Miktar), Dec(fiyat), Dec(s.Kdv),
                    Dec(s.Toplam - s.KdvTutar + s.Indirim), Dec(s.KdvTutar), Dec(yuzde),
                    Dec(s.Indirim), Dec(s.Toplam)});
    }
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterStokRaporDatabase() {
    if (!FirstRegistration(&RegisterStokRaporDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_STOK_NET_MALIYET"),
                          {Required("@STOKIDS", TParamType::String)},
                          NetMaliyetBody,
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_FATURA_GRUP_REPORT"),
        {Required("@BELGEID", TParamType::Integer), P("@GRUPTIPI", TParamType::Integer, 0)},
        FaturaGrupBody,
        true});
}
