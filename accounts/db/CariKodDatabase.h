#pragma once

// The account code tables: types (TBL_CARI_TIP), special codes of the ten
// slots (TBL_OZEL_KOD_CARI), regions (TBL_BOLGE) and groups (TBL_CARI_GRUP),
// each with its LIST, BROWSE, INSERT, UPDATE and DELETE procedures.
void RegisterCariKodDatabase();
