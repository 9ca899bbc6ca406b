#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TConnection;
class TSchema;

struct TSetupResult {
    bool Ok = false;
    bool Created = false; // a new database (its seed rows were written)
    QString Error;
    QString AdminPassword; // set when a new database got its administrator
};

// Creates the company database named by the connection string (an SQLite file,
// or a PostgreSQL database through the server's maintenance database) or brings
// an existing one to the current schema. Running it twice changes nothing.
TSetupResult CreateOrUpgradeDatabase(const QString &connectionString);
TSetupResult CreateOrUpgradeDatabase(const QString &connectionString, const TSchema &schema,
                                     const std::function<void(TConnection &)> &onCreate = {});

// Rows a new company starts with, so that its first customer, stock, cash box
// and bank can be saved without a detour to the code tables. Each folder adds
// its own, in the order the folders register (a folder's rows may name those of
// a folder registered before it). They are written by CreateCompanyDatabase
// only, once, in the creation's transaction; an upgrade adds none, and the
// test databases start empty.
void AddCompanyDefaultRows(std::function<void(TConnection &)> rows);

// A default row written through the table's own insert procedure (so that its
// rules hold for it as for a row the user saves); returns the new row's ID.
using TDefaultValues = std::vector<std::pair<QString, QVariant>>;
qint64 InsertDefaultRow(TConnection &AConn, const QString &AProc, const TDefaultValues &AValues);
// The ID of the default row whose AColumn is AValue, written by a folder
// registered before; raises when there is none.
qint64 DefaultRowID(TConnection &AConn, const QString &ATable, const QString &AColumn,
                    const QVariant &AValue);

// As above; a new database also gets the administrator "ADMIN" with the given
// password, or with a generated one (returned once in AdminPassword) when empty.
TSetupResult CreateCompanyDatabase(const QString &connectionString,
                                   const QString &adminPassword = {});
