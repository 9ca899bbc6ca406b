#include "stock/db/StokReyonProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterStokReyonDatabase() {
    if (!FirstRegistration(&RegisterStokReyonDatabase))
        return;
    const QString table = QStringLiteral("TBL_STOK_REYON");
    TSchema::Company().AddTable(
        {table, {TColumnDef{QStringLiteral("REYONADI"), TColumnType::Text, 20, true}}, {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
    // The shelf code is the row's number as text: it names the shelf on labels
    // and lists without being typed, so it cannot clash or go stale.
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    auto listBody = [](TProcContext &ctx) {
        const QString sql = QStringLiteral(
            "SELECT T.*, CAST(T.ID AS VARCHAR(20)) AS REYONKODU FROM TBL_STOK_REYON T");
        if (ctx.IsNull(QStringLiteral("@ID")))
            ctx.Select(sql + QStringLiteral(" ORDER BY T.ID"));
        else
            ctx.Select(sql + QStringLiteral(" WHERE T.ID = ? ORDER BY T.ID"),
                       {ctx.Param(QStringLiteral("@ID"))});
    };
    cat.Register(TProcDef{QStringLiteral("SP_STOK_REYON_LIST"), {optionalId}, listBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_REYON_BROWSE"), {optionalId}, listBody, true});
}
