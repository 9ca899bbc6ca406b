#pragma once

// Pins the process's local time zone to the system's, as it is at start-up.
// With TZ unset the C library looks at /etc/localtime again at every
// local-time conversion, and every date read from the database is one: a
// statement of 50,000 rows spent most of its time in those look-ups. Naming
// the same file in TZ lets the library read it once. The price: a change of
// the machine's zone is seen after a restart. Call first in main, before any
// other thread exists; a TZ already set is left alone.
void PinLocalTimeZone();
