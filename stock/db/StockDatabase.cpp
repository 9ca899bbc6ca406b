#include "stock/db/StockDatabase.h"
#include "stock/db/BirimProcedures.h"
#include "stock/db/StokFiyatGrupProcedures.h"
#include "stock/db/StokReyonProcedures.h"
#include "stock/db/StokUreticiProcedures.h"

void RegisterStockDatabase() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterBirimDatabase();
    RegisterStokFiyatGrupDatabase();
    RegisterStokReyonDatabase();
    RegisterStokUreticiDatabase();
}
