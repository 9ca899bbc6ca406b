#include "documents/invoices/db/FaturaSeriNoDatabase.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "documents/invoices/db/FaturaDatabase.h"

#include <QSet>

namespace {
using ProcParams::P;

// What moves a unit in (purchase, sales return, POS return) and out (sales,
// purchase return, POS sale, instalment sale).
const QString kIn = QStringLiteral("1, 4, 37");
const QString kOut = QStringLiteral("2, 3, 36, 75");

void BrowseBody(TProcContext &ctx) {
    const QString sql =
        QStringLiteral("SELECT S.SERINO,"
                       " MAX(CASE WHEN M.HAREKETTIPID IN (%1) THEN S.ACIKLAMA END) AS ACIKLAMA"
                       " FROM %3 S JOIN %4 D ON D.ID = S.DETAYID JOIN %5 M ON M.ID = D.BELGEID"
                       " WHERE S.STOKID = ?"
                       " GROUP BY S.SERINO"
                       " HAVING SUM(CASE WHEN M.HAREKETTIPID IN (%1) THEN 1"
                       " WHEN M.HAREKETTIPID IN (%2) THEN -1 ELSE 0 END) > 0"
                       " ORDER BY S.SERINO")
            .arg(kIn, kOut, FaturaTables::Serino, FaturaTables::Detay, FaturaTables::Main);
    ctx.Select(sql, {ctx.IsNull(QStringLiteral("@STOKID"))
                         ? QVariant(qint64(0))
                         : QVariant(ctx.Int64(QStringLiteral("@STOKID")))});
}
} // namespace

void RegisterFaturaSeriNoDatabase() {
    if (!FirstRegistration(&RegisterFaturaSeriNoDatabase))
        return;
    TProcCatalogue::Company().Register(TProcDef{QStringLiteral("SP_STOK_SERINO_BROWSE"),
                                                {P("@STOKID", TParamType::Integer)},
                                                BrowseBody,
                                                true});
}

QString FirstUnknownSeriNo(TConnection &AConn, const QStringList &ASeriNolar,
                           qint64 AExceptBelgeID) {
    QStringList distinct;
    {
        QSet<QString> seen;
        for (const QString &seri : ASeriNolar)
            if (!seen.contains(seri)) {
                seen.insert(seri);
                distinct << seri;
            }
    }
    QSet<QString> known;
    auto take = [&](const QString &ASql, std::vector<QVariant> ABinds) {
        const TDataSet rows = QueryToDataSet(AConn, ASql, ABinds);
        for (int r = 0; r < rows.RecordCount(); ++r)
            known.insert(rows.Value(r, QStringLiteral("SERINO")).AsString());
    };
    if (AConn.Provider() == TProvider::PostgreSQL) {
        // A long IN list is costed near a scan of every stored number and
        // planned as one without fresh statistics, the index notwithstanding.
        // The list goes as one array, and each of its numbers is looked up
        // on its own: a subquery that locks its rows is never merged into
        // the outer query, so it runs per number, through the index, with
        // or without statistics. The rows found stay locked against deletion
        // until the transaction ends.
        if (!distinct.isEmpty())
            take(QStringLiteral("SELECT F.SERINO FROM unnest(CAST(? AS VARCHAR[])) N(SERINO)"
                                " CROSS JOIN LATERAL (SELECT S.SERINO FROM %1 S JOIN %2 D"
                                " ON D.ID = S.DETAYID WHERE S.SERINO = N.SERINO"
                                " AND D.BELGEID <> ? FOR SHARE OF S) F")
                     .arg(FaturaTables::Serino, FaturaTables::Detay),
                 {TextArrayValue(distinct), AExceptBelgeID});
    } else {
        // SQLite binds some ten thousands of values to a statement; a part
        // of this size is one round trip for any list a user enters.
        constexpr qsizetype kChunk = 5000;
        for (qsizetype at = 0; at < distinct.size(); at += kChunk) {
            const QStringList part = distinct.mid(at, kChunk);
            std::vector<QVariant> binds(part.begin(), part.end());
            binds.push_back(AExceptBelgeID);
            take(QStringLiteral("SELECT S.SERINO FROM %1 S JOIN %2 D ON D.ID = S.DETAYID"
                                " WHERE S.SERINO IN (%3) AND D.BELGEID <> ?")
                     .arg(FaturaTables::Serino, FaturaTables::Detay,
                          Placeholders(size_t(part.size()))),
                 std::move(binds));
        }
    }
    for (const QString &seri : ASeriNolar)
        if (!known.contains(seri))
            return seri;
    return QString();
}
