/*
 * Lists stocks with their classification values and writes such values back, to one stock or to a
 * whole list of them. Registration ties procedure names to the bodies here; a body reads its
 * parameters from the context, refuses bad ones through Raise, and then queries or writes over the
 * context's connection. Values of the stock record go to TBL_STOK_MAIN, while the ten special
 * codes go to a row of TBL_STOK_OZEL_KOD keyed by the stock. An unset parameter empties the column
 * in the single updates but leaves it alone in the quick grouping, and -1 empties an ID in both.
 */
#include "stock/db/TopluAtamaProcedures.h"
#include "core/db/Connection.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"

#include <QStringList>

namespace {
using namespace OptionalJoin;
using ProcParams::P;
using ProcParams::Required;

const QString kMain = QStringLiteral("TBL_STOK_MAIN");
// Holds the ten special-code IDs of a stock, keyed by STOKID; the codes they point at are rows of
// TBL_OZEL_KOD_STOK.
const QString kOzelKodRow = QStringLiteral("TBL_STOK_OZEL_KOD");
const QString kOzelKodDef = QStringLiteral("TBL_OZEL_KOD_STOK");

// Column names reach the SQL text only from these tables, never from a parameter.
const char *const kSlot[] = {"OZELKODID1", "OZELKODID2", "OZELKODID3", "OZELKODID4", "OZELKODID5",
                             "OZELKODID6", "OZELKODID7", "OZELKODID8", "OZELKODID9", "OZELKODID10"};

// The type codes of the list: 0 the stock group, 1 to 10 the special codes,
// 11 the shelf, 12 the price group, 13 the manufacturer.
struct TGrupTipi {
    QString NameColumn;   // the GRUPADI of the list
    QString FilterColumn; // the stock's value of the type
};
// Both strings are SQL fragments built on the aliases that ListBody joins (S, OK, K1 to K10, G, R,
// FG, U), so an alias changed there must change here too. Type 3, for example, gives K3.OZELKOD as
// the name and OK.OZELKODID3 as the filter.
TGrupTipi GrupTipiOf(int tip) {
    if (tip >= 1 && tip <= 10)
        return {QStringLiteral("K%1.OZELKOD").arg(tip), QStringLiteral("OK.") + kSlot[tip - 1]};
    switch (tip) {
    case 11:
        return {QStringLiteral("R.REYONADI"), QStringLiteral("S.REYONID")};
    case 12:
        return {QStringLiteral("FG.GRUPADI"), QStringLiteral("S.FIYATGRUPID")};
    case 13:
        return {QStringLiteral("U.URETICIADI"), QStringLiteral("S.URETICIID")};
    // Type 0 lands here; ListBody has already refused whatever lies outside 0 to 13.
    default:
        return {QStringLiteral("G.GRUPADI"), QStringLiteral("S.GRUPID")};
    }
}

// "@STOKIDS": IDs joined with ","; an empty text is an empty list.
std::vector<qint64> SplitIds(const TProcContext &ctx, const QString &param) {
    const QList<qint64> ids =
        SplitIdList(ctx.Str(param), QStringLiteral("Geçersiz Stok Numarası: %1"));
    return std::vector<qint64>(ids.begin(), ids.end());
}

// True when the query gives at least one row; the binds fill its ? marks in order.
bool Exists(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    return !QueryToDataSet(conn, sql, binds).IsEmpty();
}

void RequireStok(const TProcContext &ctx, qint64 stokId) {
    if (!Exists(ctx.Conn, QStringLiteral("SELECT ID FROM TBL_STOK_MAIN WHERE ID = ?"), {stokId}))
        ctx.Raise(QStringLiteral("Stok Bulunamadı: %1").arg(stokId));
}

// A value that points at a row which is not there (deleted meanwhile) would
// leave the stock naming nothing; it is refused instead.
void RequireRow(const TProcContext &ctx, const QString &table, qint64 id, const QString &what) {
    // A table that HasTable does not report is not checked, and the caller goes on to write the ID
    // as given.
    if (!HasTable(table))
        return;
    if (!Exists(ctx.Conn,
                QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ID = ?"), {id}))
        ctx.Raise(QStringLiteral("%1 Bulunamadı: %2").arg(what).arg(id));
}

// The ID alone is not enough: a code whose OZELKODNO is 2 is refused for slot 3, so a slot holds
// only codes of its own number.
void RequireOzelKod(const TProcContext &ctx, int no, qint64 id) {
    if (!Exists(ctx.Conn,
                QStringLiteral("SELECT ID FROM TBL_OZEL_KOD_STOK WHERE ID = ? AND OZELKODNO = ?"),
                {id, no}))
        ctx.Raise(QStringLiteral("Özel Kod %1 Bulunamadı: %2").arg(no).arg(id));
}

// An update count of 0 is reported as a missing stock, even though the callers have already run
// RequireStok.
void UpdateMain(const TProcContext &ctx, qint64 stokId,
                const std::vector<std::pair<QString, QVariant>> &values) {
    if (TableWriter::Update(ctx.Conn, *TSchema::Company().Table(kMain), stokId, values) == 0)
        ctx.Raise(QStringLiteral("Stok Bulunamadı: %1").arg(stokId));
}

// Writes slots of the stock's special-code row, making the row when the stock
// has none yet (also when another workstation makes it at the same moment).
void UpdateOzelKodRow(const TProcContext &ctx, qint64 stokId,
                      const std::vector<std::pair<QString, QVariant>> &values) {
    // Works on a copy because HizliGrupBody passes the same list again for the next stock. STOKID
    // is both the key of the upsert and a value of the row, which a newly made row needs.
    auto withStok = values;
    withStok.emplace_back(QStringLiteral("STOKID"), stokId);
    TableWriter::Upsert(ctx.Conn, *TSchema::Company().Table(kOzelKodRow),
                        {QStringLiteral("STOKID")}, withStok);
}

// Builds one SELECT from separate lists of columns, joins, conditions and binds. With @GRUPTIPI 11
// and @GRUPID 5 it keeps the stocks whose S.REYONID is 5 and shows R.REYONADI as GRUPADI.
void ListBody(TProcContext &ctx) {
    const int tip =
        ctx.IsNull(QStringLiteral("@GRUPTIPI")) ? 0 : ctx.Int(QStringLiteral("@GRUPTIPI"));
    if (tip < 0 || tip > 13)
        ctx.Raise(QStringLiteral("Geçersiz Grup Tipi: %1").arg(tip));
    const TGrupTipi grup = GrupTipiOf(tip);
    // The barcode and the balance are subqueries rather than joins, so a stock with several
    // barcodes or movements still gives one row. The barcode is the one with the lowest ID; the
    // balance is incoming less outgoing quantity, and 0 for a stock without movements.
    QStringList cols{
        QStringLiteral("S.ID"),
        QStringLiteral("S.STOKKODU"),
        QStringLiteral("(SELECT SB.BARKOD FROM TBL_STOK_BARKOD SB WHERE SB.STOKID = S.ID "
                       "ORDER BY SB.ID LIMIT 1) AS BARKOD"),
        QStringLiteral("S.STOKADI"),
        grup.NameColumn + QStringLiteral(" AS GRUPADI"),
        QStringLiteral("S.FIYAT"),
        QStringLiteral("(SELECT COALESCE(SUM(DECIMAL_SUB(H.GIRENMIKTAR, H.CIKANMIKTAR)), 0) "
                       "FROM TBL_STOK_HAREKET H WHERE H.STOKID = S.ID) AS BAKIYE"),
        QStringLiteral("S.GRUPID"),
        QStringLiteral("G.GRUPADI AS STOKGRUPADI"),
    };
    // OK has to be joined before K1 to K10, whose conditions read its columns. The joins are LEFT
    // JOINs so that a stock without a special-code row stays in the list.
    QString joins = QStringLiteral(" LEFT JOIN TBL_STOK_OZEL_KOD OK ON OK.STOKID = S.ID");
    // For i = 2 this adds the column K2.OZELKOD AS OZELKOD2 and joins TBL_OZEL_KOD_STOK as K2 on
    // K2.ID = OK.OZELKODID2.
    for (int i = 1; i <= 10; ++i) {
        const QString alias = QStringLiteral("K%1").arg(i);
        cols << QStringLiteral("%1.OZELKOD AS OZELKOD%2").arg(alias).arg(i);
        joins += QStringLiteral(" LEFT JOIN TBL_OZEL_KOD_STOK %1 ON %1.ID = OK.%2")
                     .arg(alias, QLatin1String(kSlot[i - 1]));
    }
    cols << QStringLiteral("R.REYONADI") << QStringLiteral("FG.GRUPADI AS FIYATGRUPADI")
         << QStringLiteral("U.URETICIADI");
    // These are joined whatever the type is, because the list shows their names in fixed columns
    // besides GRUPADI.
    joins += QStringLiteral(" LEFT JOIN TBL_STOK_GRUP G ON G.ID = S.GRUPID"
                            " LEFT JOIN TBL_STOK_REYON R ON R.ID = S.REYONID"
                            " LEFT JOIN TBL_STOK_FIYAT_GRUP FG ON FG.ID = S.FIYATGRUPID"
                            " LEFT JOIN TBL_STOK_URETICI U ON U.ID = S.URETICIID");

    QStringList where;
    std::vector<QVariant> binds;
    // Without @GRUPID there is no condition on the classification; the type then only decides what
    // GRUPADI shows.
    if (!ctx.IsNull(QStringLiteral("@GRUPID"))) {
        where << grup.FilterColumn + QStringLiteral(" = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@GRUPID")));
    }
    // Unset and empty differ: an unset @STOKIDS does not narrow the list, while an empty one must
    // match no stock. It becomes 1 = 0 because IN with an empty pair of brackets is not valid
    // standard SQL.
    if (!ctx.IsNull(QStringLiteral("@STOKIDS"))) {
        const std::vector<qint64> ids = SplitIds(ctx, QStringLiteral("@STOKIDS"));
        if (ids.empty()) {
            where << QStringLiteral("1 = 0");
        } else {
            where << QStringLiteral("S.ID IN (") + Placeholders(ids.size()) + QStringLiteral(")");
            // The IDs follow the @GRUPID bind because their condition follows it in the WHERE
            // text; the two orders must stay the same.
            binds.insert(binds.end(), ids.begin(), ids.end());
        }
    }
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM TBL_STOK_MAIN S") + joins;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // S.ID settles the order of stocks that share a code, so the list comes out the same each
    // time.
    ctx.Select(sql + QStringLiteral(" ORDER BY S.STOKKODU, S.ID"), binds);
}

// One column of the stock record set to the target, or emptied when the
// target is left unset (the forms' "all" entry) or is -1.
void RegisterMainUpdate(TProcCatalogue &cat, const QString &name, const char *param,
                        const QString &column, const QString &table, const QString &what) {
    // The lambda below runs after this function has returned, so it captures its strings by value;
    // references to the arguments would dangle.
    const QString paramName = QLatin1String(param);
    cat.Register(TProcDef{name,
                          {Required("@ID", TParamType::Integer), P(param, TParamType::Integer)},
                          [paramName, column, table, what](TProcContext &ctx) {
                              const qint64 stokId = ctx.Int64(QStringLiteral("@ID"));
                              RequireStok(ctx, stokId);
                              // Left as it is, this stays a null QVariant, and writing that null
                              // is what empties the column.
                              QVariant value;
                              if (!ctx.IsNull(paramName) && ctx.Int64(paramName) != -1) {
                                  value = ctx.Int64(paramName);
                                  RequireRow(ctx, table, value.toLongLong(), what);
                              }
                              UpdateMain(ctx, stokId, {{column, value}});
                          },
                          false});
}

// With @OZELKODNO 4 and @OZELKODID 25, code 25 must carry the number 4 and is then written to
// OZELKODID4. An unset or -1 ID writes null to that slot; the other slots are not part of the
// write.
void OzelKodSingleBody(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    const int no = ctx.Int(QStringLiteral("@OZELKODNO"));
    // This check must come before kSlot is indexed with no - 1, as the array has just ten entries.
    if (no < 1 || no > 10)
        ctx.Raise(QStringLiteral("Geçersiz Özel Kod Numarası: %1").arg(no));
    RequireStok(ctx, stokId);
    QVariant value;
    if (!ctx.IsNull(QStringLiteral("@OZELKODID")) &&
        ctx.Int64(QStringLiteral("@OZELKODID")) != -1) {
        value = ctx.Int64(QStringLiteral("@OZELKODID"));
        RequireOzelKod(ctx, no, value.toLongLong());
    }
    UpdateOzelKodRow(ctx, stokId, {{QLatin1String(kSlot[no - 1]), value}});
}

// Each field of the quick grouping: unset leaves it, -1 empties it, any other
// value sets it.
struct THizliField {
    const char *Param;
    const char *Column;
    const char *Table; // the row the value must point at
    const char *What;
};
// HizliGrupBody walks this table. A new field needs a row here and its parameter in the
// registration of SP_STOK_MAIN_HIZLI_GRUP_INSERT.
const THizliField kHizliFields[] = {
    {"@GRUPID", "GRUPID", "TBL_STOK_GRUP", "Stok Grubu"},
    {"@URETICIID", "URETICIID", "TBL_STOK_URETICI", "Üretici"},
    {"@CARIID", "CARIID", "TBL_CARI_MAIN", "Cari"},
    {"@DETAYKODID", "DETAYKODID", "TBL_MUHASEBE_DETAY_KOD", "Detay Kodu"},
};

// Gathers and checks the values first and only then goes through the stocks, so a bad value is
// refused before any stock is written. An empty stock list still has its values checked but
// changes nothing.
void HizliGrupBody(TProcContext &ctx) {
    const std::vector<qint64> ids = SplitIds(ctx, QStringLiteral("@STOKIDS"));
    std::vector<std::pair<QString, QVariant>> main;
    for (const THizliField &f : kHizliFields) {
        const QString param = QLatin1String(f.Param);
        if (ctx.IsNull(param))
            continue;
        const qint64 id = ctx.Int64(param);
        if (id == -1) {
            // The pair with a null value is what empties the column; a column missing from the
            // list keeps its value.
            main.emplace_back(QLatin1String(f.Column), QVariant());
            continue;
        }
        RequireRow(ctx, QLatin1String(f.Table), id, QString::fromUtf8(f.What));
        main.emplace_back(QLatin1String(f.Column), id);
    }
    // One VAT rate for both sides of the stock.
    if (!ctx.IsNull(QStringLiteral("@KDVID"))) {
        QVariant kdv;
        if (const qint64 id = ctx.Int64(QStringLiteral("@KDVID")); id != -1) {
            RequireRow(ctx, QStringLiteral("TBL_KDV_MAIN"), id, QStringLiteral("KDV"));
            kdv = id;
        }
        main.emplace_back(QStringLiteral("TOPTANKDVID"), kdv);
        main.emplace_back(QStringLiteral("PERAKENDEKDVID"), kdv);
    }
    // -1 has no special meaning here, unlike for the IDs: the number is written as it comes.
    if (!ctx.IsNull(QStringLiteral("@GRAMAJ")))
        main.emplace_back(QStringLiteral("GRAMAJ"),
                          QVariant::fromValue(ctx.Decimal(QStringLiteral("@GRAMAJ"))));
    if (!ctx.IsNull(QStringLiteral("@CALISMASEKLI"))) {
        const QString sekli = ctx.Str(QStringLiteral("@CALISMASEKLI"));
        if (sekli != QLatin1String("T") && sekli != QLatin1String("F") &&
            sekli != QLatin1String("D"))
            ctx.Raise(QStringLiteral("Geçersiz Çalışma Şekli: %1").arg(sekli));
        main.emplace_back(QStringLiteral("CALISMASEKLI"), sekli);
    }
    // Kept apart from main because these columns live in another table and are written by an
    // upsert, not by a plain update.
    std::vector<std::pair<QString, QVariant>> ozelKodlar;
    for (int i = 1; i <= 10; ++i) {
        const QString param = QStringLiteral("@OZELKODID%1").arg(i);
        if (ctx.IsNull(param))
            continue;
        const qint64 id = ctx.Int64(param);
        if (id == -1) {
            ozelKodlar.emplace_back(QLatin1String(kSlot[i - 1]), QVariant());
            continue;
        }
        RequireOzelKod(ctx, i, id);
        ozelKodlar.emplace_back(QLatin1String(kSlot[i - 1]), id);
    }
    for (const qint64 stokId : ids) {
        // When only special codes are given, UpdateMain does not run, so this check alone keeps a
        // code row from being made for a stock that does not exist.
        RequireStok(ctx, stokId);
        if (!main.empty())
            UpdateMain(ctx, stokId, main);
        if (!ozelKodlar.empty())
            UpdateOzelKodRow(ctx, stokId, ozelKodlar);
    }
}
} // namespace

