#pragma once

// The waste definitions of the stocks: TBL_STOK_FIRE ties a stock to a part
// (a sub-stock, marked waste or not) with its share in percent, with
// "SP_STOK_FIRE_LIST;1" (all, or those of "@STOKID", with the codes and
// names of both stocks), "SP_STOK_FIRE_INSERT;1", "SP_STOK_FIRE_UPDATE;1",
// "SP_STOK_FIRE_DELETE;1", and "SP_STOK_FIRE_KONTROL;1": which of the stocks
// of "@STOKIDS" (a comma list) have a part list.
void RegisterStokFireDatabase();
