#pragma once
#include <QString>

#include <functional>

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

// As above; a new database also gets the administrator "ADMIN" with the given
// password, or with a generated one (returned once in AdminPassword) when empty.
TSetupResult CreateCompanyDatabase(const QString &connectionString,
                                   const QString &adminPassword = {});
