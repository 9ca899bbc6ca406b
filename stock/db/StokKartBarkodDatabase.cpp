/*
 * Keeps the barcodes of stocks and hands out new codes. Registration adds three tables, their
 * references, the seeded types and the stored procedures that the card calls. Typed codes go
 * through the insert and update procedures, which refuse a barcode another row already holds.
 * Generated codes come from NextBarkod, which counts on a row per prefix and length in the counter
 * table, or hands over to CompleteBarkod when the caller has already chosen every digit but the
 * check digit. A generated code is only returned, not stored: the caller still has to save it
 * through the insert or update.
 */
#include "stock/db/StokKartBarkodDatabase.h"
#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/OptionalJoin.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"
#include "core/text/TextRoutines.h"

#include <cmath>

namespace {
using C = TColumnDef;
using T = TColumnType;
using namespace OptionalJoin;

const QString kTable = QStringLiteral("TBL_STOK_BARKOD");
const QString kTipTable = QStringLiteral("TBL_STOK_BARKOD_TIP");
const QString kCounterTable = QStringLiteral("TBL_STOK_BARKOD_SAYAC");
const QString kBarkodInUse = QStringLiteral("Bu Barkod Başka Bir Kayıtta Kullanılıyor.!");

// Decides whether NextBarkod has to skip a candidate. Stock codes count here as well as barcodes,
// which is stricter than CheckBarkodFree, where barcodes alone are compared. Pass the complete
// code, check digit included, as it would be stored.
bool CodeInUse(TConnection &conn, const QString &code) {
    TDataSet used =
        QueryToDataSet(conn,
                       QStringLiteral("SELECT ID FROM TBL_STOK_BARKOD WHERE BARKOD = ? UNION ALL "
                                      "SELECT ID FROM TBL_STOK_MAIN WHERE STOKKODU = ?"),
                       {code, code});
    return !used.IsEmpty();
}

// A barcode names one stock: the card loads the stock of a typed barcode.
void CheckBarkodFree(TProcContext &ctx, const QVariant &ownId) {
    // An insert has no row of its own and passes NULL, which becomes 0 here. Bound as NULL, the
    // condition ID <> ? would be true for no row in SQL, and a barcode in use would go unnoticed.
    TDataSet other = QueryToDataSet(
        ctx.Conn, QStringLiteral("SELECT ID FROM TBL_STOK_BARKOD WHERE BARKOD = ? AND ID <> ?"),
        {ctx.Param(QStringLiteral("@BARKOD")), ownId.isNull() ? QVariant(qint64(0)) : ownId});
    if (!other.IsEmpty())
        ctx.Raise(kBarkodInUse);
}

// The column values shared by insert and update. All five columns are listed, so an update also
// overwrites the type, unit and quantity, and a caller must pass along what it wants to keep.
std::vector<std::pair<QString, QVariant>> Values(const TProcContext &ctx) {
    return {{QStringLiteral("STOKID"), ctx.Param(QStringLiteral("@STOKID"))},
            {QStringLiteral("BARKOD"), ctx.Str(QStringLiteral("@BARKOD")).trimmed()},
            {QStringLiteral("BARKODTIPID"), ctx.Param(QStringLiteral("@BARKODTIPID"))},
            {QStringLiteral("BIRIMID"), ctx.Param(QStringLiteral("@BIRIMID"))},
            {QStringLiteral("BARKODMIKTAR"), ctx.Param(QStringLiteral("@BARKODMIKTAR"))}};
}
// The caller counted on from the counter of the code's prefix (the longest
// stored prefix that starts it): that counter is kept at least at the code's
// number, so that the next generation does not offer it again. Counters of
// shorter prefixes stay: their generation skips codes in use anyway. Whether
// another stock carries the code is the save's question (a barcode names one
// stock).
QString CompleteBarkod(TConnection &conn, const QString &start, int length) {
    TTransactionScope scope(conn);
    // Only counters of the same code length are candidates, since the same prefix counts
    // separately for 8 and for 13 digits.
    const TDataSet counters = QueryToDataSet(
        conn, QStringLiteral("SELECT ID, ONEK FROM TBL_STOK_BARKOD_SAYAC WHERE UZUNLUK = ?"),
        {length});
    int best = -1;
    for (int r = 0; r < counters.RecordCount(); ++r) {
        const QString onek = counters.Value(r, QStringLiteral("ONEK")).AsString();
        // The prefix must be shorter than the start, so that at least one digit is left as the
        // number. An empty prefix starts every code and therefore wins only when no other one
        // fits. For the start 270000000015, a counter with ONEK 27 beats one with ONEK 2.
        if (start.startsWith(onek) && onek.size() < start.size() &&
            (best < 0 ||
             onek.size() > counters.Value(best, QStringLiteral("ONEK")).AsString().size()))
            best = r;
    }
    // With no fitting counter nothing is written and none is created; the code is still completed
    // below.
    if (best >= 0) {
        // The digits after the prefix are the running number, leading zeros dropped: 270000000015
        // under prefix 27 leaves 0000000015, which is 15. A counter at 9 is raised to 15, one at
        // 20 stays.
        const qint64 number =
            start.mid(counters.Value(best, QStringLiteral("ONEK")).AsString().size()).toLongLong();
        // Raised only, never lowered: a workstation that counted further wins.
        conn.Exec(QStringLiteral("UPDATE TBL_STOK_BARKOD_SAYAC SET NUMARA = ? WHERE ID = ? AND "
                                 "NUMARA < ?"),
                  {number, counters.Value(best, QStringLiteral("ID")).AsLargeInt(), number})
            .finish();
    }
    scope.Commit();
    return start + CalcEanCheckDigit(start);
}
} // namespace

