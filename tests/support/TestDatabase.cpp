#include "tests/support/TestDatabase.h"
#include "app/common/DatabaseObjects.h"
#include "core/db/Connection.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/StoredProc.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QAtomicInt gCounter;

QString PgServer() {
    return qEnvironmentVariable("TALVO_TEST_PG");
}
} // namespace

std::vector<TTestBackend> TestBackends() {
    std::vector<TTestBackend> b{TTestBackend::SQLite};
    if (!PgServer().isEmpty())
        b.push_back(TTestBackend::PostgreSQL);
    return b;
}

const char *BackendName(TTestBackend backend) {
    return backend == TTestBackend::SQLite ? "SQLite" : "PostgreSQL";
}

TTestDatabase::TTestDatabase(TTestBackend backend) : fBackend(backend) {
    RegisterDatabaseObjects();
    const int n = gCounter.fetchAndAddRelaxed(1);
    if (backend == TTestBackend::SQLite) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/talvo-test-XXXXXX"));
        dir.setAutoRemove(false);
        fFolder = dir.path();
        fConnectionString =
            QStringLiteral("Provider=SQLite;Data Source=%1/company%2.db").arg(fFolder).arg(n);
    } else {
        fPgDatabase =
            QStringLiteral("talvo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        fConnectionString = PgServer() + QStringLiteral(";Database=") + fPgDatabase;
    }
    const TSetupResult r = CreateOrUpgradeDatabase(fConnectionString);
    if (!r.Ok)
        throw EDatabaseError(QStringLiteral("test database: ") + r.Error);
}

TTestDatabase::~TTestDatabase() {
    if (!fFolder.isEmpty())
        QDir(fFolder).removeRecursively();
    if (!fPgDatabase.isEmpty()) {
        TConnection server;
        server.ConnectionString = PgServer() + QStringLiteral(";Database=postgres");
        if (server.Open()) {
            try {
                server.ExecScript(
                    QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(fPgDatabase));
            } catch (const EDatabaseError &) {
            }
        }
    }
}

std::unique_ptr<TConnection> TTestDatabase::Connect() const {
    auto conn = std::make_unique<TConnection>();
    conn->ConnectionString = fConnectionString;
    QString error;
    if (!conn->Open(&error))
        throw EDatabaseError(QStringLiteral("test connection: ") + error);
    return conn;
}

qint64 CallProc(TConnection &conn, const QString &proc, TProcValues values)
{
    TStoredProc sp(&conn);
    sp.SetProcedureName(proc);
    sp.Parameters.Refresh();
    for (const auto &[name, value] : values)
        sp.ParamByName(QLatin1String(name)) = value;
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

int CountRows(TConnection &conn, const QString &table)
{
    TQuery q(&conn);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
    q.Open();
    return q.FieldByName(QStringLiteral("N")).AsInteger();
}
