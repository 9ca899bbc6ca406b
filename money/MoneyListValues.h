#pragma once
#include <QtGlobal>
#include <optional>

// Values a form hands to a money lookup list it is about to create. Unset
// when no opener has set one.

// The cash-box list's register filter: true registers only, false the other
// boxes only. The list sets it back to unset when it closes, so the next
// opening lists every box unless its opener sets it again.
inline std::optional<bool> KasaListIsPos;

// The invoice whose earlier payments the list "Ödeme - Tahsilat Listesi"
// shows (0: every settling voucher). Its opener sets it just before it makes
// the list; the list sets it back to 0 when it closes.
inline qint64 ListFaturaID = 0;
