#pragma once

// The POS blocked-amount releases (TBL_BANKA_POS_BLOKE_MAIN and _DETAY).
//
// A card collection (74) counts in its bank's BAKIYE at once, on its date,
// for its whole amount (money/db/KartFisDatabase.h); until a release names
// it, the bank holds it back: it is blocked. A release's line names one
// such bank movement, which is then released; a movement is released by at
// most one line (a unique index, and the line procedures refuse it by name,
// also when two workstations release it at once). The bank's blocked
// amount (KALANBLOKETUTAR) is the sum of its card collections that no
// release names.
//
// Every release keeps a bank movement of its own (BANKAHAREKETID, movement
// type 96, the release's code, date and cost centre) with its lines' total
// on both sides: the amount goes from the blocked to the free money of the
// same account, so the bank's BAKIYE is never moved a second time. The
// header and line procedures keep it at the lines' total after every write;
// deleting a release deletes it and returns its movements to blocked, and a
// released movement cannot be deleted (nor its collection posted again)
// while a release names it.
void RegisterPosBlokeDatabase();
