// The invoice list and the two reports of one saved invoice.
#include "documents/invoices/db/FaturaListProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "documents/db/DocumentBrowse.h"
#include "documents/db/DocumentLineReports.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <QStringList>

namespace {
using ProcParams::P;
using namespace FaturaTables;

// The price-difference invoice is made from the purchase lines whose unit
// cost, at four decimals, is above the agreed purchase price: an invoice
// with none of them has nothing to make one from.
QString PriceDifferenceCondition(TProvider AProvider) {
    const QString difference =
        AProvider == TProvider::PostgreSQL
            ? QStringLiteral("ROUND(D.MALIYETFIYATI, 4) - ROUND(D.SATINALMAFIYATI, 4) > 0")
            : QStringLiteral("CAST(DECIMAL_SUB(DECIMAL_ROUND(D.MALIYETFIYATI, 4), "
                             "DECIMAL_ROUND(D.SATINALMAFIYATI, 4)) AS REAL) > 0");
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 D WHERE D.BELGEID = F.ID AND %2)")
        .arg(Detay, difference);
}

void BrowseBody(TProcContext &ctx) {
    using namespace DocumentBrowse;
    TBrowseWhere where;
    // The searches match from the beginning, as every list's search does
    // ("*" already "%").
    const bool byCode = AddSearches(where, ctx, Main, QStringLiteral("F"));
    if (!ctx.IsNull(QStringLiteral("@ID")))
        where.Add(QStringLiteral("F.ID = ?"), {ctx.Int64(QStringLiteral("@ID"))});
    for (const char *column : {"HAREKETTIPID", "DEPOID", "CARIID"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (!ctx.IsNull(param) && ctx.Int64(param) > 0)
            where.Add(QStringLiteral("F.%1 = ?").arg(QLatin1String(column)), {ctx.Int64(param)});
    }
    AddDays(where, ctx, QStringLiteral("F"));
    if (ctx.Bool(QStringLiteral("@ISFIYATFARK")))
        where.Conditions << PriceDifferenceCondition(ctx.Conn.Provider());
    AddNextPage(where, ctx, QStringLiteral("F"));

    QString sql = QStringLiteral(
        "SELECT F.ID, F.BELGEKODU, F.BELGETARIHI, C.CARIKODU, C.CARIADI, F.TOPLAMTUTAR, "
        "D.DEPOADI, F.HAREKETTIPID, COALESCE(L.ISLOCK, 0) AS ISLOCK, "
        "CAST(NULL AS INTEGER) AS IMAGESTATUS FROM TBL_FATURA_MAIN F "
        "LEFT JOIN TBL_CARI_MAIN C ON C.ID = F.CARIID "
        "LEFT JOIN TBL_DEPO_MAIN D ON D.ID = F.DEPOID "
        "LEFT JOIN TBL_LOCKED_FORMS L ON L.TABLENAME = ? AND L.BELGEID = "
        "CAST(F.ID AS VARCHAR(50))");
    std::vector<QVariant> binds{QString::fromLatin1(kFaturaLockStem)};
    binds.insert(binds.end(), where.Binds.begin(), where.Binds.end());
    sql += where.Sql() + OrderAndLimit(ctx, QStringLiteral("F"), byCode, binds);
    ctx.Select(sql, binds);
}

} // namespace

void RegisterFaturaListProcedures() {
    if (!FirstRegistration(&RegisterFaturaListProcedures))
        return;
    RegisterFaturaDatabase();
    // The code search of the list runs on the folded codes' index.
    TSchema::Company().AddTextSearch({Main, QStringLiteral("BELGEKODU"), TTextSearch::Prefix});
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_FATURA_MAIN_BROWSE"),
                 {P("@ID", TParamType::Integer), P("@RECORDCOUNT", TParamType::Integer),
                  P("@BELGEKODU", TParamType::String), P("@CARIKODU", TParamType::String),
                  P("@CARIADI", TParamType::String), P("@HAREKETTIPID", TParamType::Integer),
                  P("@DEPOID", TParamType::Integer), P("@CARIID", TParamType::Integer),
                  // The bulk printing form picks among every invoice
                  // the other filters leave; it narrows nothing more.
                  P("@ISTOPLUYAZDIRMA", TParamType::Boolean, false),
                  P("@ISFIYATFARK", TParamType::Boolean, false), P("@ILKTARIH", TParamType::String),
                  P("@SONTARIH", TParamType::String), P("@SONBELGETARIHI", TParamType::DateTime),
                  P("@SONID", TParamType::Integer)},
                 BrowseBody,
                 true});
    RegisterDocumentLineReports(cat, QStringLiteral("SP_FATURA_MAIN"), Detay);
}
