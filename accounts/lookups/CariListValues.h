#pragma once
#include <QString>

// Values a form hands to the account list it is about to open. The caller sets
// them just before it creates the list and clears them after the list has
// closed; the list only reads them, except where noted. Empty when not set.
//
// The account list also reads ListGrupTipi, and the address, contact and
// special-code lookups LookupCariID and LookupOzelKodNo: those are shared with
// the stock lists (stock/lookups/StokLookupValues.h).

// Only the accounts with this tax number (blanks removed, trimmed by the
// caller), as when a received e-invoice names a number several accounts share.
inline QString CariListVergiNo;
// Only the accounts of this type: its name ("PERSONEL") or its letter ("P").
inline QString CariListTipAdi;
// Only these accounts: their IDs joined by "," with no blanks.
inline QString CariListCariIDs;
// The one account the next opening of the list shows alone; the list empties
// it when it uses it.
inline QString CariListID;
