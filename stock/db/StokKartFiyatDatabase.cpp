#include "stock/db/StokKartFiyatDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <optional>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;

const QString kTable = QStringLiteral("TBL_STOK_FIYAT");
const QString kLogTable = QStringLiteral("TBL_STOK_FIYAT_LOG");

QVariant Dec(const TDecimal &AValue) {
    return QVariant::fromValue(AValue);
}

// Prices are kept to six decimals: what differs beyond them is no change.
bool SamePrice(const TDecimal &a, const TDecimal &b) {
    return a.Rounded(6) == b.Rounded(6);
}

// One history row for every change of a price: the stock, the price type, the
// price before (NULL for a new row) and after, and the document behind it.
void WriteLog(TConnection &conn, const QVariant &stokId, const QVariant &fiyatTipId,
              const QVariant &dovizId, const QVariant &oldPrice, const TDecimal &newPrice,
              const QVariant &belgeId, const QString &belgeKodu, const QVariant &hareketTipId,
              bool isInsert) {
    TableWriter::Insert(
        conn, *TSchema::Company().Table(kLogTable),
        {{QStringLiteral("STOKID"), stokId},
         {QStringLiteral("FIYATTIPID"), fiyatTipId},
         {QStringLiteral("DOVIZID"), dovizId},
         {QStringLiteral("ESKIFIYAT"), oldPrice},
         {QStringLiteral("YENIFIYAT"), Dec(newPrice)},
         {QStringLiteral("BELGEID"), belgeId},
         {QStringLiteral("BELGEKODU"), belgeKodu.isEmpty() ? QVariant() : belgeKodu},
         {QStringLiteral("HAREKETTIPID"), hareketTipId},
         {QStringLiteral("ISINSERT"), isInsert},
         {QStringLiteral("ISBARKOD"), false}});
}

QString ListSql() {
    return QStringLiteral("SELECT X.*, FT.ACIKLAMA, FT.ALISSATIS, ") +
           ColumnOf(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("D"),
                    QStringLiteral("DOVIZADI"), QStringLiteral("DOVIZADI")) +
           QStringLiteral(", ") +
           ColumnOf(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("D"),
                    QStringLiteral("DOVIZKODU"), QStringLiteral("DOVIZKODU")) +
           QStringLiteral(
               ", CU.USERCODE AS CREATEUSERCODE, CH.USERCODE AS CHANGEUSERCODE "
               "FROM TBL_STOK_FIYAT X LEFT JOIN TBL_FIYAT_TIP FT ON FT.ID = X.FIYATTIPID "
               "LEFT JOIN TBL_USER_MAIN CU ON CU.ID = X.CREATEUSERID "
               "LEFT JOIN TBL_USER_MAIN CH ON CH.ID = X.CHANGEUSERID") +
           JoinById(QStringLiteral("TBL_DOVIZ_MAIN"), QStringLiteral("D"),
                    QStringLiteral("X.DOVIZID"));
}

void ListBody(TProcContext &ctx) {
    QString sql = ListSql() + QStringLiteral(" WHERE X.STOKID = ?");
    std::vector<QVariant> binds{ctx.Param(QStringLiteral("@STOKID"))};
    if (!ctx.IsNull(QStringLiteral("@FIYATTIPID")) &&
        ctx.Int64(QStringLiteral("@FIYATTIPID")) != 0) {
        sql += QStringLiteral(" AND X.FIYATTIPID = ?");
        binds.push_back(ctx.Int64(QStringLiteral("@FIYATTIPID")));
    }
    if (!ctx.IsNull(QStringLiteral("@ALISSATIS")) &&
        !ctx.Str(QStringLiteral("@ALISSATIS")).isEmpty()) {
        // The valid price of the kind comes first: it is the one callers take.
        sql += QStringLiteral(" AND FT.ALISSATIS = ? ORDER BY CASE WHEN FT.GECERLIFIYAT = 'E' "
                              "THEN 0 ELSE 1 END, X.ID");
        binds.push_back(ctx.Str(QStringLiteral("@ALISSATIS")));
    } else
        sql += QStringLiteral(" ORDER BY X.ID");
    ctx.Select(sql, binds);
}

const QStringList kKey{QStringLiteral("STOKID"), QStringLiteral("FIYATTIPID")};

// The row of a stock and a price type, locked until the transaction ends.
TDataSet LockedRow(TConnection &conn, const QString &where, const std::vector<QVariant> &binds) {
    return QueryToDataSet(conn,
                          QStringLiteral("SELECT ID, FIYATTIPID, FIYAT, DOVIZID FROM "
                                         "TBL_STOK_FIYAT WHERE ") +
                              where + conn.ForUpdate(),
                          binds);
}

