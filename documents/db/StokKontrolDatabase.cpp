/*
 * Registers three reports that a document asks for before it is saved; they read the database and
 * change nothing. Each takes its stocks as text, splits it into values and binds those to
 * placeholders. Each also gives back its columns when there is nothing to report, so the caller
 * can read the result the same way in both cases. The limit report does its comparison in code: it
 * joins the document's quantities, the warehouse's balance and the branch's limits by stock ID.
 */
#include "documents/db/StokKontrolDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/HareketTip.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "documents/common/StokMiktarList.h"
#include "documents/requests/db/TalepDatabase.h"

#include <QSqlQuery>
#include <map>

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;
using ProcParams::Required;

// The waybill tables come with the waybills: until then no stock has one,
// and the report gets its columns without rows.
void IrsaliyeKontrolBody(TProcContext &ctx) {
    // The values are not used; the calls are here because they refuse a list with a part that is
    // no number.
    IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS"));
    IdListValues(ctx.Str(QStringLiteral("@IRSALIYEIDS")), QStringLiteral("@IRSALIYEIDS"));
    ctx.Select(QStringLiteral(
        "SELECT H.BELGEID, H.HAREKETTIPID, H.TARIH AS BELGETARIHI, H.BELGEKODU, H.STOKID, "
        "S.STOKKODU, S.STOKADI, H.GIRENMIKTAR AS MIKTAR, B.BIRIM FROM TBL_STOK_HAREKET H "
        "JOIN TBL_STOK_MAIN S ON S.ID = H.STOKID LEFT JOIN TBL_BIRIM B ON B.ID = S.BIRIMID "
        "WHERE 1 = 0"));
}

// The request kinds that become an invoice of the movement type: the hot
// sale and the order requests a purchase invoice, the return request a
// purchase return, the sale request a sales invoice.
QStringList TalepKinds(int AHareketTipID) {
    // The kinds are text because they are bound against FATTYPE as text. An empty list means that
    // no request becomes this movement type, and the caller then reports no rows.
    switch (AHareketTipID) {
    case HareketTip::AlisFaturasi:
        return {QStringLiteral("0"), QStringLiteral("2")};
    case HareketTip::AlisIadeFaturasi:
        return {QStringLiteral("1")};
    case HareketTip::SatisFaturasi:
        return {QStringLiteral("3")};
    default:
        return {};
    }
}

void FaturaKontrolBody(TProcContext &ctx) {
    const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
    // The movement type is bound twice, for the HAREKETTIPID column and for the join to
    // TBL_HAREKET_TIP; both placeholders stand before the WHERE clause, so they come first. For a
    // purchase invoice with stocks 5 and 8 in warehouse 3 the order is type, type, 5, 8, "0", "2",
    // 3.
    std::vector<QVariant> binds{tip, tip};
    const std::vector<QVariant> stoks =
        IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS"));
    const QStringList kinds = TalepKinds(tip);
    // This condition is never true and stays in place when there are no stocks or no kinds, so an
    // IN list without members is never built.
    QString where = QStringLiteral(" WHERE 1 = 0");
    if (!stoks.empty() && !kinds.isEmpty()) {
        // Only a waiting request (DURUMU 0) is open; an approved one has
        // been made into its document.
        where = QStringLiteral(" WHERE M.DURUMU = 0 AND D.FATURAMIKTARI > 0 AND D.STOKID IN "
                               "(%1) AND M.FATTYPE IN (%2)")
                    .arg(Placeholders(stoks.size()), Placeholders(size_t(kinds.size())));
        binds.insert(binds.end(), stoks.begin(), stoks.end());
        for (const QString &kind : kinds)
            binds.push_back(kind);
        // Without a warehouse the requests of all warehouses are reported.
        if (!ctx.IsNull(QStringLiteral("@DEPOID"))) {
            where += QStringLiteral(" AND M.DEPOID = ?");
            binds.push_back(ctx.Int64(QStringLiteral("@DEPOID")));
        }
    }
    // The unit is the line's own, or the stock's where the line has none. The left joins keep a
    // request line whose unit or movement type name is not found.
    ctx.Select(
        QStringLiteral("SELECT M.ID AS BELGEID, M.BELGETARIHI, M.BELGEKODU, CAST(? AS INTEGER) AS "
                       "HAREKETTIPID, "
                       "HT.ACIKLAMA AS HAREKETTIPI, M.FATTYPE, D.STOKID, S.STOKKODU, S.STOKADI, "
                       "D.FATURAMIKTARI AS MIKTAR, B.BIRIM FROM TBL_FATURA_TALEP_MAIN M "
                       "JOIN TBL_FATURA_TALEP_DETAY D ON D.BELGEID = M.ID "
                       "JOIN TBL_STOK_MAIN S ON S.ID = D.STOKID "
                       "LEFT JOIN TBL_BIRIM B ON B.ID = COALESCE(D.BIRIMID, S.BIRIMID) "
                       "LEFT JOIN TBL_HAREKET_TIP HT ON HT.ID = ?") +
            where + QStringLiteral(" ORDER BY M.BELGETARIHI, M.ID, D.ID"),
        binds);
}

