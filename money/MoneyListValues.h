#pragma once
#include <optional>

// Values a form hands to a money lookup list it is about to create. Unset
// when no opener has set one.

// The cash-box list's register filter: true registers only, false the other
// boxes only. The list sets it back to unset when it closes, so the next
// opening lists every box unless its opener sets it again.
inline std::optional<bool> KasaListIsPos;
