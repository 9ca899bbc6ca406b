#pragma once

// The manufacturers (TBL_STOK_URETICI): the manufacturer's name, with the
// generated list, insert, update and delete procedures.
void RegisterStokUreticiDatabase();
