#include "stock/db/StokListProcedures.h"
#include "core/db/Connection.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QStringList>

namespace {
using namespace OptionalJoin;
using ProcParams::P;

// The ten slot columns of a stock's special-code row; the SQL takes its
// column names from here, never from a parameter.
const char *const kSlot[] = {"OZELKODID1", "OZELKODID2", "OZELKODID3", "OZELKODID4", "OZELKODID5",
                             "OZELKODID6", "OZELKODID7", "OZELKODID8", "OZELKODID9", "OZELKODID10"};

QString SlotParam(int i, bool excluding) {
    return QStringLiteral("@OZELKODID%1%2").arg(i).arg(excluding ? QStringLiteral("H") : QString());
}

// WHERE conditions with their bound values, in order.
struct TWhere {
    QStringList Conditions;
    std::vector<QVariant> Binds;
    void Add(const QString &condition, std::initializer_list<QVariant> binds) {
        Conditions << condition;
        Binds.insert(Binds.end(), binds.begin(), binds.end());
    }
    QString Sql() const {
        return Conditions.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + Conditions.join(QStringLiteral(" AND "));
    }
};

// A search pattern matched the way every name and code search matches: case
// ignored the Turkish way on both databases, through the column's search index.
void AddTextMatch(TWhere &where, const TConnection &conn, const QString &table,
                  const QString &alias, const QString &column, const QString &pattern) {
    where.Conditions << TextMatchSql(conn, table, alias, column, pattern, where.Binds);
}

// The search fields common to both browses. A code and a name are searched by
// their beginning, "*" reaching into them.
void AddSearch(TProcContext &ctx, TWhere &where, bool withBarcode) {
    const TConnection &conn = ctx.Conn;
    const QString stok = QStringLiteral("TBL_STOK_MAIN");
    if (withBarcode && !ctx.IsNull(QStringLiteral("@BARKOD"))) {
        // A barcode is scanned or typed whole; only a pattern searches.
        const QString p = ctx.Str(QStringLiteral("@BARKOD"));
        if (StokPatternHasWildcard(p))
            AddTextMatch(where, conn, QStringLiteral("TBL_STOK_BARKOD"), QStringLiteral("SB"),
                         QStringLiteral("BARKOD"), p);
        else
            where.Add(QStringLiteral("SB.BARKOD = ?"), {StokPatternLiteral(p)});
    }
    if (!ctx.IsNull(QStringLiteral("@STOKKODU")))
        AddTextMatch(where, conn, stok, QStringLiteral("S"), QStringLiteral("STOKKODU"),
                     ctx.Str(QStringLiteral("@STOKKODU")) + QLatin1Char('%'));
    if (!ctx.IsNull(QStringLiteral("@STOKADI")))
        AddTextMatch(where, conn, stok, QStringLiteral("S"), QStringLiteral("STOKADI"),
                     ctx.Str(QStringLiteral("@STOKADI")) + QLatin1Char('%'));
    if (!ctx.IsNull(QStringLiteral("@ID")))
        where.Add(QStringLiteral("S.ID = ?"), {ctx.Int64(QStringLiteral("@ID"))});
}

// An ID filter: the stocks that have it, or ("H" filters) those that do not.
void AddIdFilter(TProcContext &ctx, TWhere &where, const QString &param, const QString &column,
                 bool excluding) {
    if (ctx.IsNull(param))
        return;
    if (excluding)
        where.Add(QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + column +
                      QStringLiteral(" <> ?)"),
                  {ctx.Int64(param)});
    else
        where.Add(column + QStringLiteral(" = ?"), {ctx.Int64(param)});
}

bool AddSlotFilters(TProcContext &ctx, TWhere &where, bool withExcluding) {
    bool used = false;
    for (int i = 1; i <= 10; ++i) {
        for (bool excluding : {false, true}) {
            if (excluding && !withExcluding)
                continue;
            const QString param = SlotParam(i, excluding);
            if (ctx.IsNull(param))
                continue;
            AddIdFilter(ctx, where, param, QStringLiteral("OK.") + QLatin1String(kSlot[i - 1]),
                        excluding);
            used = true;
        }
    }
    return used;
}

const QString kSlotJoin = StokSlotJoin();

QString WorkingModeText() {
    return QStringLiteral("CASE S.CALISMASEKLI WHEN 'F' THEN 'FİRMA' WHEN 'D' THEN 'DEPO' "
                          "ELSE 'TÜMÜ' END AS CALISMASEKLIDESC");
}

// The page's size is written into the statement, a whole number the
// procedure formats itself: a statement run over and over is planned once by
// PostgreSQL for every value, and for a bound limit that plan expects a tenth
// of the table and reads all of it (29 ms for a page of 300 stocks against
// 3 ms planned for its size).
QString LimitSql(int ARows) {
    return QStringLiteral(" LIMIT %1").arg(ARows);
}

void Limit(TProcContext &ctx, QString &sql) {
    if (!ctx.IsNull(QStringLiteral("@RECORDCOUNT")) && ctx.Int(QStringLiteral("@RECORDCOUNT")) > 0)
        sql += LimitSql(ctx.Int(QStringLiteral("@RECORDCOUNT")));
}

// The stock's columns that the browse shows or joins by (never its picture).
const char *const kBrowseStockColumns =
    "S.ID, S.STOKADI, S.STOKKODU, S.FIYAT, S.MASRAFYUZDE, S.KARYUZDE, S.PLUNO, S.CALISMASEKLI, "
    "S.ISHALKUNYE, S.DEPTNO, S.TARTILI, S.GRUPID, S.URETICIID, S.CARIID, S.PERAKENDEKDVID, "
    "S.RENKID, S.BEDENDETAYID, S.KAVALADETAYID";

// One row per barcode (a stock without barcodes gives one row with an empty
// barcode), so that a scanned barcode finds the row it names.
void BrowseBody(TProcContext &ctx) {
    const TStokGroupColumn group = StokGroupColumn(ctx.Int(QStringLiteral("@GRUPTIPI")));
    std::vector<QVariant> selectBinds;

    // The price of the price type the list is opened for; without one, of the
    // company's valid sales price type (the one the cards and the register
    // files take), and the stock's own sales price where that type has none.
    const bool pg = ctx.Conn.Provider() == TProvider::PostgreSQL;
    const qint64 fiyatTipi =
        ctx.IsNull(QStringLiteral("@FIYATTIPID")) ? 0 : ctx.Int64(QStringLiteral("@FIYATTIPID"));
    const QString salesType = QStringLiteral(
        "(SELECT T.ID FROM TBL_FIYAT_TIP T WHERE T.ALISSATIS = 'S' ORDER BY CASE WHEN "
        "T.GECERLIFIYAT = 'E' THEN 0 ELSE 1 END, T.ID LIMIT 1)");
    // Looked up for each row of the page through the price's key (as a join
    // PostgreSQL reads every price of the type into a hash for the page's few
    // hundred rows).
    const QString price =
        QStringLiteral("(SELECT F.FIYAT FROM TBL_STOK_FIYAT F WHERE F.STOKID = S.ID AND "
                       "F.FIYATTIPID = ") +
        (fiyatTipi > 0 ? QStringLiteral("?") : salesType) + QStringLiteral(")");
    QString fiyat;
    if (fiyatTipi > 0) {
        fiyat = price + QStringLiteral(" AS FIYAT");
        selectBinds.push_back(fiyatTipi);
    } else if (pg) {
        fiyat = QStringLiteral("COALESCE(") + price + QStringLiteral(", S.FIYAT) AS FIYAT");
    } else {
        // One subquery over the price row and the stock's own price, so that
        // SQLite reads the value as the decimal column it comes from.
        fiyat = QStringLiteral("(SELECT X.FIYAT FROM (SELECT F.FIYAT, F.ID AS K FROM "
                               "TBL_STOK_FIYAT F WHERE F.STOKID = S.ID AND F.FIYATTIPID = ") +
                salesType +
                QStringLiteral(" UNION ALL SELECT S.FIYAT, NULL) X ORDER BY X.K IS NULL, X.K "
                               "LIMIT 1) AS FIYAT");
    }
    QString bakiye =
        QStringLiteral("(SELECT COALESCE(SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), 0) FROM "
                       "TBL_STOK_HAREKET H WHERE H.STOKID = S.ID");
    if (!ctx.IsNull(QStringLiteral("@DEPOID")) && ctx.Int64(QStringLiteral("@DEPOID")) != 0) {
        bakiye += QStringLiteral(" AND H.DEPOID = ?");
        selectBinds.push_back(ctx.Int64(QStringLiteral("@DEPOID")));
    }
    bakiye += QStringLiteral(") AS BAKIYE");

    TWhere where;
    AddSearch(ctx, where, true);
    if (!ctx.IsNull(QStringLiteral("@CALISMASEKLIS"))) {
        QStringList marks;
        std::vector<QVariant> codes;
        for (const QString &code :
             ctx.Str(QStringLiteral("@CALISMASEKLIS")).split(QLatin1Char(','))) {
            if (code.trimmed().isEmpty())
                continue;
            marks << QStringLiteral("?");
            codes.push_back(code.trimmed());
        }
        if (!marks.isEmpty()) {
            where.Conditions << QStringLiteral("S.CALISMASEKLI IN (") +
                                    marks.join(QLatin1Char(',')) + QLatin1Char(')');
            where.Binds.insert(where.Binds.end(), codes.begin(), codes.end());
        }
    }
    // A supplier's stocks: those whose card names it and those linked to it
    // as one of their suppliers (the supplier bulk form writes these links).
    if (!ctx.IsNull(QStringLiteral("@CARIID"))) {
        const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
        where.Add(QStringLiteral("(S.CARIID = ? OR EXISTS (SELECT 1 FROM TBL_CARI_STOK CS "
                                 "WHERE CS.STOKID = S.ID AND CS.CARIID = ?))"),
                  {cariId, cariId});
    }
    AddIdFilter(ctx, where, QStringLiteral("@CARIIDH"), QStringLiteral("S.CARIID"), true);
    AddIdFilter(ctx, where, QStringLiteral("@URETICIID"), QStringLiteral("S.URETICIID"), false);
    AddIdFilter(ctx, where, QStringLiteral("@URETICIIDH"), QStringLiteral("S.URETICIID"), true);
    AddIdFilter(ctx, where, QStringLiteral("@REYONID"), QStringLiteral("S.REYONID"), false);
    // A model's stocks are its variants'.
    if (!ctx.IsNull(QStringLiteral("@MODELID")) && HasTable(QStringLiteral("TBL_MODEL_DETAY")))
        where.Add(QStringLiteral("EXISTS (SELECT 1 FROM TBL_MODEL_DETAY MD WHERE MD.STOKID = S.ID "
                                 "AND MD.MODELID = ?)"),
                  {ctx.Int64(QStringLiteral("@MODELID"))});
    const bool filterSlots = AddSlotFilters(ctx, where, true);
    const int pageRows =
        ctx.IsNull(QStringLiteral("@RECORDCOUNT")) ? 0 : ctx.Int(QStringLiteral("@RECORDCOUNT"));
    const bool hasLast = !ctx.IsNull(QStringLiteral("@SONSTOKID"));
    const qint64 lastStock = hasLast ? ctx.Int64(QStringLiteral("@SONSTOKID")) : 0;
    const qint64 lastBarcode = !hasLast || ctx.IsNull(QStringLiteral("@SONBARKODID"))
                                   ? qint64(0)
                                   : ctx.Int64(QStringLiteral("@SONBARKODID"));
    // SQLite walks the stocks and their barcodes in the list's order and stops
    // after the page, whatever the shape. PostgreSQL plans a page by its
    // estimates, which for small code tables and for a plan kept for every
    // page read far more than the page: there the rows come first, the
    // page's stocks chosen along the stock's ID, and the names, prices and
    // balances are looked up after, for those rows alone (the small code
    // tables are then joined once instead of being scanned again per row).
    const bool rowsFirst = pg;
    // A page that asks nothing of the barcodes: every stock gives at least
    // one row, so the page's rows lie among the stocks from the last one read
    // on, one more than the page holds.
    const bool stocksFirst = rowsFirst && pageRows > 0 && ctx.IsNull(QStringLiteral("@BARKOD"));

    std::vector<QVariant> rowBinds;
    if (hasLast)
        where.Add(QStringLiteral("S.ID >= ?"), {lastStock});
    QString rows;
    if (stocksFirst) {
        rows = QStringLiteral("(SELECT ") + QLatin1String(kBrowseStockColumns) +
               QStringLiteral(" FROM TBL_STOK_MAIN S");
        if (filterSlots)
            rows += kSlotJoin;
        rows += where.Sql() + QStringLiteral(" ORDER BY S.ID") + LimitSql(pageRows + 1) +
                QStringLiteral(") S");
        rowBinds = where.Binds;
        where = TWhere();
    } else {
        rows = QStringLiteral("TBL_STOK_MAIN S");
    }
    rows += QStringLiteral(" LEFT JOIN TBL_STOK_BARKOD SB ON SB.STOKID = S.ID");
    // The same range on the barcodes, implied by the stock's, so that a plan
    // that walks the barcodes along the stock (a merge join) starts there too
    // instead of at the first barcode.
    if (hasLast) {
        rows += QStringLiteral(" AND SB.STOKID >= ?");
        rowBinds.push_back(lastStock);
    }
    if (filterSlots && !stocksFirst)
        rows += kSlotJoin;
    // The next page: the rows after the last one read, in the list's order
    // (a stock without barcodes has one row, its barcode ID taken as 0).
    if (hasLast)
        where.Add(QStringLiteral("(S.ID > ? OR COALESCE(SB.ID, 0) > ?)"), {lastStock, lastBarcode});

    QString lookups;
    if (group.NeedsSlots && (rowsFirst || !filterSlots))
        lookups += kSlotJoin;
    lookups += group.Join;
    lookups += JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"),
                        QStringLiteral("S.PERAKENDEKDVID"));
    // The colour, size and dimension of a variant's stock. Most stocks are
    // no variants, and these tables are empty outside textile shops, where
    // PostgreSQL, told by the statistics that a table holds nothing, scans
    // it again for every row (a few microseconds each, three tables, every
    // row of the page): there each is read only for a stock that names one.
    const auto variant = [&](const QString &table, const QString &alias, const QString &column,
                             const QString &as, const QString &key, const QString &nullType) {
        if (!rowsFirst || !HasTable(table))
            return ColumnOf(table, alias, column, as, nullType);
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE (SELECT %2.%3 FROM %4 %2 "
                              "WHERE %2.ID = %1) END AS %5")
            .arg(key, alias, column, table, as);
    };
    if (!rowsFirst) {
        lookups += JoinById(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"),
                            QStringLiteral("S.RENKID"));
        lookups += JoinById(QStringLiteral("TBL_BEDEN_DETAY"), QStringLiteral("BDD"),
                            QStringLiteral("S.BEDENDETAYID"));
        lookups += JoinById(QStringLiteral("TBL_KAVALA_DETAY"), QStringLiteral("KVD"),
                            QStringLiteral("S.KAVALADETAYID"));
    }

