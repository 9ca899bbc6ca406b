// The balance reports over the account ledger: "SP_CARI_BORC_ALACAK_REPORT",
// "SP_CARI_KREDI_RISK_LIMIT_REPORT;1", "SP_CARI_AYLIK_BAKIYE_REPORT;1", and
// "SP_CARI_MAIN_PHONE_LIST;1" that the debt reminders read, and
// "SP_CARI_MAIN_PHONE_FIND" that finds the account of a caller's number.
#include "accounts/db/CariRaporDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbDates.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/Regional.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
using ProcParams::P;

// What the procedures read of the ledger, per account.
struct TSums {
    TDecimal Borc, Alacak;
};

// A comma list of account IDs ("12,15,31"), in its order; an ID given twice
// counts once. An empty list is all accounts.
QList<qint64> IdList(const TProcContext &ctx, const QString &AName) {
    QList<qint64> ids;
    QSet<qint64> seen;
    if (ctx.IsNull(AName))
        return ids;
    for (const qint64 id : SplitIdList(ctx.Str(AName), QStringLiteral("Geçersiz cari: %1")))
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    return ids;
}

// Lists longer than this are not sent as one IN list (the databases bound the
// number of values of a statement); the accounts are picked in C++ instead.
constexpr int kInListLimit = 500;

