/*
 * Defines the VAT rate table in the company schema, building its column list first and then
 * registering the standard procedures from the table the schema holds.
 */
#include "stock/db/KDVProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

void RegisterKDVDatabase() {
    if (!FirstRegistration(&RegisterKDVDatabase))
        return;
    using C = TColumnDef;
    using T = TColumnType;
    std::vector<TColumnDef> columns{DecimalColumn(QStringLiteral("KDV"), 4, 2, true),
                                    C{QStringLiteral("ACIKLAMA"), T::Text, 20}};
    // The ledger code columns share one type and length, so a further code needs only its name in
    // this list.
    for (const char *code : {"MUHASEBEKODUALIS", "MUHASEBEKODUSATIS", "MUHASEBEKODUPOS",
                             "MUHASEBEKODUALISIADE", "MUHASEBEKODUSATISIADE", "MUHASEBEKODUPOSIADE",
                             "MUHASEBEKODUTEVKIFATALIS", "MUHASEBEKODUTEVKIFATSATIS"})
        columns.push_back(C{QString::fromLatin1(code), T::Text, 25});
    const QString table = QStringLiteral("TBL_KDV_MAIN");
    TSchema::Company().AddTable({table, columns, {}});
    RegisterCrudProcedures(*TSchema::Company().Table(table), TProcCatalogue::Company());
}
