#pragma once

// The supplier agreements' tables and procedures: the supplier price lists
// (TBL_SATINALMA_FIYAT_MAIN and _DETAY), the purchasing agreements
// (TBL_SATINALMA_ANLASMA_MAIN), and
// the checks purchase documents ask of them.
void RegisterPurchasingDatabase();
