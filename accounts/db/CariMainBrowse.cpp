// "SP_CARI_MAIN_BROWSE;1": the account list's rows and its filters.
#include "accounts/db/CariMainDatabase.h"
#include "core/db/Connection.h"
#include "core/db/IdList.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Schema.h"

#include <QStringList>

namespace {
using ProcParams::P;

// WHERE conditions with their bound values, in order.
struct TWhere {
    QStringList Conditions;
    std::vector<QVariant> Binds;
    void Add(const QString &ACondition, std::initializer_list<QVariant> ABinds) {
        Conditions << ACondition;
        Binds.insert(Binds.end(), ABinds.begin(), ABinds.end());
    }
    void Match(const TConnection &AConn, const QString &ATable, const QString &AAlias,
               const QString &AColumn, const QString &APattern) {
        Conditions << TextMatchSql(AConn, ATable, AAlias, AColumn, APattern, Binds);
    }
    QString Sql() const {
        return Conditions.isEmpty()
                   ? QString()
                   : QStringLiteral(" WHERE ") + Conditions.join(QStringLiteral(" AND "));
    }
};

QString SlotParam(int ANo) {
    return QStringLiteral("@OZELKODID%1").arg(ANo);
}

bool Given(const TProcContext &ctx, const QString &AName) {
    return !ctx.IsNull(AName) && !ctx.Str(AName).trimmed().isEmpty();
}

// The account IDs of a comma list ("12,40,7"); an empty list restricts nothing.
void AddIdList(TProcContext &ctx, TWhere &AWhere) {
    QStringList marks;
    for (const qint64 id :
         SplitIdList(ctx.Str(QStringLiteral("@CARIIDS")), QStringLiteral("Geçersiz cari: %1"))) {
        marks << QStringLiteral("?");
        AWhere.Binds.emplace_back(id);
    }
    if (!marks.isEmpty())
        AWhere.Conditions << QStringLiteral("C.ID IN (") + marks.join(QLatin1Char(',')) +
                                 QLatin1Char(')');
}

// A type is asked for by its one-letter code ("P") or by its name ("PERSONEL"),
// either without regard to case.
void AddType(TProcContext &ctx, TWhere &AWhere) {
    const QString tip = ctx.Str(QStringLiteral("@TIPADI")).trimmed();
    if (tip.size() == 1)
        AWhere.Add(TurkishFoldSql(QStringLiteral("T.TIP"), ctx.Conn.Provider()) +
                       QStringLiteral(" = ?"),
                   {TurkishFold(tip)});
    else
        AWhere.Match(ctx.Conn, QStringLiteral("TBL_CARI_TIP"), QStringLiteral("T"),
                     QStringLiteral("ACIKLAMA"), tip);
}

// The accounts to be ordered from on a weekday (1 Sunday ... 7 Saturday, as
// the list's order-day combo counts; the card's order criteria keep 0 ... 6):
// those with a criteria row for that day. A catalogue without the account
// card's tables (the master registered alone) lets every account count.
void AddOrderDay(TProcContext &ctx, TWhere &AWhere) {
    const int day =
        ctx.IsNull(QStringLiteral("@SIPARISGUNU")) ? 0 : ctx.Int(QStringLiteral("@SIPARISGUNU"));
    if (day < 1 || day > 7 || !OptionalJoin::HasTable(QStringLiteral("TBL_CARI_SIPARIS_KRITER")))
        return;
    AWhere.Add(QStringLiteral("C.ID IN (SELECT SK.CARIID FROM TBL_CARI_SIPARIS_KRITER SK "
                              "WHERE SK.GUN = ?)"),
               {day - 1});
}

void AddFilters(TProcContext &ctx, TWhere &AWhere) {
    const TConnection &conn = ctx.Conn;
    const QString cari = QStringLiteral("TBL_CARI_MAIN");
    // Searches come as the list's patterns ("*" already "%", a typed "%" or
    // "_" escaped) and match from the beginning, as every list's search does.
    if (Given(ctx, QStringLiteral("@CARIKODU")))
        AWhere.Match(conn, cari, QStringLiteral("C"), QStringLiteral("CARIKODU"),
                     ctx.Str(QStringLiteral("@CARIKODU")) + QLatin1Char('%'));
    if (Given(ctx, QStringLiteral("@CARIADI")))
        AWhere.Match(conn, cari, QStringLiteral("C"), QStringLiteral("CARIADI"),
                     ctx.Str(QStringLiteral("@CARIADI")) + QLatin1Char('%'));
    if (!ctx.IsNull(QStringLiteral("@ID")))
        AWhere.Add(QStringLiteral("C.ID = ?"), {ctx.Int64(QStringLiteral("@ID"))});
    if (Given(ctx, QStringLiteral("@CARIIDS")))
        AddIdList(ctx, AWhere);
    // The bulk group form lists the accounts of one group.
    if (!ctx.IsNull(QStringLiteral("@GRUPID")))
        AWhere.Add(QStringLiteral("C.GRUPID = ?"), {ctx.Int64(QStringLiteral("@GRUPID"))});
    if (Given(ctx, QStringLiteral("@VERGINO")))
        AWhere.Add(QStringLiteral("C.VERGINO = ?"),
                   {ctx.Str(QStringLiteral("@VERGINO")).trimmed()});
    if (Given(ctx, QStringLiteral("@TIPADI")))
        AddType(ctx, AWhere);
    AddOrderDay(ctx, AWhere);
    // A slot's value: the accounts whose special-code row names it, found
    // through that slot's index.
    for (int i = 1; i <= 10; ++i)
        if (!ctx.IsNull(SlotParam(i)))
            AWhere.Add(QStringLiteral("C.ID IN (SELECT OK.CARIID FROM TBL_CARI_OZEL_KOD OK "
                                      "WHERE OK.OZELKODID%1 = ?)")
                           .arg(i),
                       {ctx.Int64(SlotParam(i))});
}

// The group column as the group-type choice names it: the account's group
// (0) or its value of special code n (1 to 10).
struct TGroupColumn {
    QString Column;
    QString Joins;
};
TGroupColumn GroupColumn(int AGrupTipi) {
    if (AGrupTipi >= 1 && AGrupTipi <= 10)
        return {QStringLiteral("GZ.OZELKOD AS GRUPADI"),
                QStringLiteral(" LEFT JOIN TBL_CARI_OZEL_KOD GK ON GK.CARIID = C.ID"
                               " LEFT JOIN TBL_OZEL_KOD_CARI GZ ON GZ.ID = GK.OZELKODID%1")
                    .arg(AGrupTipi)};
    return {QStringLiteral("G.GRUPADI"),
            QStringLiteral(" LEFT JOIN TBL_CARI_GRUP G ON G.ID = C.GRUPID")};
}

// A lookup of each row into a table that many companies leave empty (the
// salesmen's accounts, the e-invoice registry): asked once per statement
// whether the table holds any row at all, and only then for each row, which
// PostgreSQL would otherwise do by scanning the empty table again per row.
QString IfAnyRow(const QString &ATable, const QString &ALookup) {
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1) THEN %2 END").arg(ATable, ALookup);
}

