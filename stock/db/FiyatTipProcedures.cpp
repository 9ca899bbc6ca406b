/*
 * Sets up the price types: table, currency reference, standard procedures and two readers. Both
 * readers run the same query builder, which starts from one SELECT and adds a condition and a bind
 * value together for each filter that applies. A flag tells it whether the calling procedure has
 * the two text filters.
 */
#include "stock/db/FiyatTipProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
} // namespace

void RegisterFiyatTipDatabase() {
    if (!FirstRegistration(&RegisterFiyatTipDatabase))
        return;
    const QString table = QStringLiteral("TBL_FIYAT_TIP");
    TSchema::Company().AddTable(
        {table,
         {C{QStringLiteral("ACIKLAMA"), T::Text, 20, true},
          C{QStringLiteral("KDVDURUMU"), T::Text, 1}, C{QStringLiteral("ALISSATIS"), T::Text, 1},
          C{QStringLiteral("DOVIZID"), T::Integer}, C{QStringLiteral("GECERLIFIYAT"), T::Text, 1},
          DecimalColumn(QStringLiteral("KARYUZDE"), 21, 6, false, 0),
          DecimalColumn(QStringLiteral("MASRAFYUZDE"), 21, 6, false, 0),
          C{QStringLiteral("BIRIMINDEX"), T::Integer, 0, false, -1}},
         {}});
    TSchema::Company().AddReference({table, QStringLiteral("DOVIZID"),
                                     QStringLiteral("TBL_DOVIZ_MAIN"), false,
                                     QStringLiteral("Fiyat Tipi")});
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Looks the table up in the schema, so AddTable must already have run.
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
    // The currency's code and name come from the currency table, so a renamed
    // currency shows its new name on every price type at once; the unit choice
    // is spelled out for the grid and never stored twice.
    const TProcParamDef optionalId = ProcParams::P("@ID", TParamType::Integer);
    // The browse set of the card knows only "@ID"; the list also filters.
    auto body = [](TProcContext &ctx, bool AFilters) {
        // The constant condition lets each filter below append its own AND. A BIRIMINDEX outside 0
        // to 2, such as the default -1, or a null gives an empty BIRIMTIPI.
        QString sql =
            QStringLiteral("SELECT T.*, D.DOVIZKODU, D.DOVIZADI, "
                           "CASE T.BIRIMINDEX WHEN 0 THEN '1. BİRİM' WHEN 1 THEN '2. BİRİM' "
                           "WHEN 2 THEN '3. BİRİM' ELSE '' END AS BIRIMTIPI "
                           "FROM TBL_FIYAT_TIP T LEFT JOIN TBL_DOVIZ_MAIN D ON D.ID = T.DOVIZID "
                           "WHERE 1 = 1");
        // Values must be added in the order of their placeholders: ID, then ALISSATIS, then
        // GECERLIFIYAT.
        std::vector<QVariant> binds;
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            sql += QStringLiteral(" AND T.ID = ?");
            binds.push_back(ctx.Param(QStringLiteral("@ID")));
        }
        // An unset or empty filter offers every price type.
        for (const char *column : {"ALISSATIS", "GECERLIFIYAT"}) {
            if (!AFilters)
                break;
            const QString name = QLatin1Char('@') + QLatin1String(column);
            if (ctx.IsNull(name) || ctx.Str(name).isEmpty())
                continue;
            // Only the fixed column name goes into the SQL text; the value is bound. With
            // @ALISSATIS set to S and nothing else, the query ends in AND T.ALISSATIS = ? ORDER BY
            // T.ID with one bind.
            sql += QStringLiteral(" AND T.%1 = ?").arg(QLatin1String(column));
            binds.push_back(ctx.Str(name));
        }
        ctx.Select(sql + QStringLiteral(" ORDER BY T.ID"), binds);
    };
    // Both wrappers copy body, because they run after this function has returned and its locals
    // are gone.
    auto listBody = [body](TProcContext &ctx) { body(ctx, true); };
    auto browseBody = [body](TProcContext &ctx) { body(ctx, false); };
    const TProcParamDef alisSatis = ProcParams::P("@ALISSATIS", TParamType::String);
    const TProcParamDef gecerliFiyat = ProcParams::P("@GECERLIFIYAT", TParamType::String);
    cat.Register(TProcDef{QStringLiteral("SP_FIYAT_TIP_LIST"),
                          {optionalId, alisSatis, gecerliFiyat},
                          listBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_FIYAT_TIP_BROWSE"), {optionalId}, browseBody, true});
}
