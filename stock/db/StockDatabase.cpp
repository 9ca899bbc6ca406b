/*
 * Brings the stock module's database parts together and supplies the first rows of a new company.
 * The default rows are not written during registration; they are handed over as a callback that
 * receives a connection. Those rows go in through insert procedures, so the registrations that
 * provide them belong in the same run. The rows also depend on each other: the department needs
 * the ID of a rate, and the price types need the ID of a currency.
 */
#include "stock/db/StockDatabase.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Registration.h"
#include "stock/db/BirimProcedures.h"
#include "stock/db/DepartmanProcedures.h"
#include "stock/db/DepoBakiyeProcedures.h"
#include "stock/db/FiyatTipProcedures.h"
#include "stock/db/KDVProcedures.h"
#include "stock/db/StokFindProcedures.h"
#include "stock/db/StokFiyatGrupProcedures.h"
#include "stock/db/StokGrupProcedures.h"
#include "stock/db/StokListProcedures.h"
#include "stock/db/StokMainDatabase.h"
#include "stock/db/StokOzelKodProcedures.h"
#include "stock/db/StokPopupProcedures.h"
#include "stock/db/StokRaporProcedures.h"
#include "stock/db/StokReyonProcedures.h"
#include "stock/db/StokUreticiProcedures.h"
#include "stock/db/StokVirmanProcedures.h"
#include "stock/db/TopluAtamaProcedures.h"

namespace {
using V = TDefaultValues;

// What a new stock asks for: the VAT rates in force, the units with their
// e-invoice codes, a sales and a purchase price, a group and a register
// department.
void StockDefaultRows(TConnection &AConn) {
    // Holds the row ID of the 20 percent rate for the department at the end; without a 20 in the
    // list it would stay 0.
    qint64 general = 0;
    for (const int rate : {0, 1, 10, 20}) {
        // The call to arg replaces %1 and leaves the percent sign before it, so rate 20 is
        // described as KDV %20.
        const qint64 id =
            InsertDefaultRow(AConn, QStringLiteral("SP_KDV_MAIN_INSERT;1"),
                             V{{QStringLiteral("@KDV"), rate},
                               {QStringLiteral("@ACIKLAMA"), QStringLiteral("KDV %%1").arg(rate)}});
        if (rate == 20)
            general = id;
    }
    const struct {
        const char *Birim, *Kod;
    } units[] = {{"ADET", "C62"}, {"KG", "KGM"}, {"LT", "LTR"}, {"M", "MTR"}, {"PAKET", "PA"}};
    for (const auto &u : units)
        InsertDefaultRow(AConn, QStringLiteral("SP_BIRIM_INSERT;1"),
                         V{{QStringLiteral("@BIRIM"), QString::fromUtf8(u.Birim)},
                           {QStringLiteral("@EFATURAKODU"), QString::fromUtf8(u.Kod)}});
    // The currency row is looked up, not created here, so it has to be there before the price
    // types are inserted.
    const qint64 tl = DefaultRowID(AConn, QStringLiteral("TBL_DOVIZ_MAIN"),
                                   QStringLiteral("DOVIZKODU"), QStringLiteral("TL"));
    // Shelf prices include VAT, purchase prices are agreed without it.
    const struct {
        const char *Aciklama, *AlisSatis, *KdvDurumu;
    } prices[] = {{"PERAKENDE", "S", "E"}, {"ALIŞ", "A", "H"}};
    // The names are decoded as UTF-8 because ALIŞ has a letter outside Latin-1. Unit index 0
    // prices the stock's first unit.
    for (const auto &p : prices)
        InsertDefaultRow(AConn, QStringLiteral("SP_FIYAT_TIP_INSERT;1"),
                         V{{QStringLiteral("@ACIKLAMA"), QString::fromUtf8(p.Aciklama)},
                           {QStringLiteral("@ALISSATIS"), QString::fromUtf8(p.AlisSatis)},
                           {QStringLiteral("@KDVDURUMU"), QString::fromUtf8(p.KdvDurumu)},
                           {QStringLiteral("@GECERLIFIYAT"), QStringLiteral("E")},
                           {QStringLiteral("@DOVIZID"), tl},
                           {QStringLiteral("@BIRIMINDEX"), 0}});
    InsertDefaultRow(AConn, QStringLiteral("SP_STOK_GRUP_INSERT;1"),
                     V{{QStringLiteral("@GRUPNO"), QStringLiteral("001")},
                       {QStringLiteral("@GRUPADI"), QStringLiteral("GENEL")}});
    InsertDefaultRow(AConn, QStringLiteral("SP_KDV_DEPARTMAN_INSERT;1"),
                     V{{QStringLiteral("@DEPTNO"), 1},
                       {QStringLiteral("@KDVID"), general},
                       {QStringLiteral("@ACIKLAMA"), QStringLiteral("GENEL")}});
}
} // namespace

void RegisterStockDatabase() {
    // Guards the whole list, default rows included: when this is not the first registration, the
    // callback is not added again.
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
    // Its KDVID column refers to the rate table registered just above.
    RegisterDepartmanDatabase();
    RegisterStokMainDatabase();
    RegisterStokListProcedures();
    RegisterStokFindProcedures();
    RegisterStokPopupDatabase();
    RegisterTopluAtamaDatabase();
    RegisterStokVirmanDatabase();
    RegisterDepoBakiyeDatabase();
    RegisterStokRaporDatabase();
    AddCompanyDefaultRows(StockDefaultRows);
}