    // The barcode's columns: the joined row's, or those the rows carry up.
    const QString barcode = rowsFirst ? QStringLiteral("S.") : QStringLiteral("SB.");
    QString sql =
        QStringLiteral("SELECT S.ID, S.STOKADI, S.STOKKODU, ") + barcode +
        QStringLiteral("BARKOD, ") + group.Column + QStringLiteral(", ") + fiyat +
        QStringLiteral(", ") + bakiye + QStringLiteral(", ") + barcode +
        QStringLiteral("BARKODTIPID, S.MASRAFYUZDE, S.KARYUZDE, S.PLUNO, ") + WorkingModeText() +
        // Whether the head office still sells the stock is kept by the branch
        // exchange, which this database does not hold yet: every stock counts
        // as active there.
        QStringLiteral(", CAST(1 AS BOOLEAN) AS MERKEZAKTIF"
                       ", ") +
        variant(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("RENK"),
                QStringLiteral("RENK"), QStringLiteral("S.RENKID"), QStringLiteral("VARCHAR(50)")) +
        QStringLiteral(", ") +
        variant(QStringLiteral("TBL_RENK_TIP"), QStringLiteral("RT"), QStringLiteral("ACIKLAMA"),
                QStringLiteral("RENKADI"), QStringLiteral("S.RENKID"),
                QStringLiteral("VARCHAR(50)")) +
        QStringLiteral(", ") +
        variant(QStringLiteral("TBL_BEDEN_DETAY"), QStringLiteral("BDD"),
                QStringLiteral("NUMARASI"), QStringLiteral("BEDEN"),
                QStringLiteral("S.BEDENDETAYID"), QStringLiteral("VARCHAR(20)")) +
        QStringLiteral(", ") +
        variant(QStringLiteral("TBL_KAVALA_DETAY"), QStringLiteral("KVD"),
                QStringLiteral("NUMARASI"), QStringLiteral("KAVALA"),
                QStringLiteral("S.KAVALADETAYID"), QStringLiteral("VARCHAR(20)")) +
        QStringLiteral(", S.CALISMASEKLI, S.ISHALKUNYE, S.DEPTNO, ") +
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"), QStringLiteral("KDV"),
                 QStringLiteral("KDV"), QStringLiteral("FLOAT")) +
        QStringLiteral(", S.TARTILI, ") +
        (rowsFirst ? QStringLiteral("S.BARKODID") : QStringLiteral("SB.ID AS BARKODID")) +
        QStringLiteral(" FROM ");
    std::vector<QVariant> binds = selectBinds;
    if (rowsFirst) {
        rows = QStringLiteral("SELECT ") + QLatin1String(kBrowseStockColumns) +
               QStringLiteral(", SB.BARKOD, SB.BARKODTIPID, SB.ID AS BARKODID FROM ") + rows +
               where.Sql() + QStringLiteral(" ORDER BY S.ID, SB.ID");
        rowBinds.insert(rowBinds.end(), where.Binds.begin(), where.Binds.end());
        Limit(ctx, rows);
        sql += QStringLiteral("(") + rows + QStringLiteral(") S") + lookups +
               QStringLiteral(" ORDER BY S.ID, S.BARKODID");
        binds.insert(binds.end(), rowBinds.begin(), rowBinds.end());
    } else {
        sql += rows + lookups + where.Sql() + QStringLiteral(" ORDER BY S.ID, SB.ID");
        binds.insert(binds.end(), rowBinds.begin(), rowBinds.end());
        binds.insert(binds.end(), where.Binds.begin(), where.Binds.end());
        Limit(ctx, sql);
    }
    ctx.Select(sql, binds);
}

