/*
 * Supplies scripted dialogs and throwaway databases to the settings tool's tests. A dialog method
 * takes the next answer from the front of its queue; an empty queue is recorded as a failure and
 * gets an empty or false result, so the test runs on. The server class turns names into connection
 * strings for either backend and remembers the names it gave out, so that its destructor can drop
 * those databases or delete the SQLite folder.
 */
#include "tests/setup-tool/SetupTestSupport.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Shared by all servers in the process, so two TTestServer objects never hand out the same name.
QAtomicInt gCounter;
}

QString TTestPlatform::ChooseFolder(QWidget *, const QString &, const QString &) {
    if (FolderAnswers.empty()) {
        ADD_FAILURE() << "folder chooser opened without an answer";
        return QString();
    }
    const QString answer = FolderAnswers.front();
    FolderAnswers.pop_front();
    return answer;
}

// The preset is noted before the queue is looked at. A queued std::nullopt is a proper answer and,
// unlike an empty queue, records no failure.
std::optional<QString> TTestPlatform::EditConnectionString(QWidget *, const QString &cs) {
    ConnectionPresets << cs;
    if (ConnectionAnswers.empty()) {
        ADD_FAILURE() << "connection dialog opened without an answer";
        return std::nullopt;
    }
    const std::optional<QString> answer = ConnectionAnswers.front();
    ConnectionAnswers.pop_front();
    return answer;
}

bool TTestPlatform::BackupBeforeUpdate(QWidget *, const QString &cs) {
    BackupConnections << cs;
    if (BackupAnswers.empty()) {
        ADD_FAILURE() << "backup window opened without an answer";
        return false;
    }
    const bool answer = BackupAnswers.front();
    BackupAnswers.pop_front();
    return answer;
}

TTestServer::TTestServer(bool postgres) : fPostgres(postgres) {
    if (!fPostgres) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/talvo-server-XXXXXX"));
        // The QTemporaryDir object ends with this block, but the folder has to last until the
        // destructor removes it.
        dir.setAutoRemove(false);
        fFolder = dir.path();
    }
}

TTestServer::~TTestServer() {
    if (!fPostgres) {
        QDir(fFolder).removeRecursively();
        return;
    }
    TConnection server;
    server.ConnectionString = MasterConnectionString();
    if (!server.Open())
        return;
    for (const QString &name : fMade) {
        // An exception leaving a destructor would end the process; caught here, one failed drop
        // also does not keep the other names from being tried.
        try {
            server.ExecScript(
                QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
        } catch (const EDatabaseError &) {
        }
    }
}

QString TTestServer::MasterConnectionString() const {
    if (!fPostgres)
        return QStringLiteral("Provider=SQLite;Data Source=") + fFolder;
    return qEnvironmentVariable("TALVO_TEST_PG") + QStringLiteral(";Database=postgres");
}

QString TTestServer::NewName() {
    const QString name = QStringLiteral("TALVOYNT_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(gCounter.fetchAndAddRelaxed(1));
    // Noted when handed out, not when created, so a database made by the tested code is dropped
    // too. IF EXISTS covers names that were never used.
    fMade << name;
    return name;
}

QString TTestServer::ConnectionString(const QString &name) const {
    if (!fPostgres)
        return QStringLiteral("Provider=SQLite;Data Source=%1/%2.db").arg(fFolder, name);
    return qEnvironmentVariable("TALVO_TEST_PG") + QStringLiteral(";Database=") + name;
}

QString TTestServer::CreateEmptyDatabase() {
    const QString name = NewName();
    TConnection conn;
    if (fPostgres) {
        conn.ConnectionString = MasterConnectionString();
        if (!conn.Open())
            throw EDatabaseError(QStringLiteral("test server not reachable"));
        // The quotes keep the capitals of the name, which PostgreSQL would otherwise fold to lower
        // case.
        conn.ExecScript(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    } else {
        conn.ConnectionString = ConnectionString(name);
        QString error;
        if (!conn.Open(&error, /*createFile=*/true))
            throw EDatabaseError(error);
    }
    return ConnectionString(name);
}

std::unique_ptr<TConnection> TTestServer::Connect(const QString &name) const {
    auto conn = std::make_unique<TConnection>();
    conn->ConnectionString = ConnectionString(name);
    QString error;
    if (!conn->Open(&error))
        throw EDatabaseError(QStringLiteral("test connection: ") + error);
    return conn;
}

QString TTestServer::Folder() const {
    return fFolder;
}

QByteArray FileBytes(const QString &path) {
    QFile f(path);
    // An unreadable file gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A short write counts as a failure too, so no test goes on with half a file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("test file could not be written");
}