// +1 for a document that brings stock into its warehouse, -1 for one that
// takes it out, 0 for one that moves none. An order counts as the movement
// it announces.
int StockDirection(int AHareketTipID) {
    using namespace HareketTip;
    // A movement type not listed here gets 0, and the limit report then returns no rows for it. A
    // new type that moves stock has to be added to one of the two groups to be checked.
    switch (AHareketTipID) {
    case AlisFaturasi:
    case SatisIadeFaturasi:
    case PosIadeFaturasi:
    case AlisSiparisi:
    case AlisIrsaliyesi:
    case SatisIadeIrsaliyesi:
    case DepoGirisFisi:
    case SayimFazlasi:
        return 1;
    case SatisFaturasi:
    case AlisIadeFaturasi:
    case PosSatisFaturasi:
    case TaksitliSatisFaturasi:
    case SatisSiparisi:
    case SatisIrsaliyesi:
    case AlisIadeIrsaliyesi:
    case DepoCikisFisi:
    case SayimEksigi:
        return -1;
    default:
        return 0;
    }
}

void AsgariAzamiBody(TProcContext &ctx) {
    const int tip = ctx.Int(QStringLiteral("@HAREKETTIPID"));
    const int direction = StockDirection(tip);
    // The document's quantity of each stock, its lines added up.
    std::map<qint64, TDecimal> miktarlar;
    // A stock's first line starts from zero and later ones add to it: 2 and 3 of one stock are
    // checked as 5. The map also leaves each stock ID once for the queries below.
    for (const TStokMiktar &pair :
         ParseStokMiktarList(ctx.Str(QStringLiteral("@STOKS")), QStringLiteral("@STOKS")))
        miktarlar[pair.StokID] += pair.Miktar;
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("BAKIYE"), QStringLiteral("MIKTAR"), QStringLiteral("SONBAKIYE"),
                  QStringLiteral("ASGARILIMIT"), QStringLiteral("AZAMILIMIT")});
    // Without a direction, a stock or a warehouse there is nothing to compare, so the empty report
    // goes out before any query runs.
    if (direction == 0 || miktarlar.empty() || ctx.IsNull(QStringLiteral("@DEPOID"))) {
        ctx.AddResult(std::move(out));
        return;
    }
    const qint64 depo = ctx.Int64(QStringLiteral("@DEPOID"));
    std::vector<QVariant> ids;
    for (const auto &[stok, miktar] : miktarlar)
        ids.push_back(stok);

    // The balance without the document itself: a stored document's own
    // movements make way for its quantities now.
    QString sql = QStringLiteral("SELECT STOKID, SUM(DECIMAL_SUB(GIRENMIKTAR, CIKANMIKTAR)) AS B "
                                 "FROM TBL_STOK_HAREKET WHERE DEPOID = ? AND STOKID IN (%1)")
                      .arg(Placeholders(ids.size()));
    std::vector<QVariant> binds{depo};
    binds.insert(binds.end(), ids.begin(), ids.end());
    // The NULL test is needed because a comparison with NULL is not true in SQL, which would drop
    // movements without a document from the balance. Example: from 10 in stock a stored sale took
    // 7. Saving it again with 9 must start from 10 and end at 1, not start from 3.
    if (!ctx.IsNull(QStringLiteral("@BELGEID"))) {
        sql += QStringLiteral(" AND (BELGEID IS NULL OR BELGEID <> ? OR HAREKETTIPID <> ?)");
        binds.push_back(ctx.Int64(QStringLiteral("@BELGEID")));
        binds.push_back(tip);
    }
    std::map<qint64, TDecimal> bakiyeler;
    {
        // q refers to a query held outside this block, so leaving the block does not end it;
        // finish() releases it before the limits are read.
        QSqlQuery &q = ctx.Conn.Exec(sql + QStringLiteral(" GROUP BY STOKID"), binds);
        while (q.next())
            bakiyeler[q.value(0).toLongLong()] = TField(q.value(1)).AsDecimal();
        q.finish();
    }

    // The limits of the warehouse's branch.
    std::vector<QVariant> limitBinds{depo};
    limitBinds.insert(limitBinds.end(), ids.begin(), ids.end());
    // Only stocks with a limit row for the warehouse's branch come back, so a stock without one is
    // never reported. The limits are the branch's, while the balance compared with them is that of
    // this one warehouse.
    const TDataSet limits = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT S.ID AS STOKID, S.STOKKODU, S.STOKADI, L.ASGARILIMIT, L.AZAMILIMIT "
                       "FROM TBL_SUBE_STOK L JOIN TBL_DEPO_MAIN D ON D.SUBEID = L.SUBEID "
                       "JOIN TBL_STOK_MAIN S ON S.ID = L.STOKID WHERE D.ID = ? AND L.STOKID IN "
                       "(%1) ORDER BY S.STOKKODU, L.ID")
            .arg(Placeholders(ids.size())),
        limitBinds);
    // Keeps a stock to one report row even when the branch has several limit rows for it. Only a
    // broken limit marks the stock, so a first row that holds still lets the next one be tested.
    std::map<qint64, bool> shown;
    for (int r = 0; r < limits.RecordCount(); ++r) {
        const qint64 stok = limits.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        if (shown[stok])
            continue;
        const TDecimal asgari = limits.Value(r, QStringLiteral("ASGARILIMIT")).AsDecimal();
        const TDecimal azami = limits.Value(r, QStringLiteral("AZAMILIMIT")).AsDecimal();
        // A stock without movements has no entry, and the lookup then gives a zero balance.
        const TDecimal bakiye = bakiyeler[stok];
        const TDecimal miktar = miktarlar[stok];
        // Incoming stock is tested against the maximum only, outgoing against the minimum only.
        // With a balance of 10 and a minimum of 5, taking out 7 leaves 3 and is reported; taking
        // out 5 leaves exactly 5 and is not.
        const TDecimal son = direction > 0 ? bakiye + miktar : bakiye - miktar;
        // A limit of 0 is none.
        const bool breaks =
            direction > 0 ? azami > TDecimal() && son > azami : asgari > TDecimal() && son < asgari;
        if (!breaks)
            continue;
        shown[stok] = true;
        // The values must follow the order of the column names given to the data set above. BAKIYE
        // is the balance before the document, SONBAKIYE the one after it.
        out.AddRow({stok, limits.Value(r, QStringLiteral("STOKKODU")).AsString(),
                    limits.Value(r, QStringLiteral("STOKADI")).AsString(),
                    QVariant::fromValue(bakiye), QVariant::fromValue(miktar),
                    QVariant::fromValue(son), QVariant::fromValue(asgari),
                    QVariant::fromValue(azami)});
    }
    ctx.AddResult(std::move(out));
}
} // namespace

