#pragma once

// The movement types (TBL_HAREKET_TIP): ID is the code every movement row
// carries in HAREKETTIPID, ACIKLAMA the name the reports show for it.
void RegisterHareketTipDatabase();