// " AND <AColumn> IN (?, ...)" for a short list, "" for an empty or a long one.
QString InList(const QString &AColumn, const QList<qint64> &AIds, std::vector<QVariant> &ABinds) {
    if (AIds.isEmpty() || AIds.size() > kInListLimit)
        return QString();
    QStringList marks;
    for (qint64 id : AIds) {
        marks << QStringLiteral("?");
        ABinds.emplace_back(id);
    }
    return QStringLiteral(" AND ") + AColumn + QStringLiteral(" IN (") +
           marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The group column as the group-type choice names it: the account's group
// (0) or its value of special code n (1 to 10).
struct TGroupColumn {
    QString Column;
    QString Joins;
};
TGroupColumn GroupColumn(int AGrupTipi, const QString &AAs) {
    if (AGrupTipi >= 1 && AGrupTipi <= 10)
        return {QStringLiteral("GZ.OZELKOD AS ") + AAs,
                QStringLiteral(" LEFT JOIN TBL_CARI_OZEL_KOD GK ON GK.CARIID = C.ID"
                               " LEFT JOIN TBL_OZEL_KOD_CARI GZ ON GZ.ID = GK.OZELKODID%1")
                    .arg(AGrupTipi)};
    return {QStringLiteral("G.GRUPADI AS ") + AAs,
            QStringLiteral(" LEFT JOIN TBL_CARI_GRUP G ON G.ID = C.GRUPID")};
}

int IntOr(const TProcContext &ctx, const QString &AName, int ADefault) {
    return ctx.IsNull(AName) ? ADefault : ctx.Int(AName);
}

TDecimal DecimalOf(const QVariant &AValue) {
    return TField(AValue).AsDecimal();
}

QString DateText(const QDate &ADate) {
    return ADate.isValid() ? ADate.toString(ShortDateFormat()) : QString();
}

// The first moment after the last day of a period (the whole last day counts);
// null for no last day.
QVariant EndOf(const TProcContext &ctx, const QString &AName) {
    if (ctx.IsNull(AName))
        return QVariant();
    return QDateTime(TField(ctx.Param(AName)).AsDateTime().date().addDays(1), QTime(0, 0));
}

QVariant StartOf(const TProcContext &ctx, const QString &AName) {
    if (ctx.IsNull(AName))
        return QVariant();
    return QDateTime(TField(ctx.Param(AName)).AsDateTime().date(), QTime(0, 0));
}

// A due date as days after 1 January 2000, as each database counts them.
// The whole days from 1 January 2000 to a movement's due date (its date
// when it has none).
QString DueDaysSql(TProvider AProvider) {
    if (AProvider == TProvider::PostgreSQL)
        return QStringLiteral("(CAST(COALESCE(H.VADETARIHI, H.BELGETARIHI) AS DATE) - "
                              "DATE '2000-01-01')");
    return QStringLiteral("CAST(julianday(date(COALESCE(H.VADETARIHI, H.BELGETARIHI))) - "
                          "julianday('2000-01-01') AS INTEGER)");
}

// Collections: cash, bank, credit card and instalment collections, cheques
// and notes taken from the account.
const char *const kTahsilatTipleri = "12, 14, 21, 38, 60, 72, 74, 77";

// Sales invoices, of the counter and in instalments.
const char *const kSatisTipleri = "2, 36, 75";

// ------------------------------------------------------------------ debit/credit

struct TBorcAlacak {
    TDecimal DevirBorc, DevirAlacak, Borc, Alacak;
    qint64 BelgeAdedi = 0;
    QVariant SonTahsilat;
    // The due-date side's amounts and their sum weighted by the due day.
    TDecimal VadeAgirlik, VadeGun;
};

QHash<qint64, TBorcAlacak> BorcAlacakSums(TProcContext &ctx, const QVariant &AFrom,
                                          const QVariant &AUntil, bool ASatis) {
    const TProvider provider = ctx.Conn.Provider();
    // The side whose due dates are averaged: credits for purchases, debits for sales.
    const QString side = ASatis ? QStringLiteral("H.BORC") : QStringLiteral("H.ALACAK");
    const QString inPeriod =
        AFrom.isNull() ? QStringLiteral("1 = 1") : QStringLiteral("H.BELGETARIHI >= ?");
    const QString before =
        AFrom.isNull() ? QStringLiteral("1 = 0") : QStringLiteral("H.BELGETARIHI < ?");
    QString sql = QStringLiteral("SELECT H.CARIID, "
                                 "SUM(CASE WHEN %1 THEN H.BORC END) AS DEVIRBORC, "
                                 "SUM(CASE WHEN %1 THEN H.ALACAK END) AS DEVIRALACAK, "
                                 "SUM(CASE WHEN %2 THEN H.BORC END) AS BORC, "
                                 "SUM(CASE WHEN %2 THEN H.ALACAK END) AS ALACAK, "
                                 "SUM(CASE WHEN %2 THEN 1 ELSE 0 END) AS BELGEADEDI, "
                                 "MAX(CASE WHEN H.HAREKETTIPID IN (%3) THEN H.BELGETARIHI END) "
                                 "AS SONTAHSILAT "
                                 "FROM TBL_CARI_HAREKET H WHERE 1 = 1")
                      .arg(before, inPeriod, QLatin1String(kTahsilatTipleri));
    // The due-date side summed per due day, weighted exactly below.
    QString dueSql = QStringLiteral("SELECT H.CARIID, %1 AS GUN, SUM(CASE WHEN %2 THEN %3 END) "
                                    "FROM TBL_CARI_HAREKET H WHERE 1 = 1")
                         .arg(DueDaysSql(provider), inPeriod, side);
    std::vector<QVariant> binds, dueBinds;
    for (int i = 0; i < 2 && !AFrom.isNull(); ++i)
        binds.push_back(AFrom);
    for (int i = 0; i < 3 && !AFrom.isNull(); ++i)
        binds.push_back(AFrom);
    if (!AFrom.isNull())
        dueBinds.push_back(AFrom);
    QString where;
    std::vector<QVariant> whereBinds;
    if (!AUntil.isNull()) {
        where += QStringLiteral(" AND H.BELGETARIHI < ?");
        whereBinds.push_back(AUntil);
    }
    if (!ctx.IsNull(QStringLiteral("@CARIID"))) {
        where += QStringLiteral(" AND H.CARIID = ?");
        whereBinds.emplace_back(ctx.Int64(QStringLiteral("@CARIID")));
    }
    binds.insert(binds.end(), whereBinds.begin(), whereBinds.end());
    dueBinds.insert(dueBinds.end(), whereBinds.begin(), whereBinds.end());
    const TDataSet rows =
        QueryToDataSet(ctx.Conn, sql + where + QStringLiteral(" GROUP BY H.CARIID"), binds);
    QHash<qint64, TBorcAlacak> sums;
    sums.reserve(rows.RecordCount());
    for (int i = 0; i < rows.RecordCount(); ++i) {
        const std::vector<QVariant> &r = rows.Row(i);
        TBorcAlacak &s = sums[TField(r[0]).AsLargeInt()];
        s.DevirBorc = DecimalOf(r[1]);
        s.DevirAlacak = DecimalOf(r[2]);
        s.Borc = DecimalOf(r[3]);
        s.Alacak = DecimalOf(r[4]);
        s.BelgeAdedi = TField(r[5]).AsLargeInt();
        s.SonTahsilat = r[6];
    }
    const TDataSet due = QueryToDataSet(
        ctx.Conn, dueSql + where + QStringLiteral(" GROUP BY H.CARIID, ") + DueDaysSql(provider),
        dueBinds);
    for (int i = 0; i < due.RecordCount(); ++i) {
        const std::vector<QVariant> &r = due.Row(i);
        if (TField(r[2]).IsNull())
            continue;
        TBorcAlacak &s = sums[TField(r[0]).AsLargeInt()];
        const TDecimal amount = DecimalOf(r[2]);
        s.VadeAgirlik += amount;
        s.VadeGun += amount * TDecimal(TField(r[1]).AsLargeInt());
    }
    return sums;
}

const QStringList kBorcAlacakColumns{QStringLiteral("CARIID"),
                                     QStringLiteral("CARIKODU"),
                                     QStringLiteral("CARIADI"),
                                     QStringLiteral("CARITIPI"),
                                     QStringLiteral("GRUPTIPI"),
                                     QStringLiteral("VERGIDAIRESI"),
                                     QStringLiteral("VERGINO"),
                                     QStringLiteral("DEVIRBAKIYE"),
                                     QStringLiteral("BORC"),
                                     QStringLiteral("ALACAK"),
                                     QStringLiteral("FARK"),
                                     QStringLiteral("SONTARIHTEKIBAKIYE"),
                                     QStringLiteral("BAKIYE"),
                                     QStringLiteral("BELGEADEDI"),
                                     QStringLiteral("ORTVADE"),
                                     QStringLiteral("ODEMEGUNU"),
                                     QStringLiteral("SONTAHSILATTARIHI"),
                                     QStringLiteral("TELEFON"),
                                     QStringLiteral("ADRES")};

// The account's first address (the one the card shows first).
QString FirstAddressSql(const char *AColumn) {
    return QStringLiteral("(SELECT A.%1 FROM TBL_CARI_ADRES A WHERE A.CARIID = C.ID "
                          "ORDER BY A.ID LIMIT 1)")
        .arg(QLatin1String(AColumn));
}

// " AND ..." for the optional group or special-code value of the criteria.
QString GrupOzelKodFilter(const TProcContext &ctx, std::vector<QVariant> &ABinds) {
    if (ctx.IsNull(QStringLiteral("@GRUPOZELKODID")))
        return QString();
    const int no = IntOr(ctx, QStringLiteral("@GRUPOZELKODNO"), 0);
    ABinds.emplace_back(ctx.Int64(QStringLiteral("@GRUPOZELKODID")));
    if (no >= 1 && no <= 10)
        return QStringLiteral(" AND C.ID IN (SELECT OK.CARIID FROM TBL_CARI_OZEL_KOD OK "
                              "WHERE OK.OZELKODID%1 = ?)")
            .arg(no);
    return QStringLiteral(" AND C.GRUPID = ?");
}

// One row per account of the criteria, by account code: the balance carried
// into the period, the period's debits and credits, the balance at its last
// day and today's. An amount range applies to the kind the criteria name
// (1 debit, 2 credit, 3 today's balance, 4 difference; 0 none).
void BorcAlacakBody(TProcContext &ctx) {
    const QVariant from = StartOf(ctx, QStringLiteral("@ILKTARIH"));
    const QVariant until = EndOf(ctx, QStringLiteral("@SONTARIH"));
    const bool satis = IntOr(ctx, QStringLiteral("@VADEORTTIP"), 0) == 1;
    const QHash<qint64, TBorcAlacak> sums = BorcAlacakSums(ctx, from, until, satis);

    const TGroupColumn group =
        GroupColumn(IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0), QStringLiteral("GRUPTIPI"));
    std::vector<QVariant> binds;
    QString sql =
        QStringLiteral("SELECT C.ID, C.CARIKODU, C.CARIADI, T.ACIKLAMA AS CARITIPI, ") +
        group.Column + QStringLiteral(", C.VERGIDAIRESI, C.VERGINO, C.BAKIYE, C.ODEMEGUNU, ") +
        FirstAddressSql("TELEFON") + QStringLiteral(" AS TELEFON, ") + FirstAddressSql("ADRES") +
        QStringLiteral(" AS ADRES FROM TBL_CARI_MAIN C "
                       "LEFT JOIN TBL_CARI_TIP T ON T.ID = C.TIPID") +
        group.Joins + QStringLiteral(" WHERE 1 = 1");
    if (!ctx.IsNull(QStringLiteral("@CARIID"))) {
        sql += QStringLiteral(" AND C.ID = ?");
        binds.emplace_back(ctx.Int64(QStringLiteral("@CARIID")));
    }
    sql += GrupOzelKodFilter(ctx, binds);
    const TDataSet accounts =
        QueryToDataSet(ctx.Conn, sql + QStringLiteral(" ORDER BY C.CARIKODU, C.ID"), binds);

    const int tutarTip = IntOr(ctx, QStringLiteral("@TUTARTIP"), 0);
    const TDecimal low = ctx.Decimal(QStringLiteral("@ILKTUTAR"));
    const TDecimal high = ctx.Decimal(QStringLiteral("@SONTUTAR"));
    TDataSet result(kBorcAlacakColumns);
    const TBorcAlacak none;
    for (int i = 0; i < accounts.RecordCount(); ++i) {
        const std::vector<QVariant> &a = accounts.Row(i);
        const qint64 id = TField(a[0]).AsLargeInt();
        const auto found = sums.constFind(id);
        const TBorcAlacak &s = found == sums.constEnd() ? none : *found;
        const TDecimal devir = s.DevirBorc - s.DevirAlacak;
        const TDecimal fark = s.Borc - s.Alacak;
        const TDecimal bakiye = DecimalOf(a[7]);
        if (tutarTip >= 1 && tutarTip <= 4) {
            const TDecimal &amount = tutarTip == 1   ? s.Borc
                                     : tutarTip == 2 ? s.Alacak
                                     : tutarTip == 3 ? bakiye
                                                     : fark;
            if (amount < low || high < amount)
                continue;
        }
        QString ortVade;
        if (const auto day = s.VadeAgirlik.IsZero() ? std::nullopt
                                                    : TDecimal::Divide(s.VadeGun, s.VadeAgirlik, 0))
            ortVade = DateText(QDate(2000, 1, 1).addDays(day->ToInt64()));
        result.AddRow({id, a[1], a[2], a[3], a[4], a[5], a[6], QVariant::fromValue(devir),
                       QVariant::fromValue(s.Borc), QVariant::fromValue(s.Alacak),
                       QVariant::fromValue(fark), QVariant::fromValue(devir + fark),
                       QVariant::fromValue(bakiye), s.BelgeAdedi, ortVade, TField(a[8]).AsString(),
                       DateText(TField(s.SonTahsilat).AsDateTime().date()), a[9], a[10]});
    }
    ctx.AddResult(std::move(result));
}

