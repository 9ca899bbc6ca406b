/*
 * Puts the register departments into the company schema and catalogue: first the table, then its
 * link to the VAT rates, then the standard procedures, then two read procedures that share one
 * body. The table has to be in the schema before the standard procedures are registered, because
 * they are made from the definition looked up there.
 */
#include "stock/db/DepartmanProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterDepartmanDatabase() {
    if (!FirstRegistration(&RegisterDepartmanDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    const QString table = QStringLiteral("TBL_KDV_DEPARTMAN");
    TSchema::Company().AddTable(
        {table,
         {C{QStringLiteral("DEPTNO"), T::Integer, 0, true},
          C{QStringLiteral("KDVID"), T::Integer, 0, true}, C{QStringLiteral("KOD"), T::Text, 20},
          C{QStringLiteral("ACIKLAMA"), T::Text, 20},
          C{QStringLiteral("MUHASEBEKODUPOS"), T::Text, 25},
          C{QStringLiteral("MUHASEBEKODUPOSIADE"), T::Text, 25}},
         {}});
    TSchema::Company().AddReference({table, QStringLiteral("KDVID"), QStringLiteral("TBL_KDV_MAIN"),
                                     false, QStringLiteral("POS Departmanı")});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
    // The rate's percentage is shown beside the department, never stored with
    // it: changing a rate changes every department that uses it.
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    auto listBody = [](TProcContext &ctx) {
        // The left join keeps a department whose KDVID matches no rate; its KDV column is then
        // null.
        const QString sql = QStringLiteral("SELECT D.*, K.KDV AS KDV FROM TBL_KDV_DEPARTMAN D "
                                           "LEFT JOIN TBL_KDV_MAIN K ON K.ID = D.KDVID");
        // A null @ID lists every department; a given one is bound to the placeholder, so an
        // unknown ID gives an empty result.
        if (ctx.IsNull(QStringLiteral("@ID")))
            ctx.Select(sql + QStringLiteral(" ORDER BY D.ID"));
        else
            ctx.Select(sql + QStringLiteral(" WHERE D.ID = ? ORDER BY D.ID"),
                       {ctx.Param(QStringLiteral("@ID"))});
    };
    cat.Register(TProcDef{QStringLiteral("SP_KDV_DEPARTMAN_LIST"), {optionalId}, listBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_KDV_DEPARTMAN_BROWSE"), {optionalId}, listBody, true});
}
