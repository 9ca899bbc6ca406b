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
    // Both databases bind some ten thousands of values to a statement; a
    // part of this size is one round trip for any list a user enters.
    constexpr qsizetype kChunk = 5000;
    const QString lock =
        AConn.Provider() == TProvider::PostgreSQL ? QStringLiteral(" FOR SHARE OF S") : QString();
    QSet<QString> known;
    for (qsizetype at = 0; at < ASeriNolar.size(); at += kChunk) {
        const QStringList part = ASeriNolar.mid(at, kChunk);
        std::vector<QVariant> binds(part.begin(), part.end());
        binds.push_back(AExceptBelgeID);
        const TDataSet rows =
            QueryToDataSet(AConn,
                           QStringLiteral("SELECT S.SERINO FROM %1 S JOIN %2 D ON D.ID = S.DETAYID"
                                          " WHERE S.SERINO IN (%3) AND D.BELGEID <> ?")
                                   .arg(FaturaTables::Serino, FaturaTables::Detay,
                                        Placeholders(size_t(part.size()))) +
                               lock,
                           binds);
        for (int r = 0; r < rows.RecordCount(); ++r)
            known.insert(rows.Value(r, QStringLiteral("SERINO")).AsString());
    }
    for (const QString &seri : ASeriNolar)
        if (!known.contains(seri))
            return seri;
    return QString();
}