// ------------------------------------------------------------------ phones

// The phone text of each account of the list that has one, in the list's
// order, one row per account: its first address's.
void PhoneListBody(TProcContext &ctx) {
    const QList<qint64> ids = IdList(ctx, QStringLiteral("@CARIIDS"));
    TDataSet result(QStringList{QStringLiteral("CARIID"), QStringLiteral("TELEFON")});
    QHash<qint64, QString> phones;
    for (qsizetype at = 0; at < ids.size(); at += kInListLimit) {
        std::vector<QVariant> binds;
        const QString in = InList(QStringLiteral("A.CARIID"), ids.mid(at, kInListLimit), binds);
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT A.CARIID, A.TELEFON FROM TBL_CARI_ADRES A WHERE 1 = 1") + in +
                QStringLiteral(" ORDER BY A.CARIID, A.ID"),
            binds);
        for (int i = 0; i < rows.RecordCount(); ++i) {
            const qint64 id = rows.Value(i, QStringLiteral("CARIID")).AsLargeInt();
            if (!phones.contains(id))
                phones.insert(id, rows.Value(i, QStringLiteral("TELEFON")).AsString());
        }
    }
    for (qint64 id : ids) {
        const QString phone = phones.value(id);
        if (!phone.trimmed().isEmpty())
            result.AddRow({id, phone});
    }
    ctx.AddResult(std::move(result));
}

