#include "documents/pricechange/db/FiyatDegisiklikFoyuDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/common/LineArithmetic.h"
#include "documents/invoices/db/FaturaDatabase.h"
#include "documents/order/SiparisKind.h"
#include "documents/order/db/SiparisDatabase.h"
#include "documents/waybills/IrsaliyeKind.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"
#include "stock/db/StokPopupProcedures.h"

#include <functional>
#include <set>
#include <utility>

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

// What a document line gives the sheet: its cost and agreed purchase prices
// as the document priced them (with VAT when its prices include VAT).
struct TSheetPrices {
    TDecimal Maliyet;
    TDecimal Satinalma;
    bool VatIncluded = false;
};

// A document's lines with a stock, the first line of each stock: AQuery reads
// them (with STOKID, STOKKODU, STOKADI, MASRAFYUZDE, KARYUZDE, KDV, DEPOID,
// CARIID, CARIADI) for "@BELGEID", APrices takes each line's prices.
void SheetBrowse(TProcContext &ACtx, const QString &AQuery,
                 const std::function<TSheetPrices(const TDataSet &, int)> &APrices) {
    const TDataSet lines =
        QueryToDataSet(ACtx.Conn, AQuery, {ACtx.Int64(QStringLiteral("@BELGEID"))});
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
        const TSheetPrices prices = APrices(lines, r);
        const TDecimal vat = v("KDV").AsDecimal();
        auto without = [&](const TDecimal &AStored) {
            return prices.VatIncluded ? PriceWithoutVat(AStored, vat) : AStored;
        };
        const TDecimal cost = without(prices.Maliyet);
        set.AddRow({v("STOKID").AsLargeInt(), v("STOKKODU").AsString(), v("STOKADI").AsString(),
                    V(cost), V(PriceWithVat(cost, vat)), V(v("MASRAFYUZDE").AsDecimal()),
                    V(v("KARYUZDE").AsDecimal()), fiyatTipID, fiyatTipi,
                    V(without(prices.Satinalma)), V(vat), v("CARIID").Value(),
                    v("CARIADI").Value()});
    }
    ACtx.AddResult(std::move(set));
}

QString LinesQuery(const QString &ALines, const QString &AHeader, const QString &AMore) {
    return QStringLiteral(
               "SELECT D.STOKID, S.STOKKODU, S.STOKADI, S.MASRAFYUZDE, S.KARYUZDE, D.KDV, "
               "D.MIKTAR, D.BIRIMFIYATI, D.BIRIMCARPAN, D.MALFAZISK, D.HARICIINDIRIMTUTARI%1, "
               "F.ISKDVDAHIL, F.DEPOID, F.CARIID, C.CARIADI FROM %2 D JOIN %3 F ON F.ID = "
               "D.BELGEID JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID LEFT JOIN TBL_CARI_MAIN C ON "
               "C.ID = F.CARIID WHERE D.BELGEID = ? ORDER BY D.KALEMNO, D.ID")
        .arg(AMore, ALines, AHeader);
}

TDecimal Num(const TDataSet &ALines, int ARow, const char *AColumn) {
    return ALines.Value(ARow, QLatin1String(AColumn)).AsDecimal();
}

// The price a waybill or order line was entered at, per base unit: the price
// its purchase price check gave it, or the user's.
TDecimal BaseUnitPrice(const TDataSet &ALines, int ARow) {
    return TLineArithmetic::Quotient(Num(ALines, ARow, "BIRIMFIYATI"),
                                     Num(ALines, ARow, "BIRIMCARPAN"));
}

// An invoice keeps both prices on its lines; its header stores true for
// prices with VAT.
void FaturaBrowse(TProcContext &ACtx) {
    SheetBrowse(ACtx,
                LinesQuery(FaturaTables::Detay, FaturaTables::Main,
                           QStringLiteral(", D.MALIYETFIYATI, D.SATINALMAFIYATI")),
                [](const TDataSet &ALines, int ARow) {
                    return TSheetPrices{
                        Num(ALines, ARow, "MALIYETFIYATI"), Num(ALines, ARow, "SATINALMAFIYATI"),
                        ALines.Value(ARow, QStringLiteral("ISKDVDAHIL")).AsBoolean()};
                });
}

// A waybill keeps no cost price: it is the line's amount after the outside
// discounts and the free goods, per unit, as the waybill shows it when it is
// loaded. Its header stores the position of "Evet", "Hayır".
void IrsaliyeBrowse(TProcContext &ACtx) {
    SheetBrowse(ACtx, LinesQuery(IrsaliyeTables::Detay, IrsaliyeTables::Main, QString()),
                [](const TDataSet &ALines, int ARow) {
                    const TDecimal miktar = Num(ALines, ARow, "MIKTAR");
                    const TDecimal fiyat = Num(ALines, ARow, "BIRIMFIYATI");
                    const TDecimal maliyet = TLineArithmetic::Quotient(
                        miktar * fiyat - Num(ALines, ARow, "HARICIINDIRIMTUTARI") -
                            fiyat * Num(ALines, ARow, "MALFAZISK"),
                        miktar);
                    return TSheetPrices{
                        maliyet, BaseUnitPrice(ALines, ARow),
                        IrsaliyePricesIncludeVat(
                            ALines.Value(ARow, QStringLiteral("ISKDVDAHIL")).AsBoolean())};
                });
}

// An order keeps its cost price; its header stores the position of "Evet",
// "Hayır" as the waybill's does.
void SiparisBrowse(TProcContext &ACtx) {
    SheetBrowse(
        ACtx,
        LinesQuery(SiparisTables::Detay, SiparisTables::Main, QStringLiteral(", D.MALIYETFIYATI")),
        [](const TDataSet &ALines, int ARow) {
            return TSheetPrices{Num(ALines, ARow, "MALIYETFIYATI"), BaseUnitPrice(ALines, ARow),
                                SiparisPricesIncludeVat(
                                    ALines.Value(ARow, QStringLiteral("ISKDVDAHIL")).AsBoolean())};
        });
}
} // namespace

void RegisterFiyatDegisiklikFoyuDatabase() {
    if (!FirstRegistration(&RegisterFiyatDegisiklikFoyuDatabase))
        return;
    RegisterFaturaDatabase();
    for (const auto &[name, body] :
         {std::pair{"SP_FIYAT_DEGISIKLIK_FOYU_FATURA_BROWSE", &FaturaBrowse},
          std::pair{"SP_FIYAT_DEGISIKLIK_FOYU_IRSALIYE_BROWSE", &IrsaliyeBrowse},
          std::pair{"SP_FIYAT_DEGISIKLIK_FOYU_SIPARIS_BROWSE", &SiparisBrowse}})
        TProcCatalogue::Company().Register(
            TProcDef{QLatin1String(name),
                     {ProcParams::Required("@BELGEID", TParamType::Integer)},
                     body,
                     true});
}
