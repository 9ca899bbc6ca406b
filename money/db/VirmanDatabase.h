#pragma once

// The transfer vouchers (15, TBL_VIRMAN_MAIN and TBL_VIRMAN_DETAY): money
// out of one source and into the target of each line, either a cash box
// ("K"), a bank account ("B"), a company card ("R") or a current account
// ("C"). Each line moves its TUTAR once out of the source (a credit: a box's
// or bank's balance falls, a card's used limit rises, the account is
// credited) and once into its target (a debit: the balance rises, a card's
// used limit falls, the account is debited), in the voucher's transaction;
// so the source side of a voucher sums to its targets.
void RegisterVirmanDatabase();