void RegisterTopluAtamaDatabase() {
    // The function passes its own address as the key, so a repeated call ends here and does not
    // register the procedures twice.
    if (!FirstRegistration(&RegisterTopluAtamaDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_TOPLU_KAYIT_LIST"),
                 {P("@GRUPID", TParamType::Integer), P("@GRUPTIPI", TParamType::Integer, 0),
                  P("@STOKIDS", TParamType::String)},
                 ListBody,
                 true});
    RegisterMainUpdate(cat, QStringLiteral("SP_STOK_MAIN_GRUP_UPDATE"), "@GRUPID",
                       QStringLiteral("GRUPID"), QStringLiteral("TBL_STOK_GRUP"),
                       QStringLiteral("Stok Grubu"));
    // The parameter is named @GRUPID here too, but it holds the ID of a price group and goes to
    // FIYATGRUPID.
    RegisterMainUpdate(cat, QStringLiteral("SP_STOK_MAIN_FIYAT_GRUP_UPDATE"), "@GRUPID",
                       QStringLiteral("FIYATGRUPID"), QStringLiteral("TBL_STOK_FIYAT_GRUP"),
                       QStringLiteral("Fiyat Grubu"));
    RegisterMainUpdate(cat, QStringLiteral("SP_STOK_MAIN_URETICI_UPDATE"), "@URETICIID",
                       QStringLiteral("URETICIID"), QStringLiteral("TBL_STOK_URETICI"),
                       QStringLiteral("Üretici"));
    RegisterMainUpdate(cat, QStringLiteral("SP_STOK_MAIN_REYON_UPDATE"), "@REYONID",
                       QStringLiteral("REYONID"), QStringLiteral("TBL_STOK_REYON"),
                       QStringLiteral("Reyon"));
    cat.Register(TProcDef{QStringLiteral("SP_STOK_OZEL_KOD_SINGLE_UPDATE"),
                          {Required("@STOKID", TParamType::Integer),
                           Required("@OZELKODNO", TParamType::Integer),
                           P("@OZELKODID", TParamType::Integer)},
                          OzelKodSingleBody,
                          false});
    // @STOKIDS defaults to an empty text, which SplitIds turns into an empty list, so a call
    // without it changes no stock.
    std::vector<TProcParamDef> hizli{P("@STOKIDS", TParamType::String, QString()),
                                     P("@GRUPID", TParamType::Integer)};
    // These names must match the ones HizliGrupBody puts together, @OZELKODID1 to @OZELKODID10.
    for (int i = 1; i <= 10; ++i)
        hizli.push_back(P(QStringLiteral("@OZELKODID%1").arg(i), TParamType::Integer));
    for (const char *p : {"@URETICIID", "@CARIID", "@KDVID", "@DETAYKODID"})
        hizli.push_back(P(p, TParamType::Integer));
    hizli.push_back(P("@GRAMAJ", TParamType::Decimal));
    hizli.push_back(P("@CALISMASEKLI", TParamType::String));
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_MAIN_HIZLI_GRUP_INSERT"), hizli, HizliGrupBody, false});
}
