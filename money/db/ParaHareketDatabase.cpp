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

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// Only what this statement removed is undone, so two workstations deleting
// the same document undo its effect once.
int DeleteWhere(TConnection &AConn, TParaHesap AKind, const QString &AWhere,
                const std::vector<QVariant> &ABinds) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    const int n = moves.DeleteMovements(AConn, ParaHesapTables(AKind), AWhere, ABinds);
    moves.Apply(AConn);
    scope.Commit();
    return n;
}
} // namespace

TBalanceMoves &TransactionBalanceMoves(TConnection &AConn) {
    static std::mutex mutex;
    static std::map<const TConnection *, std::shared_ptr<TBalanceMoves>> pending;
    const QString key = QStringLiteral("FIS_BAKIYE");
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<TBalanceMoves> &slot = pending[&AConn];
    // A transaction that rolled back dropped its work: what it had is stale.
    if (!slot || !AConn.HasBeforeCommit(key)) {
        slot = std::make_shared<TBalanceMoves>();
        AConn.BeforeCommit(key, [moves = slot, &AConn] { moves->Apply(AConn); });
    }
    return *slot;
}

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
    const TTableDef &table = *TSchema::Company().Table(t.Movements);
    std::vector<qint64> ids;
    ids.reserve(ARows.size());
    for (const TParaHareketRow &r : ARows) {
        if (r.HesapID == 0)
            throw EDatabaseError(QStringLiteral("%1 için hesap verilmedi.").arg(t.UsedBy));
        if (!r.BelgeTarihi.isValid())
            throw EDatabaseError(QStringLiteral("%1 için tarih verilmedi.").arg(t.UsedBy));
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
        AMoves.Add(t, r.HesapID, t.EffectOf(r.Borc, r.Alacak));
    }
    return ids;
}

std::vector<qint64> PostParaHareket(TConnection &AConn, TParaHesap AKind,
                                    const std::vector<TParaHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    std::vector<qint64> ids = WriteParaHareket(AConn, AKind, ARows, moves);
    moves.Apply(AConn);
    scope.Commit();
    return ids;
}

int DeleteParaHareketByBelge(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ABelgeID) {
    return DeleteWhere(AConn, AKind, QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                       {AHareketTipID, ABelgeID});
}

int DeleteParaHareketByDetay(TConnection &AConn, TParaHesap AKind, int AHareketTipID,
                             qint64 ADetayID) {
    return DeleteWhere(AConn, AKind, QStringLiteral("HAREKETTIPID = ? AND DETAYID = ?"),
                       {AHareketTipID, ADetayID});
}

