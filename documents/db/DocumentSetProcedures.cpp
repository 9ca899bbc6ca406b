#include "documents/db/DocumentSetProcedures.h"
#include "core/db/Connection.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"

namespace {
// Looked up at each call: the declaration a call finds is the company's.
const TTableDef &Declared(const QString &AName) {
    return *TSchema::Company().Table(AName);
}
} // namespace

void RegisterDocumentSet(TProcCatalogue &ACat, const TDocumentSetProcs &ASet) {
    using ProcParams::Required;
    const QString stem = Declared(ASet.Table).Stem();
    const QString parentParam = QLatin1Char('@') + ASet.Parent;
    const QString sql = ASet.ListSql;
    ACat.Register(TProcDef{
        QStringLiteral("SP_%1_LIST").arg(stem),
        {Required(parentParam, TParamType::Integer)},
        [sql, parentParam](TProcContext &ctx) { ctx.Select(sql, {ctx.Int64(parentParam)}); },
        true});
    const QString table = ASet.Table;
    const auto values = ASet.Values;
    ACat.Register(TProcDef{QStringLiteral("SP_%1_INSERT").arg(stem),
                           RecordParams(Declared(table), false, {ASet.Parent}),
                           [table, values](TProcContext &ctx) {
                               const TTableDef &t = Declared(table);
                               InsertRecord(ctx, t, values(t, ctx, false));
                           }});
    if (ASet.Updates)
        ACat.Register(TProcDef{QStringLiteral("SP_%1_UPDATE").arg(stem),
                               RecordParams(Declared(table), true),
                               [table, values](TProcContext &ctx) {
                                   const TTableDef &t = Declared(table);
                                   UpdateRecord(ctx, t, values(t, ctx, true));
                               }});
    if (ASet.DeleteByParent) {
        const QString del = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, ASet.Parent);
        ACat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                               {Required(parentParam, TParamType::Integer)},
                               [del, parentParam](TProcContext &ctx) {
                                   ctx.Conn.Write(del, {ctx.Int64(parentParam)});
                               }});
    } else {
        ACat.Register(TProcDef{QStringLiteral("SP_%1_DELETE").arg(stem),
                               {Required("@ID", TParamType::Integer)},
                               [table](TProcContext &ctx) {
                                   TableWriter::DeleteRecord(ctx.Conn, Declared(table),
                                                             ctx.Int64(QStringLiteral("@ID")));
                               }});
    }
}
