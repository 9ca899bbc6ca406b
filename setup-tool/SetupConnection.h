#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TConnection;

// The settings tool's connection to a company database or to the server as a
// whole. The server itself is reached through what stands for the "master"
// database of the old systems: on PostgreSQL the server's maintenance database
// "postgres", on SQLite the data folder that holds the company files
// ("Provider=SQLite;Data Source=<folder>").
class TSetupConnection {
public:
    TSetupConnection();
    ~TSetupConnection();
    TSetupConnection(const TSetupConnection &) = delete;
    TSetupConnection &operator=(const TSetupConnection &) = delete;

    QString ConnectionString;

    // Opens with ConnectionString; false with the reason in error. Never creates
    // a database or a file.
    bool Open(QString *error = nullptr);
    void Close();
    bool Connected() const;
    // Open on the server's maintenance database or the data folder.
    bool IsMaster() const;
    // The database the connection is open on: "master" for the server itself,
    // otherwise the company database's name; "" when closed.
    QString DatabaseName() const;
    // The company database (open unless closed or on an SQLite data folder). It
    // stays the same object while the connection is reopened, so what a caller
    // set on it (its procedure catalogue) is kept.
    TConnection &Database();

    // The connection string of a new company database named AName on the same
    // server (PostgreSQL) or in the data folder (SQLite), or "" when the
    // connection is not open on the server itself. AName must be a plain
    // identifier; the caller checks it.
    QString NewDatabaseConnectionString(const QString &AName) const;
    // Whether the server or the data folder already holds a database of that name.
    bool DatabaseExists(const QString &AName);

private:
    std::unique_ptr<TConnection> fDatabase;
    QString fFolder; // the SQLite data folder while open on it
    QString fName;   // the current database's name while open on one
    bool fMaster = false;
};

// The connection string with the value of a key replaced (keys compared without
// regard to case; the first of the given names is written), or with the pair
// appended when the string has none of them.
QString WithConnectionValue(const QString &connectionString, const QStringList &keys,
                            const QString &value);

// The connection dialog's test in the settings tool: the string opens as this
// tool opens it (a data folder or the server's maintenance database counts).
bool TestSetupConnection(const QString &connectionString, QString *error);
