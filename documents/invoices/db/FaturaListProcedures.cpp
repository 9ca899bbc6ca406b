// The invoice list and the two reports of one saved invoice.
#include "documents/invoices/db/FaturaListProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"
#include "documents/db/DocumentLineReports.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <QStringList>

namespace {
using ProcParams::P;
using namespace FaturaTables;

bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
}

// A date the list sends as text in the short date format (a date value is
// taken as it is); anything else is refused, naming the parameter.
QDate TextDate(const TProcContext &ACtx, const QString &AName) {
    const QVariant v = ACtx.Param(AName);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString text = v.toString().trimmed();
    QDate d = QDate::fromString(text, ShortDateFormat());
    if (!d.isValid())
        d = TField(text).AsDateTime().date();
    if (!d.isValid())
        ACtx.Raise(QStringLiteral("%1 Tarih Bilgisi Geçersiz: %2").arg(AName.mid(1), text));
    return d;
}

struct TWhere {
    QStringList Conditions;
    std::vector<QVariant> Binds;
    void Add(const QString &ACondition, std::initializer_list<QVariant> ABinds) {
        Conditions << ACondition;
        Binds.insert(Binds.end(), ABinds.begin(), ABinds.end());
    }
};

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
    const TProvider provider = ctx.Conn.Provider();
    TWhere where;
    // The searches match from the beginning, as every list's search does
    // ("*" already "%").
    const bool byCode = Given(ctx, QStringLiteral("@BELGEKODU"));
    if (byCode)
        where.Conditions << TextMatchSql(
            ctx.Conn, Main, QStringLiteral("F"), QStringLiteral("BELGEKODU"),
            ctx.Str(QStringLiteral("@BELGEKODU")) + QLatin1Char('%'), where.Binds);
    for (const char *column : {"CARIKODU", "CARIADI"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (Given(ctx, param))
            where.Conditions << TextMatchSql(ctx.Conn, QStringLiteral("TBL_CARI_MAIN"),
                                             QStringLiteral("C"), QLatin1String(column),
                                             ctx.Str(param) + QLatin1Char('%'), where.Binds);
    }
    if (!ctx.IsNull(QStringLiteral("@ID")))
        where.Add(QStringLiteral("F.ID = ?"), {ctx.Int64(QStringLiteral("@ID"))});
    for (const char *column : {"HAREKETTIPID", "DEPOID", "CARIID"}) {
        const QString param = QStringLiteral("@") + QLatin1String(column);
        if (!ctx.IsNull(param) && ctx.Int64(param) > 0)
            where.Add(QStringLiteral("F.%1 = ?").arg(QLatin1String(column)), {ctx.Int64(param)});
    }
    // The range takes whole days: the last one up to its end.
    if (Given(ctx, QStringLiteral("@ILKTARIH")))
        where.Add(QStringLiteral("F.BELGETARIHI >= ?"),
                  {TextDate(ctx, QStringLiteral("@ILKTARIH")).startOfDay()});
    if (Given(ctx, QStringLiteral("@SONTARIH")))
        where.Add(QStringLiteral("F.BELGETARIHI < ?"),
                  {TextDate(ctx, QStringLiteral("@SONTARIH")).addDays(1).startOfDay()});
    if (ctx.Bool(QStringLiteral("@ISFIYATFARK")))
        where.Conditions << PriceDifferenceCondition(provider);
    // The next page: the rows after the last one held, in the list's order.
    if (!ctx.IsNull(QStringLiteral("@SONID")) && ctx.Int64(QStringLiteral("@SONID")) > 0) {
        const QDateTime last = TField(ctx.Param(QStringLiteral("@SONBELGETARIHI"))).AsDateTime();
        if (!last.isValid())
            ctx.Raise(QStringLiteral("SONBELGETARIHI Tarih Bilgisi Geçersiz."));
        where.Add(QStringLiteral("(F.BELGETARIHI < ? OR (F.BELGETARIHI = ? AND F.ID < ?))"),
                  {last, last, ctx.Int64(QStringLiteral("@SONID"))});
    }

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
    if (!where.Conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.Conditions.join(QStringLiteral(" AND "));
    // The newest first. A code's few rows are sorted after they are found:
    // SQLite would otherwise walk the date index of every invoice of the
    // type to test each against the code ("+" takes the index away from the
    // order).
    const QString order = byCode && provider == TProvider::SQLite
                              ? QStringLiteral(" ORDER BY +F.BELGETARIHI DESC, +F.ID DESC")
                              : QStringLiteral(" ORDER BY F.BELGETARIHI DESC, F.ID DESC");
    sql += order;
    if (!ctx.IsNull(QStringLiteral("@RECORDCOUNT")) &&
        ctx.Int(QStringLiteral("@RECORDCOUNT")) > 0) {
        sql += QStringLiteral(" LIMIT ?");
        binds.push_back(ctx.Int(QStringLiteral("@RECORDCOUNT")));
    }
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