// ------------------------------------------------------------------ accounts of a list

// The accounts of the criteria with their group column, by account code; with
// AIds only those.
TDataSet ListedAccounts(TProcContext &ctx, const QString &AGroupAs, const QList<qint64> &AIds,
                        const QString &AExtraColumns) {
    const TGroupColumn group = GroupColumn(IntOr(ctx, QStringLiteral("@GRUPTIPI"), 0), AGroupAs);
    std::vector<QVariant> binds;
    const QString sql =
        QStringLiteral("SELECT C.ID, C.CARIKODU, C.CARIADI, ") + group.Column + AExtraColumns +
        QStringLiteral(" FROM TBL_CARI_MAIN C") + group.Joins + QStringLiteral(" WHERE 1 = 1") +
        InList(QStringLiteral("C.ID"), AIds, binds) + QStringLiteral(" ORDER BY C.CARIKODU, C.ID");
    TDataSet all = QueryToDataSet(ctx.Conn, sql, binds);
    if (AIds.size() <= kInListLimit)
        return all;
    const QSet<qint64> wanted(AIds.begin(), AIds.end());
    TDataSet picked(all.Columns());
    for (int i = 0; i < all.RecordCount(); ++i)
        if (wanted.contains(TField(all.Row(i)[0]).AsLargeInt()))
            picked.AddRow(all.Row(i));
    return picked;
}