// A price set by hand on the card's row: it no longer comes from the
// document that set it before; the history gets the change.
void SetByHand(TProcContext &ctx, qint64 id, const TDataSet &old) {
    const TDecimal price = ctx.Decimal(QStringLiteral("@FIYAT"));
    TableWriter::Update(ctx.Conn, *TSchema::Company().Table(kTable), id,
                        {{QStringLiteral("STOKID"), ctx.Param(QStringLiteral("@STOKID"))},
                         {QStringLiteral("FIYATTIPID"), ctx.Param(QStringLiteral("@FIYATTIPID"))},
                         {QStringLiteral("DOVIZID"), ctx.Param(QStringLiteral("@DOVIZID"))},
                         {QStringLiteral("FIYAT"), Dec(price)},
                         {QStringLiteral("BELGEID"), QVariant()},
                         {QStringLiteral("BELGEKODU"), QVariant()},
                         {QStringLiteral("HAREKETTIPID"), QVariant()},
                         {QStringLiteral("ISINSERT"), false}});
    const bool sameType = old.Value(0, QStringLiteral("FIYATTIPID")).AsLargeInt() ==
                          ctx.Int64(QStringLiteral("@FIYATTIPID"));
    const TDecimal oldPrice = old.Value(0, QStringLiteral("FIYAT")).AsDecimal();
    if (!sameType || !SamePrice(oldPrice, price))
        WriteLog(ctx.Conn, ctx.Param(QStringLiteral("@STOKID")),
                 ctx.Param(QStringLiteral("@FIYATTIPID")), ctx.Param(QStringLiteral("@DOVIZID")),
                 sameType ? Dec(oldPrice) : QVariant(), price, QVariant(), QString(), QVariant(),
                 false);
}

// A stock has one price of a type: a second one typed on the card sets that
// row, which every reader takes, instead of adding one nobody would read.
void InsertBody(TProcContext &ctx) {
    const TDecimal price = ctx.Decimal(QStringLiteral("@FIYAT"));
    const qint64 id = TableWriter::InsertIfMissing(
        ctx.Conn, *TSchema::Company().Table(kTable), kKey,
        {{QStringLiteral("STOKID"), ctx.Param(QStringLiteral("@STOKID"))},
         {QStringLiteral("FIYATTIPID"), ctx.Param(QStringLiteral("@FIYATTIPID"))},
         {QStringLiteral("DOVIZID"), ctx.Param(QStringLiteral("@DOVIZID"))},
         {QStringLiteral("FIYAT"), Dec(price)},
         {QStringLiteral("ISINSERT"), false}});
    if (id != 0) {
        WriteLog(ctx.Conn, ctx.Param(QStringLiteral("@STOKID")),
                 ctx.Param(QStringLiteral("@FIYATTIPID")), ctx.Param(QStringLiteral("@DOVIZID")),
                 QVariant(), price, QVariant(), QString(), QVariant(), false);
        ctx.SetReturn(id);
        return;
    }
    const TDataSet old =
        LockedRow(ctx.Conn, QStringLiteral("STOKID = ? AND FIYATTIPID = ?"),
                  {ctx.Param(QStringLiteral("@STOKID")), ctx.Param(QStringLiteral("@FIYATTIPID"))});
    if (old.IsEmpty())
        ctx.Raise(QStringLiteral("Fiyat kaydı bulunamadı."));
    const qint64 existing = old.Value(0, QStringLiteral("ID")).AsLargeInt();
    SetByHand(ctx, existing, old);
    ctx.SetReturn(existing);
}

void UpdateBody(TProcContext &ctx) {
    const qint64 id = ctx.Int64(QStringLiteral("@ID"));
    const TDataSet old = LockedRow(ctx.Conn, QStringLiteral("ID = ?"), {id});
    if (old.IsEmpty())
        ctx.Raise(QStringLiteral("Kayıt bulunamadı: %1").arg(id));
    const TDataSet other = QueryToDataSet(
        ctx.Conn,
        QStringLiteral("SELECT ID FROM TBL_STOK_FIYAT WHERE STOKID = ? AND FIYATTIPID = ? AND "
                       "ID <> ?"),
        {ctx.Param(QStringLiteral("@STOKID")), ctx.Param(QStringLiteral("@FIYATTIPID")), id});
    if (!other.IsEmpty())
        ctx.Raise(QStringLiteral("Stoğun Bu Fiyat Tipinde Başka Bir Fiyatı Var.!"));
    SetByHand(ctx, id, old);
    ctx.SetReturn(id);
}
} // namespace

