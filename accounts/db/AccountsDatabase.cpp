/*
 * Joins the database registrations of accounts, branches and warehouses into one entry point and
 * supplies a company's default rows. The entry point runs each part's registration in a fixed
 * order and then hands over the function that inserts the rows. That function works through the
 * insert procedures by name, so a procedure or parameter renamed in one of the parts has to be
 * renamed here too.
 */
#include "accounts/db/AccountsDatabase.h"
#include "accounts/db/CariB2BDatabase.h"
#include "accounts/db/CariEFaturaDatabase.h"
#include "accounts/db/CariHareketDatabase.h"
#include "accounts/db/CariKartDatabase.h"
#include "accounts/db/CariKodDatabase.h"
#include "accounts/db/CariMainDatabase.h"
#include "accounts/db/CariRaporDatabase.h"
#include "accounts/db/CariTopluDatabase.h"
#include "accounts/db/DepoDatabase.h"
#include "accounts/db/MailDatabase.h"
#include "accounts/db/SubeDatabase.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Registration.h"

namespace {
using V = TDefaultValues;

// What a new account asks for (its type by the letters other forms look for,
// a group, a region for its address), and the head office with its warehouse.
void AccountDefaultRows(TConnection &AConn) {
    InsertDefaultRow(AConn, QStringLiteral("SP_CARI_TIP_INSERT;1"),
                     V{{QStringLiteral("@TIP"), QStringLiteral("T")},
                       {QStringLiteral("@ACIKLAMA"), QStringLiteral("ALICI SATICI")}});
    InsertDefaultRow(AConn, QStringLiteral("SP_CARI_TIP_INSERT;1"),
                     V{{QStringLiteral("@TIP"), QStringLiteral("P")},
                       {QStringLiteral("@ACIKLAMA"), QStringLiteral("PERSONEL")}});
    InsertDefaultRow(AConn, QStringLiteral("SP_CARI_GRUP_INSERT;1"),
                     V{{QStringLiteral("@GRUPADI"), QStringLiteral("GENEL")}});
    InsertDefaultRow(AConn, QStringLiteral("SP_BOLGE_INSERT;1"),
                     V{{QStringLiteral("@BOLGE"), QStringLiteral("MERKEZ")}});
    // The branch goes in before the warehouse because the ID returned here becomes the warehouse's
    // @SUBEID.
    const qint64 sube = InsertDefaultRow(AConn, QStringLiteral("SP_SUBE_MAIN_INSERT;1"),
                                         V{{QStringLiteral("@SUBEKODU"), QStringLiteral("MERKEZ")},
                                           {QStringLiteral("@SUBEADI"), QStringLiteral("MERKEZ")},
                                           {QStringLiteral("@ISMERKEZ"), true}});
    InsertDefaultRow(AConn, QStringLiteral("SP_DEPO_MAIN_INSERT;1"),
                     V{{QStringLiteral("@SUBEID"), sube},
                       {QStringLiteral("@DEPOKODU"), QStringLiteral("MERKEZ")},
                       {QStringLiteral("@DEPOADI"), QStringLiteral("MERKEZ DEPO")},
                       {QStringLiteral("@ISMERKEZ"), true},
                       {QStringLiteral("@ISRAPOR"), true}});
}
} // namespace

void RegisterAccountsDatabase() {
    // The function's own address serves as the key; a repeated call returns here, so neither the
    // parts nor the default rows are added a second time.
    if (!FirstRegistration(&RegisterAccountsDatabase))
        return;
    // Code tables before the accounts that reference them, branches before
    // the warehouses that belong to them.
    RegisterCariKodDatabase();
    // Follows the code tables registered just above, as the accounts reference them.
    RegisterCariMainDatabase();
    RegisterCariEFaturaDatabase();
    RegisterSubeDatabase();
    RegisterDepoDatabase();
    RegisterMailDatabase();
    RegisterCariTopluDatabase();
    RegisterCariKartDatabase();
    RegisterCariHareketDatabase();
    RegisterCariB2BDatabase();
    RegisterCariRaporDatabase();
    RegisterSubeRaporDatabase();
    // Just the function is passed on, since there is no connection at this point; its rows are
    // inserted when it is called with one, and by then the procedures it names must be registered.
    AddCompanyDefaultRows(AccountDefaultRows);
}
