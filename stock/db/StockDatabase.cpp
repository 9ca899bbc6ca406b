#include "stock/db/StockDatabase.h"
#include "stock/db/BirimProcedures.h"

void RegisterStockDatabase() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterBirimDatabase();
}
