/*
 * Writes, deletes and reports the movements of cash boxes, bank accounts and company cards, and
 * keeps each holder's stored balance in step with them. ParaHesapTables turns the kind into table
 * and column names, so one set of routines serves the three kinds. Changes follow one path: rows
 * are inserted or deleted, their effects gather in a TBalanceMoves, Apply writes these to the
 * holders, and the commit comes last. WriteParaHareket leaves the last two steps to its caller.
 * ParaHareketRows only reads: it selects each holder's movements, adds a running balance and fills
 * in names at the end.
 */
#include "money/db/ParaHareketDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/RowReader.h"
#include "core/db/Schema.h"

#include <QSet>
#include <QSqlQuery>
#include <map>
#include <memory>
#include <mutex>

namespace {
using C = TColumnDef;
using T = TColumnType;

// Keeps the TDecimal itself inside the QVariant, so an amount does not pass through a
// floating-point number on its way to a bind or a report cell.
QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// Only what this statement removed is undone, so two workstations deleting
// the same document undo its effect once.
int DeleteWhere(TConnection &AConn, TParaHesap AKind, const QString &AWhere,
                const std::vector<QVariant> &ABinds) {
    // The commit is reached only when both the delete and the balance update went through; an
    // exception from either leaves the scope uncommitted, so rows and balances cannot part ways.
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    const int n = moves.DeleteMovements(AConn, ParaHesapTables(AKind), AWhere, ABinds);
    moves.Apply(AConn);
    scope.Commit();
    return n;
}
} // namespace

TBalanceMoves &TransactionBalanceMoves(TConnection &AConn) {
    // Guards the map, which all connections share. The TBalanceMoves handed back is used after the
    // lock is gone, so it belongs to the work of its own connection.
    static std::mutex mutex;
    static std::map<const TConnection *, std::shared_ptr<TBalanceMoves>> pending;
    const QString key = QStringLiteral("FIS_BAKIYE");
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<TBalanceMoves> &slot = pending[&AConn];
    // A transaction that rolled back dropped its work: what it had is stale.
    if (!slot || !AConn.HasBeforeCommit(key)) {
        slot = std::make_shared<TBalanceMoves>();
        // The callback holds its own shared_ptr, so its moves stay alive even after the slot is
        // given a new object. AConn is captured by reference and has to outlive the callback.
        AConn.BeforeCommit(key, [moves = slot, &AConn] { moves->Apply(AConn); });
    }
    return *slot;
}

// The three descriptions are built on first use and live until the program ends, so callers may
// keep the reference. The flag is true for the card alone, whose balance runs the other way: a
// credit of 100 lowers a cash box's BAKIYE by 100 but raises a card's KULLANILANLIMIT by 100.
const TParaHesapTables &ParaHesapTables(TParaHesap AKind) {
    static const TParaHesapTables kasa{{QStringLiteral("TBL_KASA_HAREKET"),
                                        QStringLiteral("KASAID"), QStringLiteral("TBL_KASA_MAIN"),
                                        QStringLiteral("BAKIYE"), false},
                                       QStringLiteral("Kasa Hareketi")};
    static const TParaHesapTables banka{
        {QStringLiteral("TBL_BANKA_HAREKET"), QStringLiteral("BANKAID"),
         QStringLiteral("TBL_BANKA_MAIN"), QStringLiteral("BAKIYE"), false},
        QStringLiteral("Banka Hareketi")};
    static const TParaHesapTables kart{
        {QStringLiteral("TBL_BANKA_KREDI_KART_HAREKET"), QStringLiteral("KREDIKARTID"),
         QStringLiteral("TBL_BANKA_KREDI_KART"), QStringLiteral("KULLANILANLIMIT"), true},
        QStringLiteral("Kredi Kartı Hareketi")};
    // There is no default branch, so a compiler can warn when a new kind is added without a case
    // here. The card leaves the switch to reach the final return, which gives every path a value.
    switch (AKind) {
    case TParaHesap::Kasa:
        return kasa;
    case TParaHesap::Banka:
        return banka;
    case TParaHesap::KrediKart:
        break;
    }
    return kart;
}

