#pragma once

// The tax numbers registered for e-invoices, as the head office's exchange
// fills them (TBL_CARI_EFATURA_STATUS: IDENTIFIER, ALIAS, TITLE, TYPE,
// ISTICARI, AKTIF), with "SP_CARI_EFATURA_STATUS_BROWSE;1" ("@IDENTIFIER": the
// active registrations of a tax number) and "SP_CARI_MAIN_EFATURA_BROWSE;1"
// ("@ID": one row with ISEFATURA for the account).
void RegisterCariEFaturaDatabase();
