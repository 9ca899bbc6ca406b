/*
 * Registers the database parts of the money area, the accounts part first, and hands over a
 * function that fills in the default rows. That function is only passed on during registration and
 * runs later, when there is a connection to give it.
 */
#include "money/MoneyDatabase.h"
#include "accounts/db/AccountsDatabase.h"
#include "core/db/DatabaseSetup.h"
#include "core/db/Registration.h"
#include "money/db/BankaDatabase.h"
#include "money/db/FaturaMasrafTipDatabase.h"
#include "money/db/FisDatabase.h"
#include "money/db/HediyeCekDatabase.h"
#include "money/db/KartFisDatabase.h"
#include "money/db/KasaDatabase.h"
#include "money/db/MasrafMerkeziDatabase.h"
#include "money/db/PlasiyerDatabase.h"
#include "money/db/VirmanDatabase.h"

namespace {
using V = TDefaultValues;

// A cash box to take the day's money in, in the head office's warehouse, and
// the account type a first bank account asks for.
void MoneyDefaultRows(TConnection &AConn) {
    // The type is inserted first and its new ID kept, because the cash box below refers to it
    // through @TIPID.
    const qint64 tip = InsertDefaultRow(AConn, QStringLiteral("SP_KASA_TIP_INSERT;1"),
                                        V{{QStringLiteral("@TIPADI"), QStringLiteral("NORMAL")}});
    // The warehouse and the currency are looked up by their codes, "MERKEZ" and "TL", so those
    // rows have to exist before this runs.
    InsertDefaultRow(AConn, QStringLiteral("SP_KASA_MAIN_INSERT;1"),
                     V{{QStringLiteral("@KASAKODU"), QStringLiteral("MERKEZ")},
                       {QStringLiteral("@KASAADI"), QStringLiteral("MERKEZ KASA")},
                       {QStringLiteral("@DEPOID"),
                        DefaultRowID(AConn, QStringLiteral("TBL_DEPO_MAIN"),
                                     QStringLiteral("DEPOKODU"), QStringLiteral("MERKEZ"))},
                       {QStringLiteral("@DOVIZID"),
                        DefaultRowID(AConn, QStringLiteral("TBL_DOVIZ_MAIN"),
                                     QStringLiteral("DOVIZKODU"), QStringLiteral("TL"))},
                       {QStringLiteral("@TIPID"), tip}});
    InsertDefaultRow(AConn, QStringLiteral("SP_BANKA_HESAP_TIP_INSERT;1"),
                     V{{QStringLiteral("@TIPADI"), QStringLiteral("VADESİZ")}});
}
} // namespace

void RegisterMoneyDatabase() {
    // The function's own address is the key, so repeated calls from several places register
    // everything once.
    if (!FirstRegistration(&RegisterMoneyDatabase))
        return;
    RegisterAccountsDatabase();
    RegisterMasrafMerkeziDatabase();
    RegisterFaturaMasrafTipDatabase();
    RegisterPlasiyerDatabase();
    RegisterKasaDatabase();
    RegisterBankaDatabase();
    RegisterFisDatabase();
    RegisterKartFisDatabase();
    RegisterVirmanDatabase();
    RegisterHediyeCekDatabase();
    AddCompanyDefaultRows(MoneyDefaultRows);
}
