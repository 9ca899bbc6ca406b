/*
 * Adds the manufacturer table to the company schema and derives its procedures from that
 * definition, so AddTable has to run before the lookup that is dereferenced.
 */
#include "stock/db/StokUreticiProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterStokUreticiDatabase() {
    if (!FirstRegistration(&RegisterStokUreticiDatabase))
        return;
    const QString table = QStringLiteral("TBL_STOK_URETICI");
    TSchema::Company().AddTable(
        {table, {TColumnDef{QStringLiteral("URETICIADI"), TColumnType::Text, 20, true}}, {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
}
