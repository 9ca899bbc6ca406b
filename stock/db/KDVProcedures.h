#pragma once

// The VAT rates (TBL_KDV_MAIN): the percentage, a description and the eight
// ledger codes, one per kind of movement.
void RegisterKDVDatabase();
