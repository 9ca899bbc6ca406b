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
// The conversion lists: the document whose targets (ListKaynakID with its
// family letter ListKaynakTip, "I" a waybill, "S" an order) or whose sources
// (ListHedefID, ListHedefTip, "F" an invoice, "I" a waybill) are listed.
inline int ListKaynakID = 0;
inline QString ListKaynakTip;
inline int ListHedefID = 0;
inline QString ListHedefTip;
// The order request list: the kind of the requests ("0" supplier, "1"
// warehouse).
inline QString ListSipType;

// Resets every value above that a command sets (the flags of the invoice
// list apart) when it goes out of scope, whichever way the command ends, so
// that no list opened later inherits a filter; Reset does it at once.
class TListFilterScope {
public:
    TListFilterScope() = default;
    TListFilterScope(const TListFilterScope &) = delete;
    TListFilterScope &operator=(const TListFilterScope &) = delete;
    ~TListFilterScope() { Reset(); }
    static void Reset() {
        ListHareketTipID = 0;
        ListDurumu.clear();
        ListCariID = 0;
        ListDepoID = 0;
        ListKaynakID = 0;
        ListKaynakTip.clear();
        ListHedefID = 0;
        ListHedefTip.clear();
        ListSipType.clear();
        ListStokIDs.clear();
        ListVardiyaHesapID = 0;
    }
};
