#pragma once
#include <QString>

class TConnection;

// Branches with their stocks, accounts and workplace details.
void RegisterSubeDatabase();

// The branch's database connection string as it was typed on the branch card,
// password included, for the routines that open a branch's database (branch
// sending, register reports, cash tracking); "" for a branch without one or
// an unknown branch. The password is stored sealed and opened here, with the
// system's message when this workstation lacks the key. The list procedures
// never return it whole; nothing may show it, log it or put it into an error
// text.
QString BranchConnectionString(TConnection &AConn, qint64 ASubeID);
