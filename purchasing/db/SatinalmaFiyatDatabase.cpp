/*
 * Declares the supplier price lists, a head table and its lines, and answers what price is agreed
 * for a stock. Two list procedures read heads and lines for display. KontrolBody does the price
 * search: it builds one statement from the document's supplier, stock, date, payment kind,
 * warehouse and address, then passes each found price through InBasis so that it matches the
 * caller's VAT basis. Registration ties these bodies to their procedure names.
 */
#include "purchasing/db/SatinalmaFiyatDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "purchasing/db/SatinalmaShared.h"

#include <QDateTime>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kMain = QStringLiteral("TBL_SATINALMA_FIYAT_MAIN");
const QString kDetay = QStringLiteral("TBL_SATINALMA_FIYAT_DETAY");

// Six decimals, the same number InBasis rounds to, so a converted price has the precision of a
// stored one.
TColumnDef Amount(const char *AName) {
    return DecimalColumn(QLatin1String(AName), 21, 6, false, 0);
}
// Five digits with two after the point, enough for a percentage such as 12.50.
TColumnDef Rate(const char *AName) {
    return DecimalColumn(QLatin1String(AName), 5, 2, false, 0);
}

// The joins are all LEFT because a list may have no warehouse, address or price type; an inner
// join would drop such a list from the result. A null @ID returns every list, while 0 is searched
// for like any other ID.
void MainListBody(TProcContext &ctx) {
    QString sql =
        QStringLiteral("SELECT M.*, C.CARIKODU, C.CARIADI, D.DEPOADI, AD.ADRES, AD.SUBEADI, "
                       "FT.ACIKLAMA AS FIYATTIPI FROM TBL_SATINALMA_FIYAT_MAIN M "
                       "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
                       "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID "
                       "LEFT JOIN TBL_CARI_ADRES AD ON AD.ID = M.CARIADRESID "
                       "LEFT JOIN TBL_FIYAT_TIP FT ON FT.ID = M.FIYATTIPID");
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        sql += QStringLiteral(" WHERE M.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    ctx.Select(sql + QStringLiteral(" ORDER BY M.ID"), binds);
}

// The stock is an inner join, so a line shows only when its stock exists, while a line without a
// unit still appears with an empty BIRIM. The ID settles the order of lines with the same or no
// KALEMNO.
void DetayListBody(TProcContext &ctx) {
    ctx.Select(QStringLiteral("SELECT X.*, S.STOKKODU, S.STOKADI, B.BIRIM FROM "
                              "TBL_SATINALMA_FIYAT_DETAY X JOIN TBL_STOK_MAIN S ON S.ID = "
                              "X.STOKID LEFT JOIN TBL_BIRIM B ON B.ID = X.BIRIMID WHERE "
                              "X.BELGEID = ? ORDER BY X.KALEMNO, X.ID"),
               {ctx.Int64(QStringLiteral("@BELGEID"))});
}

// A price of a list whose VAT basis is not the caller's, in the caller's: a
// list stores the index of its "KDV Dahil" choice, 0 for prices with VAT.
QVariant InBasis(const QVariant &APrice, const TDecimal &AKdv, bool AListWithVat,
                 bool ACallerWithVat) {
    const auto price = TDecimal::FromVariant(APrice);
    // An empty price stays empty, and a price already in the caller's basis is returned untouched,
    // so it suffers no rounding.
    if (!price || AListWithVat == ACallerWithVat)
        return APrice;
    const TDecimal hundred(100);
    // With a KDV of 20, a list price of 100 without VAT becomes 100 * 120 / 100 = 120 for a caller
    // with VAT. The other way, 120 with VAT becomes 120 * 100 / 120 = 100, and 10 becomes
    // 8.333333. Multiplying before dividing leaves a single rounding at the end.
    const std::optional<TDecimal> converted =
        ACallerWithVat
            ? TDecimal::Divide(*price * (hundred + AKdv), hundred, 6, TRounding::HalfEven)
            : TDecimal::Divide(*price * hundred, hundred + AKdv, 6, TRounding::HalfEven);
    // If the division gives no value, the price goes back as stored, in the list's basis.
    return converted ? QVariant::fromValue(*converted) : APrice;
}

// The agreed price of a stock for a document of the supplier, the date, the
// warehouse, the address and the payment kind. A list for the warehouse (or
// the address) is more particular than one for all of them and comes first;
// among equals the one that started last. The movement type is accepted for
// the callers that send it: purchases and their returns consult the same
// lists.
void KontrolBody(TProcContext &ctx) {
    const QDate day = DayOf(ctx, QStringLiteral("@BELGETARIHI"));
    QString sql = QStringLiteral(
        "SELECT D.ID, D.BELGEID, M.BELGEKODU, D.STOKID, D.BIRIMID, D.BIRIMFIYATI, D.KDV, "
        "D.ISKONTO1, D.ISKONTO2, D.ISKONTO3, D.ISKONTO4, D.ISKONTO5, D.ISKONTO6, D.MALFAZISK, "
        "D.MALIYETFIYATI, D.VADE, M.ISKDVDAHIL, M.ISVADELI, M.DEPOID, M.CARIADRESID, "
        "M.BASLANGICTARIHI, M.BITISTARIHI FROM TBL_SATINALMA_FIYAT_DETAY D JOIN "
        "TBL_SATINALMA_FIYAT_MAIN M ON M.ID = D.BELGEID WHERE D.STOKID = ? AND M.CARIID = ? AND ");
    // Values are pushed in the order their placeholders are added: stock, supplier, the two dates,
    // payment kind, warehouse, address. A condition inserted between these needs its value pushed
    // at the same point.
    std::vector<QVariant> binds{ctx.Int64(QStringLiteral("@STOKID")),
                                ctx.Int64(QStringLiteral("@CARIID"))};
    // The text so far ends in AND, so one condition must follow in either branch. Without a valid
    // date it is one that never holds, which gives no rows but keeps the columns.
    if (!day.isValid()) {
        sql += QStringLiteral("1 = 0");
    } else {
        sql += InForceSql(QStringLiteral("M"));
        // The next midnight comes first, then the day's own, as in the agreement search: 16 March
        // 00:00 and 15 March 00:00 for a document of 15 March.
        binds.push_back(day.addDays(1).startOfDay());
        binds.push_back(day.startOfDay());
    }
    if (!ctx.IsNull(QStringLiteral("@ISVADELI"))) {
        sql += QStringLiteral(" AND M.ISVADELI = ?");
        binds.push_back(ctx.Bool(QStringLiteral("@ISVADELI")));
    }
    // A document with warehouse 3 sees the lists for warehouse 3 and those for no particular one,
    // but not those for 5. A document without a warehouse, null or 0, sees only the lists that
    // name none. The address follows the same rule independently.
    for (const char *name : {"DEPOID", "CARIADRESID"}) {
        const QString param = QStringLiteral("@") + QLatin1String(name);
        if (ctx.IsNull(param) || ctx.Int64(param) == 0) {
            sql += QStringLiteral(" AND M.%1 IS NULL").arg(QLatin1String(name));
        } else {
            // arg puts the column name in both places of %1, but there is only one question mark,
            // hence one value.
            sql += QStringLiteral(" AND (M.%1 IS NULL OR M.%1 = ?)").arg(QLatin1String(name));
            binds.push_back(ctx.Int64(param));
        }
    }
    // Each CASE gives 0 to a list that names the warehouse or address and 1 to one that doesn't,
    // so named ones sort first. The warehouse weighs more: a list for the warehouse alone precedes
    // one for the address alone, even if that one started later. Every match is returned, so a
    // caller wanting the agreed price takes the first row.
    sql += QStringLiteral(" ORDER BY CASE WHEN M.DEPOID IS NULL THEN 1 ELSE 0 END, CASE WHEN "
                          "M.CARIADRESID IS NULL THEN 1 ELSE 0 END, M.BASLANGICTARIHI DESC, "
                          "M.ID DESC, D.ID");
    const TDataSet found = QueryToDataSet(ctx.Conn, sql, binds);
    // A caller that sends no VAT basis gets prices without VAT.
    const bool callerWithVat =
        !ctx.IsNull(QStringLiteral("@ISKDVDAHIL")) && ctx.Bool(QStringLiteral("@ISKDVDAHIL"));
    TDataSet rows(found.Columns());
    const int price = found.ColumnIndex(QStringLiteral("BIRIMFIYATI"));
    const int cost = found.ColumnIndex(QStringLiteral("MALIYETFIYATI"));
    for (int r = 0; r < found.RecordCount(); ++r) {
        std::vector<QVariant> row = found.Row(r);
        // The negation is needed because the column holds a choice index, not a yes or no: a
        // stored false means the list's prices include VAT.
        const bool listWithVat = !found.Value(r, QStringLiteral("ISKDVDAHIL")).AsBoolean();
        const TDecimal kdv = found.Value(r, QStringLiteral("KDV")).AsDecimal();
        // Only the unit price and the cost are converted, each at the line's own KDV rate.
        // ISKDVDAHIL stays in the row as stored, so it tells the list's basis and not that of the
        // prices returned beside it.
        row[size_t(price)] = InBasis(row[size_t(price)], kdv, listWithVat, callerWithVat);
        row[size_t(cost)] = InBasis(row[size_t(cost)], kdv, listWithVat, callerWithVat);
        rows.AddRow(std::move(row));
    }
    ctx.AddResult(std::move(rows));
}
} // namespace

