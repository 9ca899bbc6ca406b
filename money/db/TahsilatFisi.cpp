/*
 * Books cash and bank collection vouchers through stored procedures and removes the ones that
 * settle an invoice. The Banka flag alone decides between the cash and the bank procedures.
 * WriteHead gives the voucher ID that WriteLine needs, so a head is written before its line.
 * Nothing here begins, commits or rolls back a transaction: a step that fails leaves the earlier
 * ones for the caller to undo.
 */
#include "money/db/TahsilatFisi.h"
#include "core/db/DbError.h"
#include "core/db/StoredProc.h"
#include "core/text/Regional.h"

#include <QVariant>
#include <set>

namespace {
const QString kHeaderFailed = QStringLiteral(" Nolu Tahsilat Kayıt Sırasında Hata : ");
const QString kLineFailed = QStringLiteral(" Nolu Tahsilat Kayıt Detayı Sırasında Hata : ");
const QString kKasaDeleteFailed = QStringLiteral("Kasa Tahsilat Silme İşlemi Sırasında Hata : ");
const QString kBankaDeleteFailed = QStringLiteral("Banka Tahsilatı Silme İşlemi Sırasında Hata : ");

// An ID of zero or below is not assigned at all, so no reference to a record 0 is sent.
void SetOptional(TStoredProc &ASp, const char *AName, qint64 AID) {
    if (AID > 0)
        ASp.ParamByName(QLatin1String(AName)) = AID;
}

// Wraps the decimal as its own type, so the amount is not turned into a double on its way to the
// parameter.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// Lifts a plain voucher into the invoice type so that both share WriteHead and WriteLine. The
// added fields keep their defaults (rate 1, no commission, no invoice), and at rate 1 the currency
// amount equals the amount: 250 gives 250.
TFaturaTahsilatFisi Plain(const TTahsilatFisi &AFis) {
    TFaturaTahsilatFisi fis;
    static_cast<TTahsilatFisi &>(fis) = AFis;
    fis.DovizTutari = AFis.Tutar;
    return fis;
}

qint64 WriteHead(TConnection &AConn, const TFaturaTahsilatFisi &AFis) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AFis.Banka ? QStringLiteral("SP_BANKA_FIS_MAIN_INSERT;1")
                                   : QStringLiteral("SP_KASA_FIS_MAIN_INSERT;1"));
    // The parameter list belongs to the procedure named above, so the name is set first and the
    // values are assigned after this call.
    sp.Parameters.Refresh();
    sp.ParamByName(AFis.Banka ? QStringLiteral("@BANKAID") : QStringLiteral("@KASAID")) =
        AFis.HesapID;
    sp.ParamByName(QStringLiteral("@BELGEKODU")) = AFis.BelgeKodu;
    sp.ParamByName(QStringLiteral("@HAREKETTIPID")) = AFis.HareketTipID;
    sp.ParamByName(QStringLiteral("@BELGETARIHI")) = AFis.BelgeTarihi;
    SetOptional(sp, "@DOVIZID", AFis.DovizID);
    sp.ParamByName(QStringLiteral("@DOVIZKURU")) = Dec(AFis.DovizKuru);
    sp.ParamByName(QStringLiteral("@TOPLAMTUTAR")) = Dec(AFis.Tutar);
    sp.ParamByName(QStringLiteral("@TOPLAMTUTARYAZI")) = AFis.TutarYazi;
    sp.ParamByName(QStringLiteral("@ACIKLAMA")) = QString();
    sp.ExecProc();
    return sp.ReturnValue().toLongLong();
}

void WriteLine(TConnection &AConn, qint64 ABelgeID, const TFaturaTahsilatFisi &AFis) {
    TStoredProc sp(&AConn);
    sp.SetProcedureName(AFis.Banka ? QStringLiteral("SP_BANKA_FIS_DETAY_INSERT;1")
                                   : QStringLiteral("SP_KASA_FIS_DETAY_INSERT;1"));
    sp.Parameters.Refresh();
    // Commission and instalments are sent for a bank voucher only; on a cash voucher these fields
    // are ignored.
    if (AFis.Banka) {
        sp.ParamByName(QStringLiteral("@KOMISYONTUTARI")) = Dec(AFis.KomisyonTutari);
        sp.ParamByName(QStringLiteral("@KOMISYONORANI")) = Dec(AFis.KomisyonOrani);
        sp.ParamByName(QStringLiteral("@TAKSITSAYISI")) = AFis.TaksitSayisi;
    }
    sp.ParamByName(QStringLiteral("@BELGEID")) = ABelgeID;
    sp.ParamByName(QStringLiteral("@CARIID")) = AFis.CariID;
    SetOptional(sp, "@DOVIZID", AFis.DovizID);
    sp.ParamByName(QStringLiteral("@DOVIZKURU")) = Dec(AFis.DovizKuru);
    sp.ParamByName(QStringLiteral("@DOVIZTUTARI")) = Dec(AFis.DovizTutari);
    sp.ParamByName(QStringLiteral("@TUTAR")) = Dec(AFis.Tutar);
    sp.ParamByName(QStringLiteral("@ACIKLAMA")) = QString();
    SetOptional(sp, "@MASRAFMERKEZIID", AFis.MasrafMerkeziID);
    // A voucher that came through Plain has FaturaID 0, so its line names no invoice.
    SetOptional(sp, "@FATURAID", AFis.FaturaID);
    sp.ExecProc();
}
} // namespace

