// The invoice list and the two reports of one saved invoice.
#include "documents/invoices/db/FaturaListProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"
#include "documents/db/DocumentSetProcedures.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <QMap>
#include <QStringList>
#include <tuple>

namespace {
using ProcParams::P;
using ProcParams::Required;
using namespace FaturaTables;

bool Given(const TProcContext &ACtx, const QString &AName) {
    return !ACtx.IsNull(AName) && !ACtx.Str(AName).trimmed().isEmpty();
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
                  {ProcedureTextDate(ctx, QStringLiteral("@ILKTARIH")).startOfDay()});
    if (Given(ctx, QStringLiteral("@SONTARIH")))
        where.Add(QStringLiteral("F.BELGETARIHI < ?"),
                  {ProcedureTextDate(ctx, QStringLiteral("@SONTARIH")).addDays(1).startOfDay()});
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

// The lines of the invoice with their stock, in line order.
TDataSet InvoiceLines(TProcContext &ACtx) {
    return QueryToDataSet(
        ACtx.Conn,
        QStringLiteral("SELECT X.STOKID, S.STOKKODU, S.STOKADI, S.GRAMAJ, X.MIKTAR, "
                       "X.BIRIMCARPAN, X.KDV, X.KDVTUTARI, X.TOPLAMTUTAR FROM %1 X "
                       "JOIN TBL_STOK_MAIN S ON S.ID = X.STOKID WHERE X.BELGEID = ? "
                       "ORDER BY X.KALEMNO, X.ID")
            .arg(Detay),
        {ACtx.Int64(QStringLiteral("@ID"))});
}

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue.Normalised());
}

// The gramage of each stock: its quantity in base units times the stock's
// gramage, added up over its lines exactly.
void GramajBody(TProcContext &ctx) {
    const TDataSet lines = InvoiceLines(ctx);
    std::vector<qint64> order;
    QMap<qint64, std::tuple<QString, QString, TDecimal>> sums;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const qint64 stok = lines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        const TDecimal amount = lines.Value(r, QStringLiteral("MIKTAR")).AsDecimal() *
                                lines.Value(r, QStringLiteral("BIRIMCARPAN")).AsDecimal() *
                                lines.Value(r, QStringLiteral("GRAMAJ")).AsDecimal();
        auto at = sums.find(stok);
        if (at == sums.end()) {
            order.push_back(stok);
            sums.insert(stok, {lines.Value(r, QStringLiteral("STOKKODU")).AsString(),
                               lines.Value(r, QStringLiteral("STOKADI")).AsString(), amount});
        } else {
            std::get<2>(*at) += amount;
        }
    }
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("GRAMAJMIKTARI")});
    for (const qint64 stok : order) {
        const auto &[kod, adi, amount] = sums[stok];
        out.AddRow({stok, kod, adi, Dec(amount.Rounded(6))});
    }
    ctx.AddResult(std::move(out));
}

// Each stock at each VAT rate: the amount without VAT, the VAT and the total
// of its lines (a line's total holds its VAT).
void KdvMatrahBody(TProcContext &ctx) {
    const TDataSet lines = InvoiceLines(ctx);
    struct TSum {
        qint64 Stok = 0;
        QString Kod, Adi;
        TDecimal Kdv, Haric, KdvTutari, Toplam;
    };
    std::vector<TSum> sums;
    for (int r = 0; r < lines.RecordCount(); ++r) {
        const qint64 stok = lines.Value(r, QStringLiteral("STOKID")).AsLargeInt();
        const TDecimal kdv = lines.Value(r, QStringLiteral("KDV")).AsDecimal();
        const TDecimal kdvTutari = lines.Value(r, QStringLiteral("KDVTUTARI")).AsDecimal();
        const TDecimal toplam = lines.Value(r, QStringLiteral("TOPLAMTUTAR")).AsDecimal();
        auto at = std::find_if(sums.begin(), sums.end(),
                               [&](const TSum &s) { return s.Stok == stok && s.Kdv == kdv; });
        if (at == sums.end()) {
            sums.push_back(TSum{stok, lines.Value(r, QStringLiteral("STOKKODU")).AsString(),
                                lines.Value(r, QStringLiteral("STOKADI")).AsString(), kdv});
            at = sums.end() - 1;
        }
        at->Haric += toplam - kdvTutari;
        at->KdvTutari += kdvTutari;
        at->Toplam += toplam;
    }
    TDataSet out({QStringLiteral("STOKID"), QStringLiteral("STOKKODU"), QStringLiteral("STOKADI"),
                  QStringLiteral("KDV"), QStringLiteral("KDVHARIC"), QStringLiteral("KDVTUTARI"),
                  QStringLiteral("TOPLAMTUTAR")});
    for (const TSum &s : sums)
        out.AddRow({s.Stok, s.Kod, s.Adi, Dec(s.Kdv.Rounded(2)), Dec(s.Haric.Rounded(6)),
                    Dec(s.KdvTutari.Rounded(6)), Dec(s.Toplam.Rounded(6))});
    ctx.AddResult(std::move(out));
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
    cat.Register(TProcDef{QStringLiteral("SP_FATURA_MAIN_GRAMAJ_REPORT"),
                          {Required("@ID", TParamType::Integer)},
                          GramajBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_FATURA_MAIN_KDVMATRAH_REPORT"),
                          {Required("@ID", TParamType::Integer)},
                          KdvMatrahBody,
                          true});
}
