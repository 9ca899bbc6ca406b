#pragma once
#include <QString>

// Whether the company database of the connection string may be worked on: an
// SQLite file that exists is first read through by SQLite's own check, so a
// damaged file is neither upgraded nor scripted over (what the tool would
// write there could make it worse, and a success would hide the damage). A
// file not made yet and a PostgreSQL database (the server keeps its files
// itself) pass. False with the reason in AError.
bool CheckDatabaseFile(const QString &AConnectionString, QString &AError);
