/*
 * Declares the units table in the company schema and then registers its procedures in the company
 * catalogue, insert and update with handlers of their own.
 */
#include "stock/db/BirimProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_BIRIM");
} // namespace

// May be called repeatedly; after the first time it returns without registering anything.
void RegisterBirimDatabase() {
    if (!FirstRegistration(&RegisterBirimDatabase))
        return;
    // The table has to be added before the lookup below, whose result is dereferenced unchecked.
    TSchema::Company().AddTable({kTable,
                                 {C{QStringLiteral("BIRIM"), T::Text, 10, true},
                                  C{QStringLiteral("EFATURAKODU"), T::Text, 20}},
                                 {}});
    const TTableDef &table = *TSchema::Company().Table(kTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);

    // The form leaves "@EFATURAKODU" unset for a blank code, and the default
    // then applies on an update too: a code once given can be taken away.
    const QStringList required{QStringLiteral("BIRIM")};
    // BIRIM is the one column passed as required. The handlers capture nothing and look the table
    // up by name on each call, so they do not depend on this function's local reference.
    cat.Register(TProcDef{QStringLiteral("SP_BIRIM_INSERT"), RecordParams(table, false, required),
                          [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              InsertRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_BIRIM_UPDATE"), RecordParams(table, true, required),
                          [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, false));
                          }});
}