// The price of the n-th price type (0-based, by ID) of a side, "A" or "S".
QString PriceOfType(const QString &side, int n, const QString &as) {
    return QStringLiteral(
               "(SELECT F.FIYAT FROM TBL_STOK_FIYAT F WHERE F.STOKID = S.ID AND "
               "F.FIYATTIPID = (SELECT T.ID FROM TBL_FIYAT_TIP T WHERE T.ALISSATIS = '%1' "
               "ORDER BY T.ID LIMIT 1 OFFSET %2) ORDER BY F.ID LIMIT 1) AS %3")
        .arg(side)
        .arg(n)
        .arg(as);
}

// One row per stock for the card's jump list.
void F11BrowseBody(TProcContext &ctx) {
    const TStokGroupColumn group = StokGroupColumn(ctx.Int(QStringLiteral("@GRUPTIPI")));
    TWhere where;
    AddSearch(ctx, where, false);
    AddIdFilter(ctx, where, QStringLiteral("@URETICIID"), QStringLiteral("S.URETICIID"), false);
    const bool useSlots = AddSlotFilters(ctx, where, false) || group.NeedsSlots;
    // The next page: the stocks after the last one read.
    if (!ctx.IsNull(QStringLiteral("@SONSTOKID")))
        where.Add(QStringLiteral("S.ID > ?"), {ctx.Int64(QStringLiteral("@SONSTOKID"))});
    QString sql =
        QStringLiteral("SELECT S.STOKADI, S.STOKKODU, S.ID, S.PLUNO, ") +
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("TK"), QStringLiteral("KDV"),
                 QStringLiteral("ALISKDV"), QStringLiteral("FLOAT")) +
        QStringLiteral(", ") +
        ColumnOf(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"), QStringLiteral("KDV"),
                 QStringLiteral("SATISKDV"), QStringLiteral("FLOAT")) +
        QStringLiteral(", S.DEPTNO, ") +
        ColumnOf(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                 QStringLiteral("DETAYNO"), QStringLiteral("DETAYNO")) +
        QStringLiteral(", ") + PriceOfType(QStringLiteral("A"), 0, QStringLiteral("ALISFIYATI")) +
        QStringLiteral(", ") + PriceOfType(QStringLiteral("S"), 0, QStringLiteral("SATISFIYATI")) +
        QStringLiteral(", ") + PriceOfType(QStringLiteral("S"), 1, QStringLiteral("IKINCIFIYATI")) +
        QStringLiteral(", (SELECT COALESCE(SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), 0) FROM "
                       "TBL_STOK_HAREKET H WHERE H.STOKID = S.ID) AS BAKIYE, ") +
        group.Column + QStringLiteral(", ") +
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM")) +
        QStringLiteral(" FROM TBL_STOK_MAIN S");
    if (useSlots)
        sql += kSlotJoin;
    sql += group.Join;
    sql += JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("TK"),
                    QStringLiteral("S.TOPTANKDVID"));
    sql += JoinById(QStringLiteral("TBL_KDV_MAIN"), QStringLiteral("PK"),
                    QStringLiteral("S.PERAKENDEKDVID"));
    sql += JoinById(QStringLiteral("TBL_MUHASEBE_DETAY_KOD"), QStringLiteral("DK"),
                    QStringLiteral("S.DETAYKODID"));
    sql += JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B1"), QStringLiteral("S.BIRIMID"));
    sql += where.Sql() + QStringLiteral(" ORDER BY S.ID");
    std::vector<QVariant> binds = where.Binds;
    Limit(ctx, sql);
    ctx.Select(sql, binds);
}

