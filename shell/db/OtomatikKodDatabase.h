#pragma once

class TConnection;

// The automatic document code series: per form and for a set of users, the
// series that starts every code, the number the next code uses and the width
// the number is padded to (TBL_OTOMATIK_KOD, declared with the picker's
// procedures in core/db/OtomatikKodProcedures.h).
void RegisterOtomatikKodDatabase();

// Writes the built-in default series when the table has no row at all, in one
// transaction with their fixed IDs, so that a new database can give codes at
// once. Returns the number of rows written: 0 when the table already had rows
// or when writing failed (the failure is dropped; the table is left as it was).
int InsertDefaultOtomatikKodRows(TConnection &AConn);
