#pragma once

// The captions of the ten special-code slots (TBL_OZEL_KOD_DESCRIPTION), one
// kind per row: "S" stock items, "C" current accounts; for stock items also
// which slots are mandatory. Every form base reads them, so they sit with the
// core tables.
void RegisterOzelKodDescriptionDatabase();