void RegisterSatinalmaFiyatDatabase() {
    if (!FirstRegistration(&RegisterSatinalmaFiyatDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TTableDef main{
        kMain,
        {C{QStringLiteral("BELGEKODU"), T::Text, 20, true},
         C{QStringLiteral("BELGETARIHI"), T::DateTime},
         C{QStringLiteral("CARIID"), T::Integer, 0, true},
         C{QStringLiteral("CARIADRESID"), T::Integer},
         C{QStringLiteral("BASLANGICTARIHI"), T::DateTime, 0, true},
         C{QStringLiteral("BITISTARIHI"), T::DateTime, 0, true},
         // The index of "KDV Dahil": false (0) for prices with VAT.
         C{QStringLiteral("ISKDVDAHIL"), T::Boolean, 0, false, true},
         C{QStringLiteral("ISVADELI"), T::Boolean, 0, false, false},
         C{QStringLiteral("DEPOID"), T::Integer}, Rate("ISKONTO1"), Rate("ISKONTO2"),
         Rate("ISKONTO3"), C{QStringLiteral("ACIKLAMA"), T::Text, 100},
         C{QStringLiteral("FIYATTIPID"), T::Integer}},
        {TIndexDef{{QStringLiteral("CARIID"), QStringLiteral("BASLANGICTARIHI")}, false}}};
    // The two indexes serve the two ways lines are reached: DetayListBody by BELGEID, KontrolBody
    // by STOKID.
    const TTableDef detay{kDetay,
                          {C{QStringLiteral("BELGEID"), T::Integer, 0, true},
                           C{QStringLiteral("STOKID"), T::Integer, 0, true},
                           Amount("MIKTAR"),
                           C{QStringLiteral("BIRIMID"), T::Integer},
                           Amount("BIRIMFIYATI"),
                           Rate("KDV"),
                           C{QStringLiteral("VADE"), T::Integer, 0, false, 0},
                           C{QStringLiteral("KALEMNO"), T::Integer},
                           Amount("KDVTUTARI"),
                           Rate("ISKONTO1"),
                           Rate("ISKONTO2"),
                           Rate("ISKONTO3"),
                           Rate("ISKONTO4"),
                           Rate("ISKONTO5"),
                           Rate("ISKONTO6"),
                           Amount("MALFAZISK"),
                           Amount("ISKONTOTUTAR"),
                           Amount("ALTISKONTOTUTAR"),
                           Amount("MALIYETFIYATI"),
                           Amount("INDIRIMTUTARI"),
                           Amount("TOPLAMTUTAR")},
                          {TIndexDef{{QStringLiteral("BELGEID")}, false},
                           TIndexDef{{QStringLiteral("STOKID")}, false}}};
    schema.AddTable(main);
    schema.AddTable(detay);
    // MainListBody joins these same four columns to the same tables for the names it shows.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"CARIID", "TBL_CARI_MAIN"},
             {"CARIADRESID", "TBL_CARI_ADRES"},
             {"DEPOID", "TBL_DEPO_MAIN"},
             {"FIYATTIPID", "TBL_FIYAT_TIP"}})
        schema.AddReference({kMain, QLatin1String(column), QLatin1String(target), false,
                             QStringLiteral("Satınalma Fiyat Listesi")});
    // A list's lines go with it; a stock or unit a line names stays.
    schema.AddReference({kDetay, QStringLiteral("BELGEID"), kMain, true,
                         QStringLiteral("Satınalma Fiyat Listesi Satırı")});
    schema.AddReference({kDetay, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), false,
                         QStringLiteral("Satınalma Fiyat Listesi Satırı")});
    schema.AddReference({kDetay, QStringLiteral("BIRIMID"), QStringLiteral("TBL_BIRIM"), false,
                         QStringLiteral("Satınalma Fiyat Listesi Satırı")});
    RegisterCrudProcedures(main, cat);
    RegisterCrudProcedures(detay, cat);
    cat.Register(TProcDef{QStringLiteral("SP_SATINALMA_FIYAT_MAIN_LIST"),
                          {P("@ID", TParamType::Integer)},
                          MainListBody,
                          true});
    // DetayListBody reads @BELGEID without a null check, so it is required here; there is no
    // listing of lines across all price lists.
    cat.Register(TProcDef{QStringLiteral("SP_SATINALMA_FIYAT_DETAY_LIST"),
                          {ProcParams::Required("@BELGEID", TParamType::Integer)},
                          DetayListBody,
                          true});
    // Supplier and stock are required because KontrolBody binds them unconditionally. A missing
    // @BELGETARIHI is accepted but finds nothing, and a missing @DEPOID or @CARIADRESID narrows
    // the search to general lists instead of widening it.
    cat.Register(TProcDef{
        QStringLiteral("SP_SATINALMA_FIYAT_KONTROL"),
        {P("@BELGETARIHI", TParamType::DateTime),
         ProcParams::Required("@CARIID", TParamType::Integer), P("@DEPOID", TParamType::Integer),
         ProcParams::Required("@STOKID", TParamType::Integer), P("@ISVADELI", TParamType::Boolean),
         P("@ISKDVDAHIL", TParamType::Boolean, false), P("@CARIADRESID", TParamType::Integer),
         P("@HAREKETTIPID", TParamType::Integer)},
        KontrolBody,
        true});
}
