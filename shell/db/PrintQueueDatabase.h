#pragma once

// The print queue (TBL_PRINT_LIST): print jobs a design file, its data
// procedures and a document ID each, which the main window's label timer
// prints one at a time and removes.
void RegisterPrintQueueDatabase();
