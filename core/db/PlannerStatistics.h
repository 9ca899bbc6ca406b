#pragma once
#include <QString>

class TConnection;

// For a transaction that writes many rows of ATable (an import) on
// PostgreSQL: the planner's statistics of the table are taken again just
// before the transaction commits, so that the searches that follow are
// planned for the rows as they now are, not for the table as it was. Once
// per transaction and table; nothing outside a transaction, nothing on
// SQLite, whose searches take their indexes by the form of the statement.
// ATable must be a declared table.
void AnalyzeAtCommit(TConnection &conn, const QString &ATable);
