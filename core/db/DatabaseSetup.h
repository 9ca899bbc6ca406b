#pragma once
#include <QString>

class TSchema;

struct TSetupResult {
    bool Ok = false;
    bool Created = false; // a new database (its seed rows were written)
    QString Error;
};

// Creates the company database named by the connection string (an SQLite file,
// or a PostgreSQL database through the server's maintenance database) or brings
// an existing one to the current schema. Running it twice changes nothing.
TSetupResult CreateOrUpgradeDatabase(const QString &connectionString);
TSetupResult CreateOrUpgradeDatabase(const QString &connectionString, const TSchema &schema);