void DeclareParaHareket(TParaHesap AKind) {
    const TParaHesapTables &t = ParaHesapTables(AKind);
    TSchema &schema = TSchema::Company();
    // The indexes follow the reads and deletes below: holder with date for the reports, type with
    // BELGEID for a whole document, and type with DETAYID for one of its lines. Changing a WHERE
    // clause there means looking at these again.
    schema.AddTable(
        {t.Movements,
         {C{t.HolderColumn, T::Integer, 0, true},
          C{QStringLiteral("HAREKETTIPID"), T::Integer, 0, true},
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("DETAYID"), T::Integer},
          C{QStringLiteral("BELGEKODU"), T::Text, 50},
          C{QStringLiteral("BELGETARIHI"), T::DateTime, 0, true},
          DecimalColumn(QStringLiteral("BORC"), 21, 6, true, 0),
          DecimalColumn(QStringLiteral("ALACAK"), 21, 6, true, 0),
          C{QStringLiteral("DOVIZID"), T::Integer},
          DecimalColumn(QStringLiteral("DOVIZKURU"), 21, 6),
          DecimalColumn(QStringLiteral("DOVIZTUTARI"), 21, 6, false, 0),
          C{QStringLiteral("CARIID"), T::Integer}, C{QStringLiteral("MASRAFMERKEZIID"), T::Integer},
          C{QStringLiteral("ACIKLAMA"), T::Text, 100}},
         {TIndexDef{{t.HolderColumn, QStringLiteral("BELGETARIHI")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("BELGEID")}, false},
          TIndexDef{{QStringLiteral("HAREKETTIPID"), QStringLiteral("DETAYID")}, false}}});
    // A movement goes with its document only: a holder, an account, a
    // currency or a cost centre that movements name stays.
    schema.AddReference({t.Movements, t.HolderColumn, t.Holder, false, t.UsedBy});
    // These targets are the same for each kind; only the referring table and the UsedBy text
    // differ.
    for (const auto &[column, target] :
         std::initializer_list<std::pair<const char *, const char *>>{
             {"DOVIZID", "TBL_DOVIZ_MAIN"},
             {"CARIID", "TBL_CARI_MAIN"},
             {"MASRAFMERKEZIID", "TBL_MASRAF_MERKEZI"}})
        schema.AddReference(
            {t.Movements, QLatin1String(column), QLatin1String(target), false, t.UsedBy});
}

