#pragma once

// The salesmen with the products and customers assigned to them:
// TBL_PLASIYER_MAIN with "SP_PLASIYER_MAIN_LIST;1", "SP_PLASIYER_MAIN_INSERT;1",
// "SP_PLASIYER_MAIN_UPDATE;1", "SP_PLASIYER_MAIN_DELETE;1"; TBL_PLASIYER_STOK
// and TBL_PLASIYER_CARI with their LIST, INSERT and DELETE procedures. A
// customer's first assigned salesman is the one documents propose.
void RegisterPlasiyerDatabase();