// The units a stock is counted in: its first, second and third unit.
// The branch rows of stocks: of one stock (the card's page), of one branch
// (the branch stock list), or all.
void SubeStokListBody(TProcContext &ctx) {
    TWhere where;
    AddIdFilter(ctx, where, QStringLiteral("@STOKID"), QStringLiteral("X.STOKID"), false);
    AddIdFilter(ctx, where, QStringLiteral("@SUBEID"), QStringLiteral("X.SUBEID"), false);
    const QString sube = QStringLiteral("TBL_SUBE_MAIN");
    const QString hol = QStringLiteral("TBL_SUBE_HOL");
    const QString unite = QStringLiteral("TBL_SUBE_UNITE");
    const QString sql =
        QStringLiteral("SELECT X.*, S.STOKKODU, S.STOKADI, ") +
        ColumnOf(sube, QStringLiteral("SB"), QStringLiteral("SUBEKODU"),
                 QStringLiteral("SUBEKODU")) +
        QStringLiteral(", ") +
        ColumnOf(hol, QStringLiteral("HL"), QStringLiteral("HOL"), QStringLiteral("HOL")) +
        QStringLiteral(", ") +
        ColumnOf(unite, QStringLiteral("UN"), QStringLiteral("UNITE"), QStringLiteral("UNITE")) +
        QStringLiteral(" FROM TBL_SUBE_STOK X LEFT JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID") +
        JoinById(sube, QStringLiteral("SB"), QStringLiteral("X.SUBEID")) +
        JoinById(hol, QStringLiteral("HL"), QStringLiteral("X.HOLID")) +
        JoinById(unite, QStringLiteral("UN"), QStringLiteral("X.UNITEID")) + where.Sql() +
        QStringLiteral(" ORDER BY X.ID");
    ctx.Select(sql, where.Binds);
}

