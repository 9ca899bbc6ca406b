#include "stock/db/StockDatabase.h"
#include "core/db/Registration.h"
#include "stock/db/BirimProcedures.h"
#include "stock/db/DepartmanProcedures.h"
#include "stock/db/DepoBakiyeProcedures.h"
#include "stock/db/FiyatTipProcedures.h"
#include "stock/db/KDVProcedures.h"
#include "stock/db/StokFiyatGrupProcedures.h"
#include "stock/db/StokGrupProcedures.h"
#include "stock/db/StokListProcedures.h"
#include "stock/db/StokMainDatabase.h"
#include "stock/db/StokOzelKodProcedures.h"
#include "stock/db/StokPopupProcedures.h"
#include "stock/db/StokReyonProcedures.h"
#include "stock/db/StokUreticiProcedures.h"
#include "stock/db/StokVirmanProcedures.h"
#include "stock/db/TopluAtamaProcedures.h"

void RegisterStockDatabase() {
    if (!FirstRegistration(&RegisterStockDatabase))
        return;
    RegisterBirimDatabase();
    RegisterFiyatTipDatabase();
    RegisterStokFiyatGrupDatabase();
    RegisterStokGrupDatabase();
    RegisterStokOzelKodDatabase();
    RegisterStokReyonDatabase();
    RegisterStokUreticiDatabase();
    RegisterKDVDatabase();
    RegisterDepartmanDatabase();
    RegisterStokMainDatabase();
    RegisterStokListProcedures();
    RegisterStokPopupDatabase();
    RegisterTopluAtamaDatabase();
    RegisterStokVirmanDatabase();
    RegisterDepoBakiyeDatabase();
}
