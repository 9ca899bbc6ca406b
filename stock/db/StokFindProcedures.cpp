/*
 * Answers three questions about a stock: which one a typed or scanned code means, what a document
 * line needs from it, and what its units cost. The code search tries the kinds of code in one
 * statement, and only when that finds nothing reads the code as a scale label and searches again
 * with the item part. The line and unit queries start from a stock ID, such as the one the search
 * returns. The bodies are reached through the procedure names registered at the end.
 */
#include "stock/db/StokFindProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/session/CompanySettings.h"
#include "core/text/TextRoutines.h"

#include <optional>

namespace {
using ProcParams::P;

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// Falls back when the value is null or does not convert; a stored zero is a real value and comes
// back as zero.
TDecimal DecimalOf(const QVariant &AValue, const TDecimal &AFallback) {
    if (AValue.isNull())
        return AFallback;
    const auto d = TDecimal::FromVariant(AValue);
    return d ? *d : AFallback;
}

// "S.CALISMASEKLI IN (?,?)" for the comma list of working kinds; empty where
// the list names none.
QString WorkingKindFilter(const TProcContext &ctx, std::vector<QVariant> &AKinds) {
    if (ctx.IsNull(QStringLiteral("@CALISMASEKLIS")))
        return QString();
    QStringList marks;
    // Blank entries are dropped and the rest trimmed: "1, ,2" gives two marks and the values 1 and
    // 2 in that order.
    for (const QString &kind : ctx.Str(QStringLiteral("@CALISMASEKLIS")).split(QLatin1Char(','))) {
        if (kind.trimmed().isEmpty())
            continue;
        marks << QStringLiteral("?");
        AKinds.push_back(kind.trimmed());
    }
    return marks.isEmpty()
               ? QString()
               : QStringLiteral(" AND S.CALISMASEKLI IN (%1)").arg(marks.join(QLatin1Char(',')));
}

// The stock's columns every branch of the code search gives, then the unit
// the code stands for and its name.
const QString kFound =
    QStringLiteral("S.ID, S.STOKKODU, S.STOKADI, S.PLUNO, S.TARTILI, S.BIRIMID AS BIRIMID1, "
                   "S.BIRIMID2, S.BIRIMCARPAN2, S.BIRIMID3, S.BIRIMCARPAN3, ");

// Each kind has its own SIRA rank in FindByCode: 1, 2 and 3 in this order. The rank settles which
// match wins, whatever order the caller lists the kinds in.
enum class TCodeKind { StockCode, Barcode, SupplierCode };

// The first stock the code names, in the order of the kinds given: one
// statement, so that a barcode costs one indexed read of each table.
std::optional<TDataSet> FindByCode(TProcContext &ctx, const QString &ACode,
                                   std::initializer_list<TCodeKind> AKinds) {
    std::vector<QVariant> kinds;
    const QString filter = WorkingKindFilter(ctx, kinds);
    QStringList parts;
    std::vector<QVariant> binds;
    // The filter text is repeated in each branch, so its values must be bound again after that
    // branch's own code.
    auto addKinds = [&] { binds.insert(binds.end(), kinds.begin(), kinds.end()); };
    for (const TCodeKind kind : AKinds) {
        switch (kind) {
        case TCodeKind::StockCode:
            parts << QStringLiteral("SELECT 1 AS SIRA, ") + kFound +
                         QStringLiteral("S.BIRIMID AS KODBIRIMID, U.BIRIM FROM TBL_STOK_MAIN S "
                                        "LEFT JOIN TBL_BIRIM U ON U.ID = S.BIRIMID "
                                        "WHERE S.STOKKODU = ?") +
                         filter;
            binds.push_back(ACode);
            addKinds();
            break;
        case TCodeKind::Barcode:
            // A barcode may belong to a particular unit; without one it stands for the main unit.
            // The columns must match the other branches in number and order, as UNION ALL
            // requires.
            parts << QStringLiteral("SELECT 2 AS SIRA, ") + kFound +
                         QStringLiteral(
                             "COALESCE(B.BIRIMID, S.BIRIMID) AS KODBIRIMID, U.BIRIM FROM "
                             "TBL_STOK_BARKOD B JOIN TBL_STOK_MAIN S ON S.ID = B.STOKID "
                             "LEFT JOIN TBL_BIRIM U ON U.ID = COALESCE(B.BIRIMID, S.BIRIMID) "
                             "WHERE B.BARKOD = ?") +
                         filter;
            binds.push_back(ACode);
            addKinds();
            break;
        case TCodeKind::SupplierCode:
            if (ctx.IsNull(QStringLiteral("@CARIID")) || ctx.Int64(QStringLiteral("@CARIID")) == 0)
                break;
            parts << QStringLiteral("SELECT 3 AS SIRA, ") + kFound +
                         QStringLiteral("S.BIRIMID AS KODBIRIMID, U.BIRIM FROM "
                                        "TBL_STOK_FIRMA_KODU F JOIN TBL_STOK_MAIN S ON S.ID = "
                                        "F.STOKID LEFT JOIN TBL_BIRIM U ON U.ID = S.BIRIMID "
                                        "WHERE F.CARIID = ? AND F.FIRMASTOKKODU = ?") +
                         filter;
            binds.push_back(ctx.Int64(QStringLiteral("@CARIID")));
            binds.push_back(ACode);
            addKinds();
            break;
        }
    }
    // Sorts by rank and then by stock ID, so the lowest ID wins within a kind. A text that is the
    // stock code of stock 40 and a barcode of stock 7 finds 40. At least one branch must have been
    // added; both calls here include Barcode, which always adds one.
    TDataSet found = QueryToDataSet(ctx.Conn,
                                    parts.join(QStringLiteral(" UNION ALL ")) +
                                        QStringLiteral(" ORDER BY 1, 2 LIMIT 1"),
                                    binds);
    if (found.IsEmpty())
        return std::nullopt;
    return found;
}

// The multiplier of the unit a code stands for: the main unit counts one,
// the second and third their multipliers.
TDecimal UnitMultiplier(const TDataSet &AFound) {
    const QVariant unit = AFound.Value(0, QStringLiteral("KODBIRIMID")).Value();
    auto is = [&](const char *AColumn) {
        const QVariant v = AFound.Value(0, QLatin1String(AColumn)).Value();
        return !unit.isNull() && !v.isNull() && v.toLongLong() == unit.toLongLong();
    };
    // The main unit is tested first, so it counts one even if it is also entered as the second or
    // third.
    if (unit.isNull() || is("BIRIMID1"))
        return TDecimal(1);
    if (is("BIRIMID2"))
        return DecimalOf(AFound.Value(0, QStringLiteral("BIRIMCARPAN2")).Value(), TDecimal(1));
    if (is("BIRIMID3"))
        return DecimalOf(AFound.Value(0, QStringLiteral("BIRIMCARPAN3")).Value(), TDecimal(1));
    return TDecimal(1);
}

// Stock code, then barcode, then a supplier's own code (when an account is
// given), then a scale label. The warehouse and the order flag are accepted
// for the callers that send them: a stock is found whatever warehouse asks.
void FindIdBody(TProcContext &ctx) {
    TDataSet row({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("PLUNO"), QStringLiteral("MIKTAR"), QStringLiteral("BIRIMID"),
                  QStringLiteral("BIRIM"), QStringLiteral("BIRIMCARPAN"), QStringLiteral("KODLEN"),
                  QStringLiteral("TUTAR")});
    const QString code = ctx.Str(QStringLiteral("@KOD")).trimmed();
    std::optional<TDataSet> found;
    // A quantity of -1 marks a code that carries none, which keeps it apart from a label weighing
    // zero.
    TDecimal miktar(-1), tutar(0);
    int kodLen = 0;
    if (!code.isEmpty())
        found = FindByCode(ctx, code,
                           {TCodeKind::StockCode, TCodeKind::Barcode, TCodeKind::SupplierCode});
    if (!found && !code.isEmpty()) {
        TScaleCode scale;
        // ParseScaleCode has to succeed first, since it fills scale for the search. Only barcodes
        // are searched, so the label's first seven digits must be stored as a barcode of the
        // stock. If the search fails, found stays empty and the not-found row is returned.
        if (ParseScaleCode(GetSetting(ctx.Conn, QStringLiteral("TERAZIBARKOD")), code, scale) &&
            (found = FindByCode(ctx, scale.ItemCode, {TCodeKind::Barcode}))) {
            kodLen = int(scale.ItemCode.size());
            const QString kind =
                found->Value(0, QStringLiteral("TARTILI")).AsString().trimmed().toUpper();
            // The label's five digits are read by the stock's TARTILI. For 01250, A gives a
            // quantity of 1250, P an amount of 12.50 with the quantity left at -1, and anything
            // else a quantity of 1.250.
            if (kind == QLatin1String("A"))
                miktar = TDecimal(scale.Value);
            else if (kind == QLatin1String("P"))
                tutar = TDecimal::FromParts(scale.Value, 2);
            else
                miktar = TDecimal::FromParts(scale.Value, 3);
        }
    }
    if (!found) {
        // Callers get one row even here; STOKID 0 says that nothing was found.
        row.AddRow({qint64(0), QVariant(), QVariant(), QVariant(), Dec(TDecimal(-1)), QVariant(),
                    QVariant(), QVariant(), 0, Dec(TDecimal(0))});
    } else {
        const TDataSet &f = *found;
        row.AddRow({f.Value(0, QStringLiteral("ID")).AsLargeInt(),
                    f.Value(0, QStringLiteral("STOKKODU")).Value(),
                    f.Value(0, QStringLiteral("STOKADI")).Value(),
                    f.Value(0, QStringLiteral("PLUNO")).Value(), Dec(miktar),
                    f.Value(0, QStringLiteral("KODBIRIMID")).Value(),
                    f.Value(0, QStringLiteral("BIRIM")).Value(), Dec(UnitMultiplier(f)), kodLen,
                    Dec(tutar)});
    }
    ctx.AddResult(std::move(row));
}

// Null, blank and "0" all count as not given, so a caller can send 0 for no price type. The same
// test makes a barcode of "0" count as absent.
bool Given(const TProcContext &ctx, const QString &AName) {
    return !ctx.IsNull(AName) && !ctx.Str(AName).trimmed().isEmpty() &&
           ctx.Str(AName).trimmed() != QLatin1String("0");
}

// The row a document line is filled from: the stock's units, VAT rates and
// discounts, its price of the price type (the stock's own price without one)
// in that price's currency, and the index of the unit a given barcode stands
// for.
void FastListBody(TProcContext &ctx) {
    // Values are bound in the order the placeholders appear in the finished text: barcode in the
    // column list, price type in the join, stock ID in the WHERE clause.
    std::vector<QVariant> binds;
    QString sql = QStringLiteral(
        "SELECT S.ID, S.STOKKODU, S.STOKADI, S.KISAADI, S.TARTILI, S.PLUNO, S.DEPTNO, "
        "S.CALISMASEKLI, S.BIRIMID, B1.BIRIM, S.BIRIMID2, B2.BIRIM AS BIRIM2, S.BIRIMCARPAN2, "
        "S.BIRIMID3, B3.BIRIM AS BIRIM3, S.BIRIMCARPAN3, TK.KDV AS TOPTANKDV, "
        "PK.KDV AS PERAKENDEKDV, S.ALISISKONTO, S.SATISISKONTO, S.ISSERINOTAKIP, ");
    const bool byType = Given(ctx, QStringLiteral("@FIYATTIPID"));
    // With a price type, a stock without such a price gets a null FIYAT; only the currency falls
    // back to the stock's own.
    sql += byType ? QStringLiteral("F.FIYAT, COALESCE(F.DOVIZID, S.DOVIZID) AS DOVIZID, ")
                  : QStringLiteral("S.FIYAT, S.DOVIZID, ");
    if (Given(ctx, QStringLiteral("@BARKOD"))) {
        // The index is 0, 1 or 2 for the first, second or third unit. The barcode must belong to
        // this stock; the outer COALESCE turns no match into 0.
        sql += QStringLiteral(
            "COALESCE((SELECT CASE WHEN SB.BIRIMID IS NULL OR SB.BIRIMID = S.BIRIMID THEN 0 "
            "WHEN SB.BIRIMID = S.BIRIMID2 THEN 1 WHEN SB.BIRIMID = S.BIRIMID3 THEN 2 ELSE 0 END "
            "FROM TBL_STOK_BARKOD SB WHERE SB.BARKOD = ? AND SB.STOKID = S.ID), 0) AS BIRIMINDEX");
        binds.push_back(ctx.Str(QStringLiteral("@BARKOD")).trimmed());
    } else
        sql += QStringLiteral("0 AS BIRIMINDEX");
    sql += QStringLiteral(" FROM TBL_STOK_MAIN S LEFT JOIN TBL_BIRIM B1 ON B1.ID = S.BIRIMID "
                          "LEFT JOIN TBL_BIRIM B2 ON B2.ID = S.BIRIMID2 "
                          "LEFT JOIN TBL_BIRIM B3 ON B3.ID = S.BIRIMID3 "
                          "LEFT JOIN TBL_KDV_MAIN TK ON TK.ID = S.TOPTANKDVID "
                          "LEFT JOIN TBL_KDV_MAIN PK ON PK.ID = S.PERAKENDEKDVID");
    if (byType) {
        // The price type is tested in the ON clause; in WHERE it would drop a stock that has no
        // price of that type.
        sql +=
            QStringLiteral(" LEFT JOIN TBL_STOK_FIYAT F ON F.STOKID = S.ID AND F.FIYATTIPID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@FIYATTIPID")));
    }
    sql += QStringLiteral(" WHERE S.ID = ?");
    binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    ctx.Select(sql, binds);
}