void ReplaceParaHareket(TConnection &AConn, TParaHesap AKind, int AHareketTipID, qint64 ABelgeID,
                        const std::vector<TParaHareketRow> &ARows) {
    TTransactionScope scope(AConn);
    TBalanceMoves moves;
    moves.DeleteMovements(AConn, ParaHesapTables(AKind),
                          QStringLiteral("HAREKETTIPID = ? AND BELGEID = ?"),
                          {AHareketTipID, ABelgeID});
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

void ParaHareketReport(TProcContext &ACtx, TParaHesap AKind, const QString &ACodeColumn,
                       const QString &ANameColumn, const TParaReportExtra &AExtra) {
    const TParaHesapTables &t = ParaHesapTables(AKind);
    const QString holderParam = QLatin1Char('@') + t.HolderColumn;
    const qint64 hesapId = ACtx.Int64(holderParam);
    const QDate first = TField(ACtx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ACtx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    const QDateTime from(first, QTime(0, 0));
    const QDateTime until(last.addDays(1), QTime(0, 0)); // the whole last day
    const QDateTime lastDay(last, QTime(0, 0));
    const std::vector<QVariant> types =
        IdListValues(ACtx.Str(QStringLiteral("@HAREKETTIPIDS")), QStringLiteral("@HAREKETTIPIDS"));

    QVariant kodu, adi;
    {
        QSqlQuery &q = ACtx.Conn.Exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE ID = ?")
                                          .arg(ACodeColumn, ANameColumn, t.Holder),
                                      {hesapId});
        if (q.next()) {
            kodu = q.value(0);
            adi = q.value(1);
        }
        q.finish();
    }
    if (AExtra.Code)
        kodu = AExtra.Code(kodu);
    TDataSet rows(QStringList{QStringLiteral("ID"),
                              t.HolderColumn,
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
                  AExtra.Columns);
    if (types.empty()) {
        ACtx.AddResult(std::move(rows));
        return;
    }
    // The names of the movement types and currencies come from two small
    // tables, read once into maps: every row then shares one copy of its
    // name instead of reading and keeping a text of its own, which is most
    // of what a year of a busy box's movements weighs.
    const QHash<qint64, QVariant> tipler =
        ValuesById(ACtx.Conn, QStringLiteral("TBL_HAREKET_TIP"), QStringLiteral("ACIKLAMA"));
    const QHash<qint64, QVariant> dovizler =
        ValuesById(ACtx.Conn, QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("DOVIZADI"));
    // The movements alone, as their index gives them: the accounts' and cost
    // centres' names are read afterwards for the few that the rows name, a
    // join per row costing more than the rest of the report.
    const QString sql =
        QStringLiteral(
            "SELECT H.ID, H.HAREKETTIPID, H.BELGEID, H.BELGETARIHI, H.BELGEKODU, H.BORC, "
            "H.ALACAK, H.DOVIZTUTARI, H.ACIKLAMA, H.CARIID, H.MASRAFMERKEZIID, H.DOVIZID FROM %1 H "
            "WHERE H.%2 = ? AND H.BELGETARIHI >= ? AND H.BELGETARIHI < ? AND H.HAREKETTIPID IN "
            "(%3) ORDER BY H.BELGETARIHI, H.ID")
            .arg(t.Movements, t.HolderColumn, Placeholders(types.size()));
    std::vector<QVariant> binds{hesapId, from, until};
    binds.insert(binds.end(), types.begin(), types.end());
    constexpr size_t kCariKodu = 17, kCariAdi = 18, kCariId = 19, kMasrafId = 20, kMasraf = 21;
    std::vector<std::vector<QVariant>> built;
    QSet<qint64> cariIds, masrafIds;
    TDecimal balance;
    const QVariant holder(hesapId), firstDay(from), lastDayValue(lastDay);
    {
        TRowReader q = ACtx.Conn.Read(sql, binds);
        while (q.Next()) {
            const TDecimal borc = q.Decimal(5);
            const TDecimal alacak = q.Decimal(6);
            balance += t.EffectOf(borc, alacak);
            const QDateTime when = q.DateTime(3);
            const QVariant cariId = q.Value(9), masrafId = q.Value(10);
            if (!cariId.isNull())
                cariIds.insert(cariId.toLongLong());
            if (!masrafId.isNull())
                masrafIds.insert(masrafId.toLongLong());
            const int tip = int(q.Int64(1));
            // Filled in place: a braced list would copy every value once more.
            std::vector<QVariant> &row = built.emplace_back();
            row.reserve(22 + AExtra.Columns.size());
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
                for (auto &value : AExtra.Values(when))
                    row.push_back(std::move(value));
            else
                row.resize(row.size() + AExtra.Columns.size());
        }
    }
    const auto cariler = ColumnsById(ACtx.Conn, QStringLiteral("TBL_CARI_MAIN"),
                                     {QStringLiteral("CARIKODU"), QStringLiteral("CARIADI")},
                                     QList<qint64>(cariIds.begin(), cariIds.end()));
    const auto masraflar =
        ColumnsById(ACtx.Conn, QStringLiteral("TBL_MASRAF_MERKEZI"), {QStringLiteral("ACIKLAMA")},
                    QList<qint64>(masrafIds.begin(), masrafIds.end()));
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
    ACtx.AddResult(std::move(rows));
}

std::vector<QVariant> UserHolderIds(TProcContext &ACtx, const QString &AUserColumn) {
    const int user = ACtx.Conn.Session().UserID;
    if (user <= 0)
        return {};
    QSqlQuery &q = ACtx.Conn.Exec(
        QStringLiteral("SELECT ADMIN, %1 FROM TBL_USER_MAIN WHERE ID = ?").arg(AUserColumn),
        {user});
    QString list;
    bool admin = false;
    if (q.next()) {
        admin = q.value(0).toBool();
        list = q.value(1).toString();
    }
    q.finish();
    if (admin)
        return {};
    return IdListValues(list, AUserColumn);
}
