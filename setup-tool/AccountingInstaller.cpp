/*
 * Sets up an accounting database in one pass, in the order catalogue, tables, script, and collects
 * database errors as text.
 */
#include "setup-tool/AccountingInstaller.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "setup-tool/db/AccountingDatabase.h"

void InstallAccountingProcedures(TConnection &conn, TAccountingPackage kind, QStringList &log) {
    conn.SetCatalogue(&AccountingCatalogue(kind));
    try {
        AccountingSchema(kind).Apply(conn);
    } catch (const EDatabaseError &e) {
        log << e.Message;
    } catch (const std::exception &e) {
        log << QString::fromUtf8(e.what());
    }
    // The try block sits inside the loop, so a batch that fails with a database error costs only
    // itself.
    for (const TAccountingBatch &batch : AccountingScript(kind)) {
        try {
            RunAccountingBatch(conn, kind, batch);
        } catch (const EDatabaseError &e) {
            log << e.Message;
        }
    }
}