// The stock's units, one row each, with the multiplier and the price of the
// unit: the valid price of the kind ("A" purchase, "S" sales) for the unit its
// price type is given for, carried over to the others by their multipliers;
// without a kind, the stock's own price of its main unit.
void BirimListBody(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    TDataSet stock = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT S.FIYAT, S.BIRIMID, B1.BIRIM AS BIRIM1, S.BIRIMID2, B2.BIRIM AS "
                       "BIRIM2, S.BIRIMCARPAN2, S.BIRIMID3, B3.BIRIM AS BIRIM3, S.BIRIMCARPAN3 "
                       "FROM TBL_STOK_MAIN S LEFT JOIN TBL_BIRIM B1 ON B1.ID = S.BIRIMID "
                       "LEFT JOIN TBL_BIRIM B2 ON B2.ID = S.BIRIMID2 "
                       "LEFT JOIN TBL_BIRIM B3 ON B3.ID = S.BIRIMID3 WHERE S.ID = ?"),
        {stokId});
    TDataSet units({QStringLiteral("ID"), QStringLiteral("BIRIMID"), QStringLiteral("BIRIM"),
                    QStringLiteral("BIRIMCARPAN"), QStringLiteral("BIRIMFIYAT")});
    if (stock.IsEmpty()) {
        ctx.AddResult(std::move(units));
        return;
    }
    std::optional<TDecimal> price =
        TDecimal::FromVariant(stock.Value(0, QStringLiteral("FIYAT")).Value());
    int priceIndex = 0;
    const QString kind = ctx.IsNull(QStringLiteral("@ALISSATIS"))
                             ? QString()
                             : ctx.Str(QStringLiteral("@ALISSATIS")).trimmed().toUpper();
    // A given kind replaces the stock's own price even when no typed price exists, and the unit
    // prices are then null.
    if (!kind.isEmpty()) {
        // Valid prices sort first, so one not marked E is used only when no valid one exists;
        // among equals the lowest row ID wins.
        TDataSet typed = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT X.FIYAT, FT.BIRIMINDEX FROM TBL_STOK_FIYAT X JOIN TBL_FIYAT_TIP "
                           "FT ON FT.ID = X.FIYATTIPID WHERE X.STOKID = ? AND FT.ALISSATIS = ? "
                           "ORDER BY CASE WHEN FT.GECERLIFIYAT = 'E' THEN 0 ELSE 1 END, X.ID"),
            {stokId, kind});
        price = typed.IsEmpty()
                    ? std::nullopt
                    : TDecimal::FromVariant(typed.Value(0, QStringLiteral("FIYAT")).Value());
        // A BIRIMINDEX of -1 is raised to 0 and so prices the main unit; the bound also keeps the
        // index inside carpan.
        if (!typed.IsEmpty())
            priceIndex = qBound(0, typed.Value(0, QStringLiteral("BIRIMINDEX")).AsInteger(), 2);
    }
    const char *const kUnit[] = {"BIRIMID", "BIRIMID2", "BIRIMID3"};
    const char *const kName[] = {"BIRIM1", "BIRIM2", "BIRIM3"};
    TDecimal carpan[3] = {
        TDecimal(1), DecimalOf(stock.Value(0, QStringLiteral("BIRIMCARPAN2")).Value(), TDecimal(1)),
        DecimalOf(stock.Value(0, QStringLiteral("BIRIMCARPAN3")).Value(), TDecimal(1))};
    for (int i = 0; i < 3; ++i) {
        const QVariant unit = stock.Value(0, QLatin1String(kUnit[i])).Value();
        // A missing unit is skipped but the numbering goes on, so a stock without a second unit
        // gives IDs 1 and 3.
        if (unit.isNull())
            continue;
        // The price is multiplied by the row's multiplier and divided by that of its own unit. A
        // price of 60 for a second unit of 12 gives 5 for the main unit and 120 for a third unit
        // of 24. The priced unit keeps its price unrounded, the others are rounded to six
        // decimals, and a zero multiplier on the priced unit leaves the others null.
        QVariant unitPrice;
        if (price && i == priceIndex)
            unitPrice = Dec(*price);
        else if (price && !(carpan[priceIndex] == TDecimal(0)))
            if (auto p = TDecimal::Divide(*price * carpan[i], carpan[priceIndex], 6,
                                          TRounding::HalfEven))
                unitPrice = Dec(*p);
        units.AddRow({i + 1, unit, stock.Value(0, QLatin1String(kName[i])).Value(), Dec(carpan[i]),
                      unitPrice});
    }
    ctx.AddResult(std::move(units));
}
} // namespace

