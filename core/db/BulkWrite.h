#pragma once
#include <QString>

class TConnection;

// What a transaction that writes many rows (an import of a file) asks of the
// procedure layer so that its rows cost less than one at a time. Each holds
// for the open transaction only and does nothing outside one.

// PostgreSQL: the planner's statistics of ATable (a declared table) are taken
// again just before the transaction commits, so that the searches that follow
// are planned for the rows as they now are, not for the table as it was.
// Nothing on SQLite, whose searches take their indexes by the form of the
// statement.
void AnalyzeAtCommit(TConnection &conn, const QString &ATable);

// The rows TableWriter::Insert writes to ATable (a declared table) are held
// and written a hundred at a time, each hundred in one statement, the last
// ones just before the commit; Insert returns 0 for them. For a table the
// transaction writes row after row and reads nothing of (a history), whose
// rows need no ID of their own: their values are checked as they come, and
// they are written in the order they came.
void DeferInserts(TConnection &conn, const QString &ATable);