qint64 WriteTahsilatFisi(TConnection &AConn, const TTahsilatFisi &AFis) {
    return WriteHead(AConn, Plain(AFis));
}

// AFis must carry the same Banka as the head did, because the flag picks the procedure that
// receives ABelgeID.
void WriteTahsilatFisiDetay(TConnection &AConn, qint64 ABelgeID, const TTahsilatFisi &AFis) {
    WriteLine(AConn, ABelgeID, Plain(AFis));
}

// The two steps have a try block each so that the text tells which one failed. When the line is
// refused, the head is already written and goes only with the caller's rollback.
qint64 BookFaturaTahsilatFisi(TConnection &AConn, const TFaturaTahsilatFisi &AFis, int ARow) {
    qint64 belgeId = 0;
    try {
        belgeId = WriteHead(AConn, AFis);
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QString::number(ARow) + kHeaderFailed + e.Message);
    }
    try {
        WriteLine(AConn, belgeId, AFis);
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(QString::number(ARow) + kLineFailed + e.Message);
    }
    return belgeId;
}

void DeleteFaturaTahsilatFisleri(TConnection &AConn, qint64 AFaturaID) {
    // Sets, because an invoice can list the same voucher more than once and each is to be deleted
    // once. The kinds are kept apart since each has its own delete procedure.
    std::set<qint64> kasa, banka;
    {
        // The block ends the look-up before the first delete runs on the same connection.
        TStoredProc list(&AConn);
        list.SetProcedureName(QStringLiteral("SP_FATURA_ODEME_LISTESI;1"));
        list.Parameters.Refresh();
        list.ParamByName(QStringLiteral("@FATURAID")) = AFaturaID;
        try {
            list.Open();
        } catch (const EDatabaseError &e) {
            throw EDatabaseError(kKasaDeleteFailed + e.Message);
        }
        // The card vouchers bound to the invoice (3, 4) are not its collection's.
        for (; !list.Eof(); list.Next())
            if (const int tip = list.FieldByName(QStringLiteral("ISLEMTIPI")).AsInteger();
                tip == 1 || tip == 2)
                (tip == 1 ? kasa : banka)
                    .insert(list.FieldByName(QStringLiteral("BELGEID")).AsLargeInt());
    }
    // Cash vouchers go first, then bank ones; an empty set is passed over. The first refusal ends
    // the loop, and the vouchers already deleted depend on the caller's transaction.
    for (const auto &[ids, procedure, failure] :
         {std::tuple{&kasa, QStringLiteral("SP_KASA_FIS_MAIN_DELETE;1"), kKasaDeleteFailed},
          std::tuple{&banka, QStringLiteral("SP_BANKA_FIS_MAIN_DELETE;1"), kBankaDeleteFailed}})
        for (const qint64 id : *ids)
            try {
                TStoredProc sp(&AConn);
                sp.SetProcedureName(procedure);
                sp.Parameters.Refresh();
                sp.ParamByName(QStringLiteral("@ID")) = id;
                sp.ExecProc();
            } catch (const EDatabaseError &e) {
                throw EDatabaseError(failure + e.Message);
            }
}

QString TahsilatFisKodu(const QString &APrefix, const QDateTime &ANow, const QString &ATail) {
    // The order of day, month and year follows the regional short format, while the time is fixed:
    // 9:05:07 with the tail 12 ends the code in "_090507_12".
    QString date = ANow.date().toString(ShortDateFormat());
    date.remove(DateSeparator());
    QString time = ANow.time().toString(QStringLiteral("HHmmss"));
    return APrefix + date + QLatin1Char('_') + time + QLatin1Char('_') + ATail;
}