qint64 SetStokFiyat(TConnection &conn, const TStokFiyatChange &c) {
    TTransactionScope scope(conn);
    const TTableDef &table = *TSchema::Company().Table(kTable);
    // The row is found by its stock and type; an update leaves them out, as
    // written again they would have the database check the stock's
    // reference for nothing.
    std::vector<std::pair<QString, QVariant>> values{
        {QStringLiteral("FIYAT"), Dec(c.Fiyat)},
        {QStringLiteral("BELGEID"), c.BelgeID},
        {QStringLiteral("BELGEKODU"), c.BelgeKodu.isEmpty() ? QVariant() : QVariant(c.BelgeKodu)},
        {QStringLiteral("HAREKETTIPID"), c.HareketTipID},
        {QStringLiteral("ISINSERT"), c.IsInsert}};
    // Read first: nearly every price set changes a price there is. Of
    // workstations setting the first price of a type at once, one adds the
    // row (the unique key decides) and the others change it after it.
    const QString where = QStringLiteral("STOKID = ? AND FIYATTIPID = ?");
    TDataSet row = LockedRow(conn, where, {c.StokID, c.FiyatTipID});
    qint64 id = 0;
    if (row.IsEmpty()) {
        auto inserted = values;
        inserted.emplace_back(QStringLiteral("STOKID"), c.StokID);
        inserted.emplace_back(QStringLiteral("FIYATTIPID"), c.FiyatTipID);
        inserted.emplace_back(QStringLiteral("DOVIZID"), c.DovizID);
        id = TableWriter::InsertIfMissing(conn, table, kKey, inserted);
        if (id == 0)
            row = LockedRow(conn, where, {c.StokID, c.FiyatTipID});
    }
    std::optional<TDecimal> oldPrice;
    QVariant dovizId = c.DovizID;
    if (id == 0) {
        if (row.IsEmpty())
            throw EDatabaseError(QStringLiteral("Fiyat kaydı bulunamadı."));
        id = row.Value(0, QStringLiteral("ID")).AsLargeInt();
        oldPrice = row.Value(0, QStringLiteral("FIYAT")).AsDecimal();
        if (!c.DovizID.isNull())
            values.emplace_back(QStringLiteral("DOVIZID"), c.DovizID);
        else
            dovizId = row.Row(0)[size_t(row.ColumnIndex(QStringLiteral("DOVIZID")))];
        TableWriter::Update(conn, table, id, values);
    }
    if (!oldPrice || !SamePrice(*oldPrice, c.Fiyat))
        WriteLog(conn, c.StokID, c.FiyatTipID, dovizId, oldPrice ? Dec(*oldPrice) : QVariant(),
                 c.Fiyat, c.BelgeID, c.BelgeKodu, c.HareketTipID, c.IsInsert);
    scope.Commit();
    return id;
}

