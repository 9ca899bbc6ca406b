/*
 * Declares the expense type table with its index and its reference to the VAT table, then
 * registers the procedures over it. The same table definition goes to the schema and to the shared
 * CRUD registration, so a column added there reaches both, while a single body here serves the
 * list and the browse.
 */
#include "money/db/FaturaMasrafTipDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kTable = QStringLiteral("TBL_FATURA_MASRAF_TIP");

// Every type, or the one of "@ID", with its VAT rate.
void ListBody(TProcContext &ctx) {
    // Without an ID both the clause and the binds stay empty, so one statement serves both reads;
    // each placeholder added here needs its bind.
    QString where;
    std::vector<QVariant> binds;
    if (!ctx.IsNull(QStringLiteral("@ID"))) {
        where = QStringLiteral(" WHERE X.ID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@ID")));
    }
    ctx.Select(QStringLiteral("SELECT X.*, K.KDV FROM TBL_FATURA_MASRAF_TIP X"
                              " LEFT JOIN TBL_KDV_MAIN K ON K.ID = X.KDVID") +
                   where + QStringLiteral(" ORDER BY X.ID"),
               binds);
}
} // namespace

void RegisterFaturaMasrafTipDatabase() {
    if (!FirstRegistration(&RegisterFaturaMasrafTipDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();
    const TTableDef table{kTable,
                          {C{QStringLiteral("MASRAFADI"), T::Text, 30, true},
                           C{QStringLiteral("KDVID"), T::Integer, 0, true},
                           DecimalColumn(QStringLiteral("FIYAT"), 21, 6, true, 0),
                           C{QStringLiteral("ISMALIYET"), T::Boolean, 0, true, false},
                           C{QStringLiteral("ISTOPLAM"), T::Boolean, 0, true, false},
                           C{QStringLiteral("MUHASEBEKODUALIS"), T::Text, 25},
                           C{QStringLiteral("MUHASEBEKODUSATIS"), T::Text, 25}},
                          {TIndexDef{{QStringLiteral("KDVID")}, false}}};
    schema.AddTable(table);
    // The flag is false, unlike that of a voucher's lines, so deleting a VAT rate does not take
    // its expense types along.
    schema.AddReference({kTable, QStringLiteral("KDVID"), QStringLiteral("TBL_KDV_MAIN"), false,
                         QStringLiteral("Fatura Masraf Tipi")});
    RegisterCrudProcedures(table, cat);
    // Both procedures share the parameter and the body, so they differ only in name.
    const std::vector<TProcParamDef> params{P("@ID", TParamType::Integer)};
    cat.Register(TProcDef{QStringLiteral("SP_FATURA_MASRAF_TIP_LIST"), params, ListBody, true});
    cat.Register(TProcDef{QStringLiteral("SP_FATURA_MASRAF_TIP_BROWSE"), params, ListBody, true});
}