// ------------------------------------------------------------------ limits

const QStringList kLimitColumns{QStringLiteral("CARIID"),
                                QStringLiteral("CARIKODU"),
                                QStringLiteral("CARIADI"),
                                QStringLiteral("GRUPTIPI"),
                                QStringLiteral("BORC"),
                                QStringLiteral("ALACAK"),
                                QStringLiteral("BAKIYE"),
                                QStringLiteral("IRSALIYELIBAKIYE"),
                                QStringLiteral("KREDILIMITI"),
                                QStringLiteral("RISKLIMITI"),
                                QStringLiteral("CEKGIRISTUTARI"),
                                QStringLiteral("KULLANILABILIRKREDILIMITI"),
                                QStringLiteral("KULLANILABILIRRISKLIMITI")};

// The accounts' debits, credits and balances beside their limits. The credit
// limit is used by the balance with the waybills not yet invoiced, the risk
// limit by that and the cheques taken from the account that are not yet
// cashed. Waybills and cheques post nothing to the account ledger yet, so
// both add nothing until their subsystems come.
void LimitBody(TProcContext &ctx) {
    const QList<qint64> ids = IdList(ctx, QStringLiteral("@CARIIDS"));
    const bool hideZero = ctx.IsNull(QStringLiteral("@ISSIFIRBAKIYE"))
                              ? true
                              : ctx.Bool(QStringLiteral("@ISSIFIRBAKIYE"));
    std::vector<QVariant> binds;
    const TDataSet rows = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT H.CARIID, SUM(H.BORC) AS BORC, SUM(H.ALACAK) AS ALACAK "
                       "FROM TBL_CARI_HAREKET H WHERE 1 = 1") +
            InList(QStringLiteral("H.CARIID"), ids, binds) + QStringLiteral(" GROUP BY H.CARIID"),
        binds);
    QHash<qint64, TSums> sums;
    for (int i = 0; i < rows.RecordCount(); ++i)
        sums.insert(TField(rows.Row(i)[0]).AsLargeInt(),
                    {DecimalOf(rows.Row(i)[1]), DecimalOf(rows.Row(i)[2])});

    const TDataSet accounts = ListedAccounts(ctx, QStringLiteral("GRUPTIPI"), ids,
                                             QStringLiteral(", C.BAKIYE, C.KREDILIMITI, "
                                                            "C.RISKLIMITI"));
    TDataSet result(kLimitColumns);
    for (int i = 0; i < accounts.RecordCount(); ++i) {
        const std::vector<QVariant> &a = accounts.Row(i);
        const qint64 id = TField(a[0]).AsLargeInt();
        const TDecimal bakiye = DecimalOf(a[4]);
        if (hideZero && bakiye.IsZero())
            continue;
        const TSums s = sums.value(id);
        const TDecimal irsaliyeli = bakiye;
        const TDecimal cekGiris;
        const TDecimal kredi = DecimalOf(a[5]);
        const TDecimal risk = DecimalOf(a[6]);
        result.AddRow({id, a[1], a[2], a[3], QVariant::fromValue(s.Borc),
                       QVariant::fromValue(s.Alacak), QVariant::fromValue(bakiye),
                       QVariant::fromValue(irsaliyeli), QVariant::fromValue(kredi),
                       QVariant::fromValue(risk), QVariant::fromValue(cekGiris),
                       QVariant::fromValue(kredi - irsaliyeli),
                       QVariant::fromValue(risk - irsaliyeli - cekGiris)});
    }
    ctx.AddResult(std::move(result));
}

