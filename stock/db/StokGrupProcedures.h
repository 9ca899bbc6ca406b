#pragma once

// The stock groups (TBL_STOK_GRUP) and their monthly turnover targets
// (TBL_STOK_GRUP_DETAY, one row per group and month). The group list adds the
// display text GRUPADIADET, computed and never stored.
void RegisterStokGrupDatabase();
