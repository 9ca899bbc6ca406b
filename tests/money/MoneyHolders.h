#pragma once
// Cash boxes and bank accounts of the IDs a test's documents name, as real
// rows, so that the vouchers' references hold: each in the currency ADoviz,
// the boxes in a warehouse of a branch made for them.
#include "core/db/Connection.h"
#include "tests/accounts/DepoTestSupport.h"
#include "tests/support/TestDatabase.h"

#include <initializer_list>

inline void AddMoneyHolders(TConnection &AConn, qint64 ADoviz,
                            std::initializer_list<qint64> AKasaIDs,
                            std::initializer_list<qint64> ABankaIDs) {
    if (AKasaIDs.size() > 0) {
        const qint64 depo = AddDepo(AConn, {"KASADEPO", AddSube(AConn, "KASASUBE")});
        const qint64 tip = CallProc(AConn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
        for (const qint64 id : AKasaIDs)
            AConn
                .Exec(QStringLiteral("INSERT INTO TBL_KASA_MAIN (ID, KASAKODU, KASAADI, DEPOID, "
                                     "DOVIZID, TIPID, BAKIYE) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                      {id, QStringLiteral("K%1").arg(id), QStringLiteral("KASA %1").arg(id), depo,
                       ADoviz, tip})
                .finish();
    }
    if (ABankaIDs.size() > 0) {
        const qint64 tip = CallProc(AConn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
        for (const qint64 id : ABankaIDs)
            AConn
                .Exec(QStringLiteral(
                          "INSERT INTO TBL_BANKA_MAIN (ID, BANKAKODU, BANKAADI, HESAPNO, "
                          "HESAPTIPID, DOVIZID, HESAPGECISGUNU, TAKSITSAYISI, KOMISYONORANI, "
                          "BAKIYE) VALUES (?, ?, ?, '1', ?, ?, 0, 0, 0, 0)"),
                      {id, QStringLiteral("B%1").arg(id), QStringLiteral("BANKA %1").arg(id), tip,
                       ADoviz})
                .finish();
    }
}
