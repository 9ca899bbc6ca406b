/*
 * Cuts a SQL script into batches at its "GO" lines and runs them in order on one connection. A
 * failing batch does not stop the run: its error and text are gathered in the result, so the
 * caller has to look at Ok() afterwards. When the caller already has a transaction open, each
 * batch gets a savepoint that is released or rolled back before the next one starts.
 */
#include "core/db/Script.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QRegularExpression>

QStringList SplitBatches(const QString &script, const TScriptOptions &options) {
    // "\r\n" stands first so that a Windows line end counts as one break; matched as two, it would
    // put an empty line after each line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = script.split(lineEnd);
    QStringList batches;
    QStringList current;
    for (const QString &line : lines) {
        // The comparison is exact: "go" or "GO " does not end a batch and stays in its text.
        if (line == QLatin1String("GO")) {
            batches << current.join(QStringLiteral("\n"));
            current.clear();
            continue;
        }
        // Every string starts with the empty string, so without the emptiness test an unset option
        // would drop all lines.
        if (!options.SkipLinesStartingWith.isEmpty() &&
            line.startsWith(options.SkipLinesStartingWith))
            continue;
        current << line;
    }
    return batches;
}

TScriptResult RunScript(TConnection &conn, const QString &script, const TScriptOptions &options,
                        const std::function<void(int, int)> &progress) {
    TScriptResult result;
    const QStringList batches = SplitBatches(script, options);
    for (int i = 0; i < batches.size(); ++i) {
        const QString &batch = batches[i];
        if (!batch.trimmed().isEmpty()) {
            // A batch is all or nothing; inside the caller's transaction a
            // failing one is undone alone, so the next ones can still run.
            const bool nested = conn.InTransaction();
            try {
                if (nested)
                    conn.ExecScript(QStringLiteral("SAVEPOINT TALVO_BATCH"));
                conn.ExecScript(batch);
                if (nested)
                    conn.ExecScript(QStringLiteral("RELEASE SAVEPOINT TALVO_BATCH"));
            } catch (const EDatabaseError &e) {
                if (nested) {
                    try {
                        // ROLLBACK TO undoes the batch but leaves the savepoint standing, hence
                        // the RELEASE after it.
                        conn.ExecScript(QStringLiteral("ROLLBACK TO SAVEPOINT TALVO_BATCH"));
                        conn.ExecScript(QStringLiteral("RELEASE SAVEPOINT TALVO_BATCH"));
                    } catch (const EDatabaseError &) {
                        // the caller's transaction is lost; its own commit will say so
                    }
                }
                result.Errors << QStringLiteral("Hata : ") + e.Message + QStringLiteral("\r\n") +
                                     batch;
                result.ErrorTexts << e.Message;
                result.FailedBatches << batch;
            }
        }
        // Blank and failed batches are counted too, so the count ends at batches.size().
        ++result.Batches;
        if (progress)
            progress(i + 1, int(batches.size()));
    }
    return result;
}
