#include "core/platform/Memory.h"

#include <malloc.h>

void KeepFreedMemory() {
    // Freed memory at the top of the heap goes back to the system only
    // beyond this much; large blocks keep coming from the system directly.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
