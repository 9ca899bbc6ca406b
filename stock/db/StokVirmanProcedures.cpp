/*
 * Moves the records of one stock to another and maintains the links between users and stocks or
 * accounts. The transfer runs a shared list of named steps, which other modules extend through
 * AddStokVirmanStep, and then moves barcodes and firm codes if asked. MoveStokRows does the work
 * for the movement step and for both optional tables. The link procedures choose their table by
 * record type; saving a link and transferring a stock both require an administrator, while listing
 * links does not.
 */
#include "stock/db/StokVirmanProcedures.h"
#include "core/db/Connection.h"
#include "core/db/DataSet.h"
#include "core/db/IdList.h"
#include "core/db/Procedures.h"
#include "core/db/Registration.h"
#include "core/db/Schema.h"

#include <QSqlQuery>
#include <vector>

namespace {
using ProcParams::P;
using ProcParams::Required;

const QString kVirmanRefusal = QStringLiteral("Virman İşlemini Yanlız Yöneticiler Yapabilir.!");
const QString kAssignRefusal = QStringLiteral(
    "Sadece Yönetici Yetkisine Sahip Kullanıcılar İlişkilendirme İşlemini Yapabilirler.!");

struct TNamedStep {
    QString Name;
    TStokVirmanStep Step;
};
// A static inside the function is built on first use, so a step can be added at any point of
// start-up without depending on initialisation order.
std::vector<TNamedStep> &Steps() {
    static std::vector<TNamedStep> steps;
    return steps;
}

// The reference is valid only because Raise does not return; a missing table ends the procedure
// with a readable message.
const TTableDef &Table(const TProcContext &ctx, const QString &name) {
    const TTableDef *t = TSchema::Company().Table(name);
    if (!t)
        ctx.Raise(QStringLiteral("Tablo bulunamadı: %1").arg(name));
    return *t;
}

// No row and a NULL value both give 0, which callers read as "not found" or "not an
// administrator". The query is a reference handed out by the connection, so it is finished before
// returning.
qint64 Scalar(TConnection &conn, const QString &sql, const std::vector<QVariant> &binds) {
    QSqlQuery &q = conn.Exec(sql, binds);
    qint64 v = 0;
    if (q.next() && !q.value(0).isNull())
        v = q.value(0).toLongLong();
    q.finish();
    return v;
}

// The caller alone is asked: the procedures trust no flag that a form sends.
void RequireAdmin(const TProcContext &ctx, const QString &refusal) {
    const int user = ctx.Conn.Session().UserID;
    if (user <= 0 ||
        Scalar(ctx.Conn, QStringLiteral("SELECT ADMIN FROM TBL_USER_MAIN WHERE ID = ?"), {user}) ==
            0)
        ctx.Raise(refusal);
}

bool StokExists(TConnection &conn, qint64 id) {
    return Scalar(conn, QStringLiteral("SELECT COUNT(*) FROM TBL_STOK_MAIN WHERE ID = ?"), {id}) >
           0;
}

// Every check comes before the first write, so a refused request has moved nothing. The same stock
// as source and target is accepted, but only after the checks, and ends without running a step.
void VirmanBody(TProcContext &ctx) {
    RequireAdmin(ctx, kVirmanRefusal);
    TStokVirmanRequest req;
    req.SourceID = ctx.Int64(QStringLiteral("@SOURCEID"));
    req.TargetID = ctx.Int64(QStringLiteral("@TARGETID"));
    if (!StokExists(ctx.Conn, req.SourceID))
        ctx.Raise(QStringLiteral("Kaynak Stok Bulunamadı.!"));
    if (!StokExists(ctx.Conn, req.TargetID))
        ctx.Raise(QStringLiteral("Hedef Stok Bulunamadı.!"));
    // Whole days: a movement at any hour of the last day belongs to the range.
    const QDate first = TField(ctx.Param(QStringLiteral("@ILKTARIH"))).AsDateTime().date();
    const QDate last = TField(ctx.Param(QStringLiteral("@SONTARIH"))).AsDateTime().date();
    if (!first.isValid() || !last.isValid())
        ctx.Raise(QStringLiteral("Virman tarihleri geçersiz."));
    req.From = QDateTime(first, QTime(0, 0));
    // The end is exclusive: a last day of 31 January becomes 1 February 00:00, so a movement at
    // 23:59:59 on the 31st still falls inside.
    req.Until = QDateTime(last.addDays(1), QTime(0, 0));
    if (req.SourceID == req.TargetID)
        return; // nothing would change
    // Steps run in the order they were first added, and each applies the date range itself.
    for (const TNamedStep &s : Steps())
        s.Step(ctx.Conn, req);
    // Barcodes and firm codes move without a date filter: the range limits movements, while these
    // rows all go to the target.
    if (ctx.Bool(QStringLiteral("@ISBARKOD")))
        MoveStokRows(ctx.Conn, QStringLiteral("TBL_STOK_BARKOD"), QStringLiteral("STOKID"),
                     req.SourceID, req.TargetID);
    if (ctx.Bool(QStringLiteral("@ISFIRMAKOD")))
        MoveStokRows(ctx.Conn, QStringLiteral("TBL_STOK_FIRMA_KODU"), QStringLiteral("STOKID"),
                     req.SourceID, req.TargetID);
}

// The link table and its key column of a kind of record: "S" stocks, "C" accounts.
std::pair<QString, QString> LinkOf(const TProcContext &ctx) {
    // Blanks and case are evened out first, so " s " is taken as "S".
    const QString tip = ctx.Str(QStringLiteral("@TIP")).trimmed().toUpper();
    if (tip == QLatin1String("S"))
        return {QStringLiteral("TBL_USER_STOK"), QStringLiteral("STOKID")};
    if (tip == QLatin1String("C"))
        return {QStringLiteral("TBL_USER_CARI"), QStringLiteral("CARIID")};
    ctx.Raise(QStringLiteral("Geçersiz tip: %1").arg(tip));
}

// The users of the listed groups with whether each is linked to the record.
void AssignmentListBody(TProcContext &ctx) {
    const auto [table, key] = LinkOf(ctx);
    // Both lookups only test that the tables exist, so a missing one is reported by name before
    // the statement is built.
    Table(ctx, table);
    Table(ctx, QStringLiteral("TBL_USER_GRUP"));
    // The record id is bound first because its placeholder sits in the SELECT part, ahead of the
    // group ids in the WHERE part. Groups 3 and 5 give "U.GRUPID IN (?,?)" with the binds record,
    // 3, 5.
    std::vector<QVariant> binds{ctx.Int64(QStringLiteral("@STOKCARIID"))};
    QStringList marks;
    for (const qint64 id :
         SplitIdList(ctx.Str(QStringLiteral("@GRUPIDS")), QStringLiteral("Geçersiz grup: %1"))) {
        binds.emplace_back(id);
        marks << QStringLiteral("?");
    }
    // No group chosen: no user belongs to the choice.
    const QString groups = marks.isEmpty()
                               ? QStringLiteral("1 = 0")
                               : QStringLiteral("U.GRUPID IN (%1)").arg(marks.join(','));
    ctx.Select(QStringLiteral("SELECT U.ID AS USERID, U.USERCODE, U.DESCRIPTION AS USERNAME, "
                              "CASE WHEN EXISTS (SELECT 1 FROM %1 A WHERE A.USERID = U.ID AND "
                              "A.%2 = ?) THEN 1 ELSE 0 END AS AKTIF, G.GRUPADI "
                              "FROM TBL_USER_MAIN U JOIN TBL_USER_GRUP G ON G.ID = U.GRUPID "
                              "WHERE %3 ORDER BY U.USERCODE, U.ID")
                   .arg(table, key, groups),
               binds);
}

// A link row exists exactly while the user is ticked.
void AssignmentSaveBody(TProcContext &ctx) {
    RequireAdmin(ctx, kAssignRefusal);
    const auto [table, key] = LinkOf(ctx);
    const TTableDef &t = Table(ctx, table);
    const qint64 record = ctx.Int64(QStringLiteral("@STOKCARIID"));
    const qint64 user = ctx.Int64(QStringLiteral("@USERID"));
    if (Scalar(ctx.Conn, QStringLiteral("SELECT COUNT(*) FROM TBL_USER_MAIN WHERE ID = ?"),
               {user}) == 0)
        ctx.Raise(QStringLiteral("Kullanıcı bulunamadı: %1").arg(user));
    // An id of 0 stands for "no link yet". Ticking an existing link and unticking a missing one
    // therefore change nothing.
    const qint64 id = Scalar(
        ctx.Conn, QStringLiteral("SELECT ID FROM %1 WHERE USERID = ? AND %2 = ?").arg(table, key),
        {user, record});
    if (ctx.Bool(QStringLiteral("@AKTIF"))) {
        // Ticked on two workstations at once: one row.
        if (id == 0)
            TableWriter::InsertIfMissing(ctx.Conn, t, {QStringLiteral("USERID"), key},
                                         {{QStringLiteral("USERID"), user}, {key, record}});
    } else if (id != 0) {
        TableWriter::Delete(ctx.Conn, t, id);
    }
}
} // namespace

