/*
 * Builds the list, insert, update and optional delete procedures for a table whose rows hang on a
 * stock, from a description of its columns. The field list serves twice: at registration it
 * becomes the parameters, and at run time FieldValues turns those parameters back into column
 * values. The bodies are lambdas that keep their own copies of the table name, fields and SELECT
 * text, because they run long after the registering call has returned.
 */
#include "stock/db/StokRowProcedures.h"
#include "core/db/Schema.h"

#include "core/db/Procedures.h"

namespace StokRowProcedures {
using namespace OptionalJoin;
namespace {
// Each column is read from the parameter of the same name with "@" in front, so a column BARKOD
// takes "@BARKOD". STOKID is written as well, which means an update also sets the stock that the
// row belongs to.
std::vector<std::pair<QString, QVariant>> FieldValues(const TProcContext &ctx,
                                                      const std::vector<TRowField> &fields) {
    std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("STOKID"), ctx.Param(QStringLiteral("@STOKID"))}};
    for (const TRowField &f : fields)
        values.emplace_back(QLatin1String(f.Column),
                            ctx.Param(QStringLiteral("@") + QLatin1String(f.Column)));
    return values;
}
} // namespace

void RegisterStokRowProcedures(const QString &stem, const QString &table,
                               const std::vector<TRowField> &fields, const QString &listSelect,
                               bool withDelete) {
    TProcCatalogue &cat = TProcCatalogue::Company();
    std::vector<TProcParamDef> params{ProcParams::Required("@STOKID", TParamType::Integer)};
    for (const TRowField &f : fields)
        params.push_back(ProcParams::P(f.Column, f.Type, f.Default));
    // FieldValues looks parameters up with the "@", so names that lack it get it here; "@STOKID"
    // already has it and stays as it is.
    for (TProcParamDef &p : params)
        if (!p.Name.startsWith(QLatin1Char('@')))
            p.Name.prepend(QLatin1Char('@'));
    std::vector<TProcParamDef> updateParams{ProcParams::Required("@ID", TParamType::Integer)};
    updateParams.insert(updateParams.end(), params.begin(), params.end());

    // The filter is appended as text, so listSelect must end after its FROM part, without a WHERE
    // of its own, and must alias the table as X.
    cat.Register(TProcDef{QStringLiteral("SP_%1_LIST").arg(stem),
                          {ProcParams::Required("@STOKID", TParamType::Integer)},
                          [listSelect](TProcContext &ctx) {
                              ctx.Select(listSelect +
                                             QStringLiteral(" WHERE X.STOKID = ? ORDER BY X.ID"),
                                         {ctx.Param(QStringLiteral("@STOKID"))});
                          },
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_%1_INSERT").arg(stem), params, [table, fields](TProcContext &ctx) {
            // The table is looked up at each call and dereferenced at once, so it must be in the
            // company schema before the procedure runs.
            ctx.SetReturn(TableWriter::Insert(ctx.Conn, *TSchema::Company().Table(table),
                                              FieldValues(ctx, fields)));
        }});
    cat.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem), updateParams,
                          [table, fields](TProcContext &ctx) {
                              const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                              // No row changed means that the id does not exist, and the caller
                              // gets an error instead of a silent success.
                              if (TableWriter::Update(ctx.Conn, *TSchema::Company().Table(table),
                                                      id, FieldValues(ctx, fields)) == 0)
                                  ctx.Raise(QStringLiteral("Kayıt bulunamadı: %1").arg(id));
                              ctx.SetReturn(id);
                          }});
    // Tables registered without delete get the three procedures above and no SP_..._DELETE name.
    if (!withDelete)
        return;
    cat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [table](TProcContext &ctx) {
                              const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                              TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(table),
                                                        id);
                          }});
}
} // namespace StokRowProcedures
