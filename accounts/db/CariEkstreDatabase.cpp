/*
 * Answers two account reports: a statement for a period and the stored balance of one account. The
 * statement first sums what precedes the period, then walks the period's movements once, carrying
 * the running balance, the period totals and the weighted due date together, and last reads the
 * account's card for the letter row. Its sets go out in the order movements, document lines,
 * letter. The statement derives its balances from the movements, while the second report takes the
 * BAKIYE column of the account as it is stored.
 */
#include "accounts/db/CariHareketDatabase.h"
#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"

#include <QDate>
#include <QSqlQuery>
#include <cmath>

namespace {
using namespace OptionalJoin;
using ProcParams::P;
using ProcParams::Required;

// EkstreBody fills these by position in two places, the carried-forward row and the movement rows,
// so a column added or moved here has to be added or moved in both lists of values.
const QStringList kMovementColumns{QStringLiteral("ID"),
                                   QStringLiteral("BELGETARIHI"),
                                   QStringLiteral("VADETARIHI"),
                                   QStringLiteral("BELGEID"),
                                   QStringLiteral("BELGEKODU"),
                                   QStringLiteral("HAREKETTIPID"),
                                   QStringLiteral("HAREKETACIKLAMA"),
                                   QStringLiteral("ACIKLAMA"),
                                   QStringLiteral("BORC"),
                                   QStringLiteral("ALACAK"),
                                   QStringLiteral("BAKIYE"),
                                   QStringLiteral("MASRAFMERKEZI"),
                                   QStringLiteral("DEPOID"),
                                   QStringLiteral("DEPOADI")};
const QStringList kDetailColumns{QStringLiteral("ID"),          QStringLiteral("RTID"),
                                 QStringLiteral("ACIKLAMA"),    QStringLiteral("MIKTAR"),
                                 QStringLiteral("TUTAR"),       QStringLiteral("ORTFIYAT"),
                                 QStringLiteral("SATISFIYATI"), QStringLiteral("BIRIMFIYATI")};
const QStringList kLetterColumns{
    QStringLiteral("ILKTARIH"),       QStringLiteral("SONTARIH"),
    QStringLiteral("CARIKODU"),       QStringLiteral("CARIADI"),
    QStringLiteral("ADRES"),          QStringLiteral("IL"),
    QStringLiteral("ILCE"),           QStringLiteral("TELEFON"),
    QStringLiteral("ORTALAMAVADE"),   QStringLiteral("ORTALAMAVADEGUNU"),
    QStringLiteral("DONEMICIBORC"),   QStringLiteral("DONEMICIALACAK"),
    QStringLiteral("DONEMICIBAKIYE"), QStringLiteral("TOPLAMBORC"),
    QStringLiteral("TOPLAMALACAK"),   QStringLiteral("TOPLAMBAKIYE")};
const QStringList kBakiyeColumns{QStringLiteral("CARIID"), QStringLiteral("CARIKODU"),
                                 QStringLiteral("CARIADI"), QStringLiteral("BAKIYE")};

// Keeps the amount a TDecimal inside the variant instead of passing it through a double.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// The movements of the account from the given time, ordered as the running
// balance runs: a range of the (CARIID, BELGETARIHI) index. The cost centre
// narrows them when one is given.
QString PeriodSql(bool AMasraf) {
    // EkstreBody reads the result by number: 0 to 9 are the movement's own columns in this order,
    // 10 is the type's name, 11 the cost centre and 12 the warehouse. A new column belongs at the
    // end, or those numbers shift.
    return QStringLiteral("SELECT H.ID, H.BELGETARIHI, H.VADETARIHI, H.BELGEID, H.BELGEKODU, "
                          "H.HAREKETTIPID, H.ACIKLAMA, H.BORC, H.ALACAK, H.DEPOID, ") +
           ColumnOf(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("HAREKETACIKLAMA")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_MASRAF_MERKEZI"), QStringLiteral("MM"),
                    QStringLiteral("ACIKLAMA"), QStringLiteral("MASRAFMERKEZI")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"), QStringLiteral("DEPOADI"),
                    QStringLiteral("DEPOADI")) +
           QStringLiteral(" FROM TBL_CARI_HAREKET H") +
           JoinById(QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("HT"),
                    QStringLiteral("H.HAREKETTIPID")) +
           JoinById(QStringLiteral("TBL_MASRAF_MERKEZI"), QStringLiteral("MM"),
                    QStringLiteral("H.MASRAFMERKEZIID")) +
           JoinById(QStringLiteral("TBL_DEPO_MAIN"), QStringLiteral("D"),
                    QStringLiteral("H.DEPOID")) +
           QStringLiteral(" WHERE H.CARIID = ? AND H.BELGETARIHI >= ? AND H.BELGETARIHI < ?") +
           (AMasraf ? QStringLiteral(" AND H.MASRAFMERKEZIID = ?") : QString()) +
           QStringLiteral(" ORDER BY H.BELGETARIHI, H.ID");
}

// Gives one row even when nothing precedes the period: the count is then 0 and both sums are NULL.
// The cost centre filter has to match the one in PeriodSql, or the opening balance and the rows
// would speak of different movements.
QString BeforeSql(bool AMasraf) {
    return QStringLiteral("SELECT COUNT(*), SUM(BORC), SUM(ALACAK) FROM TBL_CARI_HAREKET "
                          "WHERE CARIID = ? AND BELGETARIHI < ?") +
           (AMasraf ? QStringLiteral(" AND MASRAFMERKEZIID = ?") : QString());
}

// The amount-weighted mean of one side's due dates (a movement without one
// falls due on its date) and of the days from each date to its due date.
class TVadeOrtalama {
public:
    void Add(const QDateTime &ABelge, const QVariant &AVade, const TDecimal &ATutar) {
        // Negative amounts are left out along with the zeros of the other side, so the weight can
        // only grow and is zero only while nothing has been counted.
        if (ATutar.IsZero() || ATutar.IsNegative() || !ABelge.isValid())
            return;
        const QDate belge = ABelge.date();
        // A due date that is present but not valid falls back to the document's day, so each
        // counted amount adds a term to both sums.
        const QDateTime vadeTime = AVade.isNull() ? ABelge : TField(AVade).AsDateTime();
        const QDate vade = vadeTime.isValid() ? vadeTime.date() : belge;
        fWeight += ATutar;
        // Julian day numbers make dates plain integers that can be weighted: 100 due on day 10 and
        // 300 due on day 20 give 7000 / 400 = 17.5, which becomes day 18.
        fDue += ATutar * TDecimal(vade.toJulianDay());
        fDays += ATutar * TDecimal(qint64(belge.daysTo(vade)));
    }
    // Both means rounded to a whole day, halves away from zero.
    QVariant Vade() const {
        // With no weight there is no mean date: the result is a null that still has the date type,
        // and Gun gives 0 days.
        if (fWeight.IsZero())
            return QVariant(QMetaType(QMetaType::QDateTime));
        return QDateTime(QDate::fromJulianDay(Mean(fDue).ToInt64()), QTime(0, 0));
    }
    int Gun() const { return fWeight.IsZero() ? 0 : int(Mean(fDays).ToInt64()); }

private:
    TDecimal Mean(const TDecimal &ASum) const {
        return TDecimal::Divide(ASum, fWeight, 0).value_or(TDecimal());
    }
    TDecimal fWeight, fDue, fDays;
};

// "SP_CARI_HESAP_EKSTRE_REPORT;1": the account's statement for the period in
// three sets. The movements start with one carried-forward row (no document
// code, so it counts in no footer) when anything came before the period; the
// running balance goes in the order of the rows. The document lines come
// with the documents that have lines. The letter row holds the period's and
// the overall figures (everything up to the last date) and the average due
// date of sales (@VADEORTTIP 1, the debits) or purchases (0, the credits).
// Price-difference invoices, which @SATINALMAONAYI may leave out, come with
// the invoices; until then the flag changes nothing.
void EkstreBody(TProcContext &ctx) {
    const qint64 cariId = ctx.Int64(QStringLiteral("@CARIID"));
    const QDate first = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    const QDateTime from(first, QTime(0, 0));
    // The range is half open: for a last date of 31 January the bound is 1 February 00:00, so
    // 23:59:59 on the 31st is in and midnight is out.
    const QDateTime until(last.addDays(1), QTime(0, 0)); // the whole last day
    const bool masraf = !ctx.IsNull(QStringLiteral("@MASRAFMERKEZIID"));
    // Any value other than 1 averages the credits, the default 0 among them.
    const bool satis = ctx.Int(QStringLiteral("@VADEORTTIP")) == 1;
    // The cost centre goes last because its placeholder is the last one in both statements;
    // without one, neither statement has the placeholder and the binds stay as given.
    auto binds = [&](std::vector<QVariant> ABinds) {
        if (masraf)
            ABinds.push_back(ctx.Int64(QStringLiteral("@MASRAFMERKEZIID")));
        return ABinds;
    };

    qint64 beforeCount = 0;
    TDecimal beforeBorc, beforeAlacak;
    {
        QSqlQuery &q = ctx.Conn.Exec(BeforeSql(masraf), binds({cariId, from}));
        if (q.next()) {
            beforeCount = q.value(0).toLongLong();
            beforeBorc = TField(q.value(1)).AsDecimal();
            beforeAlacak = TField(q.value(2)).AsDecimal();
        }
        q.finish();
    }

    TDataSet rows(kMovementColumns);
    // Debit minus credit, so the sign tells the side: -250 shows as ALACAK 250 with BAKIYE -250,
    // and 250 as BORC 250.
    TDecimal balance = beforeBorc - beforeAlacak;
    // The count decides, not the balance: earlier movements of 100 debit and 100 credit cancel out
    // and still get a carried-forward row of zero. The row's amounts are not added to the period
    // totals, which the loop below gathers from the movements alone.
    if (beforeCount > 0)
        rows.AddRow({0, from, QVariant(), QVariant(), QString(), 0, QStringLiteral("DEVİR"),
                     QStringLiteral("Önceki Dönemden Devir"),
                     Dec(balance.IsNegative() ? TDecimal() : balance),
                     Dec(balance.IsNegative() ? -balance : TDecimal()), Dec(balance), QVariant(),
                     QVariant(), QVariant()});
    TDecimal donemBorc, donemAlacak;
    TVadeOrtalama vade;
    {
        QSqlQuery &q = ctx.Conn.Exec(PeriodSql(masraf), binds({cariId, from, until}));
        while (q.next()) {
            const QDateTime belge = q.value(1).toDateTime();
            const TDecimal borc = TField(q.value(7)).AsDecimal();
            const TDecimal alacak = TField(q.value(8)).AsDecimal();
            donemBorc += borc;
            donemAlacak += alacak;
            // The balance shown in a row includes that row: from 100, a debit of 50 shows 150 and
            // a credit of 200 after it shows -50.
            balance += borc - alacak;
            vade.Add(belge, q.value(2), satis ? borc : alacak);
            // The select's order is not the set's: the type's name (10) goes before the movement's
            // own text (6), and the cost centre (11) before the warehouse's ID (9) and name (12).
            rows.AddRow({q.value(0), belge, q.value(2), q.value(3), q.value(4), q.value(5),
                         q.value(10), q.value(6), Dec(borc), Dec(alacak), Dec(balance), q.value(11),
                         q.value(9), q.value(12)});
        }
        q.finish();
    }
    ctx.AddResult(std::move(rows));
    // Sent with its columns and no rows, so that the letter stays the third set.
    ctx.AddResult(TDataSet(kDetailColumns));

    QVariant kodu, adi, adres, il, ilce, telefon;
    {
        // The first address is the account's own (the lowest ID, as the card shows it).
        QSqlQuery &q = ctx.Conn.Exec(
            QStringLiteral("SELECT C.CARIKODU, C.CARIADI, A.ADRES, A.IL, A.ILCE, A.TELEFON "
                           "FROM TBL_CARI_MAIN C LEFT JOIN TBL_CARI_ADRES A ON A.ID = "
                           "(SELECT MIN(A2.ID) FROM TBL_CARI_ADRES A2 WHERE A2.CARIID = C.ID) "
                           "WHERE C.ID = ?"),
            {cariId});
        // The left join keeps an account that has no address, with its code and name filled and
        // the rest null. When the account itself is not found, all six stay null and the letter
        // row is still added.
        if (q.next()) {
            kodu = q.value(0);
            adi = q.value(1);
            adres = q.value(2);
            il = q.value(3);
            ilce = q.value(4);
            telefon = q.value(5);
        }
        q.finish();
    }
    TDataSet letter(kLetterColumns);
    // The overall figures need no further query: what came before plus the period is everything up
    // to the last date. A debit of 1000 before and 200 within make 1200, under the same cost
    // centre filter.
    const TDecimal toplamBorc = beforeBorc + donemBorc;
    const TDecimal toplamAlacak = beforeAlacak + donemAlacak;
    letter.AddRow({QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(0, 0)), kodu, adi, adres,
                   il, ilce, telefon, vade.Vade(), vade.Gun(), Dec(donemBorc), Dec(donemAlacak),
                   Dec(donemBorc - donemAlacak), Dec(toplamBorc), Dec(toplamAlacak),
                   Dec(toplamBorc - toplamAlacak)});
    ctx.AddResult(std::move(letter));
}