// A name that is already known has its step replaced in place and keeps its position; a new name
// goes to the end. Adding the same step twice thus does not run it twice.
void AddStokVirmanStep(const QString &AName, TStokVirmanStep AStep) {
    for (TNamedStep &s : Steps())
        if (s.Name == AName) {
            s.Step = std::move(AStep);
            return;
        }
    Steps().push_back({AName, std::move(AStep)});
}

// The names come in the order in which a transfer runs the steps.
QStringList StokVirmanStepNames() {
    QStringList names;
    for (const TNamedStep &s : Steps())
        names << s.Name;
    return names;
}

// The matching ids are read first and the rows are then updated one by one through TableWriter.
// The result is the number of rows found. Table, column and AWhere are put into the statement as
// text, so values belong in AWhereBinds, in the order of their placeholders.
int MoveStokRows(TConnection &AConn, const QString &ATable, const QString &AStokColumn,
                 qint64 ASourceID, qint64 ATargetID, const QString &AWhere,
                 const std::vector<QVariant> &AWhereBinds) {
    const TTableDef *table = TSchema::Company().Table(ATable);
    if (!table)
        return 0; // a family that is not part of the program has no rows
    // The source stock comes first, as its placeholder stands before those of AWhere.
    std::vector<QVariant> binds{ASourceID};
    binds.insert(binds.end(), AWhereBinds.begin(), AWhereBinds.end());
    // The brackets around AWhere keep an OR inside it from widening the selection to rows of other
    // stocks.
    const TDataSet rows = QueryToDataSet(
        AConn,
        QStringLiteral("SELECT ID FROM %1 WHERE %2 = ?%3 ORDER BY ID")
            .arg(ATable, AStokColumn,
                 AWhere.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(AWhere)),
        binds);
    for (int i = 0; i < rows.RecordCount(); ++i)
        TableWriter::Update(AConn, *table, rows.Value(i, QStringLiteral("ID")).AsLargeInt(),
                            {{AStokColumn, ATargetID}});
    return rows.RecordCount();
}

