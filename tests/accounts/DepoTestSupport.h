#pragma once
// Branches and warehouses made through their own procedures, for every test
// that needs a warehouse (the head office, the report lists, the targets).
#include "tests/support/TestDatabase.h"

#include <QString>

inline qint64 AddSube(TConnection &AConn, const QString &AKodu, bool AMerkez = false) {
    return CallProc(AConn, "SP_SUBE_MAIN_INSERT;1",
                    {{"@SUBEKODU", AKodu}, {"@SUBEADI", AKodu + " ŞUBE"}, {"@ISMERKEZ", AMerkez}});
}

struct TDepoSpec {
    QString Kodu;
    qint64 SubeID = 0; // 0: a branch of its own, as every warehouse needs one
    bool Merkez = false;
    bool Rapor = true;
    QString Adi; // the code + " DEPO" when empty
};

inline qint64 AddDepo(TConnection &AConn, const TDepoSpec &ADepo) {
    const qint64 sube =
        ADepo.SubeID != 0
            ? ADepo.SubeID
            : CallProc(AConn, "SP_SUBE_MAIN_INSERT;1",
                       {{"@SUBEKODU", "S-" + ADepo.Kodu}, {"@SUBEADI", ADepo.Kodu + " ŞUBE"}});
    return CallProc(AConn, "SP_DEPO_MAIN_INSERT;1",
                    {{"@SUBEID", sube},
                     {"@DEPOKODU", ADepo.Kodu},
                     {"@DEPOADI", ADepo.Adi.isEmpty() ? ADepo.Kodu + " DEPO" : ADepo.Adi},
                     {"@ISMERKEZ", ADepo.Merkez},
                     {"@ISRAPOR", ADepo.Rapor}});
}