std::vector<TProcParamDef> SearchParams(bool withBarcode) {
    std::vector<TProcParamDef> params{
        P("@ID", TParamType::Integer),          P("@RECORDCOUNT", TParamType::Integer),
        P("@STOKADI", TParamType::String),      P("@STOKKODU", TParamType::String),
        P("@GRUPTIPI", TParamType::Integer, 0), P("@URETICIID", TParamType::Integer),
        P("@SONSTOKID", TParamType::Integer)};
    if (withBarcode) {
        params.push_back(P("@BARKOD", TParamType::String));
        params.push_back(P("@SONBARKODID", TParamType::Integer));
    }
    for (int i = 1; i <= 10; ++i)
        params.push_back(P(SlotParam(i, false), TParamType::Integer));
    return params;
}
} // namespace

QString StokSearchPattern(const QString &ATyped) {
    QString out;
    out.reserve(ATyped.size() + 4);
    for (const QChar c : ATyped) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return out;
}

bool StokPatternHasWildcard(const QString &APattern) {
    for (qsizetype i = 0; i < APattern.size(); ++i) {
        const QChar c = APattern.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            return true;
    }
    return false;
}

QString StokPatternLiteral(const QString &APattern) {
    QString out;
    out.reserve(APattern.size());
    for (qsizetype i = 0; i < APattern.size(); ++i) {
        if (APattern.at(i) == QLatin1Char('\\') && i + 1 < APattern.size())
            ++i;
        out += APattern.at(i);
    }
    return out;
}