QString NextBarkod(TConnection &conn, const QString &prefixIn, int length) {
    // No prefix typed is an empty one, never a missing one.
    const QString prefix = prefixIn.isNull() ? QStringLiteral("") : prefixIn.trimmed();
    // isDigit also accepts the digits of other scripts, so the upper bound limits the prefix to 0
    // to 9. This has to come before CompleteBarkod, which reads part of the prefix as a number.
    for (QChar ch : prefix)
        if (!ch.isDigit() || ch.unicode() > '9')
            throw EDatabaseError(QStringLiteral("Barkod Ön Eki Yalnız Rakamlardan Oluşmalıdır.!"));
    const bool withCheck = length == 8 || length == 13;
    // The places left for the running number. Prefix 27 with length 13 leaves 13 - 2 - 1 = 10; a
    // prefix of 12 digits leaves 0 and counts as a chosen code; a longer one goes negative and is
    // refused below.
    const int digits = length - int(prefix.size()) - (withCheck ? 1 : 0);
    // A start that lacks only its check digit is a code chosen by the caller
    // (the model card numbers its variants itself): it comes back completed.
    if (withCheck && digits == 0)
        return CompleteBarkod(conn, prefix, length);
    // The upper limit of 20 is the width of the BARKOD column.
    if (length < 1 || length > 20 || digits < 1)
        throw EDatabaseError(QStringLiteral("Barkod Uzunluğu Ön Ek İçin Yetersiz.!"));

    TTransactionScope scope(conn);
    const TTableDef &counter = *TSchema::Company().Table(kCounterTable);
    // The counter of a prefix used for the first time is made by whichever
    // workstation comes first; the others wait for it and count on from it.
    TableWriter::InsertIfMissing(conn, counter, {QStringLiteral("ONEK"), QStringLiteral("UZUNLUK")},
                                 {{QStringLiteral("ONEK"), prefix},
                                  {QStringLiteral("UZUNLUK"), length},
                                  {QStringLiteral("NUMARA"), 0}});
    // Read again under a lock, after the insert has made sure the row exists. The lock is held
    // until the transaction ends, so two workstations cannot read the same NUMARA and be given the
    // same code.
    TDataSet row = QueryToDataSet(conn,
                                  QStringLiteral("SELECT ID, NUMARA FROM TBL_STOK_BARKOD_SAYAC "
                                                 "WHERE ONEK = ? AND UZUNLUK = ?") +
                                      conn.ForUpdate(),
                                  {prefix, length});
    if (row.IsEmpty())
        throw EDatabaseError(QStringLiteral("Barkod sayacı bulunamadı."));
    const qint64 counterId = row.Value(0, QStringLiteral("ID")).AsLargeInt();
    qint64 number = row.Value(0, QStringLiteral("NUMARA")).AsLargeInt();
    // The first number that no longer fits: with 2 digits the limit is 100 and 99 is the last one
    // given.
    const double limit = std::pow(10.0, digits);
    QString code;
    // NUMARA holds the last number used, so the count goes up before the first try and a new
    // counter starts at 1. Codes typed by hand may lie ahead of the counter; the loop steps over
    // them one by one.
    do {
        ++number;
        // Tested before the code is built, because the padding below only fills up with zeros and
        // never cuts: a number that is too large would make the code longer than asked.
        if (double(number) >= limit)
            throw EDatabaseError(QStringLiteral("Bu Ön Ek İçin Boş Barkod Kalmadı.!"));
        code = prefix + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
        // Added inside the loop, as the codes in the tables are compared whole.
        if (withCheck)
            code += CalcEanCheckDigit(code);
    } while (CodeInUse(conn, code));
    // Written once, with the number finally taken, so the next call does not walk over the skipped
    // codes again.
    TableWriter::Update(conn, counter, counterId, {{QStringLiteral("NUMARA"), number}});
    scope.Commit();
    return code;
}

