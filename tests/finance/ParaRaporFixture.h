#pragma once
// The vouchers' fixture with what the money reports read: movements of the
// boxes and banks posted where the test puts them, card collections written
// through their voucher's procedures, and the rows of a report as short texts.
#include "core/db/DataSet.h"
#include "core/db/StoredProc.h"
#include "core/text/TextRoutines.h"
#include "tests/finance/FisFixture.h"
#include "tests/money/ProcCall.h"

#include <QDate>
#include <QDateTime>

class ParaRaporDb : public FisDb {
protected:
    // A movement of a box or a bank (ATip its document's type) on ADay.
    qint64 Move(TParaHesap AKind, qint64 AHolder, int ATip, const QDate &ADay, const char *ABorc,
                const char *AAlacak, const QVariant &AMasraf = QVariant(),
                const QTime &ATime = QTime(9, 15)) {
        TParaHareketRow r = Row(AHolder, ATip, ++belge, ADay, ABorc, AAlacak);
        r.BelgeTarihi = QDateTime(ADay, ATime);
        r.MasrafMerkeziID = AMasraf;
        r.DovizID = dovizId;
        r.DovizTutari = r.Borc + r.Alacak;
        return PostParaHareket(*conn, AKind, {r}).front();
    }

    // A card collection voucher of one line into the bank on ADay, through
    // its procedures; the line's bank movement.
    qint64 KartTahsilat(qint64 ABanka, const QDate &ADay, const char *ATutar,
                        TConnection *AConn = nullptr) {
        TConnection &c = AConn ? *AConn : *conn;
        TTransactionScope scope(c);
        const qint64 fis =
            Call(c, QStringLiteral("SP_BANKA_KREDI_KART_TAHSILAT_FIS_MAIN_INSERT;1"),
                 {{QStringLiteral("@CARIID"), cari1},
                  {QStringLiteral("@HAREKETTIPID"), 74},
                  {QStringLiteral("@BELGEKODU"), QStringLiteral("KT%1").arg(++belge)},
                  {QStringLiteral("@BELGETARIHI"), QDateTime(ADay, QTime(0, 0))},
                  {QStringLiteral("@MASRAFMERKEZIID"), masraf},
                  {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D(ATutar))}});
        const qint64 line =
            Call(c, QStringLiteral("SP_BANKA_KREDI_KART_TAHSILAT_FIS_DETAY_INSERT;1"),
                 {{QStringLiteral("@BELGEID"), fis},
                  {QStringLiteral("@BANKAID"), ABanka},
                  {QStringLiteral("@TOPLAMTUTAR"), QVariant::fromValue(D(ATutar))}});
        scope.Commit();
        lastKartFis = fis;
        return Column(QStringLiteral("SELECT BANKAHAREKETID FROM "
                                     "TBL_BANKA_KREDI_KART_TAHSILAT_FIS_DETAY WHERE ID = ?"),
                      {line})
            .value(0)
            .toLongLong();
    }

    TDataSet Rows(const QString &AProc, const TCariValues &AValues = {}) {
        return Open(AProc, AValues)->Data();
    }
    // Each row as "code|kind|debit|credit|balance" of a box or bank report.
    static QStringList Lines(const TDataSet &ARows, const char *ACode) {
        QStringList out;
        for (int r = 0; r < ARows.RecordCount(); ++r) {
            auto v = [&](const char *AField) { return ARows.Value(r, QLatin1String(AField)); };
            out << QStringList{v(ACode).AsString(), v("HAREKETACIKLAMA").AsString(),
                               FormatFloat(QStringLiteral("0.00"), v("BORC").AsDecimal()),
                               FormatFloat(QStringLiteral("0.00"), v("ALACAK").AsDecimal()),
                               FormatFloat(QStringLiteral("0.00"), v("BAKIYE").AsDecimal())}
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    static QDateTime Day(int AMonth, int ADay) { return QDateTime(QDate(2026, AMonth, ADay), {}); }

    qint64 belge = 0;
    qint64 lastKartFis = 0;
};
