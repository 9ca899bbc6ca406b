// The waybill list.
#include "documents/waybills/db/IrsaliyeListProcedures.h"
#include "core/db/Connection.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"
#include "documents/db/DocumentBrowse.h"
#include "documents/db/DocumentLineReports.h"
#include "documents/waybills/db/IrsaliyeDatabase.h"

namespace {
using namespace IrsaliyeTables;
using ProcParams::P;

// Turns null, zero and negative values into 0, which the callers read as "no filter": null and -5
// give 0, 12 stays 12.
qint64 Above0(const TProcContext &ACtx, const QString &AName) {
    if (ACtx.IsNull(AName))
        return 0;
    const qint64 value = ACtx.Int64(AName);
    return value > 0 ? value : 0;
}

// The invoice of a waybill: the first the waybill was turned into (a
// waybill is closed by one, but a link written by hand may add another).
const QString kFaturaOf = QStringLiteral(
    "(SELECT MIN(L.HEDEFID) FROM TBL_DONUSUM_MAIN L WHERE L.KAYNAKID = M.ID AND L.TIP = ?)");

// Collects the conditions with their values first, then builds one SELECT around them. The
// placeholders are filled by position, so each condition must add its values in the order its
// question marks stand in the SQL.
void BrowseBody(TProcContext &ctx) {
    using namespace DocumentBrowse;
    TBrowseWhere where;
    // The shift accounts of the fuel station tie no waybill to themselves
    // in this program.
    if (Above0(ctx, QStringLiteral("@VARDIYAHESAPID")) > 0)
        where.Conditions << QStringLiteral("1 = 0");
    const bool byCode = AddSearches(where, ctx, Main, QStringLiteral("M"));
    // The column name doubles as the parameter name, "CARIID" being read from "@CARIID". Only
    // these fixed names enter the SQL text; the value itself is bound.
    for (const char *column : {"ID", "HAREKETTIPID", "CARIID", "DEPOID"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (const qint64 value = Above0(ctx, param))
            where.Add(QStringLiteral("M.%1 = ?").arg(QLatin1String(column)), {value});
    }
    // Cut to one capital letter to match the stored status, so "k" and "Kapalı" both look for "K".
    if (Given(ctx, QStringLiteral("@DURUMU")))
        where.Add(QStringLiteral("M.DURUMU = ?"),
                  {ctx.Str(QStringLiteral("@DURUMU")).trimmed().left(1).toUpper()});
    if (Given(ctx, QStringLiteral("@STOKIDS"))) {
        const std::vector<QVariant> stoks =
            IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS"));
        // A list that was given but holds no ID must find nothing: leaving the condition out would
        // show every waybill. Otherwise three IDs give three placeholders and three values. EXISTS
        // keeps a waybill with several matching lines to one row.
        if (stoks.empty()) {
            where.Conditions << QStringLiteral("1 = 0");
        } else {
            where.Conditions << QStringLiteral("EXISTS (SELECT 1 FROM %1 X WHERE X.BELGEID = M.ID "
                                               "AND X.STOKID IN (%2))")
                                    .arg(Detay, Placeholders(stoks.size()));
            where.Binds.insert(where.Binds.end(), stoks.begin(), stoks.end());
        }
    }
    AddDays(where, ctx, QStringLiteral("M"));
    AddNextPage(where, ctx, QStringLiteral("M"));

    // The left joins keep a waybill whose account, warehouse or invoice is not found. The invoice
    // subquery yields a single ID, so a waybill linked to invoices 40 and 52 stays one row and
    // shows 40. A status other than closed or cancelled, null included, reads as "Açık".
    QString sql =
        QStringLiteral(
            "SELECT M.ID, M.BELGEKODU, M.BELGETARIHI, M.CARIID, C.CARIKODU, C.CARIADI, "
            "M.TOPLAMTUTAR, M.DEPOID, D.DEPOADI, M.HAREKETTIPID, M.DURUMU, "
            "CASE M.DURUMU WHEN '%3' THEN 'Kapalı' WHEN '%4' THEN 'Iptal' ELSE 'Açık' END "
            "AS DURUMACIKLAMA, M.ISBOZUK, "
            "CASE WHEN COALESCE(M.ISBOZUK, 0) <> 0 THEN 'Bozuk' ELSE 'Sağlam' END AS SAGLAMBOZUK, "
            "F.ID AS FATURAID, F.BELGEKODU AS FATURAKODU FROM %1 M "
            "LEFT JOIN TBL_CARI_MAIN C ON C.ID = M.CARIID "
            "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = M.DEPOID "
            "LEFT JOIN TBL_FATURA_MAIN F ON F.ID = %2")
            .arg(Main, kFaturaOf, IrsaliyeDurumu::Kapali, IrsaliyeDurumu::Iptal);
    // The link kind comes first because its placeholder sits in the invoice join, ahead of the
    // WHERE.
    std::vector<QVariant> binds{kIrsaliyeFaturaDonusum};
    binds.insert(binds.end(), where.Binds.begin(), where.Binds.end());
    // The conditions are appended after the arg call above, so a percent sign in them is not taken
    // for a place marker.
    sql += where.Sql() + OrderAndLimit(ctx, QStringLiteral("M"), byCode, binds);
    ctx.Select(sql, binds);
}
} // namespace

void RegisterIrsaliyeListProcedures(TProcCatalogue &ACat) {
    // The code search of the list runs on the folded codes' index.
    TSchema::Company().AddTextSearch({Main, QStringLiteral("BELGEKODU"), TTextSearch::Prefix});
    // The four ID filters are read under names put together in BrowseBody's loop, so renaming one
    // here means renaming its column entry there.
    ACat.Register(
        TProcDef{QStringLiteral("SP_IRSALIYE_MAIN_BROWSE"),
                 {P("@ID", TParamType::Integer), P("@RECORDCOUNT", TParamType::Integer),
                  P("@BELGEKODU", TParamType::String), P("@CARIKODU", TParamType::String),
                  P("@CARIADI", TParamType::String), P("@HAREKETTIPID", TParamType::Integer),
                  P("@DURUMU", TParamType::String), P("@CARIID", TParamType::Integer),
                  P("@DEPOID", TParamType::Integer), P("@STOKIDS", TParamType::String),
                  P("@VARDIYAHESAPID", TParamType::Integer), P("@ILKTARIH", TParamType::String),
                  P("@SONTARIH", TParamType::String), P("@SONBELGETARIHI", TParamType::DateTime),
                  P("@SONID", TParamType::Integer)},
                 BrowseBody,
                 true});
    RegisterDocumentLineReports(ACat, QStringLiteral("SP_IRSALIYE_MAIN"), Detay);
}