std::vector<qint64> WriteParaHareket(TConnection &AConn, TParaHesap AKind,
                                     const std::vector<TParaHareketRow> &ARows,
                                     TBalanceMoves &AMoves) {
    const TParaHesapTables &t = ParaHesapTables(AKind);
    // The table is looked up by name and used without a check, so DeclareParaHareket must have run
    // for this kind before the first write.
    const TTableDef &table = *TSchema::Company().Table(t.Movements);
    std::vector<qint64> ids;
    ids.reserve(ARows.size());
    for (const TParaHareketRow &r : ARows) {
        // 0 is the default of HesapID and means that no holder was set. The checks run row by row,
        // so when the third row fails the first two are already inserted, and the caller's
        // transaction has to roll them back.
        if (r.HesapID == 0)
            throw EDatabaseError(QStringLiteral("%1 için hesap verilmedi.").arg(t.UsedBy));
        // The column is required, and the reports select and order by this date.
        if (!r.BelgeTarihi.isValid())
            throw EDatabaseError(QStringLiteral("%1 için tarih verilmedi.").arg(t.UsedBy));
        // A rate of zero means that none was given and goes in as NULL, while a foreign amount of
        // zero is stored as 0. The IDs held as QVariant pass through as they are, so a null one
        // leaves its column NULL.
        ids.push_back(TableWriter::Insert(
            AConn, table,
            {{t.HolderColumn, r.HesapID},
             {QStringLiteral("HAREKETTIPID"), r.HareketTipID},
             {QStringLiteral("BELGEID"), r.BelgeID},
             {QStringLiteral("DETAYID"), r.DetayID},
             {QStringLiteral("BELGEKODU"), r.BelgeKodu},
             {QStringLiteral("BELGETARIHI"), r.BelgeTarihi},
             {QStringLiteral("BORC"), Dec(r.Borc)},
             {QStringLiteral("ALACAK"), Dec(r.Alacak)},
             {QStringLiteral("DOVIZID"), r.DovizID},
             {QStringLiteral("DOVIZKURU"), r.DovizKuru.IsZero() ? QVariant() : Dec(r.DovizKuru)},
             {QStringLiteral("DOVIZTUTARI"), Dec(r.DovizTutari)},
             {QStringLiteral("CARIID"), r.CariID},
             {QStringLiteral("MASRAFMERKEZIID"), r.MasrafMerkeziID},
             {QStringLiteral("ACIKLAMA"), r.Aciklama}}));
        // The effect is only noted here; no stored balance changes until the caller applies
        // AMoves. A cash row with Borc 150 and Alacak 0 adds 150 to its box, the same row on a
        // card takes 150 off the used limit.
        AMoves.Add(t, r.HesapID, t.EffectOf(r.Borc, r.Alacak));
    }
    return ids;
}

std::vector<qint64> PostParaHareket(TConnection &AConn, TParaHesap AKind,
                                    const std::vector<TParaHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    // These moves are local and applied before this function returns, unlike those of
    // TransactionBalanceMoves, which wait for the commit. A caller that reads the stored balance
    // afterwards in the same transaction sees it already moved.
    TBalanceMoves moves;
    std::vector<qint64> ids = WriteParaHareket(AConn, AKind, ARows, moves);
    moves.Apply(AConn);
    scope.Commit();
    return ids;
}

int DeleteParaHareketByBelge(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ABelgeID) {
    // The type is part of the match, so movements with the same BELGEID under another type stay
    // untouched.
    return DeleteWhere(AConn, AKind, QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                       {AHareketTipID, ABelgeID});
}

int DeleteParaHareketByDetay(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ADetayID) {
    // Only the movements of this one line go; the other lines of the document keep theirs, along
    // with their effect on the balances.
    return DeleteWhere(AConn, AKind, QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"),
                       {AHareketTipID, ADetayID});
}

void ReplaceParaHareket(TConnection &AConn, TParaHesap AKind, int AHareketTipID, qint64 ABelgeID,
                        const std::vector<TParaHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    // One object gathers both the undoing of the old rows and the effect of the new ones, and is
    // applied once. A cash debit of 100 saved again as 130 thus leaves the box 30 higher. With no
    // rows in ARows this is a plain delete.
    TBalanceMoves moves;
    moves.DeleteMovements(AConn, ParaHesapTables(AKind),
                          QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                          {AHareketTipID, ABelgeID});
    // The rows are written with their own HareketTipID and BelgeID, which are not compared with
    // the arguments. They have to agree, or the next replace of this document will not find them.
    WriteParaHareket(AConn, AKind, ARows, moves);
    moves.Apply(AConn);
    scope.Commit();
}

TDecimal ParaBakiyeOfMovements(TConnection &AConn, TParaHesap AKind, qint64 AHesapID) {
    return BalanceOfMovements(AConn, ParaHesapTables(AKind), AHesapID);
}

int RecomputeParaBakiye(TConnection &AConn, TParaHesap AKind, std::optional<qint64> AHesapID) {
    return RecomputeStoredBalances(AConn, ParaHesapTables(AKind), AHesapID);
}

