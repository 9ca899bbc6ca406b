#pragma once

// The automatic document code series (TBL_OTOMATIK_KOD): per form and for a set
// of users, the series that starts every code, the number the next code uses
// and the width the number is padded to; with the picker's procedures
// "SP_OTOMATIK_KOD_BROWSE;1" (the definition that applies to a form and a user)
// and "SP_OTOMATIK_KOD_INSERT_UPDATE;1" (records a number used).
void RegisterOtomatikKodProcedures();
