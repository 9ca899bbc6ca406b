#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TConnection;

// A script of SQL batches, each ended by a line that is exactly "GO".
struct TScriptOptions {
    // Object banners ("/*** Object: ...") are not SQL for us.
    QString SkipLinesStartingWith = QStringLiteral("/***");
};

struct TScriptResult {
    int Batches = 0;    // batches run
    QStringList Errors; // one entry per failed batch: "Hata : " + error + "\r\n" + batch
    // The same failures in their parts, for callers that keep a log of their
    // own layout: the database's error text and the batch as it was sent.
    QStringList ErrorTexts;
    QStringList FailedBatches;
    bool Ok() const { return Errors.isEmpty(); }
};

// The batches of a script; lines after the last "GO" belong to none.
QStringList SplitBatches(const QString &script, const TScriptOptions &options = {});
// Runs every batch, each as a whole or not at all (in a transaction of its own
// or, inside the caller's, under a savepoint); a failing batch is logged and
// the next one runs.
TScriptResult RunScript(TConnection &conn, const QString &script,
                        const TScriptOptions &options = {},
                        const std::function<void(int done, int total)> &progress = {});
