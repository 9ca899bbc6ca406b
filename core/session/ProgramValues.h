#pragma once
#include <QString>

// Values the whole program shares, each set by one part and read by others.

// The ID of the first warehouse marked as head office, as text; "" when none.
// Read once at start-up; the order forms pass it on.
extern QString MerkezDepoID;

// Set while the automatic-order report creates orders unattended; the document
// forms then save without asking.
extern bool AutoOrderMode;
