#pragma once

// The labels queued for a branch's barcode printer (TBL_STOK_BARKOD_SUBE):
// the head office or another workstation writes the rows, the main window's
// label timer prints them and marks them printed.
void RegisterBarkodSubeDatabase();
