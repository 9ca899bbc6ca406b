/*
 * Adds the price group table to the company schema, then registers the generated procedures built
 * from that definition; FirstRegistration makes a repeated call return without doing either.
 */
#include "stock/db/StokFiyatGrupProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterStokFiyatGrupDatabase() {
    if (!FirstRegistration(&RegisterStokFiyatGrupDatabase))
        return;
    const QString table = QStringLiteral("TBL_STOK_FIYAT_GRUP");
    TSchema::Company().AddTable(
        {table, {TColumnDef{QStringLiteral("GRUPADI"), TColumnType::Text, 20, true}}, {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(*TSchema::Company().Table(table), cat);
}
