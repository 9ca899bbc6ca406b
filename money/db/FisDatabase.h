#pragma once

// Cash and bank vouchers (TBL_KASA_FIS_MAIN/DETAY, TBL_BANKA_FIS_MAIN/DETAY):
// their lines post the accounts' movements.
void RegisterFisDatabase();