// "SP_CARI_BAKIYE_REPORT": the balance the ledger keeps for one account.
void BakiyeBody(TProcContext &ctx) {
    TDataSet set(kBakiyeColumns);
    QSqlQuery &q = ctx.Conn.Exec(
        QStringLiteral("SELECT ID, CARIKODU, CARIADI, BAKIYE FROM TBL_CARI_MAIN WHERE ID = ?"),
        {ctx.Int64(QStringLiteral("@CARIID"))});
    // An unknown account gives the columns without a row.
    while (q.next())
        set.AddRow({q.value(0), q.value(1), q.value(2), Dec(TField(q.value(3)).AsDecimal())});
    q.finish();
    ctx.AddResult(std::move(set));
}
} // namespace

void RegisterCariEkstreDatabase() {
    if (!FirstRegistration(&RegisterCariEkstreDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    // A null @MASRAFMERKEZIID means that the cost centre does not narrow the statement, which is
    // why it is not Required.
    cat.Register(TProcDef{
        QStringLiteral("SP_CARI_HESAP_EKSTRE_REPORT"),
        {Required("@CARIID", TParamType::Integer), P("@MASRAFMERKEZIID", TParamType::Integer),
         Required("@ILKTARIH", TParamType::DateTime), Required("@SONTARIH", TParamType::DateTime),
         P("@VADEORTTIP", TParamType::Integer, 0),
         P("@SATINALMAONAYI", TParamType::Boolean, false)},
        EkstreBody,
        true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_BAKIYE_REPORT"),
                          {Required("@CARIID", TParamType::Integer)},
                          BakiyeBody,
                          true});
}