void RegisterStokKartFiyatDatabase() {
    if (!FirstRegistration(&RegisterStokKartFiyatDatabase))
        return;
    TSchema &schema = TSchema::Company();
    schema.AddTable(
        {kTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("FIYATTIPID"), T::Integer, 0, true},
          DecimalColumn(QStringLiteral("FIYAT"), 21, 6, true, 0),
          C{QStringLiteral("DOVIZID"), T::Integer},
          // The document that set the price last, when one did.
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("BELGEKODU"), T::Text, 30},
          C{QStringLiteral("HAREKETTIPID"), T::Integer},
          C{QStringLiteral("ISINSERT"), T::Boolean, 0, false, false}},
         // One price per stock and type: the key of every "insert or change".
         {TIndexDef{{QStringLiteral("STOKID"), QStringLiteral("FIYATTIPID")}, true}}});
    schema.AddTable(
        {kLogTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("FIYATTIPID"), T::Integer, 0, true},
          C{QStringLiteral("DOVIZID"), T::Integer},
          DecimalColumn(QStringLiteral("ESKIFIYAT"), 21, 6),
          DecimalColumn(QStringLiteral("YENIFIYAT"), 21, 6, true, 0),
          C{QStringLiteral("BELGEID"), T::Integer}, C{QStringLiteral("BELGEKODU"), T::Text, 30},
          C{QStringLiteral("HAREKETTIPID"), T::Integer},
          C{QStringLiteral("ISINSERT"), T::Boolean, 0, false, false},
          // Set once the entry's shelf label has been printed.
          C{QStringLiteral("ISBARKOD"), T::Boolean, 0, false, false}},
         {TIndexDef{{QStringLiteral("STOKID"), QStringLiteral("FIYATTIPID")}, false}}});
    // A stock's prices and their history go with the stock. The price type
    // stays a number: the quick stock card writes its purchase price under
    // type 0 when no purchase price type is defined. The history keeps the
    // type and the currency of a change as numbers too: no form removes
    // history, and every type or currency that ever had a price would stay in
    // use for good.
    schema.AddReference({kTable, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), true,
                         QStringLiteral("Stok Fiyatı")});
    schema.AddReference({kTable, QStringLiteral("DOVIZID"), QStringLiteral("TBL_DOVIZ_MAIN"), false,
                         QStringLiteral("Stok Fiyatı")});
    schema.AddReference({kLogTable, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), true,
                         QStringLiteral("Fiyat Değişikliği")});

    TProcCatalogue &cat = TProcCatalogue::Company();
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIYAT_LIST"),
                          {ProcParams::Required("@STOKID", TParamType::Integer),
                           ProcParams::P("@ALISSATIS", TParamType::String),
                           ProcParams::P("@FIYATTIPID", TParamType::Integer)},
                          ListBody,
                          true});
    const std::vector<TProcParamDef> params{
        ProcParams::Required("@STOKID", TParamType::Integer),
        ProcParams::Required("@FIYATTIPID", TParamType::Integer),
        ProcParams::P("@DOVIZID", TParamType::Integer),
        ProcParams::P("@FIYAT", TParamType::Decimal, 0.0)};
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIYAT_INSERT"), params, InsertBody});
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_FIYAT_LOG_UPDATE"),
        {ProcParams::Required("@ID", TParamType::Integer),
         ProcParams::P("@ISBARKOD", TParamType::Boolean, true)},
        [](TProcContext &ctx) {
            const qint64 id = ctx.Int64(QStringLiteral("@ID"));
            if (TableWriter::Update(
                    ctx.Conn, *TSchema::Company().Table(kLogTable), id,
                    {{QStringLiteral("ISBARKOD"), ctx.Bool(QStringLiteral("@ISBARKOD"))}}) == 0)
                ctx.Raise(QStringLiteral("Kayıt bulunamadı: %1").arg(id));
        }});
    std::vector<TProcParamDef> updateParams{ProcParams::Required("@ID", TParamType::Integer)};
    updateParams.insert(updateParams.end(), params.begin(), params.end());
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIYAT_UPDATE"), updateParams, UpdateBody});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIYAT_DELETE"),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(kTable),
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_FIYAT_LOG_LIST"),
        {ProcParams::Required("@STOKID", TParamType::Integer),
         ProcParams::P("@FIYATTIPID", TParamType::Integer)},
        [](TProcContext &ctx) {
            QString sql = QStringLiteral(
                "SELECT L.*, FT.ACIKLAMA, U.USERCODE AS CREATEUSERCODE FROM TBL_STOK_FIYAT_LOG L "
                "LEFT JOIN TBL_FIYAT_TIP FT ON FT.ID = L.FIYATTIPID "
                "LEFT JOIN TBL_USER_MAIN U ON U.ID = L.CREATEUSERID WHERE L.STOKID = ?");
            std::vector<QVariant> binds{ctx.Param(QStringLiteral("@STOKID"))};
            if (!ctx.IsNull(QStringLiteral("@FIYATTIPID")) &&
                ctx.Int64(QStringLiteral("@FIYATTIPID")) != 0) {
                sql += QStringLiteral(" AND L.FIYATTIPID = ?");
                binds.push_back(ctx.Param(QStringLiteral("@FIYATTIPID")));
            }
            ctx.Select(sql + QStringLiteral(" ORDER BY L.ID DESC"), binds);
        },
        true});
    // A price set by a form that only knows the stock, the type and the price
    // (the quick card, the branch price lists): the same path as a document's.
    cat.Register(TProcDef{QStringLiteral("SP_STOK_FIYAT_INSERT_UPDATE"),
                          {ProcParams::Required("@STOKID", TParamType::Integer),
                           ProcParams::Required("@FIYATTIPID", TParamType::Integer),
                           ProcParams::Required("@FIYAT", TParamType::Decimal)},
                          [](TProcContext &ctx) {
                              TStokFiyatChange change;
                              change.StokID = ctx.Int64(QStringLiteral("@STOKID"));
                              change.FiyatTipID = ctx.Int64(QStringLiteral("@FIYATTIPID"));
                              change.Fiyat = ctx.Decimal(QStringLiteral("@FIYAT"));
                              ctx.SetReturn(SetStokFiyat(ctx.Conn, change));
                          }});
    // Insert price lists and supplier agreements that can forbid a price change
    // live with purchasing; until they exist no change is forbidden.
    cat.Register(TProcDef{QStringLiteral("SP_SATINALMA_INSERT_KONTROL"),
                          {ProcParams::Required("@STOKID", TParamType::Integer),
                           ProcParams::P("@FIYATTIPID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              TDataSet set({QStringLiteral("UYARI")});
                              set.AddRow({QString()});
                              ctx.AddResult(std::move(set));
                          },
                          true});
}
