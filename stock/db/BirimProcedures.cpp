#include "stock/db/BirimProcedures.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_BIRIM");

std::vector<std::pair<QString, QVariant>> Values(const TProcContext &ctx) {
    return {{QStringLiteral("BIRIM"), ctx.Param(QStringLiteral("@BIRIM"))},
            {QStringLiteral("EFATURAKODU"), ctx.Param(QStringLiteral("@EFATURAKODU"))}};
}
} // namespace

void RegisterBirimDatabase() {
    if (!FirstRegistration(&RegisterBirimDatabase))
        return;
    TSchema::Company().AddTable({kTable,
                                 {C{QStringLiteral("BIRIM"), T::Text, 10, true},
                                  C{QStringLiteral("EFATURAKODU"), T::Text, 20}},
                                 {}});
    const TTableDef &table = *TSchema::Company().Table(kTable);
    TProcCatalogue &cat = TProcCatalogue::Company();
    RegisterCrudProcedures(table, cat);

    // The form leaves "@EFATURAKODU" unset for a blank code, and the default
    // then applies on an update too: a code once given can be taken away.
    const TProcParamDef birim = ProcParams::Required("@BIRIM", TParamType::String);
    const TProcParamDef eFaturaKodu = ProcParams::P("@EFATURAKODU", TParamType::String);
    cat.Register(
        TProcDef{QStringLiteral("SP_BIRIM_INSERT"), {birim, eFaturaKodu}, [](TProcContext &ctx) {
                     const TTableDef &t = *TSchema::Company().Table(kTable);
                     ctx.SetReturn(TableWriter::Insert(ctx.Conn, t, Values(ctx)));
                 }});
    cat.Register(TProcDef{QStringLiteral("SP_BIRIM_UPDATE"),
                          {ProcParams::Required("@ID", TParamType::Integer), birim, eFaturaKodu},
                          [](TProcContext &ctx) {
                              const TTableDef &t = *TSchema::Company().Table(kTable);
                              const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                              if (TableWriter::Update(ctx.Conn, t, id, Values(ctx)) == 0)
                                  ctx.Raise(QStringLiteral("Birim bulunamadı: %1").arg(id));
                              ctx.SetReturn(id);
                          }});
}