// ------------------------------------------------------------------ months

QStringList MonthlyColumns() {
    QStringList columns{QStringLiteral("ID"), QStringLiteral("CARIKODU"), QStringLiteral("CARIADI"),
                        QStringLiteral("GRUPADI"), QStringLiteral("ONCEKIBAKIYE")};
    for (int m = 1; m <= 12; ++m)
        columns << QStringLiteral("AYYIL%1").arg(m);
    columns << QStringLiteral("TOPLAM");
    return columns;
}

// One row per account: the balance before the last twelve months (the current
// one of the database's clock included), each month's net movement (debit
// minus credit; movements dated later count to the current month) and their
// total, so that the balance before and the total make today's balance. With
// "only sales" every figure counts the sales invoices alone.
void MonthlyBody(TProcContext &ctx) {
    const QList<qint64> ids = IdList(ctx, QStringLiteral("@CARIIDS"));
    const bool satis =
        !ctx.IsNull(QStringLiteral("@ISSATIS")) && ctx.Bool(QStringLiteral("@ISSATIS"));
    const QDate first = FirstDayOfMonthBefore(ctx.Conn, 11);
    QStringList sums;
    std::vector<QVariant> binds;
    const QString net = QStringLiteral("DECIMAL_SUB(H.BORC, H.ALACAK)");
    sums << QStringLiteral("SUM(CASE WHEN H.BELGETARIHI < ? THEN %1 END)").arg(net);
    binds.emplace_back(first.startOfDay());
    for (int m = 0; m < 11; ++m) {
        sums << QStringLiteral(
                    "SUM(CASE WHEN H.BELGETARIHI >= ? AND H.BELGETARIHI < ? THEN %1 END)")
                    .arg(net);
        binds.emplace_back(first.addMonths(m).startOfDay());
        binds.emplace_back(first.addMonths(m + 1).startOfDay());
    }
    sums << QStringLiteral("SUM(CASE WHEN H.BELGETARIHI >= ? THEN %1 END)").arg(net);
    binds.emplace_back(first.addMonths(11).startOfDay());
    QString sql = QStringLiteral("SELECT H.CARIID, ") + sums.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM TBL_CARI_HAREKET H WHERE 1 = 1");
    if (satis)
        sql += QStringLiteral(" AND H.HAREKETTIPID IN (%1)").arg(QLatin1String(kSatisTipleri));
    sql += InList(QStringLiteral("H.CARIID"), ids, binds);
    const TDataSet rows =
        QueryToDataSet(ctx.Conn, sql + QStringLiteral(" GROUP BY H.CARIID"), binds);
    QHash<qint64, int> rowOf;
    for (int i = 0; i < rows.RecordCount(); ++i)
        rowOf.insert(TField(rows.Row(i)[0]).AsLargeInt(), i);

    const TDataSet accounts = ListedAccounts(ctx, QStringLiteral("GRUPADI"), ids, QString());
    TDataSet result(MonthlyColumns());
    for (int i = 0; i < accounts.RecordCount(); ++i) {
        const std::vector<QVariant> &a = accounts.Row(i);
        const int at = rowOf.value(TField(a[0]).AsLargeInt(), -1);
        std::vector<QVariant> &r = result.AppendRow();
        for (int c = 0; c < 4; ++c)
            r[size_t(c)] = a[size_t(c)];
        TDecimal total;
        for (int c = 0; c <= 12; ++c) {
            const TDecimal value = at < 0 ? TDecimal() : DecimalOf(rows.Row(at)[size_t(c + 1)]);
            if (c > 0)
                total += value;
            r[size_t(4 + c)] = QVariant::fromValue(value);
        }
        r[17] = QVariant::fromValue(total);
    }
    ctx.AddResult(std::move(result));
}

