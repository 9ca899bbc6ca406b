#pragma once

// Lets the process keep up to a few hundred MB of memory it has freed for
// its next allocations instead of handing it back to the system at once.
// A report of a year's movements builds a result of some hundred MB and
// frees it when it is run again or closed; returned to the system, every
// page of the next run is faulted in and zeroed anew, which cost more than
// reading the rows from the database. Call first in main.
void KeepFreedMemory();
