#pragma once
#include <QString>

// The shared list filters the touch waybill list reads beside those of the
// documents (documents/DocumentListValues.h): a caller sets them before it
// makes the list and clears them after. Empty or 0 when not set.

// Only the waybills with these stocks: their IDs joined by ",".
inline QString ListStokIDs;
// The shift account: when set, the waybill list is filtered by it alone.
inline int ListVardiyaHesapID = 0;
