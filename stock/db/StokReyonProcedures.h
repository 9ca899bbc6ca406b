#pragma once

// The shelves (TBL_STOK_REYON): the shelf's name. The list adds the shelf
// code REYONKODU, computed from the row and never stored.
void RegisterStokReyonDatabase();