namespace {
QStringList ReportColumns(const QString &AHolderColumn, const QString &ACodeColumn,
                          const QString &ANameColumn, const QStringList &AExtra) {
    // The order is a contract with ParaHareketRows, which fills its rows by position: ID is 0,
    // BAKIYE 13, MASRAFMERKEZI 21, and AExtra begins at 22. A column put in or taken out here
    // shifts every index used there.
    return QStringList{QStringLiteral("ID"),
                       AHolderColumn,
                       QStringLiteral("ILKTARIH"),
                       QStringLiteral("SONTARIH"),
                       ACodeColumn,
                       ANameColumn,
                       QStringLiteral("HAREKETTIPID"),
                       QStringLiteral("BELGEID"),
                       QStringLiteral("BELGETARIHI"),
                       QStringLiteral("BELGEKODU"),
                       QStringLiteral("HAREKETACIKLAMA"),
                       QStringLiteral("BORC"),
                       QStringLiteral("ALACAK"),
                       QStringLiteral("BAKIYE"),
                       QStringLiteral("DOVIZADI"),
                       QStringLiteral("DOVIZTUTARI"),
                       QStringLiteral("ACIKLAMA"),
                       QStringLiteral("CARIKODU"),
                       QStringLiteral("CARIADI"),
                       QStringLiteral("CARIID"),
                       QStringLiteral("MASRAFMERKEZIID"),
                       QStringLiteral("MASRAFMERKEZI")} +
           AExtra;
}

// The scope's conditions on the movements beside the holder and the days,
// with their values appended to ABinds.
QString ScopeConditions(const TParaReportScope &AScope, std::vector<QVariant> &ABinds) {
    // The text begins with AND because both queries that take it already have a WHERE clause.
    // Values are appended in the order of their placeholders: types 1 and 2 with cost centre 7
    // give an IN of two placeholders, then one for the cost centre, and the binds 1, 2, 7.
    QString sql;
    if (AScope.Types) {
        sql +=
            QStringLiteral(" AND H.HAREKETTIPID IN (%1)").arg(Placeholders(AScope.Types->size()));
        ABinds.insert(ABinds.end(), AScope.Types->begin(), AScope.Types->end());
    }
    // An empty list adds no condition, so nothing is left out.
    if (!AScope.ExceptTypes.empty()) {
        sql += QStringLiteral(" AND H.HAREKETTIPID NOT IN (%1)")
                   .arg(Placeholders(AScope.ExceptTypes.size()));
        ABinds.insert(ABinds.end(), AScope.ExceptTypes.begin(), AScope.ExceptTypes.end());
    }
    if (!AScope.MasrafMerkeziID.isNull()) {
        sql += QStringLiteral(" AND H.MASRAFMERKEZIID = ?");
        ABinds.push_back(AScope.MasrafMerkeziID);
    }
    // Compared with a bound 0: SQLite's decimal texts compare by value.
    if (AScope.Yon == TParaYon::Giris) {
        // The test is for a value other than zero, not a positive one, so a negative debit is
        // listed as well. Hepsi matches neither branch and adds nothing.
        sql += QStringLiteral(" AND H.BORC <> ?");
        ABinds.emplace_back(0);
    } else if (AScope.Yon == TParaYon::Cikis) {
        sql += QStringLiteral(" AND H.ALACAK <> ?");
        ABinds.emplace_back(0);
    }
    return sql;
}
} // namespace

