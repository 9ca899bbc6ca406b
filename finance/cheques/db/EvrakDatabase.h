#pragma once
#include <QString>
#include <optional>

class TConnection;

// The cheques and the promissory notes: their vouchers and receipts with the
// tables, the procedures the forms call, the pop-ups' and the reports'
// procedures. A line of a voucher is one cheque (note); it keeps its status
// (ISLEMTIPI) and the amount saved receipts have moved (MAKBUZTUTARI), which
// the receipts' procedures set in the receipt's own transaction together
// with the account, cash-box and bank movements of the operation.
void RegisterEvrakDatabase();

// The next own-cheque number of a bank account: the greatest number among
// the account's saved own cheques plus 1, or nothing while it has none (or
// the greatest is 0). EDatabaseError when a stored number of the account is
// no whole number (it holds a letter): no number can then be proposed.
std::optional<QString> NextOwnChequeNumber(TConnection &AConn, qint64 ABankaID);