// The digits a phone number is compared by: the trunk "0"s and the country
// code 90 in front of a national number dropped, so that "0 (212) 345 67 89",
// "+90 212 345 6789" and "2123456789" are one number.
QString PhoneDigits(const QString &AText) {
    QString digits;
    for (const QChar c : AText)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    const auto dropZeros = [&digits] {
        qsizetype n = 0;
        while (n < digits.size() && digits[n] == QLatin1Char('0'))
            ++n;
        digits.remove(0, n);
    };
    dropZeros();
    if (digits.size() > 10 && digits.startsWith(QLatin1String("90"))) {
        digits.remove(0, 2);
        dropZeros();
    }
    return digits;
}

// Whether a phone field holds the number: as its whole text, or as one of
// the numbers it lists ("-", "/", "," or ";" between them; a number written
// with dashes inside is still the whole text).
bool HoldsPhone(const QString &AText, const QString &ADigits) {
    static const QRegularExpression separators(QStringLiteral("[-/,;]"));
    if (PhoneDigits(AText) == ADigits)
        return true;
    for (const QString &part : AText.split(separators, Qt::SkipEmptyParts))
        if (PhoneDigits(part) == ADigits)
            return true;
    return false;
}

// The accounts whose phone is the number, by the lowest account ID first:
// the phones of their addresses, of their contact people and the home and
// mobile phones of their identity page. The database narrows the fields to
// those whose digits hold the number (the writing's blanks, dashes,
// brackets, dots, slashes and "+" left out); each is then compared as a
// number.
void PhoneFindBody(TProcContext &ctx) {
    TDataSet result(QStringList{QStringLiteral("CARIID"), QStringLiteral("CARIKODU"),
                                QStringLiteral("CARIADI"), QStringLiteral("BAKIYE")});
    const QString digits = PhoneDigits(ctx.Str(QStringLiteral("@TELEFON")));
    if (digits.isEmpty()) {
        ctx.AddResult(std::move(result));
        return;
    }
    const struct {
        const char *Table;
        const char *Column;
    } fields[] = {{"TBL_CARI_ADRES", "TELEFON"},
                  {"TBL_CARI_YETKILI", "TELEFON"},
                  {"TBL_CARI_KIMLIK", "TELEFON"},
                  {"TBL_CARI_KIMLIK", "EVADRESCEPTELEFONU"}};
    QSet<qint64> found;
    for (const auto &f : fields) {
        QString bare = QLatin1String(f.Column);
        for (const char *sign : {" ", "-", "(", ")", "+", ".", "/"})
            bare = QStringLiteral("REPLACE(%1, '%2', '')").arg(bare, QLatin1String(sign));
        const TDataSet rows =
            QueryToDataSet(ctx.Conn,
                           QStringLiteral("SELECT CARIID, %1 AS TELEFON FROM %2 WHERE %3 LIKE ?")
                               .arg(QLatin1String(f.Column), QLatin1String(f.Table), bare),
                           {QStringLiteral("%") + digits + QStringLiteral("%")});
        for (int i = 0; i < rows.RecordCount(); ++i)
            if (HoldsPhone(rows.Value(i, QStringLiteral("TELEFON")).AsString(), digits))
                found.insert(rows.Value(i, QStringLiteral("CARIID")).AsLargeInt());
    }
    QList<qint64> ids(found.begin(), found.end());
    std::sort(ids.begin(), ids.end());
    for (qsizetype at = 0; at < ids.size(); at += kInListLimit) {
        std::vector<QVariant> binds;
        const QString in = InList(QStringLiteral("ID"), ids.mid(at, kInListLimit), binds);
        const TDataSet rows = QueryToDataSet(
            ctx.Conn,
            QStringLiteral("SELECT ID, CARIKODU, CARIADI, BAKIYE FROM TBL_CARI_MAIN WHERE 1 = 1") +
                in + QStringLiteral(" ORDER BY ID"),
            binds);
        for (int i = 0; i < rows.RecordCount(); ++i)
            result.AddRow({rows.Value(i, QStringLiteral("ID")).Value(),
                           rows.Value(i, QStringLiteral("CARIKODU")).Value(),
                           rows.Value(i, QStringLiteral("CARIADI")).Value(),
                           rows.Value(i, QStringLiteral("BAKIYE")).Value()});
    }
    ctx.AddResult(std::move(result));
}
} // namespace

