#pragma once
#include <QString>

// Values a document form hands to the document lists it is about to open (the
// invoice, waybill, order and agreement lists), as the account list's are in
// accounts/lookups/CariListValues.h and the stock lists' in
// stock/lookups/StokLookupValues.h (where the account and the warehouse a
// list is narrowed to live: LookupCariID, LookupDepoID). The caller sets them
// just before it creates the list and resets them after the list has closed,
// unless noted; the lists only read them. Each is 0, false or empty when not
// set.

// The movement type of the documents listed. The invoice form leaves it set
// after its own invoice list: the next list it opens is of its kind anyway.
inline int ListHareketTipID = 0;
// Only the price-difference invoices.
inline bool ListFiyatFark = false;
// The list is opened for printing many documents at once.
inline bool ListTopluYazdirma = false;
// The order and waybill lists: the documents of one state (an order's "A",
// "O", "K", "I", a waybill's "A", "K", "I"), account and warehouse.
inline QString ListDurumu;
inline int ListCariID = 0;
inline int ListDepoID = 0;
// The waybill list: the waybills with a line of one of these stocks (a comma
// list), and those of a fuel station's shift account, for which the list
// leaves its search edits out.
inline QString ListStokIDs;
inline int ListVardiyaHesapID = 0;
