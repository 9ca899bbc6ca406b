/*
 * Seeds the rows that boxes and banks refer to, then offers helpers to add those holders, to build
 * movements and to check balances. AddKasa, AddBanka and AddKart return the new ID, which a test
 * passes on to Row and ExpectBalance. Row only fills a record; posting it is left to the test. The
 * account type and the credit type are created at first need and remembered, so a test without
 * banks has no such rows.
 */
#pragma once
// A company database with what a cash box needs: the lira, a head-office
// branch with its warehouse, a plain box type and a register type.
#include "money/db/ParaHareketDatabase.h"
#include "tests/accounts/CariMainFixture.h"
#include "tests/accounts/DepoTestSupport.h"

#include <QDate>

class MoneyDb : public CariMainDb {
protected:
    void SetUp() override {
        CariMainDb::SetUp();
        // The branch has to exist first, because the warehouse takes its ID.
        merkezSube = AddSube(*conn, "M", true);
        merkezDepo = AddDepo(*conn, {"MD", merkezSube, true, true, "MERKEZ DEPO"});
        tipNormal = CallProc(*conn, "SP_KASA_TIP_INSERT;1", {{"@TIPADI", "NORMAL"}});
        tipPos = CallProc(*conn, "SP_KASA_TIP_INSERT;1",
                          {{"@TIPADI", "YAZARKASA"}, {"@ISPOS", true}, {"@POSTIPI", 2}});
    }

    // The text must be a valid decimal: the parse result is dereferenced without a check.
    static TDecimal D(const char *AText) { return *TDecimal::Parse(QLatin1String(AText)); }

    // An ADepo of 0 stands for the head office's warehouse from SetUp.
    qint64 AddKasa(const QString &AKodu, qint64 ATip, qint64 ADepo = 0) {
        return Exec(QStringLiteral("SP_KASA_MAIN_INSERT;1"),
                    {{QStringLiteral("@KASAKODU"), AKodu},
                     {QStringLiteral("@KASAADI"), AKodu + QStringLiteral(" NOLU KASA")},
                     {QStringLiteral("@DEPOID"), ADepo ? ADepo : merkezDepo},
                     {QStringLiteral("@DOVIZID"), dovizId},
                     {QStringLiteral("@TIPID"), ATip}});
    }

    qint64 AddBanka(const QString &AKodu) {
        // 0 means not created yet. The type is inserted once and shared by the later banks of the
        // same test; AddKart treats krediTip the same way.
        if (hesapTip == 0)
            hesapTip = CallProc(*conn, "SP_BANKA_HESAP_TIP_INSERT;1", {{"@TIPADI", "VADESİZ"}});
        return Exec(QStringLiteral("SP_BANKA_MAIN_INSERT;1"),
                    {{QStringLiteral("@BANKAKODU"), AKodu},
                     {QStringLiteral("@BANKAADI"), AKodu + QStringLiteral(" BANKASI")},
                     {QStringLiteral("@HESAPNO"), QStringLiteral("123")},
                     {QStringLiteral("@HESAPTIPID"), hesapTip},
                     {QStringLiteral("@DOVIZID"), dovizId}});
    }
    // The limit is given as text and bound as a decimal, so it does not pass through a
    // floating-point number.
    qint64 AddKart(qint64 ABanka, const QString &AKartNo, const char *ALimit, int AKesimGunu = 0) {
        if (krediTip == 0)
            krediTip = CallProc(*conn, "SP_BANKA_KREDI_TIP_INSERT;1", {{"@TIPADI", "BİREYSEL"}});
        return Exec(QStringLiteral("SP_BANKA_KREDI_KART_INSERT;1"),
                    {{QStringLiteral("@BANKAID"), ABanka},
                     {QStringLiteral("@KARTNO"), AKartNo},
                     {QStringLiteral("@KARTSAHIBI"), QStringLiteral("FİRMA")},
                     {QStringLiteral("@KREDITIPID"), krediTip},
                     {QStringLiteral("@KARTLIMITI"), QVariant::fromValue(D(ALimit))},
                     {QStringLiteral("@HESAPKESIMGUNU"), AKesimGunu}});
    }

    TParaHareketRow Row(qint64 AHesap, int ATip, qint64 ABelge, const QDate &ADay,
                        const char *ABorc, const char *AAlacak) {
        TParaHareketRow r;
        r.HesapID = AHesap;
        r.HareketTipID = ATip;
        r.BelgeID = ABelge;
        // The detail ID is derived from the document's but differs from it: document 3 gets detail
        // 30 and code B3, so a mix-up of the two IDs shows.
        r.DetayID = ABelge * 10;
        r.BelgeKodu = QStringLiteral("B%1").arg(ABelge);
        r.BelgeTarihi = QDateTime(ADay, QTime(9, 15));
        r.Borc = D(ABorc);
        r.Alacak = D(AAlacak);
        return r;
    }

    // The table and column names depend on the kind of account and are put into the SQL text,
    // because a placeholder can stand only for a value; the ID is bound. If no number can be read,
    // -999999 comes back, so the comparison fails instead of passing for a zero balance.
    TDecimal Stored(TParaHesap AKind, qint64 AID) {
        const TParaHesapTables &t = ParaHesapTables(AKind);
        return TDecimal::Parse(Column(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?")
                                          .arg(t.BalanceColumn, t.Holder),
                                      {AID})
                                   .value(0))
            .value_or(TDecimal(-999999));
    }
    // The stored balance is what the movements make it, and what the test expects.
    void ExpectBalance(TParaHesap AKind, qint64 AID, const char *AExpected) {
        // The two checks read different sources, the stored column and the movements. If only one
        // of them fails, that tells which side has drifted.
        EXPECT_EQ(Stored(AKind, AID).ToString(), D(AExpected).ToString());
        EXPECT_EQ(ParaBakiyeOfMovements(*conn, AKind, AID).ToString(), D(AExpected).ToString());
    }

    qint64 merkezSube = 0, merkezDepo = 0, tipNormal = 0, tipPos = 0, hesapTip = 0, krediTip = 0;
};
