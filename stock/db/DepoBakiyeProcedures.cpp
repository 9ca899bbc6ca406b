#include "stock/db/DepoBakiyeProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/StoredProc.h"

#include <QSqlQuery>
#include <vector>

namespace {
using ProcParams::P;
using ProcParams::Required;

// What came in less what went out, exactly: the row's BAKIYE carries the
// decimals of weighed goods, the return value its whole part (what a caller
// reading only the return value gets). A warehouse left unset counts every
// warehouse; a warehouse with no movements of the stock gives 0.
void DepoBakiyeBody(TProcContext &ctx) {
    QString sql = QStringLiteral("SELECT SUM(DECIMAL_SUB(GIRENMIKTAR, CIKANMIKTAR)) FROM "
                                 "TBL_STOK_HAREKET WHERE STOKID = ?");
    std::vector<QVariant> binds{ctx.Int64(QStringLiteral("@STOKID"))};
    if (!ctx.IsNull(QStringLiteral("@DEPOID"))) {
        sql += QStringLiteral(" AND DEPOID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@DEPOID")));
    }
    TDecimal balance;
    {
        QSqlQuery &q = ctx.Conn.Exec(sql, binds);
        if (q.next())
            balance = TField(q.value(0)).AsDecimal();
        q.finish();
    }
    TDataSet set({QStringLiteral("BAKIYE")});
    set.AddRow({QVariant::fromValue(balance)});
    ctx.AddResult(std::move(set));
    ctx.SetReturn(balance.ToInt64());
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
}

TDecimal ReadDepoBakiye(TConnection &AConn, const QVariant &AStokID,
                        const std::optional<QVariant> &ADepoID) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(QStringLiteral("SP_GET_DEPO_BAKIYE;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(QStringLiteral("@STOKID")) = AStokID;
    if (ADepoID)
        sp.ParamByName(QStringLiteral("@DEPOID")) = *ADepoID;
    sp.Open();
    if (!sp.IsEmpty())
        return sp.FieldByName(QStringLiteral("BAKIYE")).AsDecimal();
    return TDecimal::FromVariant(sp.ReturnValue()).value_or(TDecimal());
}
