#pragma once

// The price groups (TBL_STOK_FIYAT_GRUP): the group's name, with the generated
// list, insert, update and delete procedures.
void RegisterStokFiyatGrupDatabase();
