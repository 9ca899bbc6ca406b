/*
 * Queues an ANALYZE on the connection, which CommitTrans runs ahead of its COMMIT and a rollback
 * discards.
 */
#include "core/db/BulkWrite.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"

void AnalyzeAtCommit(TConnection &conn, const QString &ATable) {
    if (conn.Provider() != TProvider::PostgreSQL || !conn.InTransaction())
        return;
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table)
        throw EDatabaseError(QStringLiteral("%1 tablosu tanımlı değil.").arg(ATable));
    const QString name = table->Name;
    // BeforeCommit ignores a key it already holds, so repeated calls for one table queue one
    // ANALYZE.
    conn.BeforeCommit(QStringLiteral("TALVO_ANALYZE_") + name.toUpper(),
                      [&conn, name] { conn.ExecScript(QStringLiteral("ANALYZE %1").arg(name)); });
}
