#pragma once
#include <QString>

// The general ledger's procedures that the documents call by name. The ledger
// itself (its accounts, vouchers and posting rules) is not built yet: each
// procedure is registered with its signature and refuses with LedgerMissingText,
// so that a save asking for a ledger posting fails whole instead of posting
// nothing in silence.
void RegisterLedgerDatabase();

// "Genel muhasebe ..." - what a ledger procedure answers until the ledger exists.
QString LedgerMissingText();
