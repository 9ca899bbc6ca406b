#include "stock/db/FiyatTipProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
} // namespace

void RegisterFiyatTipDatabase() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString table = QStringLiteral("TBL_FIYAT_TIP");
    TSchema::Company().AddTable(
        {table,
         {C{QStringLiteral("ACIKLAMA"), T::Text, 20, true},
          C{QStringLiteral("KDVDURUMU"), T::Text, 1}, C{QStringLiteral("ALISSATIS"), T::Text, 1},
          C{QStringLiteral("DOVIZID"), T::Integer}, C{QStringLiteral("GECERLIFIYAT"), T::Text, 1},
          C{QStringLiteral("KARYUZDE"), T::Float, 0, false, 0},
          C{QStringLiteral("MASRAFYUZDE"), T::Float, 0, false, 0},
          C{QStringLiteral("BIRIMINDEX"), T::Integer, 0, false, -1}},
         {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
    // The currency's code and name come from the currency table, so a renamed
    // currency shows its new name on every price type at once; the unit choice
    // is spelled out for the grid and never stored twice.
    const TProcParamDef optionalId{QStringLiteral("@ID"), TParamType::Integer, QVariant(), true,
                                   false};
    auto listBody = [](TProcContext &ctx) {
        const QString sql =
            QStringLiteral("SELECT T.*, D.DOVIZKODU, D.DOVIZADI, "
                           "CASE T.BIRIMINDEX WHEN 0 THEN '1. BİRİM' WHEN 1 THEN '2. BİRİM' "
                           "WHEN 2 THEN '3. BİRİM' ELSE '' END AS BIRIMTIPI "
                           "FROM TBL_FIYAT_TIP T LEFT JOIN TBL_DOVIZ_MAIN D ON D.ID = T.DOVIZID");
        if (ctx.IsNull(QStringLiteral("@ID")))
            ctx.Select(sql + QStringLiteral(" ORDER BY T.ID"));
        else
            ctx.Select(sql + QStringLiteral(" WHERE T.ID = ? ORDER BY T.ID"),
                       {ctx.Param(QStringLiteral("@ID"))});
    };
    cat.Register(TProcDef{QStringLiteral("SP_FIYAT_TIP_LIST"), {optionalId}, listBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_FIYAT_TIP_BROWSE"), {optionalId}, listBody, true});
}
