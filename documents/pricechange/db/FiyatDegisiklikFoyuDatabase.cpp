#include "documents/pricechange/db/FiyatDegisiklikFoyuDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "stock/db/StokPopupProcedures.h"

#include <set>

namespace {
QVariant V(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The sales price type the sheet prices for a document of the warehouse: the
// one of the warehouse's branch, else the first valid sales price type.
std::pair<QVariant, QVariant> SalesPriceType(TConnection &AConn, qint64 ADepoID) {
    const TDataSet branch = QueryToDataSet(
        AConn,
        QStringLiteral(
            "SELECT T.ID, T.ACIKLAMA FROM TBL_DEPO_MAIN D JOIN TBL_SUBE_MAIN S ON "
            "S.ID = D.SUBEID JOIN TBL_FIYAT_TIP T ON T.ID = S.FIYATTIPID WHERE D.ID = ?"),
        {ADepoID});
    const TDataSet type =
        !branch.IsEmpty()
            ? branch
            : QueryToDataSet(AConn,
                             QStringLiteral("SELECT ID, ACIKLAMA FROM TBL_FIYAT_TIP WHERE "
                                            "ALISSATIS = 'S' AND GECERLIFIYAT = 'E' ORDER BY ID "
                                            "LIMIT 1"),
                             {});
    if (type.IsEmpty())
        return {};
    return {type.Value(0, QStringLiteral("ID")).AsLargeInt(),
            type.Value(0, QStringLiteral("ACIKLAMA")).AsString()};
}

// An invoice's lines with a stock, the first line of each stock. The cost and
// agreed prices are stored as the invoice priced them (with VAT when its
// prices include VAT).
void FaturaBrowse(TProcContext &ACtx) {
    const qint64 id = ACtx.Int64(QStringLiteral("@BELGEID"));
    const TDataSet lines = QueryToDataSet(
        ACtx.Conn,
        QStringLiteral(
            "SELECT D.STOKID, S.STOKKODU, S.STOKADI, S.MASRAFYUZDE, S.KARYUZDE, D.KDV, "
            "D.MALIYETFIYATI, D.SATINALMAFIYATI, F.ISKDVDAHIL, F.DEPOID, F.CARIID, C.CARIADI "
            "FROM %1 D JOIN %2 F ON F.ID = D.BELGEID JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
            "LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID WHERE D.BELGEID = ? "
            "ORDER BY D.KALEMNO, D.ID")
            .arg(FaturaTables::Detay, FaturaTables::Main),
        {id});
    TDataSet set({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("MALIYETFIYATI"), QStringLiteral("MALIYETFIYATIKDV"),
                  QStringLiteral("MASRAFYUZDE"), QStringLiteral("KARYUZDE"),
                  QStringLiteral("FIYATTIPID"), QStringLiteral("FIYATTIPI"),
                  QStringLiteral("SATINALMAFIYATI"), QStringLiteral("ALISKDV"),
                  QStringLiteral("CARIID"), QStringLiteral("CARIADI")});
    if (lines.IsEmpty()) {
        ACtx.AddResult(std::move(set));
        return;
    }
    const auto [fiyatTipID, fiyatTipi] =
        SalesPriceType(ACtx.Conn, lines.Value(0, QStringLiteral("DEPOID")).AsLargeInt());
    std::set<qint64> seen;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        auto v = [&](const char *AColumn) { return lines.Value(r, QLatin1String(AColumn)); };
        if (!seen.insert(v("STOKID").AsLargeInt()).second)
            continue;
        const bool vatIncluded = v("ISKDVDAHIL").AsBoolean();
        const TDecimal vat = v("KDV").AsDecimal();
        auto without = [&](const char *AColumn) {
            const TDecimal stored = v(AColumn).AsDecimal();
            return vatIncluded ? PriceWithoutVat(stored, vat) : stored;
        };
        const TDecimal cost = without("MALIYETFIYATI");
        set.AddRow({v("STOKID").AsLargeInt(), v("STOKKODU").AsString(), v("STOKADI").AsString(),
                    V(cost), V(PriceWithVat(cost, vat)), V(v("MASRAFYUZDE").AsDecimal()),
                    V(v("KARYUZDE").AsDecimal()), fiyatTipID, fiyatTipi,
                    V(without("SATINALMAFIYATI")), V(vat), v("CARIID").Value(),
                    v("CARIADI").Value()});
    }
    ACtx.AddResult(std::move(set));
}
} // namespace

void RegisterFiyatDegisiklikFoyuDatabase() {
    if (!FirstRegistration(&RegisterFiyatDegisiklikFoyuDatabase))
        return;
    RegisterFaturaDatabase();
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE"),
                 {ProcParams::Required("@BELGEID", TParamType::Integer)},
                 FaturaBrowse,
                 true});
}