TDataSet ParaHareketRows(TConnection &AConn, TParaHesap AKind, const QString &ACodeColumn,
                         const QString &ANameColumn, const TParaReportScope &AScope,
                         const TParaReportExtra &AExtra) {
    const TParaHesapTables &t = ParaHesapTables(AKind);
    const QDateTime from(AScope.First, QTime(0, 0));
    // The upper bound is exclusive: with 31 January as the last day it is 1 February 00:00, so a
    // movement at 23:59 on the 31st is listed and one at midnight is not.
    const QDateTime until(AScope.Last.addDays(1), QTime(0, 0)); // the whole last day
    const QDateTime lastDay(AScope.Last, QTime(0, 0));
    TDataSet rows(ReportColumns(t.HolderColumn, ACodeColumn, ANameColumn, AExtra.Columns));
    // The empty result still has its columns. Leaving here also keeps an empty type list from
    // reaching ScopeConditions, where it would make an IN with nothing in it.
    if ((AScope.Types && AScope.Types->empty()) || AScope.Holders.empty())
        return rows;
    // The names of the movement types and currencies come from two small
    // tables, read once into maps: every row then shares one copy of its
    // name instead of reading and keeping a text of its own, which is most
    // of what a year of a busy box's movements weighs.
    const QHash<qint64, QVariant> tipler =
        ValuesById(AConn, QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("ACIKLAMA"));
    const QHash<qint64, QVariant> dovizler =
        ValuesById(AConn, QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DOVIZADI"));
    QList<qint64> holderIds(AScope.Holders.begin(), AScope.Holders.end());
    const auto holders = ColumnsById(AConn, t.Holder, {ACodeColumn, ANameColumn}, holderIds);
    std::vector<QVariant> scopeBinds;
    // Built once and used in both queries for every holder, so the opening balance and the listed
    // rows answer to the same filters.
    const QString conditions = ScopeConditions(AScope, scopeBinds);
    // The movements alone, as their index gives them: the accounts' and cost
    // centres' names are read afterwards for the few that the rows name, a
    // join per row costing more than the rest of the report.
    const QString sql =
        QStringLiteral(
            "SELECT H.ID, H.HAREKETTIPID, H.BELGEID, H.BELGETARIHI, H.BELGEKODU, H.BORC, "
            "H.ALACAK, H.DOVIZTUTARI, H.ACIKLAMA, H.CARIID, H.MASRAFMERKEZIID, H.DOVIZID FROM %1 H "
            "WHERE H.%2 = ? AND H.BELGETARIHI >= ? AND H.BELGETARIHI < ?%3 ORDER BY H.BELGETARIHI, "
            "H.ID")
            .arg(t.Movements, t.HolderColumn, conditions);
    // COUNT tells a holder with no earlier movement from one whose earlier movements cancel out;
    // the sums alone could not.
    const QString beforeSql =
        QStringLiteral("SELECT COUNT(*), SUM(H.BORC), SUM(H.ALACAK) FROM %1 H WHERE H.%2 = ? AND "
                       "H.BELGETARIHI < ?%3")
            .arg(t.Movements, t.HolderColumn, conditions);
    // Positions in the row as ReportColumns lays it out. The names at 17, 18 and 21 are filled in
    // after all rows have been read.
    constexpr size_t kCariKodu = 17, kCariAdi = 18, kCariId = 19, kMasrafId = 20, kMasraf = 21;
    const size_t width = 22 + size_t(AExtra.Columns.size());
    // Rows wait here instead of going straight into the data set, because the account and cost
    // centre names are only known once every holder's movements have been read.
    std::vector<std::vector<QVariant>> built;
    QSet<qint64> cariIds, masrafIds;
    const QVariant firstDay(from), lastDayValue(lastDay);
    for (const qint64 hesapId : AScope.Holders) {
        const QVariant holder(hesapId);
        // A holder whose record is not found keeps a null code and name; its movements are still
        // listed.
        QVariant kodu, adi;
        if (const auto found = holders.constFind(hesapId); found != holders.constEnd()) {
            kodu = (*found)[0];
            adi = (*found)[1];
        }
        // Converted once per holder, and the result is shared by all its rows. The function also
        // runs when the holder was not found, and then gets a null value.
        if (AExtra.Code)
            kodu = AExtra.Code(kodu);
        // Starts at zero for each holder, so one holder's running balance does not flow into the
        // next.
        TDecimal balance;
        if (AScope.Devir) {
            std::vector<QVariant> binds{hesapId, from};
            binds.insert(binds.end(), scopeBinds.begin(), scopeBinds.end());
            qint64 count = 0;
            TDecimal borc, alacak;
            {
                // The inner block ends this reader before the connection is used for the movements
                // themselves.
                TRowReader q = AConn.Read(beforeSql, binds);
                if (q.Next()) {
                    count = q.Int64(0);
                    borc = q.Decimal(1);
                    alacak = q.Decimal(2);
                }
            }
            // The test is on the count, not the net: earlier movements of 500 debit and 500 credit
            // still give an opening row, with zero on both sides.
            if (count > 0) {
                // One side carries the net of both, as a statement's opening line does.
                const TDecimal net = borc - alacak;
                // With 300 debit and 500 credit before the first day the net is -200, so the row
                // shows debit 0 and credit 200. A cash box then opens at -200, a card at 200.
                const TDecimal devirBorc = net.IsNegative() ? TDecimal() : net;
                const TDecimal devirAlacak = net.IsNegative() ? -net : TDecimal();
                balance = t.EffectOf(devirBorc, devirAlacak);
                std::vector<QVariant> &row = built.emplace_back(width);
                // ID 0 and type 0 mark a row that is no movement. Cells not set here, such as
                // BELGEID, the currency and the account, stay null from the sized construction, so
                // the name lookup at the end passes over them.
                row[0] = 0;
                row[1] = holder;
                row[2] = firstDay;
                row[3] = lastDayValue;
                row[4] = kodu;
                row[5] = adi;
                row[6] = 0;
                row[8] = firstDay;
                row[9] = QString();
                // The name kept for type 0 in TBL_HAREKET_TIP wins; the literal is used when the
                // table has no such row.
                row[10] = tipler.value(0, QStringLiteral("DEVİR"));
                row[11] = Dec(devirBorc);
                row[12] = Dec(devirAlacak);
                row[13] = Dec(balance);
                row[15] = Dec(TDecimal());
                row[16] = QStringLiteral("Önceki Dönemden Devir");
                if (AExtra.Values) {
                    std::vector<QVariant> extra = AExtra.Values(hesapId, from);
                    // The function may return more or fewer values than there are columns: extra
                    // ones are dropped and missing ones stay null.
                    for (size_t i = 0; i < extra.size() && 22 + i < width; ++i)
                        row[22 + i] = std::move(extra[i]);
                }
            }
        }
        // The order follows the placeholders of the query: holder, first day, end, then the filter
        // values.
        std::vector<QVariant> binds{hesapId, from, until};
        binds.insert(binds.end(), scopeBinds.begin(), scopeBinds.end());
        TRowReader q = AConn.Read(sql, binds);
        while (q.Next()) {
            const TDecimal borc = q.Decimal(5);
            const TDecimal alacak = q.Decimal(6);
            // Added before the row is built, so BAKIYE includes the row it stands on. It sums only
            // the rows the filters let through, and can therefore differ from the holder's stored
            // balance.
            balance += t.EffectOf(borc, alacak);
            const QDateTime when = q.DateTime(3);
            const QVariant cariId = q.Value(9), masrafId = q.Value(10);
            // The sets keep each ID once, so an account named by a thousand rows is looked up a
            // single time.
            if (!cariId.isNull())
                cariIds.insert(cariId.toLongLong());
            if (!masrafId.isNull())
                masrafIds.insert(masrafId.toLongLong());
            const int tip = int(q.Int64(1));
            // Filled in place: a braced list would copy every value once more.
            std::vector<QVariant> &row = built.emplace_back();
            // From here the values go in by position, so the order of the pushes has to match
            // ReportColumns. The empty cells hold the places of the account code, account name and
            // cost centre name.
            row.reserve(width);
            row.push_back(q.Value(0));
            row.push_back(holder);
            row.push_back(firstDay);
            row.push_back(lastDayValue);
            row.push_back(kodu);
            row.push_back(adi);
            row.emplace_back(tip);
            row.push_back(q.Value(2));
            row.emplace_back(when);
            row.push_back(q.Value(4));
            // A type that is not in the map gives a null cell, and the row is still listed.
            row.push_back(tipler.value(tip));
            row.push_back(Dec(borc));
            row.push_back(Dec(alacak));
            row.push_back(Dec(balance));
            row.push_back(dovizler.value(q.Int64(11)));
            row.push_back(Dec(q.Decimal(7)));
            row.push_back(q.Value(8));
            row.emplace_back();
            row.emplace_back();
            row.push_back(cariId);
            row.push_back(masrafId);
            row.emplace_back();
            if (AExtra.Values)
                for (auto &value : AExtra.Values(hesapId, when))
                    row.push_back(std::move(value));
            // Pads with nulls or cuts off what is too much, so each row has exactly as many cells
            // as the data set has columns.
            row.resize(width);
        }
    }
    const auto cariler = ColumnsById(AConn, QStringLiteral("TBL_CARI_MAIN"),
                                     {QStringLiteral("CARIKODU"), QStringLiteral("CARIADI")},
                                     QList<qint64>(cariIds.begin(), cariIds.end()));
    const auto masraflar =
        ColumnsById(AConn, QStringLiteral("TBL_MASRAF_MERKEZI"), {QStringLiteral("ACIKLAMA")},
                    QList<qint64>(masrafIds.begin(), masrafIds.end()));
    // An ID whose record is not found leaves the name null but keeps the ID in the row. Each row
    // is moved into the data set, so built must not be read after this loop.
    for (std::vector<QVariant> &row : built) {
        if (!row[kCariId].isNull()) {
            const auto found = cariler.constFind(row[kCariId].toLongLong());
            if (found != cariler.constEnd()) {
                row[kCariKodu] = (*found)[0];
                row[kCariAdi] = (*found)[1];
            }
        }
        if (!row[kMasrafId].isNull()) {
            const auto found = masraflar.constFind(row[kMasrafId].toLongLong());
            if (found != masraflar.constEnd())
                row[kMasraf] = (*found)[0];
        }
        rows.AddRow(std::move(row));
    }
    return rows;
}

void ParaHareketReport(TProcContext &ACtx, TParaHesap AKind, const QString &ACodeColumn,
                       const QString &ANameColumn, const TParaReportExtra &AExtra) {
    const TParaHesapTables &t = ParaHesapTables(AKind);
    TParaReportScope scope;
    // The parameter takes its name from the holder column, "@KASAID" for a cash box. Devir is left
    // false, so the running balance on this page starts at zero on the first day asked.
    scope.Holders = {ACtx.Int64(QLatin1Char('@') + t.HolderColumn)};
    scope.First = TField(ACtx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    scope.Last = TField(ACtx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    // Types is set even when the list is empty, and the report then has no rows instead of every
    // type.
    scope.Types =
        IdListValues(ACtx.Str(QStringLiteral("@HAREKETTIPIDS")), QStringLiteral("@HAREKETTIPIDS"));
    ACtx.AddResult(ParaHareketRows(ACtx.Conn, AKind, ACodeColumn, ANameColumn, scope, AExtra));
}

std::vector<QVariant> UserHolderIds(TProcContext &ACtx, const QString &AUserColumn) {
    const int user = ACtx.Conn.Session().UserID;
    if (user <= 0)
        return {};
    // A column name cannot be a bound value, so AUserColumn goes into the text itself and has to
    // be the name of a column of TBL_USER_MAIN.
    QSqlQuery &q = ACtx.Conn.Exec(
        QStringLiteral("SELECT ADMIN, %1 FROM TBL_USER_MAIN WHERE ID = ?").arg(AUserColumn),
        {user});
    QString list;
    bool admin = false;
    if (q.next()) {
        admin = q.value(0).toBool();
        list = q.value(1).toString();
    }
    // The query object belongs to the connection and is only borrowed here. Both values are copied
    // out first, then the result is released so that it does not stay open.
    q.finish();
    // An administrator's own list is ignored, even when one is filled in.
    if (admin)
        return {};
    return IdListValues(list, AUserColumn);
}