// The account's salesman: the first one it is assigned to, once the
// salesmen's tables are declared (they come with the money folder).
QString SalesmanColumns() {
    if (!OptionalJoin::HasTable(QStringLiteral("TBL_PLASIYER_CARI")) ||
        !OptionalJoin::HasTable(QStringLiteral("TBL_PLASIYER_MAIN")))
        return QStringLiteral(
            "CAST(NULL AS INTEGER) AS PLASIYERID, CAST(NULL AS VARCHAR(50)) AS PLASIYERADI, ");
    const QString table = QStringLiteral("TBL_PLASIYER_CARI");
    return IfAnyRow(table, QStringLiteral("(SELECT PC.PLASIYERID FROM TBL_PLASIYER_CARI PC WHERE "
                                          "PC.CARIID = C.ID ORDER BY PC.ID LIMIT 1)")) +
           QStringLiteral(" AS PLASIYERID, ") +
           IfAnyRow(table, QStringLiteral("(SELECT PM.PLASIYERADI FROM TBL_PLASIYER_CARI PC JOIN "
                                          "TBL_PLASIYER_MAIN PM ON PM.ID = PC.PLASIYERID WHERE "
                                          "PC.CARIID = C.ID ORDER BY PC.ID LIMIT 1)")) +
           QStringLiteral(" AS PLASIYERADI, ");
}