// Splits a 13-digit label into seven digits of item code, prefix included, five of value and a
// check digit. With prefix 27 set, 2700123012505 gives item 2700123 and value 1250. AOut is
// written only on success.
bool ParseScaleCode(const QString &ASetting, const QString &ACode, TScaleCode &AOut) {
    if (ASetting.trimmed().isEmpty() || ACode.size() != 13)
        return false;
    for (const QChar c : ACode)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool prefixed = false;
    // Only the first two characters of an entry count. Shorter entries are skipped, as a single 2
    // would claim every code starting with it.
    for (const QString &entry : ASetting.split(QLatin1Char(',')))
        if (entry.trimmed().size() >= 2 && ACode.startsWith(entry.trimmed().left(2)))
            prefixed = true;
    // The check digit is worked out from the first twelve, so a label with one misread digit is
    // rejected.
    if (!prefixed || CalcEanCheckDigit(ACode.left(12)) != ACode.at(12))
        return false;
    AOut.ItemCode = ACode.left(7);
    AOut.Value = ACode.mid(7, 5).toInt();
    return true;
}

void RegisterStokFindProcedures() {
    if (!FirstRegistration(&RegisterStokFindProcedures))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // @KOD defaults to empty text, so a call without a code gets the not-found row.
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_FIND_ID"),
                 {P("@KOD", TParamType::String, QString()), P("@CARIID", TParamType::Integer),
                  P("@DEPOID", TParamType::Integer), P("@ISSIPARIS", TParamType::Boolean, false),
                  P("@FIYATTIPID", TParamType::Integer), P("@CALISMASEKLIS", TParamType::String)},
                 FindIdBody,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_FAST_LIST"),
                          {ProcParams::Required("@ID", TParamType::Integer),
                           P("@FIYATTIPID", TParamType::Integer), P("@BARKOD", TParamType::String)},
                          FastListBody,
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BIRIM_LIST"),
        {ProcParams::Required("@STOKID", TParamType::Integer), P("@ALISSATIS", TParamType::String)},
        BirimListBody,
        true});
}
