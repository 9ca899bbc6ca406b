#pragma once
// Where every database benchmark runs: a new SQLite file, then, when
// TALVO_TEST_PG names a server, a PostgreSQL database of its own that is
// dropped again afterwards.
#include "core/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

// ARun gets the connection string and the label ("SQLite", "PostgreSQL") and
// says whether its run went through. AName names the SQLite file and the
// PostgreSQL database ("talvo_" + AName + "_bench"). False when a run failed.
inline bool RunOnEachDatabase(const QString &AName,
                              const std::function<bool(const QString &, const char *)> &ARun) {
    QTemporaryDir dir;
    if (!ARun("Provider=SQLite;Data Source=" + dir.path() + "/" + AName + ".db", "SQLite"))
        return false;
    const QString pg = qEnvironmentVariable("TALVO_TEST_PG");
    if (pg.isEmpty())
        return true;
    const QString database = "talvo_" + AName + "_bench";
    const bool ok = ARun(pg + ";Database=" + database, "PostgreSQL");
    TConnection server;
    server.ConnectionString = pg + ";Database=postgres";
    if (server.Open())
        server.ExecScript("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    return ok;
}