void RegisterStokKontrolDatabase() {
    if (!FirstRegistration(&RegisterStokKontrolDatabase))
        return;
    // SP_STOK_FATURA_KONTROL reads the request headers and lines, so their tables are declared
    // here as well as in RegisterLinkDatabase.
    DeclareTalepTables();
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_IRSALIYE_KONTROL"),
                 {Required(QStringLiteral("@STOKIDS"), TParamType::String),
                  P("@DEPOID", TParamType::Integer), P("@BELGETARIHI", TParamType::DateTime),
                  P("@IRSALIYEIDS", TParamType::String)},
                 IrsaliyeKontrolBody,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FATURA_KONTROL"),
                          {Required(QStringLiteral("@STOKIDS"), TParamType::String),
                           P("@DEPOID", TParamType::Integer),
                           Required(QStringLiteral("@HAREKETTIPID"), TParamType::Integer)},
                          FaturaKontrolBody,
                          true});
    // Only the movement type is required, since the direction depends on it. Without "@BELGEID" no
    // movements are left out of the balance; without "@DEPOID" the report is empty.
    cat.Register(TProcDef{QStringLiteral("SP_ASGARI_AZAMI_KONTROL_REPORT"),
                          {P("@BELGEID", TParamType::Integer),
                           Required(QStringLiteral("@HAREKETTIPID"), TParamType::Integer),
                           P("@DEPOID", TParamType::Integer), P("@STOKS", TParamType::String)},
                          AsgariAzamiBody,
                          true});
}