// The columns of later subsystems: the open waybill amount comes back empty
// until the waybill tables that hold it are declared. The total balance is
// the balance until the account ledger keeps amounts of other kinds beside
// it. An account takes e-invoices when its tax number, blanks removed, is
// registered and active.
QString BrowseSql(const TGroupColumn &AGroup) {
    return QStringLiteral(
               "SELECT C.ID, C.AKTIF, C.CARIADI, C.CARIKODU, C.TIPID, T.ACIKLAMA AS TIPADI, "
               "C.VERGIDAIRESI, C.VERGINO, C.KREDILIMITI, C.RISKLIMITI, C.INDIRIM, C.GRUPID, ") +
           AGroup.Column +
           QStringLiteral(
               ", (SELECT A.TELEFON FROM TBL_CARI_ADRES A WHERE A.CARIID = C.ID "
               "ORDER BY A.ID LIMIT 1) AS TELEFON, C.BAKIYE, C.DOVIZID, D.DOVIZADI, C.ALISFIYATID, "
               "FA.ACIKLAMA AS ALISFIYATTIPI, C.SATISFIYATID, FS.ACIKLAMA AS SATISFIYATTIPI, "
               "C.ODEMEGUNU, C.TAKSITSAYISI, C.ACIKLAMA, C.CREATEDATE, C.CREATEUSERID, "
               "C.CHANGEDATE, C.CHANGEUSERID, C.RESIM, C.MUHASEBEKODU, "
               "(EXISTS (SELECT 1 FROM TBL_CARI_EFATURA_STATUS) AND EXISTS (SELECT 1 FROM "
               "TBL_CARI_EFATURA_STATUS E WHERE E.IDENTIFIER = REPLACE(C.VERGINO, ' ', '') AND "
               "E.AKTIF = 1)) AS ISEFATURA, T.TIP AS TIPKODU, ") +
           SalesmanColumns() +
           QStringLiteral("CAST(0 AS DECIMAL(38,6)) AS IRSALIYETUTAR, C.BAKIYE AS TOPLAMBAKIYE "
                          "FROM TBL_CARI_MAIN C "
                          "LEFT JOIN TBL_CARI_TIP T ON T.ID = C.TIPID") +
           AGroup.Joins +
           QStringLiteral(" LEFT JOIN TBL_DOVIZ_MAIN D ON D.ID = C.DOVIZID "
                          "LEFT JOIN TBL_FIYAT_TIP FA ON FA.ID = C.ALISFIYATID "
                          "LEFT JOIN TBL_FIYAT_TIP FS ON FS.ID = C.SATISFIYATID");
}

void BrowseBody(TProcContext &ctx) {
    const TGroupColumn group = GroupColumn(
        ctx.IsNull(QStringLiteral("@GRUPTIPI")) ? 0 : ctx.Int(QStringLiteral("@GRUPTIPI")));
    TWhere where;
    AddFilters(ctx, where);
    QString sql = BrowseSql(group) + where.Sql();
    std::vector<QVariant> binds = where.Binds;
    // With a filter the few rows it finds are sorted ("+" keeps SQLite from
    // walking every account in ID order to test each against the filter);
    // without one the first rows in ID order are read as they come.
    const QString id =
        where.Conditions.isEmpty() ? QStringLiteral("C.ID") : QStringLiteral("+C.ID");
    // Other forms find one account by its code alone: that account comes
    // first, before the codes that only begin with it.
    if (Given(ctx, QStringLiteral("@CARIKODU"))) {
        sql += QStringLiteral(" ORDER BY CASE WHEN C.CARIKODU = ? THEN 0 ELSE 1 END, ") + id;
        binds.push_back(ctx.Str(QStringLiteral("@CARIKODU")));
    } else {
        sql += QStringLiteral(" ORDER BY ") + id;
    }
    if (!ctx.IsNull(QStringLiteral("@RECORDCOUNT")) &&
        ctx.Int(QStringLiteral("@RECORDCOUNT")) > 0) {
        sql += QStringLiteral(" LIMIT ?");
        binds.push_back(ctx.Int(QStringLiteral("@RECORDCOUNT")));
    }
    ctx.Select(sql, binds);
}
} // namespace

void RegisterCariMainBrowse() {
    std::vector<TProcParamDef> params{
        P("@ID", TParamType::Integer),          P("@RECORDCOUNT", TParamType::Integer),
        P("@CARIADI", TParamType::String),      P("@CARIKODU", TParamType::String),
        P("@CARIIDS", TParamType::String),      P("@VERGINO", TParamType::String),
        P("@TIPADI", TParamType::String),       P("@SIPARISGUNU", TParamType::Integer, 0),
        P("@GRUPTIPI", TParamType::Integer, 0), P("@GRUPID", TParamType::Integer)};
    for (int i = 1; i <= 10; ++i)
        params.push_back(P(SlotParam(i), TParamType::Integer));
    TProcCatalogue::Company().Register(
        TProcDef{QStringLiteral("SP_CARI_MAIN_BROWSE"), std::move(params), BrowseBody, true});
}
