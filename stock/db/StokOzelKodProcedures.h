#pragma once

// The stock special codes (TBL_OZEL_KOD_STOK): the values each of the ten
// slots may take, with their default profit, order-cover and turnover days;
// their monthly turnover targets per warehouse (TBL_OZEL_KOD_STOK_DETAY). The
// list adds ACIKLAMA, the caption of the row's slot, from the core's captions
// (core/db/OzelKodDescriptionDatabase.h).
void RegisterStokOzelKodDatabase();
