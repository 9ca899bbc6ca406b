#include "money/db/TahsilatFisi.h"
#include "core/db/StoredProc.h"

#include <QVariant>

namespace {
void SetOptional(TStoredProc &ASp, const char *AName, qint64 AID) {
    if (AID > 0)
        ASp.ParamByName(QLatin1String(AName)) = AID;
}

QVariant One() {
    return QVariant::fromValue(TDecimal::FromParts(1, 0));
}
} // namespace

qint64 WriteTahsilatFisi(TConnection &AConn, const TTahsilatFisi &AFis) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AFis.Banka ? QStringLiteral("SP_BANKA_FIS_MAIN_INSERT;1")
                                   : QStringLiteral("SP_KASA_FIS_MAIN_INSERT;1"));
    sp.Parameters.Refresh();
    sp.ParamByName(AFis.Banka ? QStringLiteral("@BANKAID") : QStringLiteral("@KASAID")) =
        AFis.HesapID;
    sp.ParamByName(QStringLiteral("@BELGEKODU")) = AFis.BelgeKodu;
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AFis.HareketTipID;
    sp.ParamByName(QStringLiteral("@BELGETARIHI")) = AFis.BelgeTarihi;
    SetOptional(sp, "@DOVIZID", AFis.DovizID);
    sp.ParamByName(QStringLiteral("@DOVIZKURU")) = One();
    sp.ParamByName(QStringLiteral("@TOPLAMTUTAR")) = QVariant::fromValue(AFis.Tutar);
    sp.ParamByName(QStringLiteral("@TOPLAMTUTARYAZI")) = AFis.TutarYazi;
    sp.ParamByName(QStringLiteral("@ACIKLAMA")) = QString();
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

void WriteTahsilatFisiDetay(TConnection &AConn, qint64 ABelgeID, const TTahsilatFisi &AFis) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AFis.Banka ? QStringLiteral("SP_BANKA_FIS_DETAY_INSERT;1")
                                   : QStringLiteral("SP_KASA_FIS_DETAY_INSERT;1"));
    sp.Parameters.Refresh();
    if (AFis.Banka) {
        sp.ParamByName(QStringLiteral("@KOMISYONTUTARI")) = 0;
        sp.ParamByName(QStringLiteral("@KOMISYONORANI")) = 0;
        sp.ParamByName(QStringLiteral("@TAKSITSAYISI")) = 0;
    }
    sp.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
    sp.ParamByName(QStringLiteral("@CARIID")) = AFis.CariID;
    SetOptional(sp, "@DOVIZID", AFis.DovizID);
    sp.ParamByName(QStringLiteral("@DOVIZKURU")) = One();
    sp.ParamByName(QStringLiteral("@DOVIZTUTARI")) = QVariant::fromValue(AFis.Tutar);
    sp.ParamByName(QStringLiteral("@TUTAR")) = QVariant::fromValue(AFis.Tutar);
    sp.ParamByName(QStringLiteral("@ACIKLAMA")) = QString();
    SetOptional(sp, "@MASRAFMERKEZIID", AFis.MasrafMerkeziID);
    sp.ExecProc();
}
