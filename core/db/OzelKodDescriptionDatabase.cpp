/*
 * Declares one table of captions and flags and registers its procedures, two of which share a
 * single query body. The table definition is built in loops, then read back from the schema for
 * the generated procedures.
 */
#include "core/db/OzelKodDescriptionDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterOzelKodDescriptionDatabase() {
    if (!FirstRegistration(&RegisterOzelKodDescriptionDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    // Captions come first, then the flags: TIP, OZELKOD1 to OZELKOD10, OZELKOD1CHECK to
    // OZELKOD10CHECK. A flag is required and starts false, so a new row makes no slot mandatory by
    // itself.
    std::vector<TColumnDef> columns{C{QStringLiteral("TIP"), T::Text, 1, true}};
    for (int i = 1; i <= 10; ++i)
        columns.push_back(C{QStringLiteral("OZELKOD%1").arg(i), T::Text, 20});
    for (int i = 1; i <= 10; ++i)
        columns.push_back(C{QStringLiteral("OZELKOD%1CHECK").arg(i), T::Boolean, 0, true, false});
    const QString table = QStringLiteral("TBL_OZEL_KOD_DESCRIPTION");
    TSchema::Company().AddTable({table, columns, {TIndexDef{{QStringLiteral("TIP")}, false}}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);

    // The readers take the first row of their kind, so the rows come in the
    // order they were made.
    using ProcParams::P;
    const std::vector<TProcParamDef> listParams{P("@ID", TParamType::Integer),
                                                P("@TIP", TParamType::String)};
    // Captures nothing, so the catalogue can keep it after this function returns. Both names below
    // run it; a change here changes both.
    auto listBody = [](TProcContext &ctx) {
        QString sql = QStringLiteral("SELECT * FROM TBL_OZEL_KOD_DESCRIPTION WHERE 1 = 1");
        std::vector<QVariant> binds;
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            sql += QStringLiteral(" AND ID = ?");
            binds.push_back(ctx.Param(QStringLiteral("@ID")));
        }
        if (!ctx.IsNull(QStringLiteral("@TIP"))) {
            sql += QStringLiteral(" AND TIP = ?");
            binds.push_back(ctx.Str(QStringLiteral("@TIP")));
        }
        // Ordering by ID keeps the first row of a kind the same on each read.
        ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
    };
    cat.Register(
        TProcDef{QStringLiteral("SP_OZEL_KOD_DESCRIPTION_LIST"), listParams, listBody, true});
    cat.Register(
        TProcDef{QStringLiteral("SP_OZEL_KOD_DESCRIPTION_BROWSE"), listParams, listBody, true});
}
