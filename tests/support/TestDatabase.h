#pragma once
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class TConnection;

enum class TTestBackend { SQLite, PostgreSQL };

// SQLite always; PostgreSQL too when TALVO_TEST_PG holds a server connection
// string without a database (the test script starts a private server).
std::vector<TTestBackend> TestBackends();
// PostgreSQL alone, for what only the server does; none without a server.
std::vector<TTestBackend> ServerBackends();
const char *BackendName(TTestBackend backend);

// A fresh company database as the program's own creation routine makes it: an
// SQLite file in a temporary folder or a database of its own on the test server,
// dropped again at the end. Under ctest (TALVO_TEST_TEMPLATES names the folder of
// the build's templates) it is a copy of a template that routine made once for
// the test program and the tables declared so far; otherwise the routine makes
// each one.
class TTestDatabase {
public:
    explicit TTestDatabase(TTestBackend backend = TTestBackend::SQLite);
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase &) = delete;
    TTestDatabase &operator=(const TTestDatabase &) = delete;

    TTestBackend Backend() const { return fBackend; }
    const QString &ConnectionString() const { return fConnectionString; }
    // A new open connection (one "workstation").
    std::unique_ptr<TConnection> Connect() const;

private:
    TTestBackend fBackend;
    QString fConnectionString;
    QString fFolder;
    QString fPgDatabase;
};

// Runs a procedure with the given "@NAME" values and returns its return value.
using TProcValues = std::initializer_list<std::pair<const char *, QVariant>>;
qint64 CallProc(TConnection &conn, const QString &proc, TProcValues values = {});
// The number of rows of a table.
int CountRows(TConnection &conn, const QString &table);
// Makes the user row of AUserID when there is none, so that rows a fixture
// writes for the session's user (its rights, for one) name a user that exists.
void EnsureUser(TConnection &conn, qint64 AUserID);
