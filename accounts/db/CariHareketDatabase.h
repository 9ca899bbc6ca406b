#pragma once

// The account ledger: one movement row per effect of a document on an
// account (TBL_CARI_HAREKET), the balance BAKIYE of TBL_CARI_MAIN kept by its
// posting routines, the movement report and the debit/credit notes.
void RegisterCariHareketDatabase();
