#pragma once
#include <QStringList>

class QTextStream;

// The command line of TalvoYonetim, which stands in for the database server's
// own tools:
//   db create "<connection string>" [--admin-password P]
//   db exec   "<connection string>" "SP_NAME;1" [@PARAM=VALUE ...]   (@PARAM alone: NULL)
//   db script "<connection string>" FILE
// Returns the exit code: 0 done, 1 failed, 2 wrong usage.
int RunSetupCommand(const QStringList &args, QTextStream &out, QTextStream &err);
