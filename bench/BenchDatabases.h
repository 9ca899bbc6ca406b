#pragma once
// Where every database benchmark runs: a new SQLite file, then, when
// TALVO_TEST_PG names a server, a PostgreSQL database of its own that is
// dropped again afterwards.
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

// A company database at ACs, created or brought up to date, opened as user 1;
// nullptr (the reason on standard error) when that fails.
inline std::unique_ptr<TConnection> OpenBenchDatabase(const QString &ACs, const char *ALabel) {
    const TSetupResult setup = CreateOrUpgradeDatabase(ACs);
    if (!setup.Ok) {
        std::fprintf(stderr, "%s: %s\n", ALabel, qPrintable(setup.Error));
        return nullptr;
    }
    auto conn = std::make_unique<TConnection>();
    conn->ConnectionString = ACs;
    if (!conn->Open())
        return nullptr;
    conn->Session().UserID = 1;
    return conn;
}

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
