#pragma once
#include <QStringList>

class TConnection;
enum class TAccountingPackage : int;

// Installs Talvo's voucher and account procedures into the accounting database
// that conn is open on: the package's tables first, then the package's script
// batch by batch in its order. Every failing step adds its error text to the log
// as one line and the next step runs. Afterwards conn offers the package's
// procedures.
void InstallAccountingProcedures(TConnection &conn, TAccountingPackage kind, QStringList &log);