void RegisterCariBakiyeRaporDatabase() {
    if (!FirstRegistration(&RegisterCariBakiyeRaporDatabase))
        return;
    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(
        TProcDef{QStringLiteral("SP_CARI_BORC_ALACAK_REPORT"),
                 {P("@CARIID", TParamType::Integer), P("@GRUPOZELKODNO", TParamType::Integer, 0),
                  P("@GRUPOZELKODID", TParamType::Integer), P("@ILKTARIH", TParamType::DateTime),
                  P("@SONTARIH", TParamType::DateTime), P("@TUTARTIP", TParamType::Integer, 0),
                  P("@ILKTUTAR", TParamType::Decimal, 0), P("@SONTUTAR", TParamType::Decimal, 0),
                  P("@GRUPTIPI", TParamType::Integer, 0), P("@VADEORTTIP", TParamType::Integer, 0)},
                 BorcAlacakBody,
                 true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_KREDI_RISK_LIMIT_REPORT"),
                          {P("@GRUPTIPI", TParamType::Integer, 0),
                           P("@ISSIFIRBAKIYE", TParamType::Boolean, true),
                           P("@CARIIDS", TParamType::String, QString())},
                          LimitBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_AYLIK_BAKIYE_REPORT"),
                          {P("@GRUPTIPI", TParamType::Integer, 0),
                           P("@CARIIDS", TParamType::String, QString()),
                           P("@ISSATIS", TParamType::Boolean, false)},
                          MonthlyBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_PHONE_LIST"),
                          {P("@CARIIDS", TParamType::String, QString())},
                          PhoneListBody,
                          true});
    cat.Register(TProcDef{QStringLiteral("SP_CARI_MAIN_PHONE_FIND"),
                          {P("@TELEFON", TParamType::String, QString())},
                          PhoneFindBody,
                          true});
}
