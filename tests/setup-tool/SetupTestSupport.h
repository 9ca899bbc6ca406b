#pragma once
#include "setup-tool/SetupPlatform.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

class TConnection;

// The desktop as the settings tool's tests script it: the printers, and the
// answers of the connection dialog, the folder chooser and the backup window,
// taken in order. A dialog with no answer queued is a test failure.
class TTestPlatform : public TSetupPlatform {
public:
    QStringList PrinterNames;
    std::deque<std::optional<QString>> ConnectionAnswers;
    std::deque<QString> FolderAnswers;
    std::deque<bool> BackupAnswers;

    // What the dialogs were opened with.
    QStringList ConnectionPresets;
    QStringList BackupConnections;

    QStringList Printers() override { return PrinterNames; }
    QString ChooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    std::optional<QString> EditConnectionString(QWidget *parent,
                                                const QString &connectionString) override;
    bool BackupBeforeUpdate(QWidget *parent, const QString &connectionString) override;
};

// Installs a platform for the lifetime of the scope.
class TPlatformScope {
public:
    explicit TPlatformScope(TSetupPlatform &platform) { SetSetupPlatform(&platform); }
    ~TPlatformScope() { SetSetupPlatform(nullptr); }
    TPlatformScope(const TPlatformScope &) = delete;
    TPlatformScope &operator=(const TPlatformScope &) = delete;
};

// A server for new databases: an SQLite data folder of its own, or the test
// PostgreSQL server's maintenance database. Databases made on it are dropped
// at the end.
class TTestServer {
public:
    explicit TTestServer(bool postgres);
    ~TTestServer();
    TTestServer(const TTestServer &) = delete;
    TTestServer &operator=(const TTestServer &) = delete;

    // The "master" connection string.
    QString MasterConnectionString() const;
    // A database name nobody else uses ("TALVOYNT_<pid>_<n>").
    QString NewName();
    // An empty database (no tables) and its connection string.
    QString CreateEmptyDatabase();
    // A new open connection to a database of this server by name.
    std::unique_ptr<TConnection> Connect(const QString &name) const;
    QString ConnectionString(const QString &name) const;
    bool Postgres() const { return fPostgres; }
    QString Folder() const;

private:
    bool fPostgres;
    QString fFolder;
    QStringList fMade;
};

// The whole text of a file.
QByteArray FileBytes(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);
