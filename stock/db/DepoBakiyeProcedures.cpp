/*
 * Works out stock balances from the movements, for a single stock or a list, and offers them both
 * as procedures and as direct reads. Both procedure bodies go through ReadDepoStokBakiye, so the
 * arithmetic lives in one SQL statement. ReadDepoBakiye goes the other way round: it calls a
 * procedure by name and takes the balance from its row or its return value.
 */
#include "stock/db/DepoBakiyeProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/RowReader.h"
#include "core/db/StoredProc.h"

#include <vector>

namespace {
using ProcParams::P;
using ProcParams::Required;

// What came in less what went out, exactly: the row's BAKIYE carries the
// decimals of weighed goods, the return value its whole part (what a caller
// reading only the return value gets). A warehouse left unset counts every
// warehouse; a warehouse with no movements of the stock gives 0.
void DepoBakiyeBody(TProcContext &ctx) {
    const qint64 stokId = ctx.Int64(QStringLiteral("@STOKID"));
    const bool inDepot = !ctx.IsNull(QStringLiteral("@DEPOID"));
    // The head-office warehouse is passed as 0 because Merkez is not read here. A stock without
    // movements has no entry, and value() then gives a default TDepoStokBakiye.
    const TDepoStokBakiye b =
        ReadDepoStokBakiye(ctx.Conn, {stokId}, inDepot ? ctx.Int64(QStringLiteral("@DEPOID")) : 0,
                           0)
            .value(stokId);
    // Only a null @DEPOID means all warehouses; an explicit 0 is taken as a warehouse number and
    // reads Depo.
    const TDecimal balance = inDepot ? b.Depo : b.Genel;
    TDataSet set({QStringLiteral("BAKIYE")});
    set.AddRow({QVariant::fromValue(balance)});
    ctx.AddResult(std::move(set));
    ctx.SetReturn(balance.ToInt64());
}

// The three balances of every stock of the list, in the list's order.
void DepoStokBakiyeBody(TProcContext &ctx) {
    QList<qint64> ids;
    for (const QVariant &stok :
         IdListValues(ctx.Str(QStringLiteral("@STOKIDS")), QStringLiteral("@STOKIDS")))
        ids << stok.toLongLong();
    const auto id = [&ctx](const char *AName) {
        return ctx.IsNull(QLatin1String(AName)) ? 0 : ctx.Int64(QLatin1String(AName));
    };
    const QHash<qint64, TDepoStokBakiye> balances =
        ReadDepoStokBakiye(ctx.Conn, ids, id("@DEPOID"), id("@MERKEZDEPOID"));
    TDataSet set({QStringLiteral("STOKID"), QStringLiteral("DEPOBAKIYE"),
                  QStringLiteral("MERKEZBAKIYE"), QStringLiteral("GENELBAKIYE")});
    // Walking the request rather than the hash keeps the order, gives stocks without movements a
    // row, and repeats the row of a stock listed twice.
    for (const qint64 stok : ids) {
        const TDepoStokBakiye b = balances.value(stok);
        set.AddRow({stok, QVariant::fromValue(b.Depo), QVariant::fromValue(b.Merkez),
                    QVariant::fromValue(b.Genel)});
    }
    ctx.AddResult(std::move(set));
}
} // namespace

void RegisterDepoBakiyeDatabase() {
    if (!FirstRegistration(&RegisterDepoBakiyeDatabase))
        return;
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_GET_DEPO_BAKIYE"),
                 {Required("@STOKID", TParamType::Integer), P("@DEPOID", TParamType::Integer)},
                 DepoBakiyeBody,
                 true});
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_GET_DEPO_STOK_BAKIYE"),
                 {P("@DEPOID", TParamType::Integer), P("@MERKEZDEPOID", TParamType::Integer),
                  Required("@STOKIDS", TParamType::String)},
                 DepoStokBakiyeBody,
                 true});
}

QHash<qint64, TDepoStokBakiye> ReadDepoStokBakiye(TConnection &AConn, const QList<qint64> &AStokIDs,
                                                  qint64 ADepoID, qint64 AMerkezDepoID) {
    QHash<qint64, TDepoStokBakiye> out;
    const QString net = QStringLiteral("DECIMAL_SUB(GIRENMIKTAR, CIKANMIKTAR)");
    ForEachIdChunk(AStokIDs, [&](std::vector<QVariant> AIds) {
        // With 10 in and 4 out in warehouse 3 and 5 in at warehouse 1, asking for 3 and 1 gives 6,
        // 5 and 11.
        const QString sql =
            QStringLiteral("SELECT STOKID, SUM(CASE WHEN DEPOID = ? THEN %1 ELSE 0 END), "
                           "SUM(CASE WHEN DEPOID = ? THEN %1 ELSE 0 END), SUM(%1) "
                           "FROM TBL_STOK_HAREKET WHERE STOKID IN (%2) GROUP BY STOKID")
                .arg(net, Placeholders(AIds.size()));
        // Placeholders are filled by position, so the two warehouses of the SELECT part come
        // before the IDs of the IN list.
        std::vector<QVariant> binds{ADepoID, AMerkezDepoID};
        binds.insert(binds.end(), AIds.begin(), AIds.end());
        TRowReader r = AConn.Read(sql, binds);
        // Inserting replaces an earlier entry, so a stock repeated in a later chunk is not counted
        // twice.
        while (r.Next())
            out.insert(r.Int64(0), TDepoStokBakiye{r.Decimal(1), r.Decimal(2), r.Decimal(3)});
    });
    return out;
}

TDecimal ReadDepoBakiye(TConnection &AConn, const QVariant &AStokID,
                        const std::optional<QVariant> &ADepoID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_GET_DEPO_BAKIYE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = AStokID;
    // An empty optional leaves the parameter alone, while one holding a null QVariant still
    // assigns that null.
    if (ADepoID)
        sp.ParamByName(QStringLiteral("@DEPOID")) = *ADepoID;
    sp.Open();
    if (!sp.IsEmpty())
        return sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal();
    // A return value that does not convert to a decimal becomes a default TDecimal.
    return TDecimal::FromVariant(sp.ReturnValue()).value_or(TDecimal());
}
