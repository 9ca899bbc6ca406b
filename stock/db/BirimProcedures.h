#pragma once

// The units of measure (TBL_BIRIM): the unit's name and the international
// unit code that e-invoices carry for it, with "SP_BIRIM_LIST;1",
// "SP_BIRIM_INSERT;1", "SP_BIRIM_UPDATE;1" and "SP_BIRIM_DELETE;1".
void RegisterBirimDatabase();