void RegisterStokVirmanDatabase() {
    if (!FirstRegistration(&RegisterStokVirmanDatabase))
        return;
    // The movement step is named after its table; adding another step under that name would
    // replace it. Its condition matches the half-open range that VirmanBody builds, start included
    // and end excluded.
    AddStokVirmanStep(
        QStringLiteral("TBL_STOK_HAREKET"), [](TConnection &AConn, const TStokVirmanRequest &AReq) {
            MoveStokRows(AConn, QStringLiteral("TBL_STOK_HAREKET"), QStringLiteral("STOKID"),
                         AReq.SourceID, AReq.TargetID, QStringLiteral("TARIH >= ? AND TARIH < ?"),
                         {AReq.From, AReq.Until});
        });
    TProcCatalogue &cat = TProcCatalogue::Company();
    // Both switches default to false, so a caller that leaves them out moves no barcodes or firm
    // codes.
    cat.Register(TProcDef{
        QStringLiteral("SP_STOK_HAREKET_VIRMAN"),
        {Required("@SOURCEID", TParamType::Integer), Required("@TARGETID", TParamType::Integer),
         Required("@ILKTARIH", TParamType::DateTime), Required("@SONTARIH", TParamType::DateTime),
         P("@ISBARKOD", TParamType::Boolean, false), P("@ISFIRMAKOD", TParamType::Boolean, false)},
        VirmanBody});
    cat.Register(TProcDef{QStringLiteral("SP_USER_STOK_CARI_LIST"),
                          {Required("@TIP", TParamType::String),
                           Required("@STOKCARIID", TParamType::Integer),
                           P("@GRUPIDS", TParamType::String, QString())},
                          AssignmentListBody,
                          true});
    cat.Register(TProcDef{
        QStringLiteral("SP_USER_STOK_CARI_INSERT_UPDATE"),
        {Required("@STOKCARIID", TParamType::Integer), Required("@USERID", TParamType::Integer),
         Required("@AKTIF", TParamType::Boolean), Required("@TIP", TParamType::String)},
        AssignmentSaveBody});
}
