/*
 * Declares the table of waiting print jobs and the three procedures that add a job, list the jobs
 * and delete one by its ID. A consumer lists the queue, takes a row and passes that row's ID to
 * the delete procedure, since listing alone removes nothing.
 */
#include "shell/db/PrintQueueDatabase.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

namespace {
using C = TColumnDef;
using T = TColumnType;

const QString kTable = QStringLiteral("TBL_PRINT_LIST");

// Valid only once AddTable has run, because the lookup result is dereferenced unchecked; the
// insert's parameter list is built from it during registration.
const TTableDef &Table() {
    return *TSchema::Company().Table(kTable);
}
} // namespace

void RegisterPrintQueueDatabase() {
    if (!FirstRegistration(&RegisterPrintQueueDatabase))
        return;
    TSchema::Company().AddTable(
        {kTable,
         {C{QStringLiteral("DOSYAADI"), T::Text, 255, true},
          C{QStringLiteral("PROCEDURES"), T::Text, 1000}, C{QStringLiteral("BELGEID"), T::Integer}},
         {}});
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{
        QStringLiteral("SP_PRINT_LIST_INSERT"),
        RecordParams(Table(), false, {QStringLiteral("DOSYAADI")}),
        [](TProcContext &ctx) { InsertRecord(ctx, Table(), RecordValues(Table(), ctx, true)); },
        true});
    // The jobs in the order they were queued.
    cat.Register(TProcDef{QStringLiteral("SP_PRINT_LIST_LIST"),
                          {},
                          [](TProcContext &ctx) {
                              // The ID is selected along with the job's data because
                              // SP_PRINT_LIST_DELETE needs it to remove the job.
                              ctx.Select(QStringLiteral("SELECT ID, DOSYAADI, PROCEDURES, BELGEID "
                                                        "FROM ") +
                                         kTable + QStringLiteral(" ORDER BY ID"));
                          },
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_PRINT_LIST_DELETE"),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              // The number of deleted rows is not looked at, so an ID that is
                              // already gone raises no error here.
                              ctx.Conn
                                  .Exec(QStringLiteral("DELETE FROM ") + kTable +
                                            QStringLiteral(" WHERE ID = ?"),
                                        {ctx.Int64(QStringLiteral("@ID"))})
                                  .finish();
                          },
                          true});
}
