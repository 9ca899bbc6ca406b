#include "accounts/db/CariKodDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;
using ProcParams::P;

const QString kTip = QStringLiteral("TBL_CARI_TIP");
const QString kOzelKod = QStringLiteral("TBL_OZEL_KOD_CARI");
const QString kBolge = QStringLiteral("TBL_BOLGE");
const QString kGrup = QStringLiteral("TBL_CARI_GRUP");

const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}

// A list by ID or by one more column; the rows come in the order the column
// asks for (the special codes slot by slot), then by ID.
void RegisterList(TProcCatalogue &ACat, const QString &ATable, const char *AFilter,
                  TParamType AType, const QString &AOrder) {
    const QString filter = QLatin1String(AFilter);
    std::vector<TProcParamDef> params{P("@ID", TParamType::Integer)};
    if (!filter.isEmpty())
        params.push_back(P(QLatin1Char('@') + filter, AType));
    auto body = [ATable, filter, AOrder](TProcContext &ctx) {
        QString sql = QStringLiteral("SELECT * FROM %1 WHERE 1 = 1").arg(ATable);
        std::vector<QVariant> binds;
        if (!ctx.IsNull(QStringLiteral("@ID"))) {
            sql += QStringLiteral(" AND ID = ?");
            binds.push_back(ctx.Int64(QStringLiteral("@ID")));
        }
        const QString param = QLatin1Char('@') + filter;
        if (!filter.isEmpty() && !ctx.IsNull(param) && !ctx.Str(param).trimmed().isEmpty()) {
            sql += QStringLiteral(" AND %1 = ?").arg(filter);
            binds.push_back(ctx.Param(param));
        }
        ctx.Select(sql + QStringLiteral(" ORDER BY ") + AOrder, binds);
    };
    const QString stem = Declared(ATable).Stem().toUpper();
    ACat.Register(TProcDef{QStringLiteral("SP_%1_LIST").arg(stem), params, body, true});
    ACat.Register(TProcDef{QStringLiteral("SP_%1_BROWSE").arg(stem), params, body, true});
}

// The card's spin box stops at 1 and 10; every other caller is held to the
// same slots here, since a code of slot 11 could be chosen by no account. An
// update that leaves the slot unset keeps the stored one.
void RefuseSlot(const TProcContext &ctx, bool AInsert) {
    const QString slot = QStringLiteral("@OZELKODNO");
    if (!AInsert && ctx.IsUnset(slot))
        return;
    const int no = ctx.IsNull(slot) ? 0 : ctx.Int(slot);
    if (no < 1 || no > 10)
        ctx.Raise(QStringLiteral("Özel Kod No 1-10 Arasında Olabilir.!"));
}
} // namespace

void RegisterCariKodDatabase() {
    if (!FirstRegistration(&RegisterCariKodDatabase))
        return;
    TSchema &schema = TSchema::Company();
    TProcCatalogue &cat = TProcCatalogue::Company();

    // The one-letter TIP is how other forms find a type ("T" for the quick
    // card's new accounts, "P" for staff).
    schema.AddTable({kTip,
                     {C{QStringLiteral("TIP"), T::Text, 1, true},
                      C{QStringLiteral("ACIKLAMA"), T::Text, 20, true}},
                     {TIndexDef{{QStringLiteral("TIP")}, false}}});
    schema.AddTable({kOzelKod,
                     {C{QStringLiteral("OZELKODNO"), T::Integer, 0, true},
                      C{QStringLiteral("OZELKOD"), T::Text, 20, true}},
                     {TIndexDef{{QStringLiteral("OZELKODNO")}, false}}});
    schema.AddTable({kBolge, {C{QStringLiteral("BOLGE"), T::Text, 20, true}}, {}});
    schema.AddTable({kGrup, {C{QStringLiteral("GRUPADI"), T::Text, 20, true}}, {}});

    for (const QString &table : {kTip, kOzelKod, kBolge, kGrup})
        RegisterCrudProcedures(Declared(table), cat);
    RegisterList(cat, kTip, "TIP", TParamType::String, QStringLiteral("ID"));
    RegisterList(cat, kOzelKod, "OZELKODNO", TParamType::Integer, QStringLiteral("OZELKODNO, ID"));
    RegisterList(cat, kBolge, "", TParamType::String, QStringLiteral("ID"));
    RegisterList(cat, kGrup, "", TParamType::String, QStringLiteral("ID"));

    const TTableDef &ozelKod = Declared(kOzelKod);
    const QStringList required{QStringLiteral("OZELKODNO"), QStringLiteral("OZELKOD")};
    cat.Register(TProcDef{QStringLiteral("SP_OZEL_KOD_CARI_INSERT"),
                          RecordParams(ozelKod, false, required), [](TProcContext &ctx) {
                              RefuseSlot(ctx, true);
                              const TTableDef &t = Declared(kOzelKod);
                              InsertRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
    cat.Register(TProcDef{QStringLiteral("SP_OZEL_KOD_CARI_UPDATE"), RecordParams(ozelKod, true),
                          [](TProcContext &ctx) {
                              RefuseSlot(ctx, false);
                              const TTableDef &t = Declared(kOzelKod);
                              UpdateRecord(ctx, t, RecordValues(t, ctx, true));
                          }});
}