void RegisterStokKartBarkodDatabase() {
    if (!FirstRegistration(&RegisterStokKartBarkodDatabase))
        return;
    TSchema &schema = TSchema::Company();
    // The unique index on BARKOD is what keeps a barcode single across workstations; the checks in
    // the procedures mainly give the user a readable message.
    schema.AddTable(
        {kTable,
         {C{QStringLiteral("STOKID"), T::Integer, 0, true},
          C{QStringLiteral("BARKOD"), T::Text, 20, true},
          C{QStringLiteral("BARKODTIPID"), T::Integer}, C{QStringLiteral("BIRIMID"), T::Integer},
          DecimalColumn(QStringLiteral("BARKODMIKTAR"), 21, 6, false, 1)},
         {TIndexDef{{QStringLiteral("BARKOD")}, true},
          TIndexDef{{QStringLiteral("STOKID")}, false}}});
    schema.AddTable({kTipTable,
                     {C{QStringLiteral("TIPADI"), T::Text, 20, true}},
                     {TIndexDef{{QStringLiteral("TIPADI")}, false}}});
    // The unique index over prefix and length matches the key NextBarkod passes to
    // InsertIfMissing, so a prefix has one counter per length.
    schema.AddTable({kCounterTable,
                     {C{QStringLiteral("ONEK"), T::Text, 20, true},
                      C{QStringLiteral("UZUNLUK"), T::Integer, 0, true},
                      C{QStringLiteral("NUMARA"), T::BigInt, 0, true, 0}},
                     {TIndexDef{{QStringLiteral("ONEK"), QStringLiteral("UZUNLUK")}, true}}});
    // A stock's barcodes go with the stock.
    schema.AddReference({kTable, QStringLiteral("STOKID"), QStringLiteral("TBL_STOK_MAIN"), true,
                         QStringLiteral("Stok Barkodu")});
    schema.AddReference(
        {kTable, QStringLiteral("BARKODTIPID"), kTipTable, false, QStringLiteral("Stok Barkodu")});
    schema.AddReference({kTable, QStringLiteral("BIRIMID"), QStringLiteral("TBL_BIRIM"), false,
                         QStringLiteral("Stok Barkodu")});
    // The types that generate codes, by the names the card recognises.
    schema.AddSeed([](TConnection &conn) {
        const TTableDef &tip = *TSchema::Company().Table(kTipTable);
        for (const QString &name :
             {QStringLiteral("TERAZİ"), QStringLiteral("EAN8"), QStringLiteral("EAN13")})
            TableWriter::Insert(conn, tip, {{QStringLiteral("TIPADI"), name}});
    });

    TProcCatalogue &cat = TProcCatalogue::Company();
    // Needs the type table already added above, since the result of the lookup is dereferenced at
    // once.
    RegisterCrudProcedures(*schema.Table(kTipTable), cat);
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_BARKOD_TIP_LIST"),
        {ProcParams::P("@ID", TParamType::Integer), ProcParams::P("@TIPADI", TParamType::String)},
        [](TProcContext &ctx) {
            QString sql = QStringLiteral("SELECT * FROM TBL_STOK_BARKOD_TIP");
            std::vector<QVariant> binds;
            QStringList where;
            // Both filters are optional: a NULL one is left out, and two given ones must both
            // match. Conditions and binds are added in the same order, as the placeholders are
            // filled by position.
            if (!ctx.IsNull(QStringLiteral("@ID"))) {
                where << QStringLiteral("ID = ?");
                binds.push_back(ctx.Param(QStringLiteral("@ID")));
            }
            if (!ctx.IsNull(QStringLiteral("@TIPADI"))) {
                where << QStringLiteral("TIPADI = ?");
                binds.push_back(ctx.Str(QStringLiteral("@TIPADI")));
            }
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
            ctx.Select(sql + QStringLiteral(" ORDER BY ID"), binds);
        },
        true});

    // Built once and captured by value, because the procedure runs long after this function has
    // returned. The left join keeps barcodes that have no type.
    const QString listSql =
        QStringLiteral("SELECT X.*, BT.TIPADI, ") +
        ColumnOf(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("BIRIM"),
                 QStringLiteral("BIRIM")) +
        QStringLiteral(" FROM TBL_STOK_BARKOD X LEFT JOIN TBL_STOK_BARKOD_TIP BT ON "
                       "BT.ID = X.BARKODTIPID") +
        JoinById(QStringLiteral("TBL_BIRIM"), QStringLiteral("B"), QStringLiteral("X.BIRIMID"));
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BARKOD_LIST"),
                          {ProcParams::Required("@STOKID", TParamType::Integer)},
                          [listSql](TProcContext &ctx) {
                              ctx.Select(listSql +
                                             QStringLiteral(" WHERE X.STOKID = ? ORDER BY X.ID"),
                                         {ctx.Param(QStringLiteral("@STOKID"))});
                          },
                          true});
    const std::vector<TProcParamDef> params{
        ProcParams::Required("@STOKID", TParamType::Integer),
        ProcParams::Required("@BARKOD", TParamType::String),
        ProcParams::P("@BARKODTIPID", TParamType::Integer),
        ProcParams::P("@BIRIMID", TParamType::Integer),
        ProcParams::P("@BARKODMIKTAR", TParamType::Decimal, 1.0)};
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BARKOD_INSERT"), params, [](TProcContext &ctx) {
                              CheckBarkodFree(ctx, QVariant());
                              // The same barcode saved on another workstation a moment ago.
                              const qint64 id = TableWriter::InsertIfMissing(
                                  ctx.Conn, *TSchema::Company().Table(kTable),
                                  {QStringLiteral("BARKOD")}, Values(ctx));
                              // An ID of 0 means that no row was added because the barcode
                              // appeared after the check above.
                              if (id == 0)
                                  ctx.Raise(kBarkodInUse);
                              ctx.SetReturn(id);
                          }});
    std::vector<TProcParamDef> updateParams{ProcParams::Required("@ID", TParamType::Integer)};
    updateParams.insert(updateParams.end(), params.begin(), params.end());
    cat.Register(
        TProcDef{QStringLiteral("SP_STOK_BARKOD_UPDATE"), updateParams, [](TProcContext &ctx) {
                     const qint64 id = ctx.Int64(QStringLiteral("@ID"));
                     // The row's own ID is left out of the search, so saving a row with its
                     // barcode unchanged is no conflict.
                     CheckBarkodFree(ctx, id);
                     if (TableWriter::Update(ctx.Conn, *TSchema::Company().Table(kTable), id,
                                             Values(ctx)) == 0)
                         ctx.Raise(QStringLiteral("Kayıt bulunamadı: %1").arg(id));
                     ctx.SetReturn(id);
                 }});
    cat.Register(TProcDef{QStringLiteral("SP_STOK_BARKOD_DELETE"),
                          {ProcParams::Required("@ID", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              TableWriter::DeleteRecord(ctx.Conn, *TSchema::Company().Table(kTable),
                                                        ctx.Int64(QStringLiteral("@ID")));
                          }});
    // Not a plain read: generating a code moves the counter on, so a code the caller never saves
    // leaves a gap in the numbering.
    cat.Register(TProcDef{QStringLiteral("SP_GET_BARKOD"),
                          {ProcParams::P("@BARKOD", TParamType::String, QString()),
                           ProcParams::Required("@UZUNLUK", TParamType::Integer)},
                          [](TProcContext &ctx) {
                              TDataSet set({QStringLiteral("BARKOD")});
                              set.AddRow({NextBarkod(ctx.Conn, ctx.Str(QStringLiteral("@BARKOD")),
                                                     ctx.Int(QStringLiteral("@UZUNLUK")))});
                              ctx.AddResult(std::move(set));
                          }});
}