void RegisterStokListProcedures() {
    if (!FirstRegistration(&RegisterStokListProcedures))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();

    std::vector<TProcParamDef> browse = SearchParams(true);
    for (const char *name :
         {"@FIYATTIPID", "@CARIID", "@DEPOID", "@REYONID", "@URETICIIDH", "@CARIIDH", "@MODELID"})
        browse.push_back(P(name, TParamType::Integer));
    browse.push_back(P("@CALISMASEKLIS", TParamType::String));
    for (int i = 1; i <= 10; ++i)
        browse.push_back(P(SlotParam(i, true), TParamType::Integer));
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_BROWSE"), browse, BrowseBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_MAIN_F11_BROWSE"), SearchParams(false),
                          F11BrowseBody, true});
    // The card's page asks by stock, the branch stock list by branch.
    cat.Register(TProcDef{QStringLiteral("SP_SUBE_STOK_LIST"),
                          {P("@STOKID", TParamType::Integer), P("@SUBEID", TParamType::Integer)},
                          SubeStokListBody,
                          true});
    // The units of one stock are registered with the document lines' reads
    // (StokFindProcedures).
}

TStokGroupColumn StokGroupColumn(int grupTipi) {
    if (grupTipi >= 1 && grupTipi <= 10)
        return {OptionalJoin::ColumnOf(QStringLiteral("TBL_OZEL_KOD_STOK"), QStringLiteral("GZ"),
                                       QStringLiteral("OZELKOD"), QStringLiteral("GRUPADI")),
                OptionalJoin::JoinById(QStringLiteral("TBL_OZEL_KOD_STOK"), QStringLiteral("GZ"),
                                       QStringLiteral("OK.") + QLatin1String(kSlot[grupTipi - 1])),
                true};
    if (grupTipi == 11)
        return {OptionalJoin::ColumnOf(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("GU"),
                                       QStringLiteral("URETICIADI"), QStringLiteral("GRUPADI")),
                OptionalJoin::JoinById(QStringLiteral("TBL_STOK_URETICI"), QStringLiteral("GU"),
                                       QStringLiteral("S.URETICIID"))};
    if (grupTipi == 12)
        return {OptionalJoin::ColumnOf(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("GC"),
                                       QStringLiteral("CARIKODU"), QStringLiteral("GRUPADI")),
                OptionalJoin::JoinById(QStringLiteral("TBL_CARI_MAIN"), QStringLiteral("GC"),
                                       QStringLiteral("S.CARIID"))};
    return {OptionalJoin::ColumnOf(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("GG"),
                                   QStringLiteral("GRUPADI"), QStringLiteral("GRUPADI")),
            OptionalJoin::JoinById(QStringLiteral("TBL_STOK_GRUP"), QStringLiteral("GG"),
                                   QStringLiteral("S.GRUPID"))};
}

QString StokSlotJoin() {
    return QStringLiteral(" LEFT JOIN TBL_STOK_OZEL_KOD OK ON OK.STOKID = S.ID");
}
