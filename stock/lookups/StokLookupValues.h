#pragma once
#include <QString>

// Values a form hands to a stock lookup list it is about to open. The opener
// sets them before it creates the list and clears them afterwards; the lists
// only read them, except where noted. Each is empty or 0 when not set.

// The stock whose serial numbers, price changes or units are listed.
inline int LookupStokID = 0;
// The price type of the price-change list, and of the stock list's prices when
// above 0. The stock list clears it when it is destroyed.
inline int LookupFiyatTipID = 0;
// The branch of the branch stock list (0: every branch).
inline int LookupSubeID = 0;
// "A" or "S": the side of the price types listed (empty: both).
inline QString LookupAlisSatis;
// The one stock the stock list shows next; the list clears it once read.
inline QString LookupStokListID;
// Working-mode codes the stock list shows, joined by "," (for example "T,D").
inline QString LookupCalismaSekilleri;
// The account and the warehouse a document lists stocks for; the stock list
// clears both when it is destroyed.
inline int LookupCariID = 0;
inline int LookupDepoID = 0;
// Set while an order picks its stocks.
inline bool LookupIsSiparis = false;
// The group-type choice of the stock and account lists (0 the group, n the
// special code n; the stock lists have two more): one value for both, so that
// a list opened at a slot leaves the next list of either kind at 0. The lists
// read it when they are created, write it when the choice changes and set it
// back to 0 when they are destroyed; a caller may set it before it opens one.
inline int ListGrupTipi = 0;
// The stock lists' older name for the same value.
inline int &LookupGrupTipi = ListGrupTipi;
// The slot of the special-code list (1 to 10; 0 = every slot); the list sets
// it back to 0 when it closes. Kept with that list (stock/OzelKodLists.cpp).
extern int LookupOzelKodNo;
